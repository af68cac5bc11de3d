/*
 * Checks the command-line scorer from the outside: a command line goes in, and the exit code, the
 * standard output and the standard error come back to be compared with literal texts. Most tests
 * go through Score, which returns these three together as a ScorerRun; the tests of failing output
 * call RunScorer and then FinishOutput on streams of their own, in that order, because a write
 * failure becomes an exit code only in the second call. Three tables of cases (formats, failures,
 * usage errors) share one pattern of a case struct, a fixture, one test body and a list of
 * instances. Input comes from the example collections in the source tree or from small files
 * written for one test.
 */
#include "cli_options.h"
#include "message_text.h"
#include "scorer.h"
#include "scorer_run.h"
#include "scratch_dir.h"
#include "sky_wind_scores.h"
#include "source_tree.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <streambuf>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using ScoreCli::RunScorer;

// Found through the source tree, so the tests don't depend on the directory they are started from.
// The collection has one case with result go (clear, calm) and two with stay, which between them
// have every value once; the fractions over 1 and over 2 in the expected texts below come from
// this.
const std::string kSkyWind = TestSupport::SourceDir() + "/examples/sky-wind.txt";

using TestSupport::Score;
using TestSupport::ScorerRun;

using TestSupport::ScratchDir;

// Without options the choices are clear and calm, each rated 1. A factor reads rating * count /
// cases, so stay gets 1/2 · 1/2 = 0.25 and go gets 1/1 · 1/1 = 1. The whole text is compared, so
// the padding between columns and the missing blanks at the line ends count too.
TEST(ScorerTable, DefaultChoicesAsText) {
    const ScorerRun run = Score({kSkyWind});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "Result  sky        wind       Probability\n"
                       "go      1 * 1 / 1  1 * 1 / 1  1\n"
                       "stay    1 * 1 / 2  1 * 1 / 2  0.25\n");
    EXPECT_EQ(run.Err, "");
}

