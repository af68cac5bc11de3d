/*
 * Pins down what an import makes of small tables written out in the tests: the exact bytes of the
 * collection, the notes and remarks of the scan, or the exact refusal. Tables go through
 * ImportBytes, so nothing here touches a file. Two parameterized suites carry most of the cases:
 * one for tables that are refused, and one for tables that come in after a column is dropped or
 * missing cells are kept, whose output is also loaded again. Expected texts are compared whole, so
 * a change of wording, line number or order in the importer shows up here.
 */
#include "TableImport.h"
#include "import_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace TableImport;
using TestSupport::ImportBytes;
using TestSupport::ImportRun;
using TestSupport::RemarkTexts;

// Row 3 spells the value "Rain" first, so the "rain" of row 5 is written as "Rain" and gets a note
// instead of a second definition. The quotes around "yes" are CSV quoting and do not make another
// result. Row 4 begins with an empty cell, which is why "outlook = missing" is defined although no
// cell holds that text.
TEST(ImportCsv, WritesDefinitionsInOrderOfFirstAppearanceAndOneCasePerRow) {
    const ImportRun run = ImportBytes("outlook,wind,play\n"
                                      "sunny,weak,no\n"
                                      "Rain,strong,yes\n"
                                      ",weak,no\n"
                                      "rain,weak,\"yes\"\n",
                                      "days.csv");
    ASSERT_TRUE(run.Ok) << run.Problem;
    // The missing cell is the value "missing", after the column's own values.
    EXPECT_EQ(run.Collection,
              "// days.csv, imported by tessaro-import: 4 cases, results from column \"play\", "
              "missing cells as \"missing\"\n"
              "// missing cells: missing\n"
              "{ no | yes }\n"
              "outlook = sunny\n"
              "outlook = Rain\n"
              "outlook = missing\n"
              "wind = weak\n"
              "wind = strong\n"
              "[no]\noutlook = sunny\nwind = weak\n"
              "[yes]\noutlook = Rain\nwind = strong\n"
              "[no]\noutlook = missing\nwind = weak\n"
              "[yes]\noutlook = Rain\nwind = weak\n");
    // The row with the missing cell counts among the 4 cases, so no line is left out.
    EXPECT_TRUE(run.Scan.LeftOutLines.empty());
    EXPECT_EQ(run.Scan.Notes,
              std::vector<std::string>{"line 5: value \"rain\" in column \"outlook\" is taken as "
                                       "\"Rain\" (letter case does not matter)"});
}

// No separator is given, so the semicolons have to be found from the table itself. "PLAY" and
// "Note" match the header's "play" and "note" despite the letter case, and the comment line shows
// the header's spelling. The result column is the second one here, not the last. The cell "x // y"
// would be refused as a value, and it passes because its column is left out.
TEST(ImportCsv, ResultFromANamedColumnAndColumnsLeftOut) {
    TImportOptions options;
    options.ResultColumn = "PLAY";
    options.SkipColumns = {"day", "Note"};
    const ImportRun run = ImportBytes("day;play;wind;note\n"
                                      "1;no;weak;\n"
                                      "2;yes;strong;x // y\n",
                                      "days.txt", options);
    ASSERT_TRUE(run.Ok) << run.Problem;
    EXPECT_EQ(run.Collection, "// days.txt, imported by tessaro-import: 2 cases, results from "
                              "column \"play\", missing cells as \"missing\"\n"
                              "{ no | yes }\n"
                              "wind = weak\nwind = strong\n"
                              "[no]\nwind = weak\n[yes]\nwind = strong\n");
}

// A declared value that no row uses stays (a count of 0); a declared result that no row has is
// not written, since it would score above every result that has cases.
TEST(ImportArff, KeepsTheDeclaredOrderAndUnusedValuesButNotUnusedResults) {
    // The results come out as { yes | no }, the declared order, although the first row has "no".
    // "overcast" is defined without any case, and "missing" follows the declared values. The
    // skipped column is an integer attribute that also holds a "?", and neither matters once it is
    // left out.
    TImportOptions options;
    options.SkipColumns = {"day"};
    const ImportRun run = ImportBytes("@relation r\n"
                                      "@attribute day integer\n"
                                      "@attribute 'out look' {sunny, overcast, rain}\n"
                                      "@attribute play {yes, no, maybe}\n"
                                      "@data\n"
                                      "1,rain,no\n"
                                      "2,?,yes\n"
                                      "?,sunny,yes\n",
                                      "days.arff", options);
    ASSERT_TRUE(run.Ok) << run.Problem;
    EXPECT_EQ(run.Collection, "// days.arff, imported by tessaro-import: 3 cases, results from "
                              "column \"play\", missing cells as \"missing\"\n"
                              "// missing cells: missing\n"
                              "{ yes | no }\n"
                              "out look = sunny\nout look = overcast\nout look = rain\n"
                              "out look = missing\n"
                              "[no]\nout look = rain\n[yes]\nout look = missing\n"
                              "[yes]\nout look = sunny\n");
    const std::string dropped = "the declared result \"maybe\" has no row and is left out: a "
                                "result without cases would score above every other";
    EXPECT_EQ(run.Scan.Remarks, (std::vector<TRemark>{{dropped, dropped}}));
}

