/*
 * Runs the command-line importer with argument lists and checks its exit code, standard output,
 * standard error and the files it leaves behind. Tables are written into a scratch folder, apart
 * from an example taken from the source tree. The codes expected are 0 for success, 1 for a
 * refused table, 64 for wrong usage and 74 for input or output errors. Two parameterized suites
 * cover the command line: one for arguments that are refused, and one for options that shape the
 * values. The shared tables and their expected texts stand as constants before the tests that use
 * them, and a change to a table changes the counts and line numbers in those texts.
 */
#include "importer.h"
#include "importer_run.h"
#include "scratch_dir.h"
#include "source_tree.h"
#include "unprivileged.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

using TestSupport::Import;
using TestSupport::ImporterRun;

// Binary mode keeps line ends as they are in the file. A file that cannot be opened reads as an
// empty string, so a missing output shows up as a failed comparison and not as an error of its
// own.
std::string readFile(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

const std::string kTable = "outlook,play\nsunny,no\nrain,yes\n,no\nrain,\n";
// What kTable gives by default. The first line names the table without its folder, so a test that
// compares with this has to write the table as "days.csv".
const std::string kCollection = "// days.csv, imported by tessaro-import: 3 cases, results from "
                                "column \"play\", missing cells as \"missing\", 1 row without "
                                "a result left out\n// missing cells: missing\n"
                                "{ no | yes }\noutlook = sunny\noutlook = rain\noutlook = missing\n"
                                "[no]\noutlook = sunny\n[yes]\noutlook = rain\n"
                                "[no]\noutlook = missing\n";

// The base class supplies the scratch folder dir_ and write(), whose return value the tests hand
// to the importer as the table's path.
class Importer : public TestSupport::ScratchDir {};

TEST_F(Importer, WritesBesideTheTableAndSaysWhatItLeftOut) {
    const std::string table = write("days.csv", kTable);
    const ImporterRun run = Import({table});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Out, "");
    const std::string output = (dir_ / "days.tessaro").string();
    // The messages go to standard error, rows left out first, and standard output stays empty when
    // the collection goes to a file.
    EXPECT_EQ(run.Err, "tessaro-import: 1 row without a result left out (line 5)\n"
                       "tessaro-import: wrote " +
                           output + ": 3 cases, 1 value set, 2 results\n");
    EXPECT_EQ(readFile(output), kCollection);

    const ImporterRun dropping = Import({table, "--drop-missing"});
    EXPECT_EQ(dropping.Err, "tessaro-import: 2 rows with a missing value left out (lines 4, 5)\n"
                            "tessaro-import: wrote " +
                                output + ": 2 cases, 1 value set, 2 results\n");
    EXPECT_EQ(readFile(output), "// days.csv, imported by tessaro-import: 2 cases, results from "
                                "column \"play\", 2 rows with a missing value left out\n"
                                "{ no | yes }\noutlook = sunny\noutlook = rain\n"
                                "[no]\noutlook = sunny\n[yes]\noutlook = rain\n");
}

// Covers both spellings of an option, with its value as the next argument and after "=", as well
// as an option that stands before the table.
TEST_F(Importer, WritesToStandardOutputOrANamedFile) {
    const std::string table = write("days.csv", kTable);
    const ImporterRun toOut = Import({table, "--output", "-"});
    EXPECT_EQ(toOut.Code, 0);
    EXPECT_EQ(toOut.Out, kCollection);

    const std::string named = (dir_ / "other.txt").string();
    const ImporterRun toFile = Import({"--output=" + named, table});
    EXPECT_EQ(toFile.Code, 0) << toFile.Err;
    EXPECT_EQ(readFile(named), kCollection);
    // Checked after both runs: neither "-" nor a named file may also leave a collection beside the
    // table.
    EXPECT_FALSE(fs::exists(dir_ / "days.tessaro"));
}

