#include "judge_screen.h"

#include "judge.h"

#include <algorithm>
#include <limits>

namespace BayesU {

namespace {

// A product of more factors may leave the range of long double (every factor is at least
// 2^-32), and of more than this many the range of double.
constexpr std::size_t kMostFactors = 480;
constexpr std::size_t kMostFactorsInDouble = 31;

} // namespace

TJudgeScreen::TJudgeScreen(const TKnowledgeBase& knowledgeBase,
                           const std::vector<std::uint32_t>& candidates,
                           const std::vector<std::size_t>& rated, const TChosens& chosens)
    : candidates_(candidates), rated_(rated) {
    usable_ = rated.size() <= kMostFactors && !candidates.empty();
    if (!usable_) {
        return;
    }
    narrow_ = rated.size() <= kMostFactorsInDouble;
    // A row of factors per value: one per candidate, then factors of 1 up to a multiple of four,
    // so that the products are always formed four at a time.
    stride_ = (candidates.size() + 3) / 4 * 4;
    std::vector<long double> factors;
    for (const std::size_t s : rated) {
        firstValue_.push_back(factors.size() / stride_);
        const unsigned rating = chosens[s].Rating;
        for (const TValue& value : knowledgeBase.Entries[s].Values) {
            for (const std::uint32_t r : candidates) {
                // One rounding: r · n and N are exact in long double.
                factors.push_back(
                    static_cast<long double>(std::uint64_t{rating} * value.Results[r].Count) /
                    static_cast<long double>(knowledgeBase.Results[r].Count));
            }
            factors.resize(factors.size() + stride_ - candidates.size(), 1.0L);
        }
    }
    if (narrow_) {
        // One more rounding, from the quotient in long double to double: within 2^-53 still.
        factors_.assign(factors.begin(), factors.end());
    } else {
        wideFactors_ = std::move(factors);
    }
}

bool TJudgeScreen::Decide(const std::vector<std::uint32_t>& values, TScreenScratch& scratch,
                          TJudgement& judgement) const {
    if (!usable_) {
        return false;
    }
    return narrow_
               ? decide(factors_, values, scratch.Products, scratch.Rows, judgement)
               : decide(wideFactors_, values, scratch.WideProducts, scratch.WideRows, judgement);
}

template <class Float>
bool TJudgeScreen::decide(const std::vector<Float>& factors,
                          const std::vector<std::uint32_t>& values, std::vector<Float>& products,
                          std::vector<const Float*>& rows, TJudgement& judgement) const {
    rows.resize(rated_.size());
    std::size_t factorCount = 0;
    for (std::size_t f = 0; f < rated_.size(); ++f) {
        const std::uint32_t value = values[rated_[f]];
        if (value != kLeftOut) {
            rows[factorCount++] = &factors[(firstValue_[f] + value) * stride_];
        }
    }
    products.resize(stride_);
    // Four candidates at a time: four chains of multiplications side by side, each waiting
    // only for its own last product.
    for (std::size_t c = 0; c < stride_; c += 4) {
        Float p0 = 1;
        Float p1 = 1;
        Float p2 = 1;
        Float p3 = 1;
        for (std::size_t f = 0; f < factorCount; ++f) {
            const Float* row = rows[f] + c;
            p0 *= row[0];
            p1 *= row[1];
            p2 *= row[2];
            p3 *= row[3];
        }
        products[c] = p0;
        products[c + 1] = p1;
        products[c + 2] = p2;
        products[c + 3] = p3;
    }
    const std::size_t candidateCount = candidates_.size();
    std::size_t top = 0;
    for (std::size_t c = 1; c < candidateCount; ++c) {
        if (products[c] > products[top]) {
            top = c;
        }
    }
    const Float highest = products[top];
    // A factor is 0 exactly when its count is: a product of 0 is exact.
    if (highest == 0) {
        judgement.Verdict = TVerdict::None;
        return true;
    }
    // Each product is m factors, each rounded at most twice, multiplied with m - 1 roundings:
    // within a factor (1 + u)^(3m) of the true one, u being half the type's epsilon. Two
    // products further apart than ((1 + u) / (1 - u))^(6m), about 1 + 12mu, are in their true
    // order; the slack of 1 + 16mu + 16u leaves room for the comparison's own rounding.
    constexpr Float u = std::numeric_limits<Float>::epsilon() / 2;
    const Float slack = 1 + 16 * static_cast<Float>(factorCount + 1) * u;
    Float sum = 0;
    for (std::size_t c = 0; c < candidateCount; ++c) {
        if (c != top && products[c] * slack >= highest) {
            return false;
        }
        sum += products[c];
    }
    // The share in tenths of a percent, rounded half up: 1000 · top / sum + 1/2, taken on in
    // double (the quotient is at least 1 / candidates), whose conversion to an integer is one
    // instruction where long double's changes the rounding mode twice. It carries the
    // products' error, the sum's (a rounding per term), the division's and the double's own:
    // a value that close to a rounding edge is worked out exactly.
    const double tenths = 1000.0 * static_cast<double>(highest / sum) + 0.5;
    constexpr double v = 0x1p-53;
    const double error =
        tenths * 8.0 * static_cast<double>(3 * factorCount + candidateCount + 8) * v;
    // Positive: the conversion rounds down.
    const auto tenthsDown = static_cast<std::uint64_t>(tenths);
    const auto whole = static_cast<double>(tenthsDown);
    if (tenths - whole <= error || whole + 1 - tenths <= error) {
        return false;
    }
    judgement.Verdict = TVerdict::Top;
    judgement.Top.push_back(candidates_[top]);
    judgement.ShareTenths = tenthsDown;
    return true;
}

} // namespace BayesU
