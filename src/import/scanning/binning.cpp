/*
 * Cuts a column of numbers into intervals, and goes between such intervals and their texts. Cut
 * points are computed from the numbers and their counts, from how results spread over the numbers,
 * or read from a list, and those computed are rounded to short decimals. One convention ties it
 * all together: a cut belongs to the interval above it. The rounding, the placing of a number and
 * the texts follow it, and the texts can be parsed back into the same cuts. Numbers and cuts are
 * expected in rising order throughout.
 */
#include "binning.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>

namespace TableImport {

namespace {

constexpr double kInfinity = std::numeric_limits<double>::infinity();

bool isDigit(char c) noexcept {
    return c >= '0' && c <= '9';
}

// The decimal Mantissa * 10^Exponent as the double nearest to it.
double decimal(long long mantissa, int exponent) {
    // Goes through text so that rounding happens once, in the parsing: 3 and -1 give "3e-1" and so
    // 0.3, while 3 * 0.1 in doubles gives 0.30000000000000004.
    const std::string text = std::to_string(mantissa) + "e" + std::to_string(exponent);
    double value = 0;
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// The decimal with the fewest significant digits in (Low, High], the one nearest Target among
// those of as few digits: a cut a person reads at a glance.
double shortDecimal(double low, double high, double target) {
    // Zero is the shortest cut there is. Taking it here also keeps the magnitude below from being
    // 0, whose logarithm is not finite, as long as low < high.
    if (low < 0 && high >= 0) {
        return 0;
    }
    const double magnitude = std::max(std::fabs(low), std::fabs(high));
    const int top = static_cast<int>(std::floor(std::log10(magnitude)));
    // Tries one digit, then two, and so on. For low 1.3, high 1.7 and target 1.5, top is 0; no
    // whole number lies in the range, so the step becomes 0.1 and 15 tenths give 1.5.
    for (int digits = 1; digits <= 17; ++digits) {
        const int exponent = top - digits + 1;
        const double step = std::pow(10.0, exponent);
        const long long around = std::llround(target / step);
        // The multiples of step around the target come first, then the last one not above high and
        // the first one above low, for ranges that end close to the target.
        for (const long long mantissa :
             {around, around - 1, around + 1, static_cast<long long>(std::floor(high / step)),
              static_cast<long long>(std::floor(low / step)) + 1}) {
            const double cut = decimal(mantissa, exponent);
            // Checked on the final double, since the divisions above are inexact. Low is left out
            // and high let in because a number equal to a cut counts as above it: low stays below
            // the cut and high does not.
            if (low < cut && cut <= high) {
                return cut;
            }
        }
    }
    // High itself lies in the range, so it still separates the two numbers.
    return high;
}

// Needs at least one number. Each target is a share of all cells, and the cut goes to the nearest
// gap between numbers. Numbers 1, 2, 3, 4 held once each, in 2 bins: the target is 2 cells, the
// gap is between 2 and 3, and the cut is 3, which has fewer digits than 2.5.
std::vector<double> equalFrequencyCuts(std::span<const TNumberCount> numbers, std::size_t bins) {
    std::vector<double> cumulative;
    std::uint64_t total = 0;
    for (const TNumberCount& number : numbers) {
        total += number.Count;
        cumulative.push_back(static_cast<double>(total));
    }
    std::vector<double> cuts;
    std::size_t last = 0; // a boundary after numbers[j] lies at j + 1; 0: none yet
    for (std::size_t k = 1; k < bins; ++k) {
        const double target =
            static_cast<double>(total) * static_cast<double>(k) / static_cast<double>(bins);
        // The boundary whose count below it comes closest to the target.
        const auto above = std::lower_bound(cumulative.begin(), cumulative.end() - 1, target);
        auto at = static_cast<std::size_t>(above - cumulative.begin());
        // On a tie the lower boundary wins.
        if (at > 0 && target - cumulative[at - 1] <= cumulative[at] - target) {
            --at;
        }
        const std::size_t boundary = at + 1;
        // Fewer bins than asked for may come out, since cells of one number cannot be parted. With
        // counts 10, 1, 1 and 4 bins, the targets 3, 6 and 9 all fall to the boundary after the
        // first number, which is cut once. A boundary after the last number would have nothing
        // above it.
        if (boundary <= last || boundary >= numbers.size()) {
            continue;
        }
        const double low = numbers[at].Number;
        const double high = numbers[at + 1].Number;
        cuts.push_back(shortDecimal(low, high, low + (high - low) / 2));
        last = boundary;
    }
    return cuts;
}

// Needs at least one number; if all are the same there is nothing to cut.
std::vector<double> equalWidthCuts(std::span<const TNumberCount> numbers, std::size_t bins) {
    std::vector<double> cuts;
    const double least = numbers.front().Number;
    const double greatest = numbers.back().Number;
    if (!(greatest > least)) {
        return cuts;
    }
    const double width = (greatest - least) / static_cast<double>(bins);
    for (std::size_t k = 1; k < bins; ++k) {
        const double ideal = least + width * static_cast<double>(k);
        // A cut may stray from its ideal place by a twentieth of the width to become shorter. From
        // 0 to 10 in 3 bins, the ideals 3.33 and 6.67 become 3.3 and 6.7.
        const double cut = shortDecimal(ideal - width / 20, ideal + width / 20, ideal);
        // Keeps the cuts strictly rising where the width is so small that neighbours round to the
        // same double.
        if (cuts.empty() || cut > cuts.back()) {
            cuts.push_back(cut);
        }
    }
    return cuts;
}

// Sum of c log2 c over Counts: with it, the entropy of n cells is log2 n - sum / n.
double countLogs(std::span<const double> counts) {
    double sum = 0;
    for (const double count : counts) {
        // A count of 0 adds nothing; computed, it would be 0 times minus infinity, which is not a
        // number.
        if (count > 0) {
            sum += count * std::log2(count);
        }
    }
    return sum;
}

// Logs is countLogs of the same cells. Counts 2 and 2 give logs 4, so log2(4) - 4 / 4 = 1 bit. A
// side without cells counts as 0.
double entropy(double cells, double logs) {
    return cells > 0 ? std::log2(cells) - logs / cells : 0;
}

std::size_t present(std::span<const double> counts) {
    return static_cast<std::size_t>(
        std::count_if(counts.begin(), counts.end(), [](double count) { return count > 0; }));
}

// log2(3^k - 2), without 3^k overflowing for many results.
double logThreeToThePowerLessTwo(std::size_t k) {
    const double power = static_cast<double>(k) * std::log2(3.0);
    // From 30 on, 3^k is so large that taking 2 off no longer matters to the logarithm.
    return k < 30 ? std::log2(std::pow(3.0, static_cast<double>(k)) - 2) : power;
}

// The numbers [Begin, End) of a column, to be cut or not.
struct Range {
    std::size_t Begin = 0;
    std::size_t End = 0;
};

// Where the range is best cut (the first number of its upper side), when a cut there pays for
// itself; 0 otherwise.
std::size_t bestCut(Range range, std::span<const std::uint64_t> resultCounts, std::size_t results,
                    std::vector<double>& total, std::vector<double>& below,
                    std::vector<double>& above) {
    // The counts lie number by number, with results entries for each. Total, below and above are
    // working space lent by the caller; above is written only by index, so it must already have
    // results entries.
    total.assign(results, 0);
    for (std::size_t i = range.Begin; i < range.End; ++i) {
        for (std::size_t r = 0; r < results; ++r) {
            total[r] += static_cast<double>(resultCounts[i * results + r]);
        }
    }
    double cells = 0;
    for (const double count : total) {
        cells += count;
    }
    below.assign(results, 0);
    double cellsBelow = 0;
    // The best cut so far: cells x the entropy left once cut there (both sides' sum), each
    // side's entropy and how many results it holds.
    double leastSpread = std::numeric_limits<double>::infinity();
    std::size_t cut = 0;
    double lower = 0;
    double upper = 0;
    std::size_t resultsBelow = 0;
    std::size_t resultsAbove = 0;
    // Moving the boundary up by one shifts a single number's counts from above to below, so the
    // sums need not be taken anew for each boundary. At starts past Begin, so a cut is at least 1
    // and 0 is free to mean none.
    for (std::size_t at = range.Begin + 1; at < range.End; ++at) {
        for (std::size_t r = 0; r < results; ++r) {
            const auto count = static_cast<double>(resultCounts[(at - 1) * results + r]);
            below[r] += count;
            cellsBelow += count;
            above[r] = total[r] - below[r];
        }
        const double cellsAbove = cells - cellsBelow;
        const double entropyBelow = entropy(cellsBelow, countLogs(below));
        const double entropyAbove = entropy(cellsAbove, countLogs(above));
        const double spread = cellsBelow * entropyBelow + cellsAbove * entropyAbove;
        // Strictly less, so that the lowest of equally good cuts is kept.
        if (spread < leastSpread) {
            leastSpread = spread;
            cut = at;
            lower = entropyBelow;
            upper = entropyAbove;
            resultsBelow = present(below);
            resultsAbove = present(above);
        }
    }
    // With fewer than 2 cells log2(cells - 1) below would have no finite value.
    if (cut == 0 || cells < 2) {
        return 0;
    }
    const double whole = entropy(cells, countLogs(total));
    const std::size_t resultsAll = present(total);
    const double gain = whole - leastSpread / cells;
    // What the cut costs to tell: where it lies among the cells, and which results each side
    // holds.
    const double delta =
        logThreeToThePowerLessTwo(resultsAll) -
        (static_cast<double>(resultsAll) * whole - static_cast<double>(resultsBelow) * lower -
         static_cast<double>(resultsAbove) * upper);
    // The minimum description length test. Four numbers of one cell each, with results A, A, B, B:
    // the gain is 1 bit, delta is log2(7) - 2 = 0.81, and the bar is (log2(3) + 0.81) / 4 = 0.60,
    // so the cut in the middle is made.
    return gain > (std::log2(cells - 1) + delta) / cells ? cut : 0;
}

// Only text is folded, and only its ASCII letters, so the prefix must be given in lower case.
bool startsWithNoCase(std::string_view text, std::string_view prefix) noexcept {
    if (text.size() < prefix.size()) {
        return false;
    }
    for (std::size_t i = 0; i < prefix.size(); ++i) {
        char c = text[i];
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
        if (c != prefix[i]) {
            return false;
        }
    }
    return true;
}

bool endsWithNoCase(std::string_view text, std::string_view suffix) noexcept {
    return text.size() >= suffix.size() &&
           startsWithNoCase(text.substr(text.size() - suffix.size()), suffix);
}

// Low belongs to the interval and High does not; an infinite bound marks an open side.
struct Interval {
    double Low = -kInfinity;
    double High = kInfinity;
};

// "< 5.8", "5.8 to < 6.4" or "6.4 or more".
std::optional<Interval> parseInterval(std::string_view text) {
    if (text.starts_with("< ")) {
        const auto high = ParseNumber(text.substr(2));
        if (!high) {
            return std::nullopt;
        }
        return Interval{-kInfinity, *high};
    }
    if (endsWithNoCase(text, " or more")) {
        const auto low = ParseNumber(text.substr(0, text.size() - 8));
        if (!low) {
            return std::nullopt;
        }
        return Interval{*low, kInfinity};
    }
    // The first space ends the lower number, since numbers hold none. In "5.8 to < 6.4" it is at
    // 3, and the upper number starts 6 characters on, at 9.
    const std::size_t to = text.find(' ');
    if (to == std::string_view::npos || !startsWithNoCase(text.substr(to), " to < ")) {
        return std::nullopt;
    }
    const auto low = ParseNumber(text.substr(0, to));
    const auto high = ParseNumber(text.substr(to + 6));
    if (!low || !high || !(*low < *high)) {
        return std::nullopt;
    }
    return Interval{*low, *high};
}

} // namespace

// The comma is the decimal sign, so "1,5" is 1.5 and a text with a point is refused. Only the
// first comma is replaced: "1,234,5" becomes "1.234,5", which ParseNumber refuses.
std::optional<double> ParseCommaNumber(std::string_view text) noexcept {
    const std::size_t comma = text.find(',');
    if (text.find('.') != std::string_view::npos) {
        return std::nullopt;
    }
    if (comma == std::string_view::npos) {
        return ParseNumber(text);
    }
    // A number is short; a text too long for the room is none.
    char room[64];
    if (text.size() > sizeof room) {
        return std::nullopt;
    }
    std::copy(text.begin(), text.end(), room);
    room[comma] = '.';
    return ParseNumber(std::string_view(room, text.size()));
}

// The form is checked by hand because from_chars would also take words such as "inf" and "nan".
// Digits on one side of the point are enough, so ".5" and "5." pass, while a leading plus, spaces
// around the number and a bare "1e" do not.
std::optional<double> ParseNumber(std::string_view text) noexcept {
    std::size_t at = 0;
    if (at < text.size() && text[at] == '-') {
        ++at;
    }
    std::size_t digits = 0;
    while (at < text.size() && isDigit(text[at])) {
        ++at;
        ++digits;
    }
    if (at < text.size() && text[at] == '.') {
        ++at;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
            ++digits;
        }
    }
    if (digits == 0) {
        return std::nullopt;
    }
    if (at < text.size() && (text[at] == 'e' || text[at] == 'E')) {
        ++at;
        if (at < text.size() && (text[at] == '+' || text[at] == '-')) {
            ++at;
        }
        std::size_t exponentDigits = 0;
        while (at < text.size() && isDigit(text[at])) {
            ++at;
            ++exponentDigits;
        }
        if (exponentDigits == 0) {
            return std::nullopt;
        }
    }
    if (at != text.size()) {
        return std::nullopt;
    }
    double value = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
    // Refuses numbers too large for a double, such as "1e999".
    if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value)) {
        return std::nullopt;
    }
    // "-0" is the number 0, and is written so.
    return value == 0 ? 0.0 : value;
}

