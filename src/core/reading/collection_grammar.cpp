// The grammar of a collection file, line by line.
//
//     // a comment: from the first "//" to the end of any line
//     { result | result | ... }          results header: the first non-empty line
//     name = value                       value definitions: one or more, the first with a value
//     ...
//     [result]                           a case header
//     name = value                       its assignments: one or more
//     ...
//     [result]                           the next case, and so on to the end of the text
//
// Every line loses its comment and is trimmed (bytes 0 to 32 at both ends); a line left empty
// is skipped in every state. The reader moves through five states:
//
//     ResultsHeader --{..|..}--> FirstDefinition --n=v--> Definitions --[r]--> FirstAssignment
//     Definitions --n=v--> Definitions            FirstAssignment --n=v--> Assignments
//     Assignments --n=v--> Assignments            Assignments --[r]--> FirstAssignment
//
// Any other line fails. The file is complete when it ends in Assignments. Each line is kept in
// its encoding: UTF-8 when it is valid UTF-8, Windows-1252 otherwise; the line forms are told
// apart by ASCII characters alone, which read the same in both.

#include "collection_grammar.h"

#include "encoding.h"
#include "text_rules.h"

#include <string>

namespace BayesU {

namespace {

// The line without its comment, trimmed.
std::string_view meaningfulPart(std::string_view rawLine) {
    return Trim(rawLine.substr(0, rawLine.find("//")));
}

// "[result]": the first "]" is the third character or later. Close is where it stands.
bool isCaseHeader(std::string_view line, std::size_t& close) {
    if (line.empty() || line.front() != '[') {
        return false;
    }
    close = line.find(']');
    return close != std::string_view::npos && close >= 2;
}

// "{ a | b }": begins with "{", has a "|", and its first "}" stands after the first "|" and
// ends the line.
bool isResultsHeader(std::string_view line, std::size_t& close) {
    if (line.empty() || line.front() != '{') {
        return false;
    }
    const std::size_t bar = line.find('|');
    close = line.find('}');
    return bar != std::string_view::npos && close != std::string_view::npos && close > bar &&
           close == line.size() - 1;
}

// "name = value": the first "=" is not the first character; the value keeps further "=".
bool isPair(std::string_view line, std::string_view& name, std::string_view& value) {
    const std::size_t equals = line.find('=');
    if (equals == std::string_view::npos || equals == 0) {
        return false;
    }
    name = Trim(line.substr(0, equals));
    value = Trim(line.substr(equals + 1));
    return true;
}

// A text of the line in UTF-8.
class Utf8Text {
  public:
    Utf8Text(std::string_view bytes, bool isUtf8)
        : view_(bytes), converted_(isUtf8 ? std::string() : Windows1252ToUtf8(bytes)) {
        if (!isUtf8) {
            view_ = converted_;
        }
    }
    operator std::string_view() const noexcept { return view_; }

