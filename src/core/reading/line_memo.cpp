/*
 * Keeps lines in an open-addressing table whose entries point by offset into one string, bytes_.
 * Add drops lines that are empty, too long or beyond the entry limit, and a line already present
 * keeps its first meaning. Growing replaces slots_, so a pointer from Find holds only until the
 * next Add.
 */
#include "line_memo.h"

namespace BayesU {

const TLineMeaning* TLineMemo::findLong(std::string_view line) const noexcept {
    if (line.empty() || line.size() > kLongestLine) {
        return nullptr;
    }
    const Key key = keyOf(line);
    // The key of a long line is only a hash, so the bytes decide.
    for (std::size_t at = key.Hash >> shift_; slots_[at].Length != 0; at = (at + 1) & mask_) {
        const Entry& entry = slots_[at];
        if (entry.First == key.First && entry.Length == line.size() &&
            std::memcmp(bytes_.data() + entry.Offset, line.data(), line.size()) == 0) {
            return &entry.Meaning;
        }
    }
    return nullptr;
}

void TLineMemo::Add(std::string_view line, const TLineMeaning& meaning) {
    if (line.empty() || line.size() > kLongestLine || used_ >= kMostEntries) {
        return;
    }
    if (Find(line) != nullptr) {
        return;
    }
    // With 256 slots the 65th line gives 260 > 256 and doubles them to 512; shift_ becomes 55,
    // leaving the top 9 bits as the slot.
    if (kSlotsPerEntry * (used_ + 1) > slots_.size()) {
        std::vector<Entry> old(2 * slots_.size());
        old.swap(slots_);
        mask_ = slots_.size() - 1;
        shift_ = 64 - std::countr_zero(slots_.size());
        const std::size_t mask = mask_;
        for (const Entry& entry : old) {
            if (entry.Length != 0) {
                const std::string_view kept(bytes_.data() + entry.Offset, entry.Length);
                std::size_t at = keyOf(kept).Hash >> shift_;
                while (slots_[at].Length != 0) {
                    at = (at + 1) & mask;
                }
                slots_[at] = entry;
            }
        }
    }
    const Key key = keyOf(line);
    const std::size_t mask = slots_.size() - 1;
    std::size_t at = key.Hash >> shift_;
    while (slots_[at].Length != 0) {
        at = (at + 1) & mask;
    }
    // The offset is the size of bytes_ before the append below, so this order matters.
    slots_[at] = Entry{key.First, key.Last, static_cast<std::uint32_t>(bytes_.size()),
                       static_cast<std::uint32_t>(line.size()), meaning};
    bytes_.append(line);
    ++used_;
}

} // namespace BayesU
