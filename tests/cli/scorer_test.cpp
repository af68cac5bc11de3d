#include "scorer.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ScoreCli::RunScorer;

const std::string kSkyWind = std::string(TESSARO_SOURCE_DIR) + "/examples/sky-wind.txt";

struct ScorerRun {
    int code;
    std::string out;
    std::string err;
};

ScorerRun score(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunScorer(args, out, err);
    return {code, out.str(), err.str()};
}

using TestSupport::ScratchDir;

TEST(ScorerTable, DefaultChoicesAsText) {
    const ScorerRun run = score({kSkyWind});
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Result  sky        wind       Probability\n"
                       "go      1 * 1 / 1  1 * 1 / 1  1\n"
                       "stay    1 * 1 / 2  1 * 1 / 2  0.25\n");
    EXPECT_EQ(run.err, "");
}

struct FormatCase {
    const char* name;
    std::vector<std::string> options;
    std::string expected;
};

class ScorerFormats : public ::testing::TestWithParam<FormatCase> {};

TEST_P(ScorerFormats, PrintsTheTableForTheChoices) {
    std::vector<std::string> args{kSkyWind};
    args.insert(args.end(), GetParam().options.begin(), GetParam().options.end());
    const ScorerRun run = score(args);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ScorerFormats,
    ::testing::Values(
        FormatCase{"csv_default",
                   {"--format", "csv"},
                   "Result,sky,wind,Probability\r\ngo,1 * 1 / 1,1 * 1 / 1,1\r\n"
                   "stay,1 * 1 / 2,1 * 1 / 2,0.25\r\n"},
        FormatCase{"sky_rated_2",
                   {"--rate", "sky=2", "--format=csv"},
                   "Result,sky,wind,Probability\r\ngo,2 * 1 / 1,1 * 1 / 1,2\r\n"
                   "stay,2 * 1 / 2,1 * 1 / 2,0.5\r\n"},
        FormatCase{"sky_left_out",
                   {"--rate", "sky=0", "--format", "csv"},
                   "Result,wind,Probability\r\ngo,1 * 1 / 1,1\r\nstay,1 * 1 / 2,0.5\r\n"},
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
            "\"none\": 2}\n  ]\n}\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(ScorerTable, CsvQuotesFieldsThatNeedIt) {
    const std::string path = (fs::temp_directory_path() / "tessaro-cli-quotes.txt").string();
    std::ofstream(path, std::ios::binary) << "{ \"yes\" | no, really }\n"
                                             "a,b = x\na,b = y\n[\"yes\"]\na,b = x\n";
    const ScorerRun run = score({path, "--format", "csv"});
    fs::remove(path);
    EXPECT_EQ(run.code, 0) << run.err;
    EXPECT_EQ(run.out, "Result,\"a,b\",Probability\r\n\"\"\"yes\"\"\",1 * 1 / 1,1\r\n"
                       "\"no, really\",1 * 0 / 0,1\r\n");
}

struct FailureCase {
    const char* name;
    std::string file; // written to the scratch directory unless empty
    std::vector<std::string> options;
    int code;
    std::string err; // the beginning of what goes to stderr
};

class ScorerFailures : public ScratchDir, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(ScorerFailures, ExitsWithTheCodeAndMessage) {
    const FailureCase& c = GetParam();
    std::vector<std::string> args;
    if (!c.file.empty()) {
        args.push_back(write("zoo.txt", c.file));
    }
    args.insert(args.end(), c.options.begin(), c.options.end());
    const ScorerRun run = score(args);
    EXPECT_EQ(run.code, c.code);
    EXPECT_EQ(run.err.substr(0, c.err.size()), c.err) << run.err;
    EXPECT_EQ(run.out, "");
}

const std::string kGood = "{a|b}\nx = 1\nx = 2\n[a]\nx = 1\n";

INSTANTIATE_TEST_SUITE_P(
    Cases, ScorerFailures,
    ::testing::Values(
        FailureCase{"syntax",
                    "{a|b}\nx = 1\n[a]\n[b]\n",
                    {},
                    1,
                    "\"zoo.txt\" is not a correct collection file.\n"},
        FailureCase{"semantics",
                    "{a|b}\nx = 1\n[a]\nx = 1\n",
                    {},
                    2,
                    "\"zoo.txt\" does not contain a semantically correct collection.\n"},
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
                    "\"zoo.txt\" is not a correct collection file.\n"},
        FailureCase{"rating_out_of_range",
                    kGood,
                    {"--rate", "x=3"},
                    64,
                    "tessaro-score: a rating is 0, 1 or 2, not \"3\""},
        FailureCase{"choice_without_equals",
                    kGood,
                    {"--choose", "x"},
                    64,
                    "tessaro-score: --choose takes NAME=VALUE"},
        FailureCase{"unknown_format",
                    kGood,
                    {"--format", "xml"},
                    64,
                    "tessaro-score: unknown format \"xml\""},
        FailureCase{"unknown_option",
                    kGood,
                    {"--verbose"},
                    64,
                    "tessaro-score: unknown option \"--verbose\""},
        FailureCase{
            "missing_option_value", kGood, {"--rate"}, 64, "tessaro-score: --rate needs a value"},
        FailureCase{
            "two_files", kGood, {"other.txt"}, 64, "tessaro-score: only one FILE may be given"},
        FailureCase{"no_file", "", {}, 64, "tessaro-score: no FILE given"},
        FailureCase{"explain_unknown_result",
                    kGood,
                    {"--explain=c"},
                    3,
                    "tessaro-score: --explain: there is no result \"c\""},
        FailureCase{"two_kinds_of_output",
                    kGood,
                    {"--self-check", "--shares"},
                    64,
                    "tessaro-score: --shares, --counts, --explain and --self-check exclude"},
        FailureCase{"self_check_of_a_bad_collection",
                    "{a|b}\nx = 1\n[a]\nx = 1\n",
                    {"--self-check"},
                    2,
                    "\"zoo.txt\" does not contain a semantically correct collection.\n"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ScratchDir, DetailLineSaysWhereAndWhy) {
    const std::string path = write("zoo.txt", "{a|b}\nx = 1\n[a]\nx = 1\n");
    const ScorerRun run = score({path});
    ASSERT_EQ(run.code, 2);
    const auto firstLineEnd = run.err.find('\n');
    const std::string detail = run.err.substr(firstLineEnd + 1);
    EXPECT_EQ(detail.rfind(path + ": ", 0), 0u) << detail;
    EXPECT_NE(detail.find("\"x\""), std::string::npos) << detail;
}

TEST_F(ScratchDir, SyntaxDetailNamesTheLine) {
    const std::string path = write("zoo.txt", "// comment\n{a|b}\nx = 1\n[a]\n[b]\n");
    const ScorerRun run = score({path});
    ASSERT_EQ(run.code, 1);
    EXPECT_NE(run.err.find(path + ":5: "), std::string::npos) << run.err;
}

TEST_F(ScratchDir, MissingPathsAndDirectoriesAreNotCollectionFiles) {
    for (const std::string& path : {(dir_ / "absent.txt").string(), dir_.string()}) {
        const ScorerRun run = score({path});
        EXPECT_EQ(run.code, 1) << path;
        EXPECT_EQ(run.err.rfind("\"", 0), 0u) << run.err;
    }
}

TEST(ScorerHelp, PrintsUsageAndSucceeds) {
    const ScorerRun run = score({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out.rfind("usage: tessaro-score FILE", 0), 0u);
}

} // namespace
