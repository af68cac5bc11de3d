// The product texts against the first formatter (the C library's exact expansion, cut and
// rounded by hand): a million products as the pages form them, values over the whole range of
// long double, and the values whose 16th significant digit is a 5 that decides the rounding,
// exactly or within a bit of it.
#include "product.h"
#include "product_text.h"
#include "reference_product_text.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace BayesU {
namespace {

using TestSupport::ReferenceProductText;

void ExpectAsTheFirstFormatter(long double value, std::string_view separator = ".") {
    ASSERT_EQ(FormatProduct(value, separator), ReferenceProductText(value, separator))
        << std::hexfloat << value;
}

TEST(ProductText, AgreesWithTheFirstFormatterOnAMillionProducts) {
    std::mt19937_64 random(31);
    std::vector<TFactor> factors;
    for (int round = 0; round < 1000000; ++round) {
        factors.clear();
        const std::size_t m = 1 + random() % 40;
        for (std::size_t f = 0; f < m; ++f) {
            // Case counts from 1 to 2^32 - 1, about evenly over their digits.
            const auto cases = static_cast<std::uint32_t>(
                1 + random() % (std::uint64_t{1} << (1 + random() % 32)) % 0xFFFFFFFFu);
            const auto count = static_cast<std::uint32_t>(random() % (std::uint64_t{cases} + 1));
            factors.push_back(*RatedFactor(1 + random() % 2, count == 0 ? 1 : count, cases));
        }
        ExpectAsTheFirstFormatter(Product(factors), round % 8 == 0 ? "," : ".");
    }
}

TEST(ProductText, AgreesWithTheFirstFormatterOverTheRangeOfLongDouble) {
    std::mt19937_64 random(32);
    // Far from 1 the first formatter prints thousands of digits: a few thousand values.
    for (int round = 0; round < 3000; ++round) {
        // A random 64-bit mantissa with its top bit set, at any exponent, some of them below
        // the normal range.
        const std::uint64_t mantissa = random() | (std::uint64_t{1} << 63);
        const int exponent = -16445 + static_cast<int>(random() % (16384 + 16445));
        const long double value = std::ldexp(static_cast<long double>(mantissa), exponent - 64);
        if (value == 0 || std::isinf(value)) {
            continue;
        }
        ExpectAsTheFirstFormatter(value);
        ExpectAsTheFirstFormatter(-value);
    }
}

// A 5 in the 16th significant digit rounds the 15th up when it is exact, and so does anything
// above it; a hair below it does not.
TEST(ProductText, RoundsTheSixteenthDigitOnTheExactExpansion) {
    std::mt19937_64 random(33);
    std::vector<long double> values;
    // Exact: t · 2^-j for an odd t is t · 5^j / 10^j, whose last digit is a 5; with t · 5^j
    // of 16 digits that 5 is the 16th.
    for (int j = 0; j <= 22; ++j) {
        long double five = std::pow(5.0L, static_cast<long double>(j));
        const auto lowest = static_cast<std::uint64_t>(std::ceil(1e15L / five));
        const auto highest = static_cast<std::uint64_t>(std::floor((1e16L - 1) / five));
        for (int k = 0; k < 200 && lowest <= highest; ++k) {
            std::uint64_t t = lowest + random() % (highest - lowest + 1);
            t |= 1;
            if (j == 0) {
                t = t / 10 * 10 + 5;
            }
            if (t > highest || t < lowest) {
                continue;
            }
            const long double exact = std::ldexp(static_cast<long double>(t), -j);
            // And the same digits at other powers of two (other decimal positions), and ten
            // and a hundred times as large, which long double holds exactly too.
            values.push_back(exact);
            values.push_back(exact * 10);
            values.push_back(exact * 100);
        }
    }
    // The long doubles nearest to 16-digit decimals ending in 5, mostly where products lie,
    // some anywhere in the range, and a run of 9s that carries into the next power of ten.
    for (int k = 0; k < 20000; ++k) {
        std::string digits = std::to_string(100000000000000u + random() % 900000000000000u);
        if (k % 50 == 0) {
            digits = "999999999999999";
        }
        const int exponent = k % 100 == 1 ? -4930 + static_cast<int>(random() % 9860)
                                          : -330 + static_cast<int>(random() % 360);
        const std::string text = digits.substr(0, 1) + "." + digits.substr(1) + "5e" +
                                 std::to_string(k % 10 == 0 ? -5 + k % 25 : exponent);
        values.push_back(std::strtold(text.c_str(), nullptr));
    }
    // Powers of ten, exact or nearly: scaled by 10^k they land on the edge of the 15 digits.
    for (int j = -350; j <= 350; ++j) {
        values.push_back(std::strtold(("1e" + std::to_string(j)).c_str(), nullptr));
    }
    for (const long double value : values) {
        ExpectAsTheFirstFormatter(value);
        ExpectAsTheFirstFormatter(std::nextafter(value, 0.0L));
        ExpectAsTheFirstFormatter(std::nextafter(value, HUGE_VALL));
    }
}

TEST(ProductText, RoundsHalfUpWithCarryAtTheEdgesOfTheNotations) {
    struct Case {
        long double value;
        const char* text;
    };
    const std::vector<Case> cases{
        {1234567890123455.0L, "1.23456789012346E15"}, // an exact 5: up
        {1234567890123454.0L, "1.23456789012345E15"}, // below it: down
        {999999999999999.5L, "1E15"},                 // up, carried into the next power
        {999999999999999.25L, "999999999999999"},     // the last fixed one
        {0.0001L, "0.0001"},                          // the first fixed one
        {0.00009999999999999996L, "0.0001"},          // rounds into fixed notation
        {0.00009L, "9E-5"},
        {123456789012345.5L, "123456789012346"},
        {0.5L, "0.5"},
        {1.0L, "1"},
        {1e15L, "1E15"}, // powers of ten, which 10^k scales into the range or just below it
        {1e20L, "1E20"},
        {1e27L, "1E27"},
        {1e-5L, "1E-5"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(FormatProduct(c.value, "."), c.text);
        ExpectAsTheFirstFormatter(c.value);
    }
}

} // namespace
} // namespace BayesU
