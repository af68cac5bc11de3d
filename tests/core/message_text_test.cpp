/*
 * Checks how a text is made fit to show in a message. Escaping spells out characters that are
 * invisible or would steer a terminal, and cutting shortens a text without splitting a UTF-8
 * character. Quoting joins the two: it cuts on the raw bytes first, then escapes what is left and
 * sets it between quotation marks.
 */
#include "message_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using BayesU::EscapedText;
using BayesU::QuotedText;

struct EscapeRow {
    const char* name;
    std::string text;
    std::string shown;
};

TEST(EscapedText, ShowsEveryInvisibleOrUnsafeCharacterAsAnEscape) {
    const EscapeRow rows[] = {
        {"plain text stays", "sunny day", "sunny day"},
        {"other scripts stay", "caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5",
         "caf\xC3\xA9 \xE2\x82\xAC \xE6\x97\xA5"},
        {"tab, line feed and return by name", "a\tb\nc\rd", "a\\tb\\nc\\rd"},
        {"a terminal's escape sequence", "\x1B[2Jred", "\\x1B[2Jred"},
        {"NUL and DEL", std::string("a\0b\x7F", 4), "a\\x00b\\x7F"},
        {"a C1 control written in UTF-8",
         "a\xC2\x9B"
         "b",
         "a\\u009Bb"},
        {"a right-to-left override",
         "abc\xE2\x80\xAE"
         "fed",
         "abc\\u202Efed"},
        {"a zero-width space and an isolate",
         "a\xE2\x80\x8B"
         "b\xE2\x81\xA6",
         "a\\u200Bb\\u2066"},
        {"line and paragraph separators",
         "a\xE2\x80\xA8"
         "b\xE2\x80\xA9"
         "c",
         "a\\u2028b\\u2029c"},
        {"a byte that is not UTF-8", "caf\xE9", "caf\\xE9"},
        {"a sequence cut short", "ab\xE2\x82", "ab\\xE2\\x82"},
        {"an overlong form", "\xC0\xAF", "\\xC0\\xAF"},
        {"a surrogate written as UTF-8", "\xED\xA0\x80", "\\xED\\xA0\\x80"},
    };
    for (const auto& row : rows) {
        SCOPED_TRACE(row.name);
        EXPECT_EQ(EscapedText(row.text), row.shown);
    }
}

TEST(CutAtCharacter, CutsBeforeTheCharacterThatWouldNotFit) {
    const std::string euro = "\xE2\x82\xAC"; // three bytes
    const std::string text = "ab" + euro + "c";
    EXPECT_EQ(BayesU::CutAtCharacter(text, 100), text);
    EXPECT_EQ(BayesU::CutAtCharacter(text, text.size()), text);
    // 2 letters and 3 bytes of euro sign end exactly at the limit, so the sign stays.
    EXPECT_EQ(BayesU::CutAtCharacter(text, 5), "ab" + euro);
    // Inside the euro sign: it goes whole.
    EXPECT_EQ(BayesU::CutAtCharacter(text, 4), "ab");
    EXPECT_EQ(BayesU::CutAtCharacter(text, 3), "ab");
    EXPECT_EQ(BayesU::CutAtCharacter(text, 0), "");
    // The very first character does not fit, which leaves nothing rather than a part of it.
    EXPECT_EQ(BayesU::CutAtCharacter(euro + "x", 2), "");
}

TEST(QuotedText, QuotesAndCutsLongTextsBetweenCharacters) {
    EXPECT_EQ(QuotedText("sunny"), "\"sunny\"");
    EXPECT_EQ(QuotedText(""), "\"\"");
    // 80 bytes is the longest text shown without dots.
    EXPECT_EQ(QuotedText(std::string(80, 'x')), "\"" + std::string(80, 'x') + "\"");
    // 79 letters and an "ä" across the 80th byte: the cut falls before the "ä".
    EXPECT_EQ(QuotedText(std::string(79, 'x') + "\xC3\xA4" + std::string(500, 'y')),
              "\"" + std::string(79, 'x') + "\"...");
    // The cut counts the text's own bytes, before its escapes lengthen it.
    EXPECT_EQ(
        QuotedText(std::string(81, '\x1B')), "\"" + [] {
            // Of 81 bytes 80 are kept, each shown as 4 characters: 320 between the quotes.
            std::string escapes;
            for (int i = 0; i < 80; ++i) {
                escapes += "\\x1B";
            }
            return escapes;
        }() + "\"...");
    EXPECT_EQ(QuotedText("a\tb\x7F"), "\"a\\tb\\x7F\"");
}

} // namespace
