#pragma once

#include "fan_out.h"
#include "judge.h"
#include "table_rows.h"

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <span>
#include <string>

namespace BayesU {

struct TJudgeControl {
    // Called on the calling thread after each batch of rows, with the rows judged so far.
    std::function<void(std::size_t rows)> Progress;
    // Set from anywhere to stop; JudgeRows then returns Cancelled.
    const std::atomic<bool>* Cancel = nullptr;
    // How many threads judge; 0: one per processor this process may use, up to 8.
    std::size_t Threads = 0;
    // Starts those threads, once for the whole table (TThreadTeam): the judging goes on with
    // fewer when the system gives fewer.
    TThreadStarter Start = StartThread;
    // Rows per batch; 0: as many as kBatchBytes hold by the judge's RowBytes, at most
    // kBatchRows.
    std::size_t BatchRows = 0;
    // Bytes per chunk of a table read in chunks (TRowSource::Chunked); 0: kChunkBytes. Tests
    // ask for a few bytes.
    std::uint64_t ChunkBytes = 0;

    // A batch small enough that its cells stay in a core's cache between the reading and the
    // judging, and large enough that handing it to the threads costs little.
    static constexpr std::size_t kBatchRows = 4096;
    // And small enough in memory whatever a row holds: every result's product text makes a row
    // of 50,000 results a megabyte or two.
    static constexpr std::size_t kBatchBytes = std::size_t{16} << 20;
    // A chunk large enough that cutting the table and handing chunks out costs little (two
    // looks for a line start), small enough that the cells, judgements and texts of two chunks
    // per thread in flight stay a few megabytes: on the benchmark's table as fast as 1 MiB
    // chunks with half the memory.
    static constexpr std::uint64_t kChunkBytes = std::uint64_t{256} << 10;
};

// Where judged rows go: a batch at a time, in the table's order.
class TJudgedRows {
  public:
    virtual ~TJudgedRows() = default;
    // The stretch of rows [Begin, End) of a batch whose first row is FirstRow (1 for the
    // table's first), as soon as it is judged, on any of the judging threads, side by side with
    // other stretches: for work per row that needs no order, such as writing the rows out as
    // Text, which Take then gets in order. Scratch is the judging thread's own. Read in chunks,
    // a batch's rows are judged before the rows before them are known: FirstRow is 0 and the
    // rows' lines count from their chunk's start, unless PreparesWithPlaces.
    virtual void Prepare(const TRowBatch& rows, std::size_t firstRow, std::size_t begin,
                         std::size_t end, std::span<const TJudgement> judgements,
                         TJudgeScratch& scratch, std::string& text);
    // The rows [Begin, End) of a batch once every stretch of them is judged, on the calling
    // thread, in the table's order, with the texts those stretches prepared: the whole batch, or
    // a window of it when the source handed over more rows than a batch holds. False stops the
    // judging.
    virtual bool Take(const TRowBatch& rows, std::size_t firstRow, std::size_t begin,
                      std::size_t end, std::span<const TJudgement> judgements,
                      std::span<const std::string> texts) = 0;
    // The rows of the first batch, whatever a row holds, for a sink that lays out its output by
    // the first batch (aligned text); 0: as any batch.
    virtual std::size_t FirstBatchRows() const { return 0; }
    // Whether Prepare needs the rows' places in the table (their numbers and lines): then the
    // table is read as one stream, not in chunks.
    virtual bool PreparesWithPlaces() const { return false; }
};

enum class TJudgeOutcome {
    Done,      // every row judged and taken
    Refused,   // the table is refused at a row (Problem): the rows before it were taken
    Cancelled, // the control's Cancel was set
    Stopped,   // the sink refused a batch
};

// Reads the rows after the head from Source, judges them and hands them to Sink in the table's
// order. A table that can be read in chunks (TRowSource::Chunked, a sink that needs no first
// batch whole nor the rows' places in Prepare) is read, judged and prepared a chunk per thread
// (judge_chunks.h); any other as a stream: a batch is judged on every thread while the
// calling thread reads the next one, so memory holds two batches whatever the length of the
// table. I/O errors of the source are thrown on once the threads have stopped.
TJudgeOutcome JudgeRows(const TJudge& judge, TRowSource& source, TJudgedRows& sink,
                        const TJudgeControl& control, TProblem& problem);

} // namespace BayesU