// One command line on the sky-wind collection and the exact standard output it must give.
struct FormatCase {
    // Becomes the last part of the test's name through the lambda at the end of the list, so it
    // must be unique in the list and made of letters, digits and underscores, or GoogleTest
    // refuses it.
    const char* Name;
    // What follows the file on the command line; the test body puts the file in front.
    std::vector<std::string> Options;
    std::string Expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// FormatCase. Without it a failing case would be shown as a dump of the struct's bytes instead of
// its name.
void PrintTo(const FormatCase& c, std::ostream* os) {
    *os << c.Name;
}

class ScorerFormats : public ::testing::TestWithParam<FormatCase> {};

// The run must succeed as well as print the right text; on a wrong exit code the scorer's own
// message is shown, which tells more than the difference between the two tables.
TEST_P(ScorerFormats, PrintsTheTableForTheChoices) {
    std::vector<std::string> args{kSkyWind};
    args.insert(args.end(), GetParam().Options.begin(), GetParam().Options.end());
    const ScorerRun run = Score(args);
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, GetParam().Expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScorerFormats,
    ::testing::Values(
        FormatCase{"names_and_values_by_same_text_and_trimmed",
                   {"--choose", " SKY = Rain ", "--choose=Wind=STORM", "--format", "csv"},
                   "Result,sky,wind,Probability\r\ngo,1 * 0 / 1,1 * 0 / 1,0\r\n"
                   "stay,1 * 1 / 2,1 * 1 / 2,0.25\r\n"},
        FormatCase{"later_option_wins",
                   {"--rate", "sky=0", "--rate", "sky=1", "--choose", "sky=rain", "--choose",
                    "sky=clear", "--format", "csv"},
                   "Result,sky,wind,Probability\r\ngo,1 * 1 / 1,1 * 1 / 1,1\r\n"
                   "stay,1 * 1 / 2,1 * 1 / 2,0.25\r\n"},
        FormatCase{"json_with_weights",
                   {"--rate", "wind=0", "--format", "json"},
                   "{\n  \"columns\": [\"Result\", \"sky\", \"Probability\"],\n  \"rows\": [\n"
                   "    {\"result\": \"go\", \"factors\": [{\"valueSet\": \"sky\", \"text\": "
                   "\"1 * 1 / 1\", \"weight\": 1}], \"probability\": \"1\", \"product\": 1},\n"
                   "    {\"result\": \"stay\", \"factors\": [{\"valueSet\": \"sky\", \"text\": "
                   "\"1 * 1 / 2\", \"weight\": 1}], \"probability\": \"0.5\", \"product\": "
                   "0.5}\n  ]\n}\n"},
        FormatCase{"counts_in_long_form",
                   {"--counts"},
                   "Value set,Value,Result,Count\r\n,,go,1\r\n,,stay,2\r\n"
                   "sky,clear,go,1\r\nsky,clear,stay,1\r\nsky,rain,go,0\r\nsky,rain,stay,1\r\n"
                   "wind,calm,go,1\r\nwind,calm,stay,1\r\nwind,storm,go,0\r\n"
                   "wind,storm,stay,1\r\n"},
        FormatCase{"shares_as_text",
                   {"--shares"},
                   "Result  sky        wind       Probability  Share\n"
                   "go      1 * 1 / 1  1 * 1 / 1  1            80.0 %\n"
                   "stay    1 * 1 / 2  1 * 1 / 2  0.25         20.0 %\n"
                   "Top: go (80.0 %)\n"},
        FormatCase{"shares_as_csv_one_result_zero",
                   {"--shares", "--choose", "wind=storm", "--format", "csv"},
                   "Result,sky,wind,Probability,Share\r\ngo,1 * 1 / 1,1 * 0 / 1,0,0.0 %\r\n"
                   "stay,1 * 1 / 2,1 * 1 / 2,0.25,100.0 %\r\n"},
        FormatCase{"shares_as_json",
                   {"--shares", "--rate", "wind=0", "--format", "json"},
                   "{\n  \"verdict\": \"Top: go (66.7 %)\",\n"
                   "  \"columns\": [\"Result\", \"sky\", \"Probability\"],\n  \"rows\": [\n"
                   "    {\"result\": \"go\", \"factors\": [{\"valueSet\": \"sky\", \"text\": "
                   "\"1 * 1 / 1\", \"weight\": 1}], \"probability\": \"1\", \"product\": 1, "
                   "\"share\": \"66.7 %\", \"top\": true},\n"
                   "    {\"result\": \"stay\", \"factors\": [{\"valueSet\": \"sky\", \"text\": "
                   "\"1 * 1 / 2\", \"weight\": 1}], \"probability\": \"0.5\", \"product\": "
                   "0.5, \"share\": \"33.3 %\", \"top\": false}\n  ]\n}\n"},
        FormatCase{"explain_every_result",
                   {"--choose", "wind=storm", "--rate", "sky=2", "--explain"},
                   "sky = clear: 1 of the 1 case with result go (100.0 %), rating 2 \u2192 "
                   "2 \u00b7 1 / 1\n"
                   "wind = storm: never occurs with result go (0 of the 1 case), rating 1 "
                   "\u2192 1 \u00b7 0 / 1 = 0\n"
                   "go: product 0\n\n"
                   "sky = clear: 1 of the 2 cases with result stay (50.0 %), rating 2 \u2192 "
                   "2 \u00b7 1 / 2\n"
                   "wind = storm: 1 of the 2 cases with result stay (50.0 %), rating 1 \u2192 "
                   "1 \u00b7 1 / 2\n"
                   "stay: product 0.5\n"},
        FormatCase{"explain_one_result_as_csv",
                   {"--explain=STAY", "--rate", "wind=0", "--format", "csv"},
                   "Result,Value set,Value,Rating,Count,Cases,Sentence\r\n"
                   "stay,sky,clear,1,1,2,\"sky = clear: 1 of the 2 cases with result stay "
                   "(50.0 %), rating 1 \u2192 1 \u00b7 1 / 2\"\r\n"},
        FormatCase{
            "explain_as_json",
            {"--explain=go", "--rate", "wind=0", "--format", "json"},
            "[\n  {\"result\": \"go\", \"factors\": [\n    {\"valueSet\": \"sky\", "
            "\"value\": \"clear\", \"rating\": 1, \"count\": 1, \"cases\": 1, "
            "\"sentence\": \"sky = clear: 1 of the 1 case with result go (100.0 %), rating 1 "
            "\u2192 1 \u00b7 1 / 1\"}\n  ], \"product\": \"go: product 1\"}\n]\n"},
        // go's only case leaves go without cases; each stay case meets a factor 0.
        FormatCase{"self_check_as_text",
                   {"--self-check"},
                   "3 cases: 0 correct (0.0 %), 1 wrong, 0 ties, 2 without a prediction\n\n"
                   "actual \\ predicted  go  stay  tie  none\n"
                   "go                  0   1     0    0\n"
                   "stay                0   0     0    2\n"},
        FormatCase{"self_check_unrated_as_csv",
                   {"--self-check", "--rate", "sky=0", "--rate", "wind=0", "--format", "csv"},
                   "actual \\ predicted,go,stay,tie,none\r\ngo,0,1,0,0\r\nstay,0,0,2,0\r\n"},
        FormatCase{
            "self_check_as_json",
            {"--self-check", "--format", "json"},
            "{\n  \"cases\": 3,\n  \"correct\": 0,\n  \"wrong\": 1,\n  \"ties\": 0,\n"
            "  \"noPrediction\": 2,\n  \"confusion\": [\n"
            "    {\"actual\": \"go\", \"predicted\": {\"go\": 0, \"stay\": 1}, \"tie\": 0, "
            "\"none\": 0},\n"
            "    {\"actual\": \"stay\", \"predicted\": {\"go\": 0, \"stay\": 0}, \"tie\": 0, "
            "\"none\": 2}\n  ]\n}\n"},
        FormatCase{
            "counts_as_json",
            {"--counts", "--format", "json"},
            "{\n  \"results\": [\n"
            "    {\"result\": \"go\", \"count\": 1},\n"
            "    {\"result\": \"stay\", \"count\": 2}\n  ],\n  \"values\": [\n"
            "    {\"valueSet\": \"sky\", \"value\": \"clear\", \"result\": \"go\", \"count\": 1},\n"
            "    {\"valueSet\": \"sky\", \"value\": \"clear\", \"result\": \"stay\", \"count\": "
            "1},\n"
            "    {\"valueSet\": \"sky\", \"value\": \"rain\", \"result\": \"go\", \"count\": 0},\n"
            "    {\"valueSet\": \"sky\", \"value\": \"rain\", \"result\": \"stay\", \"count\": "
            "1},\n"
            "    {\"valueSet\": \"wind\", \"value\": \"calm\", \"result\": \"go\", \"count\": 1},\n"
            "    {\"valueSet\": \"wind\", \"value\": \"calm\", \"result\": \"stay\", \"count\": "
            "1},\n"
            "    {\"valueSet\": \"wind\", \"value\": \"storm\", \"result\": \"go\", \"count\": "
            "0},\n"
            "    {\"valueSet\": \"wind\", \"value\": \"storm\", \"result\": \"stay\", \"count\": "
            "1}\n"
            "  ]\n}\n"}),
    [](const auto& row) { return std::string(row.param.Name); });

// The same expected table the core and the window are checked against, as CSV.
TEST(ScorerTable, SkyWindForEachRatingOfSkyAsCsv) {
    // The expected rows are shared data, header row included, because the joined text is compared
    // with the whole output. The number of fields is taken from each row, since a rating of 0
    // drops the sky column.
    for (const TestSupport::SkyWindScore& expected : TestSupport::SkyWindScores()) {
        const std::string rating = std::to_string(expected.SkyRating);
        SCOPED_TRACE("sky rated " + rating);
        std::string csv;
        for (const auto& row : expected.Rows) {
            for (std::size_t i = 0; i < row.size(); ++i) {
                // Fields are joined as they are, without quoting, which matches the scorer only as
                // long as no field of the shared table holds a comma, a quote or a line break.
                csv += (i > 0 ? "," : "") + row[i];
            }
            csv += "\r\n";
        }
        const ScorerRun run = Score({kSkyWind, "--rate", "sky=" + rating, "--format", "csv"});
        EXPECT_EQ(run.Code, 0) << run.Err;
        EXPECT_EQ(run.Out, csv);
    }
}

// Must stay above kSunnyCoolHighStrong: objects of one source file are initialised in the order
// they are defined, and the list below copies this string while it is being initialised.
const std::string kPlayTennis = TestSupport::SourceDir() + "/examples/play-tennis.txt";
// The file and one choice for each of its four value sets, ready to be extended with further
// options. The choices are spelled out so that the expected numbers don't depend on the default
// values.
const std::vector<std::string> kSunnyCoolHighStrong{
    kPlayTennis, "--choose",      "outlook=sunny", "--choose",   "temperature=cool",
    "--choose",  "humidity=high", "--choose",      "wind=strong"};

// Takes the list by value, so a shared list such as kSunnyCoolHighStrong stays unchanged and each
// caller gets its own extended copy. The additions go at the end, after the file and the choices.
std::vector<std::string> With(std::vector<std::string> args,
                              std::initializer_list<std::string> more) {
    args.insert(args.end(), more);
    return args;
}

// The prior's column, the smoothed factors and what the top comes to, in each format.
TEST(ScorerOptions, PriorAndSmoothingInEveryFormat) {
    // Here args is the complete command line, file included, because the cases use different
    // collections; name serves only to tell in a failure message which case it was.
    struct Case {
        const char* name;
        std::vector<std::string> args;
        std::string out;
    };
    // With the prior, yes comes to 9/14 · 2/9 · 3/9 · 3/9 · 3/9 = 0.00529 and no to 5/14 · 3/5 ·
    // 1/5 · 4/5 · 3/5 = 0.02057, so no gets 0.02057 / 0.02586 = 79.5 %. Smoothing adds α to the
    // count and α times the number of values to the cases: go never has rain, yet its factor is (0
    // + 1) / (1 + 2) = 1/3 rather than 0, and 1/3 · 2/3 = 0.222. In JSON the probability text has
    // 15 significant digits and the product number 17, hence the two spellings of 2/3.
    for (const Case& c : std::vector<Case>{
             {"prior shares", With(kSunnyCoolHighStrong, {"--prior", "--shares"}),
              "Result  Prior   outlook    temperature  humidity   wind       Probability          "
              "Share\n"
              "yes     9 / 14  1 * 2 / 9  1 * 3 / 9    1 * 3 / 9  1 * 3 / 9  0.00529100529100529  "
              "20.5 %\n"
              "no      5 / 14  1 * 3 / 5  1 * 1 / 5    1 * 4 / 5  1 * 3 / 5  0.0205714285714286   "
              "79.5 %\n"
              "Top: no (79.5 %)\n"},
             {"laplace csv",
              {kSkyWind, "--smoothing", "1", "--choose", "sky=rain", "--format", "csv"},
              "Result,sky,wind,Probability\r\n"
              "go,1 * (0 + 1) / (1 + 2),1 * (1 + 1) / (1 + 2),0.222222222222222\r\n"
              "stay,1 * (1 + 1) / (2 + 2),1 * (1 + 1) / (2 + 2),0.25\r\n"},
             // The weight is rating × (count + α): 2 × (1 + 0.5). go: 1/3 · 3/2, stay 2/3 · 1.
             {"both json",
              {kSkyWind, "--prior", "--smoothing=0.5", "--rate", "sky=2", "--rate", "wind=0",
               "--format", "json", "--shares"},
              "{\n  \"verdict\": \"Top: stay (57.1 %)\",\n"
              "  \"columns\": [\"Result\", \"Prior\", \"sky\", \"Probability\"],\n  \"rows\": [\n"
              "    {\"result\": \"go\", \"prior\": {\"text\": \"1 / 3\", \"count\": 1, \"cases\": "
              "3}, \"factors\": [{\"valueSet\": \"sky\", \"text\": \"2 * (1 + 0.5) / (1 + 1)\", "
              "\"weight\": 3}], \"probability\": \"0.5\", \"product\": 0.5, \"share\": \"42.9 "
              "%\", \"top\": false},\n"
              "    {\"result\": \"stay\", \"prior\": {\"text\": \"2 / 3\", \"count\": 2, "
              "\"cases\": 3}, \"factors\": [{\"valueSet\": \"sky\", \"text\": \"2 * (1 + 0.5) / "
              "(2 + 1)\", \"weight\": 3}], \"probability\": \"0.666666666666667\", \"product\": "
              "0.66666666666666663, \"share\": \"57.1 %\", \"top\": true}\n  ]\n}\n"},
             {"explain both",
              {kSkyWind, "--prior", "--smoothing", "1", "--explain=go"},
              "prior: 1 of the 3 cases has result go (33.3 %) \xE2\x86\x92 1 / 3\n"
              "sky = clear: 1 of the 1 case with result go (100.0 %), rating 1, smoothed with "
              "\xCE\xB1 = 1 over 2 values \xE2\x86\x92 1 \xC2\xB7 (1 + 1) / (1 + 2)\n"
              "wind = calm: 1 of the 1 case with result go (100.0 %), rating 1, smoothed with "
              "\xCE\xB1 = 1 over 2 values \xE2\x86\x92 1 \xC2\xB7 (1 + 1) / (1 + 2)\n"
              "go: product 0.148148148148148\n"},
             {"explain csv",
              {kSkyWind, "--prior", "--smoothing", "1", "--explain=stay", "--format", "csv",
               "--choose", "sky=rain"},
              "Result,Value set,Value,Rating,Count,Cases,Alpha,Values,Sentence\r\n"
              "stay,,,,2,3,,,prior: 2 of the 3 cases have result stay (66.7 %) \xE2\x86\x92 2 / "
              "3\r\n"
              "stay,sky,rain,1,1,2,1,2,\"sky = rain: 1 of the 2 cases with result stay (50.0 "
              "%), rating 1, smoothed with \xCE\xB1 = 1 over 2 values \xE2\x86\x92 1 \xC2\xB7 (1 "
              "+ 1) / (2 + 2)\"\r\n"
              "stay,wind,calm,1,1,2,1,2,\"wind = calm: 1 of the 2 cases with result stay (50.0 "
              "%), rating 1, smoothed with \xCE\xB1 = 1 over 2 values \xE2\x86\x92 1 \xC2\xB7 (1 "
              "+ 1) / (2 + 2)\"\r\n"},
         }) {
        const ScorerRun run = Score(c.args);
        EXPECT_EQ(run.Code, 0) << c.name << ": " << run.Err;
        // The name is streamed into both checks because these cases run inside a single test, and
        // neither check stops the loop: one wrong format doesn't hide the others.
        EXPECT_EQ(run.Out, c.out) << c.name;
    }
}

TEST(ScorerTable, CsvQuotesFieldsThatNeedIt) {
    const std::string path = (fs::temp_directory_path() / "tessaro-cli-quotes.txt").string();
    // The stream is a temporary, destroyed at the end of this statement, which flushes and closes
    // the file before the scorer opens it. Binary mode keeps the line ends as written here.
    std::ofstream(path, std::ios::binary) << "{ \"yes\" | no, really }\n"
                                             "a,b = x\na,b = y\n[\"yes\"]\na,b = x\n";
    const ScorerRun run = Score({path, "--format", "csv"});
    fs::remove(path);
    EXPECT_EQ(run.Code, 0) << run.Err;
    // A quote inside a field is doubled and the field is quoted as a whole, so the five characters
    // of "yes" become nine. The second result has no cases: its factor is shown as 1 * 0 / 0 but
    // doesn't enter the product, which stays 1 instead of becoming a division by zero.
    EXPECT_EQ(run.Out, "Result,\"a,b\",Probability\r\n\"\"\"yes\"\"\",1 * 1 / 1,1\r\n"
                       "\"no, really\",1 * 0 / 0,1\r\n");
}

// A collection text, the options to run it with, and how the run must fail.
struct FailureCase {
    const char* Name;
    // An empty text also leaves the file argument off the command line, so that Options would then
    // be the whole of it.
    std::string File; // written to the scratch directory unless empty
    // An option that is exactly FILE is replaced by the path of the written file, which isn't
    // known until the test runs.
    std::vector<std::string> Options;
    int Code;
    // A beginning is enough here, since what may follow, such as a detail line with the full path
    // of the scratch directory, differs from run to run.
    std::string Err; // the beginning of what goes to stderr
};

void PrintTo(const FailureCase& c, std::ostream* os) {
    *os << c.Name;
}

// ScratchDir is already a GoogleTest fixture, so the parameter comes from WithParamInterface.
// TestWithParam would bring in a second Test base class and make the fixture ambiguous.
class ScorerFailures : public ScratchDir, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScorerFailures, ExitsWithTheCodeAndMessage) {
    const FailureCase& c = GetParam();
    std::vector<std::string> args;
    std::string file;
    if (!c.File.empty()) {
        file = write("zoo.txt", c.File);
        args.push_back(file);
    }
    // "FILE" among the options stands for the file itself, as the table to judge.
    for (const std::string& option : c.Options) {
        // The comparison is with the whole option, so a file name or value that merely contains
        // FILE passes through unchanged.
        args.push_back(option == "FILE" ? file : option);
    }
    const ScorerRun run = Score(args);
    EXPECT_EQ(run.Code, c.Code);
    // substr clamps its length, so a message shorter than the expected beginning gives a plain
    // mismatch rather than an exception. The full message is printed on failure, because the
    // comparison shows just its beginning.
    EXPECT_EQ(run.Err.substr(0, c.Err.size()), c.Err) << run.Err;
    // A failing run must leave the standard output empty, so a program reading it never takes half
    // a table for a result.
    EXPECT_EQ(run.Out, "");
}

