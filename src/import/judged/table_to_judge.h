#pragma once

// A table to judge, taken in through the one way in for tables (opened_table.h): a CSV or ARFF
// table, or a collection file whose cases are the rows, opened once (a file, a FIFO or the
// standard input for "-", as tessaro-score --classify TABLE reads it) and told apart once. It
// hands the judge one row source, the table's head with the column of the actual results
// decided by the one rule for every path (column_roles.h), and what the judge needs besides:
// the placing of numbers in intervals, for every kind of table.

#include "BayesU.h"
#include "opened_table.h"

#include <cstdint>
#include <memory>
#include <string>

namespace TableImport {

struct TJudgedTableOptions {
    TReadOptions Read;
    // The column of the actual results by a person's name (the same-text rule); empty: the one
    // ResultColumn finds, unless ActualByRule is false.
    std::string Actual;
    // Without a name: whether the table gives its actual results in the column the rule finds,
    // as the import takes its results from it (tessaro-score --evaluate, the window), unless
    // that column is one of the collection's value sets. A collection file's rows always give
    // their cases' results.
    bool ActualByRule = true;
};

class TTableToJudge {
  public:
    enum class TFault {
        None,
        Refused,        // not a table, or refused before its first row (Problem)
        NoActualColumn, // Actual names no column
        ActualTwice,    // Actual names several columns
    };

    // Opens the table and tells its kind. Throws BayesU::IoError when it cannot be
    // opened or read.
    explicit TTableToJudge(const TTableSource& source, TJudgedTableOptions options = {});
    ~TTableToJudge();
    TTableToJudge(const TTableToJudge&) = delete;
    TTableToJudge& operator=(const TTableToJudge&) = delete;

    TTableKind Kind() const noexcept { return table_.Kind(); }
    const std::string& Name() const noexcept { return table_.Name(); }

    // Reads the head and decides its columns for judging with Definitions. False when the table
    // cannot be judged so: Fault says why, Problem where (the table's line). Throws
    // BayesU::IoError.
    bool ReadHead(const BayesU::TDefinitions& definitions, BayesU::TProblem& problem,
                  TFault& fault);
    // Once ReadHead is done: the head, with its actual column (TTableHead::ActualColumn).
    const BayesU::TTableHead& Head() const noexcept { return head_; }
    // Once ReadHead is done: a CSV table's separator; 0 for the other kinds.
    char Separator() const noexcept;
    // The column the rule finds, whether or not it is taken for the actual results (it is not
    // when it is a value set); kNoColumn when none can hold results, or for a collection file.
    std::size_t RuleColumn() const noexcept { return ruleColumn_; }
    // The rows after the head, for JudgeRows or PredictTable (whose ReadHead gets Head again).
    // Their I/O errors throw BayesU::IoError.
    BayesU::TRowSource& Rows() noexcept;
    // The table's size in bytes when known ahead (0 for a stream), and how far its reading has
    // come so far (read in chunks: as far as the rows handed over reach).
    std::uint64_t Size() const noexcept { return table_.Bytes().Size(); }
    std::uint64_t Reached() const noexcept;
    // What the judge needs besides the head for judging with Collection: where a number goes in
    // a value set of intervals, and the value a missing cell stands for as the collection says
    // (BayesU::TLoadedCollection::MissingCells). The caller adds its own choices (products, the
    // decimal separator).
    BayesU::TJudgeOptions JudgeOptions(const BayesU::TLoadedCollection& collection) const;

    struct Reading;

  private:
    TJudgedTableOptions options_;
    TOpenedTable table_;
    BayesU::TTableHead head_;
    std::size_t ruleColumn_ = static_cast<std::size_t>(-1);
    std::unique_ptr<Reading> reading_;
};

} // namespace TableImport
