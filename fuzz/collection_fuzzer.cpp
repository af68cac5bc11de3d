// Feeds arbitrary bytes through the whole pipeline, from the reader to the score table, and
// aborts on anything that must never happen: a crash, a sanitizer report, or a result that
// breaks one of the rules below. An input that starts with the grow mark stands for a larger
// collection (tests/core/grown_input.h): hundreds or tens of thousands of values, results and
// cases, up to several megabytes, read in pieces like a large file.

#include "BayesU.h"
#include "collection_dump.h"
#include "collection_pieces.h"
#include "grown_input.h"
#include "literal_reference.h"
#include "record_pipeline.h"

#include <algorithm>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_set>

using namespace BayesU;
using namespace Records;

namespace {

[[noreturn]] void Fail(const char* what, const std::string& detail = {}) {
    std::fprintf(stderr, "collection_fuzzer: %s%s%s\n", what, detail.empty() ? "" : ": ",
                 detail.c_str());
    std::abort();
}

void Require(bool holds, const char* what, const std::string& detail = {}) {
    if (!holds) {
        Fail(what, detail);
    }
}

// Above this size the plain reader of the tests, which scans a value set's values for every
// definition, would take too long: one reader from the start in one piece stands for it.
constexpr std::size_t kMostBytesForPlainReader = std::size_t{256} << 10;
// The counts hold a number per value and result: a grown text of tens of thousands of both
// would need gigabytes to count, past the fuzzer's memory, though it reads in megabytes.
constexpr std::size_t kMostCountCells = std::size_t{16} << 20;

TPieceOptions OnePiece() {
    TPieceOptions options;
    options.ParallelBytes = std::size_t{1} << 40;
    return options;
}

bool IsEndOfTextReason(const std::string& reason) {
    return reason == "no results header" || reason == "no value definition" ||
           reason == "no case" || reason == "the last case has no assignment";
}

// The bytes of the first `lines` lines, each with its LF.
std::string_view FirstLines(std::string_view bytes, std::size_t lines) {
    std::size_t end = 0;
    for (std::size_t i = 0; i < lines; ++i) {
        const std::size_t lf = bytes.find('\n', end);
        if (lf == std::string_view::npos) {
            return bytes;
        }
        end = lf + 1;
    }
    return bytes.substr(0, end);
}

bool IsTrimmed(std::string_view text) {
    auto blank = [](char c) { return static_cast<unsigned char>(c) <= 32; };
    return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

// What the reader promises for every collection it builds, complete or not.
void CheckReaderGuarantees(const TValueCollection& collection) {
    for (const String& result : collection.Results) {
        Require(!result.empty() && IsTrimmed(result.view()), "a declared result is empty or "
                                                             "untrimmed");
    }
    std::unordered_set<std::string_view> setNames;
    for (const TValueSet& set : collection.ValueSets) {
        Require(!set.Name.empty() && IsTrimmed(set.Name.view()), "value set name");
        Require(setNames.insert(set.Name.lowered()).second, "two value sets of the same text",
                set.Name.str());
        std::unordered_set<std::string_view> values;
        for (const String& value : set.Values) {
            Require(IsTrimmed(value.view()), "untrimmed value", value.str());
            Require(values.insert(value.lowered()).second, "two values of the same text",
                    value.str());
        }
    }
    for (const TValueList& list : collection.ValueLists) {
        Require(IsTrimmed(list.Result.view()), "untrimmed case result");
        std::unordered_set<std::string_view> names;
        for (const TValueAssign& assign : list.Assigns) {
            Require(!assign.Name.empty() && IsTrimmed(assign.Name.view()) &&
                        IsTrimmed(assign.Value.view()),
                    "assignment text");
            Require(names.insert(assign.Name.lowered()).second,
                    "two assignments of the same name in one case", assign.Name.str());
        }
    }
}

// The collection always starts empty, and a failing line stores nothing: after a failure on
// line L the collection is exactly what the first L - 1 lines build, and reading the first L
// lines fails on that same line.
// A large text is read once less: whether a read starts empty does not depend on its size.
void CheckReader(std::string_view bytes, const TValueCollection& collection, bool complete,
                 const TProblem& problem, bool large) {
    const std::string dump = Dump(collection);
    if (!large) {
        TValueCollection fresh;
        TProblem freshProblem;
        Require(ReadCollection(bytes, fresh, &freshProblem) == complete, "a second read differs");
        Require(Dump(fresh) == dump, "the collection did not start empty");
        Require(freshProblem.Line == problem.Line && freshProblem.Reason == problem.Reason,
                "the problem did not start empty");
    }
    Require(complete == problem.Reason.empty(), "a problem exactly when incomplete",
            problem.Reason);
    CheckReaderGuarantees(collection);
    if (complete || IsEndOfTextReason(problem.Reason)) {
        return;
    }
    Require(problem.Line > 0, "a syntax failure without a line", problem.Reason);

    TValueCollection before;
    ReadCollection(FirstLines(bytes, problem.Line - 1), before);
    Require(Dump(before) == dump, "the failing line stored something, or a later one did",
            "line " + std::to_string(problem.Line));

    TValueCollection through;
    TProblem throughProblem;
    Require(!ReadCollection(FirstLines(bytes, problem.Line), through, &throughProblem),
            "the failing line alone does not fail");
    Require(throughProblem.Line == problem.Line && throughProblem.Reason == problem.Reason,
            "the failing line alone fails differently", throughProblem.Reason);
    Require(Dump(through) == dump, "the failing line alone stores something");
}

bool SameCounts(const TResults& a, const TResults& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].Count != b[k].Count || a[k].Name.view() != b[k].Name.view()) {
            return false;
        }
    }
    return true;
}