// The smallest collection these tests load without an error. The second value of x matters: with x
// = 1 alone the file is still correct syntax but is rejected with code 2, as in the semantics case
// below. Result b has no cases, which is allowed.
const std::string kGood = "{a|b}\nx = 1\nx = 2\n[a]\nx = 1\n";

// Code 1 stands for a file that isn't a collection, 2 for one whose content is wrong, 3 for a name
// not found in it, 64 for wrong usage and 74 for input or output. The collection is judged before
// the names: with a bad file and an unknown set y the code is 1, not 3. A table given to
// --classify or --evaluate that is missing or a folder gives 74, whereas the same fault in the
// collection's own path gives 1. Messages quote a set as the file spells it: X=3 is answered with
// "x".
INSTANTIATE_TEST_SUITE_P(
    Cases, ScorerFailures,
    ::testing::Values(
        FailureCase{"syntax",
                    "{a|b}\nx = 1\n[a]\n[b]\n",
                    {},
                    1,
                    "tessaro-score: \"zoo.txt\" is not a correct collection file.\n"},
        FailureCase{
            "semantics",
            "{a|b}\nx = 1\n[a]\nx = 1\n",
            {},
            2,
            "tessaro-score: \"zoo.txt\" does not contain a semantically correct collection.\n"},
        FailureCase{"unknown_value_set",
                    kGood,
                    {"--choose", "y=1"},
                    3,
                    "tessaro-score: --choose: there is no value set \"y\""},
        FailureCase{"unknown_value",
                    kGood,
                    {"--choose", "X=3"},
                    3,
                    "tessaro-score: --choose: the value set \"x\" has no value \"3\""},
        FailureCase{"unknown_rated_set",
                    kGood,
                    {"--rate", "y=1"},
                    3,
                    "tessaro-score: --rate: there is no value set \"y\""},
        FailureCase{"bad_file_before_bad_choice",
                    "{a|b}\n",
                    {"--choose", "y=1"},
                    1,
                    "tessaro-score: \"zoo.txt\" is not a correct collection file.\n"},
        FailureCase{"explain_unknown_result",
                    kGood,
                    {"--explain=c"},
                    3,
                    "tessaro-score: --explain: there is no result \"c\""},
        FailureCase{"self_check_of_a_bad_collection",
                    "{a|b}\nx = 1\n[a]\nx = 1\n",
                    {"--self-check"},
                    2,
                    "tessaro-score: \"zoo.txt\" does not contain a semantically correct "
                    "collection.\n"},
        FailureCase{"classify_with_a_bad_collection",
                    "{a|b}\n",
                    {"--classify", "FILE"},
                    1,
                    "tessaro-score: \"zoo.txt\" is not a correct collection file.\n"},
        FailureCase{"classify_a_missing_table",
                    kGood,
                    {"--classify", "/nonexistent/t.csv"},
                    74,
                    "tessaro-score: cannot read \"/nonexistent/t.csv\": No such file or "
                    "directory\n"},
        FailureCase{"evaluate_a_folder",
                    kGood,
                    {"--evaluate", "/"},
                    74,
                    "tessaro-score: cannot read \"/\": Is a directory\n"},
        FailureCase{"actual_results_of_a_collection_file",
                    kGood,
                    {"--evaluate", "FILE", "--actual", "x"},
                    64,
                    "tessaro-score: --actual: the actual results of a collection file are its "
                    "cases' results\n"}),
    [](const auto& row) { return std::string(row.param.Name); });

