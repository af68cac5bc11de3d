#include "exact_product.h"

namespace BayesU {

TExactProduct ExactProduct(std::span<const std::uint64_t> weights, std::uint32_t cases) {
    TExactProduct product;
    mpz_class w;
    for (const std::uint64_t weight : weights) {
        // mpz_class takes unsigned long, which is 64 bits on the platforms built for; a
        // weight is at most 2 · (2^32 - 1) anyway.
        w = static_cast<unsigned long>(weight);
        product.Numerator *= w;
    }
    mpz_pow_ui(product.Denominator.get_mpz_t(),
               mpz_class(static_cast<unsigned long>(cases)).get_mpz_t(),
               static_cast<unsigned long>(weights.size()));
    return product;
}

TExactProduct ExactProduct(std::span<const TFactorTerms> terms) {
    TExactProduct product;
    mpz_class term;
    for (const TFactorTerms& factor : terms) {
        if (factor.Divisor == 0) {
            continue;
        }
        term = static_cast<unsigned long>(factor.Weight);
        product.Numerator *= term;
        term = static_cast<unsigned long>(factor.Divisor);
        product.Denominator *= term;
    }
    return product;
}

int CompareExact(const TExactProduct& a, const TExactProduct& b) {
    const int sign = cmp(a.Numerator * b.Denominator, b.Numerator * a.Denominator);
    return (sign > 0) - (sign < 0);
}

std::uint64_t PercentTenths(const mpz_class& a, const mpz_class& b) {
    // floor((1000 a + b / 2) / b) = floor((2000 a + b) / (2 b)): half up without fractions.
    const mpz_class tenths = (2000 * a + b) / (2 * b);
    return tenths.get_ui();
}

std::string PercentText(std::uint64_t tenths, std::string_view decimalSeparator) {
    std::string text = std::to_string(tenths / 10);
    text.append(decimalSeparator);
    text += static_cast<char>('0' + tenths % 10);
    text += " %";
    return text;
}

} // namespace BayesU
