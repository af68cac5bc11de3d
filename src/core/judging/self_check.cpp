#include "self_check.h"

#include "bayes_string.h"
#include "distinct_results.h"
#include "exact_product.h"
#include "flat_map.h"
#include "number_text.h"
#include "processors.h"
#include "top_decider.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cstddef>
#include <optional>

namespace BayesU {

namespace {

// Above this many rated value sets a product may leave the range of long double (every
// plain factor is at least 2^-32, and long double reaches down to 2^-16382), so the
// floating-point screen is not used and every case is decided exactly; fewer with the options
// (ScreenedFactorLimit).
constexpr std::size_t kMostFactorsForScreen = 480;

// Up to this many candidates every case is decided on its own, trying every candidate:
// grouping the cases and finding the candidates a value occurs with cost more than they save.
constexpr std::size_t kFewCandidates = 16;

// The counts of the knowledge base in one block, value set by value set, value by value,
// result by result, so the inner loop reads no nested vectors.
struct FlatCounts {
    std::vector<std::uint32_t> Counts;
    std::vector<std::size_t> SetOffsets;
    std::vector<std::uint32_t> ValueCounts; // per value set
    std::size_t ResultCount = 0;

    // The count of a case's value with a result once the case itself (mine = 1 when it has
    // that result) is taken out. Codes and counts of a checked collection always agree; a
    // value out of range or a count below the case's own only come from hand-made data.
    std::uint32_t Without(std::size_t set, std::uint32_t value, std::uint32_t result,
                          std::uint32_t mine) const {
        if (value >= ValueCounts[set]) {
            return 0;
        }
        const std::uint32_t count =
            Counts[SetOffsets[set] + std::size_t{value} * ResultCount + result];
        return count >= mine ? count - mine : 0;
    }
};

FlatCounts Flatten(const TKnowledgeBase& knowledgeBase) {
    FlatCounts flat;
    flat.ResultCount = knowledgeBase.Results.size();
    for (const TEntry& entry : knowledgeBase.Entries) {
        flat.SetOffsets.push_back(flat.Counts.size());
        flat.ValueCounts.push_back(static_cast<std::uint32_t>(entry.Values.size()));
        for (const TValue& value : entry.Values) {
            for (std::size_t r = 0; r < flat.ResultCount; ++r) {
                flat.Counts.push_back(r < value.Results.size() ? value.Results[r].Count : 0);
            }
        }
    }
    return flat;
}

struct Rated {
    std::size_t Set;
    unsigned Rating;
};

// What every case of one self-check shares: the results, the rated value sets, the counts.
// The distinct results are the candidates, numbered as the rows of the confusion table.
struct Setup {
    std::vector<std::uint32_t> RowOf;      // per declared result, its candidate
    std::vector<std::uint32_t> Candidates; // per candidate, its first declared result
    std::vector<std::uint32_t> Cases;      // per candidate, its cases
    std::vector<Rated> Factors;
    FlatCounts Counts;
    // The options, with every value set's values and all cases for the smoothing and prior.
    TScoreModel Model;
    // Whether a count of 0 makes a factor 0: not with a smoothing above 0.
    bool ZeroCountsZero = true;
    TProductScreen<long double> Screen = TProductScreen<long double>::Off();
    // Per candidate, the divisor of its product, without and with the case at hand taken out
    // (used with the screen only): N^m for its count N, the factors' own divisors smoothed,
    // times all cases but the one at hand with the prior.
    std::vector<std::array<long double, 2>> Powers;
    // Per rated value set and value (from FirstOfFactor[f] + value on), the candidates it
    // occurs with; with no rated value set or counts of 0 that are no factor 0, Everyone: the
    // candidates with cases. A candidate missing from one of a case's lists has a product of 0
    // for that case.
    std::vector<std::size_t> FirstOfFactor;
    std::vector<std::vector<std::uint32_t>> With;
    std::vector<std::uint32_t> Everyone;
};

// A candidate's product for a case's rated values (Values, one per factor), with the case
// itself taken out of the counts (Mine = 1) or not: its value in long double (meaningful with
// the screen only), above 0.
struct Scored {
    std::uint32_t Candidate = 0;
    std::uint32_t Mine = 0;
    long double Screened = 0;
};

// Scratch room of one thread.
struct Room {
    std::vector<Scored> Positive;
    TDecideScratch Decide;
    std::vector<std::uint32_t> Top;
};

// The candidate's case count once the case itself is taken out.
std::uint32_t CasesWithout(const Setup& setup, std::uint32_t candidate, std::uint32_t mine) {
    const std::uint32_t n = setup.Cases[candidate];
    return n >= mine ? n - mine : 0;
}

// Every case is scored with itself taken out of the collection: the prior's divisor is all
// cases but one, for every candidate alike.
std::optional<TFactor> Prior(const Setup& setup, std::uint32_t cases) {
    const std::uint64_t all = setup.Model.AllCases;
    return PriorFactor(cases, all > 0 ? all - 1 : 0);
}

// A rated factor of a candidate with `cases` cases, `n` of them with the case's value.
TFactor FactorOf(const Setup& setup, const Rated& factor, std::uint32_t n, std::uint32_t cases) {
    // Cases is above 0 here, so the factor is never over nothing.
    return *RatedFactor(factor.Rating, n, cases, setup.Counts.ValueCounts[factor.Set],
                        setup.Model.Options);
}

// A candidate's factors for the exact fractions, with the case itself taken out of the counts
// (mine = 1) or not; used only for a product above 0.
void FactorsOf(const Setup& setup, const std::uint32_t* values, const Scored& scored,
               std::vector<TFactor>& factors) {
    factors.clear();
    const std::uint32_t result = setup.Candidates[scored.Candidate];
    const std::uint32_t cases = CasesWithout(setup, scored.Candidate, scored.Mine);
    if (setup.Model.Options.Prior) {
        if (const std::optional<TFactor> prior = Prior(setup, cases)) {
            factors.push_back(*prior);
        }
    }
    for (std::size_t f = 0; f < setup.Factors.size(); ++f) {
        const Rated& factor = setup.Factors[f];
        const std::uint32_t n = setup.Counts.Without(factor.Set, values[f], result, scored.Mine);
        factors.push_back(FactorOf(setup, factor, n, cases));
    }
}

// The candidate's product, or nothing when it is 0. The usual path of every case: one loop
// over the factors, no weight kept.
std::optional<Scored> Score(const Setup& setup, const std::uint32_t* values,
                            std::uint32_t candidate, std::uint32_t mine) {
    if (CasesWithout(setup, candidate, mine) == 0) {
        return std::nullopt;
    }
    const std::uint32_t result = setup.Candidates[candidate];
    const std::uint32_t cases = CasesWithout(setup, candidate, mine);
    // The weights multiplied, then divided once by the divisor made per candidate.
    long double product = setup.Model.Options.Prior ? static_cast<long double>(cases) : 1.0L;
    for (std::size_t f = 0; f < setup.Factors.size(); ++f) {
        const Rated& factor = setup.Factors[f];
        const std::uint32_t n = setup.Counts.Without(factor.Set, values[f], result, mine);
        if (n == 0 && setup.ZeroCountsZero) {
            return std::nullopt;
        }
        product *= static_cast<long double>(FactorOf(setup, factor, n, cases).Weight);
    }
    // Without the screen only whether a product is 0 counts here, and that is exact (the
    // weights alone may then leave the range of long double).
    return Scored{candidate, mine,
                  setup.Screen.On() ? product / setup.Powers[candidate][mine] : 1.0L};
}

// -1, 0 or 1 as a's product is below, equal to or above b's; exactly, where the screen cannot
// tell (Exact is set then).
int Compare(const Setup& setup, const std::uint32_t* values, const Scored& a, const Scored& b,
            Room& room, bool& exact) {
    return BayesU::Compare(
        setup.Screen, a.Screened, b.Screened,
        [&](std::vector<TFactor>& factors) { FactorsOf(setup, values, a, factors); },
        [&](std::vector<TFactor>& factors) { FactorsOf(setup, values, b, factors); }, room.Decide,
        exact);
}

// The candidates of the highest product among some: how many (at most 3 told apart), the
// first two of them, and one to compare with.
struct Top {
    std::uint32_t Size = 0; // 0 when there is none; 3 stands for 3 or more
    std::array<std::uint32_t, 2> Members{};
    Scored Value;
    bool Exact = false; // exact arithmetic was needed to find it

