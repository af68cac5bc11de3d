#include "TableImport.h"
#include "import_support.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace TableImport;

const std::string kExamples = std::string(TESSARO_SOURCE_DIR) + "/examples/";

// One line per column: "name: role, binning (why)".
std::vector<std::string> Proposals(const TImportPlan& plan) {
    std::vector<std::string> lines;
    for (const TColumnProposal& column : plan.Columns) {
        std::string line = column.Name + ": ";
        line += column.Role == TColumnRole::Result    ? "result"
                : column.Role == TColumnRole::LeftOut ? "left out"
                                                      : "value set";
        if (column.Binning.Kind == TBinKind::EqualFrequency &&
            column.Role != TColumnRole::LeftOut) {
            line += ", " + std::to_string(column.Binning.Count) + " bins";
        }
        if (column.Binning.Kind == TBinKind::Entropy && column.Role != TColumnRole::LeftOut) {
            line += ", cut by the results";
        }
        if (!column.Why.empty()) {
            line += " (" + column.Why + ")";
        }
        lines.push_back(line);
    }
    return lines;
}

TImportPlan Propose(const TTableSource& source) {
    const TOpenedTable bytes(source, true);
    TImportPlan plan;
    TProblem problem;
    EXPECT_TRUE(ProposePlan(bytes, {}, plan, problem)) << problem.Reason;
    return plan;
}

TEST(ImportPlan, ProposesForTheShippedExamples) {
    const TImportPlan csv = Propose(TTableSource{kExamples + "play-tennis.csv", std::nullopt});
    EXPECT_EQ(Proposals(csv),
              (std::vector<std::string>{"day: left out (every row has a value of its own)",
                                        "outlook: value set", "temperature: value set",
                                        "humidity: value set", "wind: value set", "play: result"}));
    EXPECT_EQ(csv.Rows, 14u);
    EXPECT_EQ(RowsLeftOut(csv), 0u);
    ASSERT_EQ(csv.Preview.size(), 14u);
    EXPECT_EQ(csv.Preview[0],
              (std::vector<std::string>{"1", "sunny", "hot", "high", "weak", "no"}));

    // The ARFF's day is a declared integer: a measurement, binned.
    const TImportPlan arff = Propose(TTableSource{kExamples + "play-tennis.arff", std::nullopt});
    EXPECT_EQ(Proposals(arff).front(), "day: value set, cut by the results");
    EXPECT_EQ(Proposals(arff).back(), "play: result");
}

TEST(ImportPlan, LeavesOutWhatCannotBeImportedAndCountsMissingCellsForAnyChoice) {
    const std::string table = "id,note,size,single,wind,kind\n"
                              "1,a // b,1.5,x,calm,p\n"
                              "2,b,2.5,x,,q\n"
                              "3,c,,x,storm,p\n"
                              "4,d,4.5,x,calm,\n"
                              "5,e,5.5,x,calm,q\n"
                              "6,f,6.5,x,storm,p\n";
    TImportPlan plan = Propose(TTableSource{"t.csv", table});
    EXPECT_EQ(
        Proposals(plan),
        (std::vector<std::string>{
            "id: left out (every row has a value of its own)",
            "note: left out (\"a // b\": it holds \"//\", which starts a comment)",
            "size: value set, cut by the results", "single: left out (it holds one value only)",
            "wind: value set", "kind: result"}));
    // A missing value becomes a value of its own; the row without a result is left out.
    EXPECT_EQ(RowsLeftOut(plan), 1u);
    plan.MissingAs.reset();
    EXPECT_EQ(RowsLeftOut(plan), 3u);
    plan.Columns[2].Role = TColumnRole::LeftOut;
    EXPECT_EQ(RowsLeftOut(plan), 2u);
    plan.Columns[5].Role = TColumnRole::LeftOut;
    plan.Columns[4].Role = TColumnRole::Result;
    EXPECT_EQ(RowsLeftOut(plan), 1u);
}

class PlanRun : public TestSupport::ScratchDir {};

