#include "score_table.h"

#include <algorithm>
#include <string>

namespace BayesU {

std::string FactorText(unsigned rating, std::uint32_t count, std::uint32_t cases) {
    return std::to_string(rating) + " * " + std::to_string(count) + " / " + std::to_string(cases);
}

void BuildScoreRow(std::uint32_t cases, std::span<const std::uint32_t> counts,
                   const TChosens& chosens, TScoreRow& row) {
    row.Factors.clear();
    row.Terms.clear();
    // A value set without a choice is left out, like one rated 0.
    for (std::size_t k = 0; k < counts.size() && k < chosens.size(); ++k) {
        const unsigned r = chosens[k].Rating;
        if (r == 0) {
            continue;
        }
        const std::optional<TFactor> factor = RatedFactor(r, counts[k], cases);
        if (factor) {
            row.Terms.push_back(*factor);
        }
        // Without cases the cell still shows its fraction, of weight 0.
        row.Factors.push_back({FactorText(r, counts[k], cases), true,
                               factor ? static_cast<std::int64_t>(factor->Weight) : 0});
    }
    row.Product = Product(row.Terms);
}

TScoreTable BuildScoreTable(const TResultLists& resultLists, const TValueSets& valueSets,
                            const TChosens& chosens, std::string_view decimalSeparator) {
    // A value set without a choice is left out, like one rated 0.
    std::vector<std::size_t> rated;
    for (std::size_t k = 0; k < valueSets.size() && k < chosens.size(); ++k) {
        if (chosens[k].Rating > 0) {
            rated.push_back(k);
        }
    }

    TScoreTable table;
    table.ColumnCount = rated.size() + 2;
    table.RowCount = resultLists.size() + 1;
    table.Cells.reserve(table.ColumnCount * table.RowCount);
    table.Products.reserve(resultLists.size());

    table.Cells.push_back({"Result"});
    for (const std::size_t k : rated) {
        table.Cells.push_back({valueSets[k].Name.str()});
    }
    table.Cells.push_back({"Probability"});

    std::vector<std::uint32_t> counts(std::min(valueSets.size(), chosens.size()), 0);
    TScoreRow row;
    for (const TResultList& list : resultLists) {
        for (std::size_t k = 0; k < counts.size(); ++k) {
            counts[k] = k < list.EntryCounts.size() ? list.EntryCounts[k].Count : 0;
        }
        BuildScoreRow(list.Count, counts, chosens, row);
        table.Cells.push_back({list.Name.str()});
        for (TScoreCell& cell : row.Factors) {
            table.Cells.push_back(std::move(cell));
        }
        table.Cells.push_back({FormatProduct(row.Product, decimalSeparator)});
        table.Products.push_back(row.Product);
    }
    return table;
}

} // namespace BayesU
