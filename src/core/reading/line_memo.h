#pragma once

// The line memo: what each line of the cases meant, by its exact bytes, so that a repeated
// line is stored again without being read. See docs/performance.md.

#include "hash_bytes.h"

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// What an assignment line or a case-header line of the cases stands for, in numbers: enough
// to store it again without reading its texts.
struct TLineMeaning {
    enum class TKind : std::uint8_t { Other, Assignment, CaseHeader };
    TKind Kind = TKind::Other;
    std::uint32_t Name = 0;      // assignment: the name's text
    std::uint32_t Value = 0;     // assignment: the value's text; case header: the result's text
    std::uint32_t NameClass = 0; // assignment: the name's same-text class
    std::uint32_t Set = 0;       // assignment: the value set of that name, or None
    std::uint32_t Code = 0;      // the value's code in that set, or the result's code
    std::uint32_t Place = 0;     // where the case counts with it, when counted as read
    // assignment: Set when the name is written as the value set's name was first, else None
    // (a usual case's assignment, docs/performance.md, "compact cases")
    std::uint32_t UsualSet = 0;
};

// Whole lines of the cases, by their exact bytes, and what they stood for. Most lines of a
// large collection repeat an earlier line byte for byte; one hash and one compare then replace
// cutting, trimming and interning (docs/performance.md, "line memo"). Only short lines are
// kept, and no more than a fixed number, so a file of distinct lines costs little.
class TLineMemo {
  public:
    TLineMemo() : slots_(kFirstSlots) {}

    const TLineMeaning* Find(std::string_view line) const noexcept {
        const std::size_t n = line.size();
        // A line of 1 to 16 bytes is its own key; an empty line is never kept, and goes the
        // long way (where it is refused) like a line longer than a key.
        if (n - 1 >= kWholeInKey) {
            return findLong(line);
        }
        const Key key = keyOf(line);
        const Entry* slots = slots_.data();
        for (std::size_t at = key.Hash >> shift_;; at = (at + 1) & mask_) {
            const Entry& entry = slots[at];
            if (entry.First == key.First && entry.Last == key.Last && entry.Length == n) {
                return &entry.Meaning;
            }
            if (entry.Length == 0) {
                return nullptr;
            }
        }
    }
    void Add(std::string_view line, const TLineMeaning& meaning);

  private:
    // A line longer than a key, or empty: found by its hash and its bytes.
    const TLineMeaning* findLong(std::string_view line) const noexcept;

    // A line of up to 16 bytes is its own key: two words that hold every byte of it (read
    // with loads that may overlap), so equal keys of equal length are equal lines. A longer
    // line's key is its hash, and its bytes are compared.
    struct Key {
        std::uint64_t First = 0;
        std::uint64_t Last = 0;
        std::uint64_t Hash = 0;
    };
    static Key keyOf(std::string_view line) noexcept {
        using TextBytes::Load32;
        using TextBytes::Load64;
        constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
        const char* p = line.data();
        const std::size_t n = line.size();
        Key key;
        if (n > kWholeInKey) {
            key.First = HashBytes(line);
            key.Hash = key.First;
            return key;
        }
        if (n >= 8) {
            key.First = Load64(p);
            key.Last = Load64(p + n - 8);
        } else if (n >= 4) {
            key.First = Load32(p);
            key.Last = Load32(p + n - 4);
        } else if (n != 0) {
            const auto byte = [p](std::size_t i) {
                return std::uint64_t{static_cast<unsigned char>(p[i])};
            };
            key.First = byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16);
        }
        // The slot is picked by the top bits of one multiply, which every bit of its factor
        // reaches; the words are turned apart so that the two halves of a short line, read
        // into the low halves of both, do not cancel.
        key.Hash = (key.First ^ std::rotl(key.Last, 32) ^ n) * kMultiplier;
        return key;
    }

    // A slot fills a cache line of its own, and its place is a shift of its number.
    struct alignas(64) Entry {
        std::uint64_t First = 0;
        std::uint64_t Last = 0;
        std::uint32_t Offset = 0;
        std::uint32_t Length = 0; // 0: empty slot (an empty line is never kept)
        TLineMeaning Meaning;
    };
    static constexpr std::size_t kWholeInKey = 16;
    static constexpr std::size_t kLongestLine = 128;
    static constexpr std::size_t kMostEntries = std::size_t{1} << 15;
    // At most a quarter of the slots in use, so that a lookup seldom probes a second one.
    static constexpr std::size_t kFirstSlots = 256;
    static constexpr std::size_t kSlotsPerEntry = 4;

    std::vector<Entry> slots_;
    std::size_t mask_ = kFirstSlots - 1;             // the number of slots less one
    int shift_ = 64 - std::countr_zero(kFirstSlots); // a hash's top bits pick its first slot
    std::string bytes_;
    std::size_t used_ = 0;
};

} // namespace BayesU
