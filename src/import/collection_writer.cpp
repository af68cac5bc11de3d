/*
 * Turns a scanned table into a collection by reading the table a second time. The scan has already
 * settled the texts of the columns, so the sink formats them into finished lines before the
 * reading starts, and each row then looks up its cells and copies lines into a buffer. The buffer
 * goes to the write callback whenever it has grown past a limit, and once more at the end. The
 * head states the scan's number of cases before a row is read, which is why the count is compared
 * at the end. A row that no longer fits the scan stops the run with a problem.
 */
#include "collection_writer.h"

#include "file_names.h"
#include "output_file.h"

#include <filesystem>

namespace TableImport {

namespace {

// Tested after a whole case has been added, so pieces end between two cases and may run somewhat
// past these 1,048,576 bytes.
constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// A comment ends at the line end and the reader stops at a 1Ah byte, so neither may slip in
// with the table's name.
std::string forComment(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        // Where char is signed, the bytes of a non-ASCII letter are negative. Without the cast
        // they would count as below 32 and turn into question marks.
        if (static_cast<unsigned char>(c) < 32) {
            c = '?';
        }
    }
    return out;
}

std::string leftOutText(const TTableScan& scan) {
    // With a value for missing cells Row skips no row, so the text names that value instead of a
    // count.
    if (scan.MissingAs) {
        return "missing cells as \"" + forComment(*scan.MissingAs) + "\"";
    }
    if (scan.RowsLeftOut == 0) {
        return "no row left out";
    }
    return std::to_string(scan.RowsLeftOut) + (scan.RowsLeftOut == 1
                                                   ? " row with a missing value left out"
                                                   : " rows with a missing value left out");
}

// A column's lines, one per value, ready to be copied into a case.
struct ColumnLines {
    // The column's place among the fields of a row, counted over all columns of the table.
    std::size_t Index = 0;
    const TImportedColumn* Column = nullptr;
    // In the order of Values.Texts, so the value number that append finds is also the index of the
    // line.
    std::vector<std::string> Lines;
};

// Refers to the scan and the callback without copying them, and its ColumnLines point into the
// scan, so both must outlive it and the scan must not change meanwhile. Start comes first, then
// the reading, then Finish.
class WriteSink : public TTableSink {
  public:
    WriteSink(const TTableScan& scan, const std::function<void(std::string_view)>& write)
        : scan_(scan), write_(write) {
        result_ = linesOf(scan.Result, [](const std::string& text) { return "[" + text + "]\n"; });
        for (const TImportedColumn& column : scan.ValueColumns) {
            values_.push_back(linesOf(column, [&column](const std::string& text) {
                return column.Name + " = " + text + "\n";
            }));
        }
    }

    bool Header(const TTableHeader& header, TProblem& problem) override {
        // Row indexes the fields by the scan's column numbers, so a table of another width has to
        // be refused before its first row.
        if (header.Columns.size() != scan_.Columns) {
            return changed(header.Line, problem);
        }
        return true;
    }

    bool Row(std::size_t line, std::span<const TField> fields, TProblem& problem) override {
        // Decided before anything is appended, so that a row left out leaves no half case in the
        // buffer. Missing cells in columns that are not imported do not matter.
        if (!scan_.MissingAs) {
            if (fields[result_.Index].Missing) {
                return true;
            }
            for (const ColumnLines& column : values_) {
                if (fields[column.Index].Missing) {
                    return true;
                }
            }
        }
        if (!append(result_, fields[result_.Index])) {
            return changed(line, problem);
        }
        // The value lines follow the result line. A row with result yes and colour red becomes
        // "[yes]" and then "colour = red".
        for (const ColumnLines& column : values_) {
            if (!append(column, fields[column.Index])) {
                return changed(line, problem);
            }
        }
        ++cases_;
        if (buffer_.size() >= kFlushAt) {
            flush();
        }
        return true;
    }

    void Start(std::string head) {
        buffer_ = std::move(head);
        // The extra 4096 bytes leave room for the case that crosses the limit, so the buffer
        // seldom has to grow.
        buffer_.reserve(kFlushAt + 4096);
    }

    bool Finish(TProblem& problem) {
        if (cases_ != scan_.Cases) {
            return changed(0, problem);
        }
        // Hands over what came after the last full piece, which may be nothing.
        flush();
        return true;
    }

