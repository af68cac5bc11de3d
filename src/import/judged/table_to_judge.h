#pragma once

#include "BayesU.h"

#include <memory>
#include <string>
#include <string_view>

namespace TableImport {

// What a table to judge is written as.
enum class TTableKind {
    Collection, // a collection file, whose cases are the rows
    Table,      // a CSV or ARFF table
};

// The kind of a table by its first bytes: a collection file begins (after a byte-order mark and
// blanks) with its results header "{" or a comment "//"; anything else is a table.
TTableKind KindOfHead(std::string_view head);

// A table to judge, opened for reading its rows: a file, or the standard input for "-" (as
// tessaro-score --classify TABLE reads it). The kind is told from the first bytes, which a pipe is
// asked for without taking them from it (tee), so that the reader that follows still reads from the
// start. Throws BayesU::IoError when the table cannot be opened or read.
class TTableToJudge {
  public:
    explicit TTableToJudge(const std::string& path);
    ~TTableToJudge();
    TTableToJudge(const TTableToJudge&) = delete;
    TTableToJudge& operator=(const TTableToJudge&) = delete;

    TTableKind Kind() const noexcept { return kind_; }
    BayesU::TRowSource& Rows() noexcept { return *rows_; }

  private:
    TTableKind kind_ = TTableKind::Table;
    int descriptor_ = -1; // ours to close
    std::unique_ptr<BayesU::TByteSource> bytes_;
    std::unique_ptr<BayesU::TRowSource> rows_;
};

} // namespace TableImport
