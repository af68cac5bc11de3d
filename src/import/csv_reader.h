#pragma once

#include "line_splitter.h"
#include "table.h"

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct csv_parser;

namespace TableImport {

struct TCsvOptions {
    // ',', ';' or '\t'; 0 detects it from the header line.
    char Separator = 0;
};

// The separator a header line uses most outside quotes: comma, semicolon or tab, comma when
// it has none of them or on a tie.
char DetectSeparator(std::string_view headerLine) noexcept;

// Reads an RFC 4180 table fed in chunks: the first non-empty line is the header, every later
// record a row. Fields may be quoted, with doubled quotes inside; nothing around a field is
// trimmed. Empty lines between records are skipped. A quoted field may run over line ends,
// and then holds them as LF. The parsing itself is libcsv's in strict mode; this class adds
// what it lacks: line numbers, the header, and the check that every row is as wide as it.
class CsvReader {
  public:
    CsvReader(TTableSink& sink, TCsvOptions options);
    ~CsvReader();
    CsvReader(const CsvReader&) = delete;
    CsvReader& operator=(const CsvReader&) = delete;

    // False once reading has stopped: the sink refused, or the table is malformed (Problem
    // says where and why, unless the sink's problem did).
    bool feed(std::string_view bytes);
    bool finish();

    const TProblem& problem() const noexcept { return problem_; }
    char separator() const noexcept { return separator_; }

  private:
    struct LineSink {
        CsvReader* reader;
        bool operator()(std::string_view line, std::size_t number) {
            return reader->line(line, number);
        }
    };

    bool line(std::string_view text, std::size_t number);
    bool parse(std::string_view bytes);
    void field(const char* bytes, std::size_t size);
    void record();
    bool fail(std::size_t line, std::string reason);
    static void onField(void* bytes, std::size_t size, void* self);
    static void onRecord(int terminator, void* self);

    TTableSink& sink_;
    TCsvOptions options_;
    LineSink lineSink_{this};
    LineSplitter<LineSink> splitter_{lineSink_};
    std::unique_ptr<csv_parser> parser_;
    char separator_ = 0;
    bool haveHeader_ = false;
    std::size_t columns_ = 0;
    std::size_t line_ = 0;       // the line being fed
    std::size_t recordLine_ = 0; // the line the current record started on
    bool atRecordStart_ = true;
    std::string rowBytes_; // the current record's fields, one after the other
    std::vector<std::size_t> fieldEnds_;
    std::vector<TField> fields_;
    TProblem problem_;
    bool stopped_ = false;
};

} // namespace TableImport
