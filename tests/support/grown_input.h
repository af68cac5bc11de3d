#pragma once

#include <array>
#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

// A small input grown into a large collection, so that the fuzzer, whose inputs stay a few
// kilobytes long, reaches files of hundreds of values and results and several megabytes, and
// the tests read its seeds the same way.
//
// A grown input is the byte 0xFE, a byte that picks how often (kGrowTimes[byte % 16]), then a
// template cut into parts by 0x01 bytes. A part with a '#' or a '%' is written that often,
// each '#' replaced by the number of the repetition and each '%' by that number modulo 300;
// any other part once. Growing stops before the text passes kMostGrownBytes.
namespace Testing {

inline constexpr char kGrowMark = '\xFE';
inline constexpr std::size_t kMostGrownBytes = std::size_t{640} << 10;
inline constexpr std::array<std::size_t, 16> kGrowTimes = {
    2, 3, 16, 100, 254, 255, 256, 257, 258, 300, 511, 600, 1000, 2000, 4096, 65537};

// Nothing when Input is not a grown input.
inline std::optional<std::string> Grown(std::string_view input) {
    if (input.size() < 2 || input[0] != kGrowMark) {
        return std::nullopt;
    }
    const std::size_t times = kGrowTimes[static_cast<unsigned char>(input[1]) % kGrowTimes.size()];
    std::string grown;
    std::string_view rest = input.substr(2);
    while (true) {
        const std::size_t cut = rest.find('\x01');
        const std::string_view part = rest.substr(0, cut);
        if (part.find_first_of("#%") == std::string_view::npos) {
            grown += part;
        } else {
            for (std::size_t i = 0; i < times && grown.size() < kMostGrownBytes; ++i) {
                for (const char c : part) {
                    if (c == '#') {
                        grown += std::to_string(i);
                    } else if (c == '%') {
                        grown += std::to_string(i % 300);
                    } else {
                        grown += c;
                    }
                }
            }
        }
        if (cut == std::string_view::npos || grown.size() >= kMostGrownBytes) {
            return grown;
        }
        rest.remove_prefix(cut + 1);
    }
}

} // namespace Testing
