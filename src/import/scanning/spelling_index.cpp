/*
 * A hash table with open addressing gives each distinct spelling a number, counting from 0 in
 * order of arrival. The texts lie end to end in texts_, places_ tells where each one is, and a
 * slot holds the number plus 1, so that 0 marks a free slot.
 */
#include "spelling_index.h"

namespace TableImport {

namespace {

constexpr std::size_t kFirstSlots = 64;

std::uint64_t mix(std::uint64_t h) noexcept {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

} // namespace

// The slot count is a power of two: 64 slots give mask 63 and shift 58, which leaves the top 6
// bits of a hash.
SpellingIndex::SpellingIndex()
    : slots_(kFirstSlots), mask_(kFirstSlots - 1), shift_(64 - std::countr_zero(kFirstSlots)) {}

// Needs at least 8 bytes, as the last load starts at n - 8. It may overlap the one before: 20
// bytes are loaded at 0, 8 and 12.
std::uint64_t SpellingIndex::longHash(std::string_view text) noexcept {
    const char* p = text.data();
    const std::size_t n = text.size();
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ (n * 0xFF51AFD7ED558CCDULL);
    std::size_t at = 0;
    for (; at + 8 <= n; at += 8) {
        h = mix(h ^ load(p + at, 8));
    }
    h = mix(h ^ load(p + n - 8, 8));
    // The slot is taken from the high bits.
    return h * 0x9E3779B97F4A7C15ULL;
}

std::uint32_t SpellingIndex::longNumberPlusOne(std::string_view spelling) const noexcept {
    return slots_[slotOf(spelling, keyOf(spelling))].Number;
}

// Compares from byte 8 on, so the spelling must have 8 bytes or more and its head must be matched
// elsewhere.
bool SpellingIndex::sameTail(const Slot& held, std::string_view spelling) const noexcept {
    const Place& place = places_[held.Number - 1];
    return place.Size == spelling.size() &&
           std::memcmp(texts_.data() + place.Offset + 8, spelling.data() + 8,
                       spelling.size() - 8) == 0;
}

std::uint32_t SpellingIndex::add(std::string_view spelling, const Key& key, std::size_t slot) {
    const auto number = static_cast<std::uint32_t>(places_.size());
    places_.push_back(Place{texts_.size(), spelling.size(), key.Hash});
    texts_.append(spelling);
    slots_[slot] = Slot{key.Head, sizeKey(spelling.size()), number + 1};
    // At most half the slots in use keeps the probes short.
    if (2 * places_.size() > slots_.size()) {
        grow();
    }
    return number;
}

void SpellingIndex::grow() {
    std::vector<Slot> slots(slots_.size() * 2);
    --shift_;
    mask_ = slots.size() - 1;
    const std::size_t mask = mask_;
    for (const Slot& held : slots_) {
        if (held.Number == 0) {
            continue;
        }
        // The stored hash spares reading the texts again, and as all spellings held are distinct,
        // the first free slot will do.
        std::size_t slot = static_cast<std::size_t>(places_[held.Number - 1].Hash >> shift_);
        while (slots[slot].Number != 0) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = held;
    }
    slots_ = std::move(slots);
}

} // namespace TableImport