TEST_F(Importer, ARefusedTableNamesFileAndLineAndLeavesAnEarlierCollectionAlone) {
    const std::string table = write("days.csv", "outlook,play\nsunny,no\nrain\n");
    // Stands where the import would write by default, so that a refused table would show if the
    // output were opened or emptied before the table was found good.
    const std::string earlier = write("days.tessaro", "earlier");
    const ImporterRun run = Import({table});
    EXPECT_EQ(run.Code, 1);
    EXPECT_EQ(run.Err, "tessaro-import: " + table + ":3: 1 field, but the header has 2 columns\n");
    EXPECT_EQ(readFile(earlier), "earlier");

    const std::string oneResult = write("one.csv", "outlook,play\nsunny,no\nrain,no\n");
    const ImporterRun whole = Import({oneResult});
    EXPECT_EQ(whole.Code, 1);
    EXPECT_EQ(whole.Err, "tessaro-import: " + oneResult +
                             ": the result column \"play\" holds 1 result; a collection needs at "
                             "least two\n");
}

// A file name with control characters, such as one that would set a terminal's title, is
// written with escapes in every message, as the scorer writes it.
TEST_F(Importer, NamesFilesWithTheirControlCharactersEscaped) {
    // Holds an escape character (1Bh) and a bell (07h) as real bytes of the file name. The doubled
    // backslashes in the next constant make the visible text "\x1B" and "\x07" that a message has
    // to show in their place.
    const std::string odd = "f\x1B]0;t\x07";
    const std::string shown = (dir_ / "f\\x1B]0;t\\x07").string();
    const std::string ragged = write(odd + ".csv", "outlook,play\nsunny,no\nrain\n");
    const ImporterRun refused = Import({ragged});
    EXPECT_EQ(refused.Code, 1);
    EXPECT_EQ(refused.Err,
              "tessaro-import: " + shown + ".csv:3: 1 field, but the header has 2 columns\n");

    // This file is not written, so the escaping is also checked in a message about a file that
    // cannot be opened, besides the refusal above and the report of success below.
    const ImporterRun missing = Import({(dir_ / (odd + ".arff")).string()});
    EXPECT_EQ(missing.Code, 74);
    EXPECT_EQ(missing.Err, "tessaro-import: " + shown + ".arff: No such file or directory\n");

    // The output's path is derived from the table's and carries the same control characters, so it
    // has to be escaped as well.
    const std::string table = write(odd + "2.csv", kTable);
    const ImporterRun written = Import({table});
    EXPECT_EQ(written.Code, 0);
    EXPECT_EQ(written.Err, "tessaro-import: 1 row without a result left out (line 5)\n"
                           "tessaro-import: wrote " +
                               shown + "2.tessaro: 3 cases, 1 value set, 2 results\n");
}

TEST_F(Importer, InputAndOutputErrorsNameThePathAndTheReason) {
    const std::string missing = (dir_ / "missing.csv").string();
    const ImporterRun unread = Import({missing});
    EXPECT_EQ(unread.Code, 74);
    EXPECT_EQ(unread.Err, "tessaro-import: " + missing + ": No such file or directory\n");

    const std::string table = write("days.csv", kTable);
    // The table itself can be read and imported here. What fails is creating the output in a
    // folder that does not exist, so the message has to name the output's path and not the
    // table's.
    const std::string nowhere = (dir_ / "no-such-folder" / "days.tessaro").string();
    const ImporterRun unwritten = Import({table, "--output", nowhere});
    EXPECT_EQ(unwritten.Code, 74);
    EXPECT_EQ(unwritten.Err, "tessaro-import: " + nowhere + ": No such file or directory\n");

    // Given a folder as the table, the test asks for the exit code and for the path somewhere in
    // the message; it leaves the wording of the reason open.
    const ImporterRun folder = Import({dir_.string()});
    EXPECT_EQ(folder.Code, 74);
    EXPECT_NE(folder.Err.find(dir_.string()), std::string::npos) << folder.Err;
}

// One command line that has to be refused; the reason is the part of the message between the
// program's name and the pointer to the help.
struct UsageCase {
    const char* name;
    std::vector<std::string> args;
    std::string reason;
};

