#pragma once

#include "hash_bytes.h"
#include "text_table.h"

#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace BayesU {

// What each distinct text of a table's column stood for, so that a cell whose text came
// before costs one lookup instead of trimming, lower-casing and matching it again. A table's
// column mostly repeats a few texts; a text of up to 8 bytes is its own key, found with a
// multiply and one compare. Memory stays bounded: past kMostTexts texts (a column of distinct
// numbers) everything is forgotten and learnt anew.
class TCellCodes {
  public:
    static constexpr std::size_t kMostTexts = std::size_t{1} << 16;

    // The code remembered for Text, or nothing.
    const std::uint32_t* Find(std::string_view text) const noexcept {
        if (text.size() <= 8) {
            const std::uint64_t word = wordOf(text);
            const Slot* const table = slots_.data();
            // A free slot's size is no text's, so the compare that finds the text ends the probe.
            for (std::size_t at = slotOf(word);; at = (at + 1) & mask_) {
                const Slot& slot = table[at];
                if (slot.Word == word && slot.Size == text.size()) {
                    return &slot.Code;
                }
                if (slot.Size == kFreeSize) {
                    return nullptr;
                }
            }
        }
        const std::uint32_t id = long_.Find(text);
        return id == TInternTable::None ? nullptr : &longCodes_[id];
    }

    void Add(std::string_view text, std::uint32_t code);

  private:
    static constexpr std::uint8_t kFreeSize = 0xFF;
    struct Slot {
        std::uint64_t Word = 0;
        std::uint32_t Code = 0;
        std::uint8_t Size = kFreeSize; // of the text, up to 8; kFreeSize for a free slot
    };

    // Every byte of a text of up to 8 bytes, in a word, read with fixed-size loads that may
    // overlap (a copy of a varying length into the word, read back at once, stalls). With the
    // length compared besides, equal words of equal length are equal texts.
    static std::uint64_t wordOf(std::string_view text) noexcept {
        const char* p = text.data();
        const std::size_t n = text.size();
        if (n >= 4) {
            return TextBytes::Load32(p) | (TextBytes::Load32(p + n - 4) << 32);
        }
        if (n >= 2) {
            return TextBytes::Load16(p) | (TextBytes::Load16(p + n - 2) << 16);
        }
        return n == 0 ? 0 : std::uint64_t{static_cast<unsigned char>(p[0])};
    }
    // The top bits of the product, where every byte of the word has had its say.
    std::size_t slotOf(std::uint64_t word) const noexcept {
        return static_cast<std::size_t>((word * 0x9E3779B97F4A7C15ull) >> shift_);
    }
    void insertShort(std::uint64_t word, std::uint8_t size, std::uint32_t code);

    // Never empty, so that a lookup need not ask: two free slots to start with.
    std::vector<Slot> slots_ = std::vector<Slot>(2);
    std::size_t mask_ = 1; // the slots less 1
    unsigned shift_ = 63;  // 64 - log2 of the slots
    std::size_t shortCount_ = 0;
    TInternTable long_;
    std::vector<std::uint32_t> longCodes_;
};

} // namespace BayesU