std::string NumberText(double number) {
    char buffer[64];
    // Without a precision, to_chars writes the shortest text that reads back as the same double.
    // FromValues relies on this when it compares bounds for equality.
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, number == 0 ? 0.0 : number);
    return std::string(buffer, result.ptr);
}

std::vector<double> ComputeCuts(std::span<const TNumberCount> numbers, const TBinning& binning) {
    switch (binning.Kind) {
    case TBinKind::None:
        return {};
    case TBinKind::Cuts:
        return binning.Cuts;
    case TBinKind::EqualFrequency:
        // The empty case is caught here because both functions look at the first or last number
        // unasked.
        return numbers.empty() ? std::vector<double>{} : equalFrequencyCuts(numbers, binning.Count);
    case TBinKind::EqualWidth:
        return numbers.empty() ? std::vector<double>{} : equalWidthCuts(numbers, binning.Count);
    case TBinKind::Entropy:
        // The results are needed: EntropyCuts.
        return {};
    }
    return {};
}

// Gives each number an interval of its own, so n numbers get n - 1 cuts: 1, 2, 4 give the cuts 2
// and 3.
std::vector<double> CutsBetween(std::span<const TNumberCount> numbers) {
    std::vector<double> cuts;
    for (std::size_t i = 1; i < numbers.size(); ++i) {
        const double low = numbers[i - 1].Number;
        const double high = numbers[i].Number;
        cuts.push_back(shortDecimal(low, high, low + (high - low) / 2));
    }
    return cuts;
}

