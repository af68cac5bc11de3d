#pragma once

#include "field_text.h"
#include "line_splitter.h"
#include "table.h"
#include "table_rows.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

// Reads an ARFF table fed in chunks: "@relation", one "@attribute NAME TYPE" per column (a
// nominal TYPE lists its values in braces; numeric, real, integer, string, date and
// relational are kept as OtherType for the caller to refuse or skip), "@data", then one row
// per line with the values separated by commas. Names and values may be quoted with ' or "
// (a backslash escapes the next character); "%" outside quotes starts a comment; an unquoted
// "?" (or a missing marker) is a missing value. Keywords ignore letter case. Sparse rows
// ("{...}") and instance weights are refused. Names and values become texts by the encoding
// rule of the options.
class ArffReader {
  public:
    ArffReader(TTableSink& sink, const TReadOptions& options);

    bool feed(std::string_view bytes);
    bool finish();

    const TProblem& problem() const noexcept { return problem_; }
    const TReadNotes& notes() const noexcept { return texts_.Notes(); }

  private:
    struct LineSink {
        ArffReader* reader;
        bool operator()(std::string_view line, std::size_t number) {
            return reader->line(line, number);
        }
    };

    bool line(std::string_view text, std::size_t number);
    bool headerLine(std::string_view text, std::size_t number);
    bool attribute(std::string_view rest, std::size_t number);
    bool dataLine(std::string_view text, std::size_t number);
    bool fail(std::size_t line, std::string reason);

    TTableSink& sink_;
    FieldTexts texts_;
    LineSink lineSink_{this};
    LineSplitter<LineSink> splitter_{lineSink_, BayesU::kMostRecordBytes};
    TTableHead header_;
    bool inData_ = false;
    std::vector<std::string> values_; // the current row's values, unescaped
    std::vector<TCell> fields_;
    TProblem problem_;
    bool stopped_ = false;
};

} // namespace TableImport
