#include "TableImport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace TableImport;

// A table's head and rows as the judge gets them, "line: text|text" with missing cells as
// "?", and the refusal that ends them.
class Dump {
  public:
    void Head(const BayesU::TTableHead& head) {
        text_ = "header:";
        for (std::size_t i = 0; i < head.Columns.size(); ++i) {
            text_ += (i == 0 ? " " : "|") + head.Columns[i].Name;
        }
        text_ += "\n";
    }
    void Row(std::size_t line, std::span<const BayesU::TCell> cells) {
        text_ += std::to_string(line) + ":";
        for (std::size_t i = 0; i < cells.size(); ++i) {
            text_ += (i == 0 ? " " : "|") +
                     (cells[i].Missing ? std::string("?") : std::string(cells[i].Text));
        }
        text_ += "\n";
    }
    std::string End(const BayesU::TProblem& problem) {
        if (!problem.Reason.empty()) {
            text_ += "error " + std::to_string(problem.Line) + ": " + problem.Reason + "\n";
        }
        return text_;
    }

  private:
    std::string text_;
};

// The rows one at a time.
std::string PullAll(const std::string& name, const std::string& bytes,
                    const TReadOptions& options = {}) {
    TTableRows rows(TTableSource{name, bytes}, options);
    BayesU::TTableHead head;
    BayesU::TProblem problem;
    Dump dump;
    if (!rows.ReadHead(head, problem)) {
        return dump.End(problem);
    }
    dump.Head(head);
    std::size_t line = 0;
    std::vector<BayesU::TCell> cells;
    while (rows.NextRow(line, cells, problem)) {
        dump.Row(line, cells);
    }
    return dump.End(problem);
}

// The rows in batches of Size, as the judge takes them.
std::string PullBatches(const std::string& name, const std::string& bytes, std::size_t size) {
    TTableRows rows(TTableSource{name, bytes});
    BayesU::TTableHead head;
    BayesU::TProblem problem;
    Dump dump;
    if (!rows.ReadHead(head, problem)) {
        return dump.End(problem);
    }
    dump.Head(head);
    BayesU::TRowBatch batch;
    for (bool more = true; more;) {
        batch.Clear();
        more = rows.NextRows(batch, size, problem);
        for (std::size_t row = 0; row < batch.Size(); ++row) {
            dump.Row(batch.Line(row), batch.Cells(row));
        }
    }
    return dump.End(problem);
}

TEST(TableRows, HandsOutTheRowsAsTheImportReadsThem) {
    EXPECT_EQ(PullAll("t.csv", "\xEF\xBB\xBF"
                               "a;b\r\n\"x;1\";\r\n\r\n\xFC;y\r\n"),
              "header: a|b\n2: x;1|?\n4: \xC3\xBC|y\n");
    EXPECT_EQ(PullAll("t.arff", "@relation r\n@attribute a {x,y}\n@attribute b numeric\n@data\n"
                                "x,1\n?,2.5\n"),
              "header: a|b\n5: x|1\n6: ?|2.5\n");
    TReadOptions markers;
    markers.MissingMarkers = {"NA"};
    EXPECT_EQ(PullAll("t.csv", "a,b\nNA,na\n", markers), "header: a|b\n2: ?|na\n");
}

// The last row without a line end, and the rows before a refusal, come in the same reading
// as the table's end: one at a time they come as they do in batches.
TEST(TableRows, GiveTheRowsThatComeWithTheEndOfTheTable) {
    std::string longTable = "n,square\n";
    for (int i = 0; i < 10000; ++i) {
        longTable += std::to_string(i) + "," + std::to_string(i * i) + "\n";
    }
    struct Row {
        const char* name;
        std::string table;
        std::string end; // the last line of the dump
    };
    const std::vector<Row> rows = {
        {"csv", "a,b\nx,y\nz,w", "3: z|w\n"},
        {"a text that is not UTF-8", "g\n[no]\n\xF5", "3: \xC3\xB5\n"},
        {"arff", "@relation r\n@attribute a {x,y}\n@data\nx\ny", "5: y\n"},
        {"past the first chunk", longTable + "1,2", "10002: 1|2\n"},
        {"refused past the first chunk", longTable + "1,2\n3\n",
         "error 10003: 1 field, but the header has 2 columns\n"},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.name);
        const std::string name = row.table.starts_with("@") ? "t.arff" : "t.csv";
        const std::string batches = PullBatches(name, row.table, 1000);
        const std::string single = PullAll(name, row.table);
        EXPECT_TRUE(single == batches)
            << "row by row, " << single.size() << " bytes ending "
            << single.substr(single.size() - std::min<std::size_t>(60, single.size()));
        EXPECT_EQ(batches.substr(batches.rfind('\n', batches.size() - 2) + 1), row.end);
    }
}

TEST(TableRows, GiveTheRowsBeforeARefusalFirst) {
    EXPECT_EQ(PullAll("t.csv", "a,b\nx,y\nz\n"),
              "header: a|b\n2: x|y\nerror 3: 1 field, but the header has 2 columns\n");
    EXPECT_EQ(PullBatches("t.csv", "a,b\nx,y\nz\n", 4),
              "header: a|b\n2: x|y\nerror 3: 1 field, but the header has 2 columns\n");
    EXPECT_EQ(PullAll("t.csv", ""), "error 0: the table is empty: no header line\n");
}

// Many rows, more than one chunk's worth: the same one at a time, in batches of any size, and
// as the whole reading at once.
TEST(TableRows, ReadPastTheirChunksAlikeRowByRowAndInBatches) {
    std::string table = "n,square\n";
    std::string expected = "header: n|square\n";
    for (int i = 0; i < 20000; ++i) {
        table += std::to_string(i) + "," + std::to_string(i * i) + "\n";
        expected +=
            std::to_string(i + 2) + ": " + std::to_string(i) + "|" + std::to_string(i * i) + "\n";
    }
    EXPECT_EQ(PullAll("t.csv", table), expected);
    for (const std::size_t size : {1u, 7u, 4096u, 100000u}) {
        SCOPED_TRACE("batches of " + std::to_string(size));
        EXPECT_EQ(PullBatches("t.csv", table, size), expected);
    }
}

} // namespace
