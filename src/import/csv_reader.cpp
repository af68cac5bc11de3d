/*
 * Feeds a CSV table to libcsv line by line and passes the header and the rows on to a sink. Chunks
 * go through the line splitter to line(), which sets the parser up on the first non-empty line.
 * The parser calls back with fields and record ends, and these gather one record at a time. The
 * callbacks cannot return a failure through libcsv, so they set stopped_, which is tested after
 * each call into the parser. finish() has to follow the last feed().
 */
#include "csv_reader.h"

#include <csv.h>

#include <array>
#include <utility>

namespace TableImport {

namespace {

// Nothing around a field is blank to us: a field's blanks are its own, and the import refuses
// them rather than losing them.
int noSpace(unsigned char) {
    return 0;
}

// Only LF ends a record; the line splitter has already taken the CR of a CR LF.
int lfOnly(unsigned char c) {
    return c == '\n' ? 1 : 0;
}

} // namespace

char DetectSeparator(std::string_view headerLine) noexcept {
    constexpr std::array<char, 3> kCandidates{',', ';', '\t'};
    std::array<std::size_t, 3> counts{};
    bool quoted = false;
    for (const char c : headerLine) {
        // A doubled quote flips the state twice and so changes nothing. In "a,b";c the comma is
        // inside quotes, so the semicolon wins by 1 to 0.
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            for (std::size_t i = 0; i < kCandidates.size(); ++i) {
                counts[i] += c == kCandidates[i] ? 1 : 0;
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < kCandidates.size(); ++i) {
        // Strictly more, so a tie goes to the earlier candidate and a line without separators to
        // the comma.
        if (counts[i] > counts[best]) {
            best = i;
        }
    }
    return kCandidates[best];
}

CsvReader::CsvReader(TTableSink& sink, TCsvOptions options) : sink_(sink), options_(options) {}

CsvReader::~CsvReader() {
    if (parser_) {
        // Frees the buffer libcsv holds inside the parser; the parser itself belongs to the
        // unique_ptr.
        csv_free(parser_.get());
    }
}

bool CsvReader::feed(std::string_view bytes) {
    return !stopped_ && splitter_.feed(bytes) && !stopped_;
}

bool CsvReader::finish() {
    if (stopped_ || !splitter_.finish() || stopped_) {
        return false;
    }
    // The parser is made on the first non-empty line, so without one there was no such line.
    if (!parser_) {
        return fail(0, "the table is empty: no header line");
    }
    const int status = csv_fini(parser_.get(), &CsvReader::onField, &CsvReader::onRecord, this);
    if (stopped_) {
        return false;
    }
    if (status != CSV_SUCCESS) {
        // Names the line the record started on, since an open quote swallows all lines after it.
        return fail(recordLine_, "a quoted field is not closed");
    }
    return true;
}

bool CsvReader::fail(std::size_t line, std::string reason) {
    problem_ = TProblem{line, std::move(reason)};
    stopped_ = true;
    return false;
}

bool CsvReader::line(std::string_view text, std::size_t number) {
    line_ = number;
    if (!parser_) {
        if (text.empty()) {
            return true;
        }
        separator_ = options_.Separator != 0 ? options_.Separator : DetectSeparator(text);
        parser_ = std::make_unique<csv_parser>();
        // Strict mode refuses stray quotes, and CSV_STRICT_FINI makes csv_fini fail on a quote
        // left open.
        if (csv_init(parser_.get(), CSV_STRICT | CSV_STRICT_FINI) != 0) {
            // Keeps the destructor from passing a parser that was not set up to csv_free.
            parser_.reset();
            return fail(number, "out of memory");
        }
        csv_set_delim(parser_.get(), static_cast<unsigned char>(separator_));
        csv_set_space_func(parser_.get(), noSpace);
        csv_set_term_func(parser_.get(), lfOnly);
    }
    if (atRecordStart_) {
        // Skipped only between records: inside a quoted field an empty line is part of the text
        // and must reach the parser.
        if (text.empty()) {
            return true;
        }
        recordLine_ = number;
        atRecordStart_ = false;
    }
    // The splitter has taken the line end off. The LF put back ends the record, or becomes part of
    // a quoted field that is still open.
    return parse(text) && parse("\n");
}

bool CsvReader::parse(std::string_view bytes) {
    const std::size_t taken = csv_parse(parser_.get(), bytes.data(), bytes.size(),
                                        &CsvReader::onField, &CsvReader::onRecord, this);
    if (stopped_) {
        return false;
    }
    // csv_parse returns how many bytes it took, so on a syntax error bytes[taken] is the byte it
    // refused.
    if (taken < bytes.size()) {
        if (csv_error(parser_.get()) != CSV_EPARSE) {
            return fail(line_, "out of memory");
        }
        // Strict mode stops on a quote inside an unquoted field, or on anything but a
        // separator or the line end after a closing quote.
        const bool strayQuote = bytes[taken] == '"';
        return fail(line_, strayQuote ? "a quote inside a field that does not start with one"
                                      : "text after the closing quote of a field");
    }
    return true;
}

void CsvReader::onField(void* bytes, std::size_t size, void* self) {
    static_cast<CsvReader*>(self)->field(static_cast<const char*>(bytes), size);
}

void CsvReader::onRecord(int, void* self) {
    static_cast<CsvReader*>(self)->record();
}

void CsvReader::field(const char* bytes, std::size_t size) {
    if (stopped_) {
        return;
    }
    // libcsv hands an empty field over without any buffer at all.
    if (size != 0) {
        rowBytes_.append(bytes, size);
    }
    // Fields "ab", "" and "c" are kept as "abc" with the ends 2, 2 and 3.
    fieldEnds_.push_back(rowBytes_.size());
}

void CsvReader::record() {
    if (stopped_) {
        return;
    }
    atRecordStart_ = true;
    if (!haveHeader_) {
        haveHeader_ = true;
        TTableHeader header;
        header.Line = recordLine_;
        std::size_t begin = 0;
        for (const std::size_t end : fieldEnds_) {
            header.Columns.push_back(
                TColumn{rowBytes_.substr(begin, end - begin), {}, {}, recordLine_});
            begin = end;
        }
        // The header fixes the width that later records are measured against.
        columns_ = header.Columns.size();
        rowBytes_.clear();
        fieldEnds_.clear();
        if (!sink_.Header(header, problem_)) {
            stopped_ = true;
        }
        return;
    }
    if (fieldEnds_.size() != columns_) {
        fail(recordLine_, std::to_string(fieldEnds_.size()) +
                              (fieldEnds_.size() == 1 ? " field" : " fields") +
                              ", but the header has " + std::to_string(columns_) + " columns");
        return;
    }
    fields_.clear();
    std::size_t begin = 0;
    for (const std::size_t end : fieldEnds_) {
        // The views point into rowBytes_, which is cleared once Row returns, so a sink has to copy
        // what it keeps. An empty field counts as missing, quoted or not.
        const std::string_view text = std::string_view(rowBytes_).substr(begin, end - begin);
        fields_.push_back(TField{text, text.empty()});
        begin = end;
    }
    if (!sink_.Row(recordLine_, fields_, problem_)) {
        stopped_ = true;
    }
    rowBytes_.clear();
    fieldEnds_.clear();
}

} // namespace TableImport
