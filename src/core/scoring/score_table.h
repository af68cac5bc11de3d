#pragma once

#include "case_results.h"
#include "choices.h"
#include "collection.h"
#include "product.h"
#include "product_text.h"
#include "score_options.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

struct TScoreCell {
    std::string Text;
    bool HasWeight = false; // factor cells below the header row
    std::int64_t Weight = 0;
};

// "Result", with the prior "Prior", one column per rated value set in value-set order,
// "Probability"; one row per result under the header row.
struct TScoreTable {
    std::size_t ColumnCount = 0;
    std::size_t FactorColumn = 1; // the column of the first rated value set
    std::size_t RowCount = 0;
    std::vector<TScoreCell> Cells;     // row by row
    std::vector<long double> Products; // one per result row

    const TScoreCell& cell(std::size_t column, std::size_t row) const {
        return Cells[row * ColumnCount + column];
    }
};

// The score table for the chosen ratings (chosens[k].Rating for value set k), with the
// options of the model.
TScoreTable BuildScoreTable(const TResultLists& resultLists, const TValueSets& valueSets,
                            const TChosens& chosens, std::string_view decimalSeparator,
                            const TScoreModel& model = {});

// One result's row of the score table without its texts of the result and the product: with
// the prior its cell ("9 / 14", its weight the result's cases), the factor cell of every rated
// value set, in value-set order, and the product.
struct TScoreRow {
    TScoreCell Prior; // only with the prior
    std::vector<TScoreCell> Factors;
    std::vector<TFactor> Terms; // the factors of the product (ProductFactors)
    long double Product = 1.0L;
};

// The row of a result with Cases cases, Counts[k] of them with the chosen value of value set
// k, for the ratings chosens[k].Rating: what BuildScoreTable writes for a result list, for a
// caller that makes the rows one at a time instead of holding the table of every result.
void BuildScoreRow(std::uint32_t cases, std::span<const std::uint32_t> counts,
                   const TChosens& chosens, TScoreRow& row, const TScoreModel& model = {},
                   std::string_view decimalSeparator = ".");

} // namespace BayesU
