/*
 * Flattens the knowledge base into rows of text: the case counts first, then one row per value in
 * value-set order. Each row keeps its indices beside its cells, so it can be traced back to its
 * value without parsing text.
 */
#include "counts_table.h"

namespace BayesU {

TCountsTable BuildCountsTable(const TKnowledgeBase& knowledgeBase, const TChosens& chosens) {
    TCountsTable table;
    table.Header = {"Value set", "Value"};
    TCountsRow cases;
    cases.Cells = {"Cases", ""};
    for (const TResult& result : knowledgeBase.Results) {
        table.Header.emplace_back(result.Name.view());
        cases.Cells.push_back(std::to_string(result.Count));
    }
    table.Rows.push_back(std::move(cases));
    for (std::size_t s = 0; s < knowledgeBase.Entries.size(); ++s) {
        const TEntry& entry = knowledgeBase.Entries[s];
        for (std::size_t v = 0; v < entry.Values.size(); ++v) {
            TCountsRow row;
            row.ValueSet = static_cast<std::uint32_t>(s);
            row.Value = static_cast<std::uint32_t>(v);
            // A shorter list of choices or a negative ValueIndex marks no row as chosen.
            row.Chosen = s < chosens.size() && chosens[s].ValueIndex >= 0 &&
                         static_cast<std::size_t>(chosens[s].ValueIndex) == v;
            row.Cells = {std::string(entry.Name.view()), std::string(entry.Values[v].Name.view())};
            // Counts are placed by position, so they stand under the right header only if they
            // follow the order of the knowledge base's Results.
            for (const TResultCount& count : entry.Values[v].Results) {
                row.Cells.push_back(std::to_string(count.Count));
            }
            table.Rows.push_back(std::move(row));
        }
    }
    return table;
}

} // namespace BayesU
