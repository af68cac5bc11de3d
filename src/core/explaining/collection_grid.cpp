/*
 * Answers for one grid cell at a time, with row 0 as the header and column 0 as the case number.
 * The two counts and the bounds check in CollectionGridText describe the same layout, so they have
 * to change together.
 */
#include "collection_grid.h"

#include <string>

namespace BayesU {

std::size_t CollectionGridColumnCount(const TCompactCollection& Compact) noexcept {
    return Compact.ValueSetCount() + 2;
}

std::size_t CollectionGridRowCount(const TCompactCollection& Compact) noexcept {
    return Compact.CaseCount() + 1;
}

std::string CollectionGridText(const TCompactCollection& Compact, std::size_t row,
                               std::size_t column) {
    // With 4 value sets the result sits in column 5 and the sets in columns 1 to 4, hence column -
    // 1 as the set's index.
    const std::size_t last = Compact.ValueSetCount() + 1;
    if (column > last || row > Compact.CaseCount()) {
        return {};
    }
    if (row == 0) {
        if (column == 0) {
            return "Entry";
        }
        return column == last ? "Result"
                              : std::string(Compact.Texts.Text(Compact.Sets[column - 1].Name));
    }
    if (column == 0) {
        return std::to_string(row);
    }
    const std::uint32_t text =
        column == last ? Compact.ResultTextOf(row - 1) : Compact.ValueTextOf(row - 1, column - 1);
    return std::string(Compact.Texts.Lowered(text));
}

} // namespace BayesU