// A command line that is wrong in itself. Args is all of it, the file included where there is one,
// so that the case without any argument can be expressed too.
struct UsageCase {
    const char* Name;
    std::vector<std::string> Args;
    // The middle of the message; the test body adds the program's name before it and the hint
    // about the help after it.
    std::string Message;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.Name;
}

class ScorerUsageErrors : public ::testing::TestWithParam<UsageCase> {};

// One line that says what is wrong and where the help is, not the whole help.
TEST_P(ScorerUsageErrors, SaysWhatIsWrongAndWhereTheHelpIs) {
    // Standard error is compared as a whole, so a second complaint, or one about reading a file,
    // would fail the test. No test here creates t.csv, so these errors have to be found from the
    // arguments alone.
    const ScorerRun run = Score(GetParam().Args);
    EXPECT_EQ(run.Code, ScoreCli::UsageError);
    EXPECT_EQ(run.Err, "tessaro-score: " + GetParam().Message + "\nTry 'tessaro-score --help'.\n");
    EXPECT_EQ(run.Out, "");
}

// An option at the end of the line without a value and one with an empty value get different
// messages: "needs a value" against "needs a table" or "needs a column name". Where a line has
// both --rate and --choose beside --classify, the complaint is about --choose alone, since ratings
// still apply when the rows give the values. The smoothing cases fix that exponents and signs are
// refused, not read as numbers.
INSTANTIATE_TEST_SUITE_P(
    Cases, ScorerUsageErrors,
    ::testing::Values(
        UsageCase{"rating_out_of_range",
                  {kSkyWind, "--rate", "sky=3"},
                  "a rating is 0, 1 or 2, not \"3\""},
        UsageCase{"choice_without_equals",
                  {kSkyWind, "--choose", "sky"},
                  "--choose takes NAME=VALUE, not \"sky\""},
        UsageCase{"rating_without_equals",
                  {kSkyWind, "--rate=sky"},
                  "--rate takes NAME=RATING, not \"sky\""},
        UsageCase{"unknown_format",
                  {kSkyWind, "--format", "xml"},
                  "unknown format \"xml\" (text, csv or json)"},
        UsageCase{"unknown_option", {kSkyWind, "--verbose"}, "unknown option \"--verbose\""},
        UsageCase{"missing_option_value", {kSkyWind, "--rate"}, "--rate needs a value"},
        UsageCase{"two_files", {kSkyWind, "other.txt"}, "only one FILE may be given"},
        UsageCase{"no_file", {}, "no FILE given"},
        UsageCase{"no_file_after_options", {"--counts"}, "no FILE given"},
        UsageCase{"two_kinds_of_output",
                  {kSkyWind, "--self-check", "--shares"},
                  "--shares, --counts, --explain and --self-check exclude one another"},
        UsageCase{"classify_without_a_table", {kSkyWind, "--classify"}, "--classify needs a value"},
        // As an unset shell variable gives it: not the score table, as if no option were there.
        UsageCase{
            "classify_of_an_empty_name", {kSkyWind, "--classify", ""}, "--classify needs a table"},
        UsageCase{
            "evaluate_of_an_empty_name", {kSkyWind, "--evaluate="}, "--evaluate needs a table"},
        UsageCase{"actual_of_an_empty_name",
                  {kSkyWind, "--evaluate", "t.csv", "--actual", ""},
                  "--actual needs a column name"},
        UsageCase{"classify_and_evaluate",
                  {kSkyWind, "--classify", "t.csv", "--evaluate=t.csv"},
                  "--classify and --evaluate exclude one another"},
        UsageCase{"classify_and_a_score_output",
                  {kSkyWind, "--evaluate", "t.csv", "--self-check"},
                  "--classify and --evaluate exclude --shares, --counts, --explain and "
                  "--self-check"},
        UsageCase{"classify_with_a_choice",
                  {kSkyWind, "--classify", "t.csv", "--rate", "sky=2", "--choose", "sky=rain"},
                  "--choose makes no sense with --classify or --evaluate: each row gives the "
                  "values"},
        UsageCase{"actual_without_a_table",
                  {kSkyWind, "--actual", "play"},
                  "--actual goes with --classify or --evaluate"},
        UsageCase{"products_with_evaluate",
                  {kSkyWind, "--evaluate", "t.csv", "--products"},
                  "--products goes with --classify"},
        UsageCase{"no_header_without_a_table",
                  {kSkyWind, "--no-header"},
                  "--no-header goes with --classify"},
        UsageCase{
            "smoothing_without_a_value", {kSkyWind, "--smoothing"}, "--smoothing needs a value"},
        UsageCase{"smoothing_not_a_decimal",
                  {kSkyWind, "--smoothing", "1e-3"},
                  "a smoothing is a decimal from 0 to 1000 with at most 6 digits after the "
                  "point, not \"1e-3\""},
        UsageCase{"smoothing_negative",
                  {kSkyWind, "--smoothing=-1"},
                  "a smoothing is a decimal from 0 to 1000 with at most 6 digits after the "
                  "point, not \"-1\""},
        UsageCase{"prior_with_counts",
                  {kSkyWind, "--counts", "--prior"},
                  "--prior and --smoothing change the score, not the counts of --counts"},
        UsageCase{"both_from_the_standard_input",
                  {"-", "--classify", "-"},
                  "the collection and the table cannot both be the standard input"}),
    [](const auto& row) { return std::string(row.param.Name); });

