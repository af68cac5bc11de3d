#include "csv_reader.h"

#include "csv_byte_classes.h"
#include "table_rows.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace TableImport {

namespace {

unsigned char byte(char c) noexcept {
    return static_cast<unsigned char>(c);
}

bool isBlank(char c) noexcept {
    return c == ' ' || c == '\t';
}

bool allBlank(std::string_view text) noexcept {
    for (const char c : text) {
        if (!isBlank(c)) {
            return false;
        }
    }
    return true;
}

// Excel's first line "sep=;", which names the separator; letter case does not matter.
bool isSeparatorLine(std::string_view line, char& separator) noexcept {
    if (line.size() != 5 || (line[0] != 's' && line[0] != 'S') ||
        (line[1] != 'e' && line[1] != 'E') || (line[2] != 'p' && line[2] != 'P') ||
        line[3] != '=') {
        return false;
    }
    const char c = line[4];
    if (c == '"' || c == '\n' || c == '\r' || byte(c) >= 0x80) {
        return false;
    }
    separator = c;
    return true;
}

std::string fieldCount(std::size_t count) {
    return std::to_string(count) + (count == 1 ? " field" : " fields");
}

} // namespace

char DetectSeparator(std::string_view headerLine) noexcept {
    constexpr std::array<char, 3> kCandidates{',', ';', '\t'};
    std::array<std::size_t, 3> counts{};
    bool quoted = false;
    for (const char c : headerLine) {
        if (c == '"') {
            quoted = !quoted;
        } else if (!quoted) {
            for (std::size_t i = 0; i < kCandidates.size(); ++i) {
                counts[i] += c == kCandidates[i] ? 1U : 0U;
            }
        }
    }
    std::size_t best = 0;
    for (std::size_t i = 1; i < kCandidates.size(); ++i) {
        if (counts[i] > counts[best]) {
            best = i;
        }
    }
    return kCandidates[best];
}

CsvReader::CsvReader(TTableSink& sink, const TReadOptions& options)
    : sink_(sink), texts_(options), separator_(options.Separator) {}

void CsvReader::setSeparator(char separator) {
    separator_ = separator;
    special_.fill(false);
    special_[byte(separator)] = true;
    special_['\n'] = true;
    special_['"'] = true;
    // Bytes outside ASCII stop the scan too, so that a record of ASCII alone (the usual one)
    // needs no look at its encoding.
    for (std::size_t c = 0x80; c < special_.size(); ++c) {
        special_[c] = true;
    }
}

void CsvReader::StartAfterHeader(char separator, std::size_t columns, std::size_t line) {
    setSeparator(separator);
    started_ = true;
    haveHeader_ = true;
    atTableStart_ = false;
    columns_ = columns;
    line_ = line;
}

// A record past the most one may hold: its bytes are let go at once.
bool CsvReader::tooLong() {
    const bool quoted = state_ == State::Quoted;
    pending_.clear();
    pending_.shrink_to_fit();
    firstLines_.clear();
    firstLines_.shrink_to_fit();
    return fail(recordLine_, quoted ? "a quoted field runs on past 16 MiB, the most a record of "
                                      "a table may hold (is a quote not closed?)"
                                    : BayesU::kRecordTooLong);
}

bool CsvReader::fail(std::size_t line, std::string reason) {
    problem_ = TProblem{line, std::move(reason)};
    stopped_ = true;
    return false;
}

bool CsvReader::feed(std::string_view bytes) {
    if (stopped_) {
        return false;
    }
    return started_ ? records(bytes) : firstLines(bytes, false);
}

bool CsvReader::finish() {
    if (stopped_) {
        return false;
    }
    if (!started_ && !firstLines({}, true)) {
        return false;
    }
    if (!started_) {
        return fail(0, "the table is empty: no header line");
    }
    if (pending_.empty()) {
        return true;
    }
    // The last record has no line end: it ends with the bytes.
    const std::size_t size = pending_.size();
    switch (state_) {
    case State::Quoted:
        return fail(recordLine_, "a quoted field is not closed");
    case State::QuoteSeenCr:
        endField(pending_.data(), size - 1);
        break;
    case State::Unquoted:
    case State::FieldStart: {
        std::size_t end = size;
        if (state_ == State::Unquoted && end > fieldBegin_ && pending_[end - 1] == '\r') {
            --end;
        }
        if (state_ == State::FieldStart) {
            fieldBegin_ = size;
            fieldQuoted_ = false;
        }
        endField(pending_.data(), end);
        break;
    }
    case State::QuoteSeen:
        endField(pending_.data(), size);
        break;
    }
    const bool ended = endRecord(pending_.data());
    pending_.clear();
    return ended && !stopped_;
}

