#include "TableImport.h"
#include "import_support.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace TableImport;
using TestSupport::ImportBytes;
using TestSupport::ImportRun;
using TestSupport::RemarkTexts;

// Seven rows, six of them with a number. The row with ? is left out of the collection, so the
// expected case values below have six entries.
const std::string kLengths = "length,kind\n"
                             "4.4,a\n5.1,a\n5.8,b\n6.0,b\n6.3,c\n7.7,c\n?,a\n";

// The row whose length is missing is left out, so that every case has an interval.
TImportOptions Binned(TBinKind kind, std::size_t count) {
    TImportOptions options;
    options.Bins = {kind, count, {}};
    options.MissingAs.reset();
    return options;
}

TImportOptions CutAt(std::vector<double> cuts) {
    TImportOptions options;
    options.MissingAs.reset();
    options.ColumnBins = {{"LENGTH", {TBinKind::Cuts, 0, std::move(cuts)}}};
    return options;
}

struct BinCase {
    const char* name;
    TImportOptions options;
    std::string definitions;             // the value definitions the collection gets
    std::vector<std::string> caseValues; // each case's length, in row order
};

void PrintTo(const BinCase& c, std::ostream* os) {
    *os << c.name;
}

class BinnedImport : public ::testing::TestWithParam<BinCase> {};

// Each binning is written as interval values that the collection reader takes as they are,
// every row in the interval that holds its number, and the intervals read back.
TEST_P(BinnedImport, WritesIntervalsTheReaderAndThePlacementReadBack) {
    const BinCase& c = GetParam();
    const ImportRun run = ImportBytes(kLengths, "lengths.csv", c.options);
    // The problem text goes into the message, and the test stops here, as the searches below need
    // a collection.
    ASSERT_TRUE(run.Ok) << run.Problem;
    // The first } closes the list of results, and the value definitions start on the next line.
    // They reach up to the first [, which opens the first case.
    const std::size_t start = run.Collection.find('\n', run.Collection.find('}')) + 1;
    EXPECT_EQ(run.Collection.substr(start, run.Collection.find('[') - start), c.definitions);
    std::vector<std::string> values;
    // A case starts with its result in brackets, and length is the first column, so its value
    // follows the ] directly. Searching with the ] passes over the definitions, which also have
    // lines starting with "length = ".
    for (std::size_t at = run.Collection.find("]\nlength = "); at != std::string::npos;
         at = run.Collection.find("]\nlength = ", at + 1)) {
        // 11 is the length of the text searched for: the ], the line break, the six letters of
        // length, and " = ".
        const std::size_t begin = at + 11;
        values.push_back(run.Collection.substr(begin, run.Collection.find('\n', begin) - begin));
    }
    EXPECT_EQ(values, c.caseValues);

    std::string problem;
    // Loading the text again shows that the interval names pass the collection reader's own
    // checks.
    const auto counted = TestSupport::LoadCheckAndCount(run.Collection, problem);
    ASSERT_TRUE(counted) << problem;
    const BayesU::TEntry& length = counted->Entries.at(0);
    std::vector<std::string> read;
    for (const BayesU::TValue& value : length.Values) {
        read.emplace_back(value.Name.view());
    }
    const auto intervals = IntervalValues::FromValues(read);
    // With no more distinct numbers than bins the column keeps its numbers as values. These must
    // not be taken for intervals, and there is nothing to place.
    if (!run.Scan.ValueColumns.at(0).Values.Binned) {
        EXPECT_FALSE(intervals.has_value());
        return;
    }
    ASSERT_TRUE(intervals.has_value());
    // The numbers of kLengths in row order without the ?, so that index i also fits caseValues.
    const std::vector<double> numbers{4.4, 5.1, 5.8, 6.0, 6.3, 7.7};
    for (std::size_t i = 0; i < numbers.size(); ++i) {
        // Place gives an index into the names that the intervals were made from. A number equal to
        // a cut belongs to the interval above it: with cuts at 5 and 6.3, the number 6.3 is in
        // "6.3 or more".
        EXPECT_EQ(read[intervals->Place(numbers[i])], c.caseValues[i]) << numbers[i];
    }
}

