#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

// The distinct spellings of a column, numbered in order of first appearance and found by their
// exact bytes. A table repeats a few texts on every row, so this lookup is the import's inner
// loop, done for every cell in both readings: a text of up to 8 bytes is its own key, held in
// its slot beside its size, so that finding it is a multiply, a load and two compares, inline;
// a longer text is hashed whole and its bytes compared.
class SpellingIndex {
  public:
    SpellingIndex();

    // The number of Spelling; Added says whether it was new.
    [[gnu::always_inline]] std::uint32_t FindOrAdd(std::string_view spelling, bool& added) {
        const Key key = keyOf(spelling);
        const std::size_t slot = slotOf(spelling, key);
        if (slots_[slot].Number != 0) {
            added = false;
            return slots_[slot].Number - 1;
        }
        added = true;
        return add(spelling, key, slot);
    }
    [[gnu::always_inline]] std::optional<std::uint32_t>
    Find(std::string_view spelling) const noexcept {
        const std::uint32_t held = NumberPlusOne(spelling);
        if (held == 0) {
            return std::nullopt;
        }
        return held - 1;
    }
    // The number of Spelling + 1, or 0 when it is not there: Find without the optional, for
    // the inner loop.
    [[gnu::always_inline]] std::uint32_t NumberPlusOne(std::string_view spelling) const noexcept {
        if (spelling.size() <= 8) [[likely]] {
            return shortNumberPlusOne(spelling);
        }
        return longNumberPlusOne(spelling);
    }

    std::string_view Spelling(std::uint32_t number) const noexcept {
        const Place& place = places_[number];
        return std::string_view(texts_.data() + place.Offset, place.Size);
    }
    std::size_t Size() const noexcept { return places_.size(); }

  private:
    struct Key {
        std::uint64_t Head = 0; // the first 8 bytes, zeros past the end
        std::uint64_t Hash = 0;
    };
    // The size of a free slot, which no spelling has.
    static constexpr std::uint32_t kFree = UINT32_MAX;
    struct Slot {
        std::uint64_t Head = 0;
        std::uint32_t Size = kFree; // sizeKey of the spelling
        std::uint32_t Number = 0;   // the spelling's number + 1; 0 for a free slot
    };
    struct Place {
        std::size_t Offset = 0;
        std::size_t Size = 0;
        std::uint64_t Hash = 0;
    };

    // The size as a slot holds it; a longer text's own size is compared with its bytes.
    static std::uint32_t sizeKey(std::size_t size) noexcept {
        return size < kFree - 1 ? static_cast<std::uint32_t>(size) : kFree - 1;
    }

    static std::uint64_t load(const char* bytes, std::size_t size) noexcept {
        std::uint64_t word = 0;
        std::memcpy(&word, bytes, size);
        return word;
    }
    // The first 8 bytes (fewer when the text is shorter, zeros after them) without reading
    // past its end: loads of the sizes that make up its own.
    [[gnu::always_inline]] static std::uint64_t headOf(std::string_view text) noexcept {
        const char* p = text.data();
        switch (text.size()) {
        case 0:
            return 0;
        case 1:
            return load(p, 1);
        case 2:
            return load(p, 2);
        case 3:
            return load(p, 2) | load(p + 2, 1) << 16;
        case 4:
            return load(p, 4);
        case 5:
            return load(p, 4) | load(p + 4, 1) << 32;
        case 6:
            return load(p, 4) | load(p + 4, 2) << 32;
        case 7:
            return load(p, 4) | load(p + 3, 4) << 24;
        default:
            return load(p, 8);
        }
    }
    [[gnu::always_inline]] static Key keyOf(std::string_view text) noexcept {
        const std::uint64_t head = headOf(text);
        if (text.size() <= 8) {
            return Key{head, shortHash(head, text.size())};
        }
        return Key{head, longHash(text)};
    }
    static std::uint64_t shortHash(std::uint64_t head, std::size_t size) noexcept {
        return (head ^ size) * 0x9E3779B97F4A7C15ULL;
    }
    static std::uint64_t longHash(std::string_view text) noexcept;

    // The slot that holds Spelling, or the free one where it would go. A held slot is matched
    // on its head and size first, the usual outcome; only a mismatch asks whether it is free.
    [[gnu::always_inline]] std::size_t slotOf(std::string_view spelling,
                                              const Key& key) const noexcept {
        const Slot* const table = slots_.data();
        const std::uint32_t size = sizeKey(spelling.size());
        // The high bits of the product are the well mixed ones.
        for (std::size_t slot = static_cast<std::size_t>(key.Hash >> shift_);;
             slot = (slot + 1) & mask_) {
            const Slot& held = table[slot];
            if (held.Head == key.Head && held.Size == size) {
                if (spelling.size() <= 8 || sameTail(held, spelling)) {
                    return slot;
                }
            } else if (held.Size == kFree) {
                return slot;
            }
        }
    }
    bool sameTail(const Slot& held, std::string_view spelling) const noexcept;
    // NumberPlusOne of a text of up to 8 bytes, which is its own key: inline, with nothing of
    // the longer texts' way beside it.
    [[gnu::always_inline]] std::uint32_t
    shortNumberPlusOne(std::string_view spelling) const noexcept {
        const std::uint64_t head = headOf(spelling);
        const auto size = static_cast<std::uint32_t>(spelling.size());
        const Slot* const table = slots_.data();
        for (std::size_t slot = static_cast<std::size_t>(shortHash(head, size) >> shift_);;
             slot = (slot + 1) & mask_) {
            const Slot& held = table[slot];
            if (held.Head == head && held.Size == size) {
                return held.Number;
            }
            if (held.Size == kFree) {
                return 0;
            }
        }
    }
    std::uint32_t longNumberPlusOne(std::string_view spelling) const noexcept;
    std::uint32_t add(std::string_view spelling, const Key& key, std::size_t slot);
    void grow();

    std::vector<Slot> slots_;
    std::size_t mask_ = 0; // the number of slots - 1
    int shift_ = 0;        // 64 - log2 of the number of slots
    std::vector<Place> places_;
    std::string texts_;
};

} // namespace TableImport
