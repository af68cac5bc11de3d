#pragma once

#include "case_codes.h"
#include "case_results.h"
#include "choices.h"
#include "collection.h"
#include "collection_pieces.h"
#include "compact_collection.h"
#include "explanation.h"
#include "knowledge_base.h"
#include "problem.h"
#include "score_options.h"
#include "score_table.h"
#include "shares.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// A collection file read, checked and counted: everything the programs show of it. It is made
// once per load and never changed after, so whatever shows it holds it
// (std::shared_ptr<const TLoadedCollection>) and a later load never pulls it away from under a
// page, a grid or the self-check's worker.
struct TLoadedCollection {
    TCompactCollection Cases;     // the cases as read: each text once, each case a row of codes
    TDefinitions Definitions;     // the value sets and declared results as Strings
    TKnowledgeBase KnowledgeBase; // the counts
    TCaseCodes Codes;             // the cases as numbers, read through the rows of Cases
    // The value a missing cell of a table stands for when this collection judges it, as the
    // file's "// missing cells:" line names it (missing_cells.h); nothing without one.
    std::optional<std::string> MissingCells;
};

enum class TLoadOutcome {
    Loaded,                 // read, checked and counted
    NotCorrectFile,         // the reader refused the file
    NotSemanticallyCorrect, // the check refused the collection
};

struct TLoadResult {
    TLoadOutcome Outcome = TLoadOutcome::NotCorrectFile;
    std::shared_ptr<const TLoadedCollection> Collection; // exactly when Loaded
    TProblem Problem;                                    // what failed, when something did
};

// Reads the file (LoadCollection's rules), counting its cases as they are read, checks them
// (CheckAndCount, which reads the rows again only when a case fails or the counts were too
// large to make while reading) and numbers its cases (EncodeCases). A file that cannot be read
// throws IoError.
TLoadResult LoadCheckCount(const std::string& FileName);
// The same over bytes already in memory.
TLoadResult ReadCheckCount(std::string_view Bytes);
// The same over bytes from elsewhere, such as the standard input.
TLoadResult ReadCheckCount(const TByteSource& Source);

// Everything that is shown of one set of choices, computed once: the score and what explains
// it.
struct TScore {
    TScoreOptions Options;    // the prior and the smoothing the score was made with
    TValueAssigns Assigns;    // the chosen value of every value set (ChosenAssigns)
    TResultLists ResultLists; // per result its cases, and those with each chosen value
    TScoreTable Table;        // the factors "rating * count / cases" and the products
    TShares Shares;           // each product's share of the sum, the top decided exactly
    std::string Verdict;      // the line that names the top (SharesVerdictText)
    // Per result, its factors in words (ExplainResult): the prior's first when it is on, then
    // the rated value sets', as the table's columns.
    std::vector<std::vector<TFactorExplanation>> Factors;
};

// The score for the chosen values and ratings with the options; nothing when the selection
// fails (SelectCaseResults), as it does for choices that do not fit the value sets.
std::optional<TScore> ScoreChoices(const TDefinitions& Definitions,
                                   const TKnowledgeBase& KnowledgeBase, const TChosens& Chosens,
                                   std::string_view DecimalSeparator,
                                   const TScoreOptions& Options = {});

} // namespace BayesU