bool SameCounts(const std::vector<TResultCount>& a, const std::vector<TResultCount>& b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(),
                      [](TResultCount x, TResultCount y) { return x.Count == y.Count; });
}

bool SameKnowledgeBase(const TKnowledgeBase& a, const TKnowledgeBase& b) {
    if (!SameCounts(a.Results, b.Results) || a.Entries.size() != b.Entries.size()) {
        return false;
    }
    for (std::size_t i = 0; i < a.Entries.size(); ++i) {
        const TEntry& x = a.Entries[i];
        const TEntry& y = b.Entries[i];
        if (x.Name.view() != y.Name.view() || x.Values.size() != y.Values.size()) {
            return false;
        }
        for (std::size_t j = 0; j < x.Values.size(); ++j) {
            if (x.Values[j].Name.view() != y.Values[j].Name.view() ||
                !SameCounts(x.Values[j].Results, y.Values[j].Results)) {
                return false;
            }
        }
    }
    return true;
}

void CheckKnowledgeBase(const TValueCollection& collection, const TKnowledgeBase& kb) {
    const std::size_t results = collection.Results.size();
    Require(kb.Results.size() == results, "result counts do not parallel the results");
    Require(kb.Entries.size() == collection.ValueSets.size(), "entries do not parallel the sets");
    for (std::size_t i = 0; i < kb.Entries.size(); ++i) {
        const TEntry& entry = kb.Entries[i];
        Require(entry.Values.size() == collection.ValueSets[i].Values.size(),
                "values do not parallel the set's values");
        for (std::size_t k = 0; k < results; ++k) {
            std::uint64_t sum = 0;
            for (const TValue& value : entry.Values) {
                Require(value.Results.size() == results, "value counts do not parallel results");
                sum += value.Results[k].Count;
            }
            Require(sum == kb.Results[k].Count, "the counts over an entry's values do not add up",
                    entry.Name.str() + " / " + kb.Results[k].Name.str() + ": " +
                        std::to_string(sum) + " against " + std::to_string(kb.Results[k].Count));
        }
    }
}

struct Decimal {
    std::string digits; // significant digits without trailing zeros; "0" for zero
    long exponent = 0;  // of the first digit
};