TEST_F(ScratchDir, DetailLineSaysWhereAndWhy) {
    const std::string path = write("zoo.txt", "{a|b}\nx = 1\n[a]\nx = 1\n");
    const ScorerRun run = Score({path});
    // Stops here on another code, because the checks below take for granted the two-line message
    // of a semantic error.
    ASSERT_EQ(run.Code, 2);
    const auto firstLineEnd = run.Err.find('\n');
    // The first line gives the summary with the bare file name, the detail starts on the next. If
    // there were no line end, npos + 1 would wrap to 0 and detail would be the whole message,
    // which begins with the program's name and so fails the next check.
    const std::string detail = run.Err.substr(firstLineEnd + 1);
    // rfind with position 0 tests for a beginning: it can match only at the very start of the
    // text.
    EXPECT_EQ(detail.rfind(path + ": ", 0), 0u) << detail;
    EXPECT_NE(detail.find("\"x\""), std::string::npos) << detail;
}

TEST_F(ScratchDir, SyntaxDetailNamesTheLine) {
    const std::string path = write("zoo.txt", "// comment\n{a|b}\nx = 1\n[a]\n[b]\n");
    const ScorerRun run = Score({path});
    ASSERT_EQ(run.Code, 1);
    EXPECT_NE(run.Err.find(path + ":5: "), std::string::npos) << run.Err;
}