  private:
    template <class Format>
    static ColumnLines linesOf(const TImportedColumn& column, const Format& format) {
        ColumnLines lines{column.Index, &column, {}};
        for (const std::string& text : column.Values.Texts) {
            lines.Lines.push_back(format(text));
        }
        return lines;
    }

    bool append(const ColumnLines& column, const TField& field) {
        const TColumnValues& values = column.Column->Values;
        std::uint32_t value = TColumnValues::kNone;
        if (field.Missing) {
            // A cell goes from its spelling to the spelling's number and from there to a value
            // number, so several spellings can share one value. A spelling the scan did not see
            // stays at kNone and fails the row.
            value = values.OfMissing;
        } else if (const auto spelling = column.Column->Tally.Spellings.Find(field.Text)) {
            value = values.OfSpelling[*spelling];
        }
        if (value == TColumnValues::kNone) {
            return false;
        }
        buffer_ += column.Lines[value];
        return true;
    }

    bool changed(std::size_t line, TProblem& problem) {
        problem = TProblem{line, "the table changed while it was imported"};
        return false;
    }

    void flush() {
        write_(buffer_);
        buffer_.clear();
    }

    const TTableScan& scan_;
    const std::function<void(std::string_view)>& write_;
    ColumnLines result_;
    std::vector<ColumnLines> values_;
    std::string buffer_;
    std::uint64_t cases_ = 0;
};

} // namespace

std::string CollectionHead(std::string_view tableName, const TTableScan& scan) {
    std::string head = "// " + forComment(tableName) +
                       ", imported by tessaro-import: " + std::to_string(scan.Cases) +
                       (scan.Cases == 1 ? " case" : " cases") + ", results from column \"" +
                       forComment(scan.Result.Name) + "\", " + leftOutText(scan) + "\n{";
    const auto& results = scan.Result.Values.Texts;
    // Results yes and no give "{ yes | no }".
    for (std::size_t i = 0; i < results.size(); ++i) {
        head += (i == 0 ? " " : " | ") + results[i];
    }
    head += " }\n";
    for (const TImportedColumn& column : scan.ValueColumns) {
        for (const std::string& value : column.Values.Texts) {
            head += column.Name + " = " + value + "\n";
        }
    }
    return head;
}

bool WriteCollection(const TTableBytes& bytes, const TTableScan& scan,
                     const std::function<void(std::string_view)>& write, TProblem& problem,
                     TProgress* progress) {
    problem = TProblem{};
    WriteSink sink(scan, write);
    // The head must be in the buffer before the reading starts, since rows are appended behind it.
    sink.Start(CollectionHead(BayesU::FileNamePart(bytes.Name()), scan));
    // Finish runs only after a complete reading, so a stopped one keeps its own problem and its
    // last piece is not written.
    return ReadTable(bytes, scan.Format, scan.Read, sink, problem, nullptr, progress) &&
           sink.Finish(problem);
}

bool WriteCollectionFile(const TTableBytes& bytes, const TTableScan& scan,
                         const std::string& outputPath, TProblem& problem, TProgress* progress) {
    OutputFile output(outputPath);
    if (!WriteCollection(
            bytes, scan, [&output](std::string_view piece) { output.Write(piece); }, problem,
            progress)) {
        // Leaves without Commit, so an incomplete collection does not replace the file.
        return false;
    }
    output.Commit();
    return true;
}

bool WriteCollection(const TTableSource& source, const TTableScan& scan,
                     const std::function<void(std::string_view)>& write, TProblem& problem) {
    const TTableBytes bytes(source, true);
    return WriteCollection(bytes, scan, write, problem);
}

bool WriteCollectionFile(const TTableSource& source, const TTableScan& scan,
                         const std::string& outputPath, TProblem& problem) {
    const TTableBytes bytes(source, true);
    return WriteCollectionFile(bytes, scan, outputPath, problem);
}

std::string DefaultCollectionPath(std::string_view tablePath) {
    // Only the last extension is exchanged: "data.v2.csv" becomes "data.v2.tessaro", and "data"
    // becomes "data.tessaro".
    std::filesystem::path path{std::string(tablePath)};
    path.replace_extension(".tessaro");
    return path.string();
}

} // namespace TableImport
