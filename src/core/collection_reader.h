#pragma once

#include "collection.h"
#include "compact_collection.h"
#include "problem.h"

#include <string>
#include <string_view>

namespace BayesU {

// Reads a collection file. Collection always starts empty. True when the whole file was read
// without a syntax failure and the last case has at least one assignment; on false,
// Collection keeps what the lines before the failing one stored. A path that is missing or
// is not a regular file (a directory, a FIFO, a device) gives false without being opened.
// A path that cannot be looked at for another reason (a loop of symbolic links, a folder that
// may not be searched), or a file that cannot be opened or read, throws CollectionIoError.
bool LoadCollection(const std::string& FileName, TValueCollection& Collection);
bool LoadCollection(const std::string& FileName, TValueCollection& Collection, TProblem* Problem);
// The same, into the compact form that the window and tessaro-score keep.
bool LoadCollection(const std::string& FileName, TCompactCollection& Compact,
                    TProblem* Problem = nullptr);

// The same rules over bytes already in memory.
bool ReadCollection(std::string_view Bytes, TValueCollection& Collection,
                    TProblem* Problem = nullptr);
bool ReadCollection(std::string_view Bytes, TCompactCollection& Compact,
                    TProblem* Problem = nullptr);

} // namespace BayesU