// Both a path with nothing behind it and a directory end with code 1, the code for a file that is
// not a collection, and not with 74.
TEST_F(ScratchDir, MissingPathsAndDirectoriesAreNotCollectionFiles) {
    for (const std::string& path : {(dir_ / "absent.txt").string(), dir_.string()}) {
        const ScorerRun run = Score({path});
        EXPECT_EQ(run.Code, 1) << path;
        EXPECT_EQ(run.Err.rfind("tessaro-score: \"", 0), 0u) << run.Err;
    }
}

// A path that cannot even be looked at is an input/output error with the system's own reason,
// not a missing file.
TEST_F(ScratchDir, ALoopOfSymbolicLinksIsAnInputOutputErrorWithItsReason) {
    const std::string loop = (dir_ / "loop.txt").string();
    // The target is relative, so it is looked up in the link's own directory, where it names the
    // link itself. Following it never ends and the system gives up with ELOOP.
    fs::create_symlink("loop.txt", loop);
    const ScorerRun run = Score({loop});
    EXPECT_EQ(run.Code, ScoreCli::InputOutputError);
    // The expected text is built with the scorer's own quoting and the library's text for ELOOP,
    // so it holds for any scratch path and for the wording of the C library in use.
    EXPECT_EQ(run.Err, "tessaro-score: cannot read " + BayesU::QuotedText(loop) + ": " +
                           std::generic_category().message(ELOOP) + "\n");
    EXPECT_EQ(run.Out, "");
}

