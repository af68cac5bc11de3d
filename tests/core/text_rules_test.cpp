/*
 * Runs tables of inputs and expected outputs through the text rules: lower-casing, trimming,
 * lookup in a list and splitting. The rows lean towards corner cases, such as NUL bytes, bytes
 * that are not UTF-8 and empty texts. Where a test loops over a table, SCOPED_TRACE puts the input
 * of the failing row into the message.
 */
#include "text_rules.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BayesU {
namespace {

using namespace std::string_literals;

// Copies the items in order into plain strings, so that one EXPECT_EQ compares the whole list, its
// length included.
std::vector<std::string> Texts(const TStringArray& items) {
    std::vector<std::string> out;
    for (const String& item : items) {
        out.push_back(item.str());
    }
    return out;
}

TEST(LowerCase, MapsEveryCodePointAndKeepsStrayBytes) {
    // The s suffix keeps the length of a literal across a NUL, where the conversion from a plain
    // literal would stop. The literal with \xFF is written in two parts because a hex escape takes
    // in all hex digits after it, and B is one.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"ABC xyz 019 [{|}]", "abc xyz 019 [{|}]"},
        {"ÄÖÜ ÀÉ Ÿ", "äöü àé ÿ"},
        {"GRÖSSE", "grösse"},
        {"ẞ", "ß"},
        {"İ", "i"}, // the simple mapping: no combining dot added
        {"A\xFF"
         "B\xC3",
         "a\xFF"
         "b\xC3"}, // not UTF-8: the bytes stay
        {"A\0B"s, "a\0b"s},
        {"", ""},
    };
    for (const auto& [text, lowered] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(LowerCase(text), lowered);
    }
}

TEST(Trim, RemovesCodesUpToBlankOnlyAtTheEnds) {
    // Codes 0 to 32 go at both ends but stay inside: the row with \x01\x1F keeps the blank of "sun
    // ny".
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"  sunny  ", "sunny"},
        {"\t \t", ""},
        {"", ""},
        {"\x01\x1F sun ny \r\n", "sun ny"},
        {"\0x\0"s, "x"},
        {"a\0b"s, "a\0b"s},
        {"\x7F", "\x7F"},                           // DEL stays
        {"\xA0x\xA0", "\xA0x\xA0"},                 // code 160 as a byte
        {"\xC2\xA0x\xC2\xA0", "\xC2\xA0x\xC2\xA0"}, // and as a no-break space in UTF-8
    };
    for (const auto& [text, trimmed] : rows) {
        SCOPED_TRACE(text);
        EXPECT_EQ(Trim(text), trimmed);
    }
}

TEST(IsInStringArray, UsesTheSameTextRule) {
    // Letter case is ignored, but blanks count, so "clear " is not found. The empty text is found
    // because the list holds an empty item.
    const TStringArray items = {"Clear", "RAIN", ""};
    EXPECT_TRUE(IsInStringArray("clear", items));
    EXPECT_TRUE(IsInStringArray("rain", items));
    EXPECT_TRUE(IsInStringArray("", items));
    EXPECT_FALSE(IsInStringArray("rai n", items));
    EXPECT_FALSE(IsInStringArray("clear ", items));
    EXPECT_FALSE(IsInStringArray("", TStringArray{}));
    EXPECT_FALSE(IsInStringArray("clear", TStringArray{}));
}

struct SplitRow {
    std::string Text;
    std::string Separator;
    std::vector<std::string> Pieces;
};

TEST(SplitString, TrimsAndDropsEmptyPieces) {
    // Cuts are made at the leftmost separator: a::b:::c gives a, then b, and the rest ":c" has no
    // "::" left to cut at.
    const std::vector<SplitRow> rows = {
        {"a | b |  | c", "|", {"a", "b", "c"}},
        {"|a|b", "|", {"a", "b"}},
        {"a|", "|", {"a"}},
        {"|", "|", {}},
        {"x||y", "|", {"x", "y"}},
        {"  x  ", "|", {"x"}},
        {"   ", "|", {}},
        {"", "|", {}},
        {"a|b|a", "|", {"a", "b", "a"}},
        {"Go | STAY", "|", {"Go", "STAY"}},
        {"a::b:::c", "::", {"a", "b", ":c"}},
        // The rest is trimmed after each cut, so a separator with a leading blank is not
        // found again at the start of the rest.
        {"a | | b", " |", {"a", "| b"}},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.Text + " by " + row.Separator);
        // Starting with an item shows that SplitString replaces the list instead of adding to it,
        // even where no pieces come out.
        TStringArray items = {"left over"};
        SplitString(row.Text, row.Separator, items);
        EXPECT_EQ(Texts(items), row.Pieces);
    }
}

} // namespace
} // namespace BayesU
