#include "check_count.h"

#include <limits>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

namespace BayesU {

namespace {

constexpr std::uint32_t kNone = TCompactCollection::None;

bool refuse(TProblem* Problem, std::string reason) {
    if (Problem != nullptr) {
        Problem->Reason = std::move(reason);
    }
    return false;
}

std::string caseLabel(std::size_t index) {
    return "case " + std::to_string(index + 1);
}

// Where each code's counts lie in the tally: per result code and, per value set, per value
// code its place (TCaseTally), the place of undeclared texts for codes of no declared text.
struct Places {
    std::uint32_t undeclaredResult = 0;
    std::uint32_t missingValue = 0;
    std::vector<std::uint32_t> result;
    std::vector<std::vector<std::uint32_t>> value;
};

Places placesOf(const TCompactCollection& compact, const TCaseTally& tally) {
    Places places;
    places.undeclaredResult = tally.ResultPlace(kNone);
    places.missingValue = tally.MissingPlace();
    for (const std::uint32_t declared : compact.ResultVariants.Declared) {
        places.result.push_back(tally.ResultPlace(declared));
    }
    for (std::size_t s = 0; s < compact.Sets.size(); ++s) {
        std::vector<std::uint32_t>& place = places.value.emplace_back();
        for (const std::uint32_t declared : compact.ValueVariants[s].Declared) {
            place.push_back(tally.ValuePlace(s, declared));
        }
    }
    return places;
}

// A failing case stops the count; what it counted so far is of no use then, so each case is
// checked and counted in one pass. One loop per code width, so that the loop reads the rows
// as they lie (docs/performance.md, "compact cases").
template <class Code>
std::size_t tally(const Code* rows, std::size_t caseCount, const Places& places,
                  TCaseTally& counts) {
    const std::size_t sets = places.value.size();
    const std::size_t stride = sets + 1;
    std::vector<std::uint32_t> at(stride);
    for (std::size_t c = 0; c < caseCount; ++c) {
        const Code* row = rows + c * stride;
        const std::uint32_t result = row[0];
        if (result >= places.result.size() || places.result[result] == places.undeclaredResult) {
            return c;
        }
        at[0] = places.result[result];
        for (std::size_t s = 0; s < sets; ++s) {
            const std::vector<std::uint32_t>& place = places.value[s];
            const std::uint32_t code = row[s + 1];
            if (code >= place.size() || place[code] == places.missingValue) {
                return c;
            }
            at[s + 1] = place[code];
        }
        counts.Add(at.data());
    }
    return caseCount;
}

std::size_t tallyRun(const TCodeRows& rows, std::size_t k, const Places& places,
                     TCaseTally& counts) {
    const std::uint8_t* bytes = rows.RunBytes(k);
    const std::size_t count = rows.RunRows(k);
    switch (rows.Width()) {
    case 1:
        return tally(bytes, count, places, counts);
    case 2:
        return tally(reinterpret_cast<const std::uint16_t*>(bytes), count, places, counts);
    default:
        return tally(reinterpret_cast<const std::uint32_t*>(bytes), count, places, counts);
    }
}

// Why case c fails the check.
std::string caseProblem(const TCompactCollection& compact, std::size_t c) {
    const TTextTable& texts = compact.Texts;
    const std::uint32_t result = compact.Rows->Get(c, 0);
    if (compact.ResultVariants.Declared[result] == kNone) {
        return caseLabel(c) + " has the undeclared result " +
               QuotedText(texts.Text(compact.ResultVariants.Texts[result]));
    }
    for (std::size_t s = 0; s < compact.Sets.size(); ++s) {
        const std::string_view name = texts.Text(compact.Sets[s].Name);
        const std::uint32_t code = compact.Rows->Get(c, s + 1);
        if (code == TCodeRows::Missing) {
            return caseLabel(c) + " has no value for " + QuotedText(name);
        }
        if (compact.ValueVariants[s].Declared[code] == kNone) {
            return caseLabel(c) + " gives " + QuotedText(name) + " the undeclared value " +
                   QuotedText(texts.Text(compact.ValueVariants[s].Texts[code]));
        }
    }
    return {};
}

// Why the definitions alone make the collection unusable, or nothing when they do not.
std::optional<std::string> definitionsProblem(const TCompactCollection& compact) {
    if (compact.Results.size() < 2) {
        return "fewer than two results";
    }
    if (compact.Sets.empty()) {
        return "no value set";
    }
    if (compact.CaseCount() == 0) {
        return "no case";
    }
    for (std::size_t k = 0; k < compact.Sets.size(); ++k) {
        if (compact.Sets[k].Name == 0) {
            return "value set " + std::to_string(k + 1) + " has no name";
        }
        if (compact.Sets[k].Values.size() < 2) {
            return "value set " + QuotedText(compact.Texts.Text(compact.Sets[k].Name)) +
                   " has fewer than two values";
        }
    }
    return std::nullopt;
}

// Checks and counts every run of rows into Counts, or says why the first failing case fails.
// The runs are the pieces of a parallel read: they are counted side by side too, the first
// into Counts and each other one into a tally of its own, which is added in and let go before
// the knowledge base is built (a tally holds a count per value and result).
std::optional<std::string> countRuns(const TCompactCollection& compact, TCaseTally& counts,
                                     const TThreadStarter& start) {
    const Places places = placesOf(compact, counts);
    const TCodeRows& rows = *compact.Rows;
    const std::size_t runs = rows.RunCount();
    std::vector<TCaseTally> tallies(runs > 1 ? runs - 1 : 0, counts);
    std::vector<std::size_t> passed(runs, 0);
    FanOut(
        runs,
        [&](std::size_t k) {
            passed[k] = tallyRun(rows, k, places, k == 0 ? counts : tallies[k - 1]);
        },
        start);
    for (std::size_t k = 0; k < runs; ++k) {
        if (passed[k] != rows.RunRows(k)) {
            return caseProblem(compact, rows.RunFirst(k) + passed[k]);
        }
        if (k > 0) {
            counts.AddTally(tallies[k - 1]);
        }
    }
    return std::nullopt;
}

} // namespace

bool CheckAndCount(const TCompactCollection& Compact, const TDefinitions& Definitions,
                   TKnowledgeBase& KnowledgeBase, TProblem* Problem, const TThreadStarter& Start) {
    return CheckAndCount(Compact, Definitions, TCaseTally(), KnowledgeBase, Problem, Start);
}

bool CheckAndCount(const TCompactCollection& Compact, const TDefinitions& Definitions,
                   const TCaseTally& Counted, TKnowledgeBase& KnowledgeBase, TProblem* Problem,
                   const TThreadStarter& Start) {
    if (Problem != nullptr) {
        *Problem = {};
    }
    if (auto reason = definitionsProblem(Compact)) {
        return refuse(Problem, std::move(*reason));
    }
    if (Counted.Clean(Compact.CaseCount())) {
        KnowledgeBase = Counted.Fold(Compact, Definitions);
        return true;
    }
    // Counted while read with a case that fails, or not at all: the check over the rows finds
    // the first failing case, and its partial counts are not used.
    TCaseTally counts;
    if (!counts.LayOut(Compact, std::numeric_limits<std::size_t>::max())) {
        throw std::length_error("too many values and results to count");
    }
    if (auto reason = countRuns(Compact, counts, Start)) {
        return refuse(Problem, std::move(*reason));
    }
    KnowledgeBase = counts.Fold(Compact, Definitions);
    return true;
}

} // namespace BayesU