// The exact decimal digits of P > 0, rounded half up to 15 significant digits. 41 digits
// printed by printf decide the rounding unless digits 17 to 41 are all 0 or all 9, where
// printf's own rounding could hide a tie; then every digit of the exact expansion is printed.
Decimal Rounded15(long double P) {
    auto print = [P](int precision) {
        std::string text(static_cast<std::size_t>(precision) + 32, '\0');
        const int written = std::snprintf(text.data(), text.size(), "%.*Le", precision, P);
        text.resize(static_cast<std::size_t>(written));
        return text;
    };
    std::string text = print(40);
    auto digitsOf = [](const std::string& printed, Decimal& out) {
        const std::size_t e = printed.find('e');
        std::string digits;
        for (std::size_t i = 0; i < e; ++i) {
            if (printed[i] >= '0' && printed[i] <= '9') {
                digits.push_back(printed[i]);
            }
        }
        out.exponent = std::strtol(printed.c_str() + e + 1, nullptr, 10);
        return digits;
    };
    Decimal exact;
    std::string digits = digitsOf(text, exact);
    const std::string beyond = digits.substr(16);
    if (beyond.find_first_not_of('0') == std::string::npos ||
        beyond.find_first_not_of('9') == std::string::npos) {
        // A long double's exact expansion never has more than about 16500 significant digits.
        digits = digitsOf(print(17000), exact);
    }
    std::string kept = digits.substr(0, 15);
    if (digits[15] >= '5') {
        std::size_t i = kept.size();
        while (i > 0 && kept[i - 1] == '9') {
            kept[--i] = '0';
        }
        if (i == 0) {
            kept.insert(kept.begin(), '1');
            kept.pop_back();
            ++exact.exponent;
        } else {
            ++kept[i - 1];
        }
    }
    while (kept.size() > 1 && kept.back() == '0') {
        kept.pop_back();
    }
    exact.digits = kept;
    return exact;
}

// Reads a product text back as digits and an exponent, without any rounding; false when the
// text is not in one of the two notations.
bool ParseProduct(const std::string& text, Decimal& out, bool& scientific) {
    std::string mantissa = text;
    long power = 0;
    scientific = false;
    if (const std::size_t e = text.find('E'); e != std::string::npos) {
        scientific = true;
        mantissa = text.substr(0, e);
        std::string exponent = text.substr(e + 1);
        const bool negative = !exponent.empty() && exponent[0] == '-';
        if (negative) {
            exponent.erase(0, 1);
        }
        if (exponent.empty() || exponent.find_first_not_of("0123456789") != std::string::npos ||
            (exponent.size() > 1 && exponent[0] == '0') || exponent.size() > 6) {
            return false;
        }
        power = std::strtol(exponent.c_str(), nullptr, 10) * (negative ? -1 : 1);
    }
    const std::size_t dot = mantissa.find('.');
    std::string whole = mantissa.substr(0, dot);
    std::string fraction = dot == std::string::npos ? "" : mantissa.substr(dot + 1);
    if (whole.empty() || (dot != std::string::npos && fraction.empty()) ||
        (whole + fraction).find_first_not_of("0123456789") != std::string::npos ||
        (whole.size() > 1 && whole[0] == '0') || (!fraction.empty() && fraction.back() == '0')) {
        return false;
    }
    const std::string all = whole + fraction;
    const std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        out = {"0", 0};
        return true;
    }
    out.digits = all.substr(first);
    while (out.digits.size() > 1 && out.digits.back() == '0') {
        out.digits.pop_back();
    }
    out.exponent = static_cast<long>(whole.size()) - 1 - static_cast<long>(first) + power;
    if (scientific && whole.size() != 1) {
        return false;
    }
    return true;
}

// Rounded15 of every product met so far: most results of a large collection share a few
// products (1 for the results without cases), whose exact digits need not be printed again.
using RoundedProducts = std::map<long double, Decimal>;

