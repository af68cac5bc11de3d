#include "binning.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <random>
#include <string>
#include <vector>

namespace {

using namespace TableImport;

// The whole text must be a number: a leading plus, a blank at either end or trailing letters
// refuse it, and so does 1e999, which is too large for a double. The "-0" case passes for either
// sign of zero, since -0.0 == 0.0.
TEST(ParseNumber, TakesPlainDecimalsAndNothingElse) {
    const std::vector<std::pair<std::string, std::optional<double>>> cases{
        {"5", 5.0},
        {"-2.5", -2.5},
        {"0.125", 0.125},
        {".5", 0.5},
        {"5.", 5.0},
        {"1e3", 1000.0},
        {"2.5E-1", 0.25},
        {"-0", 0.0},
        {"", std::nullopt},
        {"-", std::nullopt},
        {".", std::nullopt},
        {"+5", std::nullopt},
        {" 5", std::nullopt},
        {"5 ", std::nullopt},
        {"5,5", std::nullopt},
        {"1e", std::nullopt},
        {"inf", std::nullopt},
        {"nan", std::nullopt},
        {"0x10", std::nullopt},
        {"1e999", std::nullopt},
        {"1.2.3", std::nullopt},
        {"12a", std::nullopt},
    };
    for (const auto& [text, expected] : cases) {
        EXPECT_EQ(ParseNumber(text), expected) << '"' << text << '"';
    }
}

// 0.1 + 0.2 is not the double nearest to 0.3, so it needs all seventeen digits to read back.
// Negative zero drops its sign, which keeps "-0" out of the interval texts.
TEST(NumberText, IsTheShortestTextThatReadsBack) {
    EXPECT_EQ(NumberText(5.8), "5.8");
    EXPECT_EQ(NumberText(10.0), "10");
    EXPECT_EQ(NumberText(-0.0), "0");
    EXPECT_EQ(NumberText(0.1 + 0.2), "0.30000000000000004");
    for (const double number : {0.1, 1.0 / 3, 6.02e23, -1e-300, 123456.789}) {
        EXPECT_EQ(ParseNumber(NumberText(number)), number);
    }
}

std::vector<TNumberCount> counted(const std::vector<std::pair<double, std::uint64_t>>& numbers) {
    std::vector<TNumberCount> out;
    for (const auto& [number, count] : numbers) {
        out.push_back(TNumberCount{number, count});
    }
    return out;
}

// One table of numbers with their counts, the binning asked for and the cuts it must give. The
// braces of a binning hold its kind, the number of intervals and the user's own cuts.
struct CutCase {
    const char* name;
    std::vector<std::pair<double, std::uint64_t>> numbers;
    TBinning binning;
    std::vector<double> expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of CutCase.
void PrintTo(const CutCase& c, std::ostream* os) {
    *os << c.name;
}

class Cuts : public ::testing::TestWithParam<CutCase> {};

TEST_P(Cuts, AreShortAndBetweenTheNumbers) {
    EXPECT_EQ(ComputeCuts(counted(GetParam().numbers), GetParam().binning), GetParam().expected);
}

// A number equal to a cut belongs to the interval above it, so 6 and 10 split one to fourteen into
// 5, 4 and 5 numbers. Halfway between 5.71 and 5.93 is 5.82, shortened to 5.8, which still
// separates them. With ten 1s among thirteen numbers, both ideal thirds fall inside the tie, so
// one cut is left although three intervals were asked for. Equal width divides the range: (7.9 -
// 4.3) / 3 = 1.2 gives 5.5 and 6.7, even though no number lies between those two.
INSTANTIATE_TEST_SUITE_P(
    Binnings, Cuts,
    ::testing::Values(
        CutCase{"equal_frequency_one_to_fourteen",
                {{1, 1},
                 {2, 1},
                 {3, 1},
                 {4, 1},
                 {5, 1},
                 {6, 1},
                 {7, 1},
                 {8, 1},
                 {9, 1},
                 {10, 1},
                 {11, 1},
                 {12, 1},
                 {13, 1},
                 {14, 1}},
                {TBinKind::EqualFrequency, 3, {}},
                {6, 10}},
        CutCase{"equal_frequency_cut_halfway_as_a_short_decimal",
                {{5.71, 2}, {5.93, 2}},
                {TBinKind::EqualFrequency, 2, {}},
                {5.8}},
        CutCase{"ties_are_never_split",
                {{1, 10}, {2, 1}, {3, 1}},
                {TBinKind::EqualFrequency, 3, {}},
                {2}},
        CutCase{"zero_when_the_sign_changes",
                {{-1.5, 1}, {0.5, 1}},
                {TBinKind::EqualFrequency, 2, {}},
                {0}},
        CutCase{"equal_width_rounded_near_the_ideal_cut",
                {{4.3, 1}, {5.0, 3}, {7.9, 1}},
                {TBinKind::EqualWidth, 3, {}},
                {5.5, 6.7}},
        CutCase{"equal_width_counts_intervals_without_numbers",
                {{0, 1}, {100, 1}},
                {TBinKind::EqualWidth, 4, {}},
                {25, 50, 75}},
        CutCase{"equal_width_of_one_number", {{3, 5}}, {TBinKind::EqualWidth, 3, {}}, {}},
        CutCase{
            "own_cuts_as_given", {{1, 1}, {9, 1}}, {TBinKind::Cuts, 0, {2.5, 4.9}}, {2.5, 4.9}}));

// A column's numbers with the results of their cells: per number, its cells of each result.
struct ResultRuns {
    std::vector<double> Numbers;
    std::vector<std::uint64_t> Counts; // Numbers.size() x results
};

// The numbers First..Last, each with one cell per result as Results(number) says.
ResultRuns oneCellEach(int first, int last, std::size_t results,
                       const std::function<std::size_t(int)>& resultOf) {
    ResultRuns runs;
    for (int number = first; number <= last; ++number) {
        runs.Numbers.push_back(number);
        std::vector<std::uint64_t> counts(results, 0);
        counts[resultOf(number)] = 1;
        runs.Counts.insert(runs.Counts.end(), counts.begin(), counts.end());
    }
    return runs;
}

struct EntropyCase {
    const char* name;
    ResultRuns runs;
    std::size_t results;
    std::vector<double> expected;
};

void PrintTo(const EntropyCase& c, std::ostream* os) {
    *os << c.name;
}

class EntropyCutPoints : public ::testing::TestWithParam<EntropyCase> {};

TEST_P(EntropyCutPoints, LieWhereTheResultsChangeAndOnlyThere) {
    const EntropyCase& c = GetParam();
    EXPECT_EQ(EntropyCuts(c.runs.Numbers, c.runs.Counts, c.results), c.expected);
}

// Six numbers of five cells each, the first two of one result, the next two of another, ...
ResultRuns threeRuns() {
    return {{1, 2, 3, 4, 5, 6}, {5, 0, 0, 5, 0, 0, 0, 5, 0, 0, 5, 0, 0, 0, 5, 0, 0, 5}};
}

// Twenty numbers whose cells lean a little to one result below 10.5 and to the other above:
// Cells x 3 against Cells x 2.
ResultRuns leaning(std::uint64_t cells) {
    ResultRuns runs;
    for (int number = 1; number <= 20; ++number) {
        runs.Numbers.push_back(number);
        runs.Counts.push_back(number <= 10 ? 3 * cells : 2 * cells);
        runs.Counts.push_back(number <= 10 ? 2 * cells : 3 * cells);
    }
    return runs;
}

INSTANTIATE_TEST_SUITE_P(
    Tables, EntropyCutPoints,
    ::testing::Values(
        // a below 21, b from 21 to 40, a again from 41: cut at both changes, each a short
        // decimal between the numbers it separates.
        EntropyCase{"two_results_changing_at_known_numbers",
                    oneCellEach(1, 60, 2, [](int n) { return n <= 20 || n > 40 ? 0U : 1U; }),
                    2,
                    {21, 41}},
        EntropyCase{"three_results_in_runs", threeRuns(), 3, {3, 5}},
        EntropyCase{
            "one_change_between_two_numbers_of_many_cells", {{1.2, 1.8}, {50, 0, 0, 50}}, 2, {1.5}},
        // Every other number: no cut makes either side purer by enough to pay for itself.
        EntropyCase{"alternating_results",
                    oneCellEach(1, 40, 2, [](int n) { return static_cast<std::size_t>(n % 2); }),
                    2,
                    {}},
        EntropyCase{"one_result_only", oneCellEach(1, 10, 1, [](int) { return 0U; }), 1, {}},
        // The same lean pays for a cut only once there are cells enough to trust it.
        EntropyCase{"a_weak_lean_in_few_cells", leaning(1), 2, {}},
        EntropyCase{"the_same_lean_in_many_cells", leaning(8), 2, {11}},
        EntropyCase{"one_number", {{7}, {3, 4}}, 2, {}}));

// Results drawn at random have nothing to do with the numbers, and the stop keeps nearly
// every such column in one interval.
TEST(EntropyCutPoints, StopOnNoise) {
    int columnsCut = 0;
    for (std::uint32_t seed = 1; seed <= 100; ++seed) {
        std::mt19937 random(seed);
        const ResultRuns noise =
            oneCellEach(1, 200, 2, [&random](int) { return std::size_t{random() % 2}; });
        columnsCut += EntropyCuts(noise.Numbers, noise.Counts, 2).empty() ? 0 : 1;
    }
    EXPECT_LE(columnsCut, 2);
}

// Two cuts make three texts, one more than there are cuts. No cuts make no text at all, not a
// single interval that holds everything.
TEST(IntervalTexts, NameEachIntervalWithoutEqualsInRisingOrder) {
    EXPECT_EQ(IntervalTexts(std::vector<double>{5.8, 6.4}),
              (std::vector<std::string>{"< 5.8", "5.8 to < 6.4", "6.4 or more"}));
    EXPECT_EQ(IntervalTexts(std::vector<double>{-2}),
              (std::vector<std::string>{"< -2", "-2 or more"}));
    EXPECT_TRUE(IntervalTexts({}).empty());
}

// Place answers with the position in the list as it was given, not in rising order: 5.79 goes to
// 2, the place of "< 5.8", and 5.8 itself to 3. The capital "TO" must be read like "to".
TEST(IntervalValues, PlaceANumberInTheValueWhoseTextHoldsIt) {
    // As a collection may hold them: in any order, with a value of other kind among them.
    const std::vector<std::string> values{"6.4 or more", "unknown", "< 5.8", "5.8 TO < 6.4"};
    const auto intervals = IntervalValues::FromValues(values);
    ASSERT_TRUE(intervals.has_value());
    EXPECT_EQ(intervals->Cuts(), (std::vector<double>{5.8, 6.4}));
    const std::vector<std::pair<double, std::size_t>> cases{{-1e300, 2}, {5.79, 2}, {5.8, 3},
                                                            {6.39, 3},   {6.4, 0},  {1e300, 0}};
    for (const auto& [number, value] : cases) {
        EXPECT_EQ(intervals->Place(number), value) << number;
    }
}

// The upper end of one interval must be exactly the lower end of the next, with both outer ends
// open and at least two intervals.
TEST(IntervalValues, RefuseValuesThatAreNoCompleteRowOfIntervals) {
    const std::vector<std::vector<std::string>> refused{
        {"< 5", "6 or more"},             // a gap
        {"< 5", "4 to < 6", "6 or more"}, // an overlap
        {"5 to < 6", "6 or more"},        // no lower end
        {"< 5"},                          // one interval
        {"low", "high"},                  // no intervals at all
        {"< five", "five or more"},       // no numbers
    };
    for (const auto& values : refused) {
        EXPECT_FALSE(IntervalValues::FromValues(values).has_value()) << values.front();
    }
}

// Whatever the numbers and the binning, the texts read back to the cuts that made them and
// place every number where the cuts do.
TEST(IntervalValues, ReadBackEveryBinningExactly) {
    // A fixed start makes every run draw the same tables. It must not be zero, because shifts and
    // exclusive ors would then yield zero forever.
    std::uint64_t state = 0x9E3779B97F4A7C15ULL;
    const auto next = [&state] {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1DULL;
    };
    for (int round = 0; round < 200; ++round) {
        std::vector<TNumberCount> numbers;
        // The cast to a signed type comes before the subtraction, which would otherwise wrap for
        // draws below 1000. Dividing by 7 gives mostly numbers without a short decimal form.
        double at = static_cast<double>(static_cast<std::int64_t>(next() % 2000) - 1000) / 7;
        const std::size_t distinct = 2 + next() % 40;
        for (std::size_t i = 0; i < distinct; ++i) {
            numbers.push_back(TNumberCount{at, 1 + next() % 5});
            // The step is at least 1/997, so the numbers rise strictly and none occurs twice.
            at += static_cast<double>(1 + next() % 1000) / 997;
        }
        const TBinning binning{
            round % 2 == 0 ? TBinKind::EqualFrequency : TBinKind::EqualWidth, 2 + next() % 5, {}};
        const std::vector<double> cuts = ComputeCuts(numbers, binning);
        const std::vector<std::string> texts = IntervalTexts(cuts);
        // Without cuts there are no texts, and FromValues would have nothing to read.
        if (cuts.empty()) {
            continue;
        }
        const auto intervals = IntervalValues::FromValues(texts);
        ASSERT_TRUE(intervals.has_value()) << texts.front();
        EXPECT_EQ(intervals->Cuts(), cuts);
        for (const TNumberCount& number : numbers) {
            // The texts were passed in rising order, so here a position in the list is also the
            // number of the interval.
            EXPECT_EQ(intervals->Place(number.Number), IntervalOf(cuts, number.Number));
        }
    }
}

// Blanks around a cut point are dropped here, although ParseNumber itself refuses them. Equal
// neighbours count as not rising, and a semicolon does not separate, so "1;2" is reported whole.
TEST(ParseCutList, TakesRisingNumbers) {
    std::string error;
    EXPECT_EQ(ParseCutList("2.5,4.9", error), (std::vector<double>{2.5, 4.9}));
    EXPECT_EQ(ParseCutList(" 1 , 2 ", error), (std::vector<double>{1, 2}));
    const std::vector<std::pair<std::string, std::string>> refused{
        {"", "\"\" is not a number"},        {"1,,2", "\"\" is not a number"},
        {"2,1", "the cut points must rise"}, {"1,1", "the cut points must rise"},
        {"1;2", "\"1;2\" is not a number"},
    };
    for (const auto& [text, why] : refused) {
        EXPECT_FALSE(ParseCutList(text, error).has_value()) << text;
        EXPECT_EQ(error, why) << text;
    }
}

} // namespace
