/*
 * Gives each result its share of the sum of all products, marks the top and words the outcome.
 * ComputeShares first sorts out results without cases and repeated ones, then works on the
 * remaining candidates with exact fractions, so neither sum nor share carries rounding. Long
 * double products serve only to screen the search for the top. The text functions read the
 * finished rows and verdict, and need the same result lists in the same order, since the top rows
 * are stored as indices.
 */
#include "shares.h"

#include "distinct_results.h"
#include "exact_product.h"
#include "top_decider.h"

namespace BayesU {

namespace {

// The factors of a result's product, with the counts gathered into room of the caller's.
void RatedFactors(const TResultList& list, const TChosens& chosens, const TScoreModel& model,
                  std::vector<std::uint32_t>& counts, std::vector<TFactor>& factors) {
    // Clearing keeps the vector's memory, so one buffer serves every result.
    counts.clear();
    for (const TResult& count : list.EntryCounts) {
        counts.push_back(count.Count);
    }
    ProductFactors(model, list.Count, counts, chosens, factors);
}

} // namespace

// Two kinds of index are in play: j counts rows of resultLists, c counts candidates, and
// candidates[c] leads from the second to the first. Rows that are no candidates stay out of the
// sum and can't be top.
TShares ComputeShares(const TResultLists& resultLists, const TChosens& chosens,
                      const TScoreModel& model) {
    TShares shares;
    shares.Rows.resize(resultLists.size());
    const TDistinctResults distinct = DistinctResults(
        resultLists.size(), [&](std::size_t j) -> const String& { return resultLists[j].Name; });
    // The candidates: the results with cases, each text once.
    std::vector<std::uint32_t> candidates;
    for (std::size_t j = 0; j < resultLists.size(); ++j) {
        // Tested before repetition, so a repeated result without cases is reported as having no
        // cases.
        if (resultLists[j].Count == 0) {
            shares.Rows[j].Kind = TShareKind::NoCases;
        } else if (!distinct.IsFirst(j)) {
            shares.Rows[j].Kind = TShareKind::Repeated;
        } else {
            candidates.push_back(static_cast<std::uint32_t>(j));
        }
    }
    if (candidates.empty()) {
        shares.Verdict = TSharesVerdict::NoResult;
        return shares;
    }

    // Every share is an exact fraction of the exact sum; the top is decided as everywhere.
    std::vector<TFactor> factors;
    std::vector<std::uint32_t> counts;
    std::vector<mpq_class> products(candidates.size());
    std::vector<long double> screened(candidates.size());
    mpq_class sum = 0;
    std::size_t factorCount = 0;
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        RatedFactors(resultLists[candidates[c]], chosens, model, counts, factors);
        // The last candidate's number stands for all: each has cases, so no factor drops out for
        // want of a divisor, and with equally long lists the ratings alone decide how many there
        // are.
        factorCount = factors.size();
        const TExactProduct exact = ExactProduct(factors);
        products[c] = mpq_class(exact.Numerator, exact.Denominator);
        // GMP's rational arithmetic expects fractions in lowest terms, and building one from two
        // integers doesn't reduce it.
        products[c].canonicalize();
        sum += products[c];
        screened[c] = Product(factors);
    }
    // Products are never negative, so the sum is 0 only if each one is. Returning here also keeps
    // the division by the sum below from dividing by 0.
    if (sum == 0) {
        for (const std::uint32_t j : candidates) {
            shares.Rows[j].Kind = TShareKind::NoSum;
        }
        shares.Verdict = TSharesVerdict::AllZero;
        return shares;
    }
    // The shown product takes two roundings a factor; beyond this many factors it may leave
    // the range of long double.
    constexpr std::size_t kMostScreenedFactors = 480;
    // The limit is made for rated factors, so the prior's own factor is taken off first; this
    // counts on the model having cases whenever the prior is on.
    const std::size_t rated = factorCount - (model.Options.Prior ? 1 : 0);
    const auto screen = rated <= ScreenedFactorLimit(kMostScreenedFactors, model.Options)
                            ? TProductScreen<long double>(2 * factorCount)
                            : TProductScreen<long double>::Off();
    TDecideScratch scratch;
    std::vector<std::uint32_t> top;
    // With the screen off, the first callback tells only zero from nonzero, read from the exact
    // product, because the long double one may have left its range. The second rebuilds a
    // candidate's integer factors on request.
    FindTop(
        screen, candidates.size(),
        [&](std::size_t c) { return screen.On()       ? screened[c]
                                    : products[c] > 0 ? 1.0L
                                                      : 0.0L; },
        [&](std::size_t c, std::vector<TFactor>& into) {
            RatedFactors(resultLists[candidates[c]], chosens, model, counts, into);
        },
        scratch, top);
    for (std::size_t c = 0; c < candidates.size(); ++c) {
        TShareRow& row = shares.Rows[candidates[c]];
        // Products of 1/4 and 1/12 sum to 1/3, which gives shares of exactly 3/4 and 1/4.
        const mpq_class share = products[c] / sum;
        row.Tenths = PercentTenths(share.get_num(), share.get_den());
        // Passes through double and so has only its precision; the tenths shown come from the
        // exact fraction instead.
        row.Fraction = static_cast<long double>(share.get_d());
    }
    // The top comes back as candidate indices and is translated to rows here.
    for (const std::uint32_t c : top) {
        shares.Rows[candidates[c]].Top = true;
        shares.TopRows.push_back(candidates[c]);
    }
    shares.Verdict = shares.TopRows.size() > 1 ? TSharesVerdict::Tie : TSharesVerdict::Top;
    return shares;
}

