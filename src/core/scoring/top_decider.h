#pragma once

// The one way the top result is decided: every candidate's product screened in floating
// point, the order of two products taken from the screen where its rounding cannot have
// changed it, and exact fractions only for the products that can still be the top. The
// judge, the self-check and the Shares page all decide through FindTop, Compare and
// TProductScreen::ShareTenths below.
//
// Why the screen may be trusted. A screened product a is made from exact integers (the
// weights r · n and the case counts N) by at most k operations (a multiplication, a division
// or a conversion to a narrower type), each rounded to nearest, so each gives its exact result
// times (1 + d) with |d| <= u, u being half the epsilon of the type it rounds to (2^-53 for
// double, 2^-64 for long double: one rounding to long double then one to double count as two
// of double's). The callers keep every intermediate value in the normal range (no factor but 0
// below 2^-64, and few enough factors: ScreenedFactorLimit), so for the true product p
//
//     p (1 - u)^k <= a <= p (1 + u)^k.                                            (1)
//
// With s = 1 + 4 (k + 1) u, for k u <= 2^-10,
//
//     s (1 - u) >= 1 + (4k + 2) u >= ((1 + u) / (1 - u))^k,                      (2)
//
// since ((1 + u) / (1 - u))^k = exp(k ln((1 + u) / (1 - u))) <= exp(2ku (1 + u^2)) and
// exp(x) <= 1 + x + x^2 for x <= 1. The computed fl(b · s) is at least b s (1 - u), so when
// a > fl(b · s), by (1) and (2),
//
//     p >= a / (1 + u)^k > b s (1 - u) / (1 + u)^k >= b / (1 - u)^k >= q:
//
// the product screened as a is above the one screened as b. Hence a candidate whose
// fl(b · s) is below the highest screened product cannot be the top, and the others are
// compared exactly. A screened 0 is exact: only a factor 0 makes a product 0.
//
// The share, 1000 p / S + 1/2 rounded down (tenths of a percent, half up), is screened as
// t' = fl(fl(1000 · fl(a / S')) + 1/2), where S' adds up C screened products in order: each
// term within (1) with k roundings, C - 1 more for the additions, then the division, the
// conversion to double, the multiplication and the addition; counted every one as a rounding
// of double's u, t' is within t' · 4 (2k + C + 4) u of the true value. When no integer lies
// that close to t', t' rounds down to the true tenths; else the share is worked out exactly.

#include "exact_product.h"
#include "product.h"

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <span>
#include <vector>

