#include "score_table.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <string>

namespace BayesU {

namespace {

constexpr std::size_t kSignificantDigits = 15;

struct DecimalDigits {
    std::string digits; // significant digits, the first one not 0
    int exponent = 0;   // of the first digit
};

// The leading significant digits of the exact decimal expansion of value, not rounded; value
// is finite and above 0.
DecimalDigits ExactLeadingDigits(long double value, std::size_t count) {
    // value = m * 2^e with m below 2^64, so its exact decimal expansion has at most about
    // 0.302 * (64 + e) significant digits for e >= 0 and 19.3 + 0.699 * -e for e < 0; printing
    // that many makes printf's own rounding harmless.
    int binaryExponent = 0;
    std::frexp(value, &binaryExponent);
    const int e = binaryExponent - 64;
    const int precision = e >= 0 ? static_cast<int>((64 + e) * 0.30103) + 2
                                 : static_cast<int>(64 * 0.30103 + -e * 0.69898) + 2;
    std::string text(static_cast<std::size_t>(precision) + 16, '\0');
    const int written = std::snprintf(text.data(), text.size(), "%.*Le", precision, value);
    text.resize(written > 0 ? static_cast<std::size_t>(written) : 0);

    DecimalDigits result;
    const std::size_t mark = text.find('e');
    for (std::size_t i = 0; i < mark && result.digits.size() < count; ++i) {
        if (text[i] >= '0' && text[i] <= '9') {
            result.digits.push_back(text[i]);
        }
    }
    result.digits.resize(count, '0');
    result.exponent = mark == std::string::npos ? 0 : std::atoi(text.c_str() + mark + 1);
    return result;
}

// Rounds half up to kSignificantDigits, with carry, and drops trailing zeros.
DecimalDigits RoundedDigits(long double value) {
    DecimalDigits exact = ExactLeadingDigits(value, kSignificantDigits + 1);
    const bool roundUp = exact.digits[kSignificantDigits] >= '5';
    std::string digits = exact.digits.substr(0, kSignificantDigits);
    int exponent = exact.exponent;
    if (roundUp) {
        std::size_t i = digits.size();
        while (i > 0 && digits[i - 1] == '9') {
            digits[--i] = '0';
        }
        if (i == 0) {
            digits.insert(digits.begin(), '1');
            digits.pop_back();
            ++exponent;
        } else {
            ++digits[i - 1];
        }
    }
    while (digits.size() > 1 && digits.back() == '0') {
        digits.pop_back();
    }
    return {digits, exponent};
}

} // namespace

std::string FormatProduct(long double product, std::string_view decimalSeparator) {
    // Products are never negative or infinite; these only keep a broken input readable.
    if (std::isnan(product)) {
        return "NAN";
    }
    if (std::isinf(product)) {
        return product < 0 ? "-INF" : "INF";
    }
    if (product == 0) {
        return "0";
    }
    std::string text = product < 0 ? "-" : "";
    const auto [digits, exponent] = RoundedDigits(std::fabs(product));

    if (exponent >= -4 && exponent < 15) {
        std::string whole;
        std::string fraction;
        if (exponent < 0) {
            whole = "0";
            fraction = std::string(static_cast<std::size_t>(-exponent - 1), '0') + digits;
        } else {
            const auto wholeDigits = static_cast<std::size_t>(exponent) + 1;
            whole = digits.substr(0, wholeDigits);
            whole.resize(wholeDigits, '0');
            if (digits.size() > wholeDigits) {
                fraction = digits.substr(wholeDigits);
            }
        }
        text += whole;
        if (!fraction.empty()) {
            text.append(decimalSeparator).append(fraction);
        }
        return text;
    }

    text += digits[0];
    if (digits.size() > 1) {
        text.append(decimalSeparator).append(digits, 1);
    }
    text += 'E';
    if (exponent < 0) {
        text += '-';
    }
    text += std::to_string(std::abs(exponent));
    return text;
}

void BuildScoreRow(std::uint32_t cases, std::span<const std::uint32_t> counts,
                   const TChosens& chosens, TScoreRow& row, const TScoreModel& model,
                   std::string_view decimalSeparator) {
    row.Factors.clear();
    ProductFactors(model, cases, counts, chosens, row.Terms);
    row.Product = Product(row.Terms);
    const TScoreOptions& options = model.Options;
    if (options.Prior) {
        const std::optional<TFactor> prior = PriorFactor(cases, model.AllCases);
        row.Prior = {PriorText(cases, model.AllCases), true,
                     prior ? static_cast<std::int64_t>(prior->Weight) : 0};
    }
    // A value set without a choice is left out, like one rated 0.
    for (std::size_t k = 0; k < counts.size() && k < chosens.size(); ++k) {
        const unsigned r = chosens[k].Rating;
        if (r == 0) {
            continue;
        }
        const std::uint32_t values = k < model.ValueCounts.size() ? model.ValueCounts[k] : 0;
        const std::optional<TFactor> factor = RatedFactor(r, counts[k], cases, values, options);
        // Over nothing the cell still shows its fraction, of weight 0. Below 2^63, a weight is
        // exact in 64 bits.
        row.Factors.push_back(
            {RatedFactorText(r, counts[k], cases, values, options, decimalSeparator), true,
             factor ? static_cast<std::int64_t>(factor->Weight) : 0});
    }
}

TScoreTable BuildScoreTable(const TResultLists& resultLists, const TValueSets& valueSets,
                            const TChosens& chosens, std::string_view decimalSeparator,
                            const TScoreModel& model) {
    // A value set without a choice is left out, like one rated 0.
    std::vector<std::size_t> rated;
    for (std::size_t k = 0; k < valueSets.size() && k < chosens.size(); ++k) {
        if (chosens[k].Rating > 0) {
            rated.push_back(k);
        }
    }

    TScoreTable table;
    table.FactorColumn = model.Options.Prior ? 2 : 1;
    table.ColumnCount = rated.size() + table.FactorColumn + 1;
    table.RowCount = resultLists.size() + 1;
    table.Cells.reserve(table.ColumnCount * table.RowCount);
    table.Products.reserve(resultLists.size());

    table.Cells.push_back({"Result"});
    if (model.Options.Prior) {
        table.Cells.push_back({"Prior"});
    }
    for (const std::size_t k : rated) {
        table.Cells.push_back({valueSets[k].Name.str()});
    }
    table.Cells.push_back({"Probability"});

    std::vector<std::uint32_t> counts(std::min(valueSets.size(), chosens.size()), 0);
    TScoreRow row;
    for (const TResultList& list : resultLists) {
        for (std::size_t k = 0; k < counts.size(); ++k) {
            counts[k] = k < list.EntryCounts.size() ? list.EntryCounts[k].Count : 0;
        }
        BuildScoreRow(list.Count, counts, chosens, row, model, decimalSeparator);
        table.Cells.push_back({list.Name.str()});
        if (model.Options.Prior) {
            table.Cells.push_back(std::move(row.Prior));
        }
        for (TScoreCell& cell : row.Factors) {
            table.Cells.push_back(std::move(cell));
        }
        table.Cells.push_back({FormatProduct(row.Product, decimalSeparator)});
        table.Products.push_back(row.Product);
    }
    return table;
}

} // namespace BayesU
