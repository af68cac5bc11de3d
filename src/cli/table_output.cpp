/*
 * Writes rows of texts and a knowledge base's counts to a stream as aligned text, CSV or JSON. The
 * writers build one line or record at a time in a string they reuse, then hand it to the stream
 * whole. Rows and CSV counts have their texts escaped for a terminal first, so column widths and
 * CSV quoting are worked out on what is really printed. JSON strings are escaped character by
 * character instead, because JSON has its own rules for it.
 */
#include "table_output.h"

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>

namespace ScoreCli {

void AppendCsvField(std::string& out, std::string_view field) {
    if (!CsvNeedsQuotes(field)) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        // A quote inside a quoted field is doubled, so a"b is written as "a""b".
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
}

namespace {

void AppendUnicodeEscape(std::string& out, std::uint32_t codePoint) {
    char escaped[8];
    std::snprintf(escaped, sizeof escaped, "\\u%04x", static_cast<unsigned>(codePoint));
    out += escaped;
}

} // namespace

std::string Shown(std::string_view text, const OutputStyle& style) {
    return style.terminal ? BayesU::EscapedText(text) : std::string(text);
}

void AppendJsonString(std::string& out, std::string_view text, const OutputStyle& style) {
    out += '"';
    while (!text.empty()) {
        const char c = text.front();
        const auto byte = static_cast<unsigned char>(c);
        // Bytes taken from text in this round: 1, except where a longer UTF-8 sequence is decoded
        // below.
        std::size_t length = 1;
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            // JSON forbids raw control characters below 0x20 in a string. 0x7F is allowed there
            // but is escaped with them, for files and pipes too.
            if (byte < 0x20 || byte == 0x7F) {
                AppendUnicodeEscape(out, byte);
            } else if (byte >= 0x80 && style.terminal) {
                std::uint32_t codePoint = 0;
                // At least one byte is always taken, or a decoder result of 0 would keep the loop
                // from ending. A length of 1 also skips the code point test, so such a byte is
                // copied as it is.
                length = std::max<std::size_t>(BayesU::DecodeUtf8(text, codePoint), 1);
                if (length > 1 && BayesU::IsEscapedCodePoint(codePoint)) {
                    AppendUnicodeEscape(out, codePoint);
                } else {
                    out += text.substr(0, length);
                }
            } else {
                // Away from a terminal, the bytes of a multi-byte character pass here one by one
                // and come out unchanged.
                out += c;
            }
        }
        text.remove_prefix(length);
    }
    out += '"';
}

std::string JsonProduct(long double product) {
    // Zero has to be caught first: it is below DBL_MIN and would otherwise come out as null.
    if (product == 0) {
        return "0";
    }
    const long double size = std::fabs(product);
    // The range is tested on the long double, before the cast could round the product to infinity
    // or to a subnormal double. A product of 1E-310 gives null.
    if (!std::isfinite(product) || size < DBL_MIN || size > DBL_MAX) {
        return "null";
    }
    char buffer[64];
    // 17 significant digits are enough for a reader to get back exactly the same double.
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(product));
    return buffer;
}

std::size_t DisplayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        // Counts the bytes that are not UTF-8 continuation bytes (10xxxxxx), so "é", stored as C3
        // A9, has width 1.
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void AppendCsvRecord(std::string& out, const std::vector<std::string_view>& fields) {
    for (std::size_t i = 0; i < fields.size(); ++i) {
        if (i > 0) {
            out += ',';
        }
        AppendCsvField(out, fields[i]);
    }
    out += "\r\n";
}

