#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

// The distinct spellings of a column, numbered in order of first appearance and found by their
// exact bytes. A table repeats a few texts on every row, so this lookup is the import's inner
// loop: an open-addressed table of small numbers, a hash that reads a short text in two loads,
// and the texts side by side in one buffer.
class SpellingIndex {
  public:
    SpellingIndex();

    // The number of Spelling; Added says whether it was new.
    std::uint32_t FindOrAdd(std::string_view spelling, bool& added);
    std::optional<std::uint32_t> Find(std::string_view spelling) const noexcept;

    std::string_view Spelling(std::uint32_t number) const noexcept {
        const Place& place = places_[number];
        return std::string_view(texts_.data() + place.Offset, place.Size);
    }
    std::size_t Size() const noexcept { return places_.size(); }

  private:
    struct Place {
        std::size_t Offset = 0;
        std::size_t Size = 0;
        std::uint64_t Hash = 0;
    };

    std::size_t slotOf(std::string_view spelling, std::uint64_t hash) const noexcept;
    void grow();

    std::vector<std::uint32_t> slots_; // a spelling's number + 1, 0 for a free slot
    std::vector<Place> places_;
    std::string texts_;
};

} // namespace TableImport
