#pragma once

#include "flat_map.h"
#include "judge.h"
#include "self_check.h"

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// How well the collection predicts a table's actual results. The judged rows with a declared
// actual result are the cases of a confusion table of the self-check's form (rows: the actual
// results; columns: the predicted ones, then "tie" and "none"); the other rows are counted
// apart, since they have no place in it.
struct TEvaluation {
    std::size_t Rows = 0;
    std::size_t NotJudged = 0;
    std::size_t NoActual = 0;         // judged, but the actual cell is empty or "?"
    std::size_t UndeclaredActual = 0; // judged, but the actual result is none of the declared
    // The first kMostUndeclaredTexts of those texts, each once, as the table wrote them.
    std::vector<std::string> UndeclaredTexts;
    TSelfCheck Confusion;

    static constexpr std::size_t kMostUndeclaredTexts = 10;
};

// The cell of the confusion table a judged row falls in: its actual result's row and its
// prediction's column (a result, "tie" or "none"), both as TSelfCheck counts them. Nothing for
// a row the table leaves out: not judged, or without a declared actual result.
struct TConfusionPlace {
    std::size_t Actual = 0;
    std::size_t Column = 0;
    friend bool operator==(const TConfusionPlace&, const TConfusionPlace&) = default;
};
std::optional<TConfusionPlace> ConfusionPlaceOf(const TJudge& judge, const TJudgement& judgement);

// Adds up the judged rows of one table, in any order.
class TEvaluator {
  public:
    explicit TEvaluator(const TJudge& judge);
    // ActualText: the row's actual cell as written, for a result that is not declared.
    void Add(const TJudgement& judgement, std::string_view actualText);
    TEvaluation Result() const;

  private:
    const TJudge* judge_;
    TEvaluation evaluation_;
    FlatMap<std::size_t> cells_; // by actual row · columns + column
};

// "16 rows: 14 judged against their actual result, 1 not judged, 0 without an actual result,
// 1 whose actual result is not declared ("maybe")".
// With a group separator the counts' digits are grouped ("1,000,000 rows").
std::string EvaluationRowsText(const TEvaluation& evaluation, std::string_view groupSeparator = {});

// Per actual result its recall (of its cases, those predicted as it) and its precision (of the
// cases predicted as it, those that are it): a header row ("result", "recall", "precision"),
// then a row per result: "77.8 % (7 of 9)", or "no cases", "never predicted".
std::vector<std::vector<std::string>> RecallPrecisionRows(const TEvaluation& evaluation,
                                                          const TKnowledgeBase& knowledgeBase,
                                                          std::string_view decimalSeparator,
                                                          std::string_view groupSeparator = {});

} // namespace BayesU
