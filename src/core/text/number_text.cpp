/*
 * Writes counts in decimal, with optional grouping.
 */
#include "number_text.h"

namespace BayesU {

std::string CountText(std::uint64_t count, std::string_view groupSeparator) {
    const std::string digits = std::to_string(count);
    if (groupSeparator.empty() || digits.size() <= 3) {
        return digits;
    }
    std::string text;
    text.reserve(digits.size() + (digits.size() - 1) / 3 * groupSeparator.size());
    for (std::size_t k = 0; k < digits.size(); ++k) {
        // A separator goes where the digits left are a multiple of three: "1234567" gets one at k
        // = 1 and k = 4.
        if (k > 0 && (digits.size() - k) % 3 == 0) {
            text += groupSeparator;
        }
        text += digits[k];
    }
    return text;
}

} // namespace BayesU
