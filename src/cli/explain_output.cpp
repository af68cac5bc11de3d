/*
 * Writes the factors of chosen results in words and the leave-one-out result, each as text, CSV or
 * JSON. WriteExplanation fetches the factors of one result at a time, builds that result's piece
 * in a string it reuses and passes it to the stream, so it never holds more than one result's
 * text. The product comes from ProductText, which makes the same row as the score table, so the
 * sentence and the table agree. WriteSelfCheck leaves text and CSV to ConfusionRows and builds the
 * JSON itself, walking the cells once with an iterator that only moves forward.
 */
#include "explain_output.h"

#include "score_output.h"

#include <algorithm>
#include <string>
#include <string_view>

namespace ScoreCli {

using namespace BayesU;

namespace {

// A factor's record: the value set's, or the prior's with its fields empty; with the smoothing
// its alpha and the value set's number of values after the cases.
void AppendCsvFactor(std::string& text, const TKnowledgeBase& knowledgeBase,
                     const TScoreModel& model, std::string_view result,
                     const TFactorExplanation& factor, const OutputStyle& style) {
    // Owned strings, because the record is built from views at the end and the texts behind them
    // must still exist then.
    std::vector<std::string> fields{Shown(result, style)};
    if (factor.Prior) {
        // Three empty fields stand in for value set, value and rating, so that count, cases and
        // sentence still fall under their headings.
        fields.insert(fields.end(), {"", "", ""});
    } else {
        const TEntry& entry = knowledgeBase.Entries[factor.ValueSet];
        fields.push_back(Shown(entry.Name.view(), style));
        fields.push_back(Shown(entry.Values[factor.Value].Name.view(), style));
        fields.push_back(std::to_string(factor.Rating));
    }
    fields.push_back(std::to_string(factor.n));
    fields.push_back(std::to_string(factor.N));
    if (model.Options.Smoothing) {
        // The smoothing option alone decides whether the two extra fields exist. The prior fills
        // them with empty text, so each record keeps the same number of fields as the header.
        const bool rated = !factor.Prior;
        fields.push_back(rated ? SmoothingText(*model.Options.Smoothing, ".") : "");
        fields.push_back(
            rated ? std::to_string(knowledgeBase.Entries[factor.ValueSet].Values.size()) : "");
    }
    fields.push_back(Shown(factor.Sentence, style));
    AppendCsvRecord(text, std::vector<std::string_view>(fields.begin(), fields.end()));
}

} // namespace

// The indexes in results must lie within knowledgeBase.Results, and the choices must have passed
// ChoicesFit, because ProductText reads the chosen values' counts without checking the index.
void WriteExplanation(std::ostream& out, const TKnowledgeBase& knowledgeBase,
                      const TChosens& chosens, const TScoreModel& model,
                      const std::vector<std::size_t>& results, OutputFormat format,
                      const OutputStyle& style) {
    std::string text;
    if (format == OutputFormat::Csv) {
        std::vector<std::string_view> head{"Result", "Value set", "Value",
                                           "Rating", "Count",     "Cases"};
        // The same condition as in AppendCsvFactor, and in the same place before the sentence;
        // changing one without the other would shift the columns.
        if (model.Options.Smoothing) {
            head.insert(head.end(), {"Alpha", "Values"});
        }
        head.push_back("Sentence");
        AppendCsvRecord(text, head);
    } else if (format == OutputFormat::Json) {
        text = "[";
    }
    // For text there is no opening, so this writes an empty string.
    out << text;
    bool first = true;
    for (const std::size_t r : results) {
        // Tested before the factors are worked out, so a failed stream costs no further work. The
        // closing bracket of the JSON is skipped as well.
        if (!out) {
            return; // nothing more can be written
        }
        const auto factors = ExplainResult(knowledgeBase, chosens, r, ".", model);
        const std::string product = ProductSentence(
            knowledgeBase, r, ProductText(knowledgeBase, chosens, model, r), model.Options);
        const std::string_view result = knowledgeBase.Results[r].Name.view();
        text.clear();
        switch (format) {
        case OutputFormat::Text:
            // The blank line goes before each paragraph except the first, so the output doesn't
            // end with one.
            text += first ? "" : "\n";
            for (const TFactorExplanation& factor : factors) {
                text += Shown(factor.Sentence, style) + "\n";
            }
            text += Shown(product, style) + "\n";
            break;
        case OutputFormat::Csv:
            // One record per factor; the product sentence appears only in the text and JSON forms.
            for (const TFactorExplanation& factor : factors) {
                AppendCsvFactor(text, knowledgeBase, model, result, factor, style);
            }
            break;
        case OutputFormat::Json:
            text += first ? "\n  {\"result\": " : ",\n  {\"result\": ";
            AppendJsonString(text, result, style);
            std::size_t f = 0;
            // The prior, when there is one, is expected at the front. It becomes an object of its
            // own, and f moves past it so that the loop below doesn't list it again as a factor.
            if (!factors.empty() && factors.front().Prior) {
                const TFactorExplanation& prior = factors[f++];
                text += ", \"prior\": {\"count\": " + std::to_string(prior.n) +
                        ", \"cases\": " + std::to_string(prior.N) + ", \"sentence\": ";
                AppendJsonString(text, prior.Sentence, style);
                text += "}";
            }
            // Remembered so that commas and the closing bracket depend on the factors in the list,
            // not on the prior. With the prior and two value sets, factors has 3 elements,
            // firstFactor is 1 and the loop covers 1 and 2.
            const std::size_t firstFactor = f;
            text += ", \"factors\": [";
            for (; f < factors.size(); ++f) {
                const TFactorExplanation& factor = factors[f];
                const TEntry& entry = knowledgeBase.Entries[factor.ValueSet];
                text += f > firstFactor ? ",\n    {\"valueSet\": " : "\n    {\"valueSet\": ";
                AppendJsonString(text, entry.Name.view(), style);
                text += ", \"value\": ";
                AppendJsonString(text, entry.Values[factor.Value].Name.view(), style);
                text += ", \"rating\": " + std::to_string(factor.Rating) +
                        ", \"count\": " + std::to_string(factor.n) +
                        ", \"cases\": " + std::to_string(factor.N);
                if (model.Options.Smoothing) {
                    text += ", \"alpha\": " + SmoothingText(*model.Options.Smoothing, ".") +
                            ", \"values\": " + std::to_string(entry.Values.size());
                }
                text += ", \"sentence\": ";
                AppendJsonString(text, factor.Sentence, style);
                text += "}";
            }
            // With the prior alone, size and firstFactor are both 1, and the list closes on the
            // same line as "[]".
            text += factors.size() == firstFactor ? "], \"product\": " : "\n  ], \"product\": ";
            AppendJsonString(text, product, style);
            text += "}";
            break;
        }
        out << text;
        first = false;
    }
    if (format == OutputFormat::Json) {
        // With no results the "[" already written is closed directly, giving "[]".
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
        break;
    }
    out << "{\n  \"cases\": " << check.Cases << ",\n  \"correct\": " << check.Correct
        << ",\n  \"wrong\": " << check.Wrong << ",\n  \"ties\": " << check.Ties
        << ",\n  \"noPrediction\": " << check.NoPrediction << ",\n  \"confusion\": [";
    // A row number is a position in check.Results, which in turn holds the position in
    // knowledgeBase.Results. Columns below TieColumn() are looked up the same way.
    auto name = [&](std::size_t row) {
        return knowledgeBase.Results[check.Results[row]].Name.view();
    };
    // The whole table, or for many results only the rows and predictions that hold cases.
    const bool whole = check.Results.size() <= kMostResultsInConfusionTable;
    bool firstRow = true;
    std::string text;
    // The start of the current row's cells. This needs the cells grouped by Actual in ascending
    // order. With Actual values 0, 0, 2, row 0 takes two cells, row 1 gets an empty range and row
    // 2 takes the last.
    auto cell = check.Cells.begin();
    for (std::size_t a = 0; a < check.Results.size() && out; ++a) {
        const auto rowEnd = std::find_if(cell, check.Cells.end(),
                                         [a](const TConfusionCell& c) { return c.Actual != a; });
        // The range is empty, so cell already stands at the next row's start and needn't be moved.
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
            for (std::size_t column = 0; column < check.TieColumn(); ++column) {
                predicted(column, check.At(a, column));
            }
        } else {
            // Stops at the first tie or "none" cell, so a row's predictions must come before
            // those. The two are written separately below, in both forms.
            for (auto c = cell; c != rowEnd && c->Column < check.TieColumn(); ++c) {
                predicted(c->Column, c->Count);
            }
        }
        text += "}, \"tie\": " + std::to_string(check.At(a, check.TieColumn())) +
                ", \"none\": " + std::to_string(check.At(a, check.NoneColumn())) + "}";
        out << text;
        cell = rowEnd;
    }
    // If no row was written, firstRow is still true and the list is closed right after its "[".
    out << (firstRow ? "]\n}\n" : "\n  ]\n}\n");
}

} // namespace ScoreCli
