#include "encoding.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace BayesU {
namespace {

using namespace std::string_literals;

TEST(IsValidUtf8, AcceptsWellFormedText) {
    const std::vector<std::string> rows = {
        "",
        "plain ASCII that is longer than eight bytes",
        "a\0b"s,
        "Größe ärger",
        "\xC2\x80",             // U+0080, the smallest two-byte form
        "\xDF\xBF",             // U+07FF
        "\xE0\xA0\x80",         // U+0800, the smallest three-byte form
        "\xED\x9F\xBF",         // U+D7FF, just below the surrogates
        "\xEE\x80\x80",         // U+E000, just above them
        "\xEF\xBF\xBF",         // U+FFFF
        "\xF0\x90\x80\x80",     // U+10000
        "\xF4\x8F\xBF\xBF",     // U+10FFFF, the largest
        "12345678\xE2\x82\xAC", // a multi-byte character right after a whole ASCII word
        "1234567\xE2\x82\xAC"
        "12345678",
    };
    for (const auto& text : rows) {
        SCOPED_TRACE(text);
        EXPECT_TRUE(IsValidUtf8(text));
    }
}

TEST(IsValidUtf8, RefusesMalformedText) {
    const std::vector<std::string> rows = {
        "\x80", // a lone continuation byte
        "abc\xBF",
        "\xC0\x80",         // overlong NUL
        "\xC1\xBF",         // overlong
        "\xE0\x9F\xBF",     // overlong three-byte form
        "\xF0\x8F\xBF\xBF", // overlong four-byte form
        "\xED\xA0\x80",     // a surrogate
        "\xED\xBF\xBF",
        "\xF4\x90\x80\x80", // above U+10FFFF
        "\xF5\x80\x80\x80",
        "\xFF",
        "\xC3", // cut off at the end
        "\xE2\x82",
        "abcdefgh\xC3", // cut off after a whole ASCII word
        "\xC3(",        // a lead byte without its continuation
        "\xE2\x82(",
        "\xF0\x90\x80(",
        "\xE9t\xE9", // Windows-1252 text
    };
    for (const auto& text : rows) {
        SCOPED_TRACE(testing::PrintToString(text));
        EXPECT_FALSE(IsValidUtf8(text));
    }
}

TEST(Windows1252ToUtf8, ConvertsEveryByte) {
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"plain\0text"s, "plain\0text"s},
        {"\x80", "€"},
        {"\x8A\x8C\x8E\x9A\x9C\x9E\x9F", "ŠŒŽšœžŸ"},
        {"\x82\x84\x85\x91\x92\x93\x94\x96\x97\x99", "‚„…‘’“”–—™"},
        {"\x83\x88\x98", "ƒˆ˜"},
        // The five bytes the code page leaves undefined become C1 controls.
        {"\x81", "\xC2\x81"},
        {"\x8D", "\xC2\x8D"},
        {"\x8F", "\xC2\x8F"},
        {"\x90", "\xC2\x90"},
        {"\x9D", "\xC2\x9D"},
        {"\xA0", "\xC2\xA0"},
        {"\xC4RGER Gr\xF6\xDF"
         "e",
         "ÄRGER Größe"},
        {"\xFF", "ÿ"},
    };
    for (const auto& [bytes, text] : rows) {
        SCOPED_TRACE(testing::PrintToString(bytes));
        EXPECT_EQ(Windows1252ToUtf8(bytes), text);
    }
}

TEST(Windows1252ToUtf8, AlwaysGivesUtf8) {
    std::string all;
    for (int byte = 1; byte < 256; ++byte) {
        all.push_back(static_cast<char>(byte));
    }
    const std::string converted = Windows1252ToUtf8(all);
    EXPECT_TRUE(IsValidUtf8(converted));
    EXPECT_EQ(converted.substr(0, 127), all.substr(0, 127));
}

} // namespace
} // namespace BayesU
