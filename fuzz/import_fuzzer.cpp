// Feeds arbitrary bytes to the table import as a CSV or ARFF table and aborts on anything
// that must never happen: a crash, a sanitizer report, an exception, a refusal without a
// reason, a reading that depends on how the bytes were cut into chunks or the table into
// pieces read side by side, or a collection file that tessaro-score would not load, check and
// count exactly as the table's rows say (with its numbers binned and its missing cells handled
// as the drawn options ask).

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
    bool Header(const TTableHead& header, TProblem&) override {
        for (const TColumn& column : header.Columns) {
            Names.push_back(column.Name);
        }
        return false;
    }
    bool Row(std::size_t, std::span<const TCell>, TProblem&) override { return false; }
};

// The rows a scanned table should give, by the scan's columns, straight from the reader: a row
// without a result left out, a missing cell left out (also one of a column left out once the
// table was read) or taken as MissingAs, a number of a binned column placed by reading the
// written interval texts back.
class RowsSink : public TTableSink {
  public:
    explicit RowsSink(const TTableScan& scan) : scan_(scan) {
        for (const TImportedColumn* column : columns()) {
            intervals_.push_back(column->Values.Binned
                                     ? IntervalValues::FromValues(column->Values.Texts)
                                     : std::nullopt);
            Require(!column->Values.Binned || intervals_.back().has_value(),
                    "interval texts do not read back");
        }
    }
    std::vector<TestSupport::TableRow> Rows;

    bool Header(const TTableHead&, TProblem&) override { return true; }
    bool Row(std::size_t, std::span<const TCell> fields, TProblem&) override {
        const auto all = columns();
        // A column is binned when every present cell is a number, in a row left out as well.
        // A row without a result is left out, and in the drop mode one with a missing cell,
        // also of a column left out once the table was read.
        bool leftOut = fields[scan_.Result.Index].Missing;
        if (!scan_.MissingAs) {
            for (const std::size_t index : scan_.LeftOutOnceRead) {
                leftOut = leftOut || fields[index].Missing;
            }
        }
        for (std::size_t i = 0; i < all.size(); ++i) {
            const TCell& field = fields[all[i]->Index];
            leftOut = leftOut || (field.Missing && !scan_.MissingAs);
            Require(field.Missing || !intervals_[i] || numberOf(*all[i], field.Text).has_value(),
                    "a binned column holds a text", std::string(field.Text));
        }
        if (leftOut) {
            return true;
        }
        std::vector<std::string> texts;
        for (std::size_t i = 0; i < all.size(); ++i) {
            const TImportedColumn& column = *all[i];
            const TCell& field = fields[column.Index];
            if (field.Missing) {
                texts.push_back(*scan_.MissingAs);
            } else if (intervals_[i]) {
                texts.push_back(
                    column.Values.Texts[intervals_[i]->Place(*numberOf(column, field.Text))]);
            } else {
                texts.emplace_back(field.Text);
            }
        }
        TestSupport::TableRow row;
        row.Result = texts.front();
        row.Values.assign(texts.begin() + 1, texts.end());
        Rows.push_back(std::move(row));
        return true;
    }

  private:
    // A cell's number as the scan read its column: with a decimal comma where it found them.
    static std::optional<double> numberOf(const TImportedColumn& column, std::string_view text) {
        return column.DecimalCommas ? ParseCommaNumber(text) : ParseNumber(text);
    }
    std::vector<const TImportedColumn*> columns() const {
        std::vector<const TImportedColumn*> all{&scan_.Result};
        for (const TImportedColumn& column : scan_.ValueColumns) {
            all.push_back(&column);
        }
        return all;
    }

    const TTableScan& scan_;
    std::vector<std::optional<IntervalValues>> intervals_;
};

