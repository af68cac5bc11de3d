#include "TableImport.h"
#include "fan_out.h"
#include "import_support.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <fstream>
#include <functional>
#include <memory>
#include <random>
#include <stdexcept>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using namespace TableImport;
using TestSupport::ImportBytes;
using TestSupport::ImportRun;

// Everything an import tells, as one text, so that two imports compare at once.
std::string Outcome(const ImportRun& run) {
    if (!run.Ok) {
        return "refused " + run.Problem + "\n";
    }
    std::string text = run.Collection;
    for (const std::string& note : run.Scan.Notes) {
        text += "note " + note + "\n";
    }
    for (const TRemark& remark : run.Scan.Remarks) {
        text += "remark " + remark.Text + "\n" + "window " + remark.Window + "\n";
    }
    text += "left out " + std::to_string(run.Scan.RowsLeftOut) + ":";
    for (const std::size_t line : run.Scan.LeftOutLines) {
        text += " " + std::to_string(line);
    }
    return text + "\n";
}

// A table whose records often run over line ends: a column left out holds quoted texts with
// line ends, quotes and separators, so that a cut after a line end may fall inside a record.
// Beside it missing cells, letter-case spellings, numbers to bin, blank lines, CR LF, and now
// and then a value the collection cannot hold or a byte that is not UTF-8.
std::string RandomTable(std::mt19937& random, bool mayFail) {
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::vector<std::string> values{"sunny", "Sunny", "rain", "fog", "?", ""};
    const std::vector<std::string> notes{"plain",    "\"two\nlines\"", "\"a, \"\"b\"\"\r\nc\"",
                                         "\"\n\n\"", "\"\"",           "x"};
    std::string table = "sky,note,size,go\n";
    const std::size_t rows = 20 + pick(80);
    for (std::size_t row = 0; row < rows; ++row) {
        table += values[pick(values.size())] + "," + notes[pick(notes.size())] + "," +
                 std::to_string(pick(40)) + "," + (pick(2) == 0 ? "yes" : "no");
        if (mayFail && pick(60) == 0) {
            table += pick(2) == 0 ? "//x" : "\xE9";
        }
        table += pick(5) == 0 ? "\r\n" : pick(20) == 0 ? "\n\n" : "\n";
    }
    return table;
}

TImportOptions Cut(std::vector<std::uint64_t> targets) {
    TImportOptions options;
    options.SkipColumns = {"note"};
    options.Pieces.Targets = std::move(targets);
    return options;
}

// Cut at every place, or at two or three places at once, an import reads, refuses and counts
// exactly as one reading from the start.
TEST(TablePieces, ImportAsOneReadingWhereverTheTableIsCut) {
    std::mt19937 random(5);
    for (int table = 0; table < 16; ++table) {
        const std::string bytes = RandomTable(random, table % 4 == 3);
        const std::string whole = Outcome(ImportBytes(bytes, "t.csv", Cut({})));
        for (auto at = static_cast<std::uint64_t>(1 + table % 4); at < bytes.size(); at += 4) {
            ASSERT_EQ(Outcome(ImportBytes(bytes, "t.csv", Cut({at}))), whole)
                << "cut at " << at << " of\n"
                << bytes;
        }
        for (int many = 0; many < 20; ++many) {
            const std::vector<std::uint64_t> cuts{random() % bytes.size(), random() % bytes.size(),
                                                  random() % bytes.size()};
            ASSERT_EQ(Outcome(ImportBytes(bytes, "t.csv", Cut(cuts))), whole)
                << "cut at " << cuts[0] << ", " << cuts[1] << ", " << cuts[2] << " of\n"
                << bytes;
        }
    }
}

// Small tables where a cut after a line end falls inside a quoted record, cut at every place
// and at every pair of places: the piece that cannot start there is dropped, and what the
// piece before it then reads on into (a text that is not UTF-8, so the table is read again as
// Windows-1252; a refusal) is told as one reading tells it.
TEST(TablePieces, SmallTablesImportAsOneReadingAtEveryPairOfCuts) {
    const std::vector<std::string> tables = {
        // Refused for its one row's missing cell: in pieces it was refused without a reason.
        "A,e\n\"\xFF\n\",",
        "a,b\n\"x\xE9\ny\",1\nz,2\n",
        "a,b\nx,1\n\"\n\xE9\",2\n\"y\n\",3\n",
        "a,b\n\"\n\",1\n\"\n",
    };
    for (const std::string& bytes : tables) {
        TImportOptions options;
        const std::string whole = Outcome(ImportBytes(bytes, "t.csv", options));
        for (std::uint64_t at = 1; at < bytes.size(); ++at) {
            for (std::uint64_t then = at; then < bytes.size(); ++then) {
                options.Pieces.Targets = {at, then};
                ASSERT_EQ(Outcome(ImportBytes(bytes, "t.csv", options)), whole)
                    << "cut at " << at << " and " << then << " of\n"
                    << testing::PrintToString(bytes);
            }
        }
    }
}

