/*
 * Turns the score's options into exact integers and the texts that show them. ParseSmoothing makes
 * α an integer over a power of ten, MakeScoreModel adds the counts a collection supplies, and
 * ProductFactors uses both to list a product's terms. Each term is a weight over a divisor, both
 * scaled by the same power of ten, so nothing is rounded until the terms are multiplied elsewhere.
 * The text functions start from the same integers through DecimalText, so a shown formula agrees
 * with the computed one.
 */
#include "score_options.h"

#include "distinct_results.h"

#include <algorithm>

namespace BayesU {

namespace {

// 10^19 is the largest power 64 bits hold; a larger exponent would wrap round silently.
std::uint64_t PowerOfTen(unsigned exponent) {
    std::uint64_t power = 1;
    for (unsigned i = 0; i < exponent; ++i) {
        power *= 10;
    }
    return power;
}

} // namespace

// Splits at the first point, checks the characters, strips idle zeros and only then measures the
// lengths, so "2.5000000" passes with one decimal. "02.50" becomes 2 and 5, hence {25, 1}. The
// error is written on refusal only.
std::optional<TSmoothing> ParseSmoothing(std::string_view text, std::string& error) {
    const auto refuse = [&] {
        error = "a smoothing is a decimal from 0 to " + std::to_string(kMostSmoothing) +
                " with at most " + std::to_string(kMostSmoothingDecimals) +
                " digits after the point, not \"" + std::string(text) + "\"";
        return std::nullopt;
    };
    // Without a point, substr(0, npos) takes the whole text. A second point, as in "1.2.3", stays
    // in the fraction and fails the digit check.
    const std::size_t point = text.find('.');
    std::string_view whole = text.substr(0, point);
    std::string_view fraction = point == std::string_view::npos ? "" : text.substr(point + 1);
    // Refuses "" and "."; ".5" and "5." have digits on one side and pass.
    if (whole.empty() && fraction.empty()) {
        return refuse();
    }
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            if (c < '0' || c > '9') {
                return refuse();
            }
        }
    }
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.remove_suffix(1);
    }
    // Keeps the last digit, so "000" becomes "0".
    while (whole.size() > 1 && whole.front() == '0') {
        whole.remove_prefix(1);
    }
    // Four digits hold every whole part up to the largest α; more is refused before it can
    // overflow.
    if (fraction.size() > kMostSmoothingDecimals || whole.size() > 4) {
        return refuse();
    }
    TSmoothing smoothing{0, static_cast<unsigned>(fraction.size())};
    for (const std::string_view part : {whole, fraction}) {
        for (const char c : part) {
            smoothing.Digits = smoothing.Digits * 10 + static_cast<std::uint64_t>(c - '0');
        }
    }
    // Compared in units of 10^-Scale, so the limit is exact: 1000.000001 is 1000000001 against
    // 1000000000 and is refused. The length checks above keep Digits to ten digits, far from
    // overflow.
    if (smoothing.Digits > kMostSmoothing * PowerOfTen(smoothing.Scale)) {
        return refuse();
    }
    if (smoothing.Digits == 0) {
        smoothing.Scale = 0;
    }
    return smoothing;
}

std::string DecimalText(std::uint64_t digits, unsigned scale, std::string_view decimalSeparator) {
    if (scale == 0) {
        return std::to_string(digits);
    }
    const std::uint64_t unit = PowerOfTen(scale);
    std::string text = std::to_string(digits / unit);
    std::string fraction = std::to_string(digits % unit);
    // The remainder has lost its leading zeros: 1005 with scale 3 leaves 5, which is padded to
    // "005" for "1.005". A remainder below 10^scale has at most scale digits, so the difference
    // can't wrap.
    fraction.insert(0, scale - fraction.size(), '0');
    while (!fraction.empty() && fraction.back() == '0') {
        fraction.pop_back();
    }
    // A fraction of zeros alone is empty by now and takes no separator: 30 with scale 1 is "3".
    if (!fraction.empty()) {
        text.append(decimalSeparator).append(fraction);
    }
    return text;
}

std::string SmoothingText(const TSmoothing& smoothing, std::string_view decimalSeparator) {
    return DecimalText(smoothing.Digits, smoothing.Scale, decimalSeparator);
}

// ValueCounts follows the order of the entries, since ProductFactors looks it up by value set
// index. Without the prior AllCases stays 0.
TScoreModel MakeScoreModel(const TKnowledgeBase& knowledgeBase, const TScoreOptions& options) {
    TScoreModel model;
    model.Options = options;
    for (const TEntry& entry : knowledgeBase.Entries) {
        model.ValueCounts.push_back(static_cast<std::uint32_t>(entry.Values.size()));
    }
    if (options.Prior) {
        const TResults& results = knowledgeBase.Results;
        const TDistinctResults distinct = DistinctResults(
            results.size(), [&](std::size_t r) -> const String& { return results[r].Name; });
        for (const std::uint32_t r : distinct.First) {
            model.AllCases += results[r].Count;
        }
    }
    return model;
}

