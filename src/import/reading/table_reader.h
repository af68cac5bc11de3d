#pragma once

#include "table.h"
#include "table_input.h"

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

namespace TableImport {

// One row handed out by a TableReader: the line it starts on and its cells, which stay valid
// until the next call of NextRow.
struct TTableRow {
    std::size_t Line = 0;
    std::vector<TField> Fields;
};

// A table read row by row, by the same rules as the import (separators, quoting, byte-order
// mark, missing cells, line numbers), for a caller that handles one row at a time, such as a
// filter from standard input to standard output. The table is read once, a chunk at a time,
// and a stream is not copied: memory stays flat however many rows there are. Since no row is
// read twice, the encoding Auto reads the texts as UTF-8 up to the first that is not and as
// Windows-1252 from there on (Notes says where); the import reads a table that is not UTF-8
// as Windows-1252 throughout, which a caller that must read it alike asks for.
class TableReader {
  public:
    // Opens the table. Throws IoError.
    explicit TableReader(const TTableSource& source, const TReadOptions& options = {});
    ~TableReader();
    TableReader(const TableReader&) = delete;
    TableReader& operator=(const TableReader&) = delete;

    TTableFormat Format() const noexcept { return format_; }
    // Reads as far as the header. False with Problem when the table is refused before it.
    bool ReadHeader(TProblem& problem);
    const TTableHeader& Header() const noexcept;
    // The next row. False at the end of the table (Problem's reason empty) or when the table
    // is refused (Problem says where and why); the rows before a refusal come first. Throws
    // IoError.
    bool NextRow(TTableRow& row, TProblem& problem);

    // The CSV separator in use, once the header is read.
    char Separator() const noexcept;
    const TReadNotes& Notes() const noexcept;

    struct Parts;

  private:
    bool fill();

    TTableBytes bytes_;
    TTableFormat format_;
    std::unique_ptr<Parts> parts_;
};

} // namespace TableImport