INSTANTIATE_TEST_SUITE_P(
    Binnings, BinnedImport,
    ::testing::Values(
        BinCase{"equal_frequency",
                Binned(TBinKind::EqualFrequency, 3),
                "length = < 5.4\nlength = 5.4 to < 6.2\nlength = 6.2 or more\n",
                {"< 5.4", "< 5.4", "5.4 to < 6.2", "5.4 to < 6.2", "6.2 or more", "6.2 or more"}},
        BinCase{"equal_width",
                Binned(TBinKind::EqualWidth, 2),
                "length = < 6\nlength = 6 or more\n",
                {"< 6", "< 6", "< 6", "6 or more", "6 or more", "6 or more"}},
        BinCase{"own_cuts_by_name_in_any_letter_case",
                CutAt({5, 6.3}),
                "length = < 5\nlength = 5 to < 6.3\nlength = 6.3 or more\n",
                {"< 5", "5 to < 6.3", "5 to < 6.3", "5 to < 6.3", "6.3 or more", "6.3 or more"}},
        // Each number an interval of its own, so that a number between two of them is placed.
        BinCase{"no_more_numbers_than_bins_are_each_an_interval",
                Binned(TBinKind::EqualFrequency, 6),
                "length = < 5\nlength = 5 to < 5.4\nlength = 5.4 to < 6\nlength = 6 to < 6.2\n"
                "length = 6.2 to < 7\nlength = 7 or more\n",
                {"< 5", "5 to < 5.4", "5.4 to < 6", "6 to < 6.2", "6.2 to < 7", "7 or more"}}));

TEST(BinnedImport, AColumnWithATextCannotBeCut) {
    const ImportRun run = ImportBytes("length,kind\n4.4,a\nshort,b\n", "t.csv", CutAt({5}));
    EXPECT_FALSE(run.Ok);
    EXPECT_EQ(run.Problem, "3: column \"length\" is to be cut at numbers, but \"short\" is not "
                           "a number");
}

// Whether a column holds numbers is told by every present cell, also those of a row left out
// for a missing cell elsewhere: the column's kind does not hang on which rows another column
// leaves out, and the import agrees with the plan it proposes.
TEST(BinnedImport, AColumnWithATextInARowLeftOutIsNotBinned) {
    const std::string table = "length,wind,kind\n"
                              "4.4,calm,a\n5.1,calm,a\nshort,,b\n5.8,storm,b\n6.0,calm,b\n"
                              "6.3,storm,a\n7.7,calm,b\n";
    const ImportRun run = ImportBytes(table, "t.csv", Binned(TBinKind::EqualFrequency, 3));
    ASSERT_TRUE(run.Ok) << run.Problem;
    EXPECT_EQ(run.Scan.RowsLeftOut, 1u);
    EXPECT_NE(run.Collection.find("}\nlength = 4.4\nlength = 5.1\nlength = 5.8\nlength = 6.0\n"
                                  "length = 6.3\nlength = 7.7\nwind = "),
              std::string::npos)
        << run.Collection;

    // Kept, the row makes the column text all the same.
    TImportOptions kept = Binned(TBinKind::EqualFrequency, 3);
    kept.MissingAs = "none";
    const ImportRun keeping = ImportBytes(table, "t.csv", kept);
    ASSERT_TRUE(keeping.Ok) << keeping.Problem;
    EXPECT_NE(keeping.Collection.find("length = 5.1\nlength = short\nlength = 5.8\n"),
              std::string::npos)
        << keeping.Collection;

    EXPECT_EQ(ImportBytes(table, "t.csv", CutAt({5})).Problem,
              "4: column \"length\" is to be cut at numbers, but \"short\" is not a number");

    const TOpenedTable source(TTableSource{"t.csv", table}, true);
    TImportPlan plan;
    TProblem problem;
    ASSERT_TRUE(ProposePlan(source, {}, plan, problem)) << problem.Reason;
    EXPECT_FALSE(plan.Columns[0].Numbers);
}

