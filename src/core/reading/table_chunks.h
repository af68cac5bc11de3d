#pragma once

// The rest of a table cut into chunks of its bytes that threads read side by side, each with
// a reader of its own, so that the thread that cuts a chunk's rows is the one that judges them.
//
// A chunk after the first starts after a line end near its share of the bytes (piece_cuts.h).
// Whether a record starts there only the reading before it can tell, since a quoted field may
// hold line ends: a chunk's reading goes on past its own end until it stands at a record start
// where a later chunk begins (or the table ends), and tells where. Taken in table order, a
// chunk is the table's next one only when it begins where the one before it ended; the chunks
// it skips over were read from inside a record and are dropped.

#include "problem.h"
#include "table_rows.h"

#include <cstddef>
#include <cstdint>
#include <memory>

namespace BayesU {

// How the reading of a chunk ended.
struct TChunkEnd {
    std::uint64_t Begin = 0; // where its first record starts, if one starts there
    std::uint64_t End = 0;   // where it stopped at a record start, or the table's end
    bool TableEnd = false;   // it read to the end of the table
    bool Refused = false;    // the table is refused in it (Problem)
    bool Stopped = false;    // its rows' sink stopped it
    TProblem Problem;        // its line counted from the chunk's first line as 1
    std::size_t Lines = 0;   // the lines that ended in it
    // Read as UTF-8 up to a text that is not (encoding Auto): from there on, Windows-1252.
    bool NotUtf8 = false;
};

// Where the rows of a chunk go as it is read: a batch for each stretch of its bytes.
class TChunkRows {
  public:
    virtual ~TChunkRows() = default;
    // Where the chunk's first record starts, if one starts there: told first.
    virtual void Start(std::uint64_t begin) = 0;
    // An empty batch for the rows of the next stretch.
    virtual TRowBatch& Batch() = 0;
    // The rows of the stretch are in the batch; the chunk's bytes are read up to Reached. False
    // stops the reading.
    virtual bool Rows(std::uint64_t reached) = 0;
};

// Reads chunks, one at a time, on one thread.
class TChunkReader {
  public:
    virtual ~TChunkReader() = default;
    // Reads chunk Chunk of its plan. Throws IoError.
    virtual TChunkEnd Read(std::size_t chunk, TChunkRows& rows) = 0;
};

// One way of cutting the rest of a table into chunks.
class TChunkPlan {
  public:
    virtual ~TChunkPlan() = default;
    virtual std::size_t Chunks() const = 0;
    // Whether the texts of the first chunk are read as Windows-1252 from its start.
    virtual bool Windows1252() const = 0;
    // A reader for one thread. Chunk 0 of the first plan goes on with the reading of the head
    // and the rows read with it, so only one reader reads it, ever.
    virtual std::unique_ptr<TChunkReader> Reader() const = 0;
};

class TChunkedTable {
  public:
    virtual ~TChunkedTable() = default;
    // Chunks of about ChunkBytes each after the rows read so far; the first goes on with the
    // reading so far. Null when there are too few bytes left for two chunks.
    virtual std::unique_ptr<TChunkPlan> Chunks(std::uint64_t chunkBytes) = 0;
    // Chunks from From, where a record starts, its lines counted from 1, the texts read as
    // Windows-1252: for the rest of a table read as UTF-8 up to a text that is not.
    virtual std::unique_ptr<TChunkPlan> Windows1252From(std::uint64_t from,
                                                        std::uint64_t chunkBytes) = 0;
    // The rows taken so far were read from the bytes up to Reached: how far the judging came.
    virtual void Taken(std::uint64_t reached) = 0;
};

} // namespace BayesU
