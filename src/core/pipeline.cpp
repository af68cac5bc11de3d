#include "pipeline.h"

#include "check_count.h"
#include "collection_reader.h"

#include <utility>

namespace BayesU {

namespace {

// The steps after the reading, the same for a file and for bytes in memory.
TLoadResult CheckCount(TCompactCollection cases, bool read, TProblem problem) {
    TLoadResult result;
    result.Problem = std::move(problem);
    if (!read) {
        result.Outcome = TLoadOutcome::NotCorrectFile;
        return result;
    }
    auto loaded = std::make_shared<TLoadedCollection>();
    MaterializeDefinitions(cases, loaded->Definitions);
    if (!CheckAndCount(cases, loaded->Definitions, loaded->KnowledgeBase, &result.Problem)) {
        result.Outcome = TLoadOutcome::NotSemanticallyCorrect;
        return result;
    }
    loaded->Codes = EncodeCases(cases);
    loaded->Cases = std::move(cases);
    result.Outcome = TLoadOutcome::Loaded;
    result.Collection = std::move(loaded);
    return result;
}

} // namespace

TLoadResult LoadCheckCount(const std::string& FileName) {
    TCompactCollection cases;
    TProblem problem;
    const bool read = LoadCollection(FileName, cases, &problem);
    return CheckCount(std::move(cases), read, std::move(problem));
}

TLoadResult ReadCheckCount(std::string_view Bytes) {
    TCompactCollection cases;
    TProblem problem;
    const bool read = ReadCollection(Bytes, cases, &problem);
    return CheckCount(std::move(cases), read, std::move(problem));
}

TLoadResult ReadCheckCount(const TByteSource& Source) {
    TCompactCollection cases;
    TProblem problem;
    const bool read = ReadPieces(Source, cases, &problem);
    return CheckCount(std::move(cases), read, std::move(problem));
}

std::optional<TScore> ScoreChoices(const TDefinitions& Definitions,
                                   const TKnowledgeBase& KnowledgeBase, const TChosens& Chosens,
                                   std::string_view DecimalSeparator,
                                   const TScoreOptions& Options) {
    TScore score;
    score.Options = Options;
    score.Assigns = ChosenAssigns(Definitions, Chosens);
    if (!SelectCaseResults(KnowledgeBase, score.Assigns, score.ResultLists)) {
        return std::nullopt;
    }
    const TScoreModel model = MakeScoreModel(KnowledgeBase, Options);
    score.Table =
        BuildScoreTable(score.ResultLists, Definitions.ValueSets, Chosens, DecimalSeparator, model);
    score.Shares = ComputeShares(score.ResultLists, Chosens, model);
    score.Verdict = SharesVerdictText(score.Shares, score.ResultLists, DecimalSeparator);
    score.Factors.reserve(score.ResultLists.size());
    for (std::size_t r = 0; r < score.ResultLists.size(); ++r) {
        score.Factors.push_back(ExplainResult(KnowledgeBase, Chosens, r, DecimalSeparator, model));
    }
    return score;
}

} // namespace BayesU
