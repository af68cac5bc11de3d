#include "check_count.h"

#include <optional>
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

// Counts per value-set code and result code, case by case, until a case fails the check.
// One loop per code width, so that the loop reads the rows as they lie (docs/performance.md,
// "compact cases").
struct Tally {
    std::size_t resultCodes = 0;
    std::vector<std::uint32_t> cases;  // per result code
    std::vector<std::uint32_t> values; // per set: per value code, per result code
};

// Where each code's counts lie in Tally::values: per result code whether it is declared, and
// per value set, per value code, the place of its counts or None when it is not declared.
struct Places {
    std::vector<unsigned char> resultDeclared;
    std::vector<std::vector<std::uint32_t>> value;
};

// A failing case stops the count; what it counted so far is of no use then, so each case is
// checked and counted in one pass.
template <class Code>
std::size_t tally(const Code* rows, std::size_t caseCount, const Places& places, Tally& counts) {
    const std::size_t sets = places.value.size();
    const std::size_t stride = sets + 1;
    const std::size_t results = counts.resultCodes;
    std::uint32_t* values = counts.values.data();
    for (std::size_t c = 0; c < caseCount; ++c) {
        const Code* row = rows + c * stride;
        const std::uint32_t result = row[0];
        if (result >= results || places.resultDeclared[result] == 0) {
            return c;
        }
        for (std::size_t s = 0; s < sets; ++s) {
            const std::vector<std::uint32_t>& place = places.value[s];
            const std::uint32_t code = row[s + 1];
            if (code >= place.size() || place[code] == kNone) {
                return c;
            }
            ++values[place[code] + result];
        }
        ++counts.cases[result];
    }
    return caseCount;
}

std::size_t tallyRun(const TCodeRows& rows, std::size_t k, const Places& places, Tally& counts) {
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

void addTally(const Tally& from, Tally& into) {
    for (std::size_t i = 0; i < from.cases.size(); ++i) {
        into.cases[i] += from.cases[i];
    }
    for (std::size_t i = 0; i < from.values.size(); ++i) {
        into.values[i] += from.values[i];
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

// An empty tally for every declared value the cases wrote, and the places of its counts.
struct Layout {
    Tally Counts;
    Places CodePlaces;
};

Layout layOut(const TCompactCollection& compact) {
    Layout layout;
    Tally& counts = layout.Counts;
    counts.resultCodes = compact.ResultVariants.Size();
    counts.cases.assign(counts.resultCodes, 0);
    for (const std::uint32_t declared : compact.ResultVariants.Declared) {
        layout.CodePlaces.resultDeclared.push_back(declared != kNone ? 1 : 0);
    }
    std::size_t size = 0;
    for (std::size_t s = 0; s < compact.Sets.size(); ++s) {
        const TVariants& variants = compact.ValueVariants[s];
        std::vector<std::uint32_t>& place = layout.CodePlaces.value.emplace_back();
        // Only the codes of declared values take room: a case that writes any other text is
        // refused, and a file of many such texts would otherwise ask for a count for each of
        // them and every result before it is refused.
        for (std::uint32_t code = 0; code < variants.Size(); ++code) {
            if (variants.Declared[code] == kNone) {
                place.push_back(kNone);
                continue;
            }
            place.push_back(static_cast<std::uint32_t>(size));
            size += counts.resultCodes;
        }
    }
    counts.values.assign(size, 0);
    return layout;
}

// Checks and counts every run of rows into Counts, or says why the first failing case fails.
// The runs are the pieces of a parallel read: they are counted side by side too, the first
// into Counts and each other one into a tally of its own, which is added in and let go before
// the knowledge base is built (a tally holds a count per value and result).
std::optional<std::string> countRuns(const TCompactCollection& compact, const Places& places,
                                     Tally& counts, const TThreadStarter& start) {
    const TCodeRows& rows = *compact.Rows;
    const std::size_t runs = rows.RunCount();
    std::vector<Tally> tallies(runs > 1 ? runs - 1 : 0, counts);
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
            addTally(tallies[k - 1], counts);
        }
    }
    return std::nullopt;
}

// The knowledge base from the counts per code. Results of the same text share their counts, as
// do the texts a case wrote for one declared value or result: the codes fold into the first
// declared index of their text.
TKnowledgeBase fold(const TCompactCollection& compact, const TDefinitions& definitions,
                    const Layout& layout) {
    const Tally& counts = layout.Counts;
    const std::size_t declaredResults = compact.Results.size();
    const std::vector<std::uint32_t>& resultOf = compact.ResultVariants.Declared;
    std::vector<std::uint32_t> resultCount(declaredResults, 0);
    for (std::size_t r = 0; r < counts.resultCodes; ++r) {
        if (resultOf[r] != kNone) {
            resultCount[resultOf[r]] += counts.cases[r];
        }
    }
    TKnowledgeBase built;
    built.Results.resize(declaredResults);
    std::vector<std::uint32_t> firstOf(declaredResults);
    for (std::size_t k = 0; k < declaredResults; ++k) {
        firstOf[k] = compact.DeclaredResultOf(compact.Texts.ClassOf(compact.Results[k]));
        built.Results[k] = TResult{resultCount[firstOf[k]], definitions.Results[k]};
    }
    const std::size_t sets = compact.Sets.size();
    built.Entries.resize(sets);
    std::vector<std::uint32_t> valueCount;
    for (std::size_t s = 0; s < sets; ++s) {
        const TValueSet& set = definitions.ValueSets[s];
        const TVariants& variants = compact.ValueVariants[s];
        valueCount.assign(set.Values.size() * declaredResults, 0);
        for (std::uint32_t code = 0; code < variants.Size(); ++code) {
            const std::uint32_t value = variants.Declared[code];
            if (value == kNone) {
                continue;
            }
            for (std::size_t r = 0; r < counts.resultCodes; ++r) {
                if (resultOf[r] == kNone) {
                    continue;
                }
                valueCount[value * declaredResults + resultOf[r]] +=
                    counts.values[layout.CodePlaces.value[s][code] + r];
            }
        }
        TEntry& entry = built.Entries[s];
        entry.Name = set.Name;
        entry.Values.resize(set.Values.size());
        for (std::size_t j = 0; j < set.Values.size(); ++j) {
            TValue& value = entry.Values[j];
            value.Name = set.Values[j];
            value.Results.resize(declaredResults);
            for (std::size_t k = 0; k < declaredResults; ++k) {
                value.Results[k].Count = valueCount[j * declaredResults + firstOf[k]];
            }
        }
    }
    return built;
}

} // namespace

bool CheckAndCount(const TCompactCollection& Compact, const TDefinitions& Definitions,
                   TKnowledgeBase& KnowledgeBase, TProblem* Problem, const TThreadStarter& Start) {
    if (Problem != nullptr) {
        *Problem = {};
    }
    if (auto reason = definitionsProblem(Compact)) {
        return refuse(Problem, std::move(*reason));
    }
    Layout layout = layOut(Compact);
    if (auto reason = countRuns(Compact, layout.CodePlaces, layout.Counts, Start)) {
        return refuse(Problem, std::move(*reason));
    }
    KnowledgeBase = fold(Compact, Definitions, layout);
    return true;
}

} // namespace BayesU
