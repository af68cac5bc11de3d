#pragma once

#include "BayesU.h"

#include <memory>
#include <string>
#include <string_view>

namespace ScoreCli {

// What a table to judge is written as.
enum class TableKind {
    Collection, // a collection file, whose cases are the rows
    Table,      // a CSV or ARFF table
};

// The kind of a table by its first bytes: a collection file begins (after a byte-order mark and
// blanks) with its results header "{" or a comment "//"; anything else is a table.
TableKind KindOfHead(std::string_view head);

// The TABLE of --classify and --evaluate, opened for reading its rows: a file, or the standard
// input for "-". The kind is told from the first bytes, which a pipe is asked for without
// taking them from it (tee), so that the reader that follows still reads from the start.
// Throws BayesU::CollectionIoError when the table cannot be opened or read.
class TableInput {
  public:
    explicit TableInput(const std::string& path);
    ~TableInput();
    TableInput(const TableInput&) = delete;
    TableInput& operator=(const TableInput&) = delete;

    TableKind Kind() const noexcept { return kind_; }
    BayesU::TRowSource& Rows() noexcept { return *rows_; }

  private:
    TableKind kind_ = TableKind::Table;
    int descriptor_ = -1; // ours to close
    std::unique_ptr<BayesU::TByteSource> bytes_;
    std::unique_ptr<BayesU::TRowSource> rows_;
};

} // namespace ScoreCli
