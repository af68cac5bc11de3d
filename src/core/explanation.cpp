/*
 * Words each rated factor of a result as rating times n / N, and the product as a whole, with
 * neither a prior nor smoothing. ExplainResult walks the value sets and the choices side by side
 * and picks one of three wordings by the counts; ProductSentence takes the finished product as
 * text and calculates nothing.
 */
#include "explanation.h"

#include "exact_product.h"

namespace BayesU {

namespace {

std::string Cases(std::uint32_t N) {
    return N == 1 ? "the 1 case" : "the " + std::to_string(N) + " cases";
}

// Writes the factor unreduced, so its numbers can be found again in the counts: rating 2 with 2 of
// 9 cases gives "2 · 2 / 9".
std::string Fraction(unsigned r, std::uint32_t n, std::uint32_t N) {
    // A middle dot, as a person writes a product, unlike the grid's "*".
    return std::to_string(r) + " \xC2\xB7 " + std::to_string(n) + " / " + std::to_string(N);
}

} // namespace

std::vector<TFactorExplanation> ExplainResult(const TKnowledgeBase& KnowledgeBase,
                                              const TChosens& Chosens, std::size_t Result,
                                              std::string_view DecimalSeparator) {
    std::vector<TFactorExplanation> factors;
    // An unknown result gives an empty list and no error.
    if (Result >= KnowledgeBase.Results.size()) {
        return factors;
    }
    const std::string result(KnowledgeBase.Results[Result].Name.view());
    const std::uint32_t N = KnowledgeBase.Results[Result].Count;
    // The shorter of the two lists ends the walk, so value sets without a choice are passed over.
    for (std::size_t k = 0; k < KnowledgeBase.Entries.size() && k < Chosens.size(); ++k) {
        const TEntry& entry = KnowledgeBase.Entries[k];
        const std::int32_t v = Chosens[k].ValueIndex;
        // A rating of 0 or an index outside the set's values means there is no factor to tell. The
        // sign is tested before the cast, as a negative index would turn into a huge one.
        if (Chosens[k].Rating == 0 || v < 0 || static_cast<std::size_t>(v) >= entry.Values.size()) {
            continue;
        }
        const TValue& value = entry.Values[static_cast<std::size_t>(v)];
        TFactorExplanation factor;
        factor.ValueSet = k;
        factor.Value = static_cast<std::uint32_t>(v);
        factor.Rating = Chosens[k].Rating;
        // A list of counts too short for this result is read as 0 cases.
        factor.n = Result < value.Results.size() ? value.Results[Result].Count : 0;
        factor.N = N;
        const std::string pair =
            std::string(entry.Name.view()) + " = " + std::string(value.Name.view());
        const std::string rated = ", rating " + std::to_string(factor.Rating) + " \xE2\x86\x92 " +
                                  Fraction(factor.Rating, factor.n, N);
        // This has to come before the test for n == 0, which a result without cases would normally
        // meet too. Its fraction would be 0 / 0, so the factor is left out instead of making the
        // product 0.
        if (N == 0) {
            factor.Sentence = pair + ": no case has result " + result + ", so the factor " +
                              Fraction(factor.Rating, 0, 0) + " is left out of the product";
            factor.Short = "no case has result " + result + ": left out of the product";
        } else if (factor.n == 0) {
            // Here N is above 0, so the factor really is 0, and with it the whole product.
            factor.Sentence = pair + ": never occurs with result " + result + " (0 of " + Cases(N) +
                              ")" + rated + " = 0";
            factor.Short = pair + " never occurs with result " + result;
        } else {
            const std::string percent = PercentText(PercentTenths(factor.n, N), DecimalSeparator);
            factor.Sentence = pair + ": " + std::to_string(factor.n) + " of " + Cases(N) +
                              " with result " + result + " (" + percent + ")" + rated;
            factor.Short = pair + " in " + std::to_string(factor.n) + " of " + Cases(N) +
                           " with result " + result;
        }
        factors.push_back(std::move(factor));
    }
    return factors;
}

std::string ProductSentence(const TKnowledgeBase& KnowledgeBase, std::size_t Result,
                            std::string_view ProductText) {
    if (Result >= KnowledgeBase.Results.size()) {
        return {};
    }
    const TResult& result = KnowledgeBase.Results[Result];
    std::string sentence =
        std::string(result.Name.view()) + ": product " + std::string(ProductText);
    // With no cases every factor was left out above, which explains the product shown.
    if (result.Count == 0) {
        sentence += ", as no case has this result and every factor is left out";
    }
    return sentence;
}

} // namespace BayesU