void CheckProductText(long double P, const std::string& text, RoundedProducts& rounded) {
    Require(std::isfinite(P) && P >= 0, "a product is not finite or is negative", text);
    Decimal shown;
    bool scientific = false;
    Require(ParseProduct(text, shown, scientific), "a product text in no notation", text);
    if (P == 0) {
        Require(text == "0", "zero not shown as 0", text);
        return;
    }
    auto known = rounded.find(P);
    if (known == rounded.end()) {
        known = rounded.emplace(P, Rounded15(P)).first;
    }
    const Decimal& expected = known->second;
    Require(shown.digits == expected.digits && shown.exponent == expected.exponent,
            "a product text is not its product to 15 digits",
            text + " against " + expected.digits + "E" + std::to_string(expected.exponent));
    const bool fixed = expected.exponent >= -4 && expected.exponent < 15;
    Require(scientific != fixed, "a product text in the wrong notation", text);
    // Read back with the C library as well, so that the parse above cannot drift from what a
    // reader of the text sees.
    const long double back = std::strtold(text.c_str(), nullptr);
    Require(std::fabs(back - P) <= 5e-15L * P, "a product text reads back far off", text);
}

void CheckScoreTable(const TResultLists& lists, const TValueSets& sets, const TChosens& chosens,
                     const TScoreTable& table) {
    RoundedProducts rounded;
    std::size_t rated = 0;
    for (const TChosen& chosen : chosens) {
        rated += chosen.Rating > 0 ? 1 : 0;
    }
    Require(table.ColumnCount == rated + 2, "column count");
    Require(table.RowCount == lists.size() + 1, "row count");
    Require(table.Cells.size() == table.ColumnCount * table.RowCount, "cell count");
    Require(table.Products.size() == lists.size(), "product count");
    for (std::size_t j = 0; j < lists.size(); ++j) {
        const std::uint32_t N = lists[j].Count;
        std::size_t column = 1;
        for (std::size_t k = 0; k < sets.size(); ++k) {
            const unsigned r = chosens[k].Rating;
            if (r == 0) {
                continue;
            }
            const std::uint32_t n = lists[j].EntryCounts[k].Count;
            Require(n <= N, "a value counted more often than its result");
            const TScoreCell& cell = table.cell(column++, j + 1);
            Require(cell.HasWeight, "a factor cell without a weight");
            Require((cell.Weight == 0) == (n == 0 || N == 0),
                    "a weight is 0 other than exactly when n or N is 0", cell.Text);
            if (N > 0) {
                Require(cell.Weight == static_cast<std::int64_t>(r) * n, "weight is not r * n",
                        cell.Text);
            }
            Require(cell.Text ==
                        std::to_string(r) + " * " + std::to_string(n) + " / " + std::to_string(N),
                    "factor text", cell.Text);
        }
        CheckProductText(table.Products[j], table.cell(table.ColumnCount - 1, j + 1).Text, rounded);
    }
}

// The same text read in pieces, cut near places the bytes choose, gives what one reader from
// the start gave; so does the plain reader of the tests, which a large text was read without.
// Compact keeps the text as read in pieces, AsRead its cases counted as they were read.
void CheckPiecesAndPlainReader(std::string_view bytes, const std::uint8_t* data,
                               std::size_t dataSize, const TValueCollection& collection,
                               bool complete, const TProblem& problem, TCompactCollection& compact,
                               TCaseTally& asRead) {
    const std::string dump = Dump(collection);
    auto same = [&](bool otherComplete, const TProblem& otherProblem, const std::string& other,
                    const char* what) {
        Require(otherComplete == complete && otherProblem.Line == problem.Line &&
                    otherProblem.Reason == problem.Reason && other == dump,
                what,
                "line " + std::to_string(problem.Line) + " against " +
                    std::to_string(otherProblem.Line) + ", " + otherProblem.Reason);
    };
    TPieceOptions options;
    const std::size_t size = bytes.size();
    if (size > 0 && dataSize > 0) {
        options.Targets = {(data[0] * 131u + data[dataSize - 1]) * 7919u % (size + 1), size / 2,
                           (data[dataSize / 3] * 257u) * 7919u % (size + 1)};
    }
    TProblem piecesProblem;
    const bool piecesComplete =
        ReadPieces(TMemorySource(bytes), compact, &piecesProblem, options, &asRead);
    TValueCollection inPieces;
    Materialize(compact, inPieces);
    same(piecesComplete, piecesProblem, Dump(inPieces), "reading in pieces differs");

    if (size > kMostBytesForPlainReader) {
        return; // the collection was read in one piece
    }
    TValueCollection plain;
    TProblem plainProblem;
    const bool plainComplete = Literal::ReadCollection(bytes, plain, &plainProblem);
    same(plainComplete, plainProblem, Dump(plain), "the plain reader differs");
}

