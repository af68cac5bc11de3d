#pragma once

// The product texts as the first formatter wrote them: the exact decimal expansion printed by
// the C library to as many digits as it has, cut at 16 significant digits, the 16th rounding
// the 15th up. Slow, and plainly right; the tests hold the program's formatter against it.

#include <string>
#include <string_view>

namespace TestSupport {

std::string ReferenceProductText(long double product, std::string_view decimalSeparator);

} // namespace TestSupport
