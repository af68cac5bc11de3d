#include "pipeline.h"

#include "check_count.h"
#include "collection_reader.h"

namespace BayesU {

namespace {

TLoadOutcome CheckAndCountRead(bool read, TCompactCollection& Cases, TValueCollection& Collection,
                               TKnowledgeBase& KnowledgeBase, TProblem* Problem) {
    MaterializeDefinitions(Cases, Collection);
    if (!read) {
        return TLoadOutcome::NotCorrectFile;
    }
    if (!CheckAndCount(Cases, Collection, KnowledgeBase, Problem)) {
        return TLoadOutcome::NotSemanticallyCorrect;
    }
    return TLoadOutcome::Loaded;
}

} // namespace

TLoadOutcome LoadCheckCount(const std::string& FileName, TCompactCollection& Cases,
                            TValueCollection& Collection, TKnowledgeBase& KnowledgeBase,
                            TProblem* Problem) {
    KnowledgeBase = {};
    Collection = {};
    const bool read = LoadCollection(FileName, Cases, Problem);
    return CheckAndCountRead(read, Cases, Collection, KnowledgeBase, Problem);
}

TLoadOutcome LoadCheckCount(const TByteSource& Source, TCompactCollection& Cases,
                            TValueCollection& Collection, TKnowledgeBase& KnowledgeBase,
                            TProblem* Problem) {
    KnowledgeBase = {};
    Collection = {};
    const bool read = ReadPieces(Source, Cases, Problem);
    return CheckAndCountRead(read, Cases, Collection, KnowledgeBase, Problem);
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