// Before the header the lines are looked at whole: a byte-order mark, Excel's "sep=" line
// and lines of blanks go, and the header line tells the separator.
bool CsvReader::firstLines(std::string_view bytes, bool last) {
    firstLines_.append(bytes);
    if (firstLines_.size() > BayesU::kMostRecordBytes &&
        firstLines_.find('\n', searched_) == std::string::npos) {
        recordLine_ = line_;
        return tooLong();
    }
    if (!bomChecked_) {
        if (firstLines_.size() < 3 && !last) {
            return true;
        }
        if (std::string_view(firstLines_).starts_with("\xEF\xBB\xBF")) {
            firstLines_.erase(0, 3);
        }
        bomChecked_ = true;
    }
    std::size_t from = 0;
    while (from < firstLines_.size()) {
        // The bytes of a long first line are looked at once, not again with every chunk.
        const std::size_t lf = firstLines_.find('\n', std::max(from, searched_));
        if (lf == std::string::npos && !last) {
            searched_ = firstLines_.size();
            break;
        }
        const std::size_t end = lf == std::string::npos ? firstLines_.size() : lf;
        if (end - from > BayesU::kMostRecordBytes) {
            recordLine_ = line_;
            return tooLong();
        }
        std::string_view line = std::string_view(firstLines_).substr(from, end - from);
        if (line.ends_with('\r')) {
            line.remove_suffix(1);
        }
        char named = 0;
        if (atTableStart_ && isSeparatorLine(line, named)) {
            texts_.Notes().SeparatorLine = true;
            if (separator_ == 0) {
                separator_ = named;
            }
        } else if (!allBlank(line)) {
            atTableStart_ = false;
            setSeparator(separator_ != 0 ? separator_ : DetectSeparator(line));
            started_ = true;
            const std::string rest = firstLines_.substr(from);
            firstLines_.clear();
            firstLines_.shrink_to_fit();
            return records(rest);
        }
        atTableStart_ = false;
        if (lf == std::string::npos) {
            from = firstLines_.size();
            break;
        }
        ++line_;
        from = lf + 1;
    }
    firstLines_.erase(0, from);
    searched_ -= std::min(searched_, from);
    return true;
}

bool CsvReader::records(std::string_view bytes) {
    std::size_t at = 0;
    // A record begun in an earlier chunk is gathered up to each line end in turn, so that a
    // record ending soon costs only its own bytes.
    while (!pending_.empty()) {
        const void* lf = std::memchr(bytes.data() + at, '\n', bytes.size() - at);
        const std::size_t take =
            lf == nullptr
                ? bytes.size()
                : static_cast<std::size_t>(static_cast<const char*>(lf) - bytes.data()) + 1;
        pending_.append(bytes.substr(at, take - at));
        at = take;
        if (pending_.size() > BayesU::kMostRecordBytes) {
            return tooLong();
        }
        const Scan scanned = scan(pending_.data(), pending_.size());
        if (scanned == Scan::Failed) {
            return false;
        }
        if (scanned == Scan::Ended) {
            const bool goOn = endRecord(pending_.data());
            pending_.clear();
            if (!goOn) {
                return false;
            }
            break;
        }
        if (at == bytes.size()) {
            return true;
        }
    }
    while (at < bytes.size()) {
        if (!plainRecords(bytes, at)) {
            return false;
        }
        if (at == bytes.size()) {
            break;
        }
        // A record with a quote or a byte outside ASCII, or one that goes on in the next chunk.
        recordLine_ = line_;
        scanned_ = 0;
        recordHigh_ = false;
        const char* record = bytes.data() + at;
        const Scan scanned = scan(record, bytes.size() - at);
        if (scanned == Scan::Failed) {
            return false;
        }
        if (scanned == Scan::NeedMore) {
            pending_.assign(record, bytes.size() - at);
            return true;
        }
        if (!endRecord(record)) {
            return false;
        }
        at += scanned_;
    }
    return true;
}

