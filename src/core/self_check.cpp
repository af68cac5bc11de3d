#include "self_check.h"

#include "bayes_string.h"
#include "exact_product.h"

#include <algorithm>
#include <cmath>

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

} // namespace

std::optional<TSelfCheck> RunSelfCheck(const TKnowledgeBase& knowledgeBase, const TCaseCodes& codes,
                                       const TChosens& chosens, const TSelfCheckControl& control) {
    TSelfCheck check;
    const TResults& results = knowledgeBase.Results;
    // The distinct results and, per declared result, its row in the table.
    std::vector<std::size_t> rowOf(results.size(), 0);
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
            rowOf[r] = check.Results.size();
            check.Results.push_back(first);
        } else {
            rowOf[r] = rowOf[first];
        }
    }
    const std::size_t columns = check.ColumnCount();
    const std::size_t tieColumn = check.Results.size();
    const std::size_t noneColumn = tieColumn + 1;
    check.Confusion.assign(check.Results.size() * columns, 0);

    std::vector<Rated> rated;
    const std::size_t sets =
        std::min({knowledgeBase.Entries.size(), chosens.size(), codes.ValueSetCount()});
    for (std::size_t k = 0; k < sets; ++k) {
        if (chosens[k].Rating > 0) {
            rated.push_back({k, chosens[k].Rating});
        }
    }
    const std::size_t m = rated.size();
    const FlatCounts counts = Flatten(knowledgeBase);
    const bool screen = m <= kMostFactorsForScreen;
    // Each product is formed by m multiplications and m divisions of numbers that long double
    // holds exactly (weights below 2^34, counts below 2^32), each rounded to nearest with a
    // relative error of at most u = 2^-64, so a computed product is the true one times a
    // factor between (1 - u)^(2m) and (1 + u)^(2m). When a computed product exceeds another
    // by more than ((1 + u) / (1 - u))^(2m), about 1 + 4mu, the true products are in the same
    // order. The slack of 1 + 8mu (exact in long double) leaves room for the rounding of the
    // comparison's own multiplication; only candidates within it of the top are compared as
    // exact fractions.
    const long double slack = 1.0L + 8.0L * static_cast<long double>(m) * std::ldexp(1.0L, -64);

    const std::size_t candidates = check.Results.size();
    std::vector<long double> products(candidates);
    std::vector<std::uint32_t> N(candidates);
    std::vector<std::size_t> close;
    std::vector<std::uint64_t> weights(m);
    const std::size_t caseCount = codes.CaseCount();
    constexpr std::size_t kReportEvery = 1 << 14;

    for (std::size_t c = 0; c < caseCount; ++c) {
        if (c % kReportEvery == 0) {
            if (control.Cancel != nullptr && control.Cancel->load(std::memory_order_relaxed)) {
                return std::nullopt;
            }
            if (control.Progress) {
                control.Progress(c, caseCount);
            }
        }
        const std::uint32_t own = codes.ResultOf(c);
        if (own == TCaseCodes::None || own >= results.size()) {
            continue; // only an unchecked collection has such a case
        }
        const std::size_t actual = rowOf[own];

        // The long double products, in the score's own order of operations; 0 marks a
        // result left without cases, which is no candidate.
        long double top = -1;
        bool anyCandidate = false;
        for (std::size_t i = 0; i < candidates; ++i) {
            const std::uint32_t r = check.Results[i];
            const std::uint32_t mine = i == actual ? 1 : 0;
            N[i] = results[r].Count >= mine ? results[r].Count - mine : 0;
            if (N[i] == 0) {
                products[i] = -1;
                continue;
            }
            anyCandidate = true;
            long double P = 1.0L;
            bool zero = false;
            for (const Rated& factor : rated) {
                const std::uint32_t n =
                    counts.Without(factor.Set, codes.ValueOf(c, factor.Set), r, mine);
                zero = zero || n == 0;
                P = (P * static_cast<long double>(std::uint64_t{factor.Rating} * n)) /
                    static_cast<long double>(N[i]);
            }
            // Without the screen only whether a product is 0 counts here, and that is exact.
            products[i] = screen ? P : (zero ? 0.0L : 1.0L);
            top = std::max(top, P);
        }

        std::size_t column = noneColumn;
        if (anyCandidate && top > 0) {
            close.clear();
            for (std::size_t i = 0; i < candidates; ++i) {
                if (products[i] > 0 && (!screen || products[i] * slack >= top)) {
                    close.push_back(i);
                }
            }
            if (close.size() == 1) {
                column = close.front();
            } else if (m == 0) {
                column = tieColumn; // every product is 1
            } else {
                ++check.ExactDecisions;
                std::vector<TExactProduct> exact;
                exact.reserve(close.size());
                for (const std::size_t i : close) {
                    const std::uint32_t r = check.Results[i];
                    const std::uint32_t mine = i == actual ? 1 : 0;
                    for (std::size_t f = 0; f < m; ++f) {
                        const std::uint32_t n =
                            counts.Without(rated[f].Set, codes.ValueOf(c, rated[f].Set), r, mine);
                        weights[f] = std::uint64_t{rated[f].Rating} * n;
                    }
                    exact.push_back(ExactProduct(weights, N[i]));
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
                column = equal > 1 ? tieColumn : close[best];
            }
        }

        ++check.Cases;
        ++check.Confusion[actual * columns + column];
        if (column == noneColumn) {
            ++check.NoPrediction;
        } else if (column == tieColumn) {
            ++check.Ties;
        } else if (column == actual) {
            ++check.Correct;
        } else {
            ++check.Wrong;
        }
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
