#pragma once

// Which column of a table holds the results, decided in one place for every path: the import
// (tessaro-import, the import plan of the window's dialog) takes its results from it, and the
// judging of a table (tessaro-score --classify/--evaluate, the window's Predictions page) its
// actual results. By position, from the header alone, so that a table read as a stream is
// decided before its first row.

#include "table.h"

#include <cstddef>
#include <string_view>
#include <vector>

namespace TableImport {

inline constexpr std::size_t kNoColumn = static_cast<std::size_t>(-1);

// The columns up to the last that has a name. The separators some programs write at the end
// of every line make columns after it without a name, which are no part of the table (their
// cells must be empty). An ARFF header names every attribute.
std::size_t NamedColumns(const TTableHead& header) noexcept;

// Whether a column can hold results: it has a name, and its declared type is not one whose
// cells are free texts (an ARFF string, date or relational attribute).
bool CanHoldResults(const TColumn& column) noexcept;

// The column that holds the results when nobody names one: the last column that can hold
// results. kNoColumn when none can.
std::size_t ResultColumn(const TTableHead& header) noexcept;

// The columns a person's NAME names by the same-text rule: letter case and blanks at the ends
// do not matter. The caller refuses none and several alike.
std::vector<std::size_t> ColumnsNamed(const std::vector<TColumn>& columns, std::string_view name);

} // namespace TableImport