CsvReader::Scan CsvReader::scan(const char* record, std::size_t size) {
    std::size_t p = scanned_;
    while (p < size) {
        switch (state_) {
        case State::FieldStart:
            fieldBegin_ = p;
            fieldUnescape_ = false;
            if (record[p] == '"') {
                fieldQuoted_ = true;
                state_ = State::Quoted;
                ++p;
                break;
            }
            fieldQuoted_ = false;
            state_ = State::Unquoted;
            [[fallthrough]];
        case State::Unquoted: {
            while (p < size && !special_[byte(record[p])]) {
                ++p;
            }
            if (p == size) {
                break;
            }
            const char c = record[p];
            if (byte(c) >= 0x80) {
                recordHigh_ = true;
                ++p;
                break;
            }
            if (c == '"') {
                fail(line_, "a quote inside a field that does not start with one");
                return Scan::Failed;
            }
            if (c == '\n') {
                const bool crlf = p > fieldBegin_ && record[p - 1] == '\r';
                return endRecordAt(record, crlf ? p - 1 : p, p + 1);
            }
            endField(record, p);
            state_ = State::FieldStart;
            ++p;
            break;
        }
        case State::Quoted:
            skipQuotedText(record, size, p);
            break;
        case State::QuoteSeen: {
            const char c = record[p];
            if (c == '"') {
                fieldUnescape_ = true;
                state_ = State::Quoted;
                ++p;
            } else if (c == separator_) {
                endField(record, p);
                state_ = State::FieldStart;
                ++p;
            } else if (c == '\n') {
                return endRecordAt(record, p, p + 1);
            } else if (c == '\r') {
                state_ = State::QuoteSeenCr;
                ++p;
            } else {
                fail(line_, "text after the closing quote of a field");
                return Scan::Failed;
            }
            break;
        }
        case State::QuoteSeenCr:
            if (record[p] != '\n') {
                fail(line_, "text after the closing quote of a field");
                return Scan::Failed;
            }
            return endRecordAt(record, p - 1, p + 1);
        }
    }
    scanned_ = p;
    return Scan::NeedMore;
}

void CsvReader::skipQuotedText(const char* record, std::size_t size, std::size_t& p) {
    const void* quote = std::memchr(record + p, '"', size - p);
    const std::size_t stop =
        quote == nullptr ? size
                         : static_cast<std::size_t>(static_cast<const char*>(quote) - record);
    // A line end inside quotes is part of the field; a CR before it is dropped when the
    // field is unescaped.
    for (const char* lf = static_cast<const char*>(std::memchr(record + p, '\n', stop - p));
         lf != nullptr;) {
        ++line_;
        const auto at = static_cast<std::size_t>(lf - record);
        if (record[at - 1] == '\r') {
            fieldUnescape_ = true;
        }
        lf = at + 1 < stop
                 ? static_cast<const char*>(std::memchr(record + at + 1, '\n', stop - at - 1))
                 : nullptr;
    }
    p = stop;
    if (quote != nullptr) {
        ++p;
        state_ = State::QuoteSeen;
    }
}

CsvReader::Scan CsvReader::endRecordAt(const char* record, std::size_t fieldEnd, std::size_t next) {
    endField(record, fieldEnd);
    ++line_;
    scanned_ = next;
    state_ = State::FieldStart;
    return Scan::Ended;
}

void CsvReader::endField(const char*, std::size_t end) {
    fields_.push_back(RawField{fieldBegin_, end, fieldQuoted_, fieldUnescape_});
}

bool CsvReader::emptyRecord(const char* record) const noexcept {
    return fields_.size() == 1 && !fields_[0].Quoted &&
           allBlank(std::string_view(record + fields_[0].Begin, fields_[0].End - fields_[0].Begin));
}

namespace {

// Whether a plain field is missing, by the rule of IsMissing, its usual case first: a field of
// two bytes or more, no markers, no blank at either end (a byte of 32 or less, which one test
// of the lesser end byte looks for at both).
template <bool kMarkers>
[[gnu::always_inline]] inline bool missingField(const FieldTexts& texts, const char* text,
                                                std::size_t size) noexcept {
    if (size >= 2 && !kMarkers) [[likely]] {
        return std::min(byte(text[0]), byte(text[size - 1])) <= 32 &&
               texts.IsMissing(std::string_view(text, size));
    }
    if (size == 0 || (size == 1 && text[0] == '?')) {
        return true;
    }
    return texts.IsMissing(std::string_view(text, size));
}

} // namespace

