#pragma once

// Interning and the line memo: the two tables that let a collection of millions of lines
// touch each distinct text only once. See docs/performance.md.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

namespace TextBytes {

inline std::uint64_t Load64(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline std::uint64_t Load32(const char* p) noexcept {
    std::uint32_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

} // namespace TextBytes

// A cheap hash for the short texts and lines of a collection, inline: it runs for every new
// text and every long line of the cases (docs/performance.md, "line memo"). The last bytes
// are read with loads that may overlap, never byte by byte into a word.
inline std::uint64_t HashBytes(std::string_view text) noexcept {
    using TextBytes::Load32;
    using TextBytes::Load64;
    constexpr std::uint64_t kMultiplier = 0x9E3779B97F4A7C15ull;
    const char* p = text.data();
    const std::size_t n = text.size();
    auto mix = [](std::uint64_t hash, std::uint64_t word) {
        hash = (hash ^ word) * kMultiplier;
        return hash ^ (hash >> 29);
    };
    std::uint64_t hash = n * kMultiplier;
    if (n >= 8) {
        std::size_t i = 0;
        for (; i + 8 <= n; i += 8) {
            hash = mix(hash, Load64(p + i));
        }
        if (i != n) {
            hash = mix(hash, Load64(p + n - 8));
        }
    } else if (n >= 4) {
        hash = mix(hash, (Load32(p) << 32) | Load32(p + n - 4));
    } else if (n != 0) {
        const auto byte = [p](std::size_t i) {
            return std::uint64_t{static_cast<unsigned char>(p[i])};
        };
        hash = mix(hash, byte(0) | (byte(n / 2) << 8) | (byte(n - 1) << 16));
    }
    hash *= kMultiplier;
    return hash ^ (hash >> 32);
}

// Distinct byte strings numbered 0, 1, 2, ... in order of first appearance. Stored bytes never
// move, so a copy of the table shares them and keeps its own additions apart.
class TInternTable {
  public:
    TInternTable() = default;
    TInternTable(const TInternTable& other);
    TInternTable& operator=(const TInternTable& other);
    TInternTable(TInternTable&&) noexcept = default;
    TInternTable& operator=(TInternTable&&) noexcept = default;

    // The number of Text, and whether it was new. Without Copy a new text is kept as the view
    // it is, which must then outlive the table (the bytes of another table that goes with it).
    std::uint32_t Intern(std::string_view text, bool& added, bool copy = true);
    std::uint32_t Find(std::string_view text) const noexcept; // None when absent
    std::string_view Text(std::uint32_t id) const noexcept { return texts_[id]; }
    std::uint32_t Size() const noexcept { return static_cast<std::uint32_t>(texts_.size()); }

    static constexpr std::uint32_t None = 0xFFFFFFFFu;

  private:
    std::string_view store(std::string_view text);
    void grow();

    std::vector<std::shared_ptr<char[]>> blocks_;
    char* free_ = nullptr; // room left in the last block, which only this table writes to
    std::size_t freeBytes_ = 0;
    std::vector<std::string_view> texts_;
    std::vector<std::uint64_t> hashes_;
    std::vector<std::uint32_t> slots_; // id + 1, 0 for an empty slot
};

// The texts of one load. Text 0 is the empty text. Every text belongs to a same-text class:
// texts that lower-case alike share the class, whose number is found once per distinct text.
class TTextTable {
  public:
    TTextTable();

    std::uint32_t Intern(std::string_view text);
    std::uint32_t Find(std::string_view text) const noexcept { return texts_.Find(text); }
    std::string_view Text(std::uint32_t id) const noexcept { return texts_.Text(id); }
    std::uint32_t Size() const noexcept { return texts_.Size(); }
    std::uint32_t ClassOf(std::uint32_t id) const noexcept { return classOf_[id]; }
    // The lower-cased text of a class.
    std::string_view ClassText(std::uint32_t cls) const noexcept { return classes_.Text(cls); }
    std::uint32_t ClassCount() const noexcept { return classes_.Size(); }
    std::string_view Lowered(std::uint32_t id) const noexcept { return ClassText(ClassOf(id)); }

  private:
    TInternTable texts_;
    TInternTable classes_;
    std::vector<std::uint32_t> classOf_;
};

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
};

// Whole lines of the cases, by their exact bytes, and what they stood for. Most lines of a
// large collection repeat an earlier line byte for byte; one hash and one compare then replace
// cutting, trimming and interning (docs/performance.md, "line memo"). Only short lines are
// kept, and no more than a fixed number, so a file of distinct lines costs little.
class TLineMemo {
  public:
    TLineMemo() : slots_(kFirstSlots) {}

    const TLineMeaning* Find(std::string_view line) const noexcept {
        if (line.size() > kLongestLine) {
            return nullptr;
        }
        const Key key = keyOf(line);
        const std::size_t mask = mask_;
        // An empty line is never kept: no slot in use has length 0, so it is never found.
        for (std::size_t at = key.Hash & mask; slots_[at].Length != 0; at = (at + 1) & mask) {
            const Entry& entry = slots_[at];
            if (entry.First == key.First && entry.Last == key.Last && entry.Length == line.size() &&
                (line.size() <= kWholeInKey ||
                 std::memcmp(bytes_.data() + entry.Offset, line.data(), line.size()) == 0)) {
                return &entry.Meaning;
            }
        }
        return nullptr;
    }
    void Add(std::string_view line, const TLineMeaning& meaning);

  private:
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
        // Every byte must reach the low bits, which pick the slot: a line's differences often
        // lie in its last bytes, which one multiply carries only upwards.
        std::uint64_t hash = (key.First ^ n) * kMultiplier;
        hash = (hash ^ (hash >> 32) ^ key.Last) * kMultiplier;
        key.Hash = hash ^ (hash >> 32);
        return key;
    }

    struct Entry {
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
    std::size_t mask_ = kFirstSlots - 1; // the number of slots less one
    std::string bytes_;
    std::size_t used_ = 0;
};

} // namespace BayesU
