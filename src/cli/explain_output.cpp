/*
 * Writes the explanation of results and the self-check as text, CSV or JSON. Both functions build
 * the output piece by piece in a string and send each result or table row to the stream as soon as
 * it is complete, so the whole output is never held in memory by them. They stop early once the
 * stream has failed. JSON punctuation is placed by hand, with flags for the first element deciding
 * where commas go.
 */
#include "explain_output.h"

#include "score_output.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ScoreCli {

using namespace BayesU;

void WriteExplanation(std::ostream& out, const TKnowledgeBase& knowledgeBase,
                      const TChosens& chosens, const std::vector<std::size_t>& results,
                      OutputFormat format, const OutputStyle& style) {
    std::string text;
    if (format == OutputFormat::Csv) {
        AppendCsvRecord(text,
                        {"Result", "Value set", "Value", "Rating", "Count", "Cases", "Sentence"});
    } else if (format == OutputFormat::Json) {
        text = "[";
    }
    // The CSV header or the opening bracket goes out even when there are no results, so the output
    // keeps its form.
    out << text;
    bool first = true;
    for (const std::size_t r : results) {
        if (!out) {
            return; // nothing more can be written
        }
        const auto factors = ExplainResult(knowledgeBase, chosens, r, ".");
        const std::string product =
            ProductSentence(knowledgeBase, r, ProductText(knowledgeBase, chosens, r));
        const std::string_view result = knowledgeBase.Results[r].Name.view();
        text.clear();
        switch (format) {
        case OutputFormat::Text:
            // An empty line goes between two results, not before the first.
            text += first ? "" : "\n";
            for (const TFactorExplanation& factor : factors) {
                text += Shown(factor.Sentence, style) + "\n";
            }
            text += Shown(product, style) + "\n";
            break;
        case OutputFormat::Csv:
            // The product sentence has no place in the CSV records, and a result without factors
            // leaves no record.
            for (const TFactorExplanation& factor : factors) {
                const TEntry& entry = knowledgeBase.Entries[factor.ValueSet];
                const std::string fields[] = {Shown(result, style),
                                              Shown(entry.Name.view(), style),
                                              Shown(entry.Values[factor.Value].Name.view(), style),
                                              std::to_string(factor.Rating),
                                              std::to_string(factor.n),
                                              std::to_string(factor.N),
                                              Shown(factor.Sentence, style)};
                // The views point into fields, which must stay alive until the record has been
                // appended.
                AppendCsvRecord(
                    text, std::vector<std::string_view>(std::begin(fields), std::end(fields)));
            }
            break;
        case OutputFormat::Json:
            text += first ? "\n  {\"result\": " : ",\n  {\"result\": ";
            AppendJsonString(text, result, style);
            text += ", \"factors\": [";
            for (std::size_t f = 0; f < factors.size(); ++f) {
                const TFactorExplanation& factor = factors[f];
                const TEntry& entry = knowledgeBase.Entries[factor.ValueSet];
                text += f > 0 ? ",\n    {\"valueSet\": " : "\n    {\"valueSet\": ";
                AppendJsonString(text, entry.Name.view(), style);
                text += ", \"value\": ";
                AppendJsonString(text, entry.Values[factor.Value].Name.view(), style);
                text += ", \"rating\": " + std::to_string(factor.Rating) +
                        ", \"count\": " + std::to_string(factor.n) +
                        ", \"cases\": " + std::to_string(factor.N) + ", \"sentence\": ";
                AppendJsonString(text, factor.Sentence, style);
                text += "}";
            }
            // Without factors the array closes on the same line as "[]"; otherwise the bracket
            // gets a line of its own.
            text += factors.empty() ? "], \"product\": " : "\n  ], \"product\": ";
            AppendJsonString(text, product, style);
            text += "}";
            break;
        }
        out << text;
        first = false;
    }
    if (format == OutputFormat::Json) {
        // Matches the bracket written before the loop: no results give "[]".
        out << (results.empty() ? "]\n" : "\n]\n");
    }
}

void WriteSelfCheck(std::ostream& out, const TSelfCheck& check, const TKnowledgeBase& knowledgeBase,
                    OutputFormat format, const OutputStyle& style) {
    switch (format) {
    case OutputFormat::Text:
        out << SelfCheckSummary(check, ".") << "\n\n";
        WriteRowsAsText(out, ConfusionRows(check, knowledgeBase), style);
        return;
    case OutputFormat::Csv:
        WriteRowsAsCsv(out, ConfusionRows(check, knowledgeBase), style);
        return;
    case OutputFormat::Json:
        // Only JSON gets past the switch; the other two formats have returned.
        break;
    }
    out << "{\n  \"cases\": " << check.Cases << ",\n  \"correct\": " << check.Correct
        << ",\n  \"wrong\": " << check.Wrong << ",\n  \"ties\": " << check.Ties
        << ",\n  \"noPrediction\": " << check.NoPrediction << ",\n  \"confusion\": [";
    // A row or column of the table is an index into check.Results, which in turn holds the index
    // into the knowledge base's results.
    auto name = [&](std::size_t row) {
        return knowledgeBase.Results[check.Results[row]].Name.view();
    };
    // The whole table, or for many results only the rows and predictions that hold cases.
    const bool whole = check.Results.size() <= kMostResultsInConfusionTable;
    bool firstRow = true;
    std::string text;
    auto cell = check.Cells.begin();
    for (std::size_t a = 0; a < check.Results.size() && out; ++a) {
        // Relies on the cells being ordered by Actual. With cells for actual 0, 0 and 2, row 0
        // takes the first two, row 1 finds an empty range and row 2 takes the last. Unordered
        // cells would be missed.
        const auto rowEnd = std::find_if(cell, check.Cells.end(),
                                         [a](const TConfusionCell& c) { return c.Actual != a; });
        if (!whole && cell == rowEnd) {
            continue;
        }
        text = firstRow ? "\n    {\"actual\": " : ",\n    {\"actual\": ";
        firstRow = false;
        AppendJsonString(text, name(a), style);
        text += ", \"predicted\": {";
        bool firstColumn = true;
        auto predicted = [&](std::size_t column, std::size_t count) {
            text += firstColumn ? "" : ", ";
            firstColumn = false;
            AppendJsonString(text, name(column), style);
            text += ": " + std::to_string(count);
        };
        if (whole) {
            // The whole table lists zero counts too, so every row has the same keys.
            for (std::size_t column = 0; column < check.TieColumn(); ++column) {
                predicted(column, check.At(a, column));
            }
        } else {
            // Stops at the first cell in the tie column or beyond, so the cells of a row must have
            // their result columns first. Ties and missing predictions are written separately
            // below.
            for (auto c = cell; c != rowEnd && c->Column < check.TieColumn(); ++c) {
                predicted(c->Column, c->Count);
            }
        }
        text += "}, \"tie\": " + std::to_string(check.At(a, check.TieColumn())) +
                ", \"none\": " + std::to_string(check.At(a, check.NoneColumn())) + "}";
        out << text;
        // The next row starts where this one ended. A skipped row needs no such step, as its range
        // was empty.
        cell = rowEnd;
    }
    // If no row was written, the array is closed directly as "[]".
    out << (firstRow ? "]\n}\n" : "\n  ]\n}\n");
}

} // namespace ScoreCli
