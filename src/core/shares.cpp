/*
 * Turns the counts and ratings of the results into exact rational products, each product's share
 * of their sum, and the wording shown for them. ComputeShares first forms the products and their
 * sum, then divides by the finished sum and marks the rows that equal the largest product. Rows
 * and TopRows use the positions of the result lists, so SharesVerdictText must get the same lists
 * in the same order.
 */
#include "shares.h"

#include "exact_product.h"
#include "text_rules.h"

#include <optional>

namespace BayesU {

namespace {

std::vector<std::uint64_t> RatedWeights(const TResultList& list, const TChosens& Chosens) {
    std::vector<std::uint64_t> weights;
    for (std::size_t k = 0; k < list.EntryCounts.size() && k < Chosens.size(); ++k) {
        // A rating of 0 leaves the value set out, whereas a rated count of 0 adds a weight of 0.
        // Widening the rating first makes the multiplication run in 64 bits; rating 3 with count 2
        // gives 6.
        if (Chosens[k].Rating > 0) {
            weights.push_back(std::uint64_t{Chosens[k].Rating} * list.EntryCounts[k].Count);
        }
    }
    return weights;
}

bool RepeatsEarlier(const TResultLists& ResultLists, std::size_t j) {
    for (std::size_t i = 0; i < j; ++i) {
        if (SameText(ResultLists[i].Name, ResultLists[j].Name)) {
            return true;
        }
    }
    return false;
}

} // namespace

TShares ComputeShares(const TResultLists& ResultLists, const TChosens& Chosens) {
    TShares shares;
    shares.Rows.resize(ResultLists.size());
    // An empty entry marks a row that takes no share, which keeps it distinct from a product of 0.
    std::vector<std::optional<mpq_class>> products(ResultLists.size());
    mpq_class sum = 0;
    bool anyCases = false;
    for (std::size_t j = 0; j < ResultLists.size(); ++j) {
        const TResultList& list = ResultLists[j];
        if (list.Count == 0) {
            shares.Rows[j].Kind = TShareKind::NoCases;
            continue;
        }
        if (RepeatsEarlier(ResultLists, j)) {
            shares.Rows[j].Kind = TShareKind::Repeated;
            continue;
        }
        anyCases = true;
        const TExactProduct exact = ExactProduct(RatedWeights(list, Chosens), list.Count);
        mpq_class product(exact.Numerator, exact.Denominator);
        // GMP needs rationals in canonical form for arithmetic and comparison, so this comes
        // before the sum.
        product.canonicalize();
        sum += product;
        products[j] = std::move(product);
    }
    if (!anyCases) {
        shares.Verdict = TSharesVerdict::NoResult;
        return shares;
    }
    // No product is negative, so the sum is 0 only when every product is. Returning here also
    // keeps the later division from a zero divisor.
    if (sum == 0) {
        for (std::size_t j = 0; j < ResultLists.size(); ++j) {
            if (products[j]) {
                shares.Rows[j].Kind = TShareKind::NoSum;
            }
        }
        shares.Verdict = TSharesVerdict::AllZero;
        return shares;
    }

    // The sum is above 0 here, so some product exceeds this start value and TopRows gets at least
    // one row.
    mpq_class top = 0;
    for (const auto& product : products) {
        if (product && *product > top) {
            top = *product;
        }
    }
    for (std::size_t j = 0; j < ResultLists.size(); ++j) {
        if (!products[j]) {
            continue;
        }
        TShareRow& row = shares.Rows[j];
        // Products 1/2 and 1/4 have the sum 3/4, so the shares are 2/3 and 1/3 and Tenths becomes
        // 667 and 333.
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

std::string ShareText(const TShareRow& Row, std::string_view DecimalSeparator) {
    switch (Row.Kind) {
    case TShareKind::NoCases:
        return "no cases";
    case TShareKind::Repeated:
        return "repeated";
    case TShareKind::NoSum:
        return "no share";
    case TShareKind::Share:
        break;
    }
    return PercentText(Row.Tenths, DecimalSeparator);
}

std::string SharesVerdictText(const TShares& Shares, const TResultLists& ResultLists,
                              std::string_view DecimalSeparator) {
    switch (Shares.Verdict) {
    case TSharesVerdict::NoResult:
        return "no result has cases";
    case TSharesVerdict::AllZero:
        return "no result fits: every result has a factor 0";
    case TSharesVerdict::Top:
    case TSharesVerdict::Tie:
        break;
    }
    std::string names;
    for (const std::size_t j : Shares.TopRows) {
        names += names.empty() ? "" : ", ";
        names += ResultLists[j].Name.view();
    }
    // Tied rows have equal products and therefore equal shares, so the first top row gives the
    // percentage for all.
    const std::string percent = ShareText(Shares.Rows[Shares.TopRows.front()], DecimalSeparator);
    if (Shares.Verdict == TSharesVerdict::Tie) {
        return "Tie at the top: " + names + " (" + percent + " each)";
    }
    return "Top: " + names + " (" + percent + ")";
}

} // namespace BayesU
