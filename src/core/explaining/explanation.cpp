/*
 * Puts the factors of a result's score into words. ExplainResult adds the prior first if the
 * options ask for it, then one entry per rated value set, taking the terms and the formula text
 * from the same options so that the wording matches the smoothing in force. ProductSentence words
 * the product, whose text the caller supplies, and adds a reason when the result has no cases.
 */
#include "explanation.h"

#include "exact_product.h"

namespace BayesU {

namespace {

std::string Cases(std::uint64_t count) {
    return count == 1 ? "the 1 case" : "the " + std::to_string(count) + " cases";
}

// A middle dot, as a person writes a product, unlike the grid's "*".
constexpr std::string_view kDot = " \xC2\xB7 ";
constexpr std::string_view kArrow = " \xE2\x86\x92 ";

// Words the prior as n of N, where N is the model's AllCases and not a sum taken here.
// ExplainResult has checked the result index before the call.
TFactorExplanation ExplainPrior(const TKnowledgeBase& knowledgeBase, std::size_t result,
                                const TScoreModel& model, std::string_view decimalSeparator) {
    TFactorExplanation prior;
    prior.Prior = true;
    prior.n = knowledgeBase.Results[result].Count;
    prior.N = model.AllCases;
    const std::string name(knowledgeBase.Results[result].Name.view());
    const std::string fraction = PriorText(prior.n, prior.N);
    // A result without cases gets its own wording, ending for 14 cases in "0 / 14 = 0", and leaves
    // before a percentage is made.
    if (prior.n == 0) {
        prior.Sentence = "prior: none of " + Cases(prior.N) + " has result " + name +
                         std::string(kArrow) + fraction + " = 0";
        prior.Short = "prior: no case has result " + name;
        return prior;
    }
    // Without a total there is no share to state, so the percentage is dropped.
    const std::string percent =
        prior.N > 0 ? " (" +
                          PercentText(PercentTenths(mpz_class(static_cast<unsigned long>(prior.n)),
                                                    mpz_class(static_cast<unsigned long>(prior.N))),
                                      decimalSeparator) +
                          ")"
                    : "";
    const std::string has = prior.n == 1 ? " has" : " have";
    prior.Short =
        "prior: " + std::to_string(prior.n) + " of " + Cases(prior.N) + has + " result " + name;
    // The sentence extends Short, which therefore has to be set first.
    prior.Sentence = prior.Short + percent + std::string(kArrow) + fraction;
    return prior;
}

} // namespace

std::vector<TFactorExplanation> ExplainResult(const TKnowledgeBase& knowledgeBase,
                                              const TChosens& chosens, std::size_t result,
                                              std::string_view decimalSeparator,
                                              const TScoreModel& model) {
    std::vector<TFactorExplanation> factors;
    // An unknown result gives an empty list, not even a prior, and makes the indexing below valid.
    if (result >= knowledgeBase.Results.size()) {
        return factors;
    }
    const TScoreOptions& options = model.Options;
    if (options.Prior) {
        factors.push_back(ExplainPrior(knowledgeBase, result, model, decimalSeparator));
    }
    const std::string name(knowledgeBase.Results[result].Name.view());
    const std::uint32_t N = knowledgeBase.Results[result].Count;
    for (std::size_t k = 0; k < knowledgeBase.Entries.size() && k < chosens.size(); ++k) {
        const TEntry& entry = knowledgeBase.Entries[k];
        const std::int32_t v = chosens[k].ValueIndex;
        // Unrated sets and sets without a valid choice add no entry, so a position in the returned
        // list is not a value-set index; ValueSet carries that. The sign is tested before the
        // cast, which would turn a negative index into a huge one.
        if (chosens[k].Rating == 0 || v < 0 || static_cast<std::size_t>(v) >= entry.Values.size()) {
            continue;
        }
        const TValue& value = entry.Values[static_cast<std::size_t>(v)];
        TFactorExplanation factor;
        factor.ValueSet = k;
        factor.Value = static_cast<std::uint32_t>(v);
        factor.Rating = chosens[k].Rating;
        // A value whose list of counts ends before this result counts as 0 cases.
        const std::uint32_t n = result < value.Results.size() ? value.Results[result].Count : 0;
        factor.n = n;
        factor.N = N;
        // Smoothing spreads over all the set's values, not just the chosen one: with α = 1 and 3
        // values, 2 of 9 becomes (2 + 1) / (9 + 3).
        const auto values = static_cast<std::uint32_t>(entry.Values.size());
        // Empty terms mean that the factor takes no part in the product; the branches below choose
        // their wording by that first.
        const std::optional<TFactor> terms = RatedFactor(factor.Rating, n, N, values, options);
        const std::string fraction =
            RatedFactorText(factor.Rating, n, N, values, options, decimalSeparator, kDot);
        const std::string smoothed =
            options.Smoothing ? ", smoothed with \xCE\xB1 = " +
                                    SmoothingText(*options.Smoothing, decimalSeparator) + " over " +
                                    std::to_string(values) + (values == 1 ? " value" : " values")
                              : "";
        const std::string pair =
            std::string(entry.Name.view()) + " = " + std::string(value.Name.view());
        const std::string rated =
            ", rating " + std::to_string(factor.Rating) + smoothed + std::string(kArrow) + fraction;
        // The order of the branches matters. A result without cases reaches the second one only if
        // RatedFactor still gave terms, and must be caught there, or the next branch would speak
        // of 0 of 0 cases.
        if (!terms) {
            factor.Sentence = pair + ": no case has result " + name + ", so the factor " +
                              fraction + " is left out of the product";
            factor.Short = "no case has result " + name + ": left out of the product";
        } else if (N == 0) {
            factor.Sentence = pair + ": no case has result " + name + rated;
            factor.Short = "no case has result " + name + ": smoothed to " + fraction;
        } else if (n == 0) {
            // Only a weight of 0 earns the closing " = 0". Smoothed with α = 1 over 3 values, 0 of
            // 9 gives (0 + 1) / (9 + 3), which is not zero.
            factor.Sentence = pair + ": never occurs with result " + name + " (0 of " + Cases(N) +
                              ")" + rated + (terms->Weight == 0 ? " = 0" : "");
            factor.Short = pair + " never occurs with result " + name;
        } else {
            // Both counts are above 0 here, so the share is well defined: 2 of 9 reads as 22.2 %.
            // It is the plain share of the cases, even when the factor itself is smoothed.
            const std::string percent = PercentText(PercentTenths(n, N), decimalSeparator);
            factor.Sentence = pair + ": " + std::to_string(n) + " of " + Cases(N) +
                              " with result " + name + " (" + percent + ")" + rated;
            factor.Short =
                pair + " in " + std::to_string(n) + " of " + Cases(N) + " with result " + name;
        }
        factors.push_back(std::move(factor));
    }
    return factors;
}

std::string ProductSentence(const TKnowledgeBase& knowledgeBase, std::size_t result,
                            std::string_view productText, const TScoreOptions& options) {
    if (result >= knowledgeBase.Results.size()) {
        return {};
    }
    const TResult& counted = knowledgeBase.Results[result];
    std::string sentence =
        std::string(counted.Name.view()) + ": product " + std::string(productText);
    // Only a result without cases needs a reason. The options decide which one: either it is
    // scored but takes no share, or every factor was left out.
    if (counted.Count == 0) {
        sentence += ScoresResultsWithoutCases(options)
                        ? ", as no case has this result; it takes no share"
                        : ", as no case has this result and every factor is left out";
    }
    return sentence;
}

} // namespace BayesU
