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

// A cheap hash for the short texts and lines of a collection. Inline, like SameBytes: both
// run once per line of the cases (docs/performance.md, "line memo"). The last bytes are read
// with loads that may overlap, never byte by byte into a word.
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

// Byte equality of short texts without a call: overlapping loads that stay inside both.
inline bool SameBytes(const char* p, const char* q, std::size_t n) noexcept {
    using TextBytes::Load32;
    using TextBytes::Load64;
    if (n > 16) {
        return std::memcmp(p, q, n) == 0;
    }
    if (n >= 8) {
        return Load64(p) == Load64(q) && Load64(p + n - 8) == Load64(q + n - 8);
    }
    if (n >= 4) {
        return Load32(p) == Load32(q) && Load32(p + n - 4) == Load32(q + n - 4);
    }
    return n == 0 || (p[0] == q[0] && p[n / 2] == q[n / 2] && p[n - 1] == q[n - 1]);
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
    const TLineMeaning* Find(std::string_view line) const noexcept {
        if (slots_.empty() || line.empty() || line.size() > kLongestLine) {
            return nullptr;
        }
        const std::uint64_t hash = HashBytes(line);
        const std::size_t mask = slots_.size() - 1;
        for (std::size_t at = hash & mask; slots_[at].length != 0; at = (at + 1) & mask) {
            const Entry& entry = slots_[at];
            if (entry.hash == hash && entry.length == line.size() &&
                SameBytes(bytes_.data() + entry.offset, line.data(), line.size())) {
                return &entry.meaning;
            }
        }
        return nullptr;
    }
    void Add(std::string_view line, const TLineMeaning& meaning);

  private:
    struct Entry {
        std::uint64_t hash = 0;
        std::uint32_t offset = 0;
        std::uint32_t length = 0; // 0: empty slot (an empty line is never kept)
        TLineMeaning meaning;
    };
    static constexpr std::size_t kLongestLine = 128;
    static constexpr std::size_t kMostEntries = std::size_t{1} << 15;

    std::vector<Entry> slots_;
    std::string bytes_;
    std::size_t used_ = 0;
};

} // namespace BayesU