// The plan as changed by a person is what is imported.
TEST_F(PlanRun, ImportsByThePlan) {
    const std::string table = write("days.csv", "day,outlook,temp,play\n"
                                                "1,sunny,85,no\n2,sunny,80,no\n3,rain,70,yes\n"
                                                "4,rain,65,yes\n5,sunny,72,no\n6,rain,,yes\n");
    const TOpenedTable bytes(TTableSource{table, std::nullopt}, true);
    TImportPlan plan;
    TProblem problem;
    ASSERT_TRUE(ProposePlan(bytes, {}, plan, problem)) << problem.Reason;
    plan.Columns[2].Binning = {TBinKind::Cuts, 0, {75}};
    plan.Columns[1].Role = TColumnRole::Result;
    plan.Columns[3].Role = TColumnRole::ValueSet;
    TTableScan scan;
    const std::string output = (dir_ / "days.tessaro").string();
    ASSERT_TRUE(RunImport(bytes, plan, output, scan, problem)) << problem.Reason;
    std::ifstream in(output);
    const std::string written((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(written.substr(written.find('\n') + 1),
              "{ sunny | rain }\ntemp = < 75\ntemp = 75 or more\ntemp = missing\nplay = no\n"
              "play = yes\n"
              "[sunny]\ntemp = 75 or more\nplay = no\n[sunny]\ntemp = 75 or more\nplay = no\n"
              "[rain]\ntemp = < 75\nplay = yes\n[rain]\ntemp = < 75\nplay = yes\n"
              "[sunny]\ntemp = < 75\nplay = no\n[rain]\ntemp = missing\nplay = yes\n");
    EXPECT_EQ(scan.RowsLeftOut, RowsLeftOut(plan));
}

// A table large enough to be read and written in pieces beside the calling thread, cut into
// one piece, two, more than this machine has processors, and the most there may be: the
// progress is told on the calling thread alone, and its false cancels the import, which then
// leaves no file. A piece whose cases fit the writer's buffer must still hear the cancel.
TEST_F(PlanRun, ReportsProgressOnTheCallingThreadAndCancelsInAnyNumberOfPieces) {
    std::string bytes = "n,sky,wind,play\n";
    for (int row = 0; bytes.size() < (std::size_t{5} << 20); ++row) {
        bytes += std::to_string(row % 97) + (row % 3 == 0 ? ",sunny," : ",rain,") +
                 (row % 7 == 0 ? "calm," : "storm,") + (row % 2 == 0 ? "yes\n" : "no\n");
    }
    const std::string table = write("big.csv", bytes);
    const TOpenedTable source(TTableSource{table, std::nullopt}, true);
    const std::thread::id caller = std::this_thread::get_id();
    std::string firstWritten;
    for (const std::size_t count :
         {std::size_t{1}, std::size_t{2}, std::size_t{13}, std::size_t{64}}) {
        SCOPED_TRACE(std::to_string(count) + " pieces");
        std::mutex mutex;
        std::set<std::thread::id> reporters;
        std::size_t reports = 0;
        TProgress progress{[&](std::uint64_t done, std::uint64_t total) {
                               const std::lock_guard lock(mutex);
                               reporters.insert(std::this_thread::get_id());
                               ++reports;
                               EXPECT_LE(done, total);
                               return true;
                           },
                           false};
        TPieceOptions pieces;
        pieces.Pieces = count;
        TImportPlan plan;
        TProblem problem;
        ASSERT_TRUE(ProposePlan(source, {}, plan, problem, &progress, pieces)) << problem.Reason;
        EXPECT_EQ(Proposals(plan).front(), "n: value set, cut by the results");
        const std::string output = (dir_ / "big.tessaro").string();
        std::filesystem::remove(output);
        TTableScan scan;
        ASSERT_TRUE(RunImport(source, plan, output, scan, problem, &progress, pieces))
            << problem.Reason;
        EXPECT_EQ(scan.Pieces.size(), count);
        EXPECT_GT(reports, 2u);
        EXPECT_EQ(reporters, std::set<std::thread::id>{caller});
        EXPECT_FALSE(progress.Cancelled);
        std::ifstream in(output, std::ios::binary);
        const std::string written((std::istreambuf_iterator<char>(in)), {});
        // However it is cut, the same collection.
        if (firstWritten.empty()) {
            firstWritten = written;
        } else {
            EXPECT_TRUE(written == firstWritten);
        }

        // Cancelled while reading (whose total is the table's size), and while writing.
        for (const bool whileReading : {true, false}) {
            SCOPED_TRACE(whileReading ? "while reading" : "while writing");
            TProgress cancelling{[&](std::uint64_t, std::uint64_t total) {
                                     return (total == bytes.size()) != whileReading;
                                 },
                                 false};
            EXPECT_FALSE(RunImport(source, plan, output, scan, problem, &cancelling, pieces));
            EXPECT_TRUE(cancelling.Cancelled);
            EXPECT_EQ(problem.Reason, "the import was cancelled");
            // The file written before stays as it was; nothing else is left.
            EXPECT_EQ(std::filesystem::file_size(output), written.size());
            EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir_), {}), 2);
        }
    }
}

} // namespace