    bool Has(std::uint32_t candidate) const {
        return (Size >= 1 && Members[0] == candidate) || (Size >= 2 && Members[1] == candidate);
    }
};

// The top of Room.Positive, leaving out the candidate Except.
Top FindTop(const Setup& setup, const std::uint32_t* values, std::uint32_t except, Room& room) {
    const std::vector<Scored>& positive = room.Positive;
    const TTopFound found = BayesU::FindTop(
        setup.Screen, positive.size(),
        [&](std::size_t k) {
            return positive[k].Candidate != except ? positive[k].Screened : 0.0L;
        },
        [&](std::size_t k, std::vector<TFactor>& factors) {
            FactorsOf(setup, values, positive[k], factors);
        },
        room.Decide, room.Top);
    Top top;
    if (found.Kind == TTopKind::None) {
        return top;
    }
    top.Size = static_cast<std::uint32_t>(std::min<std::size_t>(room.Top.size(), 3));
    for (std::size_t k = 0; k < room.Top.size() && k < top.Members.size(); ++k) {
        top.Members[k] = positive[room.Top[k]].Candidate;
    }
    top.Value = positive[room.Top.front()];
    top.Exact = found.Exact;
    return top;
}

// The tops among all candidates scored with the counts of every case, for one set of rated
// values: the highest product, and when one candidate alone has it, the next highest among the
// others. Every case with these values is decided from them and its own product with itself
// taken out.
struct Tops {
    Top First;
    Top Second;
};

// Into Room.Positive, every candidate whose product for the rated values is above 0: with
// the counts of every case, or for Own (unless None) with the case itself taken out.
void ScorePositive(const Setup& setup, const std::uint32_t* values, std::uint32_t own, Room& room) {
    room.Positive.clear();
    // Only a candidate that every rated value occurs with has a product above 0: the shortest
    // of the values' lists holds them all. A few candidates are simply all tried.
    const std::vector<std::uint32_t>* shortest = &setup.Everyone;
    for (std::size_t f = 0;
         setup.ZeroCountsZero && f < setup.Factors.size() && shortest->size() > kFewCandidates;
         ++f) {
        const Rated& factor = setup.Factors[f];
        if (values[f] >= setup.Counts.ValueCounts[factor.Set]) {
            return; // a value no count knows: every product is 0
        }
        const std::vector<std::uint32_t>& with = setup.With[setup.FirstOfFactor[f] + values[f]];
        if (with.size() < shortest->size()) {
            shortest = &with;
        }
    }
    for (const std::uint32_t candidate : *shortest) {
        const std::uint32_t mine = candidate == own ? 1 : 0;
        if (const std::optional<Scored> scored = Score(setup, values, candidate, mine)) {
            room.Positive.push_back(*scored);
        }
    }
}

// The column of a case of candidate Own decided on its own: the top of every candidate's
// product, Own's with the case taken out.
std::size_t DecideAlone(const Setup& setup, const std::uint32_t* values, std::uint32_t own,
                        Room& room, bool& exact) {
    ScorePositive(setup, values, own, room);
    const Top top = FindTop(setup, values, TCaseCodes::None, room);
    exact = top.Exact;
    const std::size_t tieColumn = setup.Candidates.size();
    return top.Size == 0 ? tieColumn + 1 : top.Size == 1 ? top.Members[0] : tieColumn;
}

Tops FindTops(const Setup& setup, const std::uint32_t* values, Room& room) {
    ScorePositive(setup, values, TCaseCodes::None, room);
    Tops tops;
    tops.First = FindTop(setup, values, TCaseCodes::None, room);
    if (tops.First.Size == 1) {
        tops.Second = FindTop(setup, values, tops.First.Members[0], room);
    }
    return tops;
}

// The column of the confusion table that a case of candidate Own falls in. Every other
// candidate keeps the product it has with the counts of every case; only Own's changes when
// the case is taken out.
std::size_t Decide(const Setup& setup, const std::uint32_t* values, std::uint32_t own,
                   const Tops& tops, Room& room, bool& exact) {
    const std::size_t tieColumn = setup.Candidates.size();
    const std::size_t noneColumn = tieColumn + 1;
    // The best of the others: the top without Own, or the runner-up when Own alone was top.
    const Top* others = &tops.First;
    std::uint32_t othersSize = tops.First.Size;
    std::uint32_t onlyOther = tops.First.Members[0];
    if (tops.First.Has(own)) {
        if (tops.First.Size == 1) {
            others = &tops.Second;
            othersSize = tops.Second.Size;
            onlyOther = tops.Second.Members[0];
        } else {
            othersSize = tops.First.Size - 1; // 2 or more when 3 stands for 3 or more
            onlyOther =
                tops.First.Members[0] == own ? tops.First.Members[1] : tops.First.Members[0];
        }
    }
    exact = others->Exact || (others != &tops.First && tops.First.Exact);
    const std::optional<Scored> mine = Score(setup, values, own, 1);
    if (othersSize == 0) {
        return mine ? own : noneColumn;
    }
    const int order = mine ? Compare(setup, values, *mine, others->Value, room, exact) : -1;
    if (order > 0) {
        return own;
    }
    if (order == 0 || othersSize > 1) {
        return tieColumn;
    }
    return onlyOther;
}

// The rated values of every case, and the cases that share the same ones: with many
// candidates, the tops are found once per distinct set of values (docs/performance.md,
// "self-check").
struct Groups {
    std::vector<std::uint32_t> Values; // m per group
    std::vector<std::uint32_t> Of;     // per case
    std::size_t Count = 0;
};

void ReadValues(const Setup& setup, const TCaseCodes& codes, std::size_t c, std::uint32_t* values) {
    for (std::size_t f = 0; f < setup.Factors.size(); ++f) {
        values[f] = codes.ValueOf(c, setup.Factors[f].Set);
    }
}

Groups Group(const Setup& setup, const TCaseCodes& codes) {
    const std::size_t m = setup.Factors.size();
    const std::size_t caseCount = codes.CaseCount();
    Groups groups;
    groups.Of.resize(caseCount);
    std::vector<std::uint32_t> values(m);
    std::vector<std::uint64_t> hashes;
    std::vector<std::uint32_t> slots(64, 0); // group + 1
    for (std::size_t c = 0; c < caseCount; ++c) {
        ReadValues(setup, codes, c, values.data());
        std::uint64_t hash = 0x9E3779B97F4A7C15ull;
        for (const std::uint32_t value : values) {
            hash = (hash ^ value) * 0xff51afd7ed558ccdULL;
            hash ^= hash >> 29;
        }
        std::size_t mask = slots.size() - 1;
        std::size_t at = hash & mask;
        for (; slots[at] != 0; at = (at + 1) & mask) {
            const std::uint32_t g = slots[at] - 1;
            if (hashes[g] == hash && std::equal(values.begin(), values.end(),
                                                groups.Values.begin() + static_cast<std::ptrdiff_t>(
                                                                            std::size_t{g} * m))) {
                break;
            }
        }
        if (slots[at] == 0) {
            const auto g = static_cast<std::uint32_t>(groups.Count++);
            hashes.push_back(hash);
            groups.Values.insert(groups.Values.end(), values.begin(), values.end());
            slots[at] = g + 1;
            if (2 * groups.Count > slots.size()) {
                slots.assign(2 * slots.size(), 0);
                mask = slots.size() - 1;
                for (std::uint32_t k = 0; k < groups.Count; ++k) {
                    std::size_t free = hashes[k] & mask;
                    while (slots[free] != 0) {
                        free = (free + 1) & mask;
                    }
                    slots[free] = k + 1;
                }
            }
            groups.Of[c] = g;
        } else {
            groups.Of[c] = slots[at] - 1;
        }
    }
    return groups;
}

Setup MakeSetup(const TKnowledgeBase& knowledgeBase, const TCaseCodes& codes,
                const TChosens& chosens, const TScoreOptions& options,
                std::vector<std::uint32_t>& rows) {
    Setup setup;
    setup.Model = MakeScoreModel(knowledgeBase, options);
    setup.ZeroCountsZero = !options.Smoothing || options.Smoothing->Digits == 0;
    const TResults& results = knowledgeBase.Results;
    const TDistinctResults distinct = DistinctResults(
        results.size(), [&](std::size_t r) -> const String& { return results[r].Name; });
    setup.RowOf = distinct.Of;
    setup.Candidates = distinct.First;
    for (const std::uint32_t r : distinct.First) {
        setup.Cases.push_back(results[r].Count);
    }
    rows = setup.Candidates;

    const std::size_t sets =
        std::min({knowledgeBase.Entries.size(), chosens.size(), codes.ValueSetCount()});
    for (std::size_t k = 0; k < sets; ++k) {
        if (chosens[k].Rating > 0) {
            setup.Factors.push_back({k, chosens[k].Rating});
        }
    }
    const std::size_t m = setup.Factors.size();
    setup.Counts = Flatten(knowledgeBase);
    // Each product is formed as (w1 · ... · wm) / (N1 · ... · Nm): m - 1 multiplications for
    // the weights, m - 1 for the divisors (made once per result) and one division, from numbers
    // that long double holds exactly (weights below 2^34, counts below 2^32; smoothed, both
    // below 2^63). Neither part leaves the range of long double: 480 weights make less than
    // 2^16320, 480 counts less than 2^15360, and ScreenedFactorLimit halves the factors for the
    // smoothed ones. The prior adds a weight and a divisor: two roundings more.
    const bool prior = options.Prior;
    if (m <= ScreenedFactorLimit(kMostFactorsForScreen, options)) {
        setup.Screen = TProductScreen<long double>(2 * (m + (prior ? 1 : 0)));
    }
    for (const std::uint32_t count : setup.Cases) {
        std::array<long double, 2> powers{1.0L, 1.0L};
        for (std::uint32_t mine = 0; mine < 2 && mine < count; ++mine) {
            const std::uint32_t cases = count - mine;
            if (prior) {
                if (const std::optional<TFactor> factor = Prior(setup, cases)) {
                    powers[mine] *= static_cast<long double>(factor->Divisor);
                }
            }
            for (const Rated& factor : setup.Factors) {
                // The divisor is the same for every count of the value.
                powers[mine] *= static_cast<long double>(FactorOf(setup, factor, 0, cases).Divisor);
            }
        }
        setup.Powers.push_back(powers);
    }
    for (std::uint32_t candidate = 0; candidate < setup.Candidates.size(); ++candidate) {
        if (setup.Cases[candidate] > 0) {
            setup.Everyone.push_back(candidate);
        }
    }
    for (const Rated& factor : setup.Factors) {
        if (!setup.ZeroCountsZero) {
            break; // every candidate with cases has a product above 0
        }
        setup.FirstOfFactor.push_back(setup.With.size());
        for (std::uint32_t value = 0; value < setup.Counts.ValueCounts[factor.Set]; ++value) {
            std::vector<std::uint32_t>& with = setup.With.emplace_back();
            for (std::uint32_t candidate = 0; candidate < setup.Candidates.size(); ++candidate) {
                if (setup.Counts.Without(factor.Set, value, setup.Candidates[candidate], 0) > 0) {
                    with.push_back(candidate);
                }
            }
        }
    }
    return setup;
}

// The tallies of a stretch of cases. The cells of the confusion table by their place (actual
// row * columns + column): all of them for a small table, only those that hold cases else.
struct Part {
    std::size_t Cases = 0;
    std::size_t Correct = 0;
    std::size_t Wrong = 0;
    std::size_t Ties = 0;
    std::size_t NoPrediction = 0;
    std::size_t ExactDecisions = 0;
    std::vector<std::size_t> AllCells;
    FlatMap<std::size_t> Cells;
};

constexpr std::size_t kMostCellsKeptWhole = 4096;

void Tally(Part& part, std::size_t columns, std::size_t actual, std::size_t column) {
    const std::size_t tieColumn = columns - 2;
    const std::size_t place = actual * columns + column;
    ++part.Cases;
    if (part.AllCells.empty()) {
        ++part.Cells.insert(place, 0);
    } else {
        ++part.AllCells[place];
    }
    if (column == tieColumn + 1) {
        ++part.NoPrediction;
    } else if (column == tieColumn) {
        ++part.Ties;
    } else if (column == actual) {
        ++part.Correct;
    } else {
        ++part.Wrong;
    }
}

// Below this many cases one thread does the whole check: starting others costs more.
constexpr std::size_t kCasesPerThread = std::size_t{1} << 15;
constexpr std::size_t kMostThreads = 8;
constexpr std::size_t kReportEvery = 1 << 14;

std::size_t threadCount(const TSelfCheckControl& control, std::size_t caseCount) {
    std::size_t threads = control.Threads;
    if (threads == 0) {
        threads = std::min(UsableProcessors(), kMostThreads);
        threads = std::min(threads, std::max<std::size_t>(caseCount / kCasesPerThread, 1));
    }
    return std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(caseCount, 1));
}

// What the threads of one check share; each thread t has its own Rooms[t].
struct CheckRun {
    CheckRun(const Setup& setup, const TCaseCodes& codes, const TSelfCheckControl& control,
             std::size_t threads, std::size_t columns)
        : Prepared(setup), Codes(codes), Control(control), Threads(threads), Columns(columns),
          Rooms(threads) {}

