#pragma once

// A result's product: one factor per rated value set, rating · count / cases, multiplied in
// value-set order. Every page and tool forms its factors and its shown product here, so that
// the score table, the judged rows' products and the exact decisions are of the same numbers.

#include <cstdint>
#include <optional>
#include <span>

namespace BayesU {

// The factor Weight / Divisor of one rated value set.
struct TFactor {
    std::uint64_t Weight = 0;  // rating · cases with the chosen value and the result
    std::uint64_t Divisor = 1; // cases with the result, above 0

    friend bool operator==(const TFactor&, const TFactor&) = default;
};

// The factor of a value set rated `rating` for a result of `cases` cases, `count` of them with
// the chosen value; nothing for a rating of 0, and nothing for a result without cases, whose
// product then stays 1.
constexpr std::optional<TFactor> RatedFactor(unsigned rating, std::uint32_t count,
                                             std::uint32_t cases) {
    if (rating == 0 || cases == 0) {
        return std::nullopt;
    }
    // 64 bits hold r · n exactly, and so does a long double.
    return TFactor{std::uint64_t{rating} * count, cases};
}

// One factor's step of the product as the pages show it: P := (P · w) / N, the multiplication
// and the division each rounded to nearest in long double. A factor left out is the same as
// w = N = 1, which leaves P as it is.
inline long double ProductStep(long double product, long double weight, long double divisor) {
    return (product * weight) / divisor;
}

// The product as the pages show it: P := 1, then ProductStep per factor.
long double Product(std::span<const TFactor> factors);

// A factor as the floating-point screens multiply it: w / N rounded once in long double.
inline long double ScreenFactor(const TFactor& factor) {
    return static_cast<long double>(factor.Weight) / static_cast<long double>(factor.Divisor);
}

} // namespace BayesU
