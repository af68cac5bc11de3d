#pragma once

#include "problem.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

using BayesU::TProblem;

enum class TTableFormat { Csv, Arff };

// One column of a table as its header declares it.
struct TColumn {
    std::string Name;
    // ARFF: the values a nominal attribute declares, in order. Empty for CSV.
    std::vector<std::string> Declared;
    // ARFF: the type of an attribute that is not nominal ("numeric", "date", ...).
    std::string OtherType;
    // The line that declares the column: the header line (CSV) or its @attribute (ARFF).
    std::size_t Line = 0;
};

struct TTableHeader {
    std::vector<TColumn> Columns;
    // Whether the columns declare their values (ARFF); a CSV's values are what its rows hold.
    bool DeclaresValues = false;
    // The line of the header row (CSV) or of the data section's start (ARFF), for problems
    // that concern the columns as a whole.
    std::size_t Line = 0;
};

// One field of a row. Missing: an empty CSV field or an ARFF "?".
struct TField {
    std::string_view Text;
    bool Missing = false;
};

// What a reader hands its rows to. Either call may refuse by filling Problem and returning
// false, which stops the reading.
class TTableSink {
  public:
    virtual ~TTableSink() = default;
    virtual bool Header(const TTableHeader& header, TProblem& problem) = 0;
    // Fields has exactly as many elements as the header has columns; Line is the line the
    // row starts on.
    virtual bool Row(std::size_t line, std::span<const TField> fields, TProblem& problem) = 0;
};

} // namespace TableImport
