#include "table_output.h"

#include <algorithm>
#include <cstdio>
#include <string_view>
#include <vector>

namespace ScoreCli {

namespace {

using BayesU::TScoreTable;

// Columns line up by code points: good enough for the letters a collection is written in.
std::size_t DisplayWidth(std::string_view text) {
    return static_cast<std::size_t>(std::count_if(text.begin(), text.end(), [](char c) {
        return (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    }));
}

void AppendCsvField(std::string& out, std::string_view field) {
    if (field.find_first_of(",\"\r\n") == std::string_view::npos) {
        out += field;
        return;
    }
    out += '"';
    for (char c : field) {
        if (c == '"') {
            out += '"';
        }
        out += c;
    }
    out += '"';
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

} // namespace

void AppendJsonString(std::string& out, std::string_view text) {
    out += '"';
    for (char c : text) {
        const auto byte = static_cast<unsigned char>(c);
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
            if (byte < 0x20 || byte == 0x7F) {
                char escaped[8];
                std::snprintf(escaped, sizeof escaped, "\\u%04x", byte);
                out += escaped;
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

namespace {

// A JSON number that reads back as the same double; JSON has no wider type.
std::string JsonNumber(long double value) {
    char buffer[64];
    std::snprintf(buffer, sizeof buffer, "%.17g", static_cast<double>(value));
    return buffer;
}

} // namespace

std::string ScoreTableAsText(const TScoreTable& table) {
    std::vector<std::size_t> widths(table.ColumnCount, 0);
    for (std::size_t row = 0; row < table.RowCount; ++row) {
        for (std::size_t column = 0; column < table.ColumnCount; ++column) {
            widths[column] = std::max(widths[column], DisplayWidth(table.cell(column, row).Text));
        }
    }
    std::string out;
    for (std::size_t row = 0; row < table.RowCount; ++row) {
        std::string line;
        for (std::size_t column = 0; column < table.ColumnCount; ++column) {
            const std::string& text = table.cell(column, row).Text;
            if (column > 0) {
                line += "  ";
            }
            line += text;
            line.append(widths[column] - DisplayWidth(text), ' ');
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line;
        out += '\n';
    }
    return out;
}

std::string ScoreTableAsCsv(const TScoreTable& table) {
    std::string out;
    std::vector<std::string_view> fields(table.ColumnCount);
    for (std::size_t row = 0; row < table.RowCount; ++row) {
        for (std::size_t column = 0; column < table.ColumnCount; ++column) {
            fields[column] = table.cell(column, row).Text;
        }
        AppendCsvRecord(out, fields);
    }
    return out;
}

std::string ScoreTableAsJson(const TScoreTable& table) {
    return ScoreTableAsJson(table, BayesU::TShares{}, std::string());
}

std::string ScoreTableAsJson(const TScoreTable& table, const BayesU::TShares& shares,
                             const std::string& verdict) {
    const bool withShares = shares.Rows.size() + 1 == table.RowCount;
    std::string out = "{\n";
    if (withShares) {
        out += "  \"verdict\": ";
        AppendJsonString(out, verdict);
        out += ",\n";
    }
    out += "  \"columns\": [";
    for (std::size_t column = 0; column < table.ColumnCount; ++column) {
        out += column > 0 ? ", " : "";
        AppendJsonString(out, table.cell(column, 0).Text);
    }
    out += "],\n  \"rows\": [";
    const std::size_t last = table.ColumnCount - 1;
    for (std::size_t row = 1; row < table.RowCount; ++row) {
        out += row > 1 ? ",\n    {" : "\n    {";
        out += "\"result\": ";
        AppendJsonString(out, table.cell(0, row).Text);
        out += ", \"factors\": [";
        for (std::size_t column = 1; column < last; ++column) {
            const auto& cell = table.cell(column, row);
            out += column > 1 ? ", " : "";
            out += "{\"valueSet\": ";
            AppendJsonString(out, table.cell(column, 0).Text);
            out += ", \"text\": ";
            AppendJsonString(out, cell.Text);
            out += ", \"weight\": " + std::to_string(cell.Weight) + "}";
        }
        out += "], \"probability\": ";
        AppendJsonString(out, table.cell(last, row).Text);
        out += ", \"product\": " + JsonNumber(table.Products[row - 1]);
        if (withShares) {
            const BayesU::TShareRow& share = shares.Rows[row - 1];
            out += ", \"share\": ";
            AppendJsonString(out, BayesU::ShareText(share, "."));
            out += share.Top ? ", \"top\": true" : ", \"top\": false";
        }
        out += "}";
    }
    out += table.RowCount > 1 ? "\n  ]\n}\n" : "]\n}\n";
    return out;
}

std::string RowsAsText(const TextRows& rows) {
    std::vector<std::size_t> widths;
    for (const auto& row : rows) {
        widths.resize(std::max(widths.size(), row.size()), 0);
        for (std::size_t column = 0; column < row.size(); ++column) {
            widths[column] = std::max(widths[column], DisplayWidth(row[column]));
        }
    }
    std::string out;
    for (const auto& row : rows) {
        std::string line;
        for (std::size_t column = 0; column < row.size(); ++column) {
            if (column > 0) {
                line += "  ";
            }
            line += row[column];
            line.append(widths[column] - DisplayWidth(row[column]), ' ');
        }
        while (!line.empty() && line.back() == ' ') {
            line.pop_back();
        }
        out += line;
        out += '\n';
    }
    return out;
}

std::string RowsAsCsv(const TextRows& rows) {
    std::string out;
    for (const auto& row : rows) {
        AppendCsvRecord(out, std::vector<std::string_view>(row.begin(), row.end()));
    }
    return out;
}

TextRows ScoreRowsWithShares(const TScoreTable& table, const BayesU::TShares& shares) {
    TextRows rows(table.RowCount);
    for (std::size_t row = 0; row < table.RowCount; ++row) {
        for (std::size_t column = 0; column < table.ColumnCount; ++column) {
            rows[row].push_back(table.cell(column, row).Text);
        }
        rows[row].push_back(row == 0 ? "Share" : BayesU::ShareText(shares.Rows[row - 1], "."));
    }
    return rows;
}

std::string CountsAsCsv(const BayesU::TKnowledgeBase& knowledgeBase) {
    std::string out;
    AppendCsvRecord(out, {"Value set", "Value", "Result", "Count"});
    for (const auto& result : knowledgeBase.Results) {
        const std::string count = std::to_string(result.Count);
        AppendCsvRecord(out, {"", "", result.Name.view(), count});
    }
    for (const auto& entry : knowledgeBase.Entries) {
        for (const auto& value : entry.Values) {
            for (const auto& result : value.Results) {
                const std::string count = std::to_string(result.Count);
                AppendCsvRecord(out,
                                {entry.Name.view(), value.Name.view(), result.Name.view(), count});
            }
        }
    }
    return out;
}

std::string CountsAsJson(const BayesU::TKnowledgeBase& knowledgeBase) {
    std::string out = "{\n  \"results\": [";
    bool first = true;
    for (const auto& result : knowledgeBase.Results) {
        out += first ? "\n    {" : ",\n    {";
        first = false;
        out += "\"result\": ";
        AppendJsonString(out, result.Name.view());
        out += ", \"count\": " + std::to_string(result.Count) + "}";
    }
    out += first ? "],\n  \"values\": [" : "\n  ],\n  \"values\": [";
    first = true;
    for (const auto& entry : knowledgeBase.Entries) {
        for (const auto& value : entry.Values) {
            for (const auto& result : value.Results) {
                out += first ? "\n    {" : ",\n    {";
                first = false;
                out += "\"valueSet\": ";
                AppendJsonString(out, entry.Name.view());
                out += ", \"value\": ";
                AppendJsonString(out, value.Name.view());
                out += ", \"result\": ";
                AppendJsonString(out, result.Name.view());
                out += ", \"count\": " + std::to_string(result.Count) + "}";
            }
        }
    }
    out += first ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace ScoreCli
