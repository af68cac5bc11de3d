// Feeds arbitrary bytes to the table import as a CSV or ARFF table and aborts on anything
// that must never happen: a crash, a sanitizer report, an exception, a refusal without a
// reason, a reading that depends on how the bytes were cut into chunks, or a collection file
// that tessaro-score would not load, check and count exactly as the table's rows say.

#include "BayesU.h"
#include "TableImport.h"
#include "import_support.h"
#include "table_dump.h"

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

using namespace TableImport;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "import_fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::abort();
}

void Require(bool holds, const char* what, const std::string& detail = {}) {
    if (!holds) {
        Fail(what, detail);
    }
}

// The header's column names, or nothing when the table has none.
class HeaderSink : public TTableSink {
  public:
    std::vector<std::string> Names;
    bool Header(const TTableHeader& header, TProblem&) override {
        for (const TColumn& column : header.Columns) {
            Names.push_back(column.Name);
        }
        return false;
    }
    bool Row(std::size_t, std::span<const TField>, TProblem&) override { return false; }
};

// The complete rows of a scanned table, by the scan's columns, straight from the reader.
class RowsSink : public TTableSink {
  public:
    explicit RowsSink(const TTableScan& scan) : scan_(scan) {}
    std::vector<TestSupport::TableRow> Rows;

    bool Header(const TTableHeader&, TProblem&) override { return true; }
    bool Row(std::size_t, std::span<const TField> fields, TProblem&) override {
        TestSupport::TableRow row;
        if (fields[scan_.ResultIndex].Missing) {
            return true;
        }
        for (const TValueColumn& column : scan_.ValueColumns) {
            if (fields[column.Index].Missing) {
                return true;
            }
            row.Values.emplace_back(fields[column.Index].Text);
        }
        row.Result = fields[scan_.ResultIndex].Text;
        Rows.push_back(std::move(row));
        return true;
    }

  private:
    const TTableScan& scan_;
};

void CheckImport(std::string_view bytes, const TImportOptions& options) {
    const TestSupport::ImportRun run = TestSupport::ImportBytes(bytes, "fuzz.table", options);
    if (!run.Ok) {
        Require(run.Problem.find(": ") != std::string::npos &&
                    run.Problem.substr(run.Problem.find(": ") + 2).size() > 0,
                "a refusal without a reason");
        return;
    }
    std::string problem;
    const auto counted = TestSupport::LoadCheckAndCount(run.Collection, problem);
    Require(counted.has_value(), "the written collection is refused", problem);

    RowsSink rows(run.Scan);
    TCsvOptions csv = run.Scan.Csv;
    TProblem readProblem;
    Require(ReadTable(TTableSource{"fuzz.table", bytes}, run.Scan.Format, csv, rows, readProblem),
            "a table that was imported does not read again", readProblem.Reason);
    Require(rows.Rows.size() == run.Scan.Cases, "cases and complete rows differ");
    std::vector<std::string> names;
    for (const TValueColumn& column : run.Scan.ValueColumns) {
        names.push_back(column.Name);
    }
    Require(TestSupport::CountsOf(*counted) == TestSupport::CountsOf(names, rows.Rows),
            "the collection counts other than the rows");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TTableSource source{"fuzz.table", bytes};
    const TTableFormat format = DetectFormat(source);

    // The chunks a table is read in never show.
    const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 7;
    if (format == TTableFormat::Arff) {
        Require(TestSupport::DumpArff(bytes) == TestSupport::DumpArff(bytes, chunk),
                "ARFF reading depends on the chunks");
    } else {
        Require(TestSupport::DumpCsv(bytes) == TestSupport::DumpCsv(bytes, 0, chunk),
                "CSV reading depends on the chunks");
    }

    try {
        CheckImport(bytes, {});
        // Once more with the result from the first column and the second left out.
        HeaderSink header;
        TCsvOptions csv;
        TProblem ignored;
        ReadTable(source, format, csv, header, ignored);
        if (header.Names.size() >= 3) {
            CheckImport(bytes, TImportOptions{header.Names[0], {header.Names[1]}, {}});
        }
    } catch (const std::exception& error) {
        Fail("an exception", error.what());
    }
    return 0;
}
