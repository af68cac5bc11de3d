/*
 * Counts, FirstLines and Numbers gain one entry for each new spelling, at the number Spellings has
 * just given it, so that number indexes all of them. A cell of a kept row comes in through Count
 * or CountSeen, while SeeLeftOut notes only what a dropped row says about the column being
 * numeric. Absorb joins the tallies of consecutive stretches of rows, and ReadDecimalCommas reads
 * the held spellings anew.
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

void ColumnTally::SeeLeftOut(std::string_view text, std::size_t line) {
    // Once a text is known, from a kept row or a dropped one, later cells are no longer parsed
    // here.
    if (Texts == 0 && LeftOutTextLine == 0 && !ParseNumber(text)) {
        LeftOutText = text;
        LeftOutTextLine = line;
    }
    LeftOutNoCommaNumber = LeftOutNoCommaNumber || !ParseCommaNumber(text);
}

bool ColumnTally::ReadDecimalCommas() {
    if (Texts == 0 || LeftOutNoCommaNumber) {
        return false;
    }
    // Collected apart, so that a failure leaves the tally as it was: "5,5" and "7" give 5.5 and 7,
    // but a "5.5" among them ends the attempt.
    std::vector<double> numbers;
    for (std::uint32_t i = 0; i < Spellings.Size(); ++i) {
        const auto number = ParseCommaNumber(Spellings.Spelling(i));
        if (!number) {
            return false;
        }
        numbers.push_back(*number);
    }
    // No text remains after this, in dropped rows either: LeftOutNoCommaNumber would have stopped
    // the reading above.
    Numbers = std::move(numbers);
    Texts = 0;
    FirstTextLine = 0;
    LeftOutText.clear();
    LeftOutTextLine = 0;
    return true;
}

bool ColumnTally::FirstText(std::string& text, std::size_t& line) const {
    if (Texts != 0 && (LeftOutTextLine == 0 || FirstTextLine < LeftOutTextLine)) {
        for (std::uint32_t i = 0; i < Spellings.Size(); ++i) {
            // Only the line of the first text is stored, so its spelling is looked up by that
            // line.
            if (std::isnan(Numbers[i]) && FirstLines[i] == FirstTextLine) {
                text = Spellings.Spelling(i);
                line = FirstTextLine;
                return true;
            }
        }
    }
    if (LeftOutTextLine != 0) {
        text = LeftOutText;
        line = LeftOutTextLine;
        return true;
    }
    return false;
}

std::vector<TNumberCount> ColumnTally::NumberCounts() const {
    std::vector<TNumberCount> numbers;
    for (std::size_t i = 0; i < Numbers.size(); ++i) {
        // A NaN compares false with everything and would break the order that the sort relies on.
        if (!std::isnan(Numbers[i]) && Counts[i] != 0) {
            numbers.push_back(TNumberCount{Numbers[i], Counts[i]});
        }
    }
    std::sort(numbers.begin(), numbers.end(),
              [](const TNumberCount& a, const TNumberCount& b) { return a.Number < b.Number; });
    std::vector<TNumberCount> merged;
    for (const TNumberCount& number : numbers) {
        // Equal numbers are neighbours after the sort: "5" in 3 cells and "5.0" in 2 become 5 with
        // 5 cells.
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

// The result maps Later's numbers to those here: with "a", "b" here and "b", "c" in Later it is 1,
// 2.
std::vector<std::uint32_t> ColumnTally::Absorb(const ColumnTally& later, std::size_t lineOffset) {
    std::vector<std::uint32_t> numbers(later.Spellings.Size());
    for (std::uint32_t i = 0; i < later.Spellings.Size(); ++i) {
        bool added = false;
        const std::uint32_t number = Spellings.FindOrAdd(later.Spellings.Spelling(i), added);
        if (added) {
            Counts.push_back(0);
            FirstLines.push_back(later.FirstLines[i] + lineOffset);
            Numbers.push_back(later.Numbers[i]);
            if (std::isnan(later.Numbers[i]) && Texts++ == 0) {
                FirstTextLine = FirstLines.back();
            }
        }
        Counts[number] += later.Counts[i];
        numbers[i] = number;
    }
    LeftOutNoCommaNumber = LeftOutNoCommaNumber || later.LeftOutNoCommaNumber;
    if (later.LeftOutTextLine != 0 && LeftOutTextLine == 0) {
        LeftOutText = later.LeftOutText;
        LeftOutTextLine = later.LeftOutTextLine + lineOffset;
    }
    // Tested before Missing grows, or the first missing line of Later would never be taken over.
    if (later.Missing != 0 && Missing == 0) {
        FirstMissingLine = later.FirstMissingLine + lineOffset;
    }
    Missing += later.Missing;
    return numbers;
}

} // namespace TableImport