// The check and the count over the compact cases give what the record pipeline's
// CheckCollection and BuildKnowledgeBase give over the records, and the case codes agree.
// With AsRead, the counts made while reading give the same, and are used when usable.
void CheckCompactCheckAndCount(const TCompactCollection& compact,
                               const TValueCollection& collection,
                               const TCaseTally* asRead = nullptr) {
    TDefinitions definitions;
    MaterializeDefinitions(compact, definitions);
    TKnowledgeBase counted;
    TProblem problem;
    const bool usable = CheckAndCount(compact, definitions, counted, &problem);
    if (asRead != nullptr) {
        TKnowledgeBase countedAsRead;
        TProblem problemAsRead;
        Require(CheckAndCount(compact, definitions, *asRead, countedAsRead, &problemAsRead) ==
                        usable &&
                    problemAsRead.Reason == problem.Reason,
                "the check of the counts made while reading differs", problemAsRead.Reason);
        Require(!usable || SameKnowledgeBase(countedAsRead, counted),
                "the counts made while reading differ");
        Require(!usable || !asRead->LaidOut() || asRead->Clean(compact.CaseCount()),
                "a usable collection was counted again over its rows");
    }
    TProblem expectedProblem;
    Require(usable == CheckCollection(collection, &expectedProblem) &&
                problem.Reason == expectedProblem.Reason,
            "the compact check differs", problem.Reason + " against " + expectedProblem.Reason);
    const TCaseCodes codes = EncodeCases(compact);
    const TCaseCodes expected = EncodeCases(collection);
    Require(codes.CaseCount() == expected.CaseCount() &&
                codes.ValueSetCount() == expected.ValueSetCount(),
            "case codes differ in size");
    for (std::size_t c = 0; c < codes.CaseCount(); ++c) {
        Require(codes.ResultOf(c) == expected.ResultOf(c), "a case's result code differs");
        for (std::size_t s = 0; s < codes.ValueSetCount(); ++s) {
            Require(codes.ValueOf(c, s) == expected.ValueOf(c, s), "a case's value code differs");
        }
    }
    if (usable) {
        TKnowledgeBase kb;
        BuildKnowledgeBase(collection, kb);
        Require(SameKnowledgeBase(counted, kb), "the compact count differs");
    }
}

// Keeps the literal comparison, which is quadratic and worse, to small collections.
bool SmallEnoughForLiteral(const TValueCollection& collection) {
    std::size_t values = 0;
    std::size_t assigns = 0;
    for (const TValueSet& set : collection.ValueSets) {
        values += set.Values.size();
    }
    for (const TValueList& list : collection.ValueLists) {
        assigns += list.Assigns.size();
    }
    return values * collection.Results.size() * assigns < 200000;
}

