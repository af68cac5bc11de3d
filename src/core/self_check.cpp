#include "self_check.h"

#include "bayes_string.h"
#include "exact_product.h"

#include <algorithm>
#include <array>
#include <atomic>
#include <cmath>
#include <thread>

namespace BayesU {

namespace {

// Above this many rated value sets a product may leave the range of long double (every
// factor is at least 2^-32, and long double reaches down to 2^-16382), so the floating-point
// screen is not used and every case is decided exactly.
constexpr std::size_t kMostFactorsForScreen = 480;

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
struct Setup {
    const TResults* Results = nullptr;
    std::vector<std::size_t> RowOf;        // per declared result, its row in the table
    std::vector<std::uint32_t> Candidates; // the distinct results
    std::vector<Rated> Factors;
    FlatCounts Counts;
    bool Screen = true;
    long double Slack = 1.0L;
    // Per candidate, N^m and (N - 1)^m for its count N: the divisor of its product, without
    // and with the case at hand taken out (used with the screen only).
    std::vector<std::array<long double, 2>> Powers;
};

// The tallies of a stretch of cases, and the room one thread works in.
struct Part {
    TSelfCheck Check;
    std::vector<long double> Products;
    std::vector<std::uint32_t> N;
    std::vector<std::size_t> Close;
    std::vector<std::uint64_t> Weights;
    std::vector<std::uint32_t> Values; // the case's value per rated value set
};

// The column of the confusion table that case c falls in, or None when the case has no
// declared result (only an unchecked collection has such a case).
std::size_t classify(const Setup& setup, const TCaseCodes& codes, std::size_t c, Part& part,
                     std::size_t& actual) {
    constexpr std::size_t None = static_cast<std::size_t>(-1);
    const TResults& results = *setup.Results;
    const std::uint32_t own = codes.ResultOf(c);
    if (own == TCaseCodes::None || own >= results.size()) {
        return None;
    }
    actual = setup.RowOf[own];
    const std::size_t candidates = setup.Candidates.size();
    const std::size_t tieColumn = candidates;
    const std::size_t noneColumn = tieColumn + 1;
    const std::size_t m = setup.Factors.size();
    for (std::size_t f = 0; f < m; ++f) {
        part.Values[f] = codes.ValueOf(c, setup.Factors[f].Set);
    }

    // The long double products, the weights multiplied, then divided by N^m; -1 marks a
    // result left without cases, which is no candidate.
    long double top = -1;
    bool anyCandidate = false;
    for (std::size_t i = 0; i < candidates; ++i) {
        const std::uint32_t r = setup.Candidates[i];
        const std::uint32_t mine = i == actual ? 1 : 0;
        part.N[i] = results[r].Count >= mine ? results[r].Count - mine : 0;
        if (part.N[i] == 0) {
            part.Products[i] = -1;
            continue;
        }
        anyCandidate = true;
        long double P = 1.0L;
        bool zero = false;
        for (std::size_t f = 0; f < m; ++f) {
            const Rated& factor = setup.Factors[f];
            const std::uint32_t n = setup.Counts.Without(factor.Set, part.Values[f], r, mine);
            zero = zero || n == 0;
            P *= static_cast<long double>(std::uint64_t{factor.Rating} * n);
        }
        // Without the screen only whether a product is 0 counts here, and that is exact (the
        // weights alone may then leave the range of long double).
        part.Products[i] = setup.Screen ? P / setup.Powers[i][mine] : (zero ? 0.0L : 1.0L);
        top = std::max(top, part.Products[i]);
    }
    if (!anyCandidate || top <= 0) {
        return noneColumn;
    }
    part.Close.clear();
    for (std::size_t i = 0; i < candidates; ++i) {
        if (part.Products[i] > 0 && (!setup.Screen || part.Products[i] * setup.Slack >= top)) {
            part.Close.push_back(i);
        }
    }
    if (part.Close.size() == 1) {
        return part.Close.front();
    }
    if (m == 0) {
        return tieColumn; // every product is 1
    }
    ++part.Check.ExactDecisions;
    std::vector<TExactProduct> exact;
    exact.reserve(part.Close.size());
    for (const std::size_t i : part.Close) {
        const std::uint32_t r = setup.Candidates[i];
        const std::uint32_t mine = i == actual ? 1 : 0;
        for (std::size_t f = 0; f < m; ++f) {
            const std::uint32_t n =
                setup.Counts.Without(setup.Factors[f].Set, part.Values[f], r, mine);
            part.Weights[f] = std::uint64_t{setup.Factors[f].Rating} * n;
        }
        exact.push_back(ExactProduct(part.Weights, part.N[i]));
    }
    std::size_t best = 0;
    std::size_t equal = 1;
    for (std::size_t k = 1; k < exact.size(); ++k) {
        const int order = CompareExact(exact[k], exact[best]);
        if (order > 0) {
            best = k;
            equal = 1;
        } else if (order == 0) {
            ++equal;
        }
    }
    return equal > 1 ? tieColumn : part.Close[best];
}

void count(TSelfCheck& check, std::size_t actual, std::size_t column) {
    const std::size_t tieColumn = check.Results.size();
    ++check.Cases;
    ++check.Confusion[actual * check.ColumnCount() + column];
    if (column == tieColumn + 1) {
        ++check.NoPrediction;
    } else if (column == tieColumn) {
        ++check.Ties;
    } else if (column == actual) {
        ++check.Correct;
    } else {
        ++check.Wrong;
    }
}

void add(TSelfCheck& into, const TSelfCheck& part) {
    into.Cases += part.Cases;
    into.Correct += part.Correct;
    into.Wrong += part.Wrong;
    into.Ties += part.Ties;
    into.NoPrediction += part.NoPrediction;
    into.ExactDecisions += part.ExactDecisions;
    for (std::size_t i = 0; i < into.Confusion.size(); ++i) {
        into.Confusion[i] += part.Confusion[i];
    }
}

// Below this many cases one thread does the whole check: starting others costs more.
constexpr std::size_t kCasesPerThread = std::size_t{1} << 15;
constexpr std::size_t kMostThreads = 8;

} // namespace

std::optional<TSelfCheck> RunSelfCheck(const TKnowledgeBase& knowledgeBase, const TCaseCodes& codes,
                                       const TChosens& chosens, const TSelfCheckControl& control) {
    TSelfCheck check;
    Setup setup;
    const TResults& results = knowledgeBase.Results;
    setup.Results = &results;
    setup.RowOf.assign(results.size(), 0);
    for (std::size_t r = 0; r < results.size(); ++r) {
        const std::uint32_t first = [&] {
            for (std::size_t i = 0; i < r; ++i) {
                if (SameText(results[i].Name, results[r].Name)) {
                    return static_cast<std::uint32_t>(i);
                }
            }
            return static_cast<std::uint32_t>(r);
        }();
        if (first == r) {
            setup.RowOf[r] = check.Results.size();
            check.Results.push_back(first);
        } else {
            setup.RowOf[r] = setup.RowOf[first];
        }
    }
    setup.Candidates = check.Results;
    check.Confusion.assign(check.Results.size() * check.ColumnCount(), 0);

    const std::size_t sets =
        std::min({knowledgeBase.Entries.size(), chosens.size(), codes.ValueSetCount()});
    for (std::size_t k = 0; k < sets; ++k) {
        if (chosens[k].Rating > 0) {
            setup.Factors.push_back({k, chosens[k].Rating});
        }
    }
    const std::size_t m = setup.Factors.size();
    setup.Counts = Flatten(knowledgeBase);
    setup.Screen = m <= kMostFactorsForScreen;
    // Each product is formed from numbers that long double holds exactly (weights below 2^34,
    // counts below 2^32) as (w1 · ... · wm) / N^m: m - 1 multiplications for the weights, m - 1
    // for the power of N (made once per result) and one division, each rounded to nearest with
    // a relative error of at most u = 2^-64. A computed product is so the true one times a
    // factor between ((1 - u) / (1 + u))^m and ((1 + u) / (1 - u))^m. Neither part leaves the
    // range of long double: 480 weights make less than 2^16320, 480 counts less than 2^15360.
    // When a computed product exceeds another by more than ((1 + u) / (1 - u))^(2m), about
    // 1 + 4mu, the true products are in the same order. The slack of 1 + 8mu (exact in long
    // double) leaves room for the rounding of the comparison's own multiplication; only
    // candidates within it of the top are compared as exact fractions.
    setup.Slack = 1.0L + 8.0L * static_cast<long double>(m) * std::ldexp(1.0L, -64);
    for (const std::uint32_t r : setup.Candidates) {
        std::array<long double, 2> powers{1.0L, 1.0L};
        for (std::uint32_t mine = 0; mine < 2 && mine <= results[r].Count; ++mine) {
            const auto n = static_cast<long double>(results[r].Count - mine);
            for (std::size_t f = 0; f < m; ++f) {
                powers[mine] *= n;
            }
        }
        setup.Powers.push_back(powers);
    }

    // The cases in one stretch per thread; the calling thread takes the first and reports the
    // progress of all (docs/performance.md, "self-check").
    const std::size_t caseCount = codes.CaseCount();
    std::size_t threads = control.Threads;
    if (threads == 0) {
        threads = std::clamp<std::size_t>(std::thread::hardware_concurrency(), 1, kMostThreads);
        threads = std::min(threads, std::max<std::size_t>(caseCount / kCasesPerThread, 1));
    }
    threads = std::clamp<std::size_t>(threads, 1, std::max<std::size_t>(caseCount, 1));
    std::vector<Part> parts(threads);
    for (Part& part : parts) {
        part.Check = check;
        part.Products.resize(setup.Candidates.size());
        part.N.resize(setup.Candidates.size());
        part.Weights.resize(m);
        part.Values.resize(m);
    }
    constexpr std::size_t kReportEvery = 1 << 14;
    std::atomic<std::size_t> done{0};
    std::atomic<bool> stopped{false};
    auto run = [&](std::size_t t) {
        const std::size_t begin = caseCount * t / threads;
        const std::size_t end = caseCount * (t + 1) / threads;
        Part& part = parts[t];
        for (std::size_t c = begin; c < end; ++c) {
            if ((c - begin) % kReportEvery == 0) {
                if (stopped.load(std::memory_order_relaxed) ||
                    (control.Cancel != nullptr &&
                     control.Cancel->load(std::memory_order_relaxed))) {
                    stopped = true;
                    return;
                }
                const std::size_t all =
                    done.fetch_add(c == begin ? 0 : kReportEvery, std::memory_order_relaxed);
                if (t == 0 && control.Progress) {
                    control.Progress(all, caseCount);
                }
            }
            std::size_t actual = 0;
            const std::size_t column = classify(setup, codes, c, part, actual);
            if (column != static_cast<std::size_t>(-1)) {
                count(part.Check, actual, column);
            }
        }
    };
    FanOut(threads, run, control.Start);
    if (stopped) {
        return std::nullopt;
    }
    for (const Part& part : parts) {
        add(check, part.Check);
    }
    if (control.Progress) {
        control.Progress(caseCount, caseCount);
    }
    return check;
}

std::string SelfCheckSummary(const TSelfCheck& check, std::string_view decimalSeparator) {
    std::string text = std::to_string(check.Cases) + (check.Cases == 1 ? " case: " : " cases: ");
    text += std::to_string(check.Correct) + " correct";
    if (check.Cases > 0) {
        text += " (" +
                PercentText(PercentTenths(mpz_class(static_cast<unsigned long>(check.Correct)),
                                          mpz_class(static_cast<unsigned long>(check.Cases))),
                            decimalSeparator) +
                ")";
    }
    text += ", " + std::to_string(check.Wrong) + " wrong, ";
    text += std::to_string(check.Ties) + (check.Ties == 1 ? " tie, " : " ties, ");
    text += std::to_string(check.NoPrediction) + " without a prediction";
    return text;
}

std::vector<std::vector<std::string>> ConfusionRows(const TSelfCheck& check,
                                                    const TKnowledgeBase& knowledgeBase) {
    std::vector<std::vector<std::string>> rows;
    std::vector<std::string> header{"actual \\ predicted"};
    for (const std::uint32_t r : check.Results) {
        header.emplace_back(knowledgeBase.Results[r].Name.view());
    }
    header.emplace_back("tie");
    header.emplace_back("none");
    rows.push_back(std::move(header));
    for (std::size_t a = 0; a < check.Results.size(); ++a) {
        std::vector<std::string> row{
            std::string(knowledgeBase.Results[check.Results[a]].Name.view())};
        for (std::size_t column = 0; column < check.ColumnCount(); ++column) {
            row.push_back(std::to_string(check.At(a, column)));
        }
        rows.push_back(std::move(row));
    }
    return rows;
}

} // namespace BayesU
