/*
 * Feeds small ARFF tables through DumpArff and compares the text it returns with an expected dump.
 * A dump holds a header line, then one line per row, each starting with the line number in the
 * table, and ends in an error line where the reader refuses the input. One parameterized test
 * serves both the accepted and the refused tables, and a separate test covers lines past the size
 * limit.
 */
#include "arff_reader.h"
#include "table_dump.h"
#include "table_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using TestSupport::DumpArff;

struct ArffCase {
    // The suites are instantiated without a name generator, so gtest numbers the cases; this text
    // reaches the output only through PrintTo.
    const char* name;
    std::string bytes;
    // The whole dump, compared exactly, so a refused row must still be preceded by the header and
    // rows read before it.
    std::string expected;
};

// gtest finds this by argument-dependent lookup, so it has to stay in the namespace of ArffCase.
void PrintTo(const ArffCase& c, std::ostream* os) {
    *os << c.name;
}

class ArffReading : public ::testing::TestWithParam<ArffCase> {};

TEST_P(ArffReading, ReadsTheSameInChunksOfAnySize) {
    const ArffCase& c = GetParam();
    EXPECT_EQ(DumpArff(c.bytes), c.expected);
    // Pieces of one byte put a boundary inside every sequence of several bytes: the byte order
    // mark, a CRLF, an escape such as \' and each keyword.
    EXPECT_EQ(DumpArff(c.bytes, 1), c.expected);
    // Pieces of five bytes break elsewhere: the three-byte mark arrives whole, but "@relation" is
    // split after "@r" when it follows the mark.
    EXPECT_EQ(DumpArff(c.bytes, 5), c.expected);
}

const std::string kTwo = "@relation r\n@attribute a {x, y}\n@attribute b {u, v}\n@data\n";

INSTANTIATE_TEST_SUITE_P(
    Tables, ArffReading,
    ::testing::Values(
        ArffCase{"plain", kTwo + "x,u\ny, v\n", "header 4: a {x,y}|b {u,v}\n5: x|u\n6: y|v\n"},
        ArffCase{"comments_blank_lines_and_keyword_case",
                 "% about\n\n@RELATION r\n@Attribute a {x,y} % the first\n@attribute b{u,v}\n"
                 "\n@DATA\n% rows\nx,u % a row\n\n",
                 "header 7: a {x,y}|b {u,v}\n9: x|u\n"},
        ArffCase{"quoted_names_and_values_with_escapes",
                 "@relation 'r r'\n@attribute 'out look' {'sun ny', \"it's\", 'a\\'b', x\\y}\n"
                 "@attribute b {u,v}\n@data\n'sun ny',u\n\"it's\",v\n'a\\'b',u\n",
                 "header 4: out look {sun ny,it's,a'b,x\\y}|b {u,v}\n5: sun ny|u\n6: it's|v\n"
                 "7: a'b|u\n"},
        ArffCase{"unquoted_question_mark_is_missing_quoted_is_not",
                 "@relation r\n@attribute a {'?', y}\n@attribute b {u,v}\n@data\n?,u\n'?',?\n",
                 "header 4: a {?,y}|b {u,v}\n5: ?|u\n6: ?|?\n"},
        ArffCase{"types_that_are_not_nominal",
                 "@relation r\n@attribute n NUMERIC\n@attribute i integer\n@attribute r real\n"
                 "@attribute s string\n@attribute d date \"yyyy-MM-dd\"\n@attribute c {p,q}\n"
                 "@data\n1,2,3.5,'some text',\"2020-01-01\",p\n",
                 "header 8: n (numeric)|i (integer)|r (real)|s (string)|d (date)|c {p,q}\n"
                 "9: 1|2|3.5|some text|2020-01-01|p\n"},
        ArffCase{"byte_order_mark_and_crlf",
                 "\xEF\xBB\xBF@relation r\r\n@attribute a {x,y}\r\n"
                 "@attribute b {u,v}\r\n@data\r\nx,u\r\n",
                 "header 4: a {x,y}|b {u,v}\n5: x|u\n"}));

INSTANTIATE_TEST_SUITE_P(
    Refused, ArffReading,
    ::testing::Values(
        ArffCase{"too_few_values", kTwo + "x\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: 1 value, but 2 attributes are declared\n"},
        ArffCase{"too_many_values", kTwo + "x,u,u\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: 3 values, but 2 attributes are declared\n"},
        ArffCase{"value_left_empty", kTwo + "x,,u\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: a value is missing between two commas "
                 "(write ? for a missing value)\n"},
        ArffCase{"row_ends_with_a_comma", kTwo + "x,\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: the row ends with a comma\n"},
        ArffCase{"blank_inside_an_unquoted_value", kTwo + "x y,u\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: expected a comma after \"x\"\n"},
        ArffCase{"sparse_row", kTwo + "{0 x, 1 u}\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: sparse rows cannot be imported\n"},
        ArffCase{"instance_weight", kTwo + "x,u,{2}\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: instance weights cannot be imported\n"},
        ArffCase{"instance_weight_without_comma", kTwo + "x,u {2}\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: instance weights cannot be imported\n"},
        ArffCase{"quote_not_closed_in_a_row", kTwo + "'x,u\n",
                 "header 4: a {x,y}|b {u,v}\nerror 5: a quote is not closed\n"},
        ArffCase{"values_not_closed", "@relation r\n@attribute a {x, y\n",
                 "error 2: the values of \"a\" are not closed by }\n"},
        ArffCase{"empty_value_in_a_declaration", "@relation r\n@attribute a {x,,y}\n",
                 "error 2: an empty value in the values of \"a\"\n"},
        ArffCase{"unknown_type", "@relation r\n@attribute a text\n",
                 "error 2: @attribute \"a\" has an unknown type\n"},
        ArffCase{"attribute_without_type", "@relation r\n@attribute a\n",
                 "error 2: @attribute \"a\" without a type\n"},
        ArffCase{"unknown_keyword", "@relation r\n@atribute a {x,y}\n",
                 "error 2: expected @relation, @attribute or @data\n"},
        ArffCase{"data_before_any_attribute", "@relation r\n@data\n",
                 "error 2: @data before any @attribute\n"},
        ArffCase{"no_data_line", "@relation r\n@attribute a {x,y}\n", "error 0: no @data line\n"}));

// A line past the most a record of a table may hold is refused with its line, whether in the
// header or among the rows.
TEST(ArffLongLine, PastTheMostOfARecordIsRefused) {
    // One byte over the limit before the keyword or quotes around it are added, so both lines
    // below are too long.
    const std::string past(BayesU::kMostRecordBytes + 1, 'v');
    for (const auto& [table, line] : std::vector<std::pair<std::string, std::size_t>>{
             {"@relation " + past + "\n", 1},
             {"@relation r\n@attribute a {x,y}\n@data\nx\n'" + past + "'\n", 5}}) {
        const std::string dump = DumpArff(table, std::size_t{1} << 20);
        // The second table dumps a header and a row before its error, so only the tail is
        // compared. Without any error, rfind gives npos and substr throws, which fails the test.
        EXPECT_EQ(dump.substr(dump.rfind("error")),
                  "error " + std::to_string(line) +
                      ": a line is longer than 16 MiB, the most a record of a table may hold\n");
    }
}

} // namespace
