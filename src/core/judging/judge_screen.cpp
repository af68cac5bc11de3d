#include "judge_screen.h"

#include "judge.h"

#include <algorithm>

namespace BayesU {

namespace {

// A product of more factors may leave the range of long double (every factor is at least
// 2^-32), and of more than this many the range of double.
constexpr std::size_t kMostFactors = 480;
constexpr std::size_t kMostFactorsInDouble = 31;

} // namespace

TJudgeScreen::TJudgeScreen(const TKnowledgeBase& knowledgeBase,
                           const std::vector<std::uint32_t>& candidates,
                           const std::vector<std::size_t>& rated, const TChosens& chosens,
                           const TScoreModel& model)
    : knowledgeBase_(&knowledgeBase), model_(model), candidates_(candidates), rated_(rated),
      prior_(model.Options.Prior) {
    for (const std::size_t s : rated) {
        ratings_.push_back(chosens[s].Rating);
    }
    for (const std::uint32_t r : candidates) {
        cases_.push_back(knowledgeBase.Results[r].Count);
    }
    // Every value set has its entry, a rated one its rows below when the products are screened.
    setRows_.assign(chosens.size(), TSetRows{});
    const TScoreOptions& options = model.Options;
    if (rated.size() > ScreenedFactorLimit(kMostFactors, options) || candidates.empty()) {
        width_ = TWidth::Exact;
        return;
    }
    width_ = rated.size() <= ScreenedFactorLimit(kMostFactorsInDouble, options) ? TWidth::Narrow
                                                                                : TWidth::Wide;
    // A row of factors per value: one per candidate, then factors of 1 up to a multiple of four,
    // so that the products are always formed four at a time. With the prior, a row of the
    // candidates' priors comes first.
    stride_ = (candidates.size() + 3) / 4 * 4;
    std::vector<long double> factors;
    if (prior_) {
        for (const std::uint32_t r : candidates) {
            // A candidate has cases, and so the collection.
            factors.push_back(
                ScreenFactor(*PriorFactor(knowledgeBase.Results[r].Count, model.AllCases)));
        }
        factors.resize(stride_, 1.0L);
    }
    for (std::size_t f = 0; f < rated.size(); ++f) {
        const std::size_t s = rated[f];
        setRows_[s] = {factors.size(), 1};
        const std::uint32_t values = model.ValueCounts[s];
        for (const TValue& value : knowledgeBase.Entries[s].Values) {
            for (const std::uint32_t r : candidates) {
                const std::optional<TFactor> factor =
                    RatedFactor(ratings_[f], value.Results[r].Count, knowledgeBase.Results[r].Count,
                                values, options);
                factors.push_back(ScreenFactor(*factor)); // a candidate has cases
            }
            factors.resize(factors.size() + stride_ - candidates.size(), 1.0L);
        }
    }
    if (width_ == TWidth::Narrow) {
        factors_.assign(factors.begin(), factors.end());
    } else {
        wideFactors_ = std::move(factors);
    }
}

void TJudgeScreen::CountRow(TScreenScratch& scratch) const {
    if (scratch.Counted) {
        return;
    }
    scratch.Counted = true;
    const std::vector<std::uint32_t>& values = *scratch.Values;
    // Filled by place, the lists as long as the rated value sets and cut after.
    scratch.Ratings.resize(rated_.size());
    scratch.ValueCounts.resize(rated_.size());
    scratch.Counts.resize(rated_.size());
    std::size_t counted = 0;
    for (std::size_t f = 0; f < rated_.size(); ++f) {
        const std::size_t s = rated_[f];
        const std::uint32_t value = values[s];
        if (value != kLeftOut) {
            scratch.Ratings[counted] = ratings_[f];
            scratch.ValueCounts[counted] = model_.ValueCounts[s];
            scratch.Counts[counted] = knowledgeBase_->Entries[s].Values[value].Results.data();
            ++counted;
        }
    }
    scratch.Ratings.resize(counted);
    scratch.ValueCounts.resize(counted);
    scratch.Counts.resize(counted);
}

void TJudgeScreen::exactFactors(std::size_t c, TScreenScratch& scratch,
                                std::vector<TFactor>& factors) const {
    CountRow(scratch);
    factors.clear();
    const std::uint32_t r = candidates_[c];
    const std::uint32_t cases = cases_[c];
    if (prior_) {
        factors.push_back(*PriorFactor(cases, model_.AllCases));
    }
    for (std::size_t f = 0; f < scratch.Counts.size(); ++f) {
        // A candidate has cases: every factor is there.
        factors.push_back(*RatedFactor(scratch.Ratings[f], scratch.Counts[f][r].Count, cases,
                                       scratch.ValueCounts[f], model_.Options));
    }
}

template <class Float>
void TJudgeScreen::form(const std::vector<Float>& factors, const std::size_t* at,
                        std::size_t factorCount, Float* products) const {
    const Float* const base = factors.data();
    // Four candidates at a time: four chains of multiplications side by side, each waiting
    // only for its own last product.
    for (std::size_t c = 0; c < stride_; c += 4) {
        Float p0 = 1;
        Float p1 = 1;
        Float p2 = 1;
        Float p3 = 1;
        for (std::size_t f = 0; f < factorCount; ++f) {
            const Float* row = base + at[f] + c;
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
}

void TJudgeScreen::Decide(const std::vector<std::uint32_t>& values, std::size_t factorCount,
                          TScreenScratch& scratch, TJudgement& judgement) const {
    scratch.Values = &values;
    scratch.Counted = false;
    const std::size_t m = factorCount;
    switch (width_) {
    case TWidth::Narrow: {
        // Room for the products, made once per thread.
        if (scratch.Products.size() < stride_) {
            scratch.Products.resize(stride_);
        }
        form(factors_, scratch.Offsets.data(), m, scratch.Products.data());
        // A factor is rounded to long double, then to double: two roundings; then a
        // multiplication per factor.
        decide(TProductScreen<double>(3 * m), scratch.Products.data(), scratch, judgement);
        return;
    }
    case TWidth::Wide: {
        if (scratch.WideProducts.size() < stride_) {
            scratch.WideProducts.resize(stride_);
        }
        form(wideFactors_, scratch.Offsets.data(), m, scratch.WideProducts.data());
        decide(TProductScreen<long double>(2 * m), scratch.WideProducts.data(), scratch, judgement);
        return;
    }
    case TWidth::Exact:
        break;
    }
    // Too many factors for the screen: only whether a product is 0 is told here, by its
    // factors' weights.
    std::vector<double>& products = scratch.Products;
    std::vector<TFactor>& factors = scratch.Decide.Factors;
    products.assign(candidates_.size(), 1.0);
    for (std::size_t c = 0; c < candidates_.size(); ++c) {
        exactFactors(c, scratch, factors);
        if (std::any_of(factors.begin(), factors.end(),
                        [](const TFactor& factor) { return factor.Weight == 0; })) {
            products[c] = 0;
        }
    }
    decide(TProductScreen<double>::Off(), products.data(), scratch, judgement);
}

template <class Float>
void TJudgeScreen::decide(const TProductScreen<Float>& screen, const Float* products,
                          TScreenScratch& scratch, TJudgement& judgement) const {
    const std::size_t candidateCount = candidates_.size();
    // Into the row's top as the candidates' places, then each made its result.
    std::vector<std::uint32_t>& top = judgement.Top;
    const TTopFound found = FindTop(
        screen, candidateCount, [&](std::size_t c) { return products[c]; },
        [&](std::size_t c, std::vector<TFactor>& factors) { exactFactors(c, scratch, factors); },
        scratch.Decide, top);
    judgement.Exact = found.Exact;
    if (found.Kind == TTopKind::None) {
        judgement.Verdict = TVerdict::None;
        return;
    }
    judgement.Verdict = found.Kind == TTopKind::Top ? TVerdict::Top : TVerdict::Tie;
    const std::uint32_t first = top.front();
    for (std::uint32_t& c : top) {
        c = candidates_[c];
    }
    Float sum = 0;
    for (std::size_t c = 0; c < candidateCount; ++c) {
        sum += products[c];
    }
    if (const std::optional<std::uint64_t> tenths =
            screen.ShareTenths(products[first], sum, candidateCount)) {
        judgement.ShareTenths = *tenths;
        return;
    }
    // Too close to the edge of a tenth for the screen: the share of the exact sum.
    judgement.Exact = true;
    std::vector<TFactor>& factors = scratch.Decide.Factors;
    TExactSum sumOfAll;
    for (std::size_t c = 0; c < candidateCount; ++c) {
        if (products[c] > 0) {
            exactFactors(c, scratch, factors);
            sumOfAll.Add(factors);
        }
    }
    exactFactors(first, scratch, factors);
    const TExactProduct highest = ExactProduct(factors);
    mpq_class share(highest.Numerator, highest.Denominator);
    share.canonicalize();
    share /= sumOfAll.Value();
    judgement.ShareTenths = PercentTenths(share.get_num(), share.get_den());
}

} // namespace BayesU
