#pragma once

#include "BayesU.h"
#include "cli_options.h"
#include "hash_bytes.h"

#include <cstddef>
#include <cstdint>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace ScoreCli {

// Where the output goes. A terminal gets the texts of the file with their control characters
// and invisible marks escaped ("\x1B", "\u202E"), so that a file can neither move the cursor
// nor turn the text around; a file or a pipe gets them byte for byte.
struct OutputStyle {
    bool terminal = false;
};

// A text of the file as it is written out.
std::string Shown(std::string_view text, const OutputStyle& style);

// A JSON string literal, quotes included. For a terminal the characters that would act
// unseen are written as \u escapes too, which read back as the same text.
void AppendJsonString(std::string& out, std::string_view text, const OutputStyle& style = {});

// A product as a JSON number: the double nearest to it, or null where a double holds it only
// roughly or not at all (below the normal range of doubles, 2.2E-308, or above their largest,
// 1.8E308); the product's text beside it always says it.
std::string JsonProduct(long double product);

// Columns line up by code points: good enough for the letters a collection is written in.
std::size_t DisplayWidth(std::string_view text);

// Whether a word holds a comma, quote, CR or LF in any byte: a zero byte of the word xor each
// of them, found for all eight bytes at once.
inline bool HasCsvSpecial(std::uint64_t word) noexcept {
    constexpr std::uint64_t ones = 0x0101010101010101ull;
    constexpr std::uint64_t highs = 0x8080808080808080ull;
    const auto zeroByte = [](std::uint64_t v) { return (v - ones) & ~v & highs; };
    return (zeroByte(word ^ (ones * ',')) | zeroByte(word ^ (ones * '"')) |
            zeroByte(word ^ (ones * '\r')) | zeroByte(word ^ (ones * '\n'))) != 0;
}

// Whether a CSV field (RFC 4180) is quoted: when it holds a comma, quote, CR or LF. Inline: it
// runs for every text of the file in every row written.
inline bool CsvNeedsQuotes(std::string_view field) noexcept {
    using BayesU::TextBytes::Load32;
    using BayesU::TextBytes::Load64;
    const char* p = field.data();
    const std::size_t n = field.size();
    // Loads that may overlap; the bytes of a word past a short text are 0, which is none of them.
    if (n >= 8) {
        for (std::size_t at = 0; at + 8 < n; at += 8) {
            if (HasCsvSpecial(Load64(p + at))) {
                return true;
            }
        }
        return HasCsvSpecial(Load64(p + n - 8));
    }
    if (n >= 4) {
        return HasCsvSpecial(Load32(p) | (Load32(p + n - 4) << 32));
    }
    if (n == 0) {
        return false;
    }
    const auto byte = [p](std::size_t i) {
        return std::uint64_t{static_cast<unsigned char>(p[i])};
    };
    return HasCsvSpecial(byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16));
}

// One CSV field (RFC 4180): quoted when it holds a comma, quote, CR or LF.
void AppendCsvField(std::string& out, std::string_view field);

// One CSV record (RFC 4180): CR LF at its end; a field with a comma, quote, CR or LF quoted.
void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields);

// Any table given as rows of texts, the first row the header: aligned text (columns two blanks
// apart, no blanks at the ends of lines) or CSV. Every text is written as Style says.
using TextRows = std::vector<std::vector<std::string>>;
void WriteRowsAsText(std::ostream& out, const TextRows& rows, const OutputStyle& style);
void WriteRowsAsCsv(std::ostream& out, const TextRows& rows, const OutputStyle& style);

// The knowledge base in long form, as CSV ("Value set,Value,Result,Count"; one row per
// declared result with the first two columns empty, then one per value set, value and result)
// or the same as JSON, written as it is read.
void WriteCounts(std::ostream& out, const BayesU::TKnowledgeBase& knowledgeBase,
                 OutputFormat format, const OutputStyle& style);

} // namespace ScoreCli
