/*
 * Numbers distinct texts from 0 in the order they first arrive, using a hash table with linear
 * probing. The texts lie end to end in one string, and a place per number keeps offset, size and
 * hash. A slot holds a number plus one, so that 0 can mean free. Finding and adding share one
 * probe, which stops at the text's own slot or at the free one where it would go.
 */
#include "spelling_index.h"

#include <cstring>

namespace TableImport {

namespace {

// A power of two, and doubling keeps it one, so size - 1 serves as the mask for slots.
constexpr std::size_t kFirstSlots = 64;

// Size must be at most 8; bytes not read stay zero. The copy permits any alignment.
std::uint64_t load(const char* bytes, std::size_t size) noexcept {
    std::uint64_t word = 0;
    std::memcpy(&word, bytes, size);
    return word;
}

std::uint64_t mix(std::uint64_t h) noexcept {
    h ^= h >> 32;
    h *= 0xD6E8FEB86659FD93ULL;
    h ^= h >> 32;
    return h;
}

// A text of up to 16 bytes is read in two (overlapping) loads; a longer one 8 bytes at a time.
std::uint64_t hashOf(std::string_view text) noexcept {
    const char* p = text.data();
    const std::size_t n = text.size();
    // The length goes into the seed because short texts can load alike: "a" and "aa" both give
    // three times 'a' below.
    std::uint64_t h = 0x9E3779B97F4A7C15ULL ^ (n * 0xFF51AFD7ED558CCDULL);
    if (n >= 8 && n <= 16) {
        h ^= load(p, 8);
        h = mix(h) ^ load(p + n - 8, 8);
    } else if (n >= 4 && n < 8) {
        h ^= load(p, 4) | (load(p + n - 4, 4) << 32);
    } else if (n > 0 && n < 4) {
        h ^= static_cast<std::uint64_t>(static_cast<unsigned char>(p[0])) |
             static_cast<std::uint64_t>(static_cast<unsigned char>(p[n / 2])) << 8 |
             static_cast<std::uint64_t>(static_cast<unsigned char>(p[n - 1])) << 16;
    } else if (n > 16) {
        std::size_t at = 0;
        for (; at + 8 <= n; at += 8) {
            h = mix(h ^ load(p + at, 8));
        }
        // The last 8 bytes cover the tail: with 20 bytes the loop takes 0 to 15 and this load 12
        // to 19.
        h ^= load(p + n - 8, 8);
    }
    return mix(h);
}

// Compares two texts of Size bytes; a short one without a call.
bool sameBytes(const char* a, const char* b, std::size_t size) noexcept {
    if (size >= 8) {
        return std::memcmp(a, b, size) == 0;
    }
    if (size >= 4) {
        return load(a, 4) == load(b, 4) && load(a + size - 4, 4) == load(b + size - 4, 4);
    }
    // Up to three bytes: the first, the middle and the last are all of them.
    return size == 0 || (a[0] == b[0] && a[size / 2] == b[size / 2] && a[size - 1] == b[size - 1]);
}

} // namespace

SpellingIndex::SpellingIndex() : slots_(kFirstSlots, 0) {}

std::size_t SpellingIndex::slotOf(std::string_view spelling, std::uint64_t hash) const noexcept {
    const std::size_t mask = slots_.size() - 1;
    // Ends because at least half the slots are free.
    for (std::size_t slot = static_cast<std::size_t>(hash) & mask;; slot = (slot + 1) & mask) {
        const std::uint32_t held = slots_[slot];
        if (held == 0) {
            return slot;
        }
        const Place& place = places_[held - 1];
        if (place.Hash == hash && place.Size == spelling.size() &&
            sameBytes(texts_.data() + place.Offset, spelling.data(), spelling.size())) {
            return slot;
        }
    }
}

std::optional<std::uint32_t> SpellingIndex::Find(std::string_view spelling) const noexcept {
    const std::uint32_t held = slots_[slotOf(spelling, hashOf(spelling))];
    if (held == 0) {
        return std::nullopt;
    }
    return held - 1;
}

std::uint32_t SpellingIndex::FindOrAdd(std::string_view spelling, bool& added) {
    const std::uint64_t hash = hashOf(spelling);
    std::size_t slot = slotOf(spelling, hash);
    if (slots_[slot] != 0) {
        added = false;
        return slots_[slot] - 1;
    }
    added = true;
    const auto number = static_cast<std::uint32_t>(places_.size());
    // The offset is the length of the texts before this one is appended, so this must come first.
    places_.push_back(Place{texts_.size(), spelling.size(), hash});
    texts_.append(spelling);
    // At most half the slots in use keeps the probes short.
    if (2 * places_.size() > slots_.size()) {
        // The new text is already in the places, so growing enters it too; the slot found above is
        // for the old size. The 33rd text turns 64 slots into 128.
        grow();
    } else {
        slots_[slot] = number + 1;
    }
    return number;
}

void SpellingIndex::grow() {
    std::vector<std::uint32_t> slots(slots_.size() * 2, 0);
    const std::size_t mask = slots.size() - 1;
    // The texts are known to differ, so the kept hashes suffice and no bytes are compared.
    for (std::uint32_t number = 0; number < places_.size(); ++number) {
        std::size_t slot = static_cast<std::size_t>(places_[number].Hash) & mask;
        while (slots[slot] != 0) {
            slot = (slot + 1) & mask;
        }
        slots[slot] = number + 1;
    }
    slots_ = std::move(slots);
}

} // namespace TableImport
