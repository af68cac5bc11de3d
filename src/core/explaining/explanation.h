#pragma once

#include "choices.h"
#include "knowledge_base.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// One rated factor of a result, told in words: where its count comes from and what it makes.
struct TFactorExplanation {
    std::size_t ValueSet = 0;
    std::uint32_t Value = 0; // index within the value set's values
    unsigned Rating = 0;
    std::uint32_t n = 0; // cases with the result and the value
    std::uint32_t N = 0; // cases with the result
    // "outlook = sunny: 2 of the 9 cases with result yes (22.2 %), rating 2 → 2 · 2 / 9"
    std::string Sentence;
    // The same in short, for a tooltip.
    std::string Short;
};

// Every rated factor of the result at index result, for the chosen values and ratings, in
// value-set order.
// Counts and texts come from the knowledge base: value sets by entry, results by index.
std::vector<TFactorExplanation> ExplainResult(const TKnowledgeBase& knowledgeBase,
                                              const TChosens& chosens, std::size_t result,
                                              std::string_view decimalSeparator);

// "yes: product 0.00823045267489712" and, for a result without cases, why it stays 1.
std::string ProductSentence(const TKnowledgeBase& knowledgeBase, std::size_t result,
                            std::string_view productText);

} // namespace BayesU
