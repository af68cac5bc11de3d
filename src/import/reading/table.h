#pragma once

#include "problem.h"
#include "table_rows.h"

#include <cstddef>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

using BayesU::TCell;
using BayesU::TColumn;
using BayesU::TProblem;
using BayesU::TTableHead;

enum class TTableFormat { Csv, Arff };

// How a table's bytes become texts. A table is in one encoding throughout: Auto reads it as
// UTF-8 when every text is UTF-8 and as Windows-1252 otherwise (a reading that cannot go back,
// such as one row at a time from a stream, reads the texts as UTF-8 up to the first that is
// not and as Windows-1252 from there on); Windows1252 converts every text; Utf8 converts
// none, so that a text that is not UTF-8 is refused.
enum class TEncoding { Auto, Utf8, Windows1252 };

struct TReadOptions {
    // CSV: ',', ';' or '\t'. 0 takes it from Excel's "sep=" first line, or else from the
    // header line (the one it holds most of outside quotes).
    char Separator = 0;
    TEncoding Encoding = TEncoding::Auto;
    // Texts that mark a missing cell besides an empty one and "?".
    std::vector<std::string> MissingMarkers;
};

// What a reading noticed besides the header and the rows.
struct TReadNotes {
    // With Auto: the line of the first text that is not UTF-8, from which on the texts are
    // read as Windows-1252; 0 when every text is UTF-8.
    std::size_t NotUtf8Line = 0;
    bool SeparatorLine = false; // the table began with Excel's "sep=" line
};

// What a reader hands its rows to. Either call may refuse by filling Problem and returning
// false, which stops the reading.
class TTableSink {
  public:
    virtual ~TTableSink() = default;
    virtual bool Header(const TTableHead& header, TProblem& problem) = 0;
    // Fields has exactly as many elements as the header has columns; Line is the line the
    // row starts on. The texts live until the call returns.
    virtual bool Row(std::size_t line, std::span<const TCell> fields, TProblem& problem) = 0;
};

} // namespace TableImport
