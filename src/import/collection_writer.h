#pragma once

#include "table_scan.h"

#include <functional>
#include <string>
#include <string_view>

namespace TableImport {

// The collection file's first lines: a comment naming the table, the results header and the
// value definitions.
std::string CollectionHead(std::string_view tableName, const TTableScan& scan);

// Reads the table a second time and hands the collection file to Write in pieces of about
// a megabyte: the head, then one case per row that is not left out, in table order, with
// every text spelled as the scan settled it. False with Problem when the table no longer
// reads as it did when it was scanned, or Progress cancelled. Throws IoError.
bool WriteCollection(const TTableBytes& bytes, const TTableScan& scan,
                     const std::function<void(std::string_view)>& write, TProblem& problem,
                     TProgress* progress = nullptr);

// The same into a file (OutputFile's rules), which is replaced only once the collection is
// complete. Throws IoError when it cannot be written.
bool WriteCollectionFile(const TTableBytes& bytes, const TTableScan& scan,
                         const std::string& outputPath, TProblem& problem,
                         TProgress* progress = nullptr);

// The same from a source, opened to be read again.
bool WriteCollection(const TTableSource& source, const TTableScan& scan,
                     const std::function<void(std::string_view)>& write, TProblem& problem);
bool WriteCollectionFile(const TTableSource& source, const TTableScan& scan,
                         const std::string& outputPath, TProblem& problem);

// The collection file that a table becomes by default: beside it, with the table's name and
// the extension ".tessaro".
std::string DefaultCollectionPath(std::string_view tablePath);

} // namespace TableImport
