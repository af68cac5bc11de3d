#include "importer.h"

#include "TableImport.h"
#include "import_options.h"
#include "message_text.h"

#include <filesystem>
#include <new>
#include <system_error>

namespace ImportCli {

namespace {

using namespace TableImport;

constexpr std::size_t kNotesShown = 10;
constexpr std::size_t kRowsForNumberHint = 10;

bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

void reportLeftOut(const TTableScan& scan, std::ostream& err) {
    if (scan.RowsLeftOut == 0) {
        return;
    }
    err << "tessaro-import: " << scan.RowsLeftOut
        << (scan.RowsLeftOut == 1 ? " row with a missing value left out ("
                                  : " rows with a missing value left out (")
        << (scan.LeftOutLines.size() == 1 ? "line " : "lines ");
    for (std::size_t i = 0; i < scan.LeftOutLines.size(); ++i) {
        err << (i == 0 ? "" : ", ") << scan.LeftOutLines[i];
    }
    err << (scan.RowsLeftOut > scan.LeftOutLines.size() ? ", ...)\n" : ")\n");
}

int run(const Options& options, std::ostream& out, std::ostream& err) {
    const TTableSource source{options.Table, std::nullopt};
    const std::string output =
        options.Output.empty() ? DefaultCollectionPath(options.Table) : options.Output;
    if (output != "-" && sameFile(output, options.Table)) {
        err << "tessaro-import: the collection would replace the table " << options.Table
            << "; name another file with --output\n";
        return UsageError;
    }
    TImportOptions importOptions;
    importOptions.ResultColumn = options.ResultColumn;
    importOptions.SkipColumns = options.SkipColumns;
    importOptions.Csv.Separator = options.Separator;
    if (options.Separator != 0 && DetectFormat(source) == TTableFormat::Arff) {
        err << "tessaro-import: --separator is for CSV tables, and " << options.Table
            << " is an ARFF table\n";
        return UsageError;
    }

    TTableScan scan;
    TProblem problem;
    if (!ScanTable(source, importOptions, scan, problem)) {
        err << BayesU::FormatProblem(options.Table, problem) << '\n';
        return NotImportable;
    }
    for (std::size_t i = 0; i < scan.Notes.size() && i < kNotesShown; ++i) {
        err << "tessaro-import: note: " << scan.Notes[i] << '\n';
    }
    if (scan.Notes.size() > kNotesShown) {
        err << "tessaro-import: note: " << scan.Notes.size() - kNotesShown
            << " more texts differ from an earlier one only in letter case\n";
    }

    // A column such as a row number tells nothing about the result, and it makes the
    // collection no less valid, so it only earns a hint.
    for (const TValueColumn& column : scan.ValueColumns) {
        if (scan.Cases >= kRowsForNumberHint && column.Values.Size() == scan.Cases) {
            err << "tessaro-import: note: every row has a value of its own in column "
                << BayesU::QuotedText(column.Name) << "; --skip-column leaves it out\n";
        }
    }

    const bool written =
        output == "-" ? WriteCollection(
                            source, scan,
                            [&out](std::string_view bytes) {
                                out.write(bytes.data(), static_cast<std::streamsize>(bytes.size()));
                            },
                            problem)
                      : WriteCollectionFile(source, scan, output, problem);
    if (!written) {
        err << BayesU::FormatProblem(options.Table, problem) << '\n';
        return NotImportable;
    }
    reportLeftOut(scan, err);
    if (output != "-") {
        err << "tessaro-import: wrote " << output << ": " << scan.Cases
            << (scan.Cases == 1 ? " case, " : " cases, ") << scan.ValueColumns.size()
            << (scan.ValueColumns.size() == 1 ? " value set, " : " value sets, ")
            << scan.Results.Size() << " results\n";
    }
    return Ok;
}

} // namespace

int RunImporter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err) {
    std::string error;
    const auto options = ParseOptions(args, error);
    if (!options) {
        err << "tessaro-import: " << error << "\n\n" << kUsage;
        return UsageError;
    }
    if (options->Help) {
        out << kUsage;
        return Ok;
    }
    try {
        return run(*options, out, err);
    } catch (const IoError& ioError) {
        err << "tessaro-import: " << ioError.what() << '\n';
        return InputOutputError;
    } catch (const std::bad_alloc&) {
        err << "tessaro-import: out of memory\n";
        return InputOutputError;
    }
}

} // namespace ImportCli
