#pragma once

// What a person chooses before an import, and the import by that choice: ProposePlan reads a
// table once and proposes a part for every column (the result column by the rule of
// column_roles.h, the last that can hold results; a column whose
// texts are all different, such as an id or numbers that count the rows, or that a
// collection cannot hold, left out; a column of more distinct numbers than kDefaultBins
// binned by DefaultBinning, cut where the results change; a missing cell the value
// kMissingValue); the person may change any column's part or binning and the handling of
// missing cells; RunImport then imports by the plan.
//
// A dialog uses it so:
//
//   TOpenedTable table(TTableSource{path, std::nullopt}, true); // true: read twice; a stream
//                                                               // is copied as it is read
//   TImportPlan plan;
//   TProblem problem;
//   if (!ProposePlan(table, {}, plan, problem, &progress)) -> the table is refused (no CSV
//       or ARFF table, such as a file that is not text, or a malformed one):
//       FormatProblem(table.Name(), problem)
//   show plan.Preview (the first kPreviewRows rows), per column plan.Columns[i] (Name, Role,
//       Binning, Numbers, Distinct/Many, Missing, Why; a column with Importable false is
//       refused unless left out), plan.Rows, RowsLeftOut(plan), and plan.Notes (NotUtf8Line:
//       the table is read as Windows-1252)
//   on a change: set plan.Columns[i].Role (one column must be TColumnRole::Result) or
//       .Binning (TBinKind::None keeps a number column's texts), or plan.MissingAs (a text
//       for missing cells, nullopt to leave such rows out); then RowsLeftOut(plan),
//       PlannedValues(plan, i) (the intervals a binned column gets) and CheckPlan (why the
//       import would be refused, field by field) again; other missing markers need
//       ProposePlan again, with TReadOptions::MissingMarkers
//   RunImport(table, plan, outputPath, scan, problem, &progress) -> false: refused (problem)
//       or cancelled (progress.Cancelled); true: scan.Cases, scan.RowsLeftOut, scan.Notes and
//       scan.Remarks say what to tell the person
//
// The plan is a value that remembers nothing between tables: each ProposePlan starts from the
// defaults. Both calls may run on a worker thread; TProgress::Report is called on the thread
// that made the call, never on the threads that read or write pieces beside it, and
// returning false cancels. Both throw IoError for a file that cannot be read or written.
//
// The texts of a plan are for showing: a name is kept up to kPlanNameBytes, a preview cell up
// to kPreviewBytes, each cut at a character's start, since a cell may be a whole file long.

#include "collection_writer.h"
#include "table_scan.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace TableImport {

struct TPlanCounts;

struct TColumnProposal {
    std::string Name; // cut after kPlanNameBytes
    TColumnRole Role = TColumnRole::ValueSet;
    TBinning Binning; // DefaultBinning for a column of numbers with more of them than bins
    // Every present cell a number (or an ARFF numeric attribute).
    bool Numbers = false;
    // Distinct texts; Many when there are more than the plan counts.
    std::uint64_t Distinct = 0;
    bool Many = false;
    std::uint64_t Missing = 0; // missing cells
    // Why the column is proposed left out, or why it cannot be imported; empty otherwise.
    std::string Why;
    // False when the column cannot be imported as it is: a text the collection cannot hold,
    // or an ARFF type that is not nominal and not a number (string, date).
    bool Importable = true;
    // Why the column cannot be the result (a text that a result cannot hold), or a value set
    // (its name cannot name one); empty when it can.
    std::string WhyNotResult;
    std::string WhyNotValueSet;
    // The first column named like this one by the same-text rule, its own place when none
    // before it is: two value sets cannot share a name.
    std::size_t SameNameAs = 0;
    // An ARFF numeric attribute, which comes in only as intervals.
    bool OnlyBinned = false;
};

