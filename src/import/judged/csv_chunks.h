#pragma once

// A CSV table whose bytes can be read at any place (a file, or bytes in memory) as chunks for
// the judging (table_chunks.h): the first goes on with the reading of the head, every later
// one is read by a reader of its own from a line start, by the cutting rules of the import's
// pieces (piece_cuts.h), with the head's separator and columns.

#include "batch_sink.h"
#include "csv_reader.h"
#include "table_chunks.h"
#include "table_input.h"

#include <atomic>
#include <cstdint>
#include <memory>

namespace TableImport {

// The reading of the head and of any rows after it so far, which the first chunk goes on with:
// its reader and sink, the bytes fed to it, and the rows it read and did not hand over yet,
// from EarlyTaken on.
struct TCsvHeadReading {
    CsvReader* Reader = nullptr;
    BatchSink* Sink = nullptr;
    const std::uint64_t* Read = nullptr;
    BayesU::TRowBatch* Early = nullptr;
    std::size_t* EarlyTaken = nullptr;
    const bool* Ended = nullptr; // the reading has ended: nothing is left for chunks
};

class TCsvChunks : public BayesU::TChunkedTable {
  public:
    // Bytes must be seekable; Head's reader must have read the header and not have ended.
    TCsvChunks(const TTableBytes& bytes, const TReadOptions& options, TCsvHeadReading head);
    ~TCsvChunks() override;

    std::unique_ptr<BayesU::TChunkPlan> Chunks(std::uint64_t chunkBytes) override;
    std::unique_ptr<BayesU::TChunkPlan> Windows1252From(std::uint64_t from,
                                                        std::uint64_t chunkBytes) override;
    void Taken(std::uint64_t reached) override { taken_.store(reached, std::memory_order_relaxed); }

    // Whether the table was planned in chunks (the head's reading is then theirs), and how far
    // the rows taken reach.
    bool Planned() const noexcept { return planned_; }
    std::uint64_t Reached() const noexcept { return taken_.load(std::memory_order_relaxed); }

    struct Shared;

  private:
    std::unique_ptr<Shared> shared_;
    bool planned_ = false;
    std::atomic<std::uint64_t> taken_{0};
};

} // namespace TableImport