// Multiplies both sides of the fraction by 10^Scale to keep them whole. Rating 1, count 2, 9
// cases, 3 values and α = 0.5 give 25 / 105, which is 2.5 / 10.5.
std::optional<TFactor> SmoothedFactor(unsigned rating, std::uint32_t count, std::uint32_t cases,
                                      std::uint32_t values, const TSmoothing& alpha) {
    const std::uint64_t unit = PowerOfTen(alpha.Scale);
    const std::uint64_t divisor = std::uint64_t{cases} * unit + alpha.Digits * values;
    // The divisor is 0 only when there are no cases and α × values is 0 too.
    if (rating == 0 || divisor == 0) {
        return std::nullopt;
    }
    return TFactor{rating * (std::uint64_t{count} * unit + alpha.Digits), divisor};
}

// A result without cases among others that have some gets 0 / allCases, a real factor that makes
// its product 0, not one left out.
std::optional<TFactor> PriorFactor(std::uint64_t resultCases, std::uint64_t allCases) {
    if (allCases == 0) {
        return std::nullopt;
    }
    return TFactor{resultCases, allCases};
}

void ProductFactors(const TScoreModel& model, std::uint32_t cases,
                    std::span<const std::uint32_t> counts, const TChosens& chosens,
                    std::vector<TFactor>& factors) {
    factors.clear();
    if (model.Options.Prior) {
        if (const auto prior = PriorFactor(cases, model.AllCases)) {
            factors.push_back(*prior);
        }
    }
    // A value set without a choice is left out, like one rated 0.
    for (std::size_t k = 0; k < counts.size() && k < chosens.size(); ++k) {
        // A value set the model doesn't know counts as having 0 values, so smoothing then adds
        // nothing to its divisor.
        const std::uint32_t values = k < model.ValueCounts.size() ? model.ValueCounts[k] : 0;
        if (const auto factor =
                RatedFactor(chosens[k].Rating, counts[k], cases, values, model.Options)) {
            factors.push_back(*factor);
        }
    }
}

// Halves first, then takes off two for the prior: 480 becomes 240 with smoothing and 238 with
// both. The min stops a limit below 2 from wrapping to a huge number.
std::size_t ScreenedFactorLimit(std::size_t plainLimit, const TScoreOptions& options) {
    const std::size_t limit = options.Smoothing ? plainLimit / 2 : plainLimit;
    return options.Prior ? limit - std::min<std::size_t>(limit, 2) : limit;
}

std::string RatedFactorText(unsigned rating, std::uint32_t count, std::uint32_t cases,
                            std::uint32_t values, const TScoreOptions& options,
                            std::string_view decimalSeparator, std::string_view times) {
    std::string text = std::to_string(rating);
    text += times;
    if (!options.Smoothing) {
        return text + std::to_string(count) + " / " + std::to_string(cases);
    }
    const TSmoothing& alpha = *options.Smoothing;
    // The second sum's term is multiplied as an integer before it is written: α = 0.5 with 3
    // values is 15 at scale 1, shown as "1.5".
    return text + "(" + std::to_string(count) + " + " + SmoothingText(alpha, decimalSeparator) +
           ") / (" + std::to_string(cases) + " + " +
           DecimalText(alpha.Digits * values, alpha.Scale, decimalSeparator) + ")";
}

// An α of 0 is a smoothing that is set but doesn't count here, because it leaves the divisor at 0
// when there are no cases.
bool ScoresResultsWithoutCases(const TScoreOptions& options) {
    return options.Prior || (options.Smoothing && options.Smoothing->Digits > 0);
}

std::string ScoreOptionsText(const TScoreOptions& options, std::string_view decimalSeparator) {
    std::string text = options.Prior ? "class prior" : "";
    if (options.Smoothing) {
        text += text.empty() ? "" : ", ";
        text += "smoothing \xCE\xB1 = " + SmoothingText(*options.Smoothing, decimalSeparator);
    }
    return text;
}

// Neither reduced nor checked for 0: without any cases it reads "0 / 0", where PriorFactor gives
// nothing.
std::string PriorText(std::uint64_t resultCases, std::uint64_t allCases) {
    return std::to_string(resultCases) + " / " + std::to_string(allCases);
}

// The weight must not be negative, as the cast would turn it into a huge number. A weight of 25 at
// scale 1 is "2.5"; the point is fixed whatever separator the other texts use.
std::string WeightText(std::int64_t weight, const TScoreOptions& options) {
    return DecimalText(static_cast<std::uint64_t>(weight),
                       options.Smoothing ? options.Smoothing->Scale : 0, ".");
}

// Lists value sets rated 0 as well, though they add no factor to a product.
std::string RatingsText(const TDefinitions& definitions, const TChosens& chosens,
                        const TScoreOptions& options, std::string_view decimalSeparator) {
    std::string text = "Ratings: ";
    const std::size_t sets = std::min(definitions.ValueSets.size(), chosens.size());
    for (std::size_t k = 0; k < sets; ++k) {
        text += k > 0 ? ", " : "";
        text += definitions.ValueSets[k].Name.view();
        text += ' ';
        text += std::to_string(chosens[k].Rating);
    }
    if (!options.Plain()) {
        text += "; " + ScoreOptionsText(options, decimalSeparator);
    }
    return text;
}

} // namespace BayesU
