#pragma once

#include "case_codes.h"
#include "choices.h"
#include "fan_out.h"
#include "knowledge_base.h"
#include "score_options.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace BayesU {

// One cell of the confusion table that some case fell in.
struct TConfusionCell {
    std::size_t Actual = 0; // the row: the case's own result, as an index into Results
    std::size_t Column = 0; // the predicted result's index, then "tie", then "none"
    std::size_t Count = 0;  // above 0

    friend bool operator==(const TConfusionCell&, const TConfusionCell&) = default;
};

// Leave-one-out: every case is taken out of the counts and scored with its own values and the
// current ratings; the top result is compared with the case's own.
struct TSelfCheck {
    std::size_t Cases = 0;
    std::size_t Correct = 0;
    std::size_t Wrong = 0;
    std::size_t Ties = 0;
    std::size_t NoPrediction = 0; // every candidate has a factor 0, or there is no candidate
    // The rows and the first columns of the confusion table: the declared results, each text
    // once (a repeated result is the same result).
    std::vector<std::uint32_t> Results;
    // The confusion table's cells that hold cases, by row, then column: Results.size() rows
    // (actual) of Results.size() + 2 columns (predicted, then "tie" and "none"). Only these are
    // kept, since a collection of many results fills few of its cells.
    std::vector<TConfusionCell> Cells;
    // How many cases needed exact arithmetic to decide their top.
    std::size_t ExactDecisions = 0;

    std::size_t ColumnCount() const { return Results.size() + 2; }
    std::size_t TieColumn() const { return Results.size(); }
    std::size_t NoneColumn() const { return Results.size() + 1; }
    // The cases in a cell.
    std::size_t At(std::size_t actual, std::size_t column) const;
};

struct TSelfCheckControl {
    // Called now and then with the cases done and the cases in all, on the checking thread.
    std::function<void(std::size_t done, std::size_t total)> Progress;
    // Set from anywhere to stop; the check then returns nothing.
    const std::atomic<bool>* Cancel = nullptr;
    // How many threads share the cases; 0: one per processor this process may use (up to 8)
    // for a large collection, else one.
    std::size_t Threads = 0;
    // Starts those threads, once for the whole check (TThreadTeam): the check runs on fewer
    // when the system gives fewer.
    TThreadStarter Start = StartThread;
};

// Runs the leave-one-out over every case with the ratings chosens[k].Rating (the chosen
// values play no part) and the options of the score. The case is taken out of every count,
// the prior's too: each result's prior is its cases among the others. Nothing when cancelled.
std::optional<TSelfCheck> RunSelfCheck(const TKnowledgeBase& knowledgeBase, const TCaseCodes& codes,
                                       const TChosens& chosens, const TScoreOptions& options,
                                       const TSelfCheckControl& control = {});
// The plain score's.
std::optional<TSelfCheck> RunSelfCheck(const TKnowledgeBase& knowledgeBase, const TCaseCodes& codes,
                                       const TChosens& chosens,
                                       const TSelfCheckControl& control = {});

// "14 cases: 9 correct (64.3 %), 3 wrong, 2 ties, 0 without a prediction"; with a group
// separator the counts' digits are grouped ("1,000,000 cases").
std::string SelfCheckSummary(const TSelfCheck& check, std::string_view decimalSeparator,
                             std::string_view groupSeparator = {});

// Up to this many results the confusion table is shown whole; above, by its cells that hold
// cases, since a table of a result per row and per column would outgrow any screen or file.
inline constexpr std::size_t kMostResultsInConfusionTable = 100;

// The confusion table as rows of texts. Whole: a header row ("actual \ predicted", the
// results, "tie", "none"), then one row per actual result. By cells, for more results: a header
// row ("actual", "predicted", "cases"), then one row per cell that holds cases.
std::vector<std::vector<std::string>> ConfusionRows(const TSelfCheck& check,
                                                    const TKnowledgeBase& knowledgeBase,
                                                    std::string_view groupSeparator = {});

} // namespace BayesU
