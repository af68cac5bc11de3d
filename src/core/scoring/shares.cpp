#include "shares.h"

#include "exact_product.h"
#include "lowered_key.h"
#include "text_rules.h"

#include <optional>
#include <unordered_set>

namespace BayesU {

TShares ComputeShares(const TResultLists& resultLists, const TChosens& chosens,
                      const TScoreModel& model) {
    TShares shares;
    shares.Rows.resize(resultLists.size());
    std::vector<std::optional<mpq_class>> products(resultLists.size());
    mpq_class sum = 0;
    bool anyCases = false;
    // The texts of the results so far, so that a repeated result is found by one lookup.
    std::unordered_set<LoweredKey, LoweredKeyHash> seen;
    std::vector<std::uint32_t> counts;
    std::vector<TFactorTerms> terms;
    for (std::size_t j = 0; j < resultLists.size(); ++j) {
        const TResultList& list = resultLists[j];
        const bool repeated = !seen.insert(LoweredKey(list.Name)).second;
        if (list.Count == 0) {
            shares.Rows[j].Kind = TShareKind::NoCases;
            continue;
        }
        if (repeated) {
            shares.Rows[j].Kind = TShareKind::Repeated;
            continue;
        }
        anyCases = true;
        counts.clear();
        for (const TResult& count : list.EntryCounts) {
            counts.push_back(count.Count);
        }
        ProductTerms(model, list.Count, counts, chosens, terms);
        const TExactProduct exact = ExactProduct(terms);
        mpq_class product(exact.Numerator, exact.Denominator);
        product.canonicalize();
        sum += product;
        products[j] = std::move(product);
    }
    if (!anyCases) {
        shares.Verdict = TSharesVerdict::NoResult;
        return shares;
    }
    if (sum == 0) {
        for (std::size_t j = 0; j < resultLists.size(); ++j) {
            if (products[j]) {
                shares.Rows[j].Kind = TShareKind::NoSum;
            }
        }
        shares.Verdict = TSharesVerdict::AllZero;
        return shares;
    }

    mpq_class top = 0;
    for (const auto& product : products) {
        if (product && *product > top) {
            top = *product;
        }
    }
    for (std::size_t j = 0; j < resultLists.size(); ++j) {
        if (!products[j]) {
            continue;
        }
        TShareRow& row = shares.Rows[j];
        mpq_class share = *products[j] / sum;
        row.Tenths = PercentTenths(share.get_num(), share.get_den());
        row.Fraction = static_cast<long double>(share.get_d());
        if (*products[j] == top) {
            row.Top = true;
            shares.TopRows.push_back(j);
        }
    }
    shares.Verdict = shares.TopRows.size() > 1 ? TSharesVerdict::Tie : TSharesVerdict::Top;
    return shares;
}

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
    for (const std::size_t j : shares.TopRows) {
        names += names.empty() ? "" : ", ";
        names += resultLists[j].Name.view();
    }
    const std::string percent = ShareText(shares.Rows[shares.TopRows.front()], decimalSeparator);
    if (shares.Verdict == TSharesVerdict::Tie) {
        return "Tie at the top: " + names + " (" + percent + " each)";
    }
    return "Top: " + names + " (" + percent + ")";
}

} // namespace BayesU
