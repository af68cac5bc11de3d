#include "csv_reader.h"
#include "table_dump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using TestSupport::DumpCsv;

struct CsvCase {
    const char* name;
    std::string bytes;
    std::string expected;
    char separator = 0;
};

void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

// Every case reads the same whether the bytes come at once, one by one or three at a time:
// the chunks a file happens to be read in never show.
TEST_P(CsvReading, ReadsTheSameInChunksOfAnySize) {
    const CsvCase& c = GetParam();
    EXPECT_EQ(DumpCsv(c.bytes, c.separator), c.expected);
    EXPECT_EQ(DumpCsv(c.bytes, c.separator, 1), c.expected);
    EXPECT_EQ(DumpCsv(c.bytes, c.separator, 3), c.expected);
}

INSTANTIATE_TEST_SUITE_P(
    Tables, CsvReading,
    ::testing::Values(
        CsvCase{"lf_lines", "a,b\nx,y\nz,w\n", "header 1: a|b\n2: x|y\n3: z|w\n"},
        CsvCase{"crlf_lines_and_no_final_line_end", "a,b\r\nx,y\r\nz,w",
                "header 1: a|b\n2: x|y\n3: z|w\n"},
        CsvCase{"quoted_fields_with_separator_and_doubled_quotes",
                "a,b\n\"x,1\",\"say \"\"hi\"\"\"\n", "header 1: a|b\n2: x,1|say \"hi\"\n"},
        CsvCase{"quoted_field_over_a_line_end_holds_lf_and_keeps_its_first_line",
                "a,b\n\"one\r\ntwo\",y\nz,w\n", "header 1: a|b\n2: one\ntwo|y\n4: z|w\n"},
        CsvCase{"empty_fields_are_missing_quoted_or_not", "a,b,c\n,\"\",z\n",
                "header 1: a|b|c\n2: ?|?|z\n"},
        CsvCase{"blanks_around_fields_are_kept", "a , b\n x ,\" y\"\n",
                "header 1: a | b\n2:  x | y\n"},
        CsvCase{"empty_lines_between_records_are_skipped", "\n\r\na,b\n\nx,y\r\n\r\n\nz,w\n\n",
                "header 3: a|b\n5: x|y\n8: z|w\n"},
        CsvCase{"byte_order_mark_is_not_part_of_the_first_name",
                "\xEF\xBB\xBF"
                "a,b\nx,y\n",
                "header 1: a|b\n2: x|y\n"},
        CsvCase{"semicolons_detected", "a;b;c\nx,1;y;z\n", "header 1: a|b|c\n2: x,1|y|z\n"},
        CsvCase{"tabs_detected", "a\tb\nx;1\ty\n", "header 1: a|b\n2: x;1|y\n"},
        CsvCase{"separators_inside_quotes_do_not_count", "\"a;b;c\",d\nx,y\n",
                "header 1: a;b;c|d\n2: x|y\n"},
        CsvCase{"a_tie_goes_to_the_comma", "a,b;c\nx,y;z\n", "header 1: a|b;c\n2: x|y;z\n"},
        CsvCase{"separator_given", "a;b,c\nx;y,z\n", "header 1: a;b|c\n2: x;y|z\n", ','},
        CsvCase{"lone_cr_stays_in_the_field", "a,b\nx\ry,z\n", "header 1: a|b\n2: x\ry|z\n"},
        CsvCase{"header_only", "a,b\n", "header 1: a|b\n"}));

INSTANTIATE_TEST_SUITE_P(
    Refused, CsvReading,
    ::testing::Values(
        CsvCase{"too_few_fields", "a,b,c\nx,y,z\nx,y\n",
                "header 1: a|b|c\n2: x|y|z\nerror 3: 2 fields, but the header has 3 columns\n"},
        CsvCase{"too_many_fields", "a,b\nx,y,z\n",
                "header 1: a|b\nerror 2: 3 fields, but the header has 2 columns\n"},
        CsvCase{"quote_inside_an_unquoted_field", "a,b\nx\"y,z\n",
                "header 1: a|b\nerror 2: a quote inside a field that does not start with one\n"},
        CsvCase{"blank_before_a_quote", "a,b\n \"x\",z\n",
                "header 1: a|b\nerror 2: a quote inside a field that does not start with one\n"},
        CsvCase{"text_after_the_closing_quote", "a,b\n\"x\"y,z\n",
                "header 1: a|b\nerror 2: text after the closing quote of a field\n"},
        CsvCase{"quote_not_closed_names_the_line_the_field_starts_on", "a,b\nx,y\n\"z,w\nv\n",
                "header 1: a|b\n2: x|y\nerror 3: a quoted field is not closed\n"},
        CsvCase{"nothing_but_empty_lines", "\r\n\n",
                "error 0: the table is empty: no header line\n"},
        CsvCase{"no_bytes_at_all", "", "error 0: the table is empty: no header line\n"}));

} // namespace
