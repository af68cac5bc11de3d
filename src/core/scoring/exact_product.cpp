#include "exact_product.h"

#include <algorithm>

namespace BayesU {

namespace {

// mpz_class takes unsigned long, which is 64 bits on the platforms built for.
static_assert(sizeof(unsigned long) >= sizeof(std::uint64_t));

void MultiplyWeights(mpz_class& into, std::span<const TFactor> factors) {
    for (const TFactor& factor : factors) {
        mpz_mul_ui(into.get_mpz_t(), into.get_mpz_t(), static_cast<unsigned long>(factor.Weight));
    }
}

void MultiplyDivisors(mpz_class& into, std::span<const TFactor> factors) {
    for (const TFactor& factor : factors) {
        mpz_mul_ui(into.get_mpz_t(), into.get_mpz_t(), static_cast<unsigned long>(factor.Divisor));
    }
}

void Fill(TExactProduct& product, std::span<const TFactor> factors) {
    product.Numerator = 1;
    product.Denominator = 1;
    MultiplyWeights(product.Numerator, factors);
    MultiplyDivisors(product.Denominator, factors);
}

} // namespace

TExactProduct ExactProduct(std::span<const TFactor> factors) {
    TExactProduct product;
    Fill(product, factors);
    return product;
}

int TExactComparer::Compare(std::span<const TFactor> a, std::span<const TFactor> b) {
    // The same factors make the same product: no arithmetic needed.
    if (std::equal(a.begin(), a.end(), b.begin(), b.end())) {
        return 0;
    }
    // wa / Na against wb / Nb, all above 0 but the weights: wa · Nb against wb · Na.
    left_ = 1;
    MultiplyWeights(left_, a);
    MultiplyDivisors(left_, b);
    right_ = 1;
    MultiplyWeights(right_, b);
    MultiplyDivisors(right_, a);
    const int sign = cmp(left_, right_);
    return (sign > 0) - (sign < 0);
}

void TExactSum::Add(std::span<const TFactor> factors) {
    Fill(product_, factors);
    if (product_.Numerator == 0) {
        return;
    }
    numeratorOf_[product_.Denominator] += product_.Numerator;
}

mpq_class TExactSum::Value() const {
    mpq_class sum = 0;
    for (const auto& [denominator, numerator] : numeratorOf_) {
        mpq_class part(numerator, denominator);
        part.canonicalize();
        sum += part;
    }
    return sum;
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
