/*
 * Gathers rows in one byte buffer, noting offsets during Add; Seal turns them into views, so it
 * must follow the last Add before cells are read.
 */
#include "table_rows.h"

#include "text_rules.h"

namespace BayesU {

bool IsMissingText(std::string_view text) noexcept {
    const std::string_view trimmed = Trim(text);
    return trimmed.empty() || trimmed == "?";
}

void TRowBatch::Clear() {
    bytes_.clear();
    places_.clear();
    cells_.clear();
    lines_.clear();
    width_ = 0;
}

void TRowBatch::Add(std::size_t line, std::span<const TCell> cells) {
    // Every row of a table has as many cells as it has columns.
    width_ = cells.size();
    lines_.push_back(line);
    for (const TCell& cell : cells) {
        // Offsets are kept instead of views because a later append may reallocate bytes_ and leave
        // views dangling.
        places_.push_back({bytes_.size(), cell.Text.size(), cell.Missing});
        bytes_.append(cell.Text);
    }
}

void TRowBatch::Seal() {
    cells_.clear();
    cells_.reserve(places_.size());
    for (const Place& place : places_) {
        cells_.push_back({std::string_view(bytes_).substr(place.Begin, place.Size), place.Missing});
    }
}

} // namespace BayesU