  private:
    std::string_view view_;
    std::string converted_;
};

} // namespace

TCollectionGrammar::TCollectionGrammar(TCaseWriter& writer, TProblem* problem,
                                       TReaderPosition start)
    : writer_(writer), problem_(problem), position_(start) {}

bool TCollectionGrammar::fail(std::string_view reason) {
    position_.Failed = true;
    writer_.EndCase();
    if (problem_ != nullptr) {
        problem_->Line = position_.Lines;
        problem_->Reason = reason;
    }
    return false;
}

bool TCollectionGrammar::Line(std::string_view rawLine, TLineMeaning& meaning) {
    ++position_.Lines;
    meaning = {};
    const std::string_view line = meaningfulPart(rawLine);
    if (line.empty()) {
        return true;
    }
    utf8_ = IsValidUtf8(line);
    switch (position_.State) {
    case TReaderState::ResultsHeader:
        return resultsHeader(line);
    case TReaderState::FirstDefinition:
        return firstDefinition(line);
    case TReaderState::Definitions:
        return definition(line);
    case TReaderState::FirstAssignment: {
        // No case header here: a header line without "=" fails, and "[x] = y" is an assignment.
        std::string_view name;
        std::string_view value;
        if (!isPair(line, name, value)) {
            return fail("a case header must be followed by \"name = value\"");
        }
        if (!assignment(line, meaning)) {
            return false;
        }
        // The same bytes further down a case would be a case header: such a line is read
        // afresh each time, never taken from the line memo.
        if (std::size_t close = 0; isCaseHeader(line, close)) {
            meaning.Kind = TLineMeaning::TKind::Other;
        }
        return true;
    }
    case TReaderState::Assignments:
        if (std::size_t close = 0; isCaseHeader(line, close)) {
            return caseHeader(line, close, meaning);
        }
        return assignment(line, meaning);
    }
    return false;
}

bool TCollectionGrammar::resultsHeader(std::string_view line) {
    std::size_t close = 0;
    if (!isResultsHeader(line, close)) {
        return fail("expected the results header \"{ a | b }\"");
    }
    TStringArray pieces;
    SplitString(line.substr(1, close - 1), "|", pieces);
    for (const String& piece : pieces) {
        writer_.Result(Utf8Text(piece.view(), utf8_));
    }
    position_.State = TReaderState::FirstDefinition;
    return true;
}

bool TCollectionGrammar::firstDefinition(std::string_view line) {
    std::string_view name;
    std::string_view value;
    if (!isPair(line, name, value)) {
        return fail("expected the first value definition \"name = value\"");
    }
    if (value.empty()) {
        return fail("the first value definition has no value");
    }
    writer_.Definition(Utf8Text(name, utf8_), Utf8Text(value, utf8_));
    position_.State = TReaderState::Definitions;
    return true;
}

bool TCollectionGrammar::definition(std::string_view line) {
    if (std::size_t close = 0; isCaseHeader(line, close)) {
        TLineMeaning unused;
        return caseHeader(line, close, unused);
    }
    std::string_view name;
    std::string_view value;
    if (!isPair(line, name, value)) {
        return fail("expected a value definition \"name = value\" or a case header \"[result]\"");
    }
    // An empty value is added like any other.
    writer_.Definition(Utf8Text(name, utf8_), Utf8Text(value, utf8_));
    return true;
}

bool TCollectionGrammar::caseHeader(std::string_view line, std::size_t close,
                                    TLineMeaning& meaning) {
    if (close != line.size() - 1) {
        return fail("text after \"]\" in a case header");
    }
    // The result may be empty ("[ ]").
    writer_.CaseHeader(Utf8Text(Trim(line.substr(1, close - 1)), utf8_), meaning);
    position_.CaseLine = position_.Lines;
    position_.State = TReaderState::FirstAssignment;
    return true;
}

bool TCollectionGrammar::assignment(std::string_view line, TLineMeaning& meaning) {
    std::string_view name;
    std::string_view value;
    if (!isPair(line, name, value)) {
        return fail("expected \"name = value\" or a case header \"[result]\"");
    }
    writer_.Assignment(Utf8Text(name, utf8_), Utf8Text(value, utf8_), meaning);
    position_.State = TReaderState::Assignments;
    return true;
}

bool FinishReading(const TReaderPosition& Position, TProblem* Problem) {
    if (Position.Failed) {
        return false;
    }
    auto fail = [&Problem](std::size_t line, std::string_view reason) {
        if (Problem != nullptr) {
            Problem->Line = line;
            Problem->Reason = reason;
        }
        return false;
    };
    switch (Position.State) {
    case TReaderState::ResultsHeader:
        return fail(Position.Lines, "no results header");
    case TReaderState::FirstDefinition:
        return fail(Position.Lines, "no value definition");
    case TReaderState::Definitions:
        return fail(Position.Lines, "no case");
    case TReaderState::FirstAssignment:
        return fail(Position.CaseLine, "the last case has no assignment");
    case TReaderState::Assignments:
        return true;
    }
    return false;
}

bool IsPlainCaseHeader(std::string_view rawLine) {
    const std::string_view line = meaningfulPart(rawLine);
    std::size_t close = 0;
    return isCaseHeader(line, close) && close == line.size() - 1 &&
           line.find('=') == std::string_view::npos;
}

} // namespace BayesU