// Cut: where to cut a CSV table into pieces, which must change nothing.
void CheckImport(std::string_view bytes, const TImportOptions& options, std::uint64_t cut) {
    const TestSupport::ImportRun run = TestSupport::ImportBytes(bytes, "fuzz.table", options);
    TImportOptions inPieces = options;
    inPieces.Pieces.Targets = {cut, cut + cut / 2 + 1};
    const TestSupport::ImportRun pieces = TestSupport::ImportBytes(bytes, "fuzz.table", inPieces);
    Require(pieces.Ok == run.Ok && pieces.Collection == run.Collection &&
                pieces.Problem == run.Problem,
            "a table read in pieces imports otherwise", run.Problem + " / " + pieces.Problem);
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
    TProblem readProblem;
    const TOpenedTable source(TTableSource{"fuzz.table", bytes}, true);
    Require(ReadTable(source.Bytes(), run.Scan.Format, run.Scan.Read, rows, readProblem),
            "a table that was imported does not read again", readProblem.Reason);
    Require(rows.Rows.size() == run.Scan.Cases, "cases and rows differ");
    std::vector<std::string> names;
    for (const TImportedColumn& column : run.Scan.ValueColumns) {
        names.push_back(column.Name);
    }
    // A declared result without rows is not written, and counts nothing either way.
    Require(TestSupport::CountsOf(*counted) == TestSupport::CountsOf(names, rows.Rows),
            "the collection counts other than the rows");
}

// Options drawn from a byte of the input, so that the fuzzer tries each of them.
TImportOptions OptionsFrom(std::uint8_t choice) {
    TImportOptions options;
    switch (choice & 3) {
    case 1:
        // The last of the counts stands for the cut points by the results.
        options.Bins = (choice >> 2 & 3) == 3
                           ? EntropyBinning()
                           : TBinning{TBinKind::EqualFrequency,
                                      static_cast<std::size_t>(2 + (choice >> 2 & 3)),
                                      {}};
        break;
    case 2:
        options.Bins = {TBinKind::EqualWidth, static_cast<std::size_t>(2 + (choice >> 2 & 3)), {}};
        break;
    case 3:
        options.Bins = {};
        break;
    default:
        break;
    }
    // The default value for missing cells is tried by the options left as they are.
    if (choice & 16) {
        options.MissingAs = "none";
    } else {
        options.MissingAs.reset();
    }
    if (choice & 32) {
        options.Read.MissingMarkers = {"NA"};
    }
    options.Read.Encoding = (choice & 64)    ? TEncoding::Utf8
                            : (choice & 128) ? TEncoding::Windows1252
                                             : TEncoding::Auto;
    return options;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const TOpenedTable source(TTableSource{"fuzz.table", bytes}, true);
    const TTableFormat format = source.Format();

    // The chunks a table is read in never show.
    const std::size_t chunk = size == 0 ? 1 : 1 + data[0] % 7;
    if (format == TTableFormat::Arff) {
        Require(TestSupport::DumpArff(bytes) == TestSupport::DumpArff(bytes, chunk),
                "ARFF reading depends on the chunks");
    } else {
        Require(TestSupport::DumpCsv(bytes) == TestSupport::DumpCsv(bytes, 0, chunk),
                "CSV reading depends on the chunks");
    }

    // Cuts anywhere in the table, drawn from its third byte.
    const std::uint64_t cut = size < 3 ? 1 : 1 + data[2] * size / 256;
    try {
        CheckImport(bytes, {}, cut);
        const TImportOptions drawn = OptionsFrom(size < 2 ? 0 : data[1]);
        CheckImport(bytes, drawn, cut);
        // Once more with the result from the first column and the second left out.
        HeaderSink header;
        TProblem ignored;
        ReadTable(source.Bytes(), format, drawn.Read, header, ignored);
        if (header.Names.size() >= 3 && !header.Names[0].empty() && !header.Names[1].empty()) {
            TImportOptions chosen = drawn;
            chosen.ResultColumn = header.Names[0];
            chosen.SkipColumns = {header.Names[1]};
            CheckImport(bytes, chosen, cut);
        }
    } catch (const std::exception& error) {
        Fail("an exception", error.what());
    }
    return 0;
}
