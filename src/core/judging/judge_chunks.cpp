#include "judge_chunks.h"

#include "row_budget.h"

#include <atomic>
#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <stdexcept>
#include <string>
#include <vector>

namespace BayesU {

namespace {

// Chunks in flight per thread: the one it reads, and one waiting to be taken.
constexpr std::size_t kChunksPerThread = 2;

// Rows of a chunk prepared as one text.
struct Part {
    std::size_t Begin = 0;
    std::size_t End = 0;
    std::string Text;
};

// The rows read from one stretch of a chunk, their judgements and their texts: a thread's own
// until the sink has taken its last part, then back with the thread that filled it, whose
// core has its lines.
struct Unit {
    TRowBatch Batch;
    std::vector<TJudgement> Judgements;
    std::deque<Part> Parts; // that of a part stays put while others are added
    std::size_t Used = 0;   // of Parts
    std::uint64_t Reached = 0;
    std::size_t Owner = 0;
};

// A part ready for the sink.
struct Ready {
    Unit* From = nullptr;
    const Part* What = nullptr;
    bool Last = false; // its unit's last
};

struct Chunk {
    std::size_t Index = 0;
    std::atomic<bool> Dropped{false};
    // The rest under the run's lock.
    bool Begun = false;
    std::uint64_t Begin = 0;
    std::deque<Ready> Published;
    std::size_t Taken = 0;
    std::size_t Pending = 0;  // bytes of the texts published and not taken
    std::vector<Unit*> Units; // every unit it was given, for when it is dropped
    bool Done = false;
    TChunkEnd End;
    std::exception_ptr Error;
};

enum class TFinish { None, Done, Refused, Cancelled, Stopped, Restart, Failed };

// What goes on from one plan to the next: where the rows taken so far end.
struct Carried {
    std::size_t Rows = 0;
    std::size_t Lines = 0;
    std::uint64_t At = 0; // where the next record starts
    bool Windows1252 = false;
};

// One plan's chunks judged on a team's threads.
class ChunkRun {
  public:
    ChunkRun(const TJudge& judge, TChunkedTable& table, const TChunkPlan& plan, TJudgedRows& sink,
             const TJudgeControl& control, std::size_t threads, Carried& carried, TProblem& problem)
        : judge_(judge), table_(table), plan_(plan), sink_(sink), control_(control),
          carried_(carried), problem_(problem), chunks_(plan.Chunks()),
          ahead_(kChunksPerThread * threads), free_(threads), scratches_(threads),
          budget_(TJudgeControl::kBatchBytes / (2 * threads), judge.RowBytes(),
                  control.BatchRows > 0 ? control.BatchRows : TJudgeControl::kBatchRows) {}

    void Task(std::size_t task) {
        try {
            if (task == 0) {
                callerLoop();
            } else {
                workerLoop(task);
            }
        } catch (...) {
            const std::lock_guard<std::mutex> lock(mutex_);
            if (!error_) {
                error_ = std::current_exception();
            }
            finish(TFinish::Failed);
        }
    }

    TFinish Finish() const { return finish_; }
    std::exception_ptr Error() const { return error_; }

  private:
    class ChunkRows;

    bool cancelled() const {
        return control_.Cancel != nullptr && control_.Cancel->load(std::memory_order_relaxed);
    }
    bool stopping(const Chunk& chunk) const {
        return stop_.load(std::memory_order_relaxed) ||
               chunk.Dropped.load(std::memory_order_relaxed) || cancelled();
    }
    // Under the lock.
    void finish(TFinish how) {
        if (finish_ == TFinish::None) {
            finish_ = how;
        }
        stop_ = true;
        ++events_;
        changed_.notify_all();
    }
    void notify() {
        ++events_;
        changed_.notify_all();
    }
    bool claimable() const { return next_ < chunks_ && next_ < head_ + ahead_; }
    std::shared_ptr<Chunk> claim() {
        auto chunk = std::make_shared<Chunk>();
        chunk->Index = next_++;
        window_.push_back(chunk);
        return chunk;
    }
    bool isHead(const Chunk& chunk) const {
        return !window_.empty() && window_.front().get() == &chunk;
    }
    // A thread waits with a part published once the texts ahead of the sink fill the budget;
    // the head chunk's alone may go on until its own do, so that the sink always gets more.
    bool overBudget(const Chunk& chunk) const {
        return isHead(chunk) ? chunk.Pending > TJudgeControl::kBatchBytes
                             : pending_ > TJudgeControl::kBatchBytes;
    }
    Unit* acquire(std::size_t task, Chunk& chunk) {
        const std::lock_guard<std::mutex> lock(mutex_);
        Unit* unit = nullptr;
        if (!free_[task].empty()) {
            unit = free_[task].back();
            free_[task].pop_back();
        } else {
            unit = &units_.emplace_back();
            unit->Owner = task;
        }
        chunk.Units.push_back(unit);
        return unit;
    }
    // Under the lock.
    void release(Unit& unit) {
        unit.Used = 0;
        free_[unit.Owner].push_back(&unit);
    }
    void releaseAll(Chunk& chunk) {
        for (Unit* unit : chunk.Units) {
            release(*unit);
        }
        chunk.Units.clear();
        pending_ -= chunk.Pending;
        chunk.Pending = 0;
    }

