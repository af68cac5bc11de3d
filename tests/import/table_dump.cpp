/*
 * Turns table bytes into text by running a CSV or ARFF reader over them in slices. The reader
 * reports the header and rows to a sink, which appends a line for each, and a failed reading adds
 * an error line at the end. Each call builds its own sink and reader, so no state passes between
 * dumps.
 */
#include "table_dump.h"

#include "arff_reader.h"
#include "csv_reader.h"

#include <algorithm>

namespace TestSupport {

namespace {

using namespace TableImport;

// Both callbacks return true and leave the problem untouched, so a refusal in the dump comes from
// the reader.
class DumpSink : public TTableSink {
  public:
    std::string Text;

    bool Header(const TTableHead& header, TProblem&) override {
        Text += "header " + std::to_string(header.Line) + ":";
        for (std::size_t i = 0; i < header.Columns.size(); ++i) {
            const TColumn& column = header.Columns[i];
            Text += (i == 0 ? " " : "|") + column.Name;
            if (!column.OtherType.empty()) {
                Text += " (" + column.OtherType + ")";
            }
            // Braces appear even when no values are declared, so an empty list shows as "{}".
            if (header.DeclaresValues && column.OtherType.empty()) {
                Text += " {";
                for (std::size_t j = 0; j < column.Declared.size(); ++j) {
                    Text += (j == 0 ? "" : ",") + column.Declared[j];
                }
                Text += "}";
            }
        }
        Text += "\n";
        return true;
    }

    bool Row(std::size_t line, std::span<const TCell> fields, TProblem&) override {
        Text += std::to_string(line) + ":";
        for (std::size_t i = 0; i < fields.size(); ++i) {
            Text += i == 0 ? " " : "|";
            // A present cell whose text is "?" looks the same as a missing one.
            Text += fields[i].Missing ? std::string("?") : std::string(fields[i].Text);
        }
        Text += "\n";
        return true;
    }
};

template <class Reader>
std::string dump(Reader& reader, DumpSink& sink, std::string_view bytes, std::size_t chunkSize) {
    // A step of 0 would never advance the loop below.
    if (chunkSize == 0) {
        chunkSize = std::max<std::size_t>(bytes.size(), 1);
    }
    bool goOn = true;
    // substr shortens the last slice: 10 bytes in chunks of 4 give 4, 4 and 2.
    for (std::size_t at = 0; goOn && at < bytes.size(); at += chunkSize) {
        goOn = reader.feed(bytes.substr(at, chunkSize));
    }
    // After a failed feed, finish is not called; rows already dumped stay before the error.
    if (!goOn || !reader.finish()) {
        sink.Text += "error " + std::to_string(reader.problem().Line) + ": " +
                     reader.problem().Reason + "\n";
    }
    return sink.Text;
}

} // namespace

std::string DumpCsv(std::string_view bytes, char separator, std::size_t chunkSize) {
    TReadOptions options;
    options.Separator = separator;
    // Passing options rather than a char selects the other overload.
    return DumpCsv(bytes, options, chunkSize);
}

std::string DumpCsv(std::string_view bytes, const TReadOptions& options, std::size_t chunkSize) {
    DumpSink sink;
    CsvReader reader(sink, options);
    return dump(reader, sink, bytes, chunkSize);
}

std::string DumpArff(std::string_view bytes, std::size_t chunkSize) {
    return DumpArff(bytes, TReadOptions{}, chunkSize);
}

std::string DumpArff(std::string_view bytes, const TReadOptions& options, std::size_t chunkSize) {
    DumpSink sink;
    ArffReader reader(sink, options);
    return dump(reader, sink, bytes, chunkSize);
}

} // namespace TestSupport
