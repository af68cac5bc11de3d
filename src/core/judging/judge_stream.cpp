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
                          std::span<const TJudgement>, TJudgeScratch&, std::string&) {}

TJudgeOutcome JudgeRows(const TJudge& judge, TRowSource& source, TJudgedRows& sink,
                        const TJudgeControl& control, TProblem& problem) {
    problem = {};
    std::size_t threads = control.Threads;
    if (threads == 0) {
        threads = std::min(UsableProcessors(), kMostThreads);
    }
    const std::size_t batchRows =
        control.BatchRows > 0
            ? control.BatchRows
            : std::clamp<std::size_t>(TJudgeControl::kBatchBytes / judge.RowBytes(), 1,
                                      TJudgeControl::kBatchRows);
    // A batch of few rows still goes to every thread.
    const std::size_t stretchRows = std::clamp<std::size_t>(batchRows / threads, 1, kStretchRows);
    auto cancelled = [&control] {
        return control.Cancel != nullptr && control.Cancel->load(std::memory_order_relaxed);
    };

    // Only the calling thread reads (task 0 of a round), so the source needs no lock.
    bool ended = false;
    bool refused = false;
    auto read = [&](TRowBatch& batch, std::size_t rows) {
        batch.Clear();
        if (!ended && !source.NextRows(batch, rows, problem)) {
            ended = true;
            refused = !problem.Reason.empty();
        }
    };

    TRowBatch batches[2];
    read(batches[0], sink.FirstBatchRows() > 0 ? sink.FirstBatchRows() : batchRows);
    // Started once for the whole table, not for every batch (a table of a million rows is 245
    // batches), and not at all for a table without rows.
    TThreadTeam team(batches[0].Size() > 0 ? threads : 1, control.Start);
    std::vector<TJudgement> judgements;
    std::vector<std::string> texts;
    std::vector<TJudgeScratch> scratches(team.Size());
    std::size_t current = 0;
    std::size_t done = 0;
    bool first = true;
    while (batches[current].Size() > 0) {
        const TRowBatch& batch = batches[current];
        TRowBatch& next = batches[1 - current];
        judgements.resize(batch.Size());
        // A source may hand over more rows than asked for (the rest of its chunk): they are
        // judged and taken in windows of the batch's rows, so that the texts prepared at once
        // stay within the batch's memory. The first batch of a sink that lays out its output
        // by it is one window.
        const std::size_t window = first && sink.FirstBatchRows() > 0 ? batch.Size() : batchRows;
        const bool readNext = !ended;
        bool readOn = readNext; // during the first window
        for (std::size_t from = 0; from < batch.Size(); from += window) {
            if (cancelled()) {
                return TJudgeOutcome::Cancelled;
            }
            const std::size_t to = std::min(from + window, batch.Size());
            const std::size_t parts = (to - from + stretchRows - 1) / stretchRows;
            texts.resize(parts);
            std::atomic<std::size_t> nextPart{0};
            team.Run(team.Size(), [&](std::size_t task) {
                if (task == 0 && readOn) {
                    read(next, batchRows);
                }
                TJudgeScratch& scratch = scratches[task];
                for (std::size_t part = nextPart++; part < parts && !cancelled();
                     part = nextPart++) {
                    const std::size_t begin = from + part * stretchRows;
                    const std::size_t end = std::min(begin + stretchRows, to);
                    for (std::size_t row = begin; row < end; ++row) {
                        judge.Judge(batch.Cells(row), scratch, judgements[row]);
                    }
                    texts[part].clear();
                    sink.Prepare(batch, done + 1, begin, end, judgements, scratch, texts[part]);
                }
            });
            readOn = false;
            if (cancelled()) {
                return TJudgeOutcome::Cancelled;
            }
            if (!sink.Take(batch, done + 1, from, to, judgements,
                           std::span<const std::string>(texts))) {
                return TJudgeOutcome::Stopped;
            }
            if (control.Progress) {
                control.Progress(done + to);
            }
        }
        if (!readNext) {
            next.Clear();
        }
        done += batch.Size();
        first = false;
        current = 1 - current;
    }
    return refused ? TJudgeOutcome::Refused : TJudgeOutcome::Done;
}

} // namespace BayesU
