#pragma once

// A large CSV table read in pieces side by side, one per processor, each into a sink of its own
// that the first piece's sink forks once the header is read; the pieces are merged in table
// order, so that the outcome is the one of a single reading from the start.
//
// Each piece but the first starts after a line end near its share of the bytes (piece_cuts.h).
// Whether a record starts there only the reading before it can tell, since a quoted field may hold
// line ends: each piece reads on past its own end up to a record start that is the start of another
// piece (the first piece) or gives up there (the others), and the merge goes on with the piece that
// starts exactly where the one before it ended. A piece that started inside a record is dropped;
// where the piece that should follow gave up, the piece before it reads on to the end of the table.

#include "piece_cuts.h"
#include "table.h"
#include "table_input.h"
#include "table_reading.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace TableImport {

using BayesU::TPieceOptions;

// A sink whose reading can be shared among pieces.
class TPieceSink : public TTableSink {
  public:
    // A sink for a later piece: what the header set up, and no rows.
    virtual std::unique_ptr<TPieceSink> Fork() const = 0;
    // Takes over the rows of Later, forked from this sink, which read the piece of the table
    // right after this sink's rows; its line numbers count from the start of its piece, which
    // follows LineOffset lines.
    virtual void Merge(TPieceSink& later, std::size_t lineOffset) = 0;
};

// Reads a CSV table into Sink as ReadTable does, in pieces when Pieces asks for them and the
// bytes can be read at any place; StopWhenNotUtf8 ends the reading at the first text that is
// not UTF-8 (encoding Auto), which Outcome's notes then name. Throws IoError.
bool ReadCsvInPieces(const TTableBytes& bytes, const TReadOptions& options, TPieceSink& sink,
                     TProblem& problem, TReadOutcome& outcome, TProgress* progress,
                     const TPieceOptions& pieces, bool stopWhenNotUtf8);

} // namespace TableImport