// Makes bytes that are not UTF-8 a refusal: with this the lone byte E9 in "caf\xE9" is reported
// and not read in another encoding.
TImportOptions Utf8Only() {
    TImportOptions options;
    options.Read.Encoding = TEncoding::Utf8;
    return options;
}

// With Bins empty, numbers are not cut into intervals, so a numeric attribute is refused together
// with the other attributes that are not nominal.
TImportOptions NoBins() {
    TImportOptions options;
    options.Bins = {};
    return options;
}

// Without a text in MissingAs, a row with a missing cell is left out instead of getting a value
// for that cell. The import goes back to a value when leaving rows out would leave fewer than two
// results.
TImportOptions DropMissing() {
    TImportOptions options;
    options.MissingAs.reset();
    return options;
}

// Both arguments are taken by value and moved into the options, so a case can pass them as braced
// literals.
TImportOptions Choosing(std::string result, std::vector<std::string> skipped) {
    TImportOptions options;
    options.ResultColumn = std::move(result);
    options.SkipColumns = std::move(skipped);
    return options;
}

// One table that has to be refused. A line of 0 in the expected text means that the problem
// belongs to the table as a whole and not to one of its lines. The options default to the import's
// own, so they are named just where a case depends on them.
struct RefusalCase {
    const char* name;
    std::string tableName;
    std::string bytes;
    std::string expected; // "LINE: reason"
    TImportOptions options = {};
};

