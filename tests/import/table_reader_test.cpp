/*
 * Pulls small CSV and ARFF tables through a reader, header first and then row by row, and flattens
 * columns, cells, line numbers and the final problem into one string, so that a single comparison
 * covers them all. The last test does the same with 20000 rows.
 */
#include "TableImport.h"
#include "table_dump.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace TableImport;

// The rows one at a time, in the form of the readers' dump.
std::string PullAll(const std::string& name, const std::string& bytes,
                    const TReadOptions& options = {}) {
    TableReader reader(TTableSource{name, bytes}, options);
    TProblem problem;
    if (!reader.ReadHeader(problem)) {
        return "error " + std::to_string(problem.Line) + ": " + problem.Reason + "\n";
    }
    std::string text = "header:";
    for (std::size_t i = 0; i < reader.Header().Columns.size(); ++i) {
        text += (i == 0 ? " " : "|") + reader.Header().Columns[i].Name;
    }
    text += "\n";
    TTableRow row;
    while (reader.NextRow(row, problem)) {
        text += std::to_string(row.Line) + ":";
        for (std::size_t i = 0; i < row.Fields.size(); ++i) {
            text += (i == 0 ? " " : "|") +
                    (row.Fields[i].Missing ? std::string("?") : std::string(row.Fields[i].Text));
        }
        text += "\n";
    }
    // NextRow returns false at the end and at a refusal alike; only a filled Reason tells them
    // apart.
    if (!problem.Reason.empty()) {
        text += "error " + std::to_string(problem.Line) + ": " + problem.Reason + "\n";
    }
    return text;
}

TEST(TableReader, HandsOutTheRowsAsTheImportReadsThem) {
    EXPECT_EQ(PullAll("t.csv", "\xEF\xBB\xBF"
                               "a;b\r\n\"x;1\";\r\n\r\n\xFC;y\r\n"),
              "header: a|b\n2: x;1|?\n4: \xC3\xBC|y\n");
    EXPECT_EQ(PullAll("t.arff", "@relation r\n@attribute a {x,y}\n@attribute b numeric\n@data\n"
                                "x,1\n?,2.5\n"),
              "header: a|b\n5: x|1\n6: ?|2.5\n");
}

TEST(TableReader, GivesTheRowsBeforeARefusalFirst) {
    EXPECT_EQ(PullAll("t.csv", "a,b\nx,y\nz\n"),
              "header: a|b\n2: x|y\nerror 3: 1 field, but the header has 2 columns\n");
    EXPECT_EQ(PullAll("t.csv", ""), "error 0: the table is empty: no header line\n");
}

// Many rows, more than one chunk's worth: the same as the whole reading at once.
TEST(TableReader, ReadsPastItsChunks) {
    std::string table = "n,square\n";
    std::string expected = "header: n|square\n";
    for (int i = 0; i < 20000; ++i) {
        table += std::to_string(i) + "," + std::to_string(i * i) + "\n";
        expected +=
            std::to_string(i + 2) + ": " + std::to_string(i) + "|" + std::to_string(i * i) + "\n";
    }
    EXPECT_EQ(PullAll("t.csv", table), expected);
}

} // namespace
