#include "csv_byte_classes.h"
#include "csv_reader.h"
#include "table_dump.h"
#include "table_rows.h"

#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

namespace {

using TestSupport::DumpCsv;

// In the expected dump a bar stands between fields, a lone ? is a missing cell, and the number is
// the line on which the record starts. Nothing is escaped, so a line feed inside a field breaks
// the dump's line as well.
struct CsvCase {
    const char* name;
    std::string bytes;
    std::string expected;
    // Zero leaves the separator to be detected.
    char separator = 0;
};

// Names the case in GoogleTest's output instead of dumping its bytes, which run to thousands in
// the longest case.
void PrintTo(const CsvCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvReading : public ::testing::TestWithParam<CsvCase> {};

// Every case reads the same whether the bytes come at once, one by one or three at a time:
// the chunks a file happens to be read in never show.
TEST_P(CsvReading, ReadsTheSameInChunksOfAnySize) {
    const CsvCase& c = GetParam();
    // Without a chunk size the bytes go in at once. Chunks of one byte then part every CRLF,
    // doubled quote and byte order mark.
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
        CsvCase{"header_only", "a,b\n", "header 1: a|b\n"},
        CsvCase{"excel_separator_line_is_no_header", "sep=;\r\na;b\r\nx,1;y\r\n",
                "header 2: a|b\n3: x,1|y\n"},
        CsvCase{"separator_line_only_as_the_first_line", "a,b\nsep=;,y\n",
                "header 1: a|b\n2: sep=;|y\n"},
        CsvCase{"lines_of_blanks_are_skipped", "  \na,b\n \t \r\nx,y\n\t\n",
                "header 2: a|b\n4: x|y\n"},
        CsvCase{"a_tab_line_of_a_tab_table_is_a_row", "a\tb\n\t\n", "header 1: a|b\n2: ?|?\n"},
        CsvCase{"question_mark_is_missing_quoted_or_not", "a,b,c\n?,\"?\",??\n",
                "header 1: a|b|c\n2: ?|?|??\n"},
        CsvCase{"blanks_around_a_missing_cell_leave_it_missing", "a,b,c,d\n  ,\" \",\t? , x \n",
                "header 1: a|b|c|d\n2: ?|?|?| x \n"},
        CsvCase{"a_long_line_across_chunks", "a,b\n" + std::string(5000, 'x') + ",y\n",
                "header 1: a|b\n2: " + std::string(5000, 'x') + "|y\n"}));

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

// A table in raw bytes, the encoding asked for and the dump expected in UTF-8, or in the unchanged
// bytes where UTF-8 is asked for.
struct EncodingCase {
    const char* name;
    TableImport::TEncoding encoding;
    std::string bytes;
    std::string expected;
};

void PrintTo(const EncodingCase& c, std::ostream* os) {
    *os << c.name;
}

class CsvEncoding : public ::testing::TestWithParam<EncodingCase> {};

// Read row by row, a table's texts are UTF-8 up to the first that is not, Windows-1252 from
// there on, unless an encoding is asked for.
TEST_P(CsvEncoding, TurnsEachTextIntoUtf8) {
    TableImport::TReadOptions options;
    options.Encoding = GetParam().encoding;
    EXPECT_EQ(DumpCsv(GetParam().bytes, options), GetParam().expected);
    // Two-byte chunks must not move the text at which Auto changes its encoding.
    EXPECT_EQ(DumpCsv(GetParam().bytes, options, 2), GetParam().expected);
}

// The literals are split because a hex escape takes in every hex digit that follows: without the
// break, the f after \xBC and the e after \xDF would become part of the escape. The first name is
// valid UTF-8, the second is not, and the last row repeats the first name's bytes.
const std::string kMixed = "Pr\xC3\xBC"
                           "f;Gr\xFC\xDF"
                           "e\n\x80 5;\"\xE4\"\"\"\nPr\xC3\xBC"
                           "f;x\n";

// With Auto the bytes C3 BC are one letter in the header, but two in row 3, because the second
// name has switched the table to Windows-1252 by then. Asking for Windows-1252 turns them into two
// letters in the header as well. Asking for UTF-8 converts nothing, so even invalid bytes come
// through. In the case of the wider row, one text is converted in row 2 and three in row 3, and
// the earlier texts of a row must survive the conversion of later ones.
INSTANTIATE_TEST_SUITE_P(
    Texts, CsvEncoding,
    ::testing::Values(EncodingCase{"windows_1252_from_the_first_text_that_is_not_utf8",
                                   TableImport::TEncoding::Auto, kMixed,
                                   "header 1: Pr\xC3\xBC"
                                   "f|Gr\xC3\xBC\xC3\x9F"
                                   "e\n2: \xE2\x82\xAC 5|\xC3\xA4\"\n"
                                   "3: Pr\xC3\x83\xC2\xBC"
                                   "f|x\n"},
                      EncodingCase{"windows_1252_throughout", TableImport::TEncoding::Windows1252,
                                   kMixed,
                                   "header 1: Pr\xC3\x83\xC2\xBC"
                                   "f|Gr\xC3\xBC\xC3\x9F"
                                   "e\n2: \xE2\x82\xAC 5|\xC3\xA4\"\n"
                                   "3: Pr\xC3\x83\xC2\xBC"
                                   "f|x\n"},
                      EncodingCase{"texts_of_a_row_wider_than_the_rows_before_stay_whole",
                                   TableImport::TEncoding::Windows1252,
                                   "a,b,c\n\xE9,x,y\n\xE9,\xE8,\"\xE0\"\"\"\n",
                                   "header 1: a|b|c\n2: \xC3\xA9|x|y\n"
                                   "3: \xC3\xA9|\xC3\xA8|\xC3\xA0\"\n"},
                      EncodingCase{"bytes_as_they_are", TableImport::TEncoding::Utf8, kMixed,
                                   "header 1: Pr\xC3\xBC"
                                   "f|Gr\xFC\xDF"
                                   "e\n2: \x80 5|\xE4\"\n"
                                   "3: Pr\xC3\xBC"
                                   "f|x\n"}));

// Random tables whose records are long enough to cross the 64-byte blocks that plain records
// are cut in, mixed with every kind of record that needs the general path (quotes, line ends
// inside quotes, CRs, bytes outside ASCII, blank lines, ragged rows): read whole, a record
// that lies inside its chunk takes the plain path; read a byte at a time, almost none does.
// Both readings agree.
TEST(CsvReadingAtRandom, PlainRecordsReadAsTheGeneralPathReadsThem) {
    std::mt19937 random(11);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::vector<std::string> pieces{"k",  "long value ", "?",  "",    " ",
                                          "\r", "\xE4",        "NA", "x;y", "\t"};
    for (int table = 0; table < 200; ++table) {
        const char separator = table % 3 == 0 ? ';' : ',';
        const std::size_t columns = 1 + pick(6);
        std::string bytes;
        for (std::size_t row = 0; row < 40; ++row) {
            const std::size_t width = pick(20) == 0 ? 1 + pick(columns + 1) : columns;
            for (std::size_t column = 0; column < width; ++column) {
                if (column != 0) {
                    bytes += separator;
                }
                std::string text;
                for (std::size_t n = pick(8); n > 0; --n) {
                    text += pieces[pick(pieces.size())];
                }
                if (pick(12) == 0) {
                    std::string quoted = "\"";
                    for (const char c : text + (pick(2) == 0 ? "\"\r\n," : "")) {
                        quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
                    }
                    text = quoted + "\"";
                }
                bytes += text;
            }
            bytes += pick(4) == 0 ? "\r\n" : pick(15) == 0 ? "\n  \n" : "\n";
        }
        // With a missing marker and without one: the plain path has a way for each.
        for (const bool markers : {true, false}) {
            TableImport::TReadOptions options;
            options.Separator = separator;
            if (markers) {
                options.MissingMarkers = {"NA"};
            }
            const std::string whole = DumpCsv(bytes, options);
            ASSERT_EQ(whole, DumpCsv(bytes, options, 1)) << markers << bytes;
            ASSERT_EQ(whole, DumpCsv(bytes, options, 64)) << markers << bytes;
        }
    }
}

// The bytes a plain record stops at are found alike in a full block of 64 (compared sixteen at
// a time) and in the short block at the end (compared one by one): the separator in use, LF,
// a quote and every byte outside ASCII, but not another separator, a CR or a tab.
TEST(CsvSpecialBytes, FindsTheSameBytesInFullAndShortBlocks) {
    const std::map<std::size_t, char> placed = {
        {0, ';'},    {5, ','},      {9, '\t'},     {20, '\r'}, {63, '\n'},
        {64, '"'},   {100, '\xFF'}, {127, '\x80'}, {128, ';'}, {130, ','},
        {131, '\n'}, {140, '"'},    {149, '\xC3'},
    };
    struct Row {
        char separator;
        std::size_t size;
        std::vector<std::size_t> found;
    };
    const std::vector<Row> rows = {
        {';', 150, {0, 63, 64, 100, 127, 128, 131, 140, 149}},
        {',', 150, {5, 63, 64, 100, 127, 130, 131, 140, 149}},
        {'\t', 150, {9, 63, 64, 100, 127, 131, 140, 149}},
        // Cut inside the second block: everything past 64 is read one by one.
        {';', 101, {0, 63, 64, 100}},
        {',', 0, {}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(std::string("separator ") + row.separator + ", " + std::to_string(row.size) +
                     " bytes");
        std::string text(row.size, 'x');
        for (const auto& [at, byte] : placed) {
            if (at < row.size) {
                text[at] = byte;
            }
        }
        TableImport::SpecialBytes specials(text, TableImport::CsvSpecials{row.separator});
        std::vector<std::size_t> found;
        for (std::size_t at = 0; specials.next(at);) {
            found.push_back(at);
        }
        EXPECT_EQ(found, row.found);
    }
}

// Markers are compared with their case, so "na" stays a text while "NA" is missing.
TEST(CsvMissingMarkers, MarkMissingCellsBesidesEmptyAndQuestionMark) {
    TableImport::TReadOptions options;
    options.MissingMarkers = {"NA", "n/a"};
    EXPECT_EQ(DumpCsv("a,b,c,d\nNA,n/a,na,x\n", options), "header 1: a|b|c|d\n2: ?|?|na|x\n");
}

// Past the most a record may hold, a line or a quoted field (an unclosed quote, say) is refused
// with the line it began on, however it comes in, and its bytes are let go: memory stays
// bounded by the one record.
TEST(CsvLongLine, PastTheMostOfARecordIsRefused) {
    const std::string past(BayesU::kMostRecordBytes + 1, 'v');
    const std::vector<std::pair<std::string, std::string>> tables{
        {past + ",b\n", "1: a line is longer than 16 MiB, the most a record of a table may hold"},
        {"a,b\nx,y\n" + past + ",b\n",
         "3: a line is longer than 16 MiB, the most a record of a table may hold"},
        {"a,b\nx,\"" + past + "\"\n",
         "2: a quoted field runs on past 16 MiB, the most a record of a table may hold (is a "
         "quote not closed?)"},
    };
    for (const auto& [table, refusal] : tables) {
        for (const std::size_t chunk : {std::size_t{1} << 20, std::size_t{64} << 10}) {
            std::string problem;
            struct Sink : TableImport::TTableSink {
                bool Header(const TableImport::TTableHead&, TableImport::TProblem&) override {
                    return true;
                }
                bool Row(std::size_t, std::span<const TableImport::TCell>,
                         TableImport::TProblem&) override {
                    return true;
                }
            } sink;
            TableImport::CsvReader reader(sink, {});
            bool read = true;
            for (std::size_t at = 0; read && at < table.size(); at += chunk) {
                read = reader.feed(std::string_view(table).substr(at, chunk));
            }
            EXPECT_FALSE(read && reader.finish());
            EXPECT_EQ(std::to_string(reader.problem().Line) + ": " + reader.problem().Reason,
                      refusal);
        }
    }
}

// A line up to the most a record may hold costs time and memory in proportion to it: 16 MiB in
// one line through chunks of a megabyte reads in one look at each byte.
TEST(CsvLongLine, ReadsThroughChunksAsOneRow) {
    const std::string value(BayesU::kMostRecordBytes - 16, 'v');
    const std::string table = "a,b\nx," + value + "\n";
    struct Sink : TableImport::TTableSink {
        std::size_t Size = 0;
        bool Header(const TableImport::TTableHead&, TableImport::TProblem&) override {
            return true;
        }
        bool Row(std::size_t, std::span<const TableImport::TCell> fields,
                 TableImport::TProblem&) override {
            Size = fields[1].Text.size();
            return true;
        }
    } sink;
    TableImport::CsvReader reader(sink, {});
    for (std::size_t at = 0; at < table.size(); at += std::size_t{1} << 20) {
        ASSERT_TRUE(reader.feed(std::string_view(table).substr(at, std::size_t{1} << 20)));
    }
    ASSERT_TRUE(reader.finish());
    EXPECT_EQ(sink.Size, value.size());
}

} // namespace