    bool Cancelled() const {
        return Control.Cancel != nullptr && Control.Cancel->load(std::memory_order_relaxed);
    }

    const Setup& Prepared;
    const TCaseCodes& Codes;
    const TSelfCheckControl& Control;
    const std::size_t Threads;
    const std::size_t Columns;
    std::vector<Room> Rooms;
    // With many candidates, the tops of each distinct set of rated values are found first.
    bool Grouped = false;
    Groups CaseGroups;
    std::vector<Tops> GroupTops;
    std::atomic<bool> Stopped{false};
    std::atomic<std::size_t> Done{0};
};

// The tops of each distinct set of rated values, the sets shared among the threads.
void findGroupTops(CheckRun& run, TThreadTeam& team) {
    const std::size_t m = run.Prepared.Factors.size();
    run.CaseGroups = Group(run.Prepared, run.Codes);
    run.GroupTops.resize(run.CaseGroups.Count);
    const std::size_t threads = run.Threads;
    team.Run(threads, [&run, threads, m](std::size_t t) {
        const std::size_t count = run.CaseGroups.Count;
        for (std::size_t g = count * t / threads;
             g < count * (t + 1) / threads && !run.Stopped.load(); ++g) {
            if (g % 256 == 0 && run.Cancelled()) {
                run.Stopped = true;
            }
            run.GroupTops[g] =
                FindTops(run.Prepared, run.CaseGroups.Values.data() + g * m, run.Rooms[t]);
        }
    });
}

// Thread t's stretch of the cases into Part; the calling thread, t = 0, reports the progress
// of all (docs/performance.md, "self-check").
void checkStretch(CheckRun& run, std::size_t t, Part& part) {
    const Setup& setup = run.Prepared;
    const std::size_t m = setup.Factors.size();
    const std::size_t caseCount = run.Codes.CaseCount();
    const std::size_t begin = caseCount * t / run.Threads;
    const std::size_t end = caseCount * (t + 1) / run.Threads;
    Room& room = run.Rooms[t];
    std::vector<std::uint32_t> values(m);
    for (std::size_t c = begin; c < end; ++c) {
        if ((c - begin) % kReportEvery == 0) {
            if (run.Stopped.load(std::memory_order_relaxed) || run.Cancelled()) {
                run.Stopped = true;
                return;
            }
            const std::size_t all =
                run.Done.fetch_add(c == begin ? 0 : kReportEvery, std::memory_order_relaxed);
            if (t == 0 && run.Control.Progress) {
                run.Control.Progress(all, caseCount);
            }
        }
        // Only an unchecked collection has a case without a declared result.
        const std::uint32_t result = run.Codes.ResultOf(c);
        if (result == TCaseCodes::None || result >= setup.RowOf.size()) {
            continue;
        }
        const std::uint32_t own = setup.RowOf[result];
        bool exact = false;
        std::size_t column = 0;
        if (run.Grouped) {
            const std::uint32_t g = run.CaseGroups.Of[c];
            column = Decide(setup, run.CaseGroups.Values.data() + std::size_t{g} * m, own,
                            run.GroupTops[g], room, exact);
        } else {
            ReadValues(setup, run.Codes, c, values.data());
            column = DecideAlone(setup, values.data(), own, room, exact);
        }
        Tally(part, run.Columns, own, column);
        part.ExactDecisions += exact ? 1 : 0;
    }
}

// The parts' tallies summed into Check, its cells in order.
void addParts(const std::vector<Part>& parts, std::size_t columns, TSelfCheck& check) {
    FlatMap<std::size_t> cells;
    for (const Part& part : parts) {
        check.Cases += part.Cases;
        check.Correct += part.Correct;
        check.Wrong += part.Wrong;
        check.Ties += part.Ties;
        check.NoPrediction += part.NoPrediction;
        check.ExactDecisions += part.ExactDecisions;
        part.Cells.forEach(
            [&cells](std::uint64_t key, std::size_t count) { cells.insert(key, 0) += count; });
        for (std::size_t place = 0; place < part.AllCells.size(); ++place) {
            if (part.AllCells[place] > 0) {
                cells.insert(place, 0) += part.AllCells[place];
            }
        }
    }
    cells.forEach([&](std::uint64_t key, std::size_t count) {
        check.Cells.push_back({static_cast<std::size_t>(key / columns),
                               static_cast<std::size_t>(key % columns), count});
    });
    std::sort(check.Cells.begin(), check.Cells.end(),
              [](const TConfusionCell& a, const TConfusionCell& b) {
                  return a.Actual != b.Actual ? a.Actual < b.Actual : a.Column < b.Column;
              });
}

} // namespace

