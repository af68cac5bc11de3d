#include "TableImport.h"
#include "import_support.h"
#include "scratch_dir.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <mutex>
#include <random>
#include <set>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace TableImport;

const std::string kExamples = TestSupport::SourceDir() + "/examples/";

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
              "// missing cells: missing\n"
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

namespace {

TImportPlan ProposeBytes(const std::string& bytes, const std::string& name,
                         const TReadOptions& options = {}) {
    const TOpenedTable source(TTableSource{name, bytes}, true);
    TImportPlan plan;
    TProblem problem;
    EXPECT_TRUE(ProposePlan(source, options, plan, problem)) << problem.Reason;
    return plan;
}

// The import by the plan, scanned only: whether it is refused, and why.
bool ScanByPlan(const std::string& bytes, const std::string& name, const TImportPlan& plan,
                TTableScan& scan, TProblem& problem) {
    const TOpenedTable source(TTableSource{name, bytes}, true);
    return ScanTable(source, PlanOptions(plan), scan, problem);
}

// Number columns (one written "2" and "2.0" alike) and text columns (one in two letter cases)
// with missing cells here and there, so that which rows a choice leaves out moves the
// intervals and the values.
std::string RandomNumbersTable(std::mt19937& random) {
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    const std::vector<std::string> skies{"sunny", "Sunny", "rain", "fog", "", "?"};
    const std::vector<std::string> winds{"calm", "storm", "gale", ""};
    std::string table = "count,size,sky,wind,go\n";
    const std::size_t rows = 5 + pick(40);
    for (std::size_t row = 0; row < rows; ++row) {
        const std::size_t size = pick(12);
        table += (pick(6) == 0 ? std::string() : std::to_string(pick(30))) + "," +
                 (pick(8) == 0 ? std::string("?")
                  : size == 2  ? (pick(2) == 0 ? "2" : "2.0")
                               : std::to_string(size) + ".5") +
                 "," + skies[pick(skies.size())] + "," + winds[pick(winds.size())] + "," +
                 (pick(9) == 0   ? ""
                  : pick(2) == 0 ? "yes"
                                 : "no") +
                 "\n";
    }
    return table;
}

TBinning RandomBinning(std::mt19937& random) {
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    switch (pick(4)) {
    case 0:
        return {TBinKind::EqualFrequency, 2 + pick(4), {}};
    case 1:
        return {TBinKind::EqualWidth, 2 + pick(4), {}};
    case 2: {
        std::vector<double> cuts{static_cast<double>(pick(10))};
        if (pick(2) == 0) {
            cuts.push_back(cuts.back() + 1 + static_cast<double>(pick(10)));
        }
        return {TBinKind::Cuts, 0, cuts};
    }
    default:
        return {};
    }
}

} // namespace

// Whatever the person chooses, the plan foresees each imported column's values (the intervals
// of a binned column among them) as the import then writes them, and it foresees exactly the
// choices the import refuses.
TEST(ImportPlan, ForeseesTheValuesAndTheRefusalsOfTheImport) {
    std::mt19937 random(29);
    const auto pick = [&random](std::size_t n) { return static_cast<std::size_t>(random() % n); };
    int imported = 0;
    int refused = 0;
    for (int round = 0; round < 300; ++round) {
        const std::string bytes = RandomNumbersTable(random);
        TImportPlan plan = ProposeBytes(bytes, "t.csv");
        for (std::size_t i = 0; i + 1 < plan.Columns.size(); ++i) {
            plan.Columns[i].Role = pick(4) == 0 ? TColumnRole::LeftOut : TColumnRole::ValueSet;
            if (plan.Columns[i].Numbers) {
                plan.Columns[i].Binning = RandomBinning(random);
            }
        }
        // Now and then the numbers as the result, in intervals some of which no row falls in.
        if (pick(5) == 0) {
            plan.Columns[0].Role = TColumnRole::Result;
            plan.Columns[0].Binning = {TBinKind::EqualWidth, 4 + pick(4), {}};
            plan.Columns.back().Role = TColumnRole::ValueSet;
        }
        // Rows with a missing cell left out, or the cell a new value, or one of its column.
        switch (pick(4)) {
        case 0:
            plan.MissingAs.reset();
            break;
        case 1:
            plan.MissingAs = "rain";
            break;
        default:
            break;
        }
        TTableScan scan;
        TProblem problem;
        const bool ok = ScanByPlan(bytes, "t.csv", plan, scan, problem);
        const TPlanFaults faults = CheckPlan(plan);
        ASSERT_EQ(faults.Any(), !ok) << problem.Reason << "\n" << bytes;
        if (!ok) {
            ++refused;
            continue;
        }
        ++imported;
        for (std::size_t i = 0; i < plan.Columns.size(); ++i) {
            if (plan.Columns[i].Role != TColumnRole::LeftOut) {
                ASSERT_EQ(TestSupport::PlannedValuesText(plan, i),
                          TestSupport::ScannedValuesText(scan, i))
                    << "column " << plan.Columns[i].Name << ", round " << round << " of\n"
                    << bytes;
            }
        }
    }
    // Both kinds came up often enough to mean something.
    EXPECT_GT(imported, 100);
    EXPECT_GT(refused, 20);
}

