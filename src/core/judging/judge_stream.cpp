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

// The first window of rows before any row is seen: a row may hold far more than the judge's
// estimate (a tie of thousands of results names every one of them).
constexpr std::size_t kFirstWindowRows = 64;
// A judgement's lists beyond this room are given back once their row is taken.
constexpr std::size_t kKeptListRoom = 256;

// Rows a window and a read may take so that they hold about kBatchBytes: from the judge's
// estimate of a row, then from the most a row has taken so far (its texts and its
// judgement's lists), which only grows.
class RowBudget {
  public:
    RowBudget(std::size_t estimate, std::size_t mostRows) : perRow_(estimate), most_(mostRows) {}
    std::size_t Rows() const {
        return std::clamp<std::size_t>(TJudgeControl::kBatchBytes / perRow_, 1, most_);
    }
    void Saw(std::size_t rows, std::size_t bytes) {
        if (rows > 0) {
            perRow_ = std::max(perRow_, bytes / rows);
        }
    }

  private:
    std::size_t perRow_;
    std::size_t most_;
};

std::size_t ListBytes(const TJudgement& judgement) {
    return (judgement.Values.size() + judgement.LeftOut.size() + judgement.Top.size()) *
               sizeof(std::uint32_t) +
           judgement.Reason.size();
}

void GiveBackLargeLists(TJudgement& judgement) {
    if (judgement.Top.capacity() > kKeptListRoom) {
        std::vector<std::uint32_t>().swap(judgement.Top);
    }
    if (judgement.Reason.capacity() > kKeptListRoom * 16) {
        std::string().swap(judgement.Reason);
    }
}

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
    // Rows a batch by what they hold, unless the control says how many.
    const bool fixed = control.BatchRows > 0;
    RowBudget budget(judge.RowBytes(), fixed ? control.BatchRows : TJudgeControl::kBatchRows);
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
        const bool readNext = !ended;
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
        first = false;
        current = 1 - current;
    }
    return refused ? TJudgeOutcome::Refused : TJudgeOutcome::Done;
}

} // namespace BayesU
