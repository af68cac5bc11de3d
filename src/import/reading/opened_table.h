#pragma once

// The one way in for a table, whatever reads it next: the import, the import plan and the
// judging of a table open their input here, once (a regular file, a FIFO, standard input or
// bytes in memory), and learn here, once, what it is by its name and first bytes.

#include "table.h"
#include "table_input.h"

#include <cstddef>
#include <string>
#include <string_view>

namespace TableImport {

enum class TTableKind {
    Collection, // a collection file, whose cases may be judged as rows
    Csv,
    Arff,
    NotText, // bytes no text holds: a program, a picture, UTF-16
};

// How much of a table's start is looked at.
inline constexpr std::size_t kHeadBytes = std::size_t{64} << 10;

// The kind of a table by its name and first bytes. Bytes that no text table holds (a NUL, or
// control characters in a tenth of them) make it NotText. After a byte-order mark and blanks,
// a collection file begins with its results header "{" or a comment "//"; an ARFF table's name
// ends in ".arff" (any letter case) or it begins with "%" or "@"; anything else is CSV.
TTableKind KindOfTable(std::string_view name, std::string_view head);

// Why bytes are NotText, for a message; empty when they are text.
std::string WhyNotText(std::string_view head);

// Whether a table's lines end at lone CRs (an old Mac file): its first bytes hold a CR and no
// LF.
bool EndsLinesAtCr(std::string_view head) noexcept;

class TOpenedTable {
  public:
    // Opens Source (TTableBytes's rules, ReadTwice for a reading that may read it again) and
    // tells its kind. Throws IoError when it cannot be opened or read.
    TOpenedTable(const TTableSource& source, bool readTwice);

    const TTableBytes& Bytes() const noexcept { return bytes_; }
    const std::string& Name() const noexcept { return bytes_.Name(); }
    TTableKind Kind() const noexcept { return kind_; }
    // How a CSV or ARFF table is read: ARFF for Arff, CSV otherwise.
    TTableFormat Format() const noexcept {
        return kind_ == TTableKind::Arff ? TTableFormat::Arff : TTableFormat::Csv;
    }
    // A table that is no text: where and why (the table as a whole, line 0); an empty reason
    // otherwise.
    const TProblem& NotText() const noexcept { return notText_; }

  private:
    TTableBytes bytes_;
    TTableKind kind_ = TTableKind::Csv;
    TProblem notText_;
};

} // namespace TableImport