void PrintTo(const UsageCase& c, std::ostream* os) {
    *os << c.name;
}

// Needs no scratch folder. The tests never write the a.csv that they name, so code 64 instead of
// 74 shows that the arguments are judged before the table is opened.
class ImporterUsage : public ::testing::TestWithParam<UsageCase> {};

TEST_P(ImporterUsage, IsRefusedInOneLineWithAPointerToTheHelp) {
    const ImporterRun run = Import(GetParam().args);
    EXPECT_EQ(run.Code, 64);
    EXPECT_EQ(run.Err, "tessaro-import: " + GetParam().reason + "\nTry 'tessaro-import --help'.\n");
    EXPECT_EQ(run.Out, "");
}

// The bin counts 1 and 1001 lie just outside the range from 2 to 1000, and "3x" shows that the
// whole text has to be a number. In "--cut=length=a" the option ends at the first "=", which
// leaves "length=a" as its value, and that is split again into column and cuts. An option that
// takes no value is not recognised with one, so "--equal-width=3" is reported whole as unknown.
// Other cases pair options that contradict each other, such as --drop-missing with --missing-as.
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
                  "the separator is \",\", \";\" or \"tab\", not \"|\""},
        UsageCase{
            "one_bin", {"a.csv", "--bins", "1"}, "--bins needs a number from 2 to 1000, not \"1\""},
        UsageCase{"too_many_bins",
                  {"a.csv", "--bins=1001"},
                  "--bins needs a number from 2 to 1000, not \"1001\""},
        UsageCase{"bins_not_a_number",
                  {"a.csv", "--bins", "3x"},
                  "--bins needs a number from 2 to 1000, not \"3x\""},
        UsageCase{"cut_without_cuts",
                  {"a.csv", "--cut", "length"},
                  "--cut needs COLUMN=CUTS, such as --cut length=2.5,4.9"},
        UsageCase{"cut_without_column",
                  {"a.csv", "--cut", "=2.5"},
                  "--cut needs COLUMN=CUTS, such as --cut length=2.5,4.9"},
        UsageCase{"cuts_that_fall",
                  {"a.csv", "--cut", "length=5,4"},
                  "--cut \"length=5,4\": the cut points must rise"},
        UsageCase{"cut_that_is_no_number",
                  {"a.csv", "--cut=length=a"},
                  "--cut \"length=a\": \"a\" is not a number"},
        UsageCase{"unknown_encoding",
                  {"a.csv", "--encoding", "latin1"},
                  "the encoding is utf-8 or windows-1252, not \"latin1\""},
        UsageCase{"empty_missing_value", {"a.csv", "--missing-as="}, "--missing-as needs a text"},
        UsageCase{"empty_missing_marker",
                  {"a.csv", "--missing-marker", ""},
                  "--missing-marker needs a text"},
        UsageCase{
            "no_bins_without_column", {"a.csv", "--no-bins="}, "--no-bins needs a column name"},
        UsageCase{"unknown_binning",
                  {"a.csv", "--binning", "quantile"},
                  "--binning is frequency, width or entropy, not \"quantile\""},
        UsageCase{"entropy_takes_no_count",
                  {"a.csv", "--binning=entropy", "--bins", "4"},
                  "--bins is for intervals by frequency or width; cut points by the results "
                  "find their own number"},
        UsageCase{"two_binnings",
                  {"a.csv", "--equal-width", "--binning", "entropy"},
                  "--equal-width and --binning ask for two binnings"},
        UsageCase{"missing_as_and_drop_missing",
                  {"a.csv", "--drop-missing", "--missing-as", "x"},
                  "--missing-as keeps the rows that --drop-missing leaves out"},
        UsageCase{"equal_width_takes_no_value",
                  {"a.csv", "--equal-width=3"},
                  "unknown option \"--equal-width=3\""}));