// The usual record, of ASCII without quotes and ending in this chunk, is cut at the special
// bytes a mask shows, and its fields go to the sink as they lie. Stops before a record that
// needs more than that, with At at its start.
bool CsvReader::plainRecords(std::string_view bytes, std::size_t& at) {
    return texts_.HasMarkers() ? plainRecordsOf<true>(bytes, at) : plainRecordsOf<false>(bytes, at);
}

template <bool kMarkers> bool CsvReader::plainRecordsOf(std::string_view bytes, std::size_t& at) {
    const char* const base = bytes.data() + at;
    SpecialBytes specials(bytes.substr(at), CsvSpecials{separator_});
    // Kept in locals: a store into a field could, for all the compiler knows, change the
    // members, which it would then read again for every field.
    const char separator = separator_;
    std::size_t begin = 0; // of the record being cut
    std::size_t p = 0;
    for (;;) {
        // The header sets the width of the rows.
        if (row_.size() <= columns_) {
            row_.resize(columns_ + 1);
        }
        TCell* fields = row_.data();
        std::size_t room = row_.size();
        std::size_t count = 0;
        std::size_t fieldBegin = begin;
        // The fields of one record up to its line end, the separators' way first; no call in
        // this loop, so that what it needs stays in registers.
        for (;;) {
            if (!specials.next(p)) {
                at += begin;
                return true;
            }
            std::size_t end = p;
            const char c = base[p];
            if (c != separator) [[unlikely]] {
                if (c != '\n') {
                    at += begin; // a quote or a byte outside ASCII
                    return true;
                }
                if (p > fieldBegin && base[p - 1] == '\r') {
                    --end;
                }
            }
            if (count == room) [[unlikely]] {
                row_.resize(2 * count);
                fields = row_.data();
                room = row_.size();
            }
            // Stored member by member: a field built whole went through the stack.
            TCell& field = fields[count++];
            const std::size_t size = end - fieldBegin;
            field.Text = std::string_view(base + fieldBegin, size);
            field.Missing = missingField<kMarkers>(texts_, base + fieldBegin, size);
            fieldBegin = p + 1;
            if (c != separator) {
                break;
            }
        }
        recordLine_ = line_++;
        const bool blank = count == 1 && allBlank(fields[0].Text);
        if (!blank && !deliver(count)) {
            return false;
        }
        begin = fieldBegin;
    }
}

bool CsvReader::endRecord(const char* record) {
    if (emptyRecord(record)) {
        fields_.clear();
        return true;
    }
    if (row_.size() < fields_.size()) {
        row_.resize(fields_.size());
    }
    for (std::size_t i = 0; i < fields_.size(); ++i) {
        const RawField& field = fields_[i];
        std::string_view raw(record + field.Begin, field.End - field.Begin);
        if (field.Quoted) {
            raw = raw.substr(1, raw.size() - 2);
            if (field.Unescape) {
                std::string& out = texts_.Slot(i);
                out.clear();
                for (std::size_t at = 0; at < raw.size(); ++at) {
                    const char c = raw[at];
                    // A doubled quote stands for one; a CR LF inside a field for a line end.
                    if ((c == '"' || c == '\r') && at + 1 < raw.size() &&
                        raw[at + 1] == (c == '"' ? '"' : '\n')) {
                        if (c == '"') {
                            ++at;
                        } else {
                            continue;
                        }
                    }
                    out.push_back(c);
                }
                raw = out;
            }
        }
        const std::string_view text =
            recordHigh_ || field.Quoted ? texts_.Text(raw, i, recordLine_) : raw;
        row_[i] = TCell{text, texts_.IsMissing(text)};
    }
    const std::size_t count = fields_.size();
    fields_.clear();
    return deliver(count);
}

// The first record is the header; every later one a row as wide as the header.
bool CsvReader::deliver(std::size_t fields) {
    const std::span<const TCell> row(row_.data(), fields);
    if (!haveHeader_) {
        haveHeader_ = true;
        TTableHead header;
        header.Line = recordLine_;
        for (const TCell& field : row) {
            header.Columns.push_back(TColumn{std::string(field.Text), {}, {}, false, recordLine_});
        }
        columns_ = header.Columns.size();
        if (!sink_.Header(header, problem_)) {
            stopped_ = true;
            return false;
        }
        return true;
    }
    if (fields != columns_) {
        return fail(recordLine_, fieldCount(fields) + ", but the header has " +
                                     std::to_string(columns_) + " columns");
    }
    if (!sink_.Row(recordLine_, row, problem_)) {
        stopped_ = true;
        return false;
    }
    return true;
}

} // namespace TableImport
