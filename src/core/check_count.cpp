#include "check_count.h"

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

} // namespace

bool CheckAndCount(const TCompactCollection& Compact, const TDefinitions& Definitions,
                   TKnowledgeBase& KnowledgeBase, TProblem* Problem, const TThreadStarter& Start) {
    if (Problem != nullptr) {
        *Problem = {};
    }
    if (Compact.Results.size() < 2) {
        return refuse(Problem, "fewer than two results");
    }
    if (Compact.Sets.empty()) {
        return refuse(Problem, "no value set");
    }
    const std::size_t caseCount = Compact.CaseCount();
    if (caseCount == 0) {
        return refuse(Problem, "no case");
    }
    const std::size_t sets = Compact.Sets.size();
    for (std::size_t k = 0; k < sets; ++k) {
        if (Compact.Sets[k].Name == 0) {
            return refuse(Problem, "value set " + std::to_string(k + 1) + " has no name");
        }
        if (Compact.Sets[k].Values.size() < 2) {
            return refuse(Problem, "value set " +
                                       QuotedText(Compact.Texts.Text(Compact.Sets[k].Name)) +
                                       " has fewer than two values");
        }
    }

    Tally counts;
    counts.resultCodes = Compact.ResultVariants.Size();
    counts.cases.assign(counts.resultCodes, 0);
    Places places;
    for (const std::uint32_t declared : Compact.ResultVariants.Declared) {
        places.resultDeclared.push_back(declared != kNone ? 1 : 0);
    }
    std::vector<std::size_t> setOffset; // where each set's counts begin
    std::size_t size = 0;
    for (std::size_t s = 0; s < sets; ++s) {
        setOffset.push_back(size);
        const TVariants& variants = Compact.ValueVariants[s];
        std::vector<std::uint32_t>& place = places.value.emplace_back();
        for (std::uint32_t code = 0; code < variants.Size(); ++code) {
            place.push_back(variants.Declared[code] == kNone
                                ? kNone
                                : static_cast<std::uint32_t>(size + code * counts.resultCodes));
        }
        size += variants.Size() * counts.resultCodes;
    }
    counts.values.assign(size, 0);
    // The runs of rows are the pieces of a parallel read: they are counted side by side too,
    // the first into Counts and each other one into a tally of its own, which is added in and
    // let go before the knowledge base is built (a tally holds a count per value and result).
    const TCodeRows& rows = *Compact.Rows;
    const std::size_t runs = rows.RunCount();
    std::vector<Tally> tallies(runs > 1 ? runs - 1 : 0, counts);
    std::vector<std::size_t> passed(runs, 0);
    FanOut(
        runs,
        [&](std::size_t k) {
            passed[k] = tallyRun(rows, k, places, k == 0 ? counts : tallies[k - 1]);
        },
        Start);
    for (std::size_t k = 0; k < runs; ++k) {
        if (passed[k] != rows.RunRows(k)) {
            return refuse(Problem, caseProblem(Compact, rows.RunFirst(k) + passed[k]));
        }
        if (k > 0) {
            addTally(tallies[k - 1], counts);
        }
    }
    tallies = {};

    // Results of the same text share their counts, as do the texts a case wrote for one
    // declared value or result: the codes fold into the first declared index of their text.
    const std::size_t declaredResults = Compact.Results.size();
    const std::vector<std::uint32_t>& resultOf = Compact.ResultVariants.Declared;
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
        firstOf[k] = Compact.DeclaredResultOf(Compact.Texts.ClassOf(Compact.Results[k]));
        built.Results[k] = TResult{resultCount[firstOf[k]], Definitions.Results[k]};
    }
    built.Entries.resize(sets);
    std::vector<std::uint32_t> valueCount;
    for (std::size_t s = 0; s < sets; ++s) {
        const TValueSet& set = Definitions.ValueSets[s];
        const TVariants& variants = Compact.ValueVariants[s];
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
                    counts.values[setOffset[s] + code * counts.resultCodes + r];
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
    KnowledgeBase = std::move(built);
    return true;
}

} // namespace BayesU
