#pragma once

// What the import's tests and its fuzzer share: an import from bytes to bytes, and the counts
// that a collection and a table's rows give, so that the two can be compared.

#include "BayesU.h"
#include "import_plan.h"
#include "table_scan.h"

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TestSupport {

struct ImportRun {
    bool Ok = false;
    std::string Collection; // the collection file's bytes when Ok
    std::string Problem;    // "LINE: reason" otherwise
    TableImport::TTableScan Scan;
};

// Scans and writes a table held in memory; TableName tells the format by its extension and is
// named in the collection's comment.
ImportRun ImportBytes(std::string_view bytes, const std::string& tableName,
                      const TableImport::TImportOptions& options = {});

// The texts of the scan's remarks, in order, as the command line words them.
std::vector<std::string> RemarkTexts(const TableImport::TTableScan& scan);

// A column's values with their cells on one line, "value=cells, ...": intervals in their order,
// other values lower-cased and sorted (the import may spell and order them by other rows than
// the plan counted first), a result without cells dropped (the import drops it). Of the plan's
// foresight "unknown" when it cannot tell; of a scan "not imported" for a table column that it
// did not import.
std::string PlannedValuesText(const TableImport::TImportPlan& plan, std::size_t column);
std::string ScannedValuesText(const TableImport::TTableScan& scan, std::size_t tableColumn);

// Counts keyed "result" for the cases per result and "set|value|result" for the cases per
// value and result, every text lower-cased by the same-text rule; counts of 0 are left out.
using Counts = std::map<std::string, std::uint64_t>;

Counts CountsOf(const BayesU::TKnowledgeBase& knowledgeBase);

struct TableRow {
    std::vector<std::string> Values; // one per value set, in order
    std::string Result;
};
Counts CountsOf(const std::vector<std::string>& valueSetNames, const std::vector<TableRow>& rows);

// Reads, checks and counts a collection file's bytes as tessaro-score does; on failure says
// which step refused it, and why, in Problem.
std::optional<BayesU::TKnowledgeBase> LoadCheckAndCount(std::string_view collection,
                                                        std::string& problem);

} // namespace TestSupport
