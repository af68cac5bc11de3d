#pragma once

#include "product.h"

#include <cstdint>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include <gmpxx.h>

namespace BayesU {

// A product of factors kept as the exact rational (w1 · w2 · ... · wm) / (N1 · N2 · ... · Nm).
// Floating point cannot tell two products that differ in the last bit from two that are
// equal; this can.
struct TExactProduct {
    mpz_class Numerator = 1;
    mpz_class Denominator = 1;
};

TExactProduct ExactProduct(std::span<const TFactor> factors);

// Exact comparisons of products, the room for their numbers kept from one to the next so that
// comparing many costs no allocation.
class TExactComparer {
  public:
    // -1, 0 or 1 as the product of a is below, equal to or above the product of b.
    int Compare(std::span<const TFactor> a, std::span<const TFactor> b);

  private:
    mpz_class left_;
    mpz_class right_;
};

// The exact sum of many products. Products of the same denominator (results of as many cases)
// are added as integers, so a sum over a million results of a few case counts costs a
// multiplication or two per product, not a fraction each.
class TExactSum {
  public:
    void Add(std::span<const TFactor> factors);
    mpq_class Value() const;

  private:
    std::map<mpz_class, mpz_class> numeratorOf_; // by denominator
    TExactProduct product_;
};

// The rational a / b as a percentage rounded half up to tenths (b > 0): 875 for 87.5 %.
std::uint64_t PercentTenths(const mpz_class& a, const mpz_class& b);

// "87.5 %", with the given decimal separator.
std::string PercentText(std::uint64_t tenths, std::string_view decimalSeparator);

} // namespace BayesU