TEST(ScorerHelp, HelpAndVersionPrintToStandardOutputAndSucceed) {
    // The macro is joined to its neighbours by the compiler, so the build must define it as a
    // quoted string literal.
    const std::string version = "tessaro-score (Tessaro) " TESSARO_TEST_VERSION "\n";
    const std::vector<std::pair<std::vector<std::string>, std::string>> cases{
        {{"--help"}, ScoreCli::kUsage},
        {{"-h"}, ScoreCli::kUsage},
        {{"--version"}, version},
        // Neither needs a FILE, nor reads one that is given.
        {{"no-such-file.txt", "--version"}, version},
        {{"--counts", "--help"}, ScoreCli::kUsage},
    };
    for (const auto& [args, expected] : cases) {
        // front() needs at least one argument in each case. For the last two it names the first
        // argument, not the option that decides the output.
        SCOPED_TRACE(args.front());
        const ScorerRun run = Score(args);
        EXPECT_EQ(run.Code, 0);
        EXPECT_EQ(run.Out, expected);
        EXPECT_EQ(run.Err, "");
    }
    // The cases above compare the output with the same constant the scorer prints, so they would
    // pass with any text in it. These two lines check the text itself: how it begins, and that it
    // mentions --version.
    EXPECT_EQ(std::string(ScoreCli::kUsage).rfind("usage: tessaro-score FILE", 0), 0u);
    EXPECT_NE(std::string(ScoreCli::kUsage).find("--version"), std::string::npos);
}

// A file that opens but cannot be read is an input/output error, with the path and the
// system's reason, and nothing printed on the standard output.
TEST(ScorerInputOutput, AReadErrorExitsWith74) {
    // Reading the start of the process's own memory file fails with EIO on Linux.
    const std::string path = "/proc/self/mem";
    // For a path that doesn't exist this returns false without throwing, so the test is skipped on
    // systems without such a file instead of failing there.
    if (!fs::is_regular_file(path)) {
        GTEST_SKIP() << "no " << path << " here";
    }
    const ScorerRun run = Score({path});
    EXPECT_EQ(run.Code, ScoreCli::InputOutputError);
    EXPECT_NE(run.Err.find(path), std::string::npos) << run.Err;
    EXPECT_NE(run.Err.find(std::generic_category().message(EIO)), std::string::npos) << run.Err;
    EXPECT_EQ(run.Out, "");
}

TEST_F(ScratchDir, AnUnreadableFileExitsWith74) {
    const std::string path = write("locked.txt", "{a|b}\nx = 1\nx = 2\n[a]\nx = 1\n");
    fs::permissions(path, fs::perms::none);
    // Declared outside the block, so the result outlives the scope object and can be checked after
    // it is gone.
    ScorerRun run{};
    {
        // Permission bits don't stop root, so under root the file would be read in spite of them.
        // The braces keep the other identity to the run alone: it ends before the permissions are
        // set back and the results are checked.
        const TestSupport::UnprivilegedScope unprivileged;
        if (!unprivileged.Unprivileged()) {
            GTEST_SKIP() << "root cannot act as another user here";
        }
        run = Score({path});
    }
    fs::permissions(path, fs::perms::owner_all);
    EXPECT_EQ(run.Code, ScoreCli::InputOutputError);
    EXPECT_NE(run.Err.find(std::generic_category().message(EACCES)), std::string::npos) << run.Err;
}

