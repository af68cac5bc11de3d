#pragma once

// Work over the rows a scan kept as codes, once the whole table has been read: how the cells of
// a column go with the results, which cut points chosen by the results need, and the leaving
// out of a column only then found to tell nothing.

#include "table_scan.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

namespace TableImport {

// For each of the value columns Columns (places in Scan.ValueColumns): per spelling of the
// column's tally, one after the other, the cells of that spelling with each result (the result
// column settled, its values in Scan.Result.Values). A missing cell is not counted, nor a row
// whose result is missing without a value for it. Throws IoError.
std::vector<std::vector<std::uint64_t>> CountByResult(const TTableScan& scan,
                                                      std::span<const std::size_t> columns);

// Takes the value columns Columns (places in Scan.ValueColumns, rising) out of the scan, its
// kept rows included, as if they had not been imported, and names their places in the table in
// Scan.LeftOutOnceRead. Throws IoError.
void LeaveOutValueColumns(TTableScan& scan, std::span<const std::size_t> columns);

} // namespace TableImport
