#pragma once

// Word loads that may overlap and a cheap hash of a few bytes, shared by the interning and the
// line memo.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string_view>

namespace BayesU {

namespace TextBytes {

inline std::uint64_t Load64(const char* p) noexcept {
    std::uint64_t word;
    std::memcpy(&word, p, sizeof word);
    return word;
}

inline std::uint64_t Load16(const char* p) noexcept {
    std::uint16_t word;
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

} // namespace BayesU
