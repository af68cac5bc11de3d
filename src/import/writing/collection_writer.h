#pragma once

#include "table_scan.h"

#include <functional>
#include <string>
#include <string_view>

namespace TableImport {

// The collection file's first lines: a comment naming the table, the results header and the
// value definitions.
std::string CollectionHead(const TTableScan& scan);

// Hands the collection file to Write in pieces of about a megabyte: the head, then one case
// per row that was counted, in table order, with every text spelled as the scan settled it.
// The table is not read again: the cases come from the rows the scan kept. False with Problem
// only when Progress cancelled. Throws IoError.
bool WriteCollection(const TTableScan& scan, const std::function<void(std::string_view)>& write,
                     TProblem& problem, TProgress* progress = nullptr);

// The same into a file (OutputFile's rules), which is replaced only once the collection is
// complete; the pieces of a table read in pieces are written side by side, each at its place.
// Throws IoError when it cannot be written.
bool WriteCollectionFile(const TTableScan& scan, const std::string& outputPath, TProblem& problem,
                         TProgress* progress = nullptr);

// The collection file that a table becomes by default: beside it, with the table's name and
// the extension ".tessaro".
std::string DefaultCollectionPath(std::string_view tablePath);

} // namespace TableImport
