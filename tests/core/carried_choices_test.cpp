// A collection read again keeps the choices made in the one before, by the same-text rule.
#include "choices.h"
#include "collection_reader.h"
#include "compact_collection.h"

#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <vector>

namespace {

using namespace BayesU;

// The definitions as the programs' pipeline keeps them.
TDefinitions Read(const std::string& text) {
    TCompactCollection compact;
    if (!ReadCollection(text, compact)) {
        ADD_FAILURE() << "does not read: " << text;
    }
    TDefinitions definitions;
    MaterializeDefinitions(compact, definitions);
    return definitions;
}

struct Carried {
    const char* What;
    std::string After;
    std::vector<std::pair<int, int>> Expected; // value index and rating per value set of After
};

// Before: sky (clear, rain, fog) chosen 'fog' rated 2; wind (calm, storm) chosen 'storm' rated 0.
const std::string Before = "{go|stay}\nsky = clear\nsky = rain\nsky = fog\n"
                           "wind = calm\nwind = storm\n[go]\nsky = clear\nwind = calm\n";
const TChosens BeforeChosens{{2, 2}, {1, 0}};

class CarriedChosensTest : public testing::TestWithParam<Carried> {};

TEST_P(CarriedChosensTest, KeepWhatStillExists) {
    const Carried& row = GetParam();
    const TChosens chosens = CarriedChosens(Read(Before), BeforeChosens, Read(row.After));
    std::vector<std::pair<int, int>> got;
    for (const TChosen& chosen : chosens) {
        got.emplace_back(chosen.ValueIndex, chosen.Rating);
    }
    EXPECT_EQ(got, row.Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Choices, CarriedChosensTest,
    testing::Values(Carried{"same file", Before, {{2, 2}, {1, 0}}},
                    Carried{"value sets swapped, values reordered",
                            "{go|stay}\nwind = storm\nwind = calm\nsky = fog\nsky = clear\n"
                            "[go]\nsky = clear\nwind = calm\n",
                            {{0, 0}, {0, 2}}},
                    Carried{"names and values in another letter case",
                            "{go|stay}\nSKY = Clear\nSKY = FOG\nWind = Calm\nWind = Storm\n"
                            "[go]\nsky = clear\nwind = calm\n",
                            {{1, 2}, {1, 0}}},
                    Carried{"chosen value gone: first value, rating kept",
                            "{go|stay}\nsky = clear\nsky = rain\nwind = calm\nwind = storm\n"
                            "[go]\nsky = clear\nwind = calm\n",
                            {{0, 2}, {1, 0}}},
                    Carried{"value set gone, another new",
                            "{go|stay}\nsun = yes\nsun = no\nwind = calm\nwind = storm\n"
                            "[go]\nsun = yes\nwind = calm\n",
                            {{0, 1}, {1, 0}}},
                    Carried{"nothing in common", "{a|b}\nx = 1\nx = 2\n[a]\nx = 1\n", {{0, 1}}}),
    [](const testing::TestParamInfo<Carried>& row) {
        std::string name;
        for (const char* c = row.param.What; *c != '\0'; ++c) {
            name += std::isalnum(static_cast<unsigned char>(*c)) ? *c : '_';
        }
        return name;
    });

TEST(CarriedChosens, ChoicesWithoutTheirValueSetsAreLeftBehind) {
    // Fewer choices than value sets (a caller's slip) or an index out of range carry nothing.
    const TChosens chosens = CarriedChosens(Read(Before), {{7, 2}}, Read(Before));
    ASSERT_EQ(chosens.size(), 2u);
    EXPECT_EQ(chosens[0].ValueIndex, 0);
    EXPECT_EQ(chosens[0].Rating, 2);
    EXPECT_EQ(chosens[1].ValueIndex, 0);
    EXPECT_EQ(chosens[1].Rating, 1);
}

} // namespace