// A stream buffer that takes nothing, like a full disk.
class RefusingBuffer : public std::streambuf {
  protected:
    // The buffer has no room of its own, so each single character lands here, and returning eof
    // reports it as not written. Strings come through xsputn below, where 0 means none was taken.
    // Either way the stream goes into a failed state, which is what FinishOutput has to notice.
    int_type overflow(int_type) override { return traits_type::eof(); }
    std::streamsize xsputn(const char*, std::streamsize) override { return 0; }
};

TEST(ScorerInputOutput, OutputThatCannotBeWrittenExitsWith74) {
    RefusingBuffer refusing;
    std::ostream out(&refusing);
    std::ostringstream err;
    // RunScorer doesn't look at the state of the stream when it is done, so its code is still Ok
    // even though nothing was written. A caller that skipped FinishOutput would report success.
    const int code = RunScorer({kSkyWind}, out, err);
    EXPECT_EQ(code, ScoreCli::Ok) << "the run itself printed its table";
    EXPECT_EQ(ScoreCli::FinishOutput(code, out, err), ScoreCli::InputOutputError);
    // The message ends without a reason, because this buffer keeps no system error. A
    // DescriptorOutput on a full device does, and there the reason is added.
    EXPECT_EQ(err.str(), "tessaro-score: cannot write the output\n");
}

TEST(ScorerInputOutput, WrittenOutputKeepsTheExitCode) {
    std::ostringstream out;
    std::ostringstream err;
    // With sound streams the code passes through unchanged, whether it means success or failure,
    // and no message is added to the one the run has already given.
    for (const int code : {0, 1, 2, 3, 64}) {
        EXPECT_EQ(ScoreCli::FinishOutput(code, out, err), code);
    }
    EXPECT_EQ(err.str(), "");
}

// JSON strings escape what JSON demands, and leave UTF-8 as it is.
TEST_F(ScratchDir, JsonEscapesQuotesBackslashesAndControlCharacters) {
    // The literals are split after \x01 because a hex escape takes as many hex digits as follow:
    // with the b directly behind it, the compiler would read the single byte 0x1B instead of the
    // byte 1 and a letter.
    const std::string path = write("odd.txt", "{ say \"hi\" | back\\slash }\n"
                                              "tab\there = a\x01"
                                              "b\n"
                                              "tab\there = gr\xC3\xBC\xC3\x9F\n"
                                              "[say \"hi\"]\n"
                                              "tab\there = a\x01"
                                              "b\n");
    const ScorerRun run = Score({path, "--counts", "--format", "json"});
    ASSERT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find(R"({"result": "say \"hi\"", "count": 1})"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find(R"({"result": "back\\slash", "count": 0})"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find(R"("valueSet": "tab\there", "value": "a\u0001b")"), std::string::npos)
        << run.Out;
    EXPECT_NE(run.Out.find("\"value\": \"gr\xC3\xBC\xC3\x9F\""), std::string::npos) << run.Out;

    // The score table is checked as well, because there the names appear in other places: the set
    // in the list of columns and the result at the head of its row.
    const ScorerRun table = Score({path, "--format", "json"});
    ASSERT_EQ(table.Code, 0) << table.Err;
    EXPECT_NE(table.Out.find(R"("columns": ["Result", "tab\there", "Probability"])"),
              std::string::npos)
        << table.Out;
    EXPECT_NE(table.Out.find(R"("result": "say \"hi\"")"), std::string::npos) << table.Out;
}

// Columns line up by characters, not bytes, so names with accents keep the table straight.
TEST_F(ScratchDir, TextTableAlignsNonAsciiNames) {
    // Split after \xA4 for the same reason as above: the d that follows is a hex digit and would
    // be read as part of the escape.
    const std::string path = write("weather.txt", "{ ja | nej }\n"
                                                  "v\xC3\xA4"
                                                  "der = sol\n"
                                                  "v\xC3\xA4"
                                                  "der = regn\n"
                                                  "vind = lugn\n"
                                                  "vind = storm\n"
                                                  "[ja]\nv\xC3\xA4"
                                                  "der = sol\nvind = lugn\n"
                                                  "[nej]\nv\xC3\xA4"
                                                  "der = regn\nvind = lugn\n");
    const ScorerRun run = Score({path});
    ASSERT_EQ(run.Code, 0) << run.Err;
    // The heading has 5 characters in 6 bytes. Its column is 9 wide, from "1 * 1 / 1", so 4 blanks
    // of padding and 2 between the columns make 6; counting bytes would give 5 and shift vind to
    // the left. The case of nej has regn, not the chosen sol, so its product is 0.
    EXPECT_EQ(run.Out, "Result  v\xC3\xA4"
                       "der      vind       Probability\n"
                       "ja      1 * 1 / 1  1 * 1 / 1  1\n"
                       "nej     1 * 0 / 1  1 * 1 / 1  0\n");
}

} // namespace
