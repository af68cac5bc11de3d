#pragma once

#include "case_results.h"
#include "choices.h"
#include "collection.h"
#include "collection_pieces.h"
#include "compact_collection.h"
#include "knowledge_base.h"
#include "problem.h"
#include "score_table.h"

#include <string>
#include <string_view>

namespace BayesU {

enum class TLoadOutcome {
    Loaded,                 // read, checked and counted
    NotCorrectFile,         // the reader refused the file
    NotSemanticallyCorrect, // the check refused the collection
};

// The whole Load Collection sequence: reads the file (LoadCollection's rules), checks it
// (CheckCollection's) and counts it (BuildKnowledgeBase's). Cases gets everything the file
// says, compactly, also after a failure (what the lines before a failing line stored);
// Collection gets its value sets and results, with ValueLists left empty, since a million
// cases as records would take several times the file's size; KnowledgeBase is filled when
// the outcome is Loaded and emptied otherwise. Problem, when given, says what failed. A file
// that cannot be read throws CollectionIoError.
TLoadOutcome LoadCheckCount(const std::string& FileName, TCompactCollection& Cases,
                            TValueCollection& Collection, TKnowledgeBase& KnowledgeBase,
                            TProblem* Problem = nullptr);
// The same over bytes from elsewhere, such as the standard input.
TLoadOutcome LoadCheckCount(const TByteSource& Source, TCompactCollection& Cases,
                            TValueCollection& Collection, TKnowledgeBase& KnowledgeBase,
                            TProblem* Problem = nullptr);

// The score for the chosen values and ratings: Assigns, ResultLists (SelectCaseResults) and
// Table (BuildScoreTable). False when the selection fails, and Table is left empty then.
bool ScoreChoices(const TValueCollection& Collection, const TKnowledgeBase& KnowledgeBase,
                  const TChosens& Chosens, std::string_view DecimalSeparator,
                  TValueAssigns& Assigns, TResultLists& ResultLists, TScoreTable& Table);

} // namespace BayesU
