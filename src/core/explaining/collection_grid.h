#pragma once

#include "compact_collection.h"

#include <cstddef>
#include <string>

namespace BayesU {

// The cases as a grid: "Entry", the value-set names as written, "Result"; then per case its
// number, its values and its result, lower-cased, read straight from the case's codes.
std::size_t CollectionGridColumnCount(const TCompactCollection& Compact) noexcept;
std::size_t CollectionGridRowCount(const TCompactCollection& Compact) noexcept;
std::string CollectionGridText(const TCompactCollection& Compact, std::size_t row,
                               std::size_t column);

} // namespace BayesU
