#pragma once

#include "binning.h"
#include "column_tally.h"
#include "opened_table.h"
#include "row_codes.h"
#include "table.h"
#include "table_pieces.h"
#include "table_reading.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

enum class TColumnRole { ValueSet, Result, LeftOut };

// Something a person should know about an imported table, worded twice: the command line's
// text may name its options, the window's text names none, since the window has its own
// controls for them.
struct TRemark {
    std::string Text;
    std::string Window; // empty when the window has nothing to tell
    bool operator==(const TRemark&) const = default;
};

// A column's part in the import, chosen by its place in the table (an import plan's choice).
struct TColumnChoice {
    TColumnRole Role = TColumnRole::ValueSet;
    TBinning Binning;
};

// A column's own binning, chosen by its name: cut points, or TBinKind::None to keep its
// numbers as texts.
struct TColumnBinning {
    std::string Column;
    TBinning Binning;
};

// The value of a missing cell when nobody chose: rows with a missing cell kept, since on
// tables of others' making they judged unseen rows better than without those rows.
inline constexpr std::string_view kMissingValue = "missing";

struct TImportOptions {
    // The column that holds the results, by the same-text rule; empty for the one the rule
    // finds (column_roles.h: the last that can hold results).
    std::string ResultColumn;
    // Columns left out, by the same-text rule.
    std::vector<std::string> SkipColumns;
    TReadOptions Read;
    // How a column whose every present cell is a number is binned: by default a few bins of
    // about as many cells each. TBinKind::None keeps such a column's numbers as texts and
    // refuses an ARFF attribute that is not nominal. Bins are made only where there are more
    // distinct numbers than bins asked for: a column of a few numbers keeps them as its values.
    TBinning Bins = DefaultBinning();
    std::vector<TColumnBinning> ColumnBins;
    // The value a missing cell of a value set becomes; without one, a row with a missing cell
    // is left out. A row whose result is missing is left out either way.
    std::optional<std::string> MissingAs = std::string(kMissingValue);
    // Refuses a MissingAs that a column it fills holds already, instead of merging the
    // missing cells into that value without a word.
    bool MissingAsMustBeNew = false;
    // A plan's choice for every column by its place; when given, ResultColumn, SkipColumns,
    // Bins and ColumnBins are not looked at.
    std::vector<TColumnChoice> Columns;
    // How a large CSV table is cut into pieces read side by side.
    TPieceOptions Pieces;
};

// The values of an imported column once the whole table has been read.
struct TColumnValues {
    std::vector<std::string> Texts;    // in the order they are defined
    std::vector<std::uint64_t> Counts; // cells per value
    std::vector<std::uint32_t> OfSpelling;
    static constexpr std::uint32_t kNone = UINT32_MAX;
    std::uint32_t OfMissing = kNone; // the value of a missing cell, with MissingAs
    std::vector<double> Cuts;        // the interval bounds of a binned column
    bool Binned = false;
    // The value for a missing cell is one the column holds of its own, which its missing
    // cells then join.
    bool MissingJoinsAValue = false;
};

// A column that becomes a value set, or the result column.
struct TImportedColumn {
    std::string Name;
    std::size_t Index = 0; // in the table
    std::size_t Line = 0;  // where the header declares it
    TBinning Binning;
    bool Declared = false; // ARFF: a row may only use a declared value
    bool Numeric = false;  // ARFF: a numeric attribute, whose cells must be numbers
    ColumnTally Tally;
    TColumnValues Values;
    // Its numbers are written with a decimal comma, and read so (ColumnTally::ReadDecimalCommas).
    bool DecimalCommas = false;
    // Rows left out for a missing cell in this column and no other imported one: rows that a
    // reading without the column would have kept.
    std::uint64_t RowsLeftOutForItAlone = 0;
};

// The rows of one piece of the table as the scan kept them for the writing: one code per
// imported column (the result first), 0 for a missing cell and the piece's own number of the
// spelling + 1 otherwise, with what those numbers are in the whole table's columns.
struct TScanPiece {
    std::shared_ptr<const RowCodes> Codes;
    // Per imported column: each spelling of the piece, numbered in the column's tally.
    std::vector<std::vector<std::uint32_t>> Spellings;
    // Per imported column: the cells of the piece's rows per spelling of the piece, and its
    // missing cells, so that the writer knows where each piece's cases go before writing them.
    std::vector<std::vector<std::uint64_t>> Counts;
    std::vector<std::uint64_t> Missing;
    std::uint64_t Cases = 0;
};