std::size_t TSelfCheck::At(std::size_t actual, std::size_t column) const {
    const auto at = std::lower_bound(Cells.begin(), Cells.end(), TConfusionCell{actual, column, 0},
                                     [](const TConfusionCell& a, const TConfusionCell& b) {
                                         return a.Actual != b.Actual ? a.Actual < b.Actual
                                                                     : a.Column < b.Column;
                                     });
    return at != Cells.end() && at->Actual == actual && at->Column == column ? at->Count : 0;
}

std::optional<TSelfCheck> RunSelfCheck(const TKnowledgeBase& knowledgeBase, const TCaseCodes& codes,
                                       const TChosens& chosens, const TSelfCheckControl& control) {
    return RunSelfCheck(knowledgeBase, codes, chosens, TScoreOptions{}, control);
}

std::optional<TSelfCheck> RunSelfCheck(const TKnowledgeBase& knowledgeBase, const TCaseCodes& codes,
                                       const TChosens& chosens, const TScoreOptions& options,
                                       const TSelfCheckControl& control) {
    TSelfCheck check;
    const Setup setup = MakeSetup(knowledgeBase, codes, chosens, options, check.Results);
    const std::size_t caseCount = codes.CaseCount();
    const std::size_t columns = check.ColumnCount();
    CheckRun run(setup, codes, control, threadCount(control, caseCount), columns);
    // One team for both steps, so that a grouped check starts its threads once.
    TThreadTeam team(run.Threads, control.Start);
    run.Grouped = setup.Candidates.size() > kFewCandidates;
    if (run.Grouped) {
        findGroupTops(run, team);
    }
    // The cases in one stretch per thread.
    std::vector<Part> parts(run.Threads);
    for (Part& part : parts) {
        if (check.Results.size() * columns <= kMostCellsKeptWhole) {
            part.AllCells.assign(check.Results.size() * columns, 0);
        }
    }
    if (!run.Stopped) {
        team.Run(run.Threads, [&run, &parts](std::size_t t) { checkStretch(run, t, parts[t]); });
    }
    if (run.Stopped) {
        return std::nullopt;
    }
    addParts(parts, columns, check);
    if (control.Progress) {
        control.Progress(caseCount, caseCount);
    }
    return check;
}

