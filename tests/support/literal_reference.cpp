/*
 * Reads a collection's bytes, counts its cases and selects counts for chosen values, by plain
 * loops over the records with no index or cache. Reading splits the bytes into lines and feeds
 * them to a state machine that fills the collection; counting scans the cases again for each
 * result and each value; selection then copies the counts of the chosen values out of the
 * knowledge base. Names, and the values in counting and selection, are matched with SameText, so
 * the three steps agree on which texts are equal.
 */
#include "literal_reference.h"

#include "encoding.h"
#include "text_rules.h"

#include <string>
#include <vector>

namespace Literal {

using namespace BayesU;
using Records::TValueCollection;
using Records::TValueList;

void BuildKnowledgeBase(const TValueCollection& Collection, TKnowledgeBase& KnowledgeBase) {
    KnowledgeBase = {};
    const TStringArray& results = Collection.Results;

    KnowledgeBase.Results.resize(results.size());
    for (std::size_t k = 0; k < results.size(); ++k) {
        KnowledgeBase.Results[k].Name = results[k];
        KnowledgeBase.Results[k].Count = 0;
        for (const TValueList& valueList : Collection.ValueLists) {
            // Each result scans all cases by itself, so two results with the same text would both
            // get the full count.
            if (SameText(valueList.Result, results[k])) {
                ++KnowledgeBase.Results[k].Count;
            }
        }
    }

    KnowledgeBase.Entries.resize(Collection.ValueSets.size());
    for (std::size_t i = 0; i < Collection.ValueSets.size(); ++i) {
        const TValueSet& set = Collection.ValueSets[i];
        TEntry& entry = KnowledgeBase.Entries[i];
        entry.Name = set.Name;
        entry.Values.resize(set.Values.size());
        for (std::size_t j = 0; j < set.Values.size(); ++j) {
            TValue& value = entry.Values[j];
            value.Name = set.Values[j];
            value.Results.resize(results.size());
            for (std::size_t k = 0; k < results.size(); ++k) {
                value.Results[k].Count = 0;
                for (const TValueList& valueList : Collection.ValueLists) {
                    if (!SameText(valueList.Result, results[k])) {
                        continue;
                    }
                    for (const TValueAssign& assign : valueList.Assigns) {
                        if (SameText(assign.Name, entry.Name) &&
                            SameText(assign.Value, value.Name)) {
                            ++value.Results[k].Count;
                            // A case counts at most once for a value, even if a hand-built case
                            // repeats the same assignment.
                            break;
                        }
                    }
                }
            }
        }
    }
}

// Succeeds only if every entry finds a chosen assignment with its name and one of its values. On a
// false return the lists keep what was filled before the entry that failed.
bool SelectCaseResults(const TKnowledgeBase& KnowledgeBase, const TValueAssigns& Chosen,
                       TResultLists& ResultLists) {
    ResultLists.clear();
    bool matched = false;
    if (KnowledgeBase.Entries.empty()) {
        return false;
    }
    for (std::size_t i = 0; i < KnowledgeBase.Entries.size(); ++i) {
        const TEntry& entry = KnowledgeBase.Entries[i];
        // Reset for each entry, so a match for an earlier entry cannot stand in for this one.
        matched = false;
        for (const TValueAssign& assign : Chosen) {
            if (!SameText(assign.Name, entry.Name)) {
                continue;
            }
            for (const TValue& value : entry.Values) {
                if (!SameText(value.Name, assign.Value)) {
                    continue;
                }
                // The lists are sized at the first match, with one EntryCounts place per entry;
                // later matches find the size right and leave earlier counts alone.
                if (ResultLists.size() != value.Results.size()) {
                    ResultLists.resize(value.Results.size());
                    for (std::size_t r = 0; r < ResultLists.size(); ++r) {
                        ResultLists[r].EntryCounts.assign(KnowledgeBase.Entries.size(), {});
                        ResultLists[r].Count = KnowledgeBase.Results[r].Count;
                        ResultLists[r].Name = KnowledgeBase.Results[r].Name;
                    }
                }
                for (std::size_t r = 0; r < ResultLists.size(); ++r) {
                    // The loops do not stop at a match, so when Chosen names an entry twice with
                    // known values, the later one overwrites the counts.
                    ResultLists[r].EntryCounts[i].Count = value.Results[r].Count;
                    ResultLists[r].EntryCounts[i].Name = entry.Name;
                }
                matched = true;
            }
        }
        if (!matched) {
            return false;
        }
    }
    return true;
}

} // namespace Literal