struct TImportPlan {
    TTableFormat Format = TTableFormat::Csv;
    TReadOptions Read; // with the separator as found
    TReadNotes Notes;
    std::vector<TColumnProposal> Columns;
    // The first rows, one text per column; a missing cell as it is written.
    std::vector<std::vector<std::string>> Preview;
    std::uint64_t Rows = 0;
    // How many rows miss exactly which cells (a bit per column), so that the rows left out
    // can be counted again for any choice of columns.
    std::map<std::vector<bool>, std::uint64_t> MissingPatterns;
    // The value a missing cell of a value set becomes; without one, rows with a missing cell
    // are left out. A row whose result is missing is left out either way.
    std::optional<std::string> MissingAs = std::string(kMissingValue);
    // What the reading counted, for the values any choice gives (PlannedValues); shared by the
    // copies of a plan, never changed.
    std::shared_ptr<const TPlanCounts> Counts;
};

inline constexpr std::size_t kPreviewRows = 20;
inline constexpr std::uint64_t kPlanDistinct = 65536;
inline constexpr std::size_t kPlanNameBytes = 4096;
inline constexpr std::size_t kPreviewBytes = 256;
// The cells the plan counts per kind of row left out for a missing cell, at most; past it,
// the values of a column are foreseen only while no row is left out.
inline constexpr std::size_t kPlanPatternCells = std::size_t{1} << 19;

// Reads the table once and proposes a plan. False with Problem when the table cannot be read
// as a table at all (no CSV or ARFF table, or a malformed one). Throws IoError.
bool ProposePlan(const TOpenedTable& table, const TReadOptions& options, TImportPlan& plan,
                 TProblem& problem, TProgress* progress = nullptr,
                 const TPieceOptions& pieces = {});

// The rows the plan leaves out: those with a missing cell in a column it imports (with
// MissingAs, those whose result is missing).
std::uint64_t RowsLeftOut(const TImportPlan& plan);

// What the import by the plan writes for Column, foreseen from the plan's counts by the
// scan's own rule (SettleValues) as if the column were imported in its role: its values with
// their cells, intervals for a binned number column, and the value of a missing cell. A
// declared result without rows is among them (with no cells), although the import leaves it
// out. Known is false where the plan kept too little to tell: a column of more distinct texts
// than it counts, cut points chosen by the results, or, while rows are left out for a missing cell,
// more cells of such rows than it keeps. The values come in the order the table first writes them,
// which may differ from the import's order where rows are left out; intervals come rising.
struct TPlannedValues {
    bool Known = false;
    TColumnValues Values;
    // Why the column cannot be settled so, such as a text in a column cut at numbers.
    std::string Problem;
};
TPlannedValues PlannedValues(const TImportPlan& plan, std::size_t column);

// Why the import by the plan would be refused, told where a person would mend it: every text
// empty when it would not be. Where a column's values cannot be foreseen (PlannedValues'
// Known), only the import tells.
struct TPlanFaults {
    std::string Result;               // the choice of the result column, or the rows that remain
    std::string MissingAs;            // the value for a missing cell
    std::vector<std::string> Columns; // per column: why it cannot come in as chosen
    bool Any() const noexcept;
};
// Values holds PlannedValues of every column, in order (a dialog has them already).
TPlanFaults CheckPlan(const TImportPlan& plan, const std::vector<TPlannedValues>& values);
TPlanFaults CheckPlan(const TImportPlan& plan);

// The import options that carry out the plan.
TImportOptions PlanOptions(const TImportPlan& plan);

// Imports by the plan into the file at OutputPath (OutputFile's rules), a large CSV table read
// and written in pieces by Pieces. False with Problem when the table cannot be imported so, or
// Progress cancelled; Scan tells what was written. Throws IoError.
bool RunImport(const TOpenedTable& table, const TImportPlan& plan, const std::string& outputPath,
               TTableScan& scan, TProblem& problem, TProgress* progress = nullptr,
               const TPieceOptions& pieces = {});

} // namespace TableImport
