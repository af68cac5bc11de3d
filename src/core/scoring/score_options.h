#pragma once

// The options of the score beyond the plain product of rated relative frequencies: the class
// prior (each result's product times its share of the cases) and additive smoothing (each
// factor rating × (count + α) / (cases + α × values)). Off, every text and number is the plain
// score's. A product is a list of factors, each two integers, so that the product shown, the
// exact product that decides the top and the texts all come from the same terms.

#include "choices.h"
#include "knowledge_base.h"
#include "product.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace BayesU {

// α as an exact decimal, Digits / 10^Scale: 1.5 is {15, 1}. Kept in lowest terms of ten
// (no trailing zero in Digits unless Scale is 0).
struct TSmoothing {
    std::uint64_t Digits = 1;
    unsigned Scale = 0;

    friend bool operator==(const TSmoothing&, const TSmoothing&) = default;
};

// α from 0 to 1000 with at most six decimals. Then every factor's two integers (in units of
// 10^-Scale) stay below 2^63 for any count below 2^32 and any number of values below 2^32, and
// long double holds each of them exactly: a factor is one rounding, as the plain one is.
inline constexpr unsigned kMostSmoothingDecimals = 6;
inline constexpr std::uint64_t kMostSmoothing = 1000;

struct TScoreOptions {
    bool Prior = false;
    std::optional<TSmoothing> Smoothing;

    bool Plain() const noexcept { return !Prior && !Smoothing; }
    friend bool operator==(const TScoreOptions&, const TScoreOptions&) = default;
};

// "1", "0.5", "2.50", ".5": nothing, and why in error, for anything but a decimal from 0 to
// 1000 with at most six digits after the point (trailing zeros aside).
std::optional<TSmoothing> ParseSmoothing(std::string_view text, std::string& error);

// Digits / 10^scale in plain decimal, trailing zeros of the fraction dropped: 15, 1 is "1.5".
std::string DecimalText(std::uint64_t digits, unsigned scale, std::string_view decimalSeparator);

// α as DecimalText writes it.
std::string SmoothingText(const TSmoothing& smoothing, std::string_view decimalSeparator);

// The options with what they need of a collection: the number of values of each value set
// (the smoothing's v) and the number of all cases (the prior's divisor, counted with the
// prior only).
struct TScoreModel {
    TScoreOptions Options;
    std::vector<std::uint32_t> ValueCounts; // per value set
    std::uint64_t AllCases = 0;
};

// A result repeated in the declaration counts its cases once.
TScoreModel MakeScoreModel(const TKnowledgeBase& knowledgeBase, const TScoreOptions& options);

// rating × count / cases as product.h's RatedFactor makes it; smoothed, rating × (count · 10^s
// + a) / (cases · 10^s + a × values) for α = a / 10^s. Nothing for a rating of 0 and for a
// factor over nothing (a result without cases, unsmoothed or with α = 0): the product then
// keeps its value.
std::optional<TFactor> SmoothedFactor(unsigned rating, std::uint32_t count, std::uint32_t cases,
                                      std::uint32_t values, const TSmoothing& alpha);
// Inline, since every product text of a judged row makes a factor per rated value set.
inline std::optional<TFactor> RatedFactor(unsigned rating, std::uint32_t count, std::uint32_t cases,
                                          std::uint32_t values, const TScoreOptions& options) {
    return options.Smoothing ? SmoothedFactor(rating, count, cases, values, *options.Smoothing)
                             : RatedFactor(rating, count, cases);
}

// The result's cases / all cases; nothing when there are no cases at all.
std::optional<TFactor> PriorFactor(std::uint64_t resultCases, std::uint64_t allCases);

// The factors of one result's product in the order they are multiplied (Product,
// ExactProduct): the prior when it is asked for, then each rated value set's (chosens[k].Rating
// above 0), counts[k] being the cases with the result and the chosen value of value set k; a
// factor over nothing is left out. Factors is emptied first.
void ProductFactors(const TScoreModel& model, std::uint32_t cases,
                    std::span<const std::uint32_t> counts, const TChosens& chosens,
                    std::vector<TFactor>& factors);

// The screens keep a product in the range of their floating-point type by a bound on its
// number of factors, made for plain factors (each at least 2^-32 but 0, at most 2). A smoothed
// factor reaches down to 2^-63, twice as far, and the prior down to 2^-64, as far as two plain
// ones: the bound on the rated factors for the options, the prior aside.
std::size_t ScreenedFactorLimit(std::size_t plainLimit, const TScoreOptions& options);

// "rating * count / cases"; smoothed "rating * (count + α) / (cases + α·values)", the sums'
// second terms as exact decimals: "1 * (2 + 1) / (9 + 3)". Times stands between the rating
// and the rest.
std::string RatedFactorText(unsigned rating, std::uint32_t count, std::uint32_t cases,
                            std::uint32_t values, const TScoreOptions& options,
                            std::string_view decimalSeparator, std::string_view times = " * ");

// Whether a result without cases gets a product other than 1: with the prior (0), or with a
// smoothing above 0, which defines its factors.
bool ScoresResultsWithoutCases(const TScoreOptions& options);

// What the options are, for a line that names them: "class prior", "smoothing α = 1", "class
// prior, smoothing α = 0.5", or nothing for the plain score.
std::string ScoreOptionsText(const TScoreOptions& options, std::string_view decimalSeparator);

// "Ratings: outlook 2, temperature 1, wind 0", the value sets in order, then the options when
// there are any ("; class prior, smoothing α = 1"): what a judging or a check was made with.
std::string RatingsText(const TDefinitions& definitions, const TChosens& chosens,
                        const TScoreOptions& options = {}, std::string_view decimalSeparator = ".");

// "9 / 14".
std::string PriorText(std::uint64_t resultCases, std::uint64_t allCases);

// A factor cell's weight, rating × (count + α) in units of 10^-s, as an exact decimal: the
// weight as the JSON output gives it ("2", or smoothed "2.5").
std::string WeightText(std::int64_t weight, const TScoreOptions& options);

} // namespace BayesU
