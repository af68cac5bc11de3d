/*
 * Remembers a code for each text, replacing the code when the text is added again. Texts of up to
 * 8 bytes are packed into one word and kept in an open-addressing table; longer ones are interned,
 * and their id indexes longCodes_.
 */
#include "cell_codes.h"

#include <algorithm>
#include <bit>

namespace BayesU {

void TCellCodes::Add(std::string_view text, std::uint32_t code) {
    // A full store is emptied, so texts added earlier are no longer found.
    if (shortCount_ + longCodes_.size() >= kMostTexts) {
        *this = TCellCodes();
    }
    if (text.size() > 8) {
        bool added = false;
        const std::uint32_t id = long_.Intern(text, added);
        if (added) {
            // Appending is right only while Intern numbers new texts from 0 without gaps.
            longCodes_.push_back(code);
        } else {
            longCodes_[id] = code;
        }
        return;
    }
    // At most half of the slots in use, so that a lookup seldom probes twice.
    if (2 * (shortCount_ + 1) > slots_.size()) {
        std::vector<Slot> old(std::max<std::size_t>(32, 2 * slots_.size()));
        old.swap(slots_);
        // The size stays a power of two: 32 slots give shift 59 and mask 31.
        shift_ = static_cast<unsigned>(64 - std::countr_zero(slots_.size()));
        mask_ = slots_.size() - 1;
        shortCount_ = 0;
        for (const Slot& slot : old) {
            if (slot.Size != kFreeSize) {
                insertShort(slot.Word, slot.Size, slot.Code);
            }
        }
    }
    insertShort(wordOf(text), static_cast<std::uint8_t>(text.size()), code);
}

void TCellCodes::insertShort(std::uint64_t word, std::uint8_t size, std::uint32_t code) {
    std::size_t at = slotOf(word);
    for (; slots_[at].Size != kFreeSize; at = (at + 1) & mask_) {
        if (slots_[at].Word == word && slots_[at].Size == size) {
            slots_[at].Code = code;
            return;
        }
    }
    slots_[at] = {word, code, size};
    ++shortCount_;
}

} // namespace BayesU
