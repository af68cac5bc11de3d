#pragma once

#include "choices.h"
#include "exact_product.h"
#include "knowledge_base.h"
#include "score_options.h"
#include "top_decider.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BayesU {

struct TJudgement;

// Room of one thread for deciding rows.
struct TScreenScratch {
    std::vector<double> Products;
    std::vector<long double> WideProducts;
    std::vector<const double*> Rows;
    std::vector<const long double*> WideRows;
    TDecideScratch Decide;
    std::vector<std::uint32_t> Top;
    // The row's counted factors for the exact fractions and the product texts, found when
    // first needed (CountRow): each one's rating, its value set's number of values and the
    // counts of the row's value.
    const std::vector<std::uint32_t>* Values = nullptr;
    bool Counted = false;
    std::vector<unsigned> Ratings;
    std::vector<std::uint32_t> ValueCounts;
    std::vector<const TResultCount*> Counts;
};

// How a judge decides a row's top result and its share: every candidate's product formed in
// floating point from factors r · n / N (with the options, smoothed and after the prior) made
// once per value set, value and candidate (a multiplication per rated value set and row), then
// decided through the top decider, which takes exact fractions only for the products the
// rounding leaves in doubt. Up to 31 plain factors, each at least 2^-32 and at most 2, double
// holds every product; up to 480, long double does (fewer with the options:
// ScreenedFactorLimit); beyond, every product above 0 is compared exactly.
class TJudgeScreen {
  public:
    TJudgeScreen() = default;
    // Candidates: the results with cases, each text once; Rated: the value sets with a rating.
    // The knowledge base must outlive the screen.
    TJudgeScreen(const TKnowledgeBase& knowledgeBase, const std::vector<std::uint32_t>& candidates,
                 const std::vector<std::size_t>& rated, const TChosens& chosens,
                 const TScoreModel& model = {});

    // For a row's values (per value set, an index or kLeftOut): its verdict, top, share and
    // whether exact fractions were needed, into Judgement.
    void Decide(const std::vector<std::uint32_t>& values, TScreenScratch& scratch,
                TJudgement& judgement) const;

    // The row's counted factors (the value sets rated and not left out of Scratch.Values)
    // into scratch, once per row.
    void CountRow(TScreenScratch& scratch) const;

  private:
    // Per candidate, its product for the row's rated values, formed in Float.
    template <class Float>
    std::size_t form(const std::vector<Float>& factors, const std::vector<std::uint32_t>& values,
                     std::vector<Float>& products, std::vector<const Float*>& rows) const;
    template <class Float>
    void decide(const TProductScreen<Float>& screen, const std::vector<Float>& products,
                TScreenScratch& scratch, TJudgement& judgement) const;
    // Candidate c's factors for the row's values, for the exact fractions.
    void exactFactors(std::size_t c, TScreenScratch& scratch, std::vector<TFactor>& factors) const;

    const TKnowledgeBase* knowledgeBase_ = nullptr;
    TScoreModel model_;
    std::vector<std::uint32_t> candidates_;
    std::vector<std::uint32_t> cases_; // per candidate
    std::vector<std::size_t> rated_;
    std::vector<unsigned> ratings_;       // per rated value set
    std::vector<std::size_t> firstValue_; // per rated value set, its first value's row
    std::size_t stride_ = 0;              // factors per row: the candidates, rounded up to four
    enum class TWidth { Exact, Wide, Narrow } width_ = TWidth::Exact;
    std::vector<double> factors_;
    std::vector<long double> wideFactors_;
    // With the prior, the first row: per candidate its prior, then 1 up to the stride.
    bool prior_ = false;
};

} // namespace BayesU
