/*
 * Answers what one cell of the case table shows, computed from the collection on each call with
 * nothing cached. The two counts give the bounds that CollectionGridText checks again before it
 * indexes anything.
 */
#include "collection_grid.h"

#include <string>

namespace BayesU {

std::size_t CollectionGridColumnCount(const TValueCollection& Collection) noexcept {
    return Collection.ValueSets.size() + 2;
}

std::size_t CollectionGridRowCount(const TValueCollection& Collection) noexcept {
    return Collection.ValueLists.size() + 1;
}

std::string CollectionGridText(const TValueCollection& Collection, std::size_t row,
                               std::size_t column) {
    // With three value sets the last column is 4, and columns 1 to 3 show sets 0 to 2.
    const std::size_t last = Collection.ValueSets.size() + 1;
    if (column > last || row > Collection.ValueLists.size()) {
        return {};
    }
    if (row == 0) {
        if (column == 0) {
            return "Entry";
        }
        return column == last ? "Result" : Collection.ValueSets[column - 1].Name.str();
    }
    const TValueList& valueList = Collection.ValueLists[row - 1];
    if (column == 0) {
        return std::to_string(row);
    }
    if (column == last) {
        return std::string(valueList.Result.lowered());
    }
    const String& name = Collection.ValueSets[column - 1].Name;
    // The first assignment of the name wins over later repeats; a case without one shows an empty
    // cell.
    for (const TValueAssign& assign : valueList.Assigns) {
        if (SameText(assign.Name, name)) {
            return std::string(assign.Value.lowered());
        }
    }
    return {};
}

} // namespace BayesU
