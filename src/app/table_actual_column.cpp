/*
 * Wraps another row source and alters only the head: ReadHead() may name the last column as the
 * actual one, while rows pass through unchanged. The source and the definitions are held by
 * reference, so both must outlive this object.
 */
#include "table_actual_column.h"

#include <string>

namespace MainF {

TableActualColumn::TableActualColumn(BayesU::TRowSource& rows,
                                     const BayesU::TDefinitions& definitions,
                                     bool lastColumnIsActual)
    : rows_(rows), definitions_(definitions), lastColumnIsActual_(lastColumnIsActual) {}

bool TableActualColumn::ReadHead(BayesU::TTableHead& head, BayesU::TProblem& problem) {
    if (!rows_.ReadHead(head, problem)) {
        return false;
    }
    // The test for no columns must come before back() below, which is undefined on an empty list.
    // An actual column the source has already named is respected.
    if (!lastColumnIsActual_ || head.Columns.empty() ||
        head.ActualColumn != BayesU::TTableHead::kNoColumn) {
        return true;
    }
    // The same-text rule the judge matches columns to value sets by.
    const std::string last = BayesU::LowerCase(BayesU::Trim(head.Columns.back()));
    for (const BayesU::TValueSet& valueSet : definitions_.ValueSets) {
        if (valueSet.Name.lowered() == last) {
            return true;
        }
    }
    // Reached only when no value set has that name; with four columns the index becomes 3.
    head.ActualColumn = head.Columns.size() - 1;
    return true;
}

bool TableActualColumn::NextRow(std::size_t& line, std::vector<BayesU::TCell>& cells,
                                BayesU::TProblem& problem) {
    return rows_.NextRow(line, cells, problem);
}

bool TableActualColumn::NextRows(BayesU::TRowBatch& batch, std::size_t rows,
                                 BayesU::TProblem& problem) {
    return rows_.NextRows(batch, rows, problem);
}

} // namespace MainF
