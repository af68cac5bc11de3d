#pragma once

#include "case_results.h"
#include "choices.h"
#include "score_options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// What a row of the score table gets in the share column.
enum class TShareKind {
    Share,    // a result with cases: its product's share of the sum
    NoCases,  // a result without cases keeps its product but takes no share
    Repeated, // a second declared result of the same text: its first row speaks for it
    NoSum,    // every product is 0, so there is nothing to take a share of
};

struct TShareRow {
    TShareKind Kind = TShareKind::Share;
    std::uint64_t Tenths = 0; // of a percent, rounded half up
    long double Fraction = 0; // the share as a number from 0 to 1, for drawing
    bool Top = false;         // the largest product, or one of those tied for it
};

enum class TSharesVerdict {
    Top,      // one result has the largest product
    Tie,      // several results have exactly the same largest product
    AllZero,  // every result with cases has a factor 0
    NoResult, // no result has cases
};

struct TShares {
    std::vector<TShareRow> Rows; // one per element of the result lists
    TSharesVerdict Verdict = TSharesVerdict::NoResult;
    std::vector<std::size_t> TopRows;
};

// Each result's share of the sum of the products of the results that have cases, for the
// ratings chosens[k].Rating and the options of the model. Products are compared and divided as
// exact rationals, so two results tie only when their products are equal, whatever the
// floating point makes of them.
TShares ComputeShares(const TResultLists& resultLists, const TChosens& chosens,
                      const TScoreModel& model = {});

// "87.5 %", "no cases", "repeated" or "no share".
std::string ShareText(const TShareRow& row, std::string_view decimalSeparator);

// The same as a note on a product: "87.5 % of the sum of the products", or why it takes no
// share.
std::string ShareNote(const TShareRow& row, std::string_view decimalSeparator,
                      const TScoreOptions& options = {});

// One line about the top: "Top: no (87.5 %)", "Tie at the top: yes, no (50.0 % each)",
// "no result fits: every result has a factor 0" or "no result has cases".
std::string SharesVerdictText(const TShares& shares, const TResultLists& resultLists,
                              std::string_view decimalSeparator);

} // namespace BayesU
