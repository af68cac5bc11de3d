#include "judge_stream.h"

#include "processors.h"

#include <algorithm>
#include <vector>

namespace BayesU {

namespace {

// Rows per stretch: the threads take stretches of a batch in turn, so that the one that read
// the next batch still finds work when it is done.
constexpr std::size_t kStretchRows = 512;
constexpr std::size_t kMostThreads = 8;

} // namespace

void TJudgedRows::Prepare(const TRowBatch&, std::size_t, std::size_t, std::size_t,
                          std::span<const TJudgement>, std::string&) {}

TJudgeOutcome JudgeRows(const TJudge& judge, TRowSource& source, TJudgedRows& sink,
                        const TJudgeControl& control, TProblem& problem) {
    problem = {};
    std::size_t threads = control.Threads;
    if (threads == 0) {
        threads = std::min(UsableProcessors(), kMostThreads);
    }
    const std::size_t batchRows =
        control.BatchRows > 0 ? control.BatchRows : TJudgeControl::kBatchRows;
    auto cancelled = [&control] {
        return control.Cancel != nullptr && control.Cancel->load(std::memory_order_relaxed);
    };

    // Only the calling thread reads (task 0 of a round), so the source needs no lock.
    bool ended = false;
    bool refused = false;
    auto read = [&](TRowBatch& batch) {
        batch.Clear();
        if (!ended && !source.NextRows(batch, batchRows, problem)) {
            ended = true;
            refused = !problem.Reason.empty();
        }
    };

    TRowBatch batches[2];
    read(batches[0]);
    // Started once for the whole table, not for every batch (a table of a million rows is 245
    // batches), and not at all for a table without rows.
    TThreadTeam team(batches[0].Size() > 0 ? threads : 1, control.Start);
    std::vector<TJudgement> judgements;
    std::vector<std::string> texts;
    std::vector<TJudgeScratch> scratches(team.Size());
    std::size_t current = 0;
    std::size_t done = 0;
    while (batches[current].Size() > 0) {
        if (cancelled()) {
            return TJudgeOutcome::Cancelled;
        }
        const TRowBatch& batch = batches[current];
        TRowBatch& next = batches[1 - current];
        judgements.resize(batch.Size());
        const std::size_t parts = (batch.Size() + kStretchRows - 1) / kStretchRows;
        texts.resize(parts);
        std::atomic<std::size_t> nextPart{0};
        const bool readOn = !ended;
        team.Run(team.Size(), [&](std::size_t task) {
            if (task == 0 && readOn) {
                read(next);
            }
            TJudgeScratch& scratch = scratches[task];
            for (std::size_t part = nextPart++; part < parts && !cancelled(); part = nextPart++) {
                const std::size_t begin = part * kStretchRows;
                const std::size_t end = std::min(begin + kStretchRows, batch.Size());
                for (std::size_t row = begin; row < end; ++row) {
                    judge.Judge(batch.Cells(row), scratch, judgements[row]);
                }
                texts[part].clear();
                sink.Prepare(batch, done + 1, begin, end, judgements, texts[part]);
            }
        });
        if (!readOn) {
            next.Clear();
        }
        if (cancelled()) {
            return TJudgeOutcome::Cancelled;
        }
        if (!sink.Take(batch, done + 1, judgements, std::span<const std::string>(texts))) {
            return TJudgeOutcome::Stopped;
        }
        done += batch.Size();
        if (control.Progress) {
            control.Progress(done);
        }
        current = 1 - current;
    }
    return refused ? TJudgeOutcome::Refused : TJudgeOutcome::Done;
}

} // namespace BayesU