std::string SelfCheckSummary(const TSelfCheck& check, std::string_view decimalSeparator,
                             std::string_view groupSeparator) {
    const auto count = [groupSeparator](std::size_t n) { return CountText(n, groupSeparator); };
    std::string text = count(check.Cases) + (check.Cases == 1 ? " case: " : " cases: ");
    text += count(check.Correct) + " correct";
    if (check.Cases > 0) {
        text += " (" +
                PercentText(PercentTenths(mpz_class(static_cast<unsigned long>(check.Correct)),
                                          mpz_class(static_cast<unsigned long>(check.Cases))),
                            decimalSeparator) +
                ")";
    }
    text += ", " + count(check.Wrong) + " wrong, ";
    text += count(check.Ties) + (check.Ties == 1 ? " tie, " : " ties, ");
    text += count(check.NoPrediction) + " without a prediction";
    return text;
}

std::vector<std::vector<std::string>> ConfusionRows(const TSelfCheck& check,
                                                    const TKnowledgeBase& knowledgeBase,
                                                    std::string_view groupSeparator) {
    auto name = [&](std::size_t row) {
        return std::string(knowledgeBase.Results[check.Results[row]].Name.view());
    };
    auto columnName = [&](std::size_t column) {
        return column == check.TieColumn()    ? std::string("tie")
               : column == check.NoneColumn() ? std::string("none")
                                              : name(column);
    };
    std::vector<std::vector<std::string>> rows;
    if (check.Results.size() > kMostResultsInConfusionTable) {
        rows.push_back({"actual", "predicted", "cases"});
        for (const TConfusionCell& cell : check.Cells) {
            rows.push_back({name(cell.Actual), columnName(cell.Column),
                            CountText(cell.Count, groupSeparator)});
        }
        return rows;
    }
    std::vector<std::string> header{"actual \\ predicted"};
    for (std::size_t column = 0; column < check.ColumnCount(); ++column) {
        header.push_back(columnName(column));
    }
    rows.push_back(std::move(header));
    for (std::size_t a = 0; a < check.Results.size(); ++a) {
        std::vector<std::string> row{name(a)};
        row.resize(check.ColumnCount() + 1, "0");
        rows.push_back(std::move(row));
    }
    for (const TConfusionCell& cell : check.Cells) {
        rows[cell.Actual + 1][cell.Column + 1] = CountText(cell.Count, groupSeparator);
    }
    return rows;
}

} // namespace BayesU
