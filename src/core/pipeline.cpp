#include "pipeline.h"

#include "check_count.h"
#include "collection_reader.h"

namespace BayesU {

TLoadOutcome LoadCheckCount(const std::string& FileName, TCompactCollection& Cases,
                            TValueCollection& Collection, TKnowledgeBase& KnowledgeBase,
                            TProblem* Problem) {
    KnowledgeBase = {};
    Collection = {};
    const bool read = LoadCollection(FileName, Cases, Problem);
    MaterializeDefinitions(Cases, Collection);
    if (!read) {
        return TLoadOutcome::NotCorrectFile;
    }
    if (!CheckAndCount(Cases, Collection, KnowledgeBase, Problem)) {
        return TLoadOutcome::NotSemanticallyCorrect;
    }
    return TLoadOutcome::Loaded;
}

bool ScoreChoices(const TValueCollection& Collection, const TKnowledgeBase& KnowledgeBase,
                  const TChosens& Chosens, std::string_view DecimalSeparator,
                  TValueAssigns& Assigns, TResultLists& ResultLists, TScoreTable& Table) {
    Assigns = ChosenAssigns(Collection, Chosens);
    ResultLists = {};
    Table = {};
    if (!SelectCaseResults(KnowledgeBase, Assigns, ResultLists)) {
        return false;
    }
    Table = BuildScoreTable(ResultLists, Collection.ValueSets, Chosens, DecimalSeparator);
    return true;
}

} // namespace BayesU
