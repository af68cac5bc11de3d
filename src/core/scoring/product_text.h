#pragma once

#include <string>
#include <string_view>

namespace BayesU {

// The product to 15 significant digits (half up, on its exact decimal expansion), trailing
// zeros removed, in fixed notation for 0 and for 0.0001 <= product < 1E15, otherwise
// scientific ("1.69350878084303E-5").
std::string FormatProduct(long double product, std::string_view decimalSeparator);

// The same text appended to out.
void AppendProductText(std::string& out, long double product, std::string_view decimalSeparator);

} // namespace BayesU
