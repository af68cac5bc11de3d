#pragma once

#include "binning.h"
#include "spelling_index.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

// What a reading of a table learns of one column: its distinct spellings with how often each
// occurs and on which line first, which of them are numbers, and its missing cells. Its size
// depends on the distinct texts, never on the number of rows.
struct ColumnTally {
    SpellingIndex Spellings;
    std::vector<std::uint64_t> Counts;   // per spelling
    std::vector<std::size_t> FirstLines; // per spelling
    std::vector<double> Numbers;         // per spelling; NaN for a text that is no number
    std::size_t Texts = 0;               // spellings that are no number
    std::size_t FirstTextLine = 0;       // where the first of them is
    std::uint64_t Missing = 0;
    std::size_t FirstMissingLine = 0;
    // The first cell that is no number in a row left out for a missing cell: such a row gives
    // no value, but its cells still tell whether the column holds numbers. Line 0: none.
    std::string LeftOutText;
    std::size_t LeftOutTextLine = 0;
    // Whether a present cell of a row left out is no number with a decimal comma either.
    bool LeftOutNoCommaNumber = false;

    // Counts a cell; Added says whether its spelling is new.
    std::uint32_t Count(std::string_view text, std::size_t line, bool& added) {
        const std::uint32_t number = Spellings.FindOrAdd(text, added);
        if (added) {
            addSpelling(text, line);
        }
        ++Counts[number];
        return number;
    }
    // Counts a cell whose spelling is known already and returns its number + 1; 0 when it is
    // not known (and not counted).
    [[gnu::always_inline]] std::uint32_t CountSeen(std::string_view text) {
        const std::uint32_t held = Spellings.NumberPlusOne(text);
        if (held != 0) {
            ++Counts[held - 1];
        }
        return held;
    }
    void CountMissing(std::size_t line) {
        if (Missing++ == 0) {
            FirstMissingLine = line;
        }
    }
    // Looks at a present cell of a row that is left out.
    void SeeLeftOut(std::string_view text, std::size_t line);

    // Whether every present cell is a number (and a row that is kept has one).
    bool AllNumbers() const noexcept {
        return Texts == 0 && LeftOutTextLine == 0 && Spellings.Size() != 0;
    }
    // The first cell that is no number, of a row kept or left out; false when there is none.
    bool FirstText(std::string& text, std::size_t& line) const;
    // The distinct numbers in rising order with their cells ("5" and "5.0" are one number).
    std::vector<TNumberCount> NumberCounts() const;
    // Cells that are not missing.
    std::uint64_t Present() const noexcept;

    // Takes the numbers for written with a decimal comma ("5,5" for 5.5) when some cell is no
    // number as written and every present cell is one that way, as Excel writes them in a
    // locale whose decimal separator is a comma; true when it did.
    bool ReadDecimalCommas();

    // Adds Later, the tally of the rows that follow this one's, whose lines follow LineOffset
    // lines. Returns the number here of each of Later's spellings.
    std::vector<std::uint32_t> Absorb(const ColumnTally& later, std::size_t lineOffset);

  private:
    void addSpelling(std::string_view text, std::size_t line);
};

} // namespace TableImport
