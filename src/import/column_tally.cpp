/*
 * Keeps one entry per distinct spelling of a column, in vectors that share the spelling's number
 * as index, and sums them up as sorted counts of numbers. A spelling that is no number is marked
 * by NaN.
 */
#include "column_tally.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numeric>

namespace TableImport {

void ColumnTally::addSpelling(std::string_view text, std::size_t line) {
    Counts.push_back(0);
    FirstLines.push_back(line);
    const auto number = ParseNumber(text);
    Numbers.push_back(number ? *number : std::numeric_limits<double>::quiet_NaN());
    if (!number && Texts++ == 0) {
        FirstTextLine = line;
    }
}

std::vector<TNumberCount> ColumnTally::NumberCounts() const {
    std::vector<TNumberCount> numbers;
    for (std::size_t i = 0; i < Numbers.size(); ++i) {
        // A spelling can stand at zero, such as a declared value that no row holds.
        if (!std::isnan(Numbers[i]) && Counts[i] != 0) {
            numbers.push_back(TNumberCount{Numbers[i], Counts[i]});
        }
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const TNumberCount& a, const TNumberCount& b) { return a.Number < b.Number; });
    std::vector<TNumberCount> merged;
    for (const TNumberCount& number : numbers) {
        // Spellings such as 1.5 and 1.50 are one number: counts 2 and 3 merge into 5. Sorting has
        // made them neighbours.
        if (!merged.empty() && merged.back().Number == number.Number) {
            merged.back().Count += number.Count;
        } else {
            merged.push_back(number);
        }
    }
    return merged;
}

std::uint64_t ColumnTally::Present() const noexcept {
    return std::accumulate(Counts.begin(), Counts.end(), std::uint64_t{0});
}

} // namespace TableImport