// Tenths is read for a real share only; the other kinds return their words first.
std::string ShareText(const TShareRow& row, std::string_view decimalSeparator) {
    switch (row.Kind) {
    case TShareKind::NoCases:
        return "no cases";
    case TShareKind::Repeated:
        return "repeated";
    case TShareKind::NoSum:
        return "no share";
    case TShareKind::Share:
        break;
    }
    return PercentText(row.Tenths, decimalSeparator);
}

std::string ShareNote(const TShareRow& row, std::string_view decimalSeparator,
                      const TScoreOptions& options) {
    switch (row.Kind) {
    case TShareKind::NoCases:
        // Only under the plain score, or with α = 0 and no prior, does such a result keep the
        // product 1, so the other note makes no claim about the product.
        return ScoresResultsWithoutCases(options)
                   ? "no cases: a result without cases takes no share"
                   : "no cases: every factor is left out, the product stays 1";
    case TShareKind::Repeated:
        return "the same result as a row above";
    case TShareKind::NoSum:
        return "no result fits: every result has a factor 0";
    case TShareKind::Share:
        break;
    }
    return ShareText(row, decimalSeparator) + " of the sum of the products";
}

std::string SharesVerdictText(const TShares& shares, const TResultLists& resultLists,
                              std::string_view decimalSeparator) {
    switch (shares.Verdict) {
    case TSharesVerdict::NoResult:
        return "no result has cases";
    case TSharesVerdict::AllZero:
        return "no result fits: every result has a factor 0";
    case TSharesVerdict::Top:
    case TSharesVerdict::Tie:
        break;
    }
    std::string names;
    // These are row indices, valid only for the lists the shares were computed from.
    for (const std::size_t j : shares.TopRows) {
        names += names.empty() ? "" : ", ";
        names += resultLists[j].Name.view();
    }
    // Tied results have equal products and thus equal shares, so the first one's percentage speaks
    // for them all. front() needs a top row, and the two verdicts without one have returned above.
    const std::string percent = ShareText(shares.Rows[shares.TopRows.front()], decimalSeparator);
    if (shares.Verdict == TSharesVerdict::Tie) {
        return "Tie at the top: " + names + " (" + percent + " each)";
    }
    return "Top: " + names + " (" + percent + ")";
}

} // namespace BayesU