// An interval of the results that no row falls in would be a result without cases, which
// scores above every other; left out, it would leave numbers that no result holds. It is joined
// to its neighbour below (the lowest to the one above), so that every number has a result.
TEST(BinnedImport, AnIntervalOfTheResultsWithoutRowsIsJoinedToItsNeighbour) {
    const std::string table = "sky,score\nsun,1\nrain,2\nsun,3\nfog,10\nsun,9\n";
    struct Row {
        const char* name;
        TImportOptions options;
        std::string results;
        std::string remark;
    };
    // A result is binned only at cut points of its own: these are equal width's over 1 to 10.
    TImportOptions middleEmpty;
    middleEmpty.ColumnBins = {{"score", {TBinKind::Cuts, 0, {4, 7}}}};
    TImportOptions topEmpty;
    topEmpty.ColumnBins = {{"score", {TBinKind::Cuts, 0, {2, 4, 100}}}};
    TImportOptions lowestEmpty;
    lowestEmpty.ColumnBins = {{"score", {TBinKind::Cuts, 0, {0.5, 4, 5, 6}}}};
    const std::vector<Row> rows = {
        {"a middle one joins the one below", middleEmpty, "{ < 7 | 7 or more }",
         "the results' interval \"4 to < 7\" has no row and is joined to its neighbour, which "
         "gives the results \"< 7\", \"7 or more\": a result without cases would score above "
         "every other"},
        {"the top one joins the one below", topEmpty, "{ < 2 | 2 to < 4 | 4 or more }",
         "the results' interval \"100 or more\" has no row and is joined to its neighbour, "
         "which gives the results \"< 2\", \"2 to < 4\", \"4 or more\": a result without "
         "cases would score above every other"},
        {"the lowest joins the one above, two in a row join one", lowestEmpty,
         "{ < 6 | 6 or more }",
         "the results' intervals \"< 0.5\", \"4 to < 5\", \"5 to < 6\" have no row and are "
         "joined to their neighbours, which gives the results \"< 6\", \"6 or more\": a "
         "result without cases would score above every other"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const ImportRun run = ImportBytes(table, "t.csv", row.options);
        ASSERT_TRUE(run.Ok) << run.Problem;
        EXPECT_EQ(run.Collection.substr(run.Collection.find('{'),
                                        run.Collection.find('\n', run.Collection.find('{')) -
                                            run.Collection.find('{')),
                  row.results);
        EXPECT_EQ(RemarkTexts(run.Scan), std::vector<std::string>{row.remark});
        // Every number has a result to be placed in, as the judge places them.
        const auto intervals = IntervalValues::FromValues(run.Scan.Result.Values.Texts);
        ASSERT_TRUE(intervals.has_value());
        for (const double number : {-5.0, 1.0, 4.0, 5.5, 9.0, 1000.0}) {
            EXPECT_LT(intervals->Place(number), run.Scan.Result.Values.Texts.size());
        }
        std::string problem;
        EXPECT_TRUE(TestSupport::LoadCheckAndCount(run.Collection, problem)) << problem;
    }
}

// A numeric attribute is binned unless bins are turned off, and then it is refused.
TEST(BinnedImport, AnArffNumericAttributeIsBinnedByDefault) {
    // Six numbers, two for each of the three default bins: 1 and 2 are below 3, 3 and 4 below 5,
    // and 5 and 6 above. With two bins the cut is at 4, three numbers on either side.
    const std::string arff = "@relation r\n@attribute size numeric\n@attribute k {a,b}\n@data\n"
                             "1,a\n2,a\n3,b\n4,b\n5,b\n6,a\n";
    const ImportRun plain = ImportBytes(arff, "t.arff");
    ASSERT_TRUE(plain.Ok) << plain.Problem;
    EXPECT_NE(plain.Collection.find("size = < 3\nsize = 3 to < 5\nsize = 5 or more\n"),
              std::string::npos)
        << plain.Collection;
    const ImportRun two = ImportBytes(arff, "t.arff", Binned(TBinKind::EqualFrequency, 2));
    ASSERT_TRUE(two.Ok) << two.Problem;
    EXPECT_NE(two.Collection.find("size = < 4\nsize = 4 or more\n"), std::string::npos)
        << two.Collection;
    const ImportRun unbinned = ImportBytes(arff, "t.arff", Binned(TBinKind::None, 0));
    EXPECT_EQ(unbinned.Problem,
              "4: attributes that are not nominal: \"size\" (numeric); naive Bayes over "
              "categories needs them binned into nominal attributes first, or leave them out "
              "with --skip-column");
    // The declaration alone makes "big" an error here, without a request for bins. In a CSV file a
    // column has no declared type.
    const ImportRun text = ImportBytes("@relation r\n@attribute size numeric\n@attribute k "
                                       "{a,b}\n@data\n1,a\nbig,b\n",
                                       "t.arff");
    EXPECT_EQ(text.Problem, "6: value \"big\" in column \"size\" is not a number, which the "
                            "attribute declares");
}

// Which columns of numbers become intervals: a column of numbers, however few (so that every
// number a later table holds belongs to an interval), but never a result unless its own cut
// points are given, nor an ARFF nominal attribute, whose values are declared texts.
struct NumbersCase {
    const char* name;
    std::string tableName;
    std::string bytes;
    TImportOptions options;
    std::string head;                 // the results header and the definitions
    std::vector<std::string> remarks; // as the command line words them
};

void PrintTo(const NumbersCase& c, std::ostream* os) {
    *os << c.name;
}

class NumberColumns : public ::testing::TestWithParam<NumbersCase> {};

TEST_P(NumberColumns, AreIntervalsWhereTheyAreMeasurements) {
    const NumbersCase& c = GetParam();
    const ImportRun run = ImportBytes(c.bytes, c.tableName, c.options);
    ASSERT_TRUE(run.Ok) << run.Problem;
    const std::size_t start = run.Collection.find("\n{") + 1;
    EXPECT_EQ(run.Collection.substr(start, run.Collection.find('[') - start), c.head);
    EXPECT_EQ(RemarkTexts(run.Scan), c.remarks);
    std::string problem;
    EXPECT_TRUE(TestSupport::LoadCheckAndCount(run.Collection, problem)) << problem;
}

TImportOptions CutResult() {
    TImportOptions options;
    options.ColumnBins = {{"grade", {TBinKind::Cuts, 0, {2.5}}}};
    return options;
}

std::string Grades(int count) {
    std::string table = "sky,grade\n";
    for (int k = 0; k < count; ++k) {
        table += (k % 2 == 0 ? "clear," : "rain,") + std::to_string(1 + k) + "\n";
    }
    return table;
}

INSTANTIATE_TEST_SUITE_P(
    Kinds, NumberColumns,
    ::testing::Values(
        NumbersCase{"an_arff_nominal_result_of_numbers_keeps_its_results",
                    "digits.arff",
                    "@relation d\n@attribute p {a,b}\n@attribute class {0,1,2,3,4,5}\n@data\n"
                    "a,0\nb,1\na,2\nb,3\na,4\nb,5\n",
                    {},
                    "{ 0 | 1 | 2 | 3 | 4 | 5 }\np = a\np = b\n",
                    {}},
        NumbersCase{"an_arff_nominal_value_set_of_numbers_keeps_its_values",
                    "t.arff",
                    "@relation d\n@attribute n {1,2,3,4,5}\n@attribute r {p,q}\n@data\n"
                    "1,p\n2,q\n3,p\n4,q\n5,p\n",
                    {},
                    "{ p | q }\nn = 1\nn = 2\nn = 3\nn = 4\nn = 5\n",
                    {}},
        NumbersCase{"a_csv_result_of_numbers_keeps_them",
                    "t.csv",
                    Grades(5),
                    {},
                    "{ 1 | 2 | 3 | 4 | 5 }\nsky = clear\nsky = rain\n",
                    {}},
        NumbersCase{
            "a_result_of_many_numbers_says_how_to_cut_them",
            "t.csv",
            Grades(12),
            {},
            "{ 1 | 2 | 3 | 4 | 5 | 6 | 7 | 8 | 9 | 10 | 11 | 12 }\nsky = clear\nsky = rain\n",
            {"column \"grade\" gives 12 results for 12 cases: most cases have a result "
             "of their own; name the result column with --result",
             "the results of column \"grade\" are 12 numbers, each a result of its own; "
             "--cut grade=CUTS makes intervals of them"}},
        NumbersCase{"a_result_is_cut_when_asked",
                    "t.csv",
                    Grades(5),
                    CutResult(),
                    "{ < 2.5 | 2.5 or more }\nsky = clear\nsky = rain\n",
                    {}},
        NumbersCase{"two_numbers_of_a_numeric_attribute_are_two_intervals",
                    "t.arff",
                    "@relation d\n@attribute pixel numeric\n@attribute r {p,q}\n@data\n"
                    "0,p\n3,q\n0,p\n3,q\n",
                    {},
                    "{ p | q }\npixel = < 2\npixel = 2 or more\n",
                    {}},
        // Excel in a German or French locale: a decimal comma where the separator is not one.
        NumbersCase{"decimal_commas_in_a_semicolon_table",
                    "t.csv",
                    "price;r\n5,5;p\n7;q\n6,25;p\n8,5;q\n9,75;p\n",
                    Binned(TBinKind::EqualFrequency, 3),
                    "{ p | q }\nprice = < 7\nprice = 7 to < 8\nprice = 8 or more\n",
                    {"column \"price\" holds numbers with a decimal comma (\"5,5\" for 5.5) and "
                     "is read so"}},
        NumbersCase{"a_comma_is_no_decimal_comma_in_a_comma_table",
                    "t.csv",
                    "price,r\n\"5,5\",p\n7,q\n",
                    {},
                    "{ p | q }\nprice = 5,5\nprice = 7\n",
                    {}},
        NumbersCase{"a_point_and_a_comma_make_texts",
                    "t.csv",
                    "price;r\n5,5;p\n7.5;q\n",
                    {},
                    "{ p | q }\nprice = 5,5\nprice = 7.5\n",
                    {}},
        NumbersCase{"a_csv_column_of_no_more_numbers_than_bins",
                    "t.csv",
                    "doors,r\n2,p\n4,q\n3,p\n2,q\n",
                    {},
                    "{ p | q }\ndoors = < 3\ndoors = 3 to < 4\ndoors = 4 or more\n",
                    {}}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(MissingCells, BecomeAValueOfTheirOwnWhenAskedFor) {
    TImportOptions options = Binned(TBinKind::EqualFrequency, 3);
    options.MissingAs = "unknown";
    options.Read.MissingMarkers = {"NA"};
    const ImportRun run = ImportBytes("length,wind,kind\n"
                                      "4.4,calm,a\n5.1,NA,a\n5.8,storm,?\n6.0,calm,b\n"
                                      "6.3,storm,b\n,calm,a\n7.7,UNKNOWN,b\n",
                                      "t.csv", options);
    ASSERT_TRUE(run.Ok) << run.Problem;
    // A row without a result is left out all the same: a case needs one.
    EXPECT_EQ(run.Scan.Cases, 6u);
    EXPECT_EQ(run.Scan.RowsLeftOut, 1u);
    EXPECT_NE(run.Collection.find("{ a | b }\n"), std::string::npos) << run.Collection;
    // The value comes after the column's own values, unless one of them is the same text.
    EXPECT_NE(run.Collection.find("length = 6.2 or more\nlength = unknown\n"), std::string::npos)
        << run.Collection;
    EXPECT_NE(run.Collection.find("wind = calm\nwind = storm\nwind = UNKNOWN\n[a]"),
              std::string::npos)
        << run.Collection;
    EXPECT_NE(run.Collection.find("[a]\nlength = < 6\nwind = UNKNOWN\n"), std::string::npos)
        << run.Collection;
    std::string problem;
    ASSERT_TRUE(TestSupport::LoadCheckAndCount(run.Collection, problem)) << problem;
}

// An Excel table saved on Windows: Windows-1252, a "sep=" line, a separator at the end of
// every line.
TEST(Windows1252Table, ComesInAsUtf8AndSaysSo) {
    // The literals are broken after some hex escapes because a letter such as the e after \xDF
    // would count as a further hex digit. In Windows-1252 \x80 is the euro sign, \xE2\x82\xAC in
    // UTF-8.
    const std::string table = "sep=;\r\n"
                              "Stra\xDF"
                              "e;Preis;Ergebnis;\r\n"
                              "M\xFC"
                              "hlweg;5 \x80;gut;\r\n"
                              "\xC4"
                              "u\xDF"
                              "ere;7 \x80;schlecht;\r\n"
                              "  \r\n"
                              "M\xFC"
                              "hlweg;7 \x80;gut;\r\n";
    const ImportRun run = ImportBytes(table, "excel.csv");
    ASSERT_TRUE(run.Ok) << run.Problem;
    // The comparison starts after the first line of the collection. The separator at the line ends
    // makes no fourth column, so Ergebnis is the last one and gives the results, and the row of
    // blanks makes no case.
    EXPECT_EQ(run.Collection.substr(run.Collection.find('\n') + 1),
              "{ gut | schlecht }\n"
              "Stra\xC3\x9F"
              "e = M\xC3\xBC"
              "hlweg\n"
              "Stra\xC3\x9F"
              "e = \xC3\x84"
              "u\xC3\x9F"
              "ere\n"
              "Preis = 5 \xE2\x82\xAC\nPreis = 7 \xE2\x82\xAC\n"
              "[gut]\nStra\xC3\x9F"
              "e = M\xC3\xBC"
              "hlweg\nPreis = 5 \xE2\x82\xAC\n"
              "[schlecht]\nStra\xC3\x9F"
              "e = \xC3\x84"
              "u\xC3\x9F"
              "ere\nPreis = 7 \xE2\x82\xAC\n"
              "[gut]\nStra\xC3\x9F"
              "e = M\xC3\xBC"
              "hlweg\nPreis = 7 \xE2\x82\xAC\n");
    ASSERT_FALSE(run.Scan.Remarks.empty());
    // The window has no options to name.
    EXPECT_EQ(run.Scan.Remarks.front(),
              (TRemark{"the table is not UTF-8 (line 2 is the first that is not) and is read as "
                       "Windows-1252 (--encoding chooses the encoding)",
                       "the table is not UTF-8 (line 2 is the first that is not) and is read as "
                       "Windows-1252"}));
}

// A table is in one encoding: a text that happens to be valid UTF-8 before the first one that
// is not is read as Windows-1252 too, so that a value is spelled one way in every row.
TEST(Windows1252Table, IsReadInOneEncodingThroughout) {
    // The header and the first row are valid UTF-8 and the third row is not, since a lone \xE9
    // starts a sequence that never continues.
    const std::string rows = "Gr\xC3\xB6\xC3\x9F"
                             "e,r\n"
                             "\xC3\xA9,p\n"
                             "b,q\n"
                             "caf\xE9,p\n";
    const ImportRun run = ImportBytes(rows, "t.csv");
    ASSERT_TRUE(run.Ok) << run.Problem;
    // As Windows-1252, \xC3\xB6 is two characters, written in UTF-8 as \xC3\x83 and \xC2\xB6.
    // Likewise \xC3\x9F becomes \xC3\x83 and \xC5\xB8.
    EXPECT_NE(run.Collection.find("Gr\xC3\x83\xC2\xB6\xC3\x83\xC5\xB8"
                                  "e = \xC3\x83\xC2\xA9\n"),
              std::string::npos)
        << run.Collection;
    EXPECT_NE(run.Collection.find("= caf\xC3\xA9\n"), std::string::npos) << run.Collection;
    EXPECT_EQ(run.Scan.ReadNotes.NotUtf8Line, 4u);
    EXPECT_EQ(run.Scan.Read.Encoding, TEncoding::Windows1252);

    // The same table without its last row is valid UTF-8 throughout. The texts stay as they are,
    // the line number is 0 for none, and no remark is made.
    const ImportRun utf8 = ImportBytes(rows.substr(0, rows.rfind("caf")), "t.csv");
    ASSERT_TRUE(utf8.Ok) << utf8.Problem;
    EXPECT_NE(utf8.Collection.find("Gr\xC3\xB6\xC3\x9F"
                                   "e = \xC3\xA9\n"),
              std::string::npos)
        << utf8.Collection;
    EXPECT_EQ(utf8.Scan.ReadNotes.NotUtf8Line, 0u);
    EXPECT_EQ(utf8.Scan.Read.Encoding, TEncoding::Utf8);
    EXPECT_TRUE(utf8.Scan.Remarks.empty());
}

TEST(ResultColumn, WithAValueOfItsOwnInMostRowsIsRemarked) {
    std::string table = "kind,id\n";
    for (int i = 0; i < 12; ++i) {
        // The remainder by 11 lets row 11 repeat the x0 of row 0, so 12 cases have 11 different
        // results. The id column gives the results because it is the last.
        table += (i % 2 == 0 ? "a,x" : "b,x") + std::to_string(i % 11) + "\n";
    }
    const ImportRun run = ImportBytes(table, "t.csv");
    ASSERT_TRUE(run.Ok) << run.Problem;
    // Comparing the whole vector also shows that there is no other remark. The first text names
    // the option to use, the second does without it.
    EXPECT_EQ(run.Scan.Remarks,
              (std::vector<TRemark>{{"column \"id\" gives 11 results for 12 cases: most cases "
                                     "have a result of their own; name the result column with "
                                     "--result",
                                     "column \"id\" gives 11 results for 12 cases: most cases "
                                     "have a result of their own; another column may hold the "
                                     "results"}}));
}

} // namespace

// Sixty rows: "size" 1 to 60 with the result a up to 20, b from 21 to 40 and a again from 41;
// "spread" 1 to 20 three times over, so that each of its numbers has two rows of a and one of
// b, which tells nothing; "colour" a text.
std::string sizesTable() {
    std::string table = "size,spread,colour,kind\n";
    for (int row = 1; row <= 60; ++row) {
        table += std::to_string(row) + "," + std::to_string(1 + row % 20) + "," +
                 (row % 3 == 0 ? "red" : "blue") + "," + (row <= 20 || row > 40 ? "a" : "b") + "\n";
    }
    return table;
}

TImportOptions ByResults() {
    TImportOptions options;
    options.Bins = EntropyBinning();
    return options;
}

// Cut where the results change; a column whose numbers tell nothing about them is left out
// with a remark, its cells gone from every case, whether the table is read whole or in pieces.
TEST(CutByTheResults, BinsAtTheChangesAndLeavesOutAColumnThatTellsNothing) {
    const std::string table = sizesTable();
    const ImportRun run = ImportBytes(table, "sizes.csv", ByResults());
    ASSERT_TRUE(run.Ok) << run.Problem;
    ASSERT_EQ(run.Scan.ValueColumns.size(), 2u);
    EXPECT_EQ(run.Scan.ValueColumns[0].Name, "size");
    EXPECT_EQ(run.Scan.ValueColumns[0].Values.Texts,
              (std::vector<std::string>{"< 21", "21 to < 41", "41 or more"}));
    EXPECT_EQ(run.Scan.ValueColumns[1].Name, "colour");
    EXPECT_EQ(run.Collection.find("spread"), std::string::npos) << run.Collection;
    EXPECT_NE(run.Collection.find("[a]\nsize = < 21\ncolour = blue\n[a]\nsize = < 21\ncolour = "
                                  "blue\n[a]\nsize = < 21\ncolour = red\n"),
              std::string::npos)
        << run.Collection;
    EXPECT_NE(run.Collection.find("[b]\nsize = 21 to < 41\ncolour = red\n"), std::string::npos);
    // (and the hint that "size" may number the rows)
    ASSERT_EQ(run.Scan.Remarks.size(), 2u);
    EXPECT_EQ(run.Scan.Remarks[0].Window,
              "column \"spread\" is left out: the results do not change with its numbers enough "
              "to cut them, so it tells nothing about them");
    std::string problem;
    const auto counted = TestSupport::LoadCheckAndCount(run.Collection, problem);
    ASSERT_TRUE(counted) << problem;
    EXPECT_EQ(counted->Entries.size(), 2u);

    for (const std::uint64_t at : {30U, 200U, 400U}) {
        TImportOptions pieces = ByResults();
        pieces.Pieces.Targets = {at, at + 150};
        const ImportRun cut = ImportBytes(table, "sizes.csv", pieces);
        ASSERT_TRUE(cut.Ok) << cut.Problem;
        EXPECT_GE(cut.Scan.Pieces.size(), 2u);
        EXPECT_EQ(cut.Collection, run.Collection) << "cut at " << at;
    }
}

// When no column would be left, the table is still imported: binned by frequency, and said so.
TEST(CutByTheResults, BinByFrequencyWhenNothingElseWouldBeLeft) {
    TImportOptions options = ByResults();
    options.SkipColumns = {"size", "colour"};
    const ImportRun run = ImportBytes(sizesTable(), "sizes.csv", options);
    ASSERT_TRUE(run.Ok) << run.Problem;
    ASSERT_EQ(run.Scan.ValueColumns.size(), 1u);
    EXPECT_EQ(run.Scan.ValueColumns[0].Values.Texts.size(), kDefaultBins);
    ASSERT_EQ(run.Scan.Remarks.size(), 1u);
    EXPECT_EQ(run.Scan.Remarks[0].Text,
              "the results do not change with the numbers of \"spread\" enough to cut them, and "
              "nothing else is left to import: binned into 3 intervals of about as many cells "
              "each instead");
}

// A missing cell keeps its row and becomes the value asked for, beside the intervals; a row
// without a result is left out.
TEST(CutByTheResults, KeepMissingCellsAsTheirOwnValue) {
    std::string table = sizesTable();
    table += "?,3,red,b\n7,4,blue,?\n";
    TImportOptions options = ByResults();
    options.MissingAs = "unknown";
    const ImportRun run = ImportBytes(table, "sizes.csv", options);
    ASSERT_TRUE(run.Ok) << run.Problem;
    EXPECT_EQ(run.Scan.Cases, 61u);
    EXPECT_EQ(run.Scan.RowsLeftOut, 1u);
    EXPECT_EQ(run.Scan.ValueColumns[0].Values.Texts,
              (std::vector<std::string>{"< 21", "21 to < 41", "41 or more", "unknown"}));
    EXPECT_NE(run.Collection.find("[b]\nsize = unknown\ncolour = red\n"), std::string::npos)
        << run.Collection;
}

// With rows of a missing cell left out, which rows to keep is decided as they are read, before
// the cuts are known: the rows left out only for the column found to tell nothing are named.
TEST(CutByTheResults, SayWhichRowsStayLeftOutForAColumnLeftOutAfterwards) {
    std::string table = sizesTable();
    table += "5,,red,a\n45,,blue,a\n,,red,b\n";
    TImportOptions options = ByResults();
    options.MissingAs.reset();
    for (const std::vector<std::uint64_t>& targets :
         {std::vector<std::uint64_t>{}, std::vector<std::uint64_t>{table.size() - 20}}) {
        options.Pieces.Targets = targets;
        const ImportRun run = ImportBytes(table, "sizes.csv", options);
        ASSERT_TRUE(run.Ok) << run.Problem;
        EXPECT_EQ(run.Scan.Pieces.size(), targets.size() + 1);
        EXPECT_EQ(run.Scan.RowsLeftOut, 3u);
        ASSERT_FALSE(run.Scan.Remarks.empty());
        EXPECT_EQ(run.Scan.Remarks[0].Text,
                  "column \"spread\" is left out: the results do not change with its numbers "
                  "enough to cut them, so it tells nothing about them; 2 rows left out only for "
                  "a missing cell in it stay left out (--skip-column keeps them, --bins or --cut "
                  "bins the column)");
    }
}

// The cuts by the results take time and memory of numbers x results: a column of too many
// numbers for its many results is binned by frequency, and said so.
TEST(CutByTheResults, BinByFrequencyPastTheirBound) {
    std::string table = "size,id\n";
    for (int row = 0; row < 10000; ++row) {
        table += std::to_string(row % 2000) + ".5,r" + std::to_string(row) + "\n";
    }
    const ImportRun run = ImportBytes(table, "ids.csv", ByResults());
    ASSERT_TRUE(run.Ok) << run.Problem;
    EXPECT_EQ(run.Scan.ValueColumns.at(0).Values.Texts,
              (std::vector<std::string>{"< 667", "667 to < 1333", "1333 or more"}));
    ASSERT_FALSE(run.Scan.Remarks.empty());
    EXPECT_EQ(run.Scan.Remarks[0].Text,
              "column \"size\" has too many distinct numbers for 10000 results to be cut by them: "
              "binned into 3 intervals of about as many cells each instead");
}