// Each refusal the import makes of a person's choice, told beforehand where it is to be mended;
// the import by that plan is refused too.
TEST(ImportPlan, TellsEachRefusalWhereItIsToBeMended) {
    const std::string days = "sky,wind,go\nclear,calm,go\nrain,calm,stay\nrain,,stay\n"
                             "clear,storm,stay\n";
    const std::string votes = "@relation votes\n@attribute budget {n,y}\n@attribute party "
                              "{left,right}\n@data\nn,left\ny,right\n?,left\nn,right\n";
    struct Case {
        const char* Name;
        std::string Table;
        std::string TableName;
        std::function<void(TImportPlan&)> Change;
        std::string Field; // "result", "missing" or the column's place
        std::string Fault;
    };
    const auto role = [](std::size_t column, TColumnRole to) {
        return [column, to](TImportPlan& plan) { plan.Columns[column].Role = to; };
    };
    const auto missingAs = [](std::string text) {
        return [text](TImportPlan& plan) { plan.MissingAs = text; };
    };
    const auto leaveRowsOut = [](TImportPlan& plan) { plan.MissingAs.reset(); };
    const std::vector<Case> cases{
        {"no row with a result", "a,go\nx,\ny,\n", "nr.csv", [](TImportPlan&) {}, "result",
         "no row has a result"},
        {"no result", days, "d.csv", role(2, TColumnRole::ValueSet), "result",
         "choose one column as the result"},
        {"two results", days, "d.csv", role(0, TColumnRole::Result), "result",
         "only one column can be the result"},
        {"nothing besides the result", days, "d.csv",
         [](TImportPlan& plan) {
             plan.Columns[0].Role = plan.Columns[1].Role = TColumnRole::LeftOut;
         },
         "result", "choose a column besides the result as a value set"},
        {"every row left out", "a,b,go\nx,,p\n,y,q\ny,,q\nx,z,\n", "e.csv", leaveRowsOut, "result",
         "every row has a missing cell in a column that comes in, and would be left out"},
        {"a missing cell's value with blanks and //", days, "d.csv", missingAs(" x // y"),
         "missing", "it cannot be a value: it holds \"//\", which starts a comment"},
        {"a missing cell's value a result cannot hold", "sky,go\nclear,a\nrain,\nfog,b\n", "r.csv",
         missingAs("a|b"), "missing",
         "it cannot be a result: a result cannot hold \"|\", \"}\" or \"]\""},
        {"a missing cell's value that is a value already", votes, "v.arff", missingAs("N"),
         "missing",
         "\"N\" is a value of column \"budget\" already, whose missing cells it would merge with "
         "that value"},
        // Both proposed left out, with the reason.
        {"a name a value set cannot have", "a=b,c,go\nx,u,p\ny,v,q\n", "n.csv",
         role(0, TColumnRole::ValueSet), "0", "a value set's name cannot hold \"=\""},
        {"two value sets named alike", "Sky,sky,go\nx,x,p\ny,y,q\n", "s.csv",
         role(1, TColumnRole::ValueSet), "1",
         "column 1 (\"Sky\") is named so too, and two value sets cannot share a name (letter "
         "case does not matter)"},
        {"one value once rows are left out", "sky,wind,go\nclear,calm,p\nrain,,q\nclear,storm,q\n",
         "o.csv", leaveRowsOut, "0",
         "it holds only the value \"clear\"; a value set needs at least two"},
        {"a numeric attribute not binned",
         "@relation r\n@attribute n numeric\n@attribute go {p,q}\n@data\n1,p\n2,q\n3,p\n4,q\n",
         "n.arff", [](TImportPlan& plan) { plan.Columns[0].Binning = {}; }, "0",
         "a numeric attribute comes in only as intervals"},
        {"a result of one result", "sky,go\nclear,p\nrain,p\n", "one.csv", [](TImportPlan&) {}, "1",
         "the result column holds 1 result; a collection needs at least two"},
        {"a result column that holds |", "sky,go\nx|y,p\nz,q\n", "bar.csv",
         [](TImportPlan& plan) {
             plan.Columns[0].Role = TColumnRole::Result;
             plan.Columns[1].Role = TColumnRole::ValueSet;
         },
         "0", "it cannot be the result: \"x|y\": a result cannot hold \"|\", \"}\" or \"]\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        TImportPlan plan = ProposeBytes(c.Table, c.TableName);
        c.Change(plan);
        const TPlanFaults faults = CheckPlan(plan);
        const std::string told = c.Field == "result"    ? faults.Result
                                 : c.Field == "missing" ? faults.MissingAs
                                                        : faults.Columns[std::stoul(c.Field)];
        EXPECT_EQ(told, c.Fault);
        TTableScan scan;
        TProblem problem;
        EXPECT_FALSE(ScanByPlan(c.Table, c.TableName, plan, scan, problem));
    }
}

// Tables whose proposal imports as it stands: nothing to mend, and the import agrees.
TEST(ImportPlan, ProposesWhatImports) {
    const std::vector<std::pair<std::string, std::string>> tables{
        {"play-tennis.csv", ""},
        {"play-tennis.arff", ""},
        // A numeric attribute of fewer numbers than bins keeps them as its values.
        {"few.arff", "@relation r\n@attribute n numeric\n@attribute go {p,q}\n@data\n1,p\n2,q\n"
                     "1,q\n"},
        // A declared value that no row uses stays a value; an undeclared one leaves the
        // column out.
        {"declared.arff", "@relation r\n@attribute a {x,y,z}\n@attribute b {u,v}\n@attribute go "
                          "{p,q}\n@data\nx,u,p\ny,w,q\nx,v,q\n"},
    };
    for (const auto& [name, bytes] : tables) {
        SCOPED_TRACE(name);
        std::string table = bytes;
        if (table.empty()) {
            std::ifstream in(kExamples + name, std::ios::binary);
            table.assign(std::istreambuf_iterator<char>(in), {});
        }
        const TImportPlan plan = ProposeBytes(table, name);
        EXPECT_FALSE(CheckPlan(plan).Any());
        TTableScan scan;
        TProblem problem;
        EXPECT_TRUE(ScanByPlan(table, name, plan, scan, problem)) << problem.Reason;
    }
    const TImportPlan declared = ProposeBytes(
        "@relation r\n@attribute a {x,y,z}\n@attribute b {u,v}\n@attribute go {p,q}\n@data\n"
        "x,u,p\ny,w,q\nx,v,q\n",
        "declared.arff");
    EXPECT_EQ(Proposals(declared),
              (std::vector<std::string>{"a: value set", "b: left out (\"w\" is not declared)",
                                        "go: result"}));
    EXPECT_EQ(TestSupport::PlannedValuesText(declared, 0), "x=2, y=1, z=0");
    EXPECT_EQ(Proposals(ProposeBytes("a=b,Sky,sky,go\nx,u,u,p\ny,v,v,q\n", "n.csv")),
              (std::vector<std::string>{
                  "a=b: left out (a value set's name cannot hold \"=\")", "Sky: value set",
                  "sky: left out (column 2 (\"Sky\") is named so too, and two value sets cannot "
                  "share a name (letter case does not matter))",
                  "go: result"}));
}

// A name or a cell may be as long as the file: the plan keeps what a person can be shown, cut
// between characters, and judges the whole text.
TEST(ImportPlan, KeepsLongTextsCutAndJudgesThemWhole) {
    std::string longName;
    for (std::size_t i = 0; i < kPlanNameBytes; ++i) {
        longName += "\xC3\xA9"; // two bytes each
    }
    const std::string table = longName + "=x," + longName + "a," + longName + "b,go\n" +
                              std::string(3 * kPreviewBytes, 'c') + "\xC3\xA9,1,2,p\nd,3,4,q\n";
    const TImportPlan plan = ProposeBytes(table, "long.csv");
    ASSERT_EQ(plan.Columns.size(), 4u);
    EXPECT_EQ(plan.Columns[0].Name, longName.substr(0, kPlanNameBytes));
    EXPECT_EQ(plan.Preview[0][0], std::string(kPreviewBytes, 'c'));
    // The "=" lies past what is kept, and so does what tells the two other names apart.
    EXPECT_EQ(plan.Columns[0].WhyNotValueSet, "a value set's name cannot hold \"=\"");
    EXPECT_EQ(plan.Columns[1].SameNameAs, 1u);
    EXPECT_EQ(plan.Columns[2].SameNameAs, 2u);
}
