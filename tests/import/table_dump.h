#pragma once

// Tables read into one text each, so that a test compares a whole reading at once:
//   "header L: a|b|c" then "L: x|?|z" per row ("?" a missing field; ARFF columns that are not
//   nominal show their type, nominal ones their values), or the problem "error L: reason".

#include "table.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace TestSupport {

// Feeds the bytes in chunks of ChunkSize (0: all at once).
std::string DumpCsv(std::string_view bytes, char separator = 0, std::size_t chunkSize = 0);
std::string DumpCsv(std::string_view bytes, const TableImport::TReadOptions& options,
                    std::size_t chunkSize = 0);
std::string DumpArff(std::string_view bytes, std::size_t chunkSize = 0);
std::string DumpArff(std::string_view bytes, const TableImport::TReadOptions& options,
                     std::size_t chunkSize = 0);

} // namespace TestSupport
