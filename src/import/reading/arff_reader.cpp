/*
 * Parses ARFF text line by line into a header and rows for a sink. Lines go to headerLine until
 * @data has been read and to dataLine from then on, both walking the text with a Cursor. The first
 * refusal, by the parser or by the sink, sets stopped_ and leaves its reason in problem_; after
 * that feed and finish return false.
 */
#include "arff_reader.h"

#include "message_text.h"

#include <algorithm>
#include <array>
#include <optional>
#include <utility>

namespace TableImport {

namespace {

bool isBlank(char c) noexcept {
    // The cast keeps bytes from 128 up, as in UTF-8 letters, from counting as negative and so as
    // blanks. Tabs and other control characters are blanks.
    return static_cast<unsigned char>(c) <= 32;
}

// Ends an unquoted name or value.
bool isDelimiter(char c) noexcept {
    // Since % ends a bare token and atEnd takes it for a comment, a last value written 12%x is
    // read as 12.
    return isBlank(c) || c == ',' || c == '{' || c == '}' || c == '%' || c == '\'' || c == '"';
}

std::string lowered(std::string_view text) {
    std::string out(text);
    // Changes ASCII letters only, whatever the locale.
    std::transform(out.begin(), out.end(), out.begin(), [](char c) {
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    });
    return out;
}

// Walks one line: blanks, quoted or bare tokens, and the characters between them.
class Cursor {
  public:
    explicit Cursor(std::string_view text) : text_(text) {}

    // Skips blanks; true when only a comment or nothing is left.
    bool atEnd() {
        while (pos_ < text_.size() && isBlank(text_[pos_])) {
            ++pos_;
        }
        return pos_ == text_.size() || text_[pos_] == '%';
    }
    // Does not check the bounds: call it, like token(), only after atEnd() has returned false.
    char peek() const noexcept { return text_[pos_]; }
    void skip() noexcept { ++pos_; }
    std::string_view rest() const noexcept { return text_.substr(pos_); }

    struct Token {
        std::string Text;
        // Tells '' from no token at all, and a quoted '?' from a missing value.
        bool Quoted = false;
    };
    // A quoted or bare token at the cursor (blanks already skipped). Nothing when a quote is
    // not closed; a bare token may be empty when a delimiter stands at the cursor.
    std::optional<Token> token() {
        Token token;
        const char quote = text_[pos_];
        if (quote != '\'' && quote != '"') {
            // At a delimiter this gives an empty token and does not move the cursor, so a caller
            // that loops must refuse it.
            const std::size_t begin = pos_;
            while (pos_ < text_.size() && !isDelimiter(text_[pos_])) {
                ++pos_;
            }
            token.Text = std::string(text_.substr(begin, pos_ - begin));
            return token;
        }
        token.Quoted = true;
        for (++pos_; pos_ < text_.size(); ++pos_) {
            char c = text_[pos_];
            if (c == quote) {
                ++pos_;
                return token;
            }
            // An escaped quote does not close the token: 'it\'s' gives it's. Apart from n, r and
            // t, the character after the backslash stands for itself.
            if (c == '\\' && pos_ + 1 < text_.size()) {
                c = text_[++pos_];
                c = c == 'n' ? '\n' : c == 'r' ? '\r' : c == 't' ? '\t' : c;
            }
            token.Text.push_back(c);
        }
        return std::nullopt;
    }