namespace BayesU {

// The screen of products of type Float each formed with at most `roundings` roundings, or one
// that decides nothing (Off), for products that would leave the type's range.
template <class Float> class TProductScreen {
  public:
    static TProductScreen Off() { return TProductScreen(); }
    explicit TProductScreen(std::size_t roundings)
        : on_(true), roundings_(roundings),
          slack_(1 + 4 * static_cast<Float>(roundings + 1) *
                         (std::numeric_limits<Float>::epsilon() / 2)) {}

    bool On() const { return on_; }

    // Whether a product screened as `value` may still be as large as one screened as
    // `highest`.
    bool MayReach(Float value, Float highest) const { return !on_ || value * slack_ >= highest; }

    // 1 when the product screened as a is surely above the one screened as b, -1 when surely
    // below, 0 when the screen cannot tell.
    int Order(Float a, Float b) const {
        if (!on_) {
            return 0;
        }
        return a > b * slack_ ? 1 : a * slack_ < b ? -1 : 0;
    }

    // The share of a product screened as `top` in `sum`, the screened products of `terms`
    // candidates added up in order, in tenths of a percent rounded half up; nothing when the
    // rounding could change it.
    std::optional<std::uint64_t> ShareTenths(Float top, Float sum, std::size_t terms) const {
        if (!on_ || !(sum > 0)) {
            return std::nullopt;
        }
        // The quotient is at least 1 / terms: double holds it, and double's conversion to an
        // integer is one instruction where long double's changes the rounding mode twice.
        const double tenths = 1000.0 * static_cast<double>(top / sum) + 0.5;
        constexpr double u = 0x1p-53;
        const double error = tenths * 4.0 * static_cast<double>(2 * roundings_ + terms + 4) * u;
        const auto down = static_cast<std::uint64_t>(tenths); // positive: rounds down
        const auto whole = static_cast<double>(down);
        if (tenths - whole <= error || whole + 1 - tenths <= error) {
            return std::nullopt;
        }
        return down;
    }

  private:
    TProductScreen() = default;
    bool on_ = false;
    std::size_t roundings_ = 0;
    Float slack_ = 1;
};

enum class TTopKind {
    None, // no candidate has a product above 0
    Top,  // one candidate has the largest product
    Tie,  // several have exactly the same largest product
};

struct TTopFound {
    TTopKind Kind = TTopKind::None;
    bool Exact = false; // exact fractions were needed
};

// Room of one thread for deciding.
struct TDecideScratch {
    std::vector<std::uint32_t> Close;
    std::vector<TFactor> Factors;
    std::vector<TFactor> BestFactors;
    TExactComparer Comparer;
};

// The top among candidates 0 .. count - 1: screened(i) is candidate i's product as the screen
// formed it (0 exactly when the product is 0; with the screen Off, any value above 0 for a
// product above 0), factorsOf(i, factors) fills its factors for the exact comparison. Into
// top, the candidates of the largest product, in order.
template <class Float, class Screened, class FactorsOf>
TTopFound FindTop(const TProductScreen<Float>& screen, std::size_t count, Screened&& screened,
                  FactorsOf&& factorsOf, TDecideScratch& scratch, std::vector<std::uint32_t>& top) {
    top.clear();
    // One pass for the highest and the runner-up (the highest of the others). The screen's
    // MayReach grows with the value, so another candidate can reach the highest only if the
    // runner-up does: when it does not, the highest is the top without a list of the close.
    Float highest = 0;
    Float runnerUp = 0;
    std::size_t at = count;
    for (std::size_t i = 0; i < count; ++i) {
        const Float value = screened(i);
        if (value > highest) {
            runnerUp = highest;
            highest = value;
            at = i;
        } else if (value > runnerUp) {
            runnerUp = value;
        }
    }
    if (at == count) {
        return {};
    }
    if (!(runnerUp > 0 && screen.MayReach(runnerUp, highest))) {
        top.push_back(static_cast<std::uint32_t>(at));
        return {TTopKind::Top, false};
    }
    std::vector<std::uint32_t>& close = scratch.Close;
    close.clear();
    for (std::size_t i = 0; i < count; ++i) {
        const Float value = screened(i);
        if (value > 0 && screen.MayReach(value, highest)) {
            close.push_back(static_cast<std::uint32_t>(i));
        }
    }
    // One pass: a higher product starts the top anew, an equal one joins it.
    top.push_back(close.front());
    factorsOf(std::size_t{close.front()}, scratch.BestFactors);
    for (std::size_t k = 1; k < close.size(); ++k) {
        factorsOf(std::size_t{close[k]}, scratch.Factors);
        const int order = scratch.Comparer.Compare(scratch.Factors, scratch.BestFactors);
        if (order > 0) {
            top.clear();
            std::swap(scratch.Factors, scratch.BestFactors);
        }
        if (order >= 0) {
            top.push_back(close[k]);
        }
    }
    return {top.size() > 1 ? TTopKind::Tie : TTopKind::Top, true};
}

// -1, 0 or 1 as the product of a is below, equal to or above that of b, each screened (a, b)
// and given by its factors (factorsOfA, factorsOfB fill them) for an exact comparison when the
// screen cannot tell; exact is set then.
template <class Float, class FactorsOfA, class FactorsOfB>
int Compare(const TProductScreen<Float>& screen, Float a, Float b, FactorsOfA&& factorsOfA,
            FactorsOfB&& factorsOfB, TDecideScratch& scratch, bool& exact) {
    if (const int order = screen.Order(a, b); order != 0) {
        return order;
    }
    exact = true;
    factorsOfA(scratch.Factors);
    factorsOfB(scratch.BestFactors);
    return scratch.Comparer.Compare(scratch.Factors, scratch.BestFactors);
}

} // namespace BayesU
