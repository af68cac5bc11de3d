#include "spelling_index.h"

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <unordered_map>
#include <vector>

namespace {

using TableImport::SpellingIndex;

// Texts of every length up to 40 over a few bytes (NUL among them), so that many share their
// first bytes, their size or both, compared with a plain map.
TEST(SpellingIndex, NumbersEachTextByItsExactBytesAsAMapWould) {
    std::mt19937 random(7);
    const std::string alphabet("ab\0\xFF", 4);
    std::vector<std::string> texts;
    for (int i = 0; i < 6000; ++i) {
        std::string text(random() % 41, 'a');
        for (char& c : text) {
            c = alphabet[random() % alphabet.size()];
        }
        texts.push_back(std::move(text));
    }
    SpellingIndex index;
    std::unordered_map<std::string, std::uint32_t> reference;
    for (std::size_t i = 0; i < texts.size(); ++i) {
        // Every other text is looked for before it may be added.
        const std::string& text = texts[i];
        const auto known = reference.find(text);
        if (i % 2 == 0) {
            const auto found = index.Find(text);
            ASSERT_EQ(found.has_value(), known != reference.end()) << i;
            if (found) {
                ASSERT_EQ(*found, known->second) << i;
            }
        }
        bool added = false;
        const std::uint32_t number = index.FindOrAdd(text, added);
        ASSERT_EQ(added, known == reference.end()) << i;
        if (added) {
            ASSERT_EQ(number, reference.size()) << i;
            reference.emplace(text, number);
        } else {
            ASSERT_EQ(number, known->second) << i;
        }
    }
    ASSERT_EQ(index.Size(), reference.size());
    for (const auto& [text, number] : reference) {
        EXPECT_EQ(index.Spelling(number), text);
        EXPECT_EQ(index.Find(text), number);
    }
    EXPECT_FALSE(index.Find(std::string(41, 'a')).has_value());
}

} // namespace
