#pragma once

#include "case_tally.h"
#include "compact_collection.h"
#include "problem.h"

#include <string>
#include <string_view>

namespace BayesU {

// Reads a collection file into its compact form. Compact always starts empty. True when the
// whole file was read without a syntax failure and the last case has at least one assignment;
// on false, Compact keeps what the lines before the failing one stored. A path that is missing
// or is not a regular file (a directory, a FIFO, a device) gives false without being opened.
// A path that cannot be looked at for another reason (a loop of symbolic links, a folder that
// may not be searched), or a file that cannot be opened or read, throws IoError.
// With Counted, the cases are counted as they are read (ReadPieces).
bool LoadCollection(const std::string& FileName, TCompactCollection& Compact,
                    TProblem* Problem = nullptr, TCaseTally* Counted = nullptr);

// The same rules over bytes already in memory.
bool ReadCollection(std::string_view Bytes, TCompactCollection& Compact,
                    TProblem* Problem = nullptr, TCaseTally* Counted = nullptr);

} // namespace BayesU
