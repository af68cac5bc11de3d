#include "collection_writer.h"

#include "file_names.h"
#include "output_file.h"

#include <filesystem>

namespace TableImport {

namespace {

constexpr std::size_t kFlushAt = std::size_t{1} << 20;

// A comment ends at the line end and the reader stops at a 1Ah byte, so neither may slip in
// with the table's name.
std::string forComment(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (static_cast<unsigned char>(c) < 32) {
            c = '?';
        }
    }
    return out;
}

std::string leftOutText(const TTableScan& scan) {
    if (scan.RowsLeftOut == 0) {
        return "no row left out";
    }
    return std::to_string(scan.RowsLeftOut) + (scan.RowsLeftOut == 1
                                                   ? " row with a missing value left out"
                                                   : " rows with a missing value left out");
}

class WriteSink : public TTableSink {
  public:
    WriteSink(const TTableScan& scan, const std::function<void(std::string_view)>& write)
        : scan_(scan), write_(write) {}

    bool Header(const TTableHeader& header, TProblem& problem) override {
        if (header.Columns.size() != scan_.Columns) {
            return changed(header.Line, problem);
        }
        return true;
    }

    bool Row(std::size_t line, std::span<const TField> fields, TProblem& problem) override {
        const TField& result = fields[scan_.ResultIndex];
        if (result.Missing) {
            return true;
        }
        for (const TValueColumn& column : scan_.ValueColumns) {
            if (fields[column.Index].Missing) {
                return true;
            }
        }
        const auto resultIndex = scan_.Results.Find(result.Text);
        if (!resultIndex) {
            return changed(line, problem);
        }
        buffer_ += '[';
        buffer_ += scan_.Results.Texts()[*resultIndex];
        buffer_ += "]\n";
        for (const TValueColumn& column : scan_.ValueColumns) {
            const auto value = column.Values.Find(fields[column.Index].Text);
            if (!value) {
                return changed(line, problem);
            }
            buffer_ += column.Name;
            buffer_ += " = ";
            buffer_ += column.Values.Texts()[*value];
            buffer_ += '\n';
        }
        ++cases_;
        if (buffer_.size() >= kFlushAt) {
            flush();
        }
        return true;
    }

    void Start(std::string head) {
        buffer_ = std::move(head);
        buffer_.reserve(kFlushAt + 4096);
    }

    bool Finish(TProblem& problem) {
        if (cases_ != scan_.Cases) {
            return changed(0, problem);
        }
        flush();
        return true;
    }

  private:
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
    std::string buffer_;
    std::size_t cases_ = 0;
};

} // namespace

std::string CollectionHead(std::string_view tableName, const TTableScan& scan) {
    std::string head = "// " + forComment(tableName) +
                       ", imported by tessaro-import: " + std::to_string(scan.Cases) +
                       (scan.Cases == 1 ? " case" : " cases") + ", results from column \"" +
                       forComment(scan.ResultName) + "\", " + leftOutText(scan) + "\n{";
    const auto& results = scan.Results.Texts();
    for (std::size_t i = 0; i < results.size(); ++i) {
        head += (i == 0 ? " " : " | ") + results[i];
    }
    head += " }\n";
    for (const TValueColumn& column : scan.ValueColumns) {
        for (const std::string& value : column.Values.Texts()) {
            head += column.Name + " = " + value + "\n";
        }
    }
    return head;
}

bool WriteCollection(const TTableSource& source, const TTableScan& scan,
                     const std::function<void(std::string_view)>& write, TProblem& problem) {
    problem = TProblem{};
    WriteSink sink(scan, write);
    sink.Start(CollectionHead(BayesU::FileNamePart(source.Path), scan));
    TCsvOptions csv = scan.Csv;
    return ReadTable(source, scan.Format, csv, sink, problem) && sink.Finish(problem);
}

bool WriteCollectionFile(const TTableSource& source, const TTableScan& scan,
                         const std::string& outputPath, TProblem& problem) {
    OutputFile output(outputPath);
    if (!WriteCollection(
            source, scan, [&output](std::string_view bytes) { output.Write(bytes); }, problem)) {
        return false;
    }
    output.Commit();
    return true;
}

std::string DefaultCollectionPath(std::string_view tablePath) {
    std::filesystem::path path{std::string(tablePath)};
    path.replace_extension(".tessaro");
    return path.string();
}

} // namespace TableImport