    void workerLoop(std::size_t task) {
        std::unique_ptr<TChunkReader> reader;
        for (;;) {
            std::shared_ptr<Chunk> chunk;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                changed_.wait(lock, [this] { return stop_ || next_ >= chunks_ || claimable(); });
                if (stop_ || next_ >= chunks_) {
                    return;
                }
                chunk = claim();
            }
            if (!reader) {
                reader = plan_.Reader();
            }
            process(*chunk, *reader, task);
        }
    }

    // The calling thread hands what is ready to the sink, and reads chunks itself meanwhile.
    void callerLoop() {
        std::unique_ptr<TChunkReader> reader;
        for (;;) {
            takeReady();
            std::shared_ptr<Chunk> chunk;
            {
                std::unique_lock<std::mutex> lock(mutex_);
                if (stop_) {
                    return;
                }
                if (!claimable()) {
                    changed_.wait(lock, [this] { return stop_ || events_ != seen_; });
                    continue;
                }
                chunk = claim();
            }
            if (!reader) {
                reader = plan_.Reader();
            }
            process(*chunk, *reader, 0);
        }
    }

    void process(Chunk& chunk, TChunkReader& reader, std::size_t task);
    bool publish(Chunk& chunk, Unit& unit, const Part& part, bool last, std::size_t task);
    void takeReady();
    // Under the lock: the head chunk, read and taken, tells how it ended; false when the
    // judging ends there.
    bool endHead(Chunk& head);

    const TJudge& judge_;
    TChunkedTable& table_;
    const TChunkPlan& plan_;
    TJudgedRows& sink_;
    const TJudgeControl& control_;
    Carried& carried_;
    TProblem& problem_;
    const std::size_t chunks_;
    const std::size_t ahead_;

    std::mutex mutex_;
    std::condition_variable changed_;
    std::uint64_t events_ = 0; // how often something changed
    std::uint64_t seen_ = 0;   // of them, looked at by the calling thread
    std::atomic<bool> stop_{false};
    TFinish finish_ = TFinish::None;
    std::exception_ptr error_;
    std::size_t next_ = 0;                      // the next chunk to claim
    std::size_t head_ = 0;                      // the next chunk to take
    std::deque<std::shared_ptr<Chunk>> window_; // claimed and not yet taken, from the head on
    std::size_t pending_ = 0;
    std::deque<Unit> units_;
    std::vector<std::vector<Unit*>> free_; // per thread
    std::vector<TJudgeScratch> scratches_; // per thread
    TRowBudget budget_;                    // of a part's rows
    std::vector<Ready> taking_;            // the calling thread's
};

// The rows of one chunk as its reader cuts them: judged and prepared stretch after stretch on
// the reading thread, each part published as soon as it is prepared.
class ChunkRun::ChunkRows : public TChunkRows {
  public:
    ChunkRows(ChunkRun& run, Chunk& chunk, std::size_t task)
        : run_(run), chunk_(chunk), task_(task) {}

