#pragma once

// Number columns become value sets of intervals. From the distinct numbers of a column and how
// often each occurs, ComputeCuts finds the cut points (equal-frequency or equal-width bins, or
// the person's own); IntervalTexts names the intervals; IntervalValues reads such names back
// from a value set and places a number in the one that holds it.
//
// The texts look like "< 5.8", "5.8 to < 6.4", "6.4 or more": no "=" (a collection line is cut
// at its first "="), each bound written so that it reads back as exactly the number that cut
// the column, and the intervals in rising order.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace TableImport {

// A number in a table's cell: an optional minus, digits with at most one ".", an optional
// exponent; nothing around it. Infinity, NaN, hexadecimal and a leading "+" are not numbers.
std::optional<double> ParseNumber(std::string_view text) noexcept;
// The same with a decimal comma in place of the point, as Excel writes numbers in a German or
// French locale: "5,5" is 5.5, and "5.5" no number.
std::optional<double> ParseCommaNumber(std::string_view text) noexcept;

// The shortest text that reads back as exactly Number.
std::string NumberText(double number);

enum class TBinKind {
    None,           // the numbers stay texts: one value per distinct text
    EqualFrequency, // Count bins with about as many cells each
    EqualWidth,     // Count bins of the same width between the least and the greatest number
    Cuts,           // the person's own cut points
    Entropy,        // cut where the results change, as long as a cut pays for itself
};

struct TBinning {
    TBinKind Kind = TBinKind::None;
    // EqualFrequency and EqualWidth: the bins. A column of at most Count distinct numbers (of
    // kDefaultBins for Entropy) keeps them as its values.
    std::size_t Count = 0;
    std::vector<double> Cuts; // Cuts: rising, each the lower bound of the next interval
};

// Bins by frequency or width when nobody chose how many: a few, so that each holds enough
// cases to count. A column of at most so many numbers keeps them as its values.
inline constexpr std::size_t kDefaultBins = 3;

inline TBinning EntropyBinning() {
    return TBinning{TBinKind::Entropy, kDefaultBins, {}};
}

inline TBinning DefaultFrequencyBinning() {
    return TBinning{TBinKind::EqualFrequency, kDefaultBins, {}};
}

// Cut where the results change: on eleven tables of others' making it judged unseen rows
// better than three bins of about as many cells each (README, "How well it predicts").
inline TBinning DefaultBinning() {
    return EntropyBinning();
}

// One distinct number of a column and how many cells hold it.
struct TNumberCount {
    double Number = 0;
    std::uint64_t Count = 0;
};

// The cut points of Binning over Numbers (distinct, in rising order): each bound a short
// decimal that lies between the numbers it separates, so that the intervals read well. Fewer
// cuts than asked for when the numbers do not allow more (ties are never split; an interval
// of equal width that would hold no number still counts). Cuts of a TBinKind::Cuts are
// returned as given.
std::vector<double> ComputeCuts(std::span<const TNumberCount> numbers, const TBinning& binning);

// A cut between each two neighbours of Numbers (distinct, rising), each a short decimal between
// them: for a column of no more numbers than bins, each number an interval of its own, so that
// a number that lies between them later still has an interval.
std::vector<double> CutsBetween(std::span<const TNumberCount> numbers);

// The cut points that part the results best (TBinKind::Entropy): Numbers are a column's
// distinct numbers, rising, and ResultCounts holds for each of them, one after the other, how
// many of its cells go with each of the Results results. A range of numbers is cut where the
// cells on the two sides have the least entropy of their results, and each side again, as
// long as the information a cut gains is worth more than it costs to tell (the
// minimum-description-length stop); no cut at all when the results do not change with the
// numbers. Each cut is a short decimal between the two numbers it separates.
std::vector<double> EntropyCuts(std::span<const double> numbers,
                                std::span<const std::uint64_t> resultCounts, std::size_t results);

// The interval texts for Cuts (rising): one more text than cuts.
std::vector<std::string> IntervalTexts(std::span<const double> cuts);

// The interval, by its cuts, that holds Number: 0 below the first cut, Cuts.size() from the
// last cut on.
std::size_t IntervalOf(std::span<const double> cuts, double number) noexcept;

// The value texts of a value set read as intervals. Texts that are no interval (such as a
// value for missing cells) are passed over; FromValues gives nothing when fewer than two are
// intervals or when the intervals do not follow each other without gap or overlap.
class IntervalValues {
  public:
    static std::optional<IntervalValues> FromValues(std::span<const std::string> values);

    // The index in the values of the interval that holds Number.
    std::size_t Place(double number) const noexcept;
    // The cut points, rising.
    const std::vector<double>& Cuts() const noexcept { return cuts_; }

  private:
    std::vector<double> cuts_;
    std::vector<std::size_t> valueIndexes_; // interval i's place among the values
};

// Reads a cut list such as "2.5,4.9": rising numbers separated by commas. Nothing when it is
// not one; Error says why.
std::optional<std::vector<double>> ParseCutList(std::string_view text, std::string& error);

} // namespace TableImport
