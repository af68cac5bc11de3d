#pragma once

#include "choices.h"
#include "knowledge_base.h"
#include "score_options.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// One factor of a result, told in words: where its count comes from and what it makes. A rated
// value set's, or with the prior the result's share of the cases (Prior; n the result's cases,
// N all cases, no value set).
struct TFactorExplanation {
    bool Prior = false;
    std::size_t ValueSet = 0;
    std::uint32_t Value = 0; // index within the value set's values
    unsigned Rating = 0;
    std::uint64_t n = 0; // cases with the result and the value
    std::uint64_t N = 0; // cases with the result
    // "outlook = sunny: 2 of the 9 cases with result yes (22.2 %), rating 2 → 2 · 2 / 9"
    std::string Sentence;
    // The same in short, for a tooltip.
    std::string Short;
};

// Every factor of the result at index result, for the chosen values and ratings and the
// options of the model, in the order of the product: the prior ("prior: 9 of the 14 cases have
// result yes (64.3 %) → 9 / 14"), then every rated value set in value-set order, smoothed
// ("..., rating 1, smoothed with α = 1 over 3 values → 1 · (2 + 1) / (9 + 3)").
// Counts and texts come from the knowledge base: value sets by entry, results by index.
std::vector<TFactorExplanation> ExplainResult(const TKnowledgeBase& knowledgeBase,
                                              const TChosens& chosens, std::size_t result,
                                              std::string_view decimalSeparator,
                                              const TScoreModel& model = {});

// "yes: product 0.00823045267489712" and, for a result without cases, why it stays 1 or, with
// options that score it, that it takes no share.
std::string ProductSentence(const TKnowledgeBase& knowledgeBase, std::size_t result,
                            std::string_view productText, const TScoreOptions& options = {});

} // namespace BayesU
