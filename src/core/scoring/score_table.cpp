/*
 * Lays out the score as rows of text cells with integer weights, next to the unrounded products.
 * BuildScoreTable fixes the columns from the ratings, then fills one reused row per result through
 * BuildScoreRow and moves its cells into a flat list. Both skip value sets rated 0 by the same
 * test, which keeps the cells under their headings.
 */
#include "score_table.h"

#include <algorithm>
#include <string>

namespace BayesU {

// The row can be reused: Factors and Terms are emptied before they are filled. Prior is written
// only when the option is on and otherwise keeps what it held.
void BuildScoreRow(std::uint32_t cases, std::span<const std::uint32_t> counts,
                   const TChosens& chosens, TScoreRow& row, const TScoreModel& model,
                   std::string_view decimalSeparator) {
    row.Factors.clear();
    ProductFactors(model, cases, counts, chosens, row.Terms);
    row.Product = Product(row.Terms);
    const TScoreOptions& options = model.Options;
    if (options.Prior) {
        const std::optional<TFactor> prior = PriorFactor(cases, model.AllCases);
        row.Prior = {PriorText(cases, model.AllCases), true,
                     prior ? static_cast<std::int64_t>(prior->Weight) : 0};
    }
    // A value set without a choice is left out, like one rated 0.
    for (std::size_t k = 0; k < counts.size() && k < chosens.size(); ++k) {
        const unsigned r = chosens[k].Rating;
        if (r == 0) {
            continue;
        }
        const std::uint32_t values = k < model.ValueCounts.size() ? model.ValueCounts[k] : 0;
        // Terms leaves out a factor over nothing while Factors still gets a cell for it, so the
        // two lists can differ in length even without the prior.
        const std::optional<TFactor> factor = RatedFactor(r, counts[k], cases, values, options);
        // Over nothing the cell still shows its fraction, of weight 0. Below 2^63, a weight is
        // exact in 64 bits.
        row.Factors.push_back(
            {RatedFactorText(r, counts[k], cases, values, options, decimalSeparator), true,
             factor ? static_cast<std::int64_t>(factor->Weight) : 0});
    }
}

TScoreTable BuildScoreTable(const TResultLists& resultLists, const TValueSets& valueSets,
                            const TChosens& chosens, std::string_view decimalSeparator,
                            const TScoreModel& model) {
    // A value set without a choice is left out, like one rated 0.
    std::vector<std::size_t> rated;
    for (std::size_t k = 0; k < valueSets.size() && k < chosens.size(); ++k) {
        if (chosens[k].Rating > 0) {
            rated.push_back(k);
        }
    }

    TScoreTable table;
    table.FactorColumn = model.Options.Prior ? 2 : 1;
    // The result, the prior if any, the rated sets and the product: two rated sets with the prior
    // make 2 + 2 + 1 = 5 columns.
    table.ColumnCount = rated.size() + table.FactorColumn + 1;
    table.RowCount = resultLists.size() + 1;
    table.Cells.reserve(table.ColumnCount * table.RowCount);
    table.Products.reserve(resultLists.size());

    table.Cells.push_back({"Result"});
    if (model.Options.Prior) {
        table.Cells.push_back({"Prior"});
    }
    for (const std::size_t k : rated) {
        table.Cells.push_back({valueSets[k].Name.str()});
    }
    table.Cells.push_back({"Probability"});

    // Holds unrated value sets too, because BuildScoreRow matches counts to ratings by value set
    // index, not by column.
    std::vector<std::uint32_t> counts(std::min(valueSets.size(), chosens.size()), 0);
    TScoreRow row;
    for (const TResultList& list : resultLists) {
        for (std::size_t k = 0; k < counts.size(); ++k) {
            // A list with fewer entries than value sets reads as count 0, which also overwrites
            // the previous result's number.
            counts[k] = k < list.EntryCounts.size() ? list.EntryCounts[k].Count : 0;
        }
        BuildScoreRow(list.Count, counts, chosens, row, model, decimalSeparator);
        table.Cells.push_back({list.Name.str()});
        if (model.Options.Prior) {
            table.Cells.push_back(std::move(row.Prior));
        }
        // Moving leaves emptied cells behind; the next BuildScoreRow clears them.
        for (TScoreCell& cell : row.Factors) {
            table.Cells.push_back(std::move(cell));
        }
        table.Cells.push_back({FormatProduct(row.Product, decimalSeparator)});
        // The cell's text has at most 15 digits, so the full product is kept beside it.
        table.Products.push_back(row.Product);
    }
    return table;
}

} // namespace BayesU