namespace Literal {

using namespace BayesU;
using Records::TValueCollection;
using Records::TValueList;

namespace {

std::string_view trimmed(std::string_view text) {
    // Without the cast, bytes from 0x80 up would be negative where char is signed and would be
    // trimmed as blanks.
    while (!text.empty() && static_cast<unsigned char>(text.front()) <= 32) {
        text.remove_prefix(1);
    }
    while (!text.empty() && static_cast<unsigned char>(text.back()) <= 32) {
        text.remove_suffix(1);
    }
    return text;
}

// The lines of the text: it ends at the first Ctrl+Z, a byte-order mark at its start is
// skipped, lines end at LF and every CR is dropped; a last line without LF counts if it has
// any byte, the mark's included.
std::vector<std::string> linesOf(std::string_view bytes) {
    // Without a Ctrl+Z, find gives npos and substr keeps the whole text.
    bytes = bytes.substr(0, bytes.find('\x1A'));
    const bool marked = bytes.starts_with("\xEF\xBB\xBF");
    if (marked) {
        bytes.remove_prefix(3);
    }
    std::vector<std::string> lines;
    std::string line;
    // A last line of CRs alone is still a line, and so is a mark alone.
    bool lineHasBytes = marked;
    for (const char c : bytes) {
        if (c == '\n') {
            lines.push_back(line);
            line.clear();
            lineHasBytes = false;
            continue;
        }
        lineHasBytes = true;
        if (c != '\r') {
            line.push_back(c);
        }
    }
    // "a\nb" gives two lines and "a\n" only one, which matters because the number of lines is
    // reported in end-of-file problems.
    if (lineHasBytes) {
        lines.push_back(line);
    }
    return lines;
}

// States: 0 awaits the results header, 1 the first value definition, 2 more definitions or the
// first case, 3 a case's first assignment, 4 more assignments or the next case. Only state 4 is a
// complete collection at the end of the input.
class Reader {
  public:
    Reader(TValueCollection& collection, TProblem* problem)
        : collection_(collection), problem_(problem) {}

    bool read(std::string_view bytes) {
        const std::vector<std::string> lines = linesOf(bytes);
        for (std::size_t i = 0; i < lines.size(); ++i) {
            lineNumber_ = i + 1;
            std::string_view line = lines[i];
            // Comments go before trimming, so a line holding only a comment becomes empty and is
            // skipped, though it still counts in the line numbers.
            line = trimmed(line.substr(0, line.find("//")));
            if (line.empty()) {
                continue;
            }
            // The encoding is decided for each line after its comment is cut, so a stray byte in a
            // comment does not change how the line's texts are converted.
            utf8_ = IsValidUtf8(line);
            if (!step(line)) {
                return false;
            }
        }
        switch (state_) {
        case 0:
            return fail(lines.size(), "no results header");
        case 1:
            return fail(lines.size(), "no value definition");
        case 2:
            return fail(lines.size(), "no case");
        case 3:
            // Points at the open case's header, not at the end of the file like the other end
            // problems.
            return fail(caseLine_, "the last case has no assignment");
        default:
            return true;
        }
    }

  private:
    bool fail(std::size_t line, std::string_view reason) {
        if (problem_ != nullptr) {
            problem_->Line = line;
            problem_->Reason = reason;
        }
        return false;
    }
    bool fail(std::string_view reason) { return fail(lineNumber_, reason); }

    String text(std::string_view bytes) const {
        return utf8_ ? String(bytes) : String(Windows1252ToUtf8(bytes));
    }

    static bool pair(std::string_view line, std::string_view& name, std::string_view& value) {
        const std::size_t equals = line.find('=');
        // The first "=" splits, so "a = b = c" has the value "b = c". The line comes trimmed, so
        // an "=" past index 0 guarantees a name; the value may be empty.
        if (equals == std::string_view::npos || equals == 0) {
            return false;
        }
        name = trimmed(line.substr(0, equals));
        value = trimmed(line.substr(equals + 1));
        return true;
    }

