/*
 * Checks the two options of the score, the prior and the smoothing, from the text of a smoothing
 * up to the finished table. A collection text goes through ReadCheckCount, whose definitions and
 * counts ScoreChoices combines with the chosen values, their ratings and the options into cells
 * and a verdict. A smoothing is held as whole digits and a decimal scale, so a factor can be a
 * fraction of whole numbers, and the tie case depends on that exactness. The expected tables are
 * written out as text, header row included, so a change in wording or digits fails as surely as
 * one in the numbers.
 */
#include "BayesU.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace BayesU {
namespace {

using Texts = std::vector<std::string>;
using Grid = std::vector<Texts>;

// Binary mode hands over the bytes as stored, line ends included. A file that cannot be opened
// gives an empty text, not an error.
std::string ExampleText(const char* name) {
    std::ifstream file(TestSupport::SourceDir() + "/examples/" + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(file), {}};
}

// A collection of two value sets s and t of the values x and y, and per result its cases as
// "xy" texts (s = x, t = y).
std::string TwoSetCollection(const std::vector<std::pair<std::string, Texts>>& results) {
    // With one result a and the case "xy" the text is "{ a }", the four value lines, then "[a]",
    // "s = x" and "t = y". The results keep the order of the argument, which is also the order of
    // the table's rows.
    std::string text = "{";
    for (std::size_t r = 0; r < results.size(); ++r) {
        text += (r > 0 ? " | " : " ") + results[r].first;
    }
    text += " }\ns = x\ns = y\nt = x\nt = y\n";
    for (const auto& [result, cases] : results) {
        for (const std::string& values : cases) {
            // The first character is the value of s and the rest that of t, so a case needs at
            // least one character.
            text +=
                "[" + result + "]\ns = " + values.substr(0, 1) + "\nt = " + values.substr(1) + "\n";
        }
    }
    return text;
}

// A null alpha leaves the smoothing unset, which is not the same as "0": that one switches to the
// smoothed form of the factor text, as in 1 * (2 + 0) / (9 + 0).
TScoreOptions Options(bool prior, const char* alpha = nullptr) {
    TScoreOptions options;
    options.Prior = prior;
    if (alpha != nullptr) {
        std::string error;
        options.Smoothing = ParseSmoothing(alpha, error);
        // EXPECT and not ASSERT, because a fatal assertion returns without a value and so compiles
        // only in a function returning void.
        EXPECT_TRUE(options.Smoothing) << error;
    }
    return options;
}

// Row 0 is the header. The table is asked by column first and row second, while the grid is built
// row by row, so that the expected tables can be written as they are read.
Grid Cells(const TScoreTable& table) {
    Grid grid;
    for (std::size_t row = 0; row < table.RowCount; ++row) {
        Texts texts;
        for (std::size_t column = 0; column < table.ColumnCount; ++column) {
            texts.push_back(table.cell(column, row).Text);
        }
        grid.push_back(std::move(texts));
    }
    return grid;
}

TEST(ParseSmoothing, TakesDecimalsInLowestTermsOfTen) {
    struct Case {
        const char* text;
        std::uint64_t digits;
        unsigned scale;
        const char* shown; // as SmoothingText writes it with a comma
    };
    // The value is digits / 10^scale with trailing zeros after the point dropped: "2.50" becomes
    // 25 with scale 1, and "0.000" becomes 0 with scale 0. The upper limit applies to the value,
    // not to the length of the text, so "1000.000000" is accepted.
    for (const Case& c : std::vector<Case>{{"1", 1, 0, "1"},
                                           {"0", 0, 0, "0"},
                                           {"0.000", 0, 0, "0"},
                                           {"0.5", 5, 1, "0,5"},
                                           {".5", 5, 1, "0,5"},
                                           {"2.", 2, 0, "2"},
                                           {"2.50", 25, 1, "2,5"},
                                           {"007.25", 725, 2, "7,25"},
                                           {"0.000001", 1, 6, "0,000001"},
                                           {"1000", 1000, 0, "1000"},
                                           {"1000.000000", 1000, 0, "1000"},
                                           {"999.999999", 999999999, 6, "999,999999"}}) {
        std::string error;
        const std::optional<TSmoothing> alpha = ParseSmoothing(c.text, error);
        ASSERT_TRUE(alpha) << c.text << ": " << error;
        // Digits and scale are compared as they are, so 250 with scale 2 would fail here although
        // it is the same number as 25 with scale 1.
        EXPECT_EQ(*alpha, (TSmoothing{c.digits, c.scale})) << c.text;
        EXPECT_EQ(SmoothingText(*alpha, ","), c.shown) << c.text;
    }
}

TEST(ParseSmoothing, RefusesWhatIsNoDecimalInRange) {
    // The list holds near misses on both limits: "1000.000001" is one step above 1000, and
    // "0.0000001" has a seventh digit. The run of twenty 9s does not fit in 64 bits, so a parser
    // that let it wrap could take it for a small number.
    for (const char* text :
         {"", ".", "-1", "+1", " 1", "1 ", "1e3", "1,5", "1.2.3", "abc", "1000.000001", "1001",
          "10000", "99999999999999999999", "0.0000001", "0.1234567"}) {
        std::string error;
        EXPECT_FALSE(ParseSmoothing(text, error)) << text;
        // The message quotes the refused text unchanged, so spaces and the empty text stay visible
        // between the quotes.
        EXPECT_EQ(error, "a smoothing is a decimal from 0 to 1000 with at most 6 digits after the "
                         "point, not \"" +
                             std::string(text) + "\"");
    }
}

// The arguments are the rating, the count n, the cases N and the number of values v. Smoothed, the
// factor is rating * (n + α) / (N + α * v), with both terms multiplied by 10^scale to stay whole.
// There is no factor for a rating of 0 or for a divisor of 0, the latter arising without cases
// when α is unset or 0.
TEST(RatedFactor, PlainSmoothedAndLeftOut) {
    const TScoreOptions plain;
    const TScoreOptions laplace = Options(false, "1");
    const TScoreOptions half = Options(false, "0.5");
    const TScoreOptions zero = Options(false, "0");
    struct Case {
        const char* name;
        TScoreOptions options;
        unsigned rating;
        std::uint32_t n, N, v;
        std::optional<TFactor> factor;
        const char* text;
    };
    // The expected terms are left unreduced: "laplace rated 2" gives 2 * (2 + 1) = 6 over 9 + 3 =
    // 12, not 1 over 2.
    for (const Case& c : std::vector<Case>{
             {"plain", plain, 2, 3, 5, 3, TFactor{6, 5}, "2 * 3 / 5"},
             {"plain without cases", plain, 1, 0, 0, 3, std::nullopt, "1 * 0 / 0"},
             {"laplace", laplace, 1, 2, 9, 3, TFactor{3, 12}, "1 * (2 + 1) / (9 + 3)"},
             {"laplace rated 2", laplace, 2, 2, 9, 3, TFactor{6, 12}, "2 * (2 + 1) / (9 + 3)"},
             {"laplace count 0", laplace, 1, 0, 5, 3, TFactor{1, 8}, "1 * (0 + 1) / (5 + 3)"},
             {"laplace without cases", laplace, 1, 0, 0, 2, TFactor{1, 2}, "1 * (0 + 1) / (0 + 2)"},
             // In tenths: 2 * (30 + 5) / (90 + 15).
             {"half", half, 2, 3, 9, 3, TFactor{70, 105}, "2 * (3 + 0,5) / (9 + 1,5)"},
             {"zero", zero, 1, 2, 9, 3, TFactor{2, 9}, "1 * (2 + 0) / (9 + 0)"},
             {"zero without cases", zero, 1, 0, 0, 3, std::nullopt, "1 * (0 + 0) / (0 + 0)"},
             {"rated 0", laplace, 0, 2, 9, 3, std::nullopt, "0 * (2 + 1) / (9 + 3)"},
         }) {
        EXPECT_EQ(RatedFactor(c.rating, c.n, c.N, c.v, c.options), c.factor) << c.name;
        // The text is formed even where the factor is left out, so a table can still show "1 * 0 /
        // 0". The separator reaches only the smoothing's decimals, as in 0,5 and 1,5.
        EXPECT_EQ(RatedFactorText(c.rating, c.n, c.N, c.v, c.options, ","), c.text) << c.name;
    }
    // The largest terms the limits allow stay below 2^63.
    const TScoreOptions most = Options(false, "999.999999");
    // The large number of values is what drives the divisor up: 999999999 * (2^32 - 1) is about
    // 4.29e18, against 2^63 at about 9.22e18. The weight, even doubled by the rating, is only
    // about 8.6e15.
    const std::optional<TFactor> big = RatedFactor(2, 0xFFFFFFFFu, 0xFFFFFFFFu, 0xFFFFFFFFu, most);
    ASSERT_TRUE(big);
    EXPECT_LT(big->Weight, std::uint64_t{1} << 63);
    EXPECT_LT(big->Divisor, std::uint64_t{1} << 63);
    EXPECT_EQ(big->Divisor, 0xFFFFFFFFull * 1'000'000 + 999'999'999ull * 0xFFFFFFFFull);
}

// The whole Calculation page's table and the line about the top, worked out by hand.
struct ScoreCase {
    // Becomes part of the test's name, so it has to be unique and made of letters, digits and
    // underscores.
    const char* Name;
    std::string Collection;
    // One pair per value set, in the order of the definitions: the index of the chosen value, then
    // its rating.
    TChosens Chosens;
    TScoreOptions Options;
    Grid Table;
    std::string Verdict;
};

class ScoreWithOptions : public ::testing::TestWithParam<ScoreCase> {};

TEST_P(ScoreWithOptions, TableAndTop) {
    const ScoreCase& c = GetParam();
    const TLoadResult load = ReadCheckCount(c.Collection);
    ASSERT_EQ(load.Outcome, TLoadOutcome::Loaded) << load.Problem.Reason;
    // This refers into load, which therefore has to stay alive until the score is computed.
    const TLoadedCollection& loaded = *load.Collection;
    const std::optional<TScore> score =
        ScoreChoices(loaded.Definitions, loaded.KnowledgeBase, c.Chosens, ".", c.Options);
    ASSERT_TRUE(score);
    EXPECT_EQ(Cells(score->Table), c.Table);
    EXPECT_EQ(score->Verdict, c.Verdict);
    // Column 0 holds the results. A prior takes column 1 and moves the first factor from column 1
    // to 2.
    EXPECT_EQ(score->Table.FactorColumn, c.Options.Prior ? 2u : 1u);
}

const TChosens kClearCalm{{0, 1}, {0, 1}};
// Index 1 picks the second value of sky, which has no case under go.
const TChosens kRainCalm{{1, 1}, {0, 1}};
// Sunny, cool, humid, windy.
const TChosens kTennisDay{{0, 1}, {2, 1}, {0, 1}, {1, 1}};

std::string SkyWindMaybe() {
    std::string text = ExampleText("sky-wind.txt");
    const std::size_t results = text.find("{ go | stay }");
    // 13 is the length of "{ go | stay }". The new result stands between the two others and gets
    // no cases. If the example no longer contained that list, find would return npos and replace
    // would throw.
    text.replace(results, 13, "{ go | maybe | stay }");
    return text;
}

INSTANTIATE_TEST_SUITE_P(
    ByHand, ScoreWithOptions,
    ::testing::Values(
        // go: 1/3; stay: 2/3 · 1/2 · 1/2 = 1/6.
        ScoreCase{"sky_wind_prior",
                  ExampleText("sky-wind.txt"),
                  kClearCalm,
                  Options(true),
                  {{"Result", "Prior", "sky", "wind", "Probability"},
                   {"go", "1 / 3", "1 * 1 / 1", "1 * 1 / 1", "0.333333333333333"},
                   {"stay", "2 / 3", "1 * 1 / 2", "1 * 1 / 2", "0.166666666666667"}},
                  "Top: go (66.7 %)"},
        // go: 2/3 · 2/3 = 4/9; stay: 2/4 · 2/4 = 1/4.
        ScoreCase{"sky_wind_laplace",
                  ExampleText("sky-wind.txt"),
                  kClearCalm,
                  Options(false, "1"),
                  {{"Result", "sky", "wind", "Probability"},
                   {"go", "1 * (1 + 1) / (1 + 2)", "1 * (1 + 1) / (1 + 2)", "0.444444444444444"},
                   {"stay", "1 * (1 + 1) / (2 + 2)", "1 * (1 + 1) / (2 + 2)", "0.25"}},
                  "Top: go (64.0 %)"},
        // Both turn the top over: go 1/3 · 4/9 = 4/27, stay 2/3 · 1/4 = 1/6 = 4.5/27.
        ScoreCase{
            "sky_wind_both",
            ExampleText("sky-wind.txt"),
            kClearCalm,
            Options(true, "1"),
            {{"Result", "Prior", "sky", "wind", "Probability"},
             {"go", "1 / 3", "1 * (1 + 1) / (1 + 2)", "1 * (1 + 1) / (1 + 2)", "0.148148148148148"},
             {"stay", "2 / 3", "1 * (1 + 1) / (2 + 2)", "1 * (1 + 1) / (2 + 2)",
              "0.166666666666667"}},
            "Top: stay (52.9 %)"},
        // Rating 2 doubles the smoothed factor, rating 0 drops its column: go 1/3 · 4/3 · 2/3
        // = 8/27, stay 2/3 · 1 · 1/2 = 9/27.
        ScoreCase{
            "sky_wind_both_sky_rated_2",
            ExampleText("sky-wind.txt"),
            {{0, 2}, {0, 1}},
            Options(true, "1"),
            {{"Result", "Prior", "sky", "wind", "Probability"},
             {"go", "1 / 3", "2 * (1 + 1) / (1 + 2)", "1 * (1 + 1) / (1 + 2)", "0.296296296296296"},
             {"stay", "2 / 3", "2 * (1 + 1) / (2 + 2)", "1 * (1 + 1) / (2 + 2)",
              "0.333333333333333"}},
            "Top: stay (52.9 %)"},
        ScoreCase{"sky_wind_both_sky_rated_0",
                  ExampleText("sky-wind.txt"),
                  {{0, 0}, {0, 1}},
                  Options(true, "1"),
                  {{"Result", "Prior", "wind", "Probability"},
                   {"go", "1 / 3", "1 * (1 + 1) / (1 + 2)", "0.222222222222222"},
                   {"stay", "2 / 3", "1 * (1 + 1) / (2 + 2)", "0.333333333333333"}},
                  "Top: stay (60.0 %)"},
        // A value never seen with go: smoothing gives it 1/3 instead of 0.
        ScoreCase{"sky_wind_laplace_count_0",
                  ExampleText("sky-wind.txt"),
                  kRainCalm,
                  Options(false, "1"),
                  {{"Result", "sky", "wind", "Probability"},
                   {"go", "1 * (0 + 1) / (1 + 2)", "1 * (1 + 1) / (1 + 2)", "0.222222222222222"},
                   {"stay", "1 * (1 + 1) / (2 + 2)", "1 * (1 + 1) / (2 + 2)", "0.25"}},
                  "Top: stay (52.9 %)"},
        // A result without cases: its prior is 0; smoothed, its factors are 1/2 each; it never
        // takes a share.
        ScoreCase{"result_without_cases_prior",
                  SkyWindMaybe(),
                  kClearCalm,
                  Options(true),
                  {{"Result", "Prior", "sky", "wind", "Probability"},
                   {"go", "1 / 3", "1 * 1 / 1", "1 * 1 / 1", "0.333333333333333"},
                   {"maybe", "0 / 3", "1 * 0 / 0", "1 * 0 / 0", "0"},
                   {"stay", "2 / 3", "1 * 1 / 2", "1 * 1 / 2", "0.166666666666667"}},
                  "Top: go (66.7 %)"},
        ScoreCase{"result_without_cases_laplace",
                  SkyWindMaybe(),
                  kClearCalm,
                  Options(false, "1"),
                  {{"Result", "sky", "wind", "Probability"},
                   {"go", "1 * (1 + 1) / (1 + 2)", "1 * (1 + 1) / (1 + 2)", "0.444444444444444"},
                   {"maybe", "1 * (0 + 1) / (0 + 2)", "1 * (0 + 1) / (0 + 2)", "0.25"},
                   {"stay", "1 * (1 + 1) / (2 + 2)", "1 * (1 + 1) / (2 + 2)", "0.25"}},
                  "Top: go (64.0 %)"},
        // α = 0 keeps the plain numbers in the smoothed form; over no cases the factor is
        // left out as before.
        ScoreCase{"result_without_cases_alpha_0",
                  SkyWindMaybe(),
                  kClearCalm,
                  Options(false, "0"),
                  {{"Result", "sky", "wind", "Probability"},
                   {"go", "1 * (1 + 0) / (1 + 0)", "1 * (1 + 0) / (1 + 0)", "1"},
                   {"maybe", "1 * (0 + 0) / (0 + 0)", "1 * (0 + 0) / (0 + 0)", "1"},
                   {"stay", "1 * (1 + 0) / (2 + 0)", "1 * (1 + 0) / (2 + 0)", "0.25"}},
                  "Top: go (80.0 %)"},
        // yes: 9/14 · 2/9 · 3/9 · 3/9 · 3/9; no: 5/14 · 3/5 · 1/5 · 4/5 · 3/5.
        ScoreCase{"play_tennis_prior",
                  ExampleText("play-tennis.txt"),
                  kTennisDay,
                  Options(true),
                  {{"Result", "Prior", "outlook", "temperature", "humidity", "wind", "Probability"},
                   {"yes", "9 / 14", "1 * 2 / 9", "1 * 3 / 9", "1 * 3 / 9", "1 * 3 / 9",
                    "0.00529100529100529"},
                   {"no", "5 / 14", "1 * 3 / 5", "1 * 1 / 5", "1 * 4 / 5", "1 * 3 / 5",
                    "0.0205714285714286"}},
                  "Top: no (79.5 %)"},
        // yes: 9/14 · 3/12 · 4/12 · 4/11 · 4/11 = 0.00708...; no: 5/14 · 4/8 · 2/8 · 5/7 · 4/7.
        ScoreCase{"play_tennis_both",
                  ExampleText("play-tennis.txt"),
                  kTennisDay,
                  Options(true, "1"),
                  {{"Result", "Prior", "outlook", "temperature", "humidity", "wind", "Probability"},
                   {"yes", "9 / 14", "1 * (2 + 1) / (9 + 3)", "1 * (3 + 1) / (9 + 3)",
                    "1 * (3 + 1) / (9 + 2)", "1 * (3 + 1) / (9 + 2)", "0.00708382526564345"},
                   {"no", "5 / 14", "1 * (3 + 1) / (5 + 3)", "1 * (1 + 1) / (5 + 3)",
                    "1 * (4 + 1) / (5 + 2)", "1 * (3 + 1) / (5 + 2)", "0.0182215743440233"}},
                  "Top: no (72.0 %)"},
        // a: 3/7 · 5/7; b: 10/14 · 6/14, the same, while plain a (2/5 · 4/5) is above b
        // (9/12 · 5/12). Long double rounds the two apart (see below): only exact products
        // see the tie.
        ScoreCase{
            "tie_made_by_smoothing",
            TwoSetCollection(
                {{"a", {"xx", "xx", "yx", "yx", "yy"}},
                 {"b", {"xx", "xx", "xx", "xx", "xx", "xy", "xy", "xy", "xy", "yy", "yy", "yy"}}}),
            kClearCalm,
            Options(false, "1"),
            {{"Result", "s", "t", "Probability"},
             {"a", "1 * (2 + 1) / (5 + 2)", "1 * (4 + 1) / (5 + 2)", "0.306122448979592"},
             {"b", "1 * (9 + 1) / (12 + 2)", "1 * (5 + 1) / (12 + 2)", "0.306122448979592"}},
            "Tie at the top: a, b (50.0 % each)"}),
    [](const auto& row) { return std::string(row.param.Name); });

// Guards the tie case above: a is 3/7 * 5/7 and b is 10/14 * 6/14, both 15/49. If their rounded
// products came out equal, a plain comparison would find the tie too, and that case would no
// longer show that the verdict compares exactly.
TEST(ScoreWithOptions, TheTieFixtureReallyFoolsLongDouble) {
    const TLoadResult load = ReadCheckCount(TwoSetCollection(
        {{"a", {"xx", "xx", "yx", "yx", "yy"}},
         {"b", {"xx", "xx", "xx", "xx", "xx", "xy", "xy", "xy", "xy", "yy", "yy", "yy"}}}));
    ASSERT_TRUE(load.Collection);
    const auto score = ScoreChoices(load.Collection->Definitions, load.Collection->KnowledgeBase,
                                    kClearCalm, ".", Options(false, "1"));
    ASSERT_TRUE(score);
    // Products is indexed by result without a header row, so 0 is a and 1 is b.
    EXPECT_NE(score->Table.Products[0], score->Table.Products[1]);
    // Plain, a is the top alone.
    const auto plain =
        ScoreChoices(load.Collection->Definitions, load.Collection->KnowledgeBase, kClearCalm, ".");
    // 2/5 * 4/5 = 0.32 against 9/12 * 5/12 = 0.3125, and 0.32 / 0.6325 = 50.6 %. The tie thus
    // comes from the smoothing and not from the counts.
    EXPECT_EQ(plain->Verdict, "Top: a (50.6 %)");
}

// Leaving the options out and passing default ones have to give the same table, with neither a
// Prior column nor the smoothed form.
TEST(ScoreWithOptions, OffIsThePlainScore) {
    const TLoadResult load = ReadCheckCount(ExampleText("play-tennis.txt"));
    ASSERT_TRUE(load.Collection);
    const TLoadedCollection& loaded = *load.Collection;
    const auto plain = ScoreChoices(loaded.Definitions, loaded.KnowledgeBase, kTennisDay, ".");
    const auto off =
        ScoreChoices(loaded.Definitions, loaded.KnowledgeBase, kTennisDay, ".", TScoreOptions{});
    ASSERT_TRUE(plain && off);
    EXPECT_EQ(Cells(off->Table), Cells(plain->Table));
    // Row 2 is "no", after the header and "yes". 3/5 * 1/5 * 4/5 * 3/5 = 0.0576, and without the
    // prior of 5/14 its share is 87.5 % instead of 79.5 %.
    EXPECT_EQ(Cells(plain->Table)[2],
              (Texts{"no", "1 * 3 / 5", "1 * 1 / 5", "1 * 4 / 5", "1 * 3 / 5", "0.0576"}));
    EXPECT_EQ(off->Verdict, "Top: no (87.5 %)");
}

} // namespace
} // namespace BayesU