// What the reading of a table learns, and all the writing needs to write the collection:
// which columns become what, every distinct text, and the rows as codes. Apart from the codes,
// which are kept in a temporary file past a megabyte, its size depends on the columns and the
// distinct texts, never on the number of rows.
struct TTableScan {
    TTableFormat Format = TTableFormat::Csv;
    TReadOptions Read; // with the separator and the encoding as found
    TReadNotes ReadNotes;
    std::string TableName; // for the collection's first line
    std::size_t Columns = 0;
    TImportedColumn Result;
    std::vector<TImportedColumn> ValueColumns; // in table order
    // The places in the table of the value columns left out once the table was read, for
    // telling nothing about the results.
    std::vector<std::size_t> LeftOutOnceRead;
    // Columns after the last named one that have no name: every cell of them must be empty.
    std::vector<std::size_t> UnnamedEmpty;
    std::optional<std::string> MissingAs;
    std::uint64_t Cases = 0;
    std::uint64_t RowsLeftOut = 0;         // for a missing value
    std::vector<std::size_t> LeftOutLines; // the first few of them
    // Spellings taken as an earlier text that differs only in letter case, one line each.
    std::vector<std::string> Notes;
    // What a person should know about the result: results declared without rows, a column
    // with a value of its own in most rows, a table read as Windows-1252, and the like.
    std::vector<TRemark> Remarks;
    // The rows, piece by piece in table order.
    std::vector<TScanPiece> Pieces;
};

constexpr std::size_t kLeftOutLinesKept = 5;

// The values of a column from its tally once every row it keeps is counted: intervals for a
// number column that Binning bins, otherwise its spellings taken together by the same-text
// rule (each spelling taken as an earlier one is told in Notes); with MissingAs, the value of
// its missing cells. False with Problem when the column is to be cut at numbers but holds a
// text. A column cut by the results (TBinKind::Entropy) needs ByResult, the cells of each
// spelling of the tally with each of the Results results, one spelling after the other; cut
// into one interval it gets no values. The scan settles every imported column so, and an
// import plan foresees them so.
bool SettleValues(const ColumnTally& tally, std::string_view name, bool isResult,
                  const TBinning& binning, const std::optional<std::string>& missingAs,
                  TColumnValues& values, std::vector<std::string>& notes, TProblem& problem,
                  std::span<const std::uint64_t> byResult = {}, std::size_t results = 0);

// The intervals of a binned result column that no row falls in, each joined to the interval
// below it (the lowest to the one above), so that every number still has a result and no
// result is without cases; returns the texts of the intervals joined (none when all have rows).
std::vector<std::string> JoinEmptyIntervals(TColumnValues& values);

// Reads the whole table once (a large CSV table in pieces side by side) and decides whether a
// collection file can hold it: every name, value and result it would write, at least two
// results, at least one value set of at least two values, at least one case. Without a plan's
// choices (TImportOptions::Columns), a value set that holds one value in every row tells
// nothing and is left out, and where leaving out the rows with a missing cell (no MissingAs)
// would leave fewer than two results (or no row), the table is read again with the value
// sets' missing cells as kMissingValue; each says so in a remark. False with
// Problem (the table's line, or 0 for the table as a whole) when it cannot be imported, or when it
// is no CSV or ARFF table. Throws IoError.
bool ScanTable(const TOpenedTable& table, const TImportOptions& options, TTableScan& scan,
               TProblem& problem, TProgress* progress = nullptr);
// The same from a source (a stream is copied as it is read, in case it must be read again as
// Windows-1252).
bool ScanTable(const TTableSource& source, const TImportOptions& options, TTableScan& scan,
               TProblem& problem);

// Why a table of this kind cannot be imported (line 0); an empty reason for CSV and ARFF.
TProblem NotImportable(const TOpenedTable& table);

} // namespace TableImport