// One line per column with the values it would come in with, and the counts, as the plan
// gives them.
std::string PlanText(const TImportPlan& plan) {
    std::string text =
        std::to_string(plan.Rows) + " rows, " + std::to_string(RowsLeftOut(plan)) + " left out\n";
    for (std::size_t i = 0; i < plan.Columns.size(); ++i) {
        const TColumnProposal& column = plan.Columns[i];
        text += column.Name + ": " + std::to_string(static_cast<int>(column.Role)) + " " +
                std::to_string(column.Distinct) + " distinct, " + std::to_string(column.Missing) +
                " missing, " + (column.Numbers ? "numbers " : "") + column.Why + "\n    " +
                TestSupport::PlannedValuesText(plan, i) + "\n";
    }
    for (const auto& row : plan.Preview) {
        for (const std::string& cell : row) {
            text += cell + "|";
        }
        text += "\n";
    }
    return text;
}

TEST(TablePieces, ProposeThePlanOfOneReading) {
    std::mt19937 random(9);
    for (int table = 0; table < 8; ++table) {
        const std::string bytes = RandomTable(random, false);
        const TOpenedTable source(TTableSource{"t.csv", bytes}, true);
        TImportPlan plan;
        TProblem problem;
        ASSERT_TRUE(ProposePlan(source, {}, plan, problem)) << problem.Reason;
        const std::string whole = PlanText(plan);
        for (auto at = static_cast<std::uint64_t>(1 + table); at < bytes.size(); at += 9) {
            TPieceOptions pieces;
            pieces.Targets = {at, at + bytes.size() / 2};
            ASSERT_TRUE(ProposePlan(source, {}, plan, problem, nullptr, pieces)) << problem.Reason;
            ASSERT_EQ(PlanText(plan), whole) << "cut at " << at << " of\n" << bytes;
        }
    }
}

class PiecesInFiles : public TestSupport::ScratchDir {};

// The pieces of a file are written side by side, each at its place.
TEST_F(PiecesInFiles, AreWrittenEachAtItsPlace) {
    std::string bytes = "sky,note,size,go\n";
    for (int row = 0; row < 200; ++row) {
        bytes += std::string(row % 3 == 0 ? "sunny" : "rain") + ",n" + std::to_string(row) + "," +
                 std::to_string(row % 17) + "," + (row % 5 == 0 ? "yes" : "no") + "\n";
    }
    const std::string expected = ImportBytes(bytes, "t.csv", Cut({})).Collection;
    const std::string table = write("t.csv", bytes);
    const std::string output = (dir_ / "t.tessaro").string();
    for (const std::vector<std::uint64_t>& targets :
         std::vector<std::vector<std::uint64_t>>{{bytes.size() / 2}, {100, 400, 900}}) {
        const TOpenedTable source(TTableSource{table, std::nullopt}, false);
        TTableScan scan;
        TProblem problem;
        ASSERT_TRUE(ScanTable(source, Cut(targets), scan, problem)) << problem.Reason;
        EXPECT_EQ(scan.Pieces.size(), targets.size() + 1);
        ASSERT_TRUE(WriteCollectionFile(scan, output, problem)) << problem.Reason;
        std::ifstream in(output, std::ios::binary);
        EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), expected);
    }
}

// Pieces whose threads the system does not give are read by the threads that did start, down
// to the calling one alone: the outcome is the same, refusals included.
TEST(TablePieces, ReadAsOneReadingWhenThreadsCannotBeStarted) {
    std::mt19937 random(13);
    for (int table = 0; table < 8; ++table) {
        const std::string bytes = RandomTable(random, table % 2 == 1);
        const std::string whole = Outcome(ImportBytes(bytes, "t.csv", Cut({})));
        for (const int threads : {0, 1}) {
            TImportOptions options =
                Cut({bytes.size() / 4, bytes.size() / 2, bytes.size() * 3 / 4});
            auto started = std::make_shared<std::atomic<int>>(0);
            options.Pieces.Start = [started, threads](std::function<void()> body) {
                if (started->fetch_add(1) >= threads) {
                    throw std::system_error(
                        std::make_error_code(std::errc::resource_unavailable_try_again));
                }
                return std::thread(std::move(body));
            };
            ASSERT_EQ(Outcome(ImportBytes(bytes, "t.csv", options)), whole)
                << threads << " threads started for\n"
                << bytes;
            EXPECT_GT(started->load(), threads) << "no thread was refused";
        }
    }
}

} // namespace
