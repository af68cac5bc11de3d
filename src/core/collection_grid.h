#pragma once

#include "collection.h"
#include "compact_collection.h"

#include <cstddef>
#include <string>

namespace BayesU {

// The cases as a grid: "Entry", the value-set names as written, "Result"; then per case its
// number, its values and its result, lower-cased.
std::size_t CollectionGridColumnCount(const TValueCollection& collection) noexcept;
std::size_t CollectionGridRowCount(const TValueCollection& collection) noexcept;
std::string CollectionGridText(const TValueCollection& collection, std::size_t row,
                               std::size_t column);
// The same grid read straight from a read collection's codes.
std::size_t CollectionGridColumnCount(const TCompactCollection& Compact) noexcept;
std::size_t CollectionGridRowCount(const TCompactCollection& Compact) noexcept;
std::string CollectionGridText(const TCompactCollection& Compact, std::size_t row,
                               std::size_t column);

} // namespace BayesU