// How many counts the knowledge base of Collection holds: one per value and result.
std::size_t CountCells(const TValueCollection& collection) {
    std::size_t values = 0;
    for (const TValueSet& set : collection.ValueSets) {
        values += set.Values.size();
    }
    return values * collection.Results.size();
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::optional<std::string> grown =
        Testing::Grown(std::string_view(reinterpret_cast<const char*>(data), size));
    const std::string_view bytes =
        grown ? std::string_view(*grown)
              : std::string_view(reinterpret_cast<const char*>(data), size);

    // Something in every part, so that a reader that fails to empty it shows.
    TValueCollection collection;
    collection.Results = {"stale", "old"};
    collection.ValueSets = {{"stale", {"a", "b"}}};
    collection.ValueLists = {{{{"stale", "a"}}, "old"}};
    TProblem problem{7, "stale"};
    // A large text skips the checks that only repeat work whose outcome does not depend on
    // the size, so that it stays within the fuzzer's time for one input: it is read in one
    // piece and in pieces only.
    const bool large = bytes.size() > kMostBytesForPlainReader;
    bool complete = false;
    if (large) {
        TCompactCollection whole;
        complete = ReadPieces(TMemorySource(bytes), whole, &problem, OnePiece());
        Materialize(whole, collection);
    } else {
        complete = ReadCollection(bytes, collection, &problem);
    }
    CheckReader(bytes, collection, complete, problem, large);
    TCompactCollection inPieces;
    TCaseTally asRead;
    CheckPiecesAndPlainReader(bytes, data, size, collection, complete, problem, inPieces, asRead);
    if (!complete || CountCells(collection) > kMostCountCells) {
        return 0;
    }
    // Counted side by side in the runs of the pieces, and in one run.
    CheckCompactCheckAndCount(inPieces, collection, &asRead);
    if (!large) {
        TCompactCollection whole;
        ReadCollection(bytes, whole);
        CheckCompactCheckAndCount(whole, collection);
    }

    TProblem checkProblem;
    const bool usable = CheckCollection(collection, &checkProblem);
    Require(large || usable == CheckCollection(collection), "the check depends on its problem");
    Require(usable == checkProblem.Reason.empty(), "a check problem exactly when refused");
    if (!usable) {
        return 0;
    }

    TKnowledgeBase kb;
    BuildKnowledgeBase(collection, kb);
    CheckKnowledgeBase(collection, kb);
    if (SmallEnoughForLiteral(collection)) {
        TKnowledgeBase literal;
        Literal::BuildKnowledgeBase(collection, literal);
        Require(SameKnowledgeBase(kb, literal), "the counts differ from the literal counting");
    }
    if (!large) {
        TKnowledgeBase reused = kb;
        reused.Entries.pop_back();
        reused.Results.push_back({5, "extra"});
        BuildKnowledgeBase(collection, reused);
        Require(SameKnowledgeBase(kb, reused), "a knowledge base kept something of its past");
    }

    TChosens chosens = DefaultChosens(kb);
    const TValueAssigns chosen = ChosenAssigns(collection, chosens);
    TResultLists lists;
    Require(SelectCaseResults(kb, chosen, lists), "the first values were not selected");
    Require(lists.size() == kb.Results.size(), "one result list per result");
    for (std::size_t r = 0; r < lists.size(); ++r) {
        Require(lists[r].Count == kb.Results[r].Count, "result list count");
        Require(lists[r].EntryCounts.size() == kb.Entries.size(), "entry counts size");
        for (std::size_t i = 0; i < kb.Entries.size(); ++i) {
            Require(lists[r].EntryCounts[i].Count == kb.Entries[i].Values[0].Results[r].Count,
                    "a selected count is not the first value's count");
        }
    }

    // Ratings of 0, 1 or 2 from the bytes, so that the fuzzer steers them too.
    for (std::size_t k = 0; k < chosens.size(); ++k) {
        chosens[k].Rating = static_cast<std::uint8_t>(data[(k * 31 + size / 2) % size] % 3);
    }
    const TScoreTable table = BuildScoreTable(lists, collection.ValueSets, chosens, ".");
    CheckScoreTable(lists, collection.ValueSets, chosens, table);
    return 0;
}
