#pragma once

#include <algorithm>
#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace BayesU {

// The places in a chunk of the bytes a reader must look at, in order, found 64 bytes at a
// time as a mask with a bit per byte and taken one by one from the mask: a few instructions
// per line or field, where a test per byte or a call to memchr per line cost more than the
// reading around it (docs/performance.md, "line ends"). It is the inner loop of both the
// collection reader and the CSV reader.
//
// Wanted says which bytes: Is(char) for a block shorter than 64 bytes, and, with SSE2,
// Hits(sixteen bytes) giving the bytes wanted with their high bit set (and the others clear).
template <class Wanted> class ByteScanner {
  public:
    explicit ByteScanner(std::string_view bytes, Wanted wanted = {}) noexcept
        : bytes_(bytes), wanted_(wanted) {
        load();
    }

    // The place of the next byte wanted; false when there is none.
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
            for (int i = 0; i < 4; ++i) {
                const __m128i sixteen =
                    _mm_loadu_si128(reinterpret_cast<const __m128i*>(p + 16 * i));
                const auto bits =
                    static_cast<std::uint32_t>(_mm_movemask_epi8(wanted_.Hits(sixteen)));
                mask_ |= std::uint64_t{bits} << (16 * i);
            }
            return;
        }
#endif
        const std::size_t n = std::min(kBlock, bytes_.size() - block_);
        for (std::size_t i = 0; i < n; ++i) {
            if (wanted_.Is(p[i])) {
                mask_ |= std::uint64_t{1} << i;
            }
        }
    }

    std::string_view bytes_;
    Wanted wanted_;
    std::size_t block_ = 0;
    std::uint64_t mask_ = 0;
};

// The line ends of a collection file.
struct LineFeeds {
    static bool Is(char c) noexcept { return c == '\n'; }
#if defined(__SSE2__)
    static __m128i Hits(__m128i sixteen) noexcept {
        return _mm_cmpeq_epi8(sixteen, _mm_set1_epi8('\n'));
    }
#endif
};

using LineEnds = ByteScanner<LineFeeds>;

} // namespace BayesU
