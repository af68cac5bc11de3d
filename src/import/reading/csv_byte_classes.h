#pragma once

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace TableImport {

// The places in a CSV chunk where a plain record needs a look: the separator, LF, a quote and
// any byte outside ASCII, found 64 bytes at a time as a mask with a bit per byte, so that a
// field costs a few instructions however long it is, instead of a test per byte.
class SpecialBytes {
  public:
    SpecialBytes(std::string_view bytes, char separator) noexcept
        : bytes_(bytes), separator_(separator) {
        load();
    }

    // The place of the next special byte; false when there is none.
    bool next(std::size_t& at) noexcept {
        while (mask_ == 0) {
            block_ += kBlock;
            if (block_ >= bytes_.size()) {
                return false;
            }
            load();
        }
        at = block_ + static_cast<std::size_t>(std::countr_zero(mask_));
        mask_ &= mask_ - 1;
        return true;
    }

  private:
    static constexpr std::size_t kBlock = 64;

    void load() noexcept {
        const char* p = bytes_.data() + block_;
        mask_ = 0;
#if defined(__SSE2__)
        if (block_ + kBlock <= bytes_.size()) {
            const __m128i separator = _mm_set1_epi8(separator_);
            const __m128i lf = _mm_set1_epi8('\n');
            const __m128i quote = _mm_set1_epi8('"');
            for (int i = 0; i < 4; ++i) {
                const __m128i sixteen =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
                const __m128i hits = _mm_or_si128(
                    _mm_or_si128(_mm_cmpeq_epi8(sixteen, separator), _mm_cmpeq_epi8(sixteen, lf)),
                    _mm_or_si128(_mm_cmpeq_epi8(sixteen, quote), sixteen));
                // A byte's high bit: a hit (all ones) or a byte outside ASCII.
                const auto bits = static_cast<std::uint32_t>(_mm_movemask_epi8(hits));
                mask_ |= std::uint64_t{bits} << (16 * i);
            }
            return;
        }
#endif
        const std::size_t n = bytes_.size() - block_ < kBlock ? bytes_.size() - block_ : kBlock;
        for (std::size_t i = 0; i < n; ++i) {
            const char c = p[i];
            if (c == separator_ || c == '\n' || c == '"' || static_cast<unsigned char>(c) >= 0x80) {
                mask_ |= std::uint64_t{1} << i;
            }
        }
    }

    std::string_view bytes_;
    char separator_;
    std::size_t block_ = 0;
    std::uint64_t mask_ = 0;
};

} // namespace TableImport