  private:
    std::string_view text_;
    std::size_t pos_ = 0;
};

std::string quoted(std::string_view text) {
    return BayesU::QuotedText(text);
}

} // namespace

ArffReader::ArffReader(TTableSink& sink, const TReadOptions& options)
    : sink_(sink), texts_(options) {}

bool ArffReader::feed(std::string_view bytes) {
    if (stopped_) {
        return false;
    }
    // A false return without TooLong is not given a reason here; the result then rests on
    // stopped_.
    if (!splitter_.feed(bytes) && splitter_.TooLong()) {
        return fail(splitter_.Line(), BayesU::kRecordTooLong);
    }
    return !stopped_;
}

bool ArffReader::finish() {
    if (stopped_ || !splitter_.finish() || stopped_) {
        return false;
    }
    if (!inData_) {
        return fail(0, "no @data line");
    }
    return true;
}

// Returns false so that callers can report and leave in one statement.
bool ArffReader::fail(std::size_t line, std::string reason) {
    problem_ = TProblem{line, std::move(reason)};
    stopped_ = true;
    return false;
}

bool ArffReader::line(std::string_view text, std::size_t number) {
    return inData_ ? dataLine(text, number) : headerLine(text, number);
}

bool ArffReader::headerLine(std::string_view text, std::size_t number) {
    Cursor cursor(text);
    if (cursor.atEnd()) {
        return true;
    }
    const std::string_view rest = cursor.rest();
    // The keyword runs to the first blank and is compared in lower case: "@DATA" is accepted,
    // "@data%x" is not.
    const std::size_t end = std::min(
        rest.size(),
        static_cast<std::size_t>(std::find_if(rest.begin(), rest.end(), isBlank) - rest.begin()));
    const std::string keyword = lowered(rest.substr(0, end));
    if (keyword == "@relation") {
        return true;
    }
    if (keyword == "@attribute") {
        return attribute(rest.substr(end), number);
    }
    if (keyword == "@data") {
        if (header_.Columns.empty()) {
            return fail(number, "@data before any @attribute");
        }
        inData_ = true;
        header_.DeclaresValues = true;
        header_.Line = number;
        // The sink gives its own reason in problem_, so only stopped_ is set; calling fail() would
        // overwrite that reason.
        if (!sink_.Header(header_, problem_)) {
            stopped_ = true;
        }
        return !stopped_;
    }
    // The type "relational" itself passes in attribute(); the refusal comes at the @end that
    // closes it.
    if (keyword == "@end") {
        return fail(number, "relational attributes cannot be imported");
    }
    return fail(number, "expected @relation, @attribute or @data");
}

bool ArffReader::attribute(std::string_view rest, std::size_t number) {
    Cursor cursor(rest);
    if (cursor.atEnd()) {
        return fail(number, "@attribute without a name");
    }
    const auto name = cursor.token();
    if (!name) {
        return fail(number, "a quote is not closed");
    }
    // Only a bare empty name is refused; a quoted '' goes through.
    if (!name->Quoted && name->Text.empty()) {
        return fail(number, "@attribute without a name");
    }
    TColumn column{std::string(texts_.Text(name->Text, 0, number)), {}, {}, false, number};
    if (cursor.atEnd()) {
        return fail(number, "@attribute " + quoted(column.Name) + " without a type");
    }
    if (cursor.peek() != '{') {
        const auto type = cursor.token();
        static constexpr std::array<std::string_view, 6> kTypes{"numeric", "real", "integer",
                                                                "string",  "date", "relational"};
        if (!type || type->Quoted ||
            std::find(kTypes.begin(), kTypes.end(), lowered(type->Text)) == kTypes.end()) {
            return fail(number, "@attribute " + quoted(column.Name) + " has an unknown type");
        }
        // A date's format may follow; nothing of the type matters beyond its kind.
        column.OtherType = lowered(type->Text);
        column.Numeric = column.OtherType == "numeric" || column.OtherType == "real" ||
                         column.OtherType == "integer";
        header_.Columns.push_back(std::move(column));
        return true;
    }
    cursor.skip();
    while (true) {
        if (cursor.atEnd()) {
            return fail(number, "the values of " + quoted(column.Name) + " are not closed by }");
        }
        // Allows an empty list {} but not a comma before the brace: in {a,} the brace is met with
        // a value declared, token() comes back empty and the line is refused.
        if (cursor.peek() == '}' && column.Declared.empty()) {
            break;
        }
        const auto value = cursor.token();
        if (!value) {
            return fail(number, "a quote is not closed");
        }
        if (!value->Quoted && value->Text.empty()) {
            return fail(number, "an empty value in the values of " + quoted(column.Name));
        }
        column.Declared.emplace_back(texts_.Text(value->Text, 0, number));
        if (cursor.atEnd()) {
            return fail(number, "the values of " + quoted(column.Name) + " are not closed by }");
        }
        if (cursor.peek() == '}') {
            break;
        }
        if (cursor.peek() != ',') {
            return fail(number, "expected a comma after " + quoted(value->Text));
        }
        cursor.skip();
    }
    // Steps over the closing brace, after which only blanks or a comment may follow.
    cursor.skip();
    if (!cursor.atEnd()) {
        return fail(number, "text after the values of " + quoted(column.Name));
    }
    header_.Columns.push_back(std::move(column));
    return true;
}

bool ArffReader::dataLine(std::string_view text, std::size_t number) {
    Cursor cursor(text);
    if (cursor.atEnd()) {
        return true;
    }
    if (cursor.peek() == '{') {
        return fail(number, "sparse rows cannot be imported");
    }
    std::size_t count = 0;
    while (true) {
        // Reached at the start of each value, so "1,2," is refused here, also with a comment after
        // the last comma.
        if (cursor.atEnd()) {
            return fail(number, "the row ends with a comma");
        }
        if (cursor.peek() == ',') {
            return fail(number, "a value is missing between two commas (write ? for a missing "
                                "value)");
        }
        if (cursor.peek() == '{') {
            return fail(number, "instance weights cannot be imported");
        }
        auto value = cursor.token();
        if (!value) {
            return fail(number, "a quote is not closed");
        }
        // Commas, opening braces, comments and quotes are dealt with by now, so what gives an
        // empty token here is a closing brace, still at the cursor for the message.
        if (!value->Quoted && value->Text.empty()) {
            return fail(number, "unexpected " + quoted(cursor.rest().substr(0, 1)));
        }
        // values_ and fields_ are kept from row to row and overwritten in place, growing only when
        // a row has more values than they hold.
        if (count < values_.size()) {
            values_[count] = std::move(value->Text);
        } else {
            values_.push_back(std::move(value->Text));
        }
        if (fields_.size() <= count) {
            fields_.emplace_back();
        }
        // Tested on the text as written, before texts_.Text; a quoted marker is an ordinary value.
        fields_[count].Missing = !value->Quoted && texts_.IsMarker(values_[count]);
        ++count;
        if (cursor.atEnd()) {
            break;
        }
        if (cursor.peek() == '{') {
            return fail(number, "instance weights cannot be imported");
        }
        if (cursor.peek() != ',') {
            return fail(number, "expected a comma after " + quoted(values_[count - 1]));
        }
        cursor.skip();
    }
    // With two attributes declared, "1,2,3" gives "3 values, but 2 attributes are declared".
    if (count != header_.Columns.size()) {
        return fail(number, std::to_string(count) + (count == 1 ? " value" : " values") + ", but " +
                                std::to_string(header_.Columns.size()) +
                                " attributes are declared");
    }
    // A second pass, once values_ has stopped growing: push_back may move its strings, which would
    // invalidate a view into them. It also means that texts_.Text sees only column numbers that
    // are declared.
    for (std::size_t i = 0; i < count; ++i) {
        fields_[i].Text = texts_.Text(values_[i], i, number);
    }
    // As with the header, a refusing sink has its reason in problem_, and stopped_ ends the
    // reading.
    if (!sink_.Row(number, std::span<const TCell>(fields_.data(), count), problem_)) {
        stopped_ = true;
    }
    return !stopped_;
}

} // namespace TableImport
