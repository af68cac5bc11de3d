#pragma once

#include "score_options.h"

#include <cstdint>
#include <span>
#include <string>
#include <string_view>

#include <gmpxx.h>

namespace BayesU {

// A product of rated factors w / N with the same N for every factor, kept as the exact
// rational (w1 · w2 · ... · wm) / N^m. Floating point cannot tell two products that differ in
// the last bit from two that are equal; this can.
struct TExactProduct {
    mpz_class Numerator = 1;
    mpz_class Denominator = 1;
};

// The weights are r · n; cases is N, above 0.
TExactProduct ExactProduct(std::span<const std::uint64_t> weights, std::uint32_t cases);

// The product of the factors, those with divisor 0 left out.
TExactProduct ExactProduct(std::span<const TFactorTerms> terms);

// -1, 0 or 1 as a is below, equal to or above b, by cross-multiplying.
int CompareExact(const TExactProduct& a, const TExactProduct& b);

// The rational a / b as a percentage rounded half up to tenths (b > 0): 875 for 87.5 %.
std::uint64_t PercentTenths(const mpz_class& a, const mpz_class& b);

// "87.5 %", with the given decimal separator.
std::string PercentText(std::uint64_t tenths, std::string_view decimalSeparator);

} // namespace BayesU
