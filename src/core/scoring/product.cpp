/*
 * Multiplies the factors in the order given, as each step rounds; with no factors the product is
 * 1.
 */
#include "product.h"

namespace BayesU {

long double Product(std::span<const TFactor> factors) {
    long double product = 1.0L;
    for (const TFactor& factor : factors) {
        product = ProductStep(product, static_cast<long double>(factor.Weight),
                              static_cast<long double>(factor.Divisor));
    }
    return product;
}

} // namespace BayesU
