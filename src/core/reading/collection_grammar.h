#pragma once

#include "case_writer.h"
#include "line_memo.h"
#include "problem.h"
#include "text_table.h"

#include <cstddef>
#include <string_view>

namespace BayesU {

// Where the reader stands in a collection file: the kind of line it expects next.
enum class TReaderState : unsigned char {
    ResultsHeader,   // 0: the first non-empty line
    FirstDefinition, // 1: "name = value" with a value
    Definitions,     // 2: more definitions, or the first case header
    FirstAssignment, // 3: the first assignment of the case just begun
    Assignments,     // 4: more assignments, or the next case header
};

// How far a reader got: its state, the lines it has read (every line counts), the line of
// the last case header, and whether a line failed.
struct TReaderPosition {
    TReaderState State = TReaderState::ResultsHeader;
    std::size_t Lines = 0;
    std::size_t CaseLine = 0;
    bool Failed = false;
};

// The grammar of a collection file, applied one line at a time; what the lines say goes to a
// TCaseWriter.
class TCollectionGrammar {
  public:
    TCollectionGrammar(TCaseWriter& writer, TProblem* problem, TReaderPosition start = {});

    // One line as the line reader hands it over (no line end, lone CRs already dropped).
    // False when the line fails: it stores nothing then, and the open case is stored. Meaning
    // tells what a case header or an assignment stood for.
    bool Line(std::string_view rawLine, TLineMeaning& meaning);
    // A line whose meaning an earlier line of the same bytes had. False, doing nothing, when
    // that meaning does not fit here (a case header where an assignment must come).
    // Inlined into the line reader's loop: most lines of a large file come this way.
    [[gnu::always_inline]] bool Known(const TLineMeaning& meaning) {
        if (meaning.Kind == TLineMeaning::TKind::CaseHeader) {
            if (position_.State != TReaderState::Assignments) {
                return false;
            }
            ++position_.Lines;
            position_.CaseLine = position_.Lines;
            position_.State = TReaderState::FirstAssignment;
        } else {
            ++position_.Lines;
            position_.State = TReaderState::Assignments;
        }
        writer_.Known(meaning);
        return true;
    }

    bool InCases() const noexcept { return position_.State >= TReaderState::FirstAssignment; }
    const TReaderPosition& Position() const noexcept { return position_; }

  private:
    bool fail(std::string_view reason);
    bool resultsHeader(std::string_view line);
    bool firstDefinition(std::string_view line);
    bool definition(std::string_view line);
    bool caseHeader(std::string_view line, std::size_t close, TLineMeaning& meaning);
    bool assignment(std::string_view line, TLineMeaning& meaning);

    TCaseWriter& writer_;
    TProblem* problem_;
    TReaderPosition position_;
    bool utf8_ = true; // the current line
};

// The end of the text after a reader reached Position: true when the last case has an
// assignment, otherwise Problem says what is missing.
bool FinishReading(const TReaderPosition& Position, TProblem* Problem);

// True for a line that is a case header with nothing after its "]" and no "=" at all: such a
// line starts a case wherever a case header may stand, and fails wherever one may not.
bool IsPlainCaseHeader(std::string_view rawLine);

} // namespace BayesU
