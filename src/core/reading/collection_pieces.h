#pragma once

#include "byte_source.h"
#include "case_tally.h"
#include "compact_collection.h"
#include "piece_cuts.h"
#include "problem.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BayesU {

// Reads a collection into Compact (which starts empty) by the grammar of collection files,
// piece by piece, each piece after the first starting at a case header without "=", and
// merges the pieces in file order. The outcome, Compact and Problem are exactly what one
// reader from the start would give; a failure in a piece discards the pieces after it. False
// when the text is not a complete collection. With Counted, the cases are counted as they are
// read (TCaseWriter::CountInto), each piece into a tally of its own, added up as the pieces
// merge; Counted is left not laid out when the counts would be too large to make this way.
bool ReadPieces(const TByteSource& Source, TCompactCollection& Compact, TProblem* Problem,
                const TPieceOptions& Options = {}, TCaseTally* Counted = nullptr);

} // namespace BayesU
