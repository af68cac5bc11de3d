/*
 * Chooses columns from the header alone: ResultColumn walks back from the end NamedColumns gives
 * to the first column CanHoldResults accepts, while ColumnsNamed searches the whole list.
 */
#include "column_roles.h"

#include "text_rules.h"

#include <string>

namespace TableImport {

std::size_t NamedColumns(const TTableHead& header) noexcept {
    std::size_t named = header.Columns.size();
    if (!header.DeclaresValues) {
        // Only the trailing run goes: names "a", "", "b", "" give 3, the gap still counted.
        while (named > 0 && header.Columns[named - 1].Name.empty()) {
            --named;
        }
    }
    return named;
}

bool CanHoldResults(const TColumn& column) noexcept {
    return !column.Name.empty() && (column.OtherType.empty() || column.Numeric);
}

std::size_t ResultColumn(const TTableHead& header) noexcept {
    // c is one past the column tested, so the unsigned count ends at 0 without wrapping.
    for (std::size_t c = NamedColumns(header); c > 0; --c) {
        if (CanHoldResults(header.Columns[c - 1])) {
            return c - 1;
        }
    }
    return kNoColumn;
}

std::vector<std::size_t> ColumnsNamed(const std::vector<TColumn>& columns, std::string_view name) {
    std::vector<std::size_t> found;
    const std::string wanted = BayesU::LowerCase(BayesU::Trim(name));
    for (std::size_t c = 0; c < columns.size(); ++c) {
        // A nameless column never matches, even when the wanted name trims to nothing.
        if (!columns[c].Name.empty() &&
            BayesU::LowerCase(BayesU::Trim(columns[c].Name)) == wanted) {
            found.push_back(c);
        }
    }
    return found;
}

} // namespace TableImport