TEST_F(Importer, RefusesToReplaceTheTableOrToSplitAnArffTable) {
    // The table already has the extension of a collection, so its default output path is the table
    // itself. The import has to refuse before it opens that path for writing, and the content is
    // read back to prove it.
    const std::string table = write("days.tessaro", kTable);
    const ImporterRun replace = Import({table});
    EXPECT_EQ(replace.Code, 64);
    EXPECT_EQ(readFile(table), kTable);

    // One header line is no complete table, yet the code is 64 and not 1: the option is refused
    // for the kind of table before the content counts.
    const std::string arff = write("days.arff", "@relation r\n");
    const ImporterRun separator = Import({arff, "--separator", ";"});
    EXPECT_EQ(separator.Code, 64);
    EXPECT_EQ(separator.Err,
              "tessaro-import: --separator is for CSV tables, and " + arff + " is an ARFF table\n");
}

TEST_F(Importer, SeparatorAndOptionsAfterTheTable) {
    // With Outlook as the result, the former result "play" becomes a value set. "DAY" and
    // "Outlook" are matched without regard to letter case.
    const std::string table = write("days.csv", "day;outlook;play\n1;sunny;no\n2;rain;yes\n");
    const ImporterRun ok = Import(
        {table, "--skip-column", "DAY", "--separator=;", "--result", "Outlook", "--output=-"});
    EXPECT_EQ(ok.Code, 0) << ok.Err;
    // The searched text runs from the results through the definitions to the first case, so it
    // also shows that nothing of the skipped column stands between them.
    EXPECT_NE(ok.Out.find("{ sunny | rain }\nplay = no\nplay = yes\n[sunny]\nplay = no\n"),
              std::string::npos)
        << ok.Out;
    EXPECT_EQ(ok.Out.find("day ="), std::string::npos);
}

// The manual's example as an ordinary user runs it on the installed examples, whose folder they
// may not write to: the collection goes where --output says; without it, it would go beside the
// table, which is refused with the path and the reason.
TEST_F(Importer, ManualsExampleWorksForAnOrdinaryUserOnAReadOnlyFolder) {
    // Folders, files and permissions are prepared before the test gives up its privileges, since
    // an ordinary user might not be able to set them up afterwards.
    const fs::path examples = dir_ / "examples";
    const fs::path mine = dir_ / "mine";
    fs::create_directories(examples);
    fs::create_directories(mine);
    fs::copy_file(TestSupport::SourceDir() + "/examples/play-tennis.csv",
                  examples / "play-tennis.csv");
    // Another user needs the execute permission on the outer folder to reach anything below it,
    // even a folder that is itself open to all.
    fs::permissions(dir_, fs::perms::others_exec, fs::perm_options::add);
    // Read and execute for everyone and write for no one: the table can be opened, but no file can
    // be created beside it.
    fs::permissions(examples, fs::perms::owner_read | fs::perms::owner_exec |
                                  fs::perms::group_read | fs::perms::group_exec |
                                  fs::perms::others_read | fs::perms::others_exec);
    fs::permissions(mine, fs::perms::all);
    const std::string table = (examples / "play-tennis.csv").string();
    const std::string output = (mine / "play-tennis.tessaro").string();

    const TestSupport::UnprivilegedScope unprivileged;
    // Permission bits do not hold root back, so as root the last import would succeed and the
    // check for "Permission denied" would fail. The test is skipped when it cannot run as an
    // ordinary user.
    if (!unprivileged.Unprivileged()) {
        GTEST_SKIP() << "root that cannot act as another user";
    }
    const ImporterRun run = Import({table, "--skip-column", "day", "--output", output});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The day column is skipped, so standard error holds the report alone, without a note about
    // that column.
    EXPECT_EQ(run.Err, "tessaro-import: wrote " + output + ": 14 cases, 4 value sets, 2 results\n");
    EXPECT_TRUE(readFile(output).starts_with("// play-tennis.csv, imported by tessaro-import: 14 "
                                             "cases"));

    // The same import without --output, which then picks a path beside the table and fails there.
    // The message names the collection that could not be created.
    const ImporterRun beside = Import({table, "--skip-column", "day"});
    EXPECT_EQ(beside.Code, ImportCli::InputOutputError);
    EXPECT_EQ(beside.Err, "tessaro-import: " + (examples / "play-tennis.tessaro").string() +
                              ": Permission denied\n");
}

