/*
 * Runs one import from the command line and turns its outcome into an exit status. The arguments
 * are parsed first; then the table is opened, scanned and written as a collection, each step
 * starting only if the one before succeeded. Messages and progress go to the error stream, because
 * the output stream may carry the collection itself. Problems found in the table come back as
 * return values, while input/output and memory failures arrive as exceptions and are translated at
 * the outer entry point.
 */
#include "importer.h"

#include "TableImport.h"
#include "import_options.h"
#include "message_text.h"
#include "progress_line.h"

#include <filesystem>
#include <new>
#include <system_error>

namespace ImportCli {

namespace {

using namespace TableImport;

// Limits only scan.Notes; remarks and binned columns are printed in full.
constexpr std::size_t kNotesShown = 10;
constexpr const char* kName = "tessaro-import: ";

// Compares the files themselves, not the spelling of their paths, so "./a.csv" or a link to the
// table is recognised. With the error_code overload an output that does not exist yet gives false
// instead of an exception.
bool sameFile(const std::string& a, const std::string& b) {
    std::error_code error;
    return std::filesystem::equivalent(a, b, error) && !error;
}

// The list of lines may be shorter than the count of rows: with 3 rows left out and 2 lines
// listed, the text ends in ", ...)". The word "line" or "lines" therefore follows the list, not
// the count.
void reportLeftOut(const TTableScan& scan, std::ostream& err) {
    if (scan.RowsLeftOut == 0) {
        return;
    }
    // With a replacement text for missing cells, only a missing result can cost a row; without
    // one, any missing cell does.
    const char* const why = scan.MissingAs ? " without a result" : " with a missing value";
    err << kName << scan.RowsLeftOut << (scan.RowsLeftOut == 1 ? " row" : " rows") << why
        << " left out (" << (scan.LeftOutLines.size() == 1 ? "line " : "lines ");
    for (std::size_t i = 0; i < scan.LeftOutLines.size(); ++i) {
        err << (i == 0 ? "" : ", ") << scan.LeftOutLines[i];
    }
    err << (scan.RowsLeftOut > scan.LeftOutLines.size() ? ", ...)\n" : ")\n");
}

void reportNotes(const TTableScan& scan, std::ostream& err) {
    for (const TRemark& remark : scan.Remarks) {
        err << kName << "note: " << remark.Text << '\n';
    }
    const auto binned = [&err](const TImportedColumn& column) {
        if (!column.Values.Binned) {
            return;
        }
        err << kName << "note: column " << BayesU::QuotedText(column.Name) << " binned:";
        for (std::size_t i = 0; i < column.Values.Texts.size(); ++i) {
            err << (i == 0 ? " " : ", ") << BayesU::QuotedText(column.Values.Texts[i]);
        }
        err << '\n';
    };
    binned(scan.Result);
    for (const TImportedColumn& column : scan.ValueColumns) {
        binned(column);
    }
    // With 12 notes, ten are printed and the line below reports 2 more.
    for (std::size_t i = 0; i < scan.Notes.size() && i < kNotesShown; ++i) {
        err << kName << "note: " << scan.Notes[i] << '\n';
    }
    if (scan.Notes.size() > kNotesShown) {
        err << kName << "note: " << scan.Notes.size() - kNotesShown
            << " more texts differ from an earlier one only in letter case\n";
    }
}

int run(const Options& options, std::ostream& out, std::ostream& err, bool showProgress) {
    const bool fromInput = options.Table == "-";
    // Without --output, a table from standard input goes to standard output, as it has no path to
    // derive a name from.
    const std::string output = !options.Output.empty() ? options.Output
                               : fromInput             ? std::string("-")
                                                       : DefaultCollectionPath(options.Table);
    // Checked before the table is opened or anything is written, since writing would replace the
    // user's own table. Streams have no path to compare.
    if (output != "-" && !fromInput && sameFile(output, options.Table)) {
        err << kName << "the collection would replace the table "
            << BayesU::EscapedText(options.Table) << "; name another file with --output\n";
        return UsageError;
    }
    // A stream is kept as it is read only when it may have to be read again as Windows-1252.
    const TOpenedTable table(TTableSource{options.Table, std::nullopt},
                             options.Import.Read.Encoding == TEncoding::Auto);
    // Separator is 0 unless --separator was given. The kind of table is known only once it is
    // open, so ParseOptions cannot make this check.
    if (options.Import.Read.Separator != 0 && table.Kind() == TTableKind::Arff) {
        err << kName << "--separator is for CSV tables, and " << BayesU::EscapedText(table.Name())
            << " is an ARFF table\n";
        return UsageError;
    }
    ProgressLine progressLine(err, showProgress);
    TProgress reading{progressLine.Reporter("reading"), false};
    TTableScan scan;
    TProblem problem;
    const bool scanned = ScanTable(table, options.Import, scan, problem, &reading);
    // Progress shares err with the messages, so it is cleared on success and failure alike before
    // either is printed.
    progressLine.Clear();
    if (!scanned) {
        err << kName << BayesU::FormatProblem(BayesU::EscapedText(table.Name()), problem) << '\n';
        return NotImportable;
    }
    reportNotes(scan, err);

    TProgress writing{progressLine.Reporter("writing"), false};
    const bool written =
        output == "-" ? WriteCollection(
                            scan,
                            [&out](std::string_view piece) {
                                out.write(piece.data(), static_cast<std::streamsize>(piece.size()));
                            },
                            problem, &writing)
                      : WriteCollectionFile(scan, output, problem, &writing);
    progressLine.Clear();
    if (!written) {
        err << kName << BayesU::FormatProblem(BayesU::EscapedText(table.Name()), problem) << '\n';
        return NotImportable;
    }
    // Reached only after a complete write, so a failed import never reports left-out rows.
    reportLeftOut(scan, err);
    if (output != "-") {
        err << kName << "wrote " << BayesU::EscapedText(output) << ": " << scan.Cases
            << (scan.Cases == 1 ? " case, " : " cases, ") << scan.ValueColumns.size()
            << (scan.ValueColumns.size() == 1 ? " value set, " : " value sets, ")
            << scan.Result.Values.Texts.size() << " results\n";
    }
    return Ok;
}

} // namespace

// Help is tested before version, so it wins when both are given. Out of memory shares the status
// of input/output errors, and exceptions of other types pass on to the caller.
int RunImporter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool progress) {
    std::string error;
    const auto options = ParseOptions(args, error);
    if (!options) {
        err << kName << error << "\nTry 'tessaro-import --help'.\n";
        return UsageError;
    }
    if (options->Help) {
        out << kUsage;
        return Ok;
    }
    if (options->Version) {
        out << kVersionLine;
        return Ok;
    }
    try {
        return run(*options, out, err, progress);
    } catch (const IoError& ioError) {
        err << kName << IoErrorText(ioError) << '\n';
        return InputOutputError;
    } catch (const std::bad_alloc&) {
        err << kName << "out of memory\n";
        return InputOutputError;
    } catch (const std::system_error& systemError) {
        err << kName << systemError.code().message() << '\n';
        return InputOutputError;
    }
}

} // namespace ImportCli