std::vector<double> EntropyCuts(std::span<const double> numbers,
                                std::span<const std::uint64_t> resultCounts, std::size_t results) {
    std::vector<double> cuts;
    // Counts that do not fit the numbers give no cuts, since bestCut indexes them unchecked.
    if (results == 0 || resultCounts.size() != numbers.size() * results) {
        return cuts;
    }
    std::vector<double> total;
    std::vector<double> below;
    std::vector<double> above(results, 0);
    // Ranges still to look at; a stack, not recursion, since a column of many numbers may be
    // cut many times over.
    std::vector<Range> ranges{Range{0, numbers.size()}};
    while (!ranges.empty()) {
        const Range range = ranges.back();
        ranges.pop_back();
        if (range.End - range.Begin < 2) {
            continue;
        }
        const std::size_t cut = bestCut(range, resultCounts, results, total, below, above);
        if (cut == 0) {
            continue;
        }
        const double low = numbers[cut - 1];
        const double high = numbers[cut];
        cuts.push_back(shortDecimal(low, high, low + (high - low) / 2));
        // The cut lies strictly inside the range, so both parts are shorter than it and hold at
        // least one number; the loop therefore ends.
        ranges.push_back(Range{range.Begin, cut});
        ranges.push_back(Range{cut, range.End});
    }
    // The stack takes upper parts first, so the cuts were not found in rising order.
    std::sort(cuts.begin(), cuts.end());
    return cuts;
}

