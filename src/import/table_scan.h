#pragma once

#include "csv_reader.h"
#include "table.h"
#include "table_source.h"
#include "value_dictionary.h"

#include <cstddef>
#include <string>
#include <vector>

namespace TableImport {

struct TImportOptions {
    // The column that holds the results, by the same-text rule; empty for the last column.
    std::string ResultColumn;
    // Columns left out, by the same-text rule.
    std::vector<std::string> SkipColumns;
    TCsvOptions Csv;
};

// A column that becomes a value set.
struct TValueColumn {
    std::string Name;
    std::size_t Index = 0; // in the table
    ValueDictionary Values;
};

// What the first reading of a table learns, and all the second one needs to write the
// collection: which columns become what, and every distinct text. Its size depends on the
// columns and the distinct texts, never on the number of rows.
struct TTableScan {
    TTableFormat Format = TTableFormat::Csv;
    TCsvOptions Csv; // with the separator as detected
    std::size_t Columns = 0;
    std::string ResultName;
    std::size_t ResultIndex = 0;
    ValueDictionary Results;
    std::vector<TValueColumn> ValueColumns; // in table order
    std::size_t Cases = 0;
    std::size_t RowsLeftOut = 0;           // for a missing value
    std::vector<std::size_t> LeftOutLines; // the first few of them
    // Spellings taken as an earlier text that differs only in letter case, one line each.
    std::vector<std::string> Notes;
};

constexpr std::size_t kLeftOutLinesKept = 5;

// Reads the whole table once and decides whether a collection file can hold it: every name,
// value and result it would write, at least two results, at least one value set of at least
// two values, at least one case. False with Problem (the table's line, or 0 for the table as
// a whole) when it cannot. Throws IoError.
bool ScanTable(const TTableSource& source, const TImportOptions& options, TTableScan& scan,
               TProblem& problem);

} // namespace TableImport
