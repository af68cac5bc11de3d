#pragma once

// What a person chooses before an import, and the import by that choice: ProposePlan reads a
// table once and proposes a part for every column (the last column the result; a column whose
// texts are all different, or that a collection cannot hold, left out; a column of numbers
// binned), with the first rows for a preview and the counts of rows; the person may change
// any column's part or binning and the handling of missing cells; RunImport then imports by
// the plan.

#include "collection_writer.h"
#include "table_scan.h"

#include <cstddef>
#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace TableImport {

struct TColumnProposal {
    std::string Name;
    TColumnRole Role = TColumnRole::ValueSet;
    TBinning Binning; // EqualFrequency for a column of numbers with more of them than bins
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
    // The value a missing cell becomes; without one, rows with a missing cell are left out.
    std::optional<std::string> MissingAs;
};

inline constexpr std::size_t kPreviewRows = 20;
inline constexpr std::uint64_t kPlanDistinct = 65536;

// Reads the table once and proposes a plan. False with Problem when the table cannot be read
// as a table at all (a malformed CSV or ARFF). Throws IoError.
bool ProposePlan(const TTableBytes& bytes, const TReadOptions& options, TImportPlan& plan,
                 TProblem& problem, TProgress* progress = nullptr,
                 const TPieceOptions& pieces = {});

// The rows the plan leaves out: those with a missing cell in a column it imports (none with
// MissingAs).
std::uint64_t RowsLeftOut(const TImportPlan& plan);

// The import options that carry out the plan.
TImportOptions PlanOptions(const TImportPlan& plan);

// Imports by the plan into the file at OutputPath (OutputFile's rules). False with Problem
// when the table cannot be imported so, or Progress cancelled; Scan tells what was written.
// Throws IoError.
bool RunImport(const TTableBytes& bytes, const TImportPlan& plan, const std::string& outputPath,
               TTableScan& scan, TProblem& problem, TProgress* progress = nullptr);

} // namespace TableImport