// One text more than cuts, in the order IntervalOf numbers them; without cuts there is none. The
// wording must stay what parseInterval reads.
std::vector<std::string> IntervalTexts(std::span<const double> cuts) {
    std::vector<std::string> texts;
    if (cuts.empty()) {
        return texts;
    }
    texts.push_back("< " + NumberText(cuts.front()));
    for (std::size_t i = 1; i < cuts.size(); ++i) {
        texts.push_back(NumberText(cuts[i - 1]) + " to < " + NumberText(cuts[i]));
    }
    texts.push_back(NumberText(cuts.back()) + " or more");
    return texts;
}

std::size_t IntervalOf(std::span<const double> cuts, double number) noexcept {
    // Counts the cuts not above the number. With cuts 5.8 and 6.4, 5.7 gives 0, 5.8 gives 1 and 7
    // gives 2.
    return static_cast<std::size_t>(std::upper_bound(cuts.begin(), cuts.end(), number) -
                                    cuts.begin());
}

// Accepts values whose intervals cover the whole number line without gap or overlap. "6.4 or
// more", "< 5.8", "5.8 to < 6.4" give the cuts 5.8 and 6.4 and the indexes 1, 2, 0. Values that
// are not intervals are passed over.
std::optional<IntervalValues> IntervalValues::FromValues(std::span<const std::string> values) {
    std::vector<std::pair<Interval, std::size_t>> found;
    for (std::size_t i = 0; i < values.size(); ++i) {
        if (const auto interval = parseInterval(values[i])) {
            found.emplace_back(*interval, i);
        }
    }
    if (found.size() < 2) {
        return std::nullopt;
    }
    std::sort(found.begin(), found.end(),
              [](const auto& a, const auto& b) { return a.first.Low < b.first.Low; });
    if (found.front().first.Low != -kInfinity || found.back().first.High != kInfinity) {
        return std::nullopt;
    }
    IntervalValues intervals;
    for (std::size_t i = 0; i < found.size(); ++i) {
        if (i + 1 < found.size()) {
            // Exact equality is meant: a gap would leave numbers without a value, an overlap would
            // give them two.
            if (found[i].first.High != found[i + 1].first.Low) {
                return std::nullopt;
            }
            intervals.cuts_.push_back(found[i].first.High);
        }
        intervals.valueIndexes_.push_back(found[i].second);
    }
    return intervals;
}

