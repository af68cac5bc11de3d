#include "explanation.h"

#include "exact_product.h"

namespace BayesU {

namespace {

std::string Cases(std::uint32_t count) {
    return count == 1 ? "the 1 case" : "the " + std::to_string(count) + " cases";
}

// r · n / N: the rating, the cases with the result and the value, the cases with the result.
std::string Fraction(unsigned r, std::uint32_t n, std::uint32_t cases) {
    // A middle dot, as a person writes a product, unlike the grid's "*".
    return std::to_string(r) + " \xC2\xB7 " + std::to_string(n) + " / " + std::to_string(cases);
}

} // namespace

std::vector<TFactorExplanation> ExplainResult(const TKnowledgeBase& knowledgeBase,
                                              const TChosens& chosens, std::size_t result,
                                              std::string_view decimalSeparator) {
    std::vector<TFactorExplanation> factors;
    if (result >= knowledgeBase.Results.size()) {
        return factors;
    }
    const std::string name(knowledgeBase.Results[result].Name.view());
    const std::uint32_t N = knowledgeBase.Results[result].Count;
    for (std::size_t k = 0; k < knowledgeBase.Entries.size() && k < chosens.size(); ++k) {
        const TEntry& entry = knowledgeBase.Entries[k];
        const std::int32_t v = chosens[k].ValueIndex;
        if (chosens[k].Rating == 0 || v < 0 || static_cast<std::size_t>(v) >= entry.Values.size()) {
            continue;
        }
        const TValue& value = entry.Values[static_cast<std::size_t>(v)];
        TFactorExplanation factor;
        factor.ValueSet = k;
        factor.Value = static_cast<std::uint32_t>(v);
        factor.Rating = chosens[k].Rating;
        factor.n = result < value.Results.size() ? value.Results[result].Count : 0;
        factor.N = N;
        const std::string pair =
            std::string(entry.Name.view()) + " = " + std::string(value.Name.view());
        const std::string rated = ", rating " + std::to_string(factor.Rating) + " \xE2\x86\x92 " +
                                  Fraction(factor.Rating, factor.n, N);
        if (N == 0) {
            factor.Sentence = pair + ": no case has result " + name + ", so the factor " +
                              Fraction(factor.Rating, 0, 0) + " is left out of the product";
            factor.Short = "no case has result " + name + ": left out of the product";
        } else if (factor.n == 0) {
            factor.Sentence = pair + ": never occurs with result " + name + " (0 of " + Cases(N) +
                              ")" + rated + " = 0";
            factor.Short = pair + " never occurs with result " + name;
        } else {
            const std::string percent = PercentText(PercentTenths(factor.n, N), decimalSeparator);
            factor.Sentence = pair + ": " + std::to_string(factor.n) + " of " + Cases(N) +
                              " with result " + name + " (" + percent + ")" + rated;
            factor.Short = pair + " in " + std::to_string(factor.n) + " of " + Cases(N) +
                           " with result " + name;
        }
        factors.push_back(std::move(factor));
    }
    return factors;
}

std::string ProductSentence(const TKnowledgeBase& knowledgeBase, std::size_t result,
                            std::string_view productText) {
    if (result >= knowledgeBase.Results.size()) {
        return {};
    }
    const TResult& counted = knowledgeBase.Results[result];
    std::string sentence =
        std::string(counted.Name.view()) + ": product " + std::string(productText);
    if (counted.Count == 0) {
        sentence += ", as no case has this result and every factor is left out";
    }
    return sentence;
}

} // namespace BayesU