    static bool caseHeader(std::string_view line) {
        // The first "]" must be at index 2 or later: "[]" is no case header, while "[ ]" is one
        // with an empty result. Reading front() relies on read skipping empty lines.
        return line.front() == '[' && line.find(']') != std::string_view::npos &&
               line.find(']') >= 2;
    }

    bool step(std::string_view line) {
        std::string_view name;
        std::string_view value;
        switch (state_) {
        case 0: {
            const std::size_t bar = line.find('|');
            const std::size_t close = line.find('}');
            // The first "}" must also be the last character, and a bar must come before it. In "{
            // a | b }" it is at index 8, so the 7 characters between the braces are split.
            if (line.front() != '{' || bar == std::string_view::npos ||
                close == std::string_view::npos || close < bar || close != line.size() - 1) {
                return fail("expected the results header \"{ a | b }\"");
            }
            TStringArray pieces;
            SplitString(line.substr(1, close - 1), "|", pieces);
            for (const String& piece : pieces) {
                collection_.Results.push_back(text(piece.view()));
            }
            state_ = 1;
            return true;
        }
        case 1:
            if (!pair(line, name, value)) {
                return fail("expected the first value definition \"name = value\"");
            }
            // Only the first definition is refused for an empty value; state 2 passes an empty one
            // on to define.
            if (value.empty()) {
                return fail("the first value definition has no value");
            }
            define(text(name), text(value));
            state_ = 2;
            return true;
        case 2:
            // Tested before the pair, so "[a=b]" here is a case header and not a definition.
            if (caseHeader(line)) {
                return newCase(line);
            }
            if (!pair(line, name, value)) {
                return fail(
                    "expected a value definition \"name = value\" or a case header \"[result]\"");
            }
            define(text(name), text(value));
            return true;
        case 3:
            // No case header is tried here: "[x]" fails for lack of "=", while "[a=b]" is taken as
            // the name "[a" with the value "b]".
            if (!pair(line, name, value)) {
                return fail("a case header must be followed by \"name = value\"");
            }
            assign(text(name), text(value));
            state_ = 4;
            return true;
        default:
            if (caseHeader(line)) {
                return newCase(line);
            }
            if (!pair(line, name, value)) {
                return fail("expected \"name = value\" or a case header \"[result]\"");
            }
            assign(text(name), text(value));
            return true;
        }
    }

    bool newCase(std::string_view line) {
        const std::size_t close = line.find(']');
        if (close != line.size() - 1) {
            return fail("text after \"]\" in a case header");
        }
        // The case is added with no assignments yet; assign fills the last list, so it may run
        // only after this.
        collection_.ValueLists.push_back({{}, text(trimmed(line.substr(1, close - 1)))});
        caseLine_ = lineNumber_;
        state_ = 3;
        return true;
    }

    void define(const String& name, const String& value) {
        for (TValueSet& set : collection_.ValueSets) {
            if (SameText(set.Name, name)) {
                // A repeated name extends the first set of that name, which keeps its original
                // spelling, and a value already found there is dropped.
                if (!IsInStringArray(value, set.Values)) {
                    set.Values.push_back(value);
                }
                return;
            }
        }
        collection_.ValueSets.push_back({name, {value}});
    }

    void assign(const String& name, const String& value) {
        Records::TCaseAssigns& assigns = collection_.ValueLists.back().Assigns;
        for (TValueAssign& assign : assigns) {
            if (SameText(assign.Name, name)) {
                // A repeated name within a case replaces the value in place: the last value wins,
                // at the first one's position.
                assign.Value = value;
                return;
            }
        }
        assigns.push_back({name, value});
    }

    TValueCollection& collection_;
    TProblem* problem_;
    int state_ = 0;
    std::size_t lineNumber_ = 0;
    std::size_t caseLine_ = 0;
    bool utf8_ = true;
};

} // namespace

bool ReadCollection(std::string_view Bytes, TValueCollection& Collection, TProblem* Problem) {
    Collection = {};
    if (Problem != nullptr) {
        *Problem = {};
    }
    // A new Reader for each call starts in state 0. After a refusal, Collection still holds what
    // was read before it.
    return Reader(Collection, Problem).read(Bytes);
}

} // namespace Literal
