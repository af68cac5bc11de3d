#include "reference_product_text.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace TestSupport {

namespace {

constexpr std::size_t kSignificantDigits = 15;

struct DecimalDigits {
    std::string digits; // significant digits, the first one not 0
    int exponent = 0;   // of the first digit
};

// The leading significant digits of the exact decimal expansion of value, not rounded; value
// is finite and above 0.
DecimalDigits ExactLeadingDigits(long double value, std::size_t count) {
    // value = m * 2^e with m below 2^64, so its exact decimal expansion has at most about
    // 0.302 * (64 + e) significant digits for e >= 0 and 19.3 + 0.699 * -e for e < 0; printing
    // that many makes printf's own rounding harmless.
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    const int e = binaryExponent - 64;
    const int precision = e >= 0 ? static_cast<int>((64 + e) * 0.30103) + 2
                                 : static_cast<int>(64 * 0.30103 + -e * 0.69898) + 2;
    std::string text(static_cast<std::size_t>(precision) + 16, '\0');
    const int written = std::snprintf(text.data(), text.size(), "%.*Le", precision, value);
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);

    DecimalDigits result;
    const std::size_t mark = text.find('e');
    for (std::size_t i = 0; i < mark && result.digits.size() < count; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            result.digits.push_back(text[i]);
        }
    }
    result.digits.resize(count, '0');
    result.exponent = mark == std::string::npos ? 0 : std::atoi(text.c_str() + mark + 1);
    return result;
}

// Rounds half up to kSignificantDigits, with carry, and drops trailing zeros.
DecimalDigits RoundedDigits(long double value) {
    DecimalDigits exact = ExactLeadingDigits(value, kSignificantDigits + 1);
    const bool roundUp = exact.digits[kSignificantDigits] >= '5';
    std::string digits = exact.digits.substr(0, kSignificantDigits);
    int exponent = exact.exponent;
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return {digits, exponent};
}

} // namespace

std::string ReferenceProductText(long double product, std::string_view decimalSeparator) {
    // Products are never negative or infinite; these only keep a broken input readable.
    if (std::isnan(product)) {
        return "NAN";
    }
    if (std::isinf(product)) {
        return product < 0 ? "-INF" : "INF";
    }
    if (product == 0) {
        return "0";
    }
    std::string text = product < 0 ? "-" : "";
    const auto [digits, exponent] = RoundedDigits(std::fabs(product));

    if (exponent >= -4 && exponent < 15) {
        std::string whole;
        std::string fraction;
        if (exponent < 0) {
            whole = "0";
            fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
            whole = digits.substr(0, wholeDigits);
            whole.resize(wholeDigits, '0');
            if (digits.size() > wholeDigits) {
                fraction = digits.substr(wholeDigits);
            }
        }
        text += whole;
        if (!fraction.empty()) {
            text.append(decimalSeparator).append(fraction);
        }
        return text;
    }

    text += digits[0];
    if (digits.size() > 1) {
        text.append(decimalSeparator).append(digits, 1);
    }
    text += 'E';
    if (exponent < 0) {
        text += '-';
    }
    text += std::to_string(std::abs(exponent));
    return text;
}

} // namespace TestSupport
