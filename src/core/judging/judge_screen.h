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
    // Per factor of the row, where its row of factors starts (StartRow, TRowFactors::Add).
    std::vector<std::size_t> Offsets;
    TDecideScratch Decide;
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

    // Per value set, where its first value's row of factors starts, and 1 when it is rated (0:
    // the value set has no factor).
    struct TSetRows {
        std::size_t First = 0;
        std::size_t Kept = 0;
    };
    // A row's factors as the judge finds its values, so that its one pass over the cells also
    // picks each factor's row: Add for every value set whose value the row has, in value-set
    // order. Kept in registers while the cells are read (a count in the scratch would be
    // stored and loaded again for every cell).
    class TRowFactors {
      public:
        // Written for every value set and kept for the rated ones: a test and a branch per
        // value set cost more than the store.
        void Add(std::size_t set, std::uint32_t value) noexcept {
            const TSetRows rows = sets_[set];
            at_[count_] = rows.First + std::size_t{value} * stride_;
            count_ += rows.Kept;
        }
        std::size_t Count() const noexcept { return count_; }

      private:
        friend class TJudgeScreen;
        const TSetRows* sets_ = nullptr;
        std::size_t stride_ = 0;
        std::size_t* at_ = nullptr;
        std::size_t count_ = 0;
    };
    TRowFactors StartRow(std::size_t setCount, TScreenScratch& scratch) const {
        // Room for a store per value set, each past the factors kept so far.
        if (scratch.Offsets.size() < setCount + 2) {
            scratch.Offsets.resize(setCount + 2);
        }
        TRowFactors row;
        row.sets_ = setRows_.data();
        row.stride_ = stride_;
        row.at_ = scratch.Offsets.data();
        row.at_[0] = 0; // the prior's row, when there is one
        row.count_ = prior_ ? 1 : 0;
        return row;
    }
    // Then the row's verdict, top, share and whether exact fractions were needed, into
    // Judgement, from its factors (the scratch's offsets, the row's Count of them) and its
    // values (per value set, an index or kLeftOut).
    void Decide(const std::vector<std::uint32_t>& values, std::size_t factorCount,
                TScreenScratch& scratch, TJudgement& judgement) const;

    // The row's counted factors (the value sets rated and not left out of Scratch.Values)
    // into scratch, once per row.
    void CountRow(TScreenScratch& scratch) const;

  private:
    // Per candidate, its product of the row's factors (their rows start At), formed in Float,
    // into Products, which holds room for stride_ of them.
    template <class Float>
    void form(const std::vector<Float>& factors, const std::size_t* at, std::size_t factorCount,
              Float* products) const;
    template <class Float>
    void decide(const TProductScreen<Float>& screen, const Float* products, TScreenScratch& scratch,
                TJudgement& judgement) const;
    // Candidate c's factors for the row's values, for the exact fractions.
    void exactFactors(std::size_t c, TScreenScratch& scratch, std::vector<TFactor>& factors) const;

    const TKnowledgeBase* knowledgeBase_ = nullptr;
    TScoreModel model_;
    std::vector<std::uint32_t> candidates_;
    std::vector<std::uint32_t> cases_; // per candidate
    std::vector<std::size_t> rated_;
    std::vector<unsigned> ratings_; // per rated value set
    std::vector<TSetRows> setRows_; // per value set
    std::size_t stride_ = 0;        // factors per row: the candidates, rounded up to four
    enum class TWidth { Exact, Wide, Narrow } width_ = TWidth::Exact;
    std::vector<double> factors_;
    std::vector<long double> wideFactors_;
    // With the prior, the first row: per candidate its prior, then 1 up to the stride.
    bool prior_ = false;
};

} // namespace BayesU
