#include "explain_output.h"

#include "table_output.h"

#include <algorithm>

namespace ScoreCli {

using namespace BayesU;

std::string ExplanationOutput(const TKnowledgeBase& knowledgeBase, const TChosens& chosens,
                              const TScoreTable& table, const std::vector<std::size_t>& results,
                              OutputFormat format) {
    std::string out;
    TextRows rows{{"Result", "Value set", "Value", "Rating", "Count", "Cases", "Sentence"}};
    bool first = true;
    if (format == OutputFormat::Json) {
        out = "[";
    }
    for (const std::size_t r : results) {
        const auto factors = ExplainResult(knowledgeBase, chosens, r, ".");
        const std::string product =
            ProductSentence(knowledgeBase, r, table.cell(table.ColumnCount - 1, r + 1).Text);
        const std::string result(knowledgeBase.Results[r].Name.view());
        switch (format) {
        case OutputFormat::Text:
            out += first ? "" : "\n";
            for (const TFactorExplanation& factor : factors) {
                out += factor.Sentence + "\n";
            }
            out += product + "\n";
            break;
        case OutputFormat::Csv:
            for (const TFactorExplanation& factor : factors) {
                const TEntry& entry = knowledgeBase.Entries[factor.ValueSet];
                rows.push_back({result, std::string(entry.Name.view()),
                                std::string(entry.Values[factor.Value].Name.view()),
                                std::to_string(factor.Rating), std::to_string(factor.n),
                                std::to_string(factor.N), factor.Sentence});
            }
            break;
        case OutputFormat::Json:
            out += first ? "\n  {\"result\": " : ",\n  {\"result\": ";
            AppendJsonString(out, result);
            out += ", \"factors\": [";
            for (std::size_t f = 0; f < factors.size(); ++f) {
                const TFactorExplanation& factor = factors[f];
                const TEntry& entry = knowledgeBase.Entries[factor.ValueSet];
                out += f > 0 ? ",\n    {\"valueSet\": " : "\n    {\"valueSet\": ";
                AppendJsonString(out, entry.Name.view());
                out += ", \"value\": ";
                AppendJsonString(out, entry.Values[factor.Value].Name.view());
                out += ", \"rating\": " + std::to_string(factor.Rating) +
                       ", \"count\": " + std::to_string(factor.n) +
                       ", \"cases\": " + std::to_string(factor.N) + ", \"sentence\": ";
                AppendJsonString(out, factor.Sentence);
                out += "}";
            }
            out += factors.empty() ? "], \"product\": " : "\n  ], \"product\": ";
            AppendJsonString(out, product);
            out += "}";
            break;
        }
        first = false;
    }
    if (format == OutputFormat::Csv) {
        return RowsAsCsv(rows);
    }
    if (format == OutputFormat::Json) {
        out += results.empty() ? "]\n" : "\n]\n";
    }
    return out;
}

std::string SelfCheckOutput(const TSelfCheck& check, const TKnowledgeBase& knowledgeBase,
                            OutputFormat format) {
    switch (format) {
    case OutputFormat::Text:
        return SelfCheckSummary(check, ".") + "\n\n" +
               RowsAsText(ConfusionRows(check, knowledgeBase));
    case OutputFormat::Csv:
        return RowsAsCsv(ConfusionRows(check, knowledgeBase));
    case OutputFormat::Json:
        break;
    }
    std::string out = "{\n  \"cases\": " + std::to_string(check.Cases) +
                      ",\n  \"correct\": " + std::to_string(check.Correct) +
                      ",\n  \"wrong\": " + std::to_string(check.Wrong) +
                      ",\n  \"ties\": " + std::to_string(check.Ties) +
                      ",\n  \"noPrediction\": " + std::to_string(check.NoPrediction) +
                      ",\n  \"confusion\": [";
    auto name = [&](std::size_t row) {
        return knowledgeBase.Results[check.Results[row]].Name.view();
    };
    // The whole table, or for many results only the rows and predictions that hold cases.
    const bool whole = check.Results.size() <= kMostResultsInConfusionTable;
    bool firstRow = true;
    auto cell = check.Cells.begin();
    for (std::size_t a = 0; a < check.Results.size(); ++a) {
        const auto rowEnd = std::find_if(cell, check.Cells.end(),
                                         [a](const TConfusionCell& c) { return c.Actual != a; });
        if (!whole && cell == rowEnd) {
            continue;
        }
        out += firstRow ? "\n    {\"actual\": " : ",\n    {\"actual\": ";
        firstRow = false;
        AppendJsonString(out, name(a));
        out += ", \"predicted\": {";
        bool firstColumn = true;
        auto predicted = [&](std::size_t column, std::size_t count) {
            out += firstColumn ? "" : ", ";
            firstColumn = false;
            AppendJsonString(out, name(column));
            out += ": " + std::to_string(count);
        };
        if (whole) {
            for (std::size_t column = 0; column < check.TieColumn(); ++column) {
                predicted(column, check.At(a, column));
            }
        } else {
            for (auto c = cell; c != rowEnd && c->Column < check.TieColumn(); ++c) {
                predicted(c->Column, c->Count);
            }
        }
        out += "}, \"tie\": " + std::to_string(check.At(a, check.TieColumn())) +
               ", \"none\": " + std::to_string(check.At(a, check.NoneColumn())) + "}";
        cell = rowEnd;
    }
    out += firstRow ? "]\n}\n" : "\n  ]\n}\n";
    return out;
}

} // namespace ScoreCli
