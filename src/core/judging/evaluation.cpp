/*
 * Sorts each judged row of a table into exactly one bucket and turns the totals into text. Rows
 * that were not judged or have no declared actual result are only counted; the others become cells
 * of a confusion table. While rows are added, the cells sit in a map under one combined number,
 * and Result unpacks them into a sorted list. The two text functions work from that finished
 * evaluation, so they need Result to have been called first.
 */
#include "evaluation.h"

#include "exact_product.h"
#include "message_text.h"
#include "number_text.h"
#include "text_rules.h"

#include <algorithm>

namespace BayesU {

std::optional<TConfusionPlace> ConfusionPlaceOf(const TJudge& judge, const TJudgement& judgement) {
    if (judgement.Verdict == TVerdict::NotJudged || judgement.Actual != TActualKind::Declared) {
        return std::nullopt;
    }
    const std::size_t results = judge.DistinctResults().size();
    // The column starts as "none", so a verdict of None needs no branch below. With 3 distinct
    // results, columns 0 to 2 are the results, 3 is "tie" and 4 is "none".
    TConfusionPlace place{judge.DistinctOf(judgement.ActualResult), results + 1};
    if (judgement.Verdict == TVerdict::Top) {
        place.Column = judge.DistinctOf(judgement.Top.front());
    } else if (judgement.Verdict == TVerdict::Tie) {
        place.Column = results;
    }
    return place;
}

// Only the judge's address is kept, so the judge must outlive the evaluator.
TEvaluator::TEvaluator(const TJudge& judge) : judge_(&judge) {
    evaluation_.Confusion.Results = judge.DistinctResults();
}

// The early returns keep the buckets apart: Rows is always the sum of NotJudged, NoActual,
// UndeclaredActual and the confusion table's Cases.
void TEvaluator::Add(const TJudgement& judgement, std::string_view actualText) {
    ++evaluation_.Rows;
    if (judgement.Verdict == TVerdict::NotJudged) {
        ++evaluation_.NotJudged;
        return;
    }
    if (judgement.Actual == TActualKind::NoColumn || judgement.Actual == TActualKind::Missing) {
        ++evaluation_.NoActual;
        return;
    }
    if (judgement.Actual == TActualKind::Undeclared) {
        ++evaluation_.UndeclaredActual;
        std::vector<std::string>& texts = evaluation_.UndeclaredTexts;
        const std::string text(Trim(actualText));
        // The row is already counted above, so a repeated text or a full list loses only the text,
        // not the count.
        if (texts.size() < TEvaluation::kMostUndeclaredTexts &&
            std::find(texts.begin(), texts.end(), text) == texts.end()) {
            texts.push_back(text);
        }
        return;
    }
    TSelfCheck& confusion = evaluation_.Confusion;
    // The returns above leave only judged rows with a declared actual result, for which a place
    // always exists.
    const TConfusionPlace place = *ConfusionPlaceOf(*judge_, judgement);
    ++confusion.Cases;
    switch (judgement.Verdict) {
    case TVerdict::Top:
        // Row and column both number the distinct results, so equal numbers mean that the
        // prediction was right.
        ++(place.Column == place.Actual ? confusion.Correct : confusion.Wrong);
        break;
    case TVerdict::Tie:
        ++confusion.Ties;
        break;
    case TVerdict::None:
    case TVerdict::NotJudged:
        ++confusion.NoPrediction;
        break;
    }
    confusion.ExactDecisions += judgement.Exact ? 1 : 0;
    // Row and column share one key: with 5 columns, row 2 and column 3 give 2 * 5 + 3 = 13. A new
    // key starts at 0 before it is incremented.
    ++cells_.insert(place.Actual * confusion.ColumnCount() + place.Column, 0);
}

TEvaluation TEvaluator::Result() const {
    // Works on a copy, so more rows can be added afterwards and Result called again.
    TEvaluation evaluation = evaluation_;
    const std::size_t columns = evaluation.Confusion.ColumnCount();
    cells_.forEach([&](std::uint64_t key, std::size_t count) {
        // Undoes the key made in Add: with 5 columns, 13 / 5 is row 2 and 13 % 5 is column 3.
        evaluation.Confusion.Cells.push_back({static_cast<std::size_t>(key / columns),
                                              static_cast<std::size_t>(key % columns), count});
    });
    std::sort(evaluation.Confusion.Cells.begin(), evaluation.Confusion.Cells.end(),
              [](const TConfusionCell& a, const TConfusionCell& b) {
                  return a.Actual != b.Actual ? a.Actual < b.Actual : a.Column < b.Column;
              });
    return evaluation;
}

std::string EvaluationRowsText(const TEvaluation& evaluation, std::string_view groupSeparator) {
    const auto count = [groupSeparator](std::size_t n) { return CountText(n, groupSeparator); };
    std::string text = count(evaluation.Rows) + (evaluation.Rows == 1 ? " row: " : " rows: ");
    text += count(evaluation.Confusion.Cases) + " judged against their actual result, ";
    text += count(evaluation.NotJudged) + " not judged, ";
    text += count(evaluation.NoActual) + " without an actual result, ";
    text += count(evaluation.UndeclaredActual) + " whose actual result is not declared";
    if (!evaluation.UndeclaredTexts.empty()) {
        text += " (";
        for (std::size_t k = 0; k < evaluation.UndeclaredTexts.size(); ++k) {
            text += (k > 0 ? ", " : "") + QuotedText(evaluation.UndeclaredTexts[k]);
        }
        text += evaluation.UndeclaredTexts.size() < evaluation.UndeclaredActual &&
                        evaluation.UndeclaredTexts.size() == TEvaluation::kMostUndeclaredTexts
                    ? ", ...)"
                    : ")";
    }
    return text;
}

std::vector<std::vector<std::string>> RecallPrecisionRows(const TEvaluation& evaluation,
                                                          const TKnowledgeBase& knowledgeBase,
                                                          std::string_view decimalSeparator,
                                                          std::string_view groupSeparator) {
    const TSelfCheck& confusion = evaluation.Confusion;
    // The row and column totals in one pass over the cells that hold cases.
    std::vector<std::size_t> actual(confusion.Results.size(), 0);
    std::vector<std::size_t> predicted(confusion.Results.size(), 0);
    for (const TConfusionCell& cell : confusion.Cells) {
        actual[cell.Actual] += cell.Count;
        // "tie" and "none" lie past the results: such cases still count in the recall's total, but
        // belong to no result's precision.
        if (cell.Column < confusion.Results.size()) {
            predicted[cell.Column] += cell.Count;
        }
    }
    auto ratio = [&](std::size_t part, std::size_t whole, const char* none) {
        // A result without cases, or one never predicted, has a total of 0; the words stand in for
        // a division by it.
        if (whole == 0) {
            return std::string(none);
        }
        const std::uint64_t tenths = PercentTenths(mpz_class(static_cast<unsigned long>(part)),
                                                   mpz_class(static_cast<unsigned long>(whole)));
        return PercentText(tenths, decimalSeparator) + " (" + CountText(part, groupSeparator) +
               " of " + CountText(whole, groupSeparator) + ")";
    };
    std::vector<std::vector<std::string>> rows{{"result", "recall", "precision"}};
    for (std::size_t a = 0; a < confusion.Results.size(); ++a) {
        // The diagonal cell is the part in both ratios; only the totals differ, the row's for
        // recall and the column's for precision.
        const std::size_t right = confusion.At(a, a);
        // The loop counts distinct results, so Results[a] leads back to the declared result that
        // holds the name.
        rows.push_back({std::string(knowledgeBase.Results[confusion.Results[a]].Name.view()),
                        ratio(right, actual[a], "no cases"),
                        ratio(right, predicted[a], "never predicted")});
    }
    return rows;
}

} // namespace BayesU
