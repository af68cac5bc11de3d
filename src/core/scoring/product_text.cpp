#include "product_text.h"

#include <array>
#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

#include <gmpxx.h>

namespace BayesU {

namespace {

__extension__ typedef unsigned __int128 Wide;

constexpr std::uint64_t kLowest15 = 100000000000000u; // 10^14
constexpr std::uint64_t kAbove15 = 1000000000000000u; // 10^15

// A positive number M · 2^E with 2^127 <= M < 2^128.
struct Power {
    Wide M;
    int E;
};

constexpr Power MakePower(std::uint64_t high, std::uint64_t low, int exponent) {
    return {(Wide{high} << 64) | low, exponent};
}

// 10^(2^i) and 10^-(2^i) for i = 0 .. 12, each rounded down to 128 bits.
constexpr Power kTenTo[2][13] = {
    {
        MakePower(0xa000000000000000u, 0x0000000000000000u, -124),
        MakePower(0xc800000000000000u, 0x0000000000000000u, -121),
        MakePower(0x9c40000000000000u, 0x0000000000000000u, -114),
        MakePower(0xbebc200000000000u, 0x0000000000000000u, -101),
        MakePower(0x8e1bc9bf04000000u, 0x0000000000000000u, -74),
        MakePower(0x9dc5ada82b70b59du, 0xf020000000000000u, -21),
        MakePower(0xc2781f49ffcfa6d5u, 0x3cbf6b71c76b25fbu, 85),
        MakePower(0x93ba47c980e98cdfu, 0xc66f336c36b10137u, 298),
        MakePower(0xaa7eebfb9df9de8du, 0xddbb901b98feeab7u, 723),
        MakePower(0xe319a0aea60e91c6u, 0xcc655c54bc5058f8u, 1573),
        MakePower(0xc976758681750c17u, 0x650d3d28f18b50ceu, 3274),
        MakePower(0x9e8b3b5dc53d5de4u, 0xa74d28ce329ace52u, 6676),
        MakePower(0xc46052028a20979au, 0xc94c153f804a4a92u, 13479),
    },
    {
        MakePower(0xccccccccccccccccu, 0xccccccccccccccccu, -131),
        MakePower(0xa3d70a3d70a3d70au, 0x3d70a3d70a3d70a3u, -134),
        MakePower(0xd1b71758e219652bu, 0xd3c36113404ea4a8u, -141),
        MakePower(0xabcc77118461cefcu, 0xfdc20d2b36ba7c3du, -154),
        MakePower(0xe69594bec44de15bu, 0x4c2ebe687989a9b3u, -181),
        MakePower(0xcfb11ead453994bau, 0x67de18eda5814af2u, -234),
        MakePower(0xa87fea27a539e9a5u, 0x3f2398d747b36224u, -340),
        MakePower(0xddd0467c64bce4a0u, 0xac7cb3f6d05ddbdeu, -553),
        MakePower(0xc0314325637a1939u, 0xfa911155fefb5308u, -978),
        MakePower(0x9049ee32db23d21cu, 0x7132d332e3f204d4u, -1828),
        MakePower(0xa2a682a5da57c0bdu, 0x87a601586bd3f698u, -3529),
        MakePower(0xceae534f34362de4u, 0x492512d4f2ead2cbu, -6931),
        MakePower(0xa6dd04c8d2ce9fdeu, 0x2de38123a1c3cffcu, -13734),
    },
};

constexpr std::uint64_t High(Wide w) {
    return static_cast<std::uint64_t>(w >> 64);
}
constexpr std::uint64_t Low(Wide w) {
    return static_cast<std::uint64_t>(w);
}

// a · b, its top 128 bits kept (rounded down).
constexpr Power Multiply(const Power& a, const Power& b) {
    const Wide ll = Wide{Low(a.M)} * Low(b.M);
    const Wide lh = Wide{Low(a.M)} * High(b.M);
    const Wide hl = Wide{High(a.M)} * Low(b.M);
    const Wide hh = Wide{High(a.M)} * High(b.M);
    const Wide middle = Wide{High(ll)} + Low(lh) + Low(hl); // below 3 · 2^64
    Wide top = hh + High(lh) + High(hl) + High(middle);     // the product's bits 128 to 255
    const std::uint64_t below = Low(middle);                // its bits 64 to 127
    int exponent = a.E + b.E + 128;
    if (High(top) >> 63 == 0) {
        top = (top << 1) | (below >> 63);
        --exponent;
    }
    return {top, exponent};
}

// 10^k rounded down: at most 13 stored powers and 12 multiplications, each rounded down by
// less than 2^-127 of itself.
constexpr Power PowerOfTen(int k) {
    const int sign = k < 0 ? 1 : 0;
    unsigned n = static_cast<unsigned>(k < 0 ? -k : k);
    Power power{Wide{1} << 127, -127};
    for (int i = 0; n != 0; ++i, n >>= 1) {
        if ((n & 1) != 0) {
            power = Multiply(power, kTenTo[sign][i]);
        }
    }
    return power;
}

// The powers products mostly need, made once when the program is built, each as PowerOfTen
// makes it.
constexpr int kLowestTabled = -20;
constexpr int kHighestTabled = 340;
constexpr auto kTabled = [] {
    std::array<Power, kHighestTabled - kLowestTabled + 1> powers{};
    for (int k = kLowestTabled; k <= kHighestTabled; ++k) {
        powers[static_cast<std::size_t>(k - kLowestTabled)] = PowerOfTen(k);
    }
    return powers;
}();

Power TenTo(int k) {
    return k >= kLowestTabled && k <= kHighestTabled
               ? kTabled[static_cast<std::size_t>(k - kLowestTabled)]
               : PowerOfTen(k);
}

// x = Mantissa · 2^(Exponent - 64), the mantissa's top bit set: x's bits as they lie in the
// 80-bit extended format (a 64-bit mantissa with its integer bit, 15 bits of exponent), a
// number below the normal range shifted up.
struct Bits {
    std::uint64_t Mantissa = 0;
    int Exponent = 0;
};

Bits BitsOf(long double x) {
    static_assert(std::numeric_limits<long double>::digits == 64 &&
                  std::numeric_limits<long double>::max_exponent == 16384);
    unsigned char bytes[sizeof(long double)];
    std::memcpy(bytes, &x, sizeof bytes);
    Bits bits;
    std::memcpy(&bits.Mantissa, bytes, 8);
    std::uint16_t top = 0;
    std::memcpy(&top, bytes + 8, 2);
    const int biased = top & 0x7FFF;
    // A normal x is Mantissa · 2^(biased - 16383 - 63); one below, 2^(1 - 16383 - 63).
    bits.Exponent = (biased == 0 ? 1 : biased) - 16383 + 1;
    const int shift = std::countl_zero(bits.Mantissa);
    bits.Mantissa <<= shift;
    bits.Exponent -= shift;
    return bits;
}

struct Rounded {
    std::uint64_t Digits = 0; // the 15 significant digits, 10^14 <= Digits < 10^15
    int Exponent = 0;         // of the first digit
};

// floor(x · 10^k + 1/2) exactly, x = mantissa · 2^binary.
std::uint64_t ExactlyRounded(std::uint64_t mantissa, int binary, int k) {
    mpz_class numerator(static_cast<unsigned long>(mantissa));
    mpz_class denominator = 1;
    mpz_class power;
    mpz_ui_pow_ui(power.get_mpz_t(), 10, static_cast<unsigned long>(k < 0 ? -k : k));
    (k >= 0 ? numerator : denominator) *= power;
    if (binary >= 0) {
        numerator <<= static_cast<mp_bitcnt_t>(binary);
    } else {
        denominator <<= static_cast<mp_bitcnt_t>(-binary);
    }
    const mpz_class rounded = (2 * numerator + denominator) / (2 * denominator);
    return rounded.get_ui();
}

// x > 0 and finite, to 15 significant digits rounded half up on its exact value. A long
// double x = m · 2^(e - 64) with m of 64 bits is scaled by 10^k to y = x · 10^k in
// [10^14, 10^15): y's integer part and 64 bits of its fraction come from m times 10^k taken to
// 128 bits, both rounded down, so the computed y lies below the true one by less than
// 2^50 · 2^-122 + 2^-64 < 2^-63. Rounding y + 1/2 down is then exact unless the computed
// fraction lies just below one half, where the true one may reach it: that value is worked out
// with exact integers.
Rounded RoundTo15(long double x) {
    const Bits bits = BitsOf(x);
    const std::uint64_t mantissa = bits.Mantissa;
    const int e = bits.Exponent;
    // x lies in [2^(e - 1), 2^e): 10^k takes it to about 10^14, the loop below corrects by one
    // or two (78913 / 2^18 is log10(2) to six digits).
    int k = 14 - static_cast<int>((static_cast<long>(e) - 1) * 78913 >> 18);
    for (;;) {
        const Power power = TenTo(k);
        // mantissa · M: 192 bits, then shifted to 64 bits of fraction.
        const Wide low = Wide{mantissa} * Low(power.M);
        const Wide high = Wide{mantissa} * High(power.M);
        const Wide middle = Wide{High(low)} + Low(high);
        const std::uint64_t limbs[3] = {Low(low), Low(middle), High(high) + High(middle)};
        const int shift = -(e + power.E); // y · 2^64 = mantissa · M / 2^shift
        const int word = shift / 64;
        const int bit = shift % 64;
        auto limb = [&](int at) { return at < 3 ? limbs[at] : std::uint64_t{0}; };
        const std::uint64_t yLow =
            bit == 0 ? limb(word) : (limb(word) >> bit) | (limb(word + 1) << (64 - bit));
        const std::uint64_t yHigh =
            bit == 0 ? limb(word + 1) : (limb(word + 1) >> bit) | (limb(word + 2) << (64 - bit));
        // A y computed a hair below 10^14 may be 10^14 itself, as 10^15 may be one scaled by
        // 10^(k + 1), which would send k back and forth; either way its digits are 10^14.
        constexpr std::uint64_t hair = std::uint64_t{1} << 10;
        const bool justBelow = yHigh == kLowest15 - 1 && yLow >= ~std::uint64_t{0} - hair;
        if (yHigh < kLowest15 && !justBelow) {
            ++k;
            continue;
        }
        if (yHigh >= kAbove15) {
            --k;
            continue;
        }
        constexpr std::uint64_t half = std::uint64_t{1} << 63;
        std::uint64_t digits = yHigh + (yLow >= half ? 1 : 0);
        if (yLow < half && half - yLow <= 256) {
            digits = ExactlyRounded(mantissa, e - 64, k);
        }
        int exponent = 14 - k;
        if (digits == kAbove15) {
            digits = kLowest15;
            ++exponent;
        }
        return {digits, exponent};
    }
}

} // namespace

void AppendProductText(std::string& out, long double product, std::string_view decimalSeparator) {
    // Products are never negative or infinite; these only keep a broken input readable.
    if (std::isnan(product)) {
        out += "NAN";
        return;
    }
    if (std::isinf(product)) {
        out += product < 0 ? "-INF" : "INF";
        return;
    }
    if (product == 0) {
        out += '0';
        return;
    }
    if (product < 0) {
        out += '-';
    }
    const Rounded rounded = RoundTo15(std::fabs(product));
    char digits[16];
    std::to_chars(digits, digits + 15, rounded.Digits);
    std::size_t count = 15;
    while (count > 1 && digits[count - 1] == '0') {
        --count;
    }
    const std::string_view shown(digits, count);
    const int exponent = rounded.Exponent;

    if (exponent >= -4 && exponent < 15) {
        if (exponent < 0) {
            out += '0';
            out.append(decimalSeparator);
            out.append(static_cast<std::size_t>(-exponent - 1), '0');
            out.append(shown);
            return;
        }
        const auto whole = static_cast<std::size_t>(exponent) + 1;
        if (shown.size() <= whole) {
            out.append(shown);
            out.append(whole - shown.size(), '0');
            return;
        }
        out.append(shown.substr(0, whole));
        out.append(decimalSeparator);
        out.append(shown.substr(whole));
        return;
    }
    out += shown[0];
    if (shown.size() > 1) {
        out.append(decimalSeparator);
        out.append(shown.substr(1));
    }
    out += 'E';
    if (exponent < 0) {
        out += '-';
    }
    char number[8];
    const auto end =
        std::to_chars(number, number + sizeof number, exponent < 0 ? -exponent : exponent);
    out.append(number, end.ptr);
}

std::string FormatProduct(long double product, std::string_view decimalSeparator) {
    std::string text;
    AppendProductText(text, product, decimalSeparator);
    return text;
}

} // namespace BayesU