    void Start(std::uint64_t begin) override {
        const std::lock_guard<std::mutex> lock(run_.mutex_);
        chunk_.Begun = true;
        chunk_.Begin = begin;
        run_.notify();
    }
    TRowBatch& Batch() override {
        if (current_ == nullptr) {
            current_ = run_.acquire(task_, chunk_);
        }
        current_->Batch.Clear();
        current_->Used = 0;
        return current_->Batch;
    }
    bool Rows(std::uint64_t reached) override {
        Unit& unit = *current_;
        unit.Reached = reached;
        const std::size_t rows = unit.Batch.Size();
        if (rows == 0) {
            if (task_ == 0) {
                run_.takeReady();
            }
            return !run_.stopping(chunk_);
        }
        current_ = nullptr; // the next stretch goes into another unit
        if (unit.Judgements.size() < rows) {
            unit.Judgements.resize(rows);
        }
        const std::span<const TJudgement> judgements(unit.Judgements.data(), rows);
        TJudgeScratch& scratch = run_.scratches_[task_];
        const bool fixed = run_.control_.BatchRows > 0;
        for (std::size_t from = 0, to = 0; from < rows; from = to) {
            if (run_.stopping(chunk_)) {
                return false;
            }
            to = std::min(rows,
                          from + (fixed ? run_.control_.BatchRows : run_.budget_.WindowRows()));
            for (std::size_t row = from; row < to; ++row) {
                run_.judge_.Judge(unit.Batch.Cells(row), scratch, unit.Judgements[row]);
            }
            Part& part =
                unit.Used < unit.Parts.size() ? unit.Parts[unit.Used] : unit.Parts.emplace_back();
            ++unit.Used;
            part.Begin = from;
            part.End = to;
            part.Text.clear();
            run_.sink_.Prepare(unit.Batch, 0, from, to, judgements, scratch, part.Text);
            std::size_t bytes = part.Text.size();
            for (std::size_t row = from; row < to; ++row) {
                bytes += ListBytes(unit.Judgements[row]);
            }
            run_.budget_.Saw(to - from, bytes);
            if (!run_.publish(chunk_, unit, part, to == rows, task_)) {
                return false;
            }
        }
        return true;
    }

  private:
    ChunkRun& run_;
    Chunk& chunk_;
    std::size_t task_;
    Unit* current_ = nullptr; // the unit being filled
};

void ChunkRun::process(Chunk& chunk, TChunkReader& reader, std::size_t task) {
    ChunkRows rows(*this, chunk, task);
    TChunkEnd end;
    std::exception_ptr error;
    try {
        end = reader.Read(chunk.Index, rows);
    } catch (...) {
        // Thrown on only if the chunk is the table's next when its turn comes.
        error = std::current_exception();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    chunk.Done = true;
    chunk.End = std::move(end);
    chunk.Error = error;
    if (chunk.Dropped) {
        releaseAll(chunk);
    }
    notify();
}

bool ChunkRun::publish(Chunk& chunk, Unit& unit, const Part& part, bool last, std::size_t task) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        chunk.Published.push_back({&unit, &part, last});
        chunk.Pending += part.Text.size();
        pending_ += part.Text.size();
        notify();
    }
    if (task != 0) {
        std::unique_lock<std::mutex> lock(mutex_);
        changed_.wait(lock, [&] { return stopping(chunk) || !overBudget(chunk); });
        return !stopping(chunk);
    }
    // The calling thread waits by taking what the others prepared.
    for (;;) {
        takeReady();
        std::unique_lock<std::mutex> lock(mutex_);
        if (stopping(chunk) || !overBudget(chunk)) {
            return !stopping(chunk);
        }
        changed_.wait(lock, [this] { return stop_ || events_ != seen_; });
    }
}

bool ChunkRun::endHead(Chunk& head) {
    if (head.Error) {
        if (!error_) {
            error_ = head.Error;
        }
        finish(TFinish::Failed);
        return false;
    }
    const TChunkEnd& end = head.End;
    if (end.Refused) {
        problem_ = end.Problem;
        problem_.Line += carried_.Lines;
        finish(TFinish::Refused);
        return false;
    }
    if (end.Stopped) {
        finish(cancelled() ? TFinish::Cancelled : TFinish::Stopped);
        return false;
    }
    carried_.Lines += end.Lines;
    carried_.At = end.End;
    carried_.Windows1252 = carried_.Windows1252 || end.NotUtf8;
    if (end.TableEnd) {
        finish(TFinish::Done);
        return false;
    }
    window_.pop_front();
    ++head_;
    notify();
    return true;
}

