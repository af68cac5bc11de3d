/*
 * Turns a collection from a file, from bytes in memory or from a byte source into definitions, a
 * knowledge base and case codes, and scores chosen values against such a knowledge base. The three
 * loading functions differ in how they read and where the head comes from; each hands its cases,
 * tally and problem to CheckCount, which stops at the first step that fails and sets the outcome.
 * ScoreChoices works apart from them on what its caller passes in.
 */
#include "pipeline.h"

#include "check_count.h"
#include "collection_reader.h"
#include "missing_cells.h"

#include <fcntl.h>
#include <unistd.h>

#include <utility>

namespace BayesU {

namespace {

// The first bytes of a file that was read, for the comment lines of its head; nothing when
// it cannot be read again.
std::string FileHead(const std::string& fileName) {
    std::string head;
    const int descriptor = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        return head;
    }
    head.resize(kMissingCellsHead);
    std::size_t got = 0;
    // One read may give fewer bytes than asked for, so the loop goes on from got until the head is
    // full. End of file and an error both end it, and the bytes already there are kept.
    while (got < head.size()) {
        const ssize_t count = ::read(descriptor, head.data() + got, head.size() - got);
        if (count <= 0) {
            break;
        }
        got += static_cast<std::size_t>(count);
    }
    ::close(descriptor);
    // Drops the zero bytes the first resize left after the data, so a short file gives a head of
    // its own length.
    head.resize(got);
    return head;
}

// The steps after the reading, the same for a file and for bytes in memory.
TLoadResult CheckCount(TCompactCollection cases, const TCaseTally& counted, bool read,
                       TProblem problem, std::string_view head) {
    TLoadResult result;
    result.Problem = std::move(problem);
    if (!read) {
        result.Outcome = TLoadOutcome::NotCorrectFile;
        return result;
    }
    auto loaded = std::make_shared<TLoadedCollection>();
    MaterializeDefinitions(cases, loaded->Definitions);
    // On failure loaded is released on return, and the result carries the problem without a
    // collection.
    if (!CheckAndCount(cases, loaded->Definitions, counted, loaded->KnowledgeBase,
                       &result.Problem)) {
        result.Outcome = TLoadOutcome::NotSemanticallyCorrect;
        return result;
    }
    // The codes are made from cases, so this must come before the move on the next line.
    loaded->Codes = EncodeCases(cases);
    loaded->Cases = std::move(cases);
    loaded->MissingCells = MissingCellsOf(head);
    result.Outcome = TLoadOutcome::Loaded;
    result.Collection = std::move(loaded);
    return result;
}

} // namespace

TLoadResult LoadCheckCount(const std::string& FileName) {
    TCompactCollection cases;
    TProblem problem;
    TCaseTally counted;
    const bool read = LoadCollection(FileName, cases, &problem, &counted);
    // The file is opened again only after a successful read, since CheckCount returns before using
    // the head otherwise.
    return CheckCount(std::move(cases), counted, read, std::move(problem),
                      read ? FileHead(FileName) : std::string());
}

TLoadResult ReadCheckCount(std::string_view Bytes) {
    TCompactCollection cases;
    TProblem problem;
    TCaseTally counted;
    const bool read = ReadCollection(Bytes, cases, &problem, &counted);
    return CheckCount(std::move(cases), counted, read, std::move(problem),
                      Bytes.substr(0, kMissingCellsHead));
}

TLoadResult ReadCheckCount(const TByteSource& Source) {
    TCompactCollection cases;
    TProblem problem;
    TCaseTally counted;
    const THeadKeepingSource kept(Source);
    const bool read = ReadPieces(kept, cases, &problem, {}, &counted);
    return CheckCount(std::move(cases), counted, read, std::move(problem), kept.Head());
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
    // The table, the shares and the factors take this one model, so they rest on the same options.
    const TScoreModel model = MakeScoreModel(KnowledgeBase, Options);
    score.Table =
        BuildScoreTable(score.ResultLists, Definitions.ValueSets, Chosens, DecimalSeparator, model);
    score.Shares = ComputeShares(score.ResultLists, Chosens, model);
    score.Verdict = SharesVerdictText(score.Shares, score.ResultLists, DecimalSeparator);
    score.Factors.reserve(score.ResultLists.size());
    for (std::size_t r = 0; r < score.ResultLists.size(); ++r) {
        // Factors[r] belongs to ResultLists[r].
        score.Factors.push_back(ExplainResult(KnowledgeBase, Chosens, r, DecimalSeparator, model));
    }
    return score;
}

} // namespace BayesU
