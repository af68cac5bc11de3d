#pragma once

#include "field_text.h"
#include "table.h"

#include <array>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

// The separator a header line uses most outside quotes: comma, semicolon or tab, comma when
// it has none of them or on a tie.
char DetectSeparator(std::string_view headerLine) noexcept;

// Reads an RFC 4180 table fed in chunks of any size: the first line that is not empty or
// blank is the header, every later record a row. Fields may be quoted, with doubled quotes
// inside; nothing around a field is trimmed. Lines end at LF, and a CR right before the LF
// belongs to the line end; any other CR stays in its field. A quoted field may run over line
// ends, and then holds them as LF. Empty lines and lines of blanks between records are
// skipped, and so is Excel's "sep=;" as the first line, which sets the separator. A UTF-8
// byte-order mark at the very start is skipped. Refused: a quote inside a field that does not
// start with one, text after a closing quote, a quoted field that is never closed, and a row
// that is not as wide as the header, each with its line.
//
// Each byte is looked at once, a record that spans chunks is gathered as it goes, so a line
// costs time and memory in proportion to it; a record past kMostRecordBytes is refused.
class CsvReader {
  public:
    CsvReader(TTableSink& sink, const TReadOptions& options);

    // False once reading has stopped: the sink refused, or the table is malformed (Problem
    // says where and why, unless the sink's problem did).
    bool feed(std::string_view bytes);
    bool finish();

    const TProblem& problem() const noexcept { return problem_; }
    char separator() const noexcept { return separator_; }
    const TReadNotes& notes() const noexcept { return texts_.Notes(); }

    // For a reading that starts in the middle of a table (one piece of several): the header
    // and the separator are known, and Line is the number of the first line fed.
    void StartAfterHeader(char separator, std::size_t columns, std::size_t line);
    // The number of lines that have ended so far.
    std::size_t LinesEnded() const noexcept { return line_ - 1; }
    // Whether the header is read and the last byte fed ended a record, so that the next byte
    // starts a row.
    bool AtRowStart() const noexcept { return haveHeader_ && pending_.empty(); }

  private:
    enum class State { FieldStart, Unquoted, Quoted, QuoteSeen, QuoteSeenCr };
    enum class Scan { Ended, NeedMore, Failed };

    struct RawField {
        std::size_t Begin = 0; // from the record's start; a quoted field's opening quote
        std::size_t End = 0;   // past the text, or past the closing quote
        bool Quoted = false;
        bool Unescape = false; // holds a doubled quote or a CR LF
    };

    bool firstLines(std::string_view bytes, bool last);
    bool records(std::string_view bytes);
    bool plainRecords(std::string_view bytes, std::size_t& at);
    template <bool kMarkers> bool plainRecordsOf(std::string_view bytes, std::size_t& at);
    Scan scan(const char* record, std::size_t size);
    // Past a quoted field's text up to its next quote (or the end of what has come), the
    // line ends in it counted.
    void skipQuotedText(const char* record, std::size_t size, std::size_t& p);
    // Ends the field at FIELDEND and the record before NEXT.
    Scan endRecordAt(const char* record, std::size_t fieldEnd, std::size_t next);
    void endField(const char* record, std::size_t end);
    bool endRecord(const char* record);
    bool deliver(std::size_t fields);
    bool emptyRecord(const char* record) const noexcept;
    bool fail(std::size_t line, std::string reason);
    bool tooLong();
    void setSeparator(char separator);

    TTableSink& sink_;
    FieldTexts texts_;
    char separator_ = 0;
    std::array<bool, 256> special_{};
    bool started_ = false;     // the separator is known and records are read
    std::string firstLines_;   // bytes before the header's separator is known
    std::size_t searched_ = 0; // of them, looked at for a line end already
    bool atTableStart_ = true; // no line has been seen yet
    bool bomChecked_ = false;
    bool haveHeader_ = false;
    std::size_t columns_ = 0;
    std::size_t line_ = 1;       // the line of the byte being read
    std::size_t recordLine_ = 1; // the line the current record started on
    State state_ = State::FieldStart;
    std::size_t scanned_ = 0; // of the current record
    std::size_t fieldBegin_ = 0;
    bool fieldQuoted_ = false;
    bool fieldUnescape_ = false;
    bool recordHigh_ = false; // a byte outside ASCII stands outside quotes
    std::vector<RawField> fields_;
    std::string pending_;    // the start of a record that spans chunks
    std::vector<TCell> row_; // as many as the widest record so far; a record uses the first
    TProblem problem_;
    bool stopped_ = false;
};

} // namespace TableImport