void ChunkRun::takeReady() {
    for (;;) {
        std::shared_ptr<Chunk> head;
        {
            const std::lock_guard<std::mutex> lock(mutex_);
            seen_ = events_;
            if (stop_) {
                return;
            }
            if (cancelled()) {
                finish(TFinish::Cancelled);
                return;
            }
            if (window_.empty() || !window_.front()->Begun) {
                return;
            }
            head = window_.front();
            if (head->Taken == 0 && head->Index != 0 && head->Begin != carried_.At) {
                if (head->Begin > carried_.At) {
                    throw std::logic_error("a chunk begins past the end of the one before it");
                }
                // Read from inside a record that the chunk before it read on into.
                head->Dropped = true;
                if (head->Done) {
                    releaseAll(*head);
                }
                window_.pop_front();
                ++head_;
                notify();
                continue;
            }
            if (carried_.Windows1252 && !plan_.Windows1252()) {
                // Read as UTF-8 while the rows before it learned that the table is not: the
                // rest is read again, as Windows-1252.
                finish(TFinish::Restart);
                return;
            }
            taking_.assign(head->Published.begin() + static_cast<std::ptrdiff_t>(head->Taken),
                           head->Published.end());
            head->Taken = head->Published.size();
            if (taking_.empty()) {
                if (!head->Done || !endHead(*head)) {
                    return;
                }
                continue;
            }
        }
        for (const Ready& ready : taking_) {
            if (cancelled()) {
                const std::lock_guard<std::mutex> lock(mutex_);
                finish(TFinish::Cancelled);
                return;
            }
            Unit& unit = *ready.From;
            const Part& part = *ready.What;
            unit.Batch.SetLineOffset(carried_.Lines);
            const bool taken =
                sink_.Take(unit.Batch, carried_.Rows + 1 - part.Begin, part.Begin, part.End,
                           std::span<const TJudgement>(unit.Judgements.data(), unit.Batch.Size()),
                           std::span<const std::string>(&part.Text, 1));
            if (!taken) {
                const std::lock_guard<std::mutex> lock(mutex_);
                finish(TFinish::Stopped);
                return;
            }
            carried_.Rows += part.End - part.Begin;
            table_.Taken(unit.Reached);
            if (control_.Progress) {
                control_.Progress(carried_.Rows);
            }
            for (std::size_t row = part.Begin; row < part.End; ++row) {
                GiveBackLargeLists(unit.Judgements[row]);
            }
            const std::lock_guard<std::mutex> lock(mutex_);
            pending_ -= part.Text.size();
            head->Pending -= part.Text.size();
            if (ready.Last) {
                release(unit);
            }
            notify();
        }
    }
}

} // namespace

TJudgeOutcome JudgeChunks(const TJudge& judge, TChunkedTable& table,
                          std::unique_ptr<TChunkPlan> plan, TJudgedRows& sink,
                          const TJudgeControl& control, TThreadTeam& team, std::size_t rowsBefore,
                          TProblem& problem) {
    problem = {};
    const std::uint64_t chunkBytes =
        control.ChunkBytes > 0 ? control.ChunkBytes : TJudgeControl::kChunkBytes;
    Carried carried;
    carried.Rows = rowsBefore;
    carried.Windows1252 = plan->Windows1252();
    for (;;) {
        ChunkRun run(judge, table, *plan, sink, control, team.Size(), carried, problem);
        team.Run(team.Size(), [&run](std::size_t task) { run.Task(task); });
        switch (run.Finish()) {
        case TFinish::Done:
            return TJudgeOutcome::Done;
        case TFinish::Refused:
            return TJudgeOutcome::Refused;
        case TFinish::Cancelled:
            return TJudgeOutcome::Cancelled;
        case TFinish::Stopped:
            return TJudgeOutcome::Stopped;
        case TFinish::Failed:
            std::rethrow_exception(run.Error());
        case TFinish::None:
            throw std::logic_error("the judging of a table's chunks ended without an end");
        case TFinish::Restart:
            plan = table.Windows1252From(carried.At, chunkBytes);
            break;
        }
    }
}

} // namespace BayesU