void WriteRowsAsText(std::ostream& out, const TextRows& rows, const OutputStyle& style) {
    auto shown = [&style](const std::string& text) {
        return style.terminal ? BayesU::EscapedText(text) : text;
    };
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        // Rows may differ in length: widths grows to the longest row so far and never shrinks.
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t column = 0; column < row.size(); ++column) {
            // Measured on the shown text: an escape byte is one character in the row but four on a
            // terminal, as \x1B.
            widths[column] = std::max(widths[column], DisplayWidth(shown(row[column])));
        }
    }
    std::string line;
    for (const auto& row : rows) {
        line.clear();
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0) {
                line += "  ";
            }
            const std::string text = shown(row[column]);
            line += text;
            // The subtraction cannot wrap below zero, since the first pass took the maximum over
            // these same shown texts. In a column 5 wide, "ab" gets 3 blanks.
            line.append(widths[column] - DisplayWidth(text), ' ');
        }
        // Drops the padding of the last column, and also blanks that end the last text itself.
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        line += '\n';
        out << line;
    }
}

void WriteRowsAsCsv(std::ostream& out, const TextRows& rows, const OutputStyle& style) {
    std::string record;
    std::vector<std::string> shown;
    for (const auto& row : rows) {
        shown.clear();
        for (const std::string& text : row) {
            shown.push_back(Shown(text, style));
        }
        record.clear();
        // The views point into shown, so they are taken only after the last push_back; a
        // reallocation would leave them dangling.
        AppendCsvRecord(record, std::vector<std::string_view>(shown.begin(), shown.end()));
        out << record;
    }
}

void WriteCounts(std::ostream& out, const BayesU::TKnowledgeBase& knowledgeBase,
                 OutputFormat format, const OutputStyle& style) {
    std::string line;
    // Every format other than Json gets the CSV form.
    if (format != OutputFormat::Json) {
        AppendCsvRecord(line, {"Value set", "Value", "Result", "Count"});
        out << line;
        for (const auto& result : knowledgeBase.Results) {
            line.clear();
            // The strings made in this list live until the call ends, so the views taken of them
            // stay valid while the record is appended.
            AppendCsvRecord(
                line, {"", "", Shown(result.Name.view(), style), std::to_string(result.Count)});
            out << line;
        }
        for (const auto& entry : knowledgeBase.Entries) {
            const std::string name = Shown(entry.Name.view(), style);
            for (const auto& value : entry.Values) {
                const std::string valueText = Shown(value.Name.view(), style);
                // A value's counts run parallel to the declared results: index r gives the count
                // here and the result's name in knowledgeBase.Results, which must be at least as
                // long.
                for (std::size_t r = 0; r < value.Results.size(); ++r) {
                    line.clear();
                    AppendCsvRecord(line, {name, valueText,
                                           Shown(knowledgeBase.Results[r].Name.view(), style),
                                           std::to_string(value.Results[r].Count)});
                    out << line;
                    if (!out) {
                        return; // nothing more can be written
                    }
                }
            }
        }
        return;
    }
    out << "{\n  \"results\": [";
    bool first = true;
    for (const auto& result : knowledgeBase.Results) {
        // The comma goes before each object but the first, so none is left hanging before the
        // closing bracket.
        line = first ? "\n    {" : ",\n    {";
        first = false;
        line += "\"result\": ";
        AppendJsonString(line, result.Name.view(), style);
        line += ", \"count\": " + std::to_string(result.Count) + "}";
        out << line;
    }
    // If first is still true, nothing was written and the array closes at once as []; otherwise
    // the bracket gets its own line.
    out << (first ? "],\n  \"values\": [" : "\n  ],\n  \"values\": [");
    first = true;
    for (const auto& entry : knowledgeBase.Entries) {
        for (const auto& value : entry.Values) {
            for (std::size_t r = 0; r < value.Results.size(); ++r) {
                line = first ? "\n    {" : ",\n    {";
                first = false;
                line += "\"valueSet\": ";
                AppendJsonString(line, entry.Name.view(), style);
                line += ", \"value\": ";
                AppendJsonString(line, value.Name.view(), style);
                line += ", \"result\": ";
                AppendJsonString(line, knowledgeBase.Results[r].Name.view(), style);
                line += ", \"count\": " + std::to_string(value.Results[r].Count) + "}";
                out << line;
                // Stops the long loop once the stream has failed; the JSON then stays unclosed.
                if (!out) {
                    return;
                }
            }
        }
    }
    out << (first ? "]\n}\n" : "\n  ]\n}\n");
}

} // namespace ScoreCli
