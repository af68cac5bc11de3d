// tessaro-score --classify and --evaluate: the rows and the evaluation in every format, the
// options that go with them, and tables refused partway.
#include "scorer.h"
#include "scorer_run.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

namespace {

using TestSupport::ScratchDir;

using TestSupport::Score;
using TestSupport::ScorerRun;

// Three cases of each result: green and large tie, red and small fit neither, blue leans to
// "no" two to one.
const std::string kFruit =
    "{ yes | no }\ncolour = red\ncolour = green\ncolour = blue\n"
    "size = small\nsize = large\n"
    "[no]\ncolour = blue\nsize = large\n[no]\ncolour = blue\nsize = large\n"
    "[no]\ncolour = green\nsize = large\n"
    "[yes]\ncolour = green\nsize = large\n"
    "[yes]\ncolour = blue\nsize = large\n[yes]\ncolour = red\nsize = large\n";

// Cases to judge: an id to carry, a tie, a row that fits no result, a colour that is none of
// the collection's, a size left out, and a result that the collection does not declare.
const std::string kCases = "{ yes | no | maybe }\nid = 1\ncolour = blue\nsize = large\n"
                           "[no]\nid = 1\ncolour = blue\nsize = large\n"
                           "[yes]\nid = 2\ncolour = GREEN\nsize = Large\n"
                           "[no]\nid = 3\ncolour = red\nsize = small\n"
                           "[yes]\nid = 4\ncolour = purple\nsize = large\n"
                           "[yes]\nid = 5\ncolour = blue\n"
                           "[maybe]\nid = 6\ncolour = red\n";

// The same rows as a CSV and as an ARFF table, with their actual results in "result".
const std::string kCasesCsv = "id,colour,size,result\n"
                              "1,blue,large,no\n"
                              "2,GREEN,Large,yes\n"
                              "3,red,small,no\n"
                              "4,purple,large,yes\n"
                              "5,blue,,yes\n"
                              "6,red,?,maybe\n";
// The nominal lists spell the values just as the rows do, so GREEN and Large stand beside blue and
// large. Row 5's missing size is a ? here but an empty cell in the CSV. The two tables must stay
// equal row for row with kCases, since their outputs are compared as whole texts.
const std::string kCasesArff = "@relation cases\n"
                               "@attribute id numeric\n"
                               "@attribute colour {blue, GREEN, red, purple}\n"
                               "@attribute size {large, Large, small}\n"
                               "@attribute result {no, yes, maybe}\n"
                               "@data\n"
                               "1,blue,large,no\n"
                               "2,GREEN,Large,yes\n"
                               "3,red,small,no\n"
                               "4,purple,large,yes\n"
                               "5,blue,?,yes\n"
                               "6,red,?,maybe\n";

// Puts the fruit collection and the cases to judge into files for each test. Tests that judge by
// kFruit go through Run; those with a collection of their own call Score directly, because Run
// puts the fruit collection in front.
class Classify : public ScratchDir {
  protected:
    // This hides the base's SetUp, so the base's has to be called by hand, and before the first
    // write.
    void SetUp() override {
        ScratchDir::SetUp();
        fruit_ = write("fruit.tessaro", kFruit);
        cases_ = write("cases.tessaro", kCases);
    }
    // Puts the collection's path before the options and swaps the word CASES for the path of the
    // cases file, which a test body can then name without knowing the scratch directory.
    // {"--classify", "CASES"} becomes the fruit path, --classify, the cases path. The options come
    // by value, so the caller's list stays as it was.
    ScorerRun Run(std::vector<std::string> options) {
        options.insert(options.begin(), fruit_);
        // The whole option must equal CASES, whatever its position; a longer text that contains
        // the word passes unchanged.
        for (std::string& option : options) {
            option = option == "CASES" ? cases_ : option;
        }
        return Score(options);
    }
    // Paths of the written files, not their contents; both are set in SetUp.
    std::string fruit_;
    std::string cases_;
};

// A result's product multiplies the fraction of its cases that have each given value, and the
// share is the top product over the sum of them. Row 1, blue and large: yes 1/3 x 3/3, no 2/3 x
// 3/3, so "no" has 66.7 %. Row 2 gives 1/3 to both, a tie. Row 3 gives 0 to both, so nothing is
// predicted. Row 6 has only red, 1/3 against 0, so "yes" has 100.0 %.
TEST_F(Classify, RowsAsText) {
    const ScorerRun run = Run({"--classify", "CASES"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // Only row 4, with the unknown "purple", counts as not judged. Row 3 was scored and came to no
    // prediction, which is a different status. A row that is not judged leaves the exit code at 0.
    EXPECT_EQ(run.Err, "tessaro-score: 1 of 6 rows not judged\n");
    EXPECT_EQ(
        run.Out,
        "id  prediction  share    status                                        left out  "
        "actual  right\n"
        "1   no          66.7 %   judged                                                  "
        "no      right\n"
        "2   yes, no     50.0 %   tie                                                     "
        "yes\n"
        "3                        none                                                    "
        "no\n"
        "4                        not judged: \"purple\" is no value of \"colour\"            "
        "yes\n"
        "5   no          66.7 %   judged                                        size      "
        "yes     wrong\n"
        "6   yes         100.0 %  judged                                        size      "
        "maybe\n");
}

// The products tell two kinds of empty prediction apart: row 3 was scored and has 0 for both
// results, while row 4 was not scored and its product fields are empty. Row 5 has the same
// products as row 1 although its size is left out, because large holds in three of three cases of
// both results and so multiplies by 1.
TEST_F(Classify, RowsAsCsvWithEveryProduct) {
    const ScorerRun run = Run({"--classify", "CASES", "--format", "csv", "--products"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "id,prediction,share,status,left out,actual,right,product yes,product no\r\n"
              "1,no,66.7 %,judged,,no,right,0.333333333333333,0.666666666666667\r\n"
              "2,\"yes, no\",50.0 %,tie,,yes,,0.333333333333333,0.333333333333333\r\n"
              "3,,,none,,no,,0,0\r\n"
              "4,,,\"not judged: \"\"purple\"\" is no value of \"\"colour\"\"\",,yes,,,\r\n"
              "5,no,66.7 %,judged,size,yes,wrong,0.333333333333333,0.666666666666667\r\n"
              "6,yes,100.0 %,judged,size,maybe,,0.333333333333333,0\r\n");
    // Without the header, for output put together from parts.
    const ScorerRun bare = Run({"--classify", "CASES", "--format", "csv", "--no-header"});
    // The 30 characters are the whole first row with its CR and LF, so a header in front, or a row
    // that went on after "right", would show. This run has no --products, so no product fields
    // follow.
    EXPECT_EQ(bare.Out.substr(0, 30), "1,no,66.7 %,judged,,no,right\r\n");
}

// Result names, carried cells and actual results that need quotes, in rows that are judged
// with nothing left out (the rows most tables are made of), and an actual result that is no
// declared one.
TEST_F(Classify, CsvFieldsAreQuotedWhereTheyHoldSeparatorsQuotesOrLineEnds) {
    // The first result is named say "hi", with its quotes and its comma, so a prediction of it has
    // to be quoted in the output. Each colour occurs under one result alone, which makes every
    // share 100.0 %.
    const std::string collection =
        write("q.tessaro", "{ say \"hi\", | no }\ncolour = red\ncolour = blue\n"
                           "[say \"hi\",]\ncolour = red\n[no]\ncolour = blue\n");
    // The rows carry, in turn, a comma, a quote, a carriage return, a line feed and plain text.
    // The actual result x is declared nowhere and the fourth is empty, so neither gets a verdict.
    // NO counts as right against "no", yet it is written back as the table spells it.
    const std::string table = write("q.csv", "note,colour,result\n\"a,b\",red,x\n"
                                             "\"q\"\"uote\",blue,no\n"
                                             "\"cr\rin\",red,\"say \"\"hi\"\",\"\n"
                                             "\"l\nf\",blue,\nplain text,blue,NO\n");
    const ScorerRun run =
        Score({collection, "--classify", table, "--format", "csv", "--actual", "result"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out,
              "note,prediction,share,status,left out,actual,right\r\n"
              "\"a,b\",\"say \"\"hi\"\",\",100.0 %,judged,,x,\r\n"
              "\"q\"\"uote\",no,100.0 %,judged,,no,right\r\n"
              "\"cr\rin\",\"say \"\"hi\"\",\",100.0 %,judged,,\"say \"\"hi\"\",\",right\r\n"
              "\"l\nf\",no,100.0 %,judged,,,\r\n"
              "plain text,no,100.0 %,judged,,NO,right\r\n");
}

// The rows most tables are made of, written through their fast path: carried and actual texts
// of every length from 0 to 40 bytes, each copied whole and nothing of its neighbours.
TEST_F(Classify, CsvRowsCarryTextsOfEveryLengthWhole) {
    // The note grows from 0 to 40 bytes while the actual text shrinks from 40 to 0, so both fields
    // pass through every length in 41 rows. Lower case in one and capitals in the other make a
    // byte taken from the neighbour visible.
    std::string table = "note,colour,size,result\n";
    std::string expected = "note,prediction,share,status,left out,actual,right\r\n";
    for (std::size_t n = 0; n <= 40; ++n) {
        std::string note;
        std::string actual;
        for (std::size_t i = 0; i < n; ++i) {
            note += static_cast<char>('a' + i % 26);
        }
        // Starting at n leaves 40 - n letters: n = 38 gives "MN", n = 40 gives nothing. None of
        // these texts is "yes" or "no" in any case, so the last field of each expected row stays
        // empty.
        for (std::size_t i = n; i < 40; ++i) {
            actual += static_cast<char>('A' + i % 26);
        }
        table += note + ",blue,large," + actual + "\n";
        // Every row is blue and large, so prediction and share are the same throughout and only
        // the two copied texts vary. The input lines end in a line feed, the rows written in CR
        // and LF.
        expected += note + ",no,66.7 %,judged,," + actual + ",\r\n";
    }
    const std::string path = write("lengths.csv", table);
    const ScorerRun run = Run({"--classify", path, "--format", "csv", "--actual", "result"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, expected);
}

// "line" is where the case's header stands in the file: the head takes four lines, so row 1 is at
// 5. Row 5 has no size line, which puts row 6 at 24, three lines on instead of four. "right" is
// null where there is nothing to compare: a tie, no prediction, a row not judged or an undeclared
// actual result. It is false only for a real miss, as in row 5.
TEST_F(Classify, RowsAsJson) {
    const ScorerRun run = Run({"--classify", "CASES", "--format", "json"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(
        run.Out,
        "{\n  \"carried\": [\"id\"],\n  \"actual\": \"result\",\n  \"results\": [\"yes\", "
        "\"no\"],\n  \"rows\": [\n"
        "    {\"row\": 1, \"line\": 5, \"carried\": [\"1\"], \"prediction\": [\"no\"], \"share\": "
        "\"66.7 %\", \"status\": \"judged\", \"leftOut\": [], \"actual\": \"no\", \"right\": "
        "true},\n"
        "    {\"row\": 2, \"line\": 9, \"carried\": [\"2\"], \"prediction\": [\"yes\", \"no\"], "
        "\"share\": \"50.0 %\", \"status\": \"tie\", \"leftOut\": [], \"actual\": \"yes\", "
        "\"right\": null},\n"
        "    {\"row\": 3, \"line\": 13, \"carried\": [\"3\"], \"prediction\": [], \"share\": null, "
        "\"status\": \"none\", \"leftOut\": [], \"actual\": \"no\", \"right\": null},\n"
        "    {\"row\": 4, \"line\": 17, \"carried\": [\"4\"], \"prediction\": [], \"share\": null, "
        "\"status\": \"not judged\", \"reason\": \"\\\"purple\\\" is no value of \\\"colour\\\"\", "
        "\"leftOut\": [], \"actual\": \"yes\", \"right\": null},\n"
        "    {\"row\": 5, \"line\": 21, \"carried\": [\"5\"], \"prediction\": [\"no\"], \"share\": "
        "\"66.7 %\", \"status\": \"judged\", \"leftOut\": [\"size\"], \"actual\": \"yes\", "
        "\"right\": false},\n"
        "    {\"row\": 6, \"line\": 24, \"carried\": [\"6\"], \"prediction\": [\"yes\"], "
        "\"share\": "
        "\"100.0 %\", \"status\": \"judged\", \"leftOut\": [\"size\"], \"actual\": \"maybe\", "
        "\"right\": null}\n  ]\n}\n");
}

// The six rows split into 4 + 1 + 0 + 1, and only the first four enter the matrix. Rows 2 and 5
// are actual "yes", a tie and a "no"; rows 1 and 3 are actual "no", a hit and no prediction. Row 6
// was predicted "yes", but its actual result "maybe" is not declared, so it is out of the count
// and "yes" reads as never predicted.
TEST_F(Classify, EvaluationAsText) {
    const ScorerRun run = Run({"--evaluate", "CASES"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "Actual results: the cases' results\n"
                       "6 rows: 4 judged against their actual result, 1 not judged, 0 without an "
                       "actual result, 1 whose actual result is not declared (\"maybe\")\n"
                       "4 cases: 1 correct (25.0 %), 1 wrong, 1 tie, 1 without a prediction\n"
                       "\n"
                       "actual \\ predicted  yes  no  tie  none\n"
                       "yes                 0    1   1    0\n"
                       "no                  0    1   0    1\n"
                       "\n"
                       "result  recall           precision\n"
                       "yes     0.0 % (0 of 2)   never predicted\n"
                       "no      50.0 % (1 of 2)  50.0 % (1 of 2)\n");
}

// The CSV holds the matrix alone, a header and one row for each actual result. The JSON also has
// the row counts, recall, precision and the undeclared texts, so a change to those shows there and
// not in the CSV.
TEST_F(Classify, EvaluationAsCsvAndJson) {
    const ScorerRun csv = Run({"--evaluate", "CASES", "--format", "csv"});
    EXPECT_EQ(csv.Out, "actual \\ predicted,yes,no,tie,none\r\nyes,0,1,1,0\r\nno,0,1,0,1\r\n");
    const ScorerRun json = Run({"--evaluate", "CASES", "--format", "json"});
    EXPECT_EQ(json.Out,
              "{\n  \"actual\": \"result\",\n  \"rows\": 6,\n  \"notJudged\": 1,\n  \"noActual\": "
              "0,\n  \"undeclaredActual\": 1,\n  \"undeclaredTexts\": [\"maybe\"],\n  "
              "\"results\": [\n    {\"result\": \"yes\", \"recall\": \"0.0 % (0 of 2)\", "
              "\"precision\": \"never predicted\"},\n    {\"result\": \"no\", \"recall\": "
              "\"50.0 % (1 of 2)\", \"precision\": \"50.0 % (1 of 2)\"}\n  ],\n  \"judged\": {\n"
              "  \"cases\": 4,\n  \"correct\": 1,\n  \"wrong\": 1,\n  \"ties\": 1,\n  "
              "\"noPrediction\": 1,\n  \"confusion\": [\n    {\"actual\": \"yes\", "
              "\"predicted\": {\"yes\": 0, \"no\": 1}, \"tie\": 1, \"none\": 0},\n    "
              "{\"actual\": \"no\", \"predicted\": {\"yes\": 0, \"no\": 1}, \"tie\": 0, \"none\": "
              "1}\n  ]\n}\n}\n");
}

// Rows 1 and 2 have large, which is 3 of 3 under both results, and row 5 has no size at all, so
// these three tie. Row 3's small is 0 under both and gets no prediction. Row 4 is still left out
// for its "purple", even with the colour rated 0, or there would be five cases.
TEST_F(Classify, RatingsApply) {
    // Without the colour every row is large or small alone, which no result tells apart.
    const ScorerRun run = Run({"--evaluate", "CASES", "--rate", "colour=0"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_NE(run.Out.find("4 cases: 0 correct (0.0 %), 0 wrong, 3 ties, 1 without a prediction"),
              std::string::npos)
        << run.Out;
}

// The collection file's run is the yardstick, and each table has to match both its output and its
// message about the row not judged.
TEST_F(Classify, TheSameRowsAsCsvArffAndCollectionFileComeToTheSame) {
    const std::string csv = write("cases.csv", kCasesCsv);
    const std::string arff = write("cases.arff", kCasesArff);
    for (const char* format : {"text", "csv"}) {
        SCOPED_TRACE(format);
        const ScorerRun collection = Run({"--classify", "CASES", "--format", format, "--products"});
        EXPECT_EQ(collection.Code, 0) << collection.Err;
        for (const std::string& table : {csv, arff}) {
            SCOPED_TRACE(table);
            // With --classify a table's actual results are named by --actual; the collection file
            // has them in its case headers and needs no option.
            const ScorerRun run =
                Run({"--classify", table, "--actual", "result", "--format", format, "--products"});
            EXPECT_EQ(run.Code, 0) << run.Err;
            EXPECT_EQ(run.Out, collection.Out);
            EXPECT_EQ(run.Err, collection.Err);
        }
    }
    // The evaluation takes the last column as the actual results unless told otherwise, and
    // says where they come from.
    const ScorerRun collection = Run({"--evaluate", "CASES"});
    const ScorerRun table = Run({"--evaluate", csv});
    // The first line differs by design, so it is checked alone and the rest compared from its line
    // end on. Without any line end the second substr would throw, which fails the test too.
    EXPECT_EQ(table.Out.substr(0, table.Out.find('\n')), "Actual results: column \"result\"");
    EXPECT_EQ(table.Out.substr(table.Out.find('\n')),
              collection.Out.substr(collection.Out.find('\n')));
}

// A cell is missing when its reader says so, and only then: an ARFF value quoted '?' and a
// collection file's value "?" are values like any other (tessaro-import takes them so, and
// --choose scores them), and a CSV cell of blanks is as empty as an empty one.
TEST_F(Classify, ACellIsMissingWhenItsReaderSaysSo) {
    // The collection is also judged against itself. Were its "?" taken as missing, the case of q
    // would have no mark to go by and would tie, so "2 correct" proves that it was read as a
    // value.
    const std::string marks = write("marks.tessaro", "{ p | q }\nmark = x\nmark = ?\n"
                                                     "[p]\nmark = x\n[q]\nmark = ?\n");
    // Two rows hold the plain x and two the quoted '?'. Taken as missing, the quoted ones would
    // tie and the four correct cases would not be reached.
    const std::string arff = write("marks.arff", "@relation r\n@attribute mark {x,'?'}\n"
                                                 "@attribute r {p,q}\n@data\n"
                                                 "x,p\n'?',q\nx,p\n'?',q\n");
    const std::string allRight =
        "4 cases: 4 correct (100.0 %), 0 wrong, 0 ties, 0 without a prediction";
    for (const std::string& table : {arff, marks}) {
        SCOPED_TRACE(table);
        const ScorerRun run = Score({marks, "--evaluate", table});
        EXPECT_EQ(run.Code, 0) << run.Err;
        // The collection file has two cases and the ARFF table four rows, hence the two expected
        // texts.
        const std::string expected = table == marks ? "2 cases: 2 correct" : allRight;
        EXPECT_NE(run.Out.find(expected), std::string::npos) << run.Out;
    }
    // An unquoted ? and a cell of blanks leave the mark out: every row ties.
    const std::string csv = write("marks.csv", "mark,r\n?,p\n  ,q\n");
    // With the only value set left out, nothing separates p from q, so each has half. The left out
    // column naming mark shows that the cell was missing and not an unknown value, which would
    // read as not judged.
    const ScorerRun run = Score({marks, "--classify", csv, "--actual", "r", "--format", "csv"});
    EXPECT_EQ(run.Out, "prediction,share,status,left out,actual,right\r\n"
                       "\"p, q\",50.0 %,tie,mark,p,\r\n\"p, q\",50.0 %,tie,mark,q,\r\n");
}

// Which column --evaluate counts against: the one the import would take its results from, by
// position, the same for every path; never a value set. Each table judges its two rows.
struct ActualFrom {
    // Also the name of the test case, so it may hold only letters, digits and underscores.
    const char* Name;
    std::string Table; // written as "t.csv"
    std::string Head;  // the first two lines of the evaluation
};

// GoogleTest finds this by the argument's namespace, so it has to stay in the same one as
// ActualFrom. Without it a failure would print the bytes of the struct.
void PrintTo(const ActualFrom& row, std::ostream* os) {
    *os << row.Name;
}

// Deriving from Classify gives each case the fruit collection and Run.
class ActualsFrom : public Classify, public ::testing::WithParamInterface<ActualFrom> {};

// The second line of an evaluation whose two rows both count. It has no line end, because the
// comparison stops before it.
const std::string kBothJudged = "2 rows: 2 judged against their actual result, 0 not judged, 0 "
                                "without an actual result, 0 whose actual result is not declared";

TEST_P(ActualsFrom, TheColumnTheImportTakesItsResultsFrom) {
    const ScorerRun run = Run({"--evaluate", write("t.csv", GetParam().Table)});
    EXPECT_EQ(run.Code, 0) << run.Err;
    // The inner find gives the end of the first line, the outer one the end of the second. The
    // text up to there is both lines without the last line end, as Head is written.
    const std::size_t second = run.Out.find('\n', run.Out.find('\n') + 1);
    EXPECT_EQ(run.Out.substr(0, second), GetParam().Head);
}

// Two columns named id: the last is taken by position, where a name alone would not decide. The
// separator that ends each line makes no column of its own, so result is still the last. A
// carriage return alone ends a line. Where the last column is the value set size, no other column
// steps in, not even the one named result: both rows then count as without an actual result.
INSTANTIATE_TEST_SUITE_P(
    Cases, ActualsFrom,
    ::testing::Values(
        ActualFrom{"the_last_of_two_columns_of_one_name",
                   "id,colour,size,id\n1,blue,large,no\n2,red,large,yes\n",
                   "Actual results: column \"id\"\n" + kBothJudged},
        ActualFrom{"a_separator_ending_every_line",
                   "colour;size;result;\nblue;large;no;\nred;large;yes;\n",
                   "Actual results: column \"result\"\n" + kBothJudged},
        ActualFrom{"old_mac_line_ends", "colour,size,result\rblue,large,no\rred,large,yes\r",
                   "Actual results: column \"result\"\n" + kBothJudged},
        ActualFrom{"a_last_column_that_is_a_value_set",
                   "result,colour,size\nno,blue,large\nyes,red,large\n",
                   "Actual results: none: the column \"size\", which would hold them, is a "
                   "value set (--actual names their column)\n2 rows: 0 judged against their actual "
                   "result, "
                   "0 not judged, 2 without an actual result, 0 whose actual result is not "
                   "declared"}),
    [](const auto& param) { return std::string(param.param.Name); });

// An interval includes its lower bound and excludes its upper: 30 falls in "30 to < 50" and 50 in
// "50 or more", as does 7e1, which is 70. The middle interval has one of two cases under each
// result, so Bob and Cid tie. Fay's cell is the value's own text and matches as such. Gus's "old"
// is a result's name but neither a number nor a value of age.
TEST_F(Classify, ANumberIsPlacedInTheIntervalThatHoldsIt) {
    // Interval values as tessaro-import makes them of a column of numbers.
    const std::string ages =
        write("ages.tessaro", "{ young | old }\n"
                              "age = < 30\nage = 30 to < 50\nage = 50 or more\n"
                              "[young]\nage = < 30\n[young]\nage = 30 to < 50\n"
                              "[old]\nage = 30 to < 50\n[old]\nage = 50 or more\n");
    const std::string table = write("people.csv", "name,age\nAnn,12\nBob,30\nCid,49.5\n"
                                                  "Dan,50\nEve,7e1\nFay,< 30\nGus,old\n");
    const ScorerRun run = Score({ages, "--classify", table, "--format", "csv"});
    EXPECT_EQ(run.Code, 0) << run.Err;
    EXPECT_EQ(run.Out, "name,prediction,share,status,left out\r\n"
                       "Ann,young,100.0 %,judged,\r\n"
                       "Bob,\"young, old\",50.0 %,tie,\r\n"
                       "Cid,\"young, old\",50.0 %,tie,\r\n"
                       "Dan,old,100.0 %,judged,\r\n"
                       "Eve,old,100.0 %,judged,\r\n"
                       "Fay,young,100.0 %,judged,\r\n"
                       "Gus,,,\"not judged: \"\"old\"\" is no value of \"\"age\"\"\",\r\n");
    // The same rows as a collection file's cases: their numbers are placed alike.
    const std::string cases =
        write("people.tessaro", "{ a | b }\nname = x\nage = x\n[a]\nname = Ann\nage = 12\n"
                                "[a]\nname = Bob\nage = 30\n[a]\nname = Cid\nage = 49.5\n"
                                "[a]\nname = Dan\nage = 50\n[a]\nname = Eve\nage = 7e1\n"
                                "[a]\nname = Fay\nage = < 30\n[a]\nname = Gus\nage = old\n");
    // The head of this file declares only x for name and age, which does not keep other values in
    // its cases from being judged: the values of age that count are those of the collection.
    const ScorerRun collection = Score({ages, "--classify", cases, "--format", "csv"});
    EXPECT_EQ(collection.Code, 0) << collection.Err;
    // The cases carry the actual result a, which the ages collection does not declare, so the
    // expected text is the table's output with two more fields: ",actual,right" on the header and
    // ",a," on each row. "Ann,young,100.0 %,judged," becomes "Ann,young,100.0 %,judged,,a,".
    std::string withActual;
    // Each pass takes one line up to its CR and LF and steps over those two characters; at == 0
    // marks the header.
    for (std::size_t at = 0, end; (end = run.Out.find("\r\n", at)) != std::string::npos;
         at = end + 2) {
        withActual += run.Out.substr(at, end - at) + (at == 0 ? ",actual,right" : ",a,") + "\r\n";
    }
    EXPECT_EQ(collection.Out, withActual);
}

// A number with a decimal comma is placed where the separator is not a comma, as
// tessaro-import reads such a column; in a table of commas "12,5" stays a text.
TEST_F(Classify, ANumberWithADecimalCommaIsPlacedWhereCommasSeparateNothing) {
    const std::string ages =
        write("ages.tessaro", "{ young | old }\nage = < 30\nage = 30 or more\n"
                              "[young]\nage = < 30\n[old]\nage = 30 or more\n");
    // 12,5 is below 30 and 50,25 above it. Eve's 7.5 shows that a decimal point is still read in
    // the same column.
    const ScorerRun semicolons =
        Score({ages, "--classify", write("s.csv", "name;age\nAnn;12,5\nDan;50,25\nEve;7.5\n"),
               "--format", "csv"});
    EXPECT_EQ(semicolons.Out, "name,prediction,share,status,left out\r\n"
                              "Ann,young,100.0 %,judged,\r\nDan,old,100.0 %,judged,\r\n"
                              "Eve,young,100.0 %,judged,\r\n");
    // The cell has to be quoted here, or its comma would make a third field in a table of two
    // columns.
    const ScorerRun commas =
        Score({ages, "--classify", write("c.csv", "name,age\nAnn,\"12,5\"\n"), "--format", "csv"});
    EXPECT_EQ(commas.Out, "name,prediction,share,status,left out\r\n"
                          "Ann,,,\"not judged: \"\"12,5\"\" is no value of \"\"age\"\"\",\r\n");
}

// The last case breaks off at a line without "=". kCases has 26 lines, so the three added ones are
// 27 to 29 and the message names 29.
TEST_F(Classify, ATableRefusedPartwayKeepsTheRowsBeforeAndSaysWhere) {
    const std::string broken = write("broken.tessaro", kCases + "[no]\nid = 7\ncolour\n");
    const ScorerRun run = Run({"--classify", broken, "--format", "csv", "--no-header"});
    EXPECT_EQ(run.Code, 1);
    // With no header, six line ends are the six whole rows; the broken seventh adds none. Rows
    // already judged stay in the output although the exit code is 1.
    EXPECT_EQ(std::count(run.Out.begin(), run.Out.end(), '\n'), 6);
    EXPECT_EQ(run.Err, "tessaro-score: the table \"broken.tessaro\" cannot be judged.\n" + broken +
                           ":29: expected \"name = value\" or a case header \"[result]\"\n");
}

} // namespace

namespace {

struct TableRefusal {
    const char* Name;
    std::string Table;                // written as "t.csv"
    std::vector<std::string> Options; // after --classify t.csv
    // 1 when the table itself cannot be judged, 3 when --actual does not fit its columns.
    int Code;
    std::string Err; // "PATH" stands for the table's path
};

void PrintTo(const TableRefusal& refusal, std::ostream* os) {
    *os << refusal.Name;
}

// A suite of its own, so that refusals run with their own parameter type on the same fruit
// collection.
class TableRefusals : public Classify, public ::testing::WithParamInterface<TableRefusal> {};

TEST_P(TableRefusals, ExitWithTheCodeAndSayWhere) {
    const TableRefusal& refusal = GetParam();
    const std::string table = write("t.csv", refusal.Table);
    std::vector<std::string> options{"--classify", table};
    options.insert(options.end(), refusal.Options.begin(), refusal.Options.end());
    const ScorerRun run = Run(options);
    // A copy, because the parameter is const and the path is known only once the table is written.
    std::string err = refusal.Err;
    // The --actual refusals name no path, so the find may fail, and replace would throw on that
    // position. Only the first PATH is filled in; each text holds one at most.
    if (const auto at = err.find("PATH"); at != std::string::npos) {
        err.replace(at, 4, table);
    }
    EXPECT_EQ(run.Code, refusal.Code);
    EXPECT_EQ(run.Err, err);
}

// Colour and colour are one value set, and RESULT matches both result columns, since names are
// compared without regard to case. The binary table needs its length of 12, or the string would
// end at the first NUL, which is byte 8 counted from one; its literal is split after \x7F because
// the E would be read as another hex digit. Refusals that concern the whole file give the path
// without a line.
INSTANTIATE_TEST_SUITE_P(
    Cases, TableRefusals,
    ::testing::Values(
        TableRefusal{"a_stray_quote",
                     "colour,size\nbl\"ue,large\n",
                     {},
                     1,
                     "tessaro-score: the table \"t.csv\" cannot be judged.\nPATH:2: a quote inside "
                     "a field that does not start with one\n"},
        TableRefusal{"a_short_row",
                     "colour,size\nblue,large\nblue\n",
                     {},
                     1,
                     "tessaro-score: the table \"t.csv\" cannot be judged.\nPATH:3: 1 field, but "
                     "the header has 2 columns\n"},
        TableRefusal{"a_value_set_twice",
                     "colour,size,Colour\nblue,large,red\n",
                     {},
                     1,
                     "tessaro-score: the table \"t.csv\" cannot be judged.\nPATH:1: the columns "
                     "\"colour\" and \"Colour\" are both the value set \"colour\"\n"},
        TableRefusal{"no_such_actual_column",
                     "colour,size\nblue,large\n",
                     {"--actual", "play"},
                     3,
                     "tessaro-score: --actual: the table has no column \"play\"\n"},
        TableRefusal{"an_actual_column_named_twice",
                     "result,colour,result\nno,blue,yes\n",
                     {"--actual", "RESULT"},
                     3,
                     "tessaro-score: --actual: the table has more than one column named "
                     "\"RESULT\"\n"},
        TableRefusal{"no_text_at_all",
                     std::string("\x7F"
                                 "ELF\x02\x01\x01\0\0\0,\n",
                                 12),
                     {},
                     1,
                     "tessaro-score: the table \"t.csv\" cannot be judged.\nPATH: it is no text "
                     "table: byte 8 is a NUL, as in a program or a picture\n"},
        TableRefusal{"an_empty_table",
                     "",
                     {},
                     1,
                     "tessaro-score: the table \"t.csv\" cannot be judged.\nPATH: the table is "
                     "empty: no header line\n"}),
    [](const auto& param) { return std::string(param.param.Name); });

} // namespace
