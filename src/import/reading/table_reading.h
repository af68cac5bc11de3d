#pragma once

#include "piece_cuts.h"
#include "table.h"
#include "table_input.h"

#include <cstdint>
#include <functional>

namespace TableImport {

using BayesU::TPieceOptions;

// Told how far a long reading has come; returning false cancels it, which then ends as a
// refusal with Cancelled set.
struct TProgress {
    std::function<bool(std::uint64_t done, std::uint64_t total)> Report;
    bool Cancelled = false;
};

// What a whole reading found beyond the rows.
struct TReadOutcome {
    char Separator = 0; // CSV: the one used
    TReadNotes Notes;
    // The encoding the texts were read in: Auto stays Auto only where the table could not be
    // read again (see ReadWholeTable).
    TEncoding Encoding = TEncoding::Auto;
};

// Reads the whole table into Sink by its format's rules. False with Problem filled when the
// table is malformed, the sink refused it, or Progress cancelled. With the encoding Auto the
// texts are read as UTF-8 up to the first that is not, and as Windows-1252 from there on.
// Throws IoError.
bool ReadTable(const TTableBytes& bytes, TTableFormat format, const TReadOptions& options,
               TTableSink& sink, TProblem& problem, TReadOutcome* outcome = nullptr,
               TProgress* progress = nullptr);

class TPieceSink;

// The same in one encoding throughout, into a sink that FreshSink makes for each reading, and
// for a large CSV table in pieces side by side (table_pieces.h): with the encoding Auto and
// bytes that can be read again, the reading stops at the first text that is not UTF-8, and the
// table is read again from the start as Windows-1252. Outcome tells the encoding used and
// where the first text that is not UTF-8 is.
bool ReadWholeTable(const TTableBytes& bytes, TTableFormat format, const TReadOptions& options,
                    const std::function<TPieceSink&()>& freshSink, TProblem& problem,
                    TReadOutcome& outcome, TProgress* progress, const TPieceOptions& pieces);

} // namespace TableImport