// GoogleTest finds this by the parameter's type and prints the name on a failure. Without it the
// output would be a dump of the parameter's bytes.
void PrintTo(const RefusalCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportRefuses : public ::testing::TestWithParam<RefusalCase> {};

// The whole text is compared, line number included, so a case also checks where the importer
// places the problem.
TEST_P(ImportRefuses, WhatACollectionCannotHold) {
    const RefusalCase& c = GetParam();
    const ImportRun run = ImportBytes(c.bytes, c.tableName, c.options);
    EXPECT_FALSE(run.Ok);
    EXPECT_EQ(run.Problem, c.expected);
}

const std::string kArffHead = "@relation r\n@attribute a {x, y}\n";

INSTANTIATE_TEST_SUITE_P(
    Texts, ImportRefuses,
    ::testing::Values(
        RefusalCase{"value_with_comment_start", "t.csv", "a,r\nx,p\nsee//below,q\n",
                    "3: value \"see//below\" in column \"a\": it holds \"//\", which starts a "
                    "comment"},
        RefusalCase{"value_with_leading_blank", "t.csv", "a,r\nx,p\n y,q\n",
                    "3: value \" y\" in column \"a\": it begins or ends with a blank"},
        RefusalCase{"value_with_trailing_tab", "t.csv", "a;r\nx\t;p\n",
                    "2: value \"x\\t\" in column \"a\": it begins or ends with a blank"},
        RefusalCase{"value_with_a_line_break", "t.csv", "a,r\n\"x\r\ny\",p\n",
                    "2: value \"x\\ny\" in column \"a\": it holds a line break"},
        RefusalCase{"value_with_end_of_text_byte", "t.csv", "a,r\nx\x1Ay,p\n",
                    "2: value \"x\\x1Ay\" in column \"a\": it holds the control character 1Ah (end "
                    "of text)"},
        RefusalCase{"value_not_utf8_when_utf8_is_asked_for", "t.csv", "a,r\ncaf\xE9,p\n",
                    "2: value \"caf\\xE9\" in column \"a\": it is not UTF-8", Utf8Only()},
        RefusalCase{"name_with_equals", "t.csv", "a=b,r\nx,p\n",
                    "1: column 1 (\"a=b\"): a value set's name cannot hold \"=\""},
        RefusalCase{"name_beginning_with_equals", "t.csv", "=a,r\nx,p\n",
                    "1: column 1 (\"=a\"): a value set's name cannot hold \"=\""},
        RefusalCase{"name_beginning_with_bracket", "t.csv", "[a],r\nx,p\n",
                    "1: column 1 (\"[a]\"): a value set's name cannot begin with \"[\""},
        RefusalCase{"name_with_trailing_blank", "t.csv", "a ,r\nx,p\n",
                    "1: column 1 (\"a \"): it begins or ends with a blank"},
        RefusalCase{"name_missing", "t.csv", "a,,r\nx,y,p\n",
                    "1: column 2 has no name (between \"a\" and \"r\")"},
        RefusalCase{"first_name_missing", "t.csv", ",a,r\nx,y,p\n",
                    "1: column 1 has no name (before \"a\")"},
        RefusalCase{"value_under_a_trailing_unnamed_column", "t.csv", "a,r,\nx,p,\ny,q,z\n",
                    "3: a value in column 3, which has no name in the header line"},
        RefusalCase{"names_alike", "t.csv", "Wind,wind,r\nx,y,p\n",
                    "1: two columns are named \"wind\" (letter case does not matter)"},
        RefusalCase{
            "result_with_bar", "t.csv", "a,r\nx,p|q\n",
            "2: result \"p|q\" in column \"r\": a result cannot hold \"|\", \"}\" or \"]\""},
        RefusalCase{"result_with_brace", "t.csv", "a,r\nx,p}\n",
                    "2: result \"p}\" in column \"r\": a result cannot hold \"|\", \"}\" or \"]\""},
        RefusalCase{"result_with_bracket", "t.csv", "a,r\nx,[p]\n",
                    "2: result \"[p]\" in column \"r\": a result cannot hold \"|\", \"}\" or "
                    "\"]\""},
        RefusalCase{"result_with_a_trailing_blank", "t.csv", "a,r\nx,p \n",
                    "2: result \"p \" in column \"r\": it begins or ends with a blank"},
        RefusalCase{"arff_empty_result", "t.arff", kArffHead + "@attribute r {p, ''}\n@data\n",
                    "3: declared result \"\" in column \"r\": it is empty"},
        RefusalCase{"arff_empty_value_in_a_row", "t.arff",
                    kArffHead + "@attribute r {p, q}\n@data\n'',p\n",
                    "5: value \"\" in column \"a\" is not declared"},
        RefusalCase{"arff_undeclared_value", "t.arff",
                    kArffHead + "@attribute r {p, q}\n@data\nx,p\nX,q\n",
                    "6: value \"X\" in column \"a\" is not declared"},
        RefusalCase{"arff_undeclared_result", "t.arff",
                    kArffHead + "@attribute r {p, q}\n@data\nx,p\ny,s\n",
                    "6: result \"s\" in column \"r\" is not declared"},
        RefusalCase{"arff_declared_value_with_comment_start", "t.arff",
                    "@relation r\n@attribute a {'x//y', z}\n@attribute r {p, q}\n@data\n",
                    "2: declared value \"x//y\" in column \"a\": it holds \"//\", which starts "
                    "a comment"}));

INSTANTIATE_TEST_SUITE_P(
    Shapes, ImportRefuses,
    ::testing::Values(
        RefusalCase{"arff_attributes_that_are_not_nominal_are_all_named", "t.arff",
                    "@relation r\n@attribute t numeric\n@attribute a {x,y}\n@attribute d date\n"
                    "@attribute r {p,q}\n@data\n",
                    "6: attributes that are not nominal: \"t\" (numeric), \"d\" (date); naive "
                    "Bayes over categories needs them binned into nominal attributes first, or "
                    "leave them out with --skip-column",
                    NoBins()},
        RefusalCase{"arff_date_is_refused_where_numbers_are_binned", "t.arff",
                    "@relation r\n@attribute t numeric\n@attribute a {x,y}\n@attribute d date\n"
                    "@attribute r {p,q}\n@data\n",
                    "6: attributes that are not nominal: \"d\" (date); naive Bayes over "
                    "categories needs them binned into nominal attributes first, or leave them "
                    "out with --skip-column"},
        RefusalCase{"one_result_only", "t.csv", "a,r\nx,p\ny,P\n",
                    "0: the result column \"r\" holds 1 result; a collection needs at least two"},
        RefusalCase{"one_value_only_in_every_column", "t.csv", "a,r\nk,p\nk,q\n",
                    "0: column \"a\" holds only the value \"k\"; a value set needs at least two"},
        RefusalCase{"arff_attribute_without_values", "t.arff",
                    "@relation r\n@attribute a {}\n@attribute r {p,q}\n@data\n",
                    "0: the table has no row"},
        RefusalCase{"no_row", "t.csv", "a,r\n", "0: the table has no row"},
        // Dropping both rows would leave none: the second is kept with its missing cell as a
        // value, and the table then holds one result only.
        RefusalCase{"every_row_missing_a_value", "t.csv", "a,r\nx,\n,p\n",
                    "0: the result column \"r\" holds 1 result; a collection needs at least two",
                    DropMissing()},
        RefusalCase{"no_row_with_a_result", "t.csv", "a,r\nx,\n,?\n", "0: no row has a result"},
        RefusalCase{"only_the_result_column", "t.csv", "a,r\nx,p\n",
                    "1: no column is left besides the result column \"r\"", Choosing("", {"a"})},
        RefusalCase{"unknown_result_column", "t.csv", "a,r\nx,p\n", "1: there is no column \"q\"",
                    Choosing("q", {})},
        RefusalCase{"result_column_left_out", "t.csv", "a,b,r\nx,y,p\n",
                    "1: the result column \"A\" is left out", Choosing("A", {"a"})},
        RefusalCase{"last_column_left_out", "t.csv", "a,b,r\nx,y,p\n",
                    "1: the last column, which holds the results, is left out; name the result "
                    "column with --result",
                    Choosing("", {"r"})},
        RefusalCase{"unknown_column_to_leave_out", "t.csv", "a,r\nx,p\n",
                    "1: there is no column \"b\" to leave out", Choosing("", {"b"})},
        RefusalCase{"ragged_row", "t.csv", "a,r\nx,p\ny\n",
                    "3: 1 field, but the header has 2 columns"},
        RefusalCase{"no_text_at_all", "binary.csv",
                    std::string("\x7F"
                                "ELF\x02\x01\x01\0\0\0a,r\nx,p\n",
                                18),
                    "0: it is no text table: byte 8 is a NUL, as in a program or a picture"},
        RefusalCase{"a_collection_file", "t.csv", "{ p | q }\na = x\n[p]\na = x\n",
                    "0: it is a collection file already: load it as it is"}));

// Old Mac files end their lines at a CR alone: they import as the same table with LFs does.
TEST(ImportCsv, ReadsLinesEndedByACrAlone) {
    // The quoted cell is there so that line ends are also met right after fields read in quotes
    // and beside them. No cell holds a line feed, so replacing each one changes line ends alone.
    const std::string lf = "sky,wind,play\nclear,calm,go\nrain,\"calm\",stay\n"
                           "rain,storm,stay\n";
    std::string cr = lf;
    std::replace(cr.begin(), cr.end(), '\n', '\r');
    const ImportRun fromLf = ImportBytes(lf, "t.csv");
    const ImportRun fromCr = ImportBytes(cr, "t.csv");
    // Has to stop the test on failure: two refused imports could both have an empty collection and
    // would then compare as equal.
    ASSERT_TRUE(fromLf.Ok) << fromLf.Problem;
    EXPECT_TRUE(fromCr.Ok) << fromCr.Problem;
    EXPECT_EQ(fromCr.Collection, fromLf.Collection);
}

// Tables that come in whole, where a collection could not hold them as they stand: a column
// with one value in every row is left out, and rows with a missing cell that would leave fewer
// than two results are kept with the cell as a value of its own. Each says so in a remark.
struct WholeCase {
    // Also becomes part of the test's name through the lambda given to the suite, so it has to be
    // unique and made of letters, digits and underscores.
    const char* name;
    std::string tableName;
    std::string bytes;
    std::string collection;           // without its first line
    std::vector<std::string> remarks; // as the command line words them
    TImportOptions options = {};
};

void PrintTo(const WholeCase& c, std::ostream* os) {
    *os << c.name;
}

class ImportWhole : public ::testing::TestWithParam<WholeCase> {};

// Beyond the expected text, the collection has to pass the reading, checking and counting that a
// scorer does, which shows that dropping a column or keeping missing cells leaves a valid file.
TEST_P(ImportWhole, WhatACollectionCanHoldAfterAll) {
    const WholeCase& c = GetParam();
    const ImportRun run = ImportBytes(c.bytes, c.tableName, c.options);
    ASSERT_TRUE(run.Ok) << run.Problem;
    // The first line is cut off because it describes the import and not the data. If there were no
    // line break, npos + 1 would wrap to 0 and the whole text would be compared.
    EXPECT_EQ(run.Collection.substr(run.Collection.find('\n') + 1), c.collection);
    EXPECT_EQ(RemarkTexts(run.Scan), c.remarks);
    std::string problem;
    EXPECT_TRUE(TestSupport::LoadCheckAndCount(run.Collection, problem)) << problem;
}

// In the last case two of the three rows with a result miss a value: without them just "x,k,p" is
// left, and with it the one result "p". So those rows stay, with "missing" as the value of the
// empty cell. The row "x,m," has no result and is left out all the same, which is why "b = m" is
// not defined. In the second case the number 7 stands in both rows, so there is nothing to cut and
// the column goes, as a text column would.
INSTANTIATE_TEST_SUITE_P(
    Tables, ImportWhole,
    ::testing::Values(
        WholeCase{"a_column_of_one_value",
                  "t.csv",
                  "a,b,r\nx,k,p\ny,k,q\n",
                  "{ p | q }\na = x\na = y\n[p]\na = x\n[q]\na = y\n",
                  {"column \"b\" is left out: it holds the value \"k\" in every row, which "
                   "tells nothing about the results"}},
        WholeCase{"a_numeric_attribute_of_one_number",
                  "t.arff",
                  "@relation r\n@attribute n numeric\n@attribute a {x,y}\n@attribute r {p,q}\n"
                  "@data\n7,x,p\n7,y,q\n",
                  "{ p | q }\na = x\na = y\n[p]\na = x\n[q]\na = y\n",
                  {"column \"n\" is left out: it holds the value \"7\" in every row, which "
                   "tells nothing about the results"}},
        WholeCase{"rows_left_out_would_leave_one_result",
                  "t.csv",
                  "a,b,r\nx,k,p\n,k,q\ny,,q\nx,m,\n",
                  "// missing cells: missing\n{ p | q }\na = x\na = y\na = missing\nb = k\n"
                  "b = missing\n[p]\na = x\nb = k\n[q]\na = missing\nb = k\n[q]\na = y\n"
                  "b = missing\n",
                  {"leaving out every row with a missing cell would leave 1 result: a missing "
                   "cell of a value set is the value \"missing\" instead (--missing-as names "
                   "another)"},
                  DropMissing()}),
    [](const auto& row) { return std::string(row.param.name); });

// A column that is left out is not read at all: whatever it holds, even a missing value,
// changes nothing.
TEST(ImportCsv, AColumnLeftOutMayHoldAnything) {
    // In a column that is read, " see // here " would be refused, both for its outer blanks and
    // for the "//".
    TImportOptions options;
    options.SkipColumns = {"note"};
    const ImportRun run = ImportBytes("a,note,r\nx, see // here ,p\ny,,q\n", "t.csv", options);
    ASSERT_TRUE(run.Ok) << run.Problem;
    EXPECT_EQ(run.Scan.Cases, 2u);
    EXPECT_EQ(run.Scan.RowsLeftOut, 0u);
}

TEST(ImportCsv, LeftOutLinesKeepTheFirstFewAndCountAll) {
    std::string table = "a,r\nx,p\ny,q\n";
    for (int i = 0; i < 8; ++i) {
        table += "x,\n";
    }
    const ImportRun run = ImportBytes(table, "t.csv");
    ASSERT_TRUE(run.Ok) << run.Problem;
    EXPECT_EQ(run.Scan.RowsLeftOut, 8u);
    EXPECT_EQ(run.Scan.LeftOutLines, (std::vector<std::size_t>{4, 5, 6, 7, 8}));
}

// Just the last extension is swapped, so "weather.nominal.arff" keeps its ".nominal". A name
// without an extension gets one added, and the folder stays as it is.
TEST(DefaultCollectionPath, SwapsTheExtensionBesideTheTable) {
    EXPECT_EQ(DefaultCollectionPath("data/weather.csv"), "data/weather.tessaro");
    EXPECT_EQ(DefaultCollectionPath("weather.nominal.arff"), "weather.nominal.tessaro");
    EXPECT_EQ(DefaultCollectionPath("table"), "table.tessaro");
}

} // namespace
