#pragma once

#include "table.h"
#include "text_rules.h"

#include <cstddef>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

// Turns the raw bytes of a table's cells into their texts by the encoding rule, and tells a
// missing cell, for one reader. A converted text is kept in a slot of its own until the slot
// is used again, so that every text of a row stays valid while the row is handed over.
class FieldTexts {
  public:
    explicit FieldTexts(const TReadOptions& options);

    // The text of Raw in slot Slot, read on Line.
    std::string_view Text(std::string_view raw, std::size_t slot, std::size_t line);
    // With Auto: whether a text was not UTF-8, so that the texts are now read as Windows-1252.
    bool NotUtf8() const noexcept { return notes_.NotUtf8Line != 0; }
    // A text in a slot of its own, for a cell whose raw bytes had to be unescaped first.
    std::string& Slot(std::size_t slot);
    // A CSV cell that is missing: once blanks at its ends are trimmed, empty, "?" or a missing
    // marker. The one rule for a CSV cell: the import and the judging take it as it is.
    bool IsMissing(std::string_view text) const noexcept {
        const std::string_view trimmed = BayesU::Trim(text);
        return trimmed.empty() || IsMarker(trimmed);
    }
    bool HasMarkers() const noexcept { return !markers_.empty(); }
    // "?" or a missing marker (ARFF, where an empty quoted value is a text).
    bool IsMarker(std::string_view text) const noexcept {
        return (text.size() == 1 && text[0] == '?') || (!markers_.empty() && isListed(text));
    }

    const TReadNotes& Notes() const noexcept { return notes_; }
    TReadNotes& Notes() noexcept { return notes_; }

  private:
    bool isListed(std::string_view text) const noexcept;

    TEncoding encoding_;
    std::vector<std::string> markers_;
    // Deques: a slot added for a wider row leaves the texts of the others where they are (a
    // short text lies inside its string, which a vector would move).
    std::deque<std::string> slots_;
    std::deque<std::string> converted_;
    TReadNotes notes_;
};

// Whether any byte is outside ASCII.
bool HasHighBytes(std::string_view bytes) noexcept;

} // namespace TableImport