std::size_t IntervalValues::Place(double number) const noexcept {
    // There is one index more than there are cuts, so every place IntervalOf returns exists. With
    // the cuts 5.8 and 6.4 and the indexes 1, 2, 0, the number 6 is in interval 1 and gets value
    // 2.
    return valueIndexes_[IntervalOf(cuts_, number)];
}

std::optional<std::vector<double>> ParseCutList(std::string_view text, std::string& error) {
    std::vector<double> cuts;
    while (true) {
        const std::size_t comma = text.find(',');
        // Without a comma the count is npos, and substr takes all that is left.
        std::string_view item = text.substr(0, comma);
        while (!item.empty() && item.front() == ' ') {
            item.remove_prefix(1);
        }
        while (!item.empty() && item.back() == ' ') {
            item.remove_suffix(1);
        }
        // An empty item is no number, so an empty list and a trailing comma are both refused.
        const auto number = ParseNumber(item);
        if (!number) {
            error = "\"" + std::string(item) + "\" is not a number";
            return std::nullopt;
        }
        // Equal cuts are refused too, since the interval between them would be empty.
        if (!cuts.empty() && !(*number > cuts.back())) {
            error = "the cut points must rise";
            return std::nullopt;
        }
        cuts.push_back(*number);
        if (comma == std::string_view::npos) {
            return cuts;
        }
        text.remove_prefix(comma + 1);
    }
}

} // namespace TableImport
