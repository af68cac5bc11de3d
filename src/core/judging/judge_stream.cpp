#include "judge_stream.h"

#include "judge_chunks.h"
#include "processors.h"
#include "row_budget.h"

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
    // In chunks, when the table can be read so and the sink can take them: at once, or after
    // the first batch when the sink lays out its output by it.
    TChunkedTable* chunked = sink.PreparesWithPlaces() ? nullptr : source.Chunked();
    const std::uint64_t chunkBytes =
        control.ChunkBytes > 0 ? control.ChunkBytes : TJudgeControl::kChunkBytes;
    if (chunked != nullptr && sink.FirstBatchRows() == 0) {
        if (std::unique_ptr<TChunkPlan> plan = chunked->Chunks(chunkBytes)) {
            TThreadTeam team(threads, control.Start);
            return JudgeChunks(judge, *chunked, std::move(plan), sink, control, team, 0, problem);
        }
    }
    // Rows a batch by what they hold, unless the control says how many.
    const bool fixed = control.BatchRows > 0;
    TRowBudget budget(TJudgeControl::kBatchBytes, judge.RowBytes(),
                      fixed ? control.BatchRows : TJudgeControl::kBatchRows);
    const std::size_t batchRows = fixed ? control.BatchRows : budget.Rows();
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
    std::unique_ptr<TChunkPlan> plan;
    if (chunked != nullptr && sink.FirstBatchRows() > 0 && !ended) {
        plan = chunked->Chunks(chunkBytes);
    }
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
        // judged and taken in windows of as many rows as the budget holds, so that the texts
        // prepared at once and the judgements' lists stay within it. The first batch of a sink
        // that lays out its output by it is one window.
        const bool whole = first && sink.FirstBatchRows() > 0;
        const bool readNext = !ended && !plan;
        const std::size_t readRows = fixed ? batchRows : budget.Rows();
        bool readOn = readNext; // during the first window
        std::size_t window = whole   ? batch.Size()
                             : fixed ? batchRows
                             : first ? std::min(budget.Rows(), kFirstWindowRows)
                                     : budget.Rows();
        for (std::size_t from = 0, to = 0; from < batch.Size(); from = to) {
            if (cancelled()) {
                return TJudgeOutcome::Cancelled;
            }
            to = std::min(from + window, batch.Size());
            // A window of few rows still goes to every thread once its rows are known to be
            // heavy; till then a few rows stay with one thread (and its memo of cells).
            const std::size_t spread = budget.Rows() < batchRows ? to - from : batchRows;
            const std::size_t stretchRows =
                std::clamp<std::size_t>(spread / threads, 1, kStretchRows);
            const std::size_t parts = (to - from + stretchRows - 1) / stretchRows;
            texts.resize(parts);
            std::atomic<std::size_t> nextPart{0};
            team.Run(team.Size(), [&](std::size_t task) {
                if (task == 0 && readOn) {
                    read(next, readRows);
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
            std::size_t bytes = 0;
            for (const std::string& text : texts) {
                bytes += text.size();
            }
            for (std::size_t row = from; row < to; ++row) {
                bytes += ListBytes(judgements[row]);
                GiveBackLargeLists(judgements[row]);
            }
            budget.Saw(to - from, bytes);
            if (!whole && !fixed) {
                window = budget.Rows();
            }
        }
        if (!readNext) {
            next.Clear();
        }
        done += batch.Size();
        if (plan) {
            // The first batch set the layout: the rest goes on in chunks.
            return JudgeChunks(judge, *chunked, std::move(plan), sink, control, team, done,
                               problem);
        }
        first = false;
        current = 1 - current;
    }
    return refused ? TJudgeOutcome::Refused : TJudgeOutcome::Done;
}

} // namespace BayesU
