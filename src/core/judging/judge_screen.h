#pragma once

#include "choices.h"
#include "knowledge_base.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace BayesU {

struct TJudgement;

// Room of one thread for the screen.
struct TScreenScratch {
    std::vector<double> Products;
    std::vector<long double> WideProducts;
    std::vector<const double*> Rows;
    std::vector<const long double*> WideRows;
};

// The floating-point screen of a judge: it decides a row's top result and its share where the
// rounding of the arithmetic cannot change them, so that only the rows whose products lie that
// close need exact fractions. Every factor r · n / N is made once per value set, value and
// candidate; a row's products are then a multiplication per rated value set. Up to 31 factors,
// each at least 2^-32 and at most 2, double holds every product; up to 480, long double does;
// beyond, the screen decides nothing.
class TJudgeScreen {
  public:
    TJudgeScreen() = default;
    // Candidates: the results with cases, each text once; Rated: the value sets with a rating.
    TJudgeScreen(const TKnowledgeBase& knowledgeBase, const std::vector<std::uint32_t>& candidates,
                 const std::vector<std::size_t>& rated, const TChosens& chosens);

    // For a row's values (per value set, an index or kLeftOut): its verdict, top and share into
    // Judgement, or false when they are for exact fractions to decide.
    bool Decide(const std::vector<std::uint32_t>& values, TScreenScratch& scratch,
                TJudgement& judgement) const;

  private:
    template <class Float>
    bool decide(const std::vector<Float>& factors, const std::vector<std::uint32_t>& values,
                std::vector<Float>& products, std::vector<const Float*>& rows,
                TJudgement& judgement) const;

    std::vector<std::uint32_t> candidates_;
    std::vector<std::size_t> rated_;
    std::vector<std::size_t> firstValue_; // per rated value set, its first value's row
    std::size_t stride_ = 0;              // factors per row: the candidates, rounded up to four
    bool usable_ = false;
    bool narrow_ = false; // double will do
    std::vector<double> factors_;
    std::vector<long double> wideFactors_;
};

} // namespace BayesU
