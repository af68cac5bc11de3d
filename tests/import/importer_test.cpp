#include "importer.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using ImportCli::RunImporter;

struct ImporterRun {
    int code;
    std::string out;
    std::string err;
};

ImporterRun import(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = RunImporter(args, out, err);
    return {code, out.str(), err.str()};
}

std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kTable = "outlook,play\nsunny,no\nrain,yes\n,no\n";
const std::string kCollection = "// days.csv, imported by tessaro-import: 2 cases, results from "
                                "column \"play\", 1 row with a missing value left out\n"
                                "{ no | yes }\noutlook = sunny\noutlook = rain\n"
                                "[no]\noutlook = sunny\n[yes]\noutlook = rain\n";

class Importer : public TestSupport::ScratchDir {};

TEST_F(Importer, WritesBesideTheTableAndSaysWhatItLeftOut) {
    const std::string table = write("days.csv", kTable);
    const ImporterRun run = import({table});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.out, "");
    const std::string output = (dir_ / "days.tessaro").string();
    EXPECT_EQ(run.err, "tessaro-import: 1 row with a missing value left out (line 4)\n"
                       "tessaro-import: wrote " +
                           output + ": 2 cases, 1 value set, 2 results\n");
    EXPECT_EQ(readFile(output), kCollection);
}

TEST_F(Importer, WritesToStandardOutputOrANamedFile) {
    const std::string table = write("days.csv", kTable);
    const ImporterRun toOut = import({table, "--output", "-"});
    EXPECT_EQ(toOut.code, 0);
    EXPECT_EQ(toOut.out, kCollection);

    const std::string named = (dir_ / "other.txt").string();
    const ImporterRun toFile = import({"--output=" + named, table});
    EXPECT_EQ(toFile.code, 0) << toFile.err;
    EXPECT_EQ(readFile(named), kCollection);
    EXPECT_FALSE(fs::exists(dir_ / "days.tessaro"));
}

TEST_F(Importer, ARefusedTableNamesFileAndLineAndLeavesAnEarlierCollectionAlone) {
    const std::string table = write("days.csv", "outlook,play\nsunny,no\nrain\n");
    const std::string earlier = write("days.tessaro", "earlier");
    const ImporterRun run = import({table});
    EXPECT_EQ(run.code, 1);
    EXPECT_EQ(run.err, "tessaro-import: " + table + ":3: 1 field, but the header has 2 columns\n");
    EXPECT_EQ(readFile(earlier), "earlier");

    const std::string oneResult = write("one.csv", "outlook,play\nsunny,no\nrain,no\n");
    const ImporterRun whole = import({oneResult});
    EXPECT_EQ(whole.code, 1);
    EXPECT_EQ(whole.err, "tessaro-import: " + oneResult +
                             ": the result column \"play\" holds 1 result; a collection needs at "
                             "least two\n");
}

TEST_F(Importer, InputAndOutputErrorsNameThePathAndTheReason) {
    const std::string missing = (dir_ / "missing.csv").string();
    const ImporterRun unread = import({missing});
    EXPECT_EQ(unread.code, 74);
    EXPECT_EQ(unread.err, "tessaro-import: " + missing + ": No such file or directory\n");

    const std::string table = write("days.csv", kTable);
    const std::string nowhere = (dir_ / "no-such-folder" / "days.tessaro").string();
    const ImporterRun unwritten = import({table, "--output", nowhere});
    EXPECT_EQ(unwritten.code, 74);
    EXPECT_EQ(unwritten.err, "tessaro-import: " + nowhere + ": No such file or directory\n");

    const ImporterRun folder = import({dir_.string()});
    EXPECT_EQ(folder.code, 74);
    EXPECT_NE(folder.err.find(dir_.string()), std::string::npos) << folder.err;
}

struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string reason;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

class ImporterUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ImporterUsage, IsRefusedInOneLineWithAPointerToTheHelp) {
    const ImporterRun run = import(GetParam().args);
    EXPECT_EQ(run.code, 64);
    EXPECT_EQ(run.err, "tessaro-import: " + GetParam().reason + "\nTry 'tessaro-import --help'.\n");
    EXPECT_EQ(run.out, "");
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ImporterUsage,
    ::testing::Values(
        UsageCase{"no_table", {}, "no TABLE given"},
        UsageCase{"two_tables", {"a.csv", "b.csv"}, "only one TABLE may be given"},
        UsageCase{"unknown_option", {"a.csv", "--format"}, "unknown option \"--format\""},
        UsageCase{"option_without_value", {"a.csv", "--result"}, "--result needs a value"},
        UsageCase{"empty_result", {"a.csv", "--result="}, "--result needs a column name"},
        UsageCase{"bad_separator",
                  {"a.csv", "--separator", "|"},
                  "the separator is \",\", \";\" or \"tab\", not \"|\""}));

TEST_F(Importer, RefusesToReplaceTheTableOrToSplitAnArffTable) {
    const std::string table = write("days.tessaro", kTable);
    const ImporterRun replace = import({table});
    EXPECT_EQ(replace.code, 64);
    EXPECT_EQ(readFile(table), kTable);

    const std::string arff = write("days.arff", "@relation r\n");
    const ImporterRun separator = import({arff, "--separator", ";"});
    EXPECT_EQ(separator.code, 64);
    EXPECT_EQ(separator.err,
              "tessaro-import: --separator is for CSV tables, and " + arff + " is an ARFF table\n");
}

TEST_F(Importer, SeparatorAndOptionsAfterTheTable) {
    const std::string table = write("days.csv", "day;outlook;play\n1;sunny;no\n2;rain;yes\n");
    const ImporterRun ok = import(
        {table, "--skip-column", "DAY", "--separator=;", "--result", "Outlook", "--output=-"});
    EXPECT_EQ(ok.code, 0) << ok.err;
    EXPECT_NE(ok.out.find("{ sunny | rain }\nplay = no\nplay = yes\n[sunny]\nplay = no\n"),
              std::string::npos)
        << ok.out;
    EXPECT_EQ(ok.out.find("day ="), std::string::npos);
}

TEST_F(Importer, HintsAtAColumnThatNumbersTheRows) {
    const std::string example = std::string(TESSARO_SOURCE_DIR) + "/examples/play-tennis.csv";
    const ImporterRun run = import({example, "--output", "-"});
    EXPECT_EQ(run.code, 0);
    EXPECT_EQ(run.err, "tessaro-import: note: every row has a value of its own in column \"day\"; "
                       "--skip-column leaves it out\n"
                       "tessaro-import: note: column \"day\" binned: \"< 6\", \"6 to < 10\", \"10 "
                       "or more\"\n");
    EXPECT_EQ(import({example, "--output", "-", "--skip-column", "day"}).err, "");
}

TEST(ImporterHelp, PrintsTheUsage) {
    const ImporterRun run = import({"--help"});
    EXPECT_EQ(run.code, 0);
    EXPECT_TRUE(run.out.starts_with("usage: tessaro-import TABLE")) << run.out;
}

} // namespace
