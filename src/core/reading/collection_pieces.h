#pragma once

#include "byte_source.h"
#include "compact_collection.h"
#include "fan_out.h"
#include "problem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BayesU {

// How to cut the text into pieces read side by side. With no Targets, a text of at least
// ParallelBytes is cut into Pieces pieces; each target is moved forward to the next line that a
// piece can start with (a case header without "="), and is dropped if none follows.
struct TPieceOptions {
    std::size_t ParallelBytes = std::size_t{4} << 20;
    std::vector<std::uint64_t> Targets;
    // How many pieces, up to 8; 0: one per processor this process may use (UsableProcessors).
    std::size_t Pieces = 0;
    // Starts the threads that read the pieces after the first (FanOut).
    TThreadStarter Start = StartThread;
};

// Reads a collection into Compact (which starts empty) by the grammar of collection files,
// piece by piece, and merges the pieces in file order. The outcome, Compact and Problem are
// exactly what one reader from the start would give; a failure in a piece discards the pieces
// after it. False when the text is not a complete collection.
bool ReadPieces(const TByteSource& Source, TCompactCollection& Compact, TProblem* Problem,
                const TPieceOptions& Options = {});

} // namespace BayesU