// The day numbers tell nothing about the results, so the cut points by the results leave them
// out; binned by frequency, they earn a hint.
TEST_F(Importer, HintsAtAColumnThatNumbersTheRows) {
    // Read straight from the source tree. The runs below send the collection to standard output,
    // so no file is written beside the example.
    const std::string example = TestSupport::SourceDir() + "/examples/play-tennis.csv";
    const ImporterRun run = Import({example, "--output", "-"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_EQ(run.Err, "tessaro-import: note: column \"day\" is left out: the results do not "
                       "change with its numbers enough to cut them, so it tells nothing about "
                       "them (--bins or --cut bins it all the same)\n");
    EXPECT_EQ(run.Out.find("day ="), std::string::npos);
    // Asking for a number of bins turns off the cuts by the results, so the column stays in. The
    // importer then says two things about it: that its values are all different, and which
    // intervals it was given.
    const ImporterRun binned = Import({example, "--output", "-", "--bins", "3"});
    EXPECT_EQ(binned.Err,
              "tessaro-import: note: every row has a value of its own in column \"day\"; "
              "--skip-column leaves it out\n"
              "tessaro-import: note: column \"day\" binned: \"< 6\", \"6 to < 10\", \"10 "
              "or more\"\n");
    // With the column skipped there is nothing left to note, and a collection sent to standard
    // output gets no "wrote" line, so standard error is empty.
    EXPECT_EQ(Import({example, "--output", "-", "--skip-column", "day"}).Err, "");
}

// A table with a number column, a missing marker's text, a missing result and a missing
// number, for the options that change how it comes in.
const std::string kLengths = "length,wind,kind\n"
                             "4.4,calm,a\n5.1,NA,a\n5.8,storm,?\n6.0,calm,b\n"
                             "6.3,storm,b\n,calm,a\n7.7,calm,b\n";
// The bytes DF and FC are letters in Windows-1252 but do not form UTF-8 here. The literal is split
// after "\xDF" because the "e" that follows is a hex digit and would be taken into the escape.
const std::string kExcel = "Stra\xDF"
                           "e,kind\nM\xFC"
                           "hlweg,a\nAu,b\n";

// The collection's first lines up to its first case: how the options shaped the values.
std::string Head(const std::string& collection) {
    // A case starts with a line that begins with "[", and a value set's name cannot begin with it,
    // so the first "\n[" is the start of the first case. The line break is kept, hence the + 1. A
    // refused import has no such line and gives back its empty output.
    const std::size_t cases = collection.find("\n[");
    return cases == std::string::npos ? collection : collection.substr(0, cases + 1);
}

// One table with the options to import it with, and what should come of it.
struct OptionCase {
    const char* name;
    std::string table;
    std::vector<std::string> args;
    int code;
    std::string head; // the collection up to its first case; empty when refused
    std::string err;  // "TABLE" stands for the table's path
};

void PrintTo(const OptionCase& c, std::ostream* os) {
    *os << c.name;
}

// Takes the parameter through WithParamInterface because ScratchDir already is a GoogleTest
// fixture; TestWithParam would bring in that base a second time.
class ImporterOptions : public TestSupport::ScratchDir,
                        public ::testing::WithParamInterface<OptionCase> {};

TEST_P(ImporterOptions, ShapeTheValuesAndSayWhatTheyDid) {
    const OptionCase& c = GetParam();
    const std::string table = write("t.csv", c.table);
    // The collection goes to standard output, so Head can look at it directly and standard error
    // holds notes and refusals without a "wrote" line.
    std::vector<std::string> args{table, "--output", "-"};
    args.insert(args.end(), c.args.begin(), c.args.end());
    const ImporterRun run = Import(args);
    EXPECT_EQ(run.Code, c.code);
    EXPECT_EQ(Head(run.Out), c.head);
    std::string err = c.err;
    // The search starts again from the beginning after each replacement, so the path put in must
    // not hold "TABLE" itself, or the loop would not end.
    for (std::size_t at; (at = err.find("TABLE")) != std::string::npos;) {
        err.replace(at, 5, table);
    }
    EXPECT_EQ(run.Err, err);
}

// kLengths has 7 rows, and the one with "?" as its result is left out, which leaves 6 cases. The
// text ends after the list of results, so a case can add the definitions it expects.
const std::string kLengthsComment =
    "// t.csv, imported by tessaro-import: 6 cases, results from column \"kind\", missing cells "
    "as \"missing\", 1 row without a result left out\n// missing cells: missing\n{ a | b }\n";
const std::string kWinds = "wind = calm\nwind = NA\nwind = storm\n";
const std::string kLeftOut = "tessaro-import: 1 row without a result left out (line 4)\n";

// The row with 5.8 has no result, so the numbers to cut are 4.4 and 5.1 for a, and 6.0, 6.3 and
// 7.7 for b. Three bins by frequency hold 2, 1 and 2 of them. Equal width splits the range from
// 4.4 to 7.7, which is 3.3 wide, into steps of 1.1: the cuts are 5.5 and 6.6. With two bins the
// middle is 6.05, which appears as 6. A number equal to a cut belongs to the upper interval, so
// 6.0 is in "6 or more". Unbinned numbers keep their spelling, as "6.0" does.
INSTANTIATE_TEST_SUITE_P(
    Binning, ImporterOptions,
    ::testing::Values(
        // a below 6 and b from 6 on: one cut where the results change
        OptionCase{"cut_where_the_results_change_by_default",
                   kLengths,
                   {},
                   0,
                   kLengthsComment + "length = < 6\nlength = 6 or more\nlength = missing\n" +
                       kWinds,
                   "tessaro-import: note: column \"length\" binned: \"< 6\", \"6 or more\", "
                   "\"missing\"\n" +
                       kLeftOut},
        OptionCase{"three_bins_of_about_as_many_cells",
                   kLengths,
                   {"--bins", "3"},
                   0,
                   kLengthsComment +
                       "length = < 6\nlength = 6 to < 6.2\nlength = 6.2 or more\nlength = "
                       "missing\n" +
                       kWinds,
                   "tessaro-import: note: column \"length\" binned: \"< 6\", \"6 to < 6.2\", "
                   "\"6.2 or more\", \"missing\"\n" +
                       kLeftOut},
        OptionCase{"frequency_by_name",
                   kLengths,
                   {"--binning", "frequency"},
                   0,
                   kLengthsComment +
                       "length = < 6\nlength = 6 to < 6.2\nlength = 6.2 or more\nlength = "
                       "missing\n" +
                       kWinds,
                   "tessaro-import: note: column \"length\" binned: \"< 6\", \"6 to < 6.2\", "
                   "\"6.2 or more\", \"missing\"\n" +
                       kLeftOut},
        OptionCase{"equal_width",
                   kLengths,
                   {"--equal-width"},
                   0,
                   kLengthsComment +
                       "length = < 5.5\nlength = 5.5 to < 6.6\nlength = 6.6 or more\nlength = "
                       "missing\n" +
                       kWinds,
                   "tessaro-import: note: column \"length\" binned: \"< 5.5\", \"5.5 to < "
                   "6.6\", \"6.6 or more\", \"missing\"\n" +
                       kLeftOut},
        OptionCase{"width_by_name_with_a_count",
                   kLengths,
                   {"--binning", "width", "--bins", "2"},
                   0,
                   kLengthsComment + "length = < 6\nlength = 6 or more\nlength = missing\n" +
                       kWinds,
                   "tessaro-import: note: column \"length\" binned: \"< 6\", \"6 or more\", "
                   "\"missing\"\n" +
                       kLeftOut},
        OptionCase{"own_cuts",
                   kLengths,
                   {"--cut", "LENGTH=5,6.5"},
                   0,
                   kLengthsComment +
                       "length = < 5\nlength = 5 to < 6.5\nlength = 6.5 or more\nlength = "
                       "missing\n" +
                       kWinds,
                   "tessaro-import: note: column \"length\" binned: \"< 5\", \"5 to < 6.5\", "
                   "\"6.5 or more\", \"missing\"\n" +
                       kLeftOut},
        OptionCase{"no_bins_keeps_the_numbers_as_written",
                   kLengths,
                   {"--no-bins=length"},
                   0,
                   kLengthsComment +
                       "length = 4.4\nlength = 5.1\nlength = 6.0\nlength = 6.3\nlength = 7.7\n"
                       "length = missing\n" +
                       kWinds,
                   kLeftOut},
        OptionCase{"a_text_column_is_not_cut",
                   kLengths,
                   {"--cut", "kind=1"},
                   1,
                   "",
                   "tessaro-import: TABLE:2: column \"kind\" is to be cut at numbers, but \"a\" "
                   "is not a number\n"},
        OptionCase{"a_column_to_cut_must_be_there",
                   kLengths,
                   {"--cut", "size=1"},
                   1,
                   "",
                   "tessaro-import: TABLE:1: there is no column \"size\" to cut\n"},
        OptionCase{"a_column_to_keep_unbinned_must_be_there",
                   kLengths,
                   {"--no-bins", "size"},
                   1,
                   "",
                   "tessaro-import: TABLE:1: there is no column \"size\" to keep unbinned\n"}));

INSTANTIATE_TEST_SUITE_P(
    MissingCells, ImporterOptions,
    ::testing::Values(
        OptionCase{"a_missing_marker_makes_a_missing_cell_too",
                   kLengths,
                   {"--missing-marker", "NA"},
                   0,
                   kLengthsComment + "length = < 6\nlength = 6 or more\nlength = missing\n"
                                     "wind = calm\nwind = storm\nwind = missing\n",
                   "tessaro-import: note: column \"length\" binned: \"< 6\", \"6 or more\", "
                   "\"missing\"\n" +
                       kLeftOut},
        OptionCase{"drop_missing_leaves_out_every_row_with_a_missing_cell",
                   kLengths,
                   {"--drop-missing", "--missing-marker", "NA"},
                   0,
                   "// t.csv, imported by tessaro-import: 4 cases, results from column \"kind\", 3 "
                   "rows with a missing value left out\n{ a | b }\n"
                   "length = < 5\nlength = 5 or more\n"
                   "wind = calm\nwind = storm\n",
                   "tessaro-import: note: column \"length\" binned: \"< 5\", \"5 or more\"\n"
                   "tessaro-import: 3 rows with a missing value left out (lines 3, 4, 7)\n"},
        OptionCase{"missing_as_names_the_value",
                   kLengths,
                   {"--missing-as", "unknown"},
                   0,
                   "// t.csv, imported by tessaro-import: 6 cases, results from column \"kind\", "
                   "missing cells as \"unknown\", 1 row without a result left out\n// missing "
                   "cells: unknown\n{ a | b }\n"
                   "length = < 6\nlength = 6 or more\nlength = unknown\n" +
                       kWinds,
                   "tessaro-import: note: column \"length\" binned: \"< 6\", \"6 or more\", "
                   "\"unknown\"\n" +
                       kLeftOut},
        OptionCase{"marker_and_missing_as_together",
                   kLengths,
                   {"--missing-as=none", "--missing-marker=NA", "--bins=2", "--equal-width"},
                   0,
                   "// t.csv, imported by tessaro-import: 6 cases, results from column \"kind\", "
                   "missing cells as \"none\", 1 row without a result left out\n// missing cells: "
                   "none\n{ a | b }\n"
                   "length = < 6\nlength = 6 or more\nlength = none\n"
                   "wind = calm\nwind = storm\nwind = none\n",
                   "tessaro-import: note: column \"length\" binned: \"< 6\", \"6 or more\", "
                   "\"none\"\n" +
                       kLeftOut}));

// The collection is written in UTF-8: the byte DF has become C3 9F, and FC has become C3 BC. No
// cell is missing, so the line "// missing cells: ..." does not appear, although the first line
// still names the text that would be used.
const std::string kExcelHead =
    "// t.csv, imported by tessaro-import: 2 cases, results from column \"kind\", missing cells "
    "as \"missing\"\n{ a | b }\nStra\xC3\x9F"
    "e = M\xC3\xBC"
    "hlweg\nStra\xC3\x9F"
    "e = Au\n";

// The same table three times. Without an option it is read as Windows-1252 and a note says so;
// asked for by name, in any letter case, the same encoding gives the same collection without the
// note. With UTF-8 asked for there is no falling back: the table is refused at the header, where
// the first such byte stands.
INSTANTIATE_TEST_SUITE_P(
    Encodings, ImporterOptions,
    ::testing::Values(
        OptionCase{"a_table_that_is_not_utf8_is_windows_1252",
                   kExcel,
                   {},
                   0,
                   kExcelHead,
                   "tessaro-import: note: the table is not UTF-8 (line 1 is the first that is "
                   "not) and is read as Windows-1252 (--encoding chooses the encoding)\n"},
        OptionCase{
            "windows_1252_asked_for", kExcel, {"--encoding", "Windows-1252"}, 0, kExcelHead, ""},
        OptionCase{"utf8_asked_for",
                   kExcel,
                   {"--encoding=utf-8"},
                   1,
                   "",
                   "tessaro-import: TABLE:1: column 1 (\"Stra\\xDFe\"): it is not UTF-8\n"}));

// Standard input as "-": the collection goes to standard output, named for standard input.
TEST_F(Importer, ReadsStandardInputAsDash) {
    const std::string table = write("t.csv", kLengths);
    // Keeps a second descriptor for the real standard input, because dup2 below replaces
    // descriptor 0 with the table. It is put back right after the import, before the results are
    // checked, so that later tests find the input they started with.
    const int saved = ::dup(STDIN_FILENO);
    const int file = ::open(table.c_str(), O_RDONLY);
    ASSERT_GE(file, 0);
    ASSERT_EQ(::dup2(file, STDIN_FILENO), STDIN_FILENO);
    ::close(file);
    // The numbers are kept unbinned so that no note about intervals is written; standard error
    // then holds just the line about the row left out.
    const ImporterRun run = Import({"-", "--no-bins", "length"});
    ::dup2(saved, STDIN_FILENO);
    ::close(saved);
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(Head(run.Out),
              "// standard input, imported by tessaro-import: 6 cases, results from column "
              "\"kind\", missing cells as \"missing\", 1 row without a result left out\n"
              "// missing cells: missing\n{ a | b }\n"
              "length = 4.4\nlength = 5.1\nlength = 6.0\nlength = 6.3\nlength = 7.7\n"
              "length = missing\n" +
                  kWinds);
    EXPECT_EQ(run.Err, kLeftOut);
}

TEST(ImporterVersion, PrintsOneLineAndNeedsNoTable) {
    const ImporterRun run = Import({"--version"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Out.starts_with("tessaro-import (Tessaro) ")) << run.Out;
    // The first line break has to be the last character, which makes it exactly one line. Empty
    // output would pass this check, since both sides would be npos, so the check of the beginning
    // is needed as well.
    EXPECT_EQ(run.Out.find('\n'), run.Out.size() - 1) << run.Out;
    EXPECT_EQ(run.Err, "");
}

TEST(ImporterHelp, PrintsTheUsage) {
    // Compares just the beginning, so options can be added to the help without a change here.
    const ImporterRun run = Import({"--help"});
    EXPECT_EQ(run.Code, 0);
    EXPECT_TRUE(run.Out.starts_with("usage: tessaro-import TABLE")) << run.Out;
}

} // namespace
