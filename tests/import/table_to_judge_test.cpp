// The one way in for a table to judge: its kind told once by its name and first bytes, its
// rows read from a file, a pipe or a FIFO opened once, the column of its actual results decided
// by the rule every path takes, and the files that cannot be opened refused by their path and
// the system's reason without keeping a descriptor open.

#include "TableImport.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace TableImport;
using BayesU::TProblem;
using BayesU::TTableHead;

struct KindCase {
    const char* name;
    std::string fileName;
    std::string head;
    TTableKind kind;
};

// A case's name in test listings, not the bytes of its members.
void PrintTo(const KindCase& row, std::ostream* out) {
    *out << row.name;
}

class KindsOfTable : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindsOfTable, AreToldByTheNameAndTheFirstBytes) {
    EXPECT_EQ(KindOfTable(GetParam().fileName, GetParam().head), GetParam().kind);
}

const std::string kElf = std::string("\x7F"
                                     "ELF\x02\x01\x01\0\0\0\0\0\0\0\0\0",
                                     16) +
                         "text";

INSTANTIATE_TEST_SUITE_P(
    Heads, KindsOfTable,
    ::testing::Values(
        KindCase{"results_header", "t.csv", "{ yes | no }\n", TTableKind::Collection},
        KindCase{"comment", "t.txt", "// days\n{ yes | no }", TTableKind::Collection},
        KindCase{"mark_and_blanks", "t", "\xEF\xBB\xBF \r\n\t{ a }", TTableKind::Collection},
        KindCase{"csv", "t.csv", "outlook,play\nsunny,no\n", TTableKind::Csv},
        KindCase{"csv_of_braces", "t.csv", "\"{ a }\",b\n", TTableKind::Csv},
        KindCase{"one_slash", "t.csv", "/x,y\n", TTableKind::Csv},
        KindCase{"mark_alone", "t.csv", "\xEF\xBB\xBF", TTableKind::Csv},
        KindCase{"empty", "t.csv", "", TTableKind::Csv},
        KindCase{"arff_by_comment", "t.txt", "% days\n@relation weather\n", TTableKind::Arff},
        KindCase{"arff_by_keyword", "-", "  @RELATION w\n", TTableKind::Arff},
        KindCase{"arff_by_name", "DAYS.ARFF", "x,y\n", TTableKind::Arff},
        KindCase{"a_program", "binary.csv", kElf, TTableKind::NotText},
        KindCase{"utf_16", "t.csv", std::string("\xFF\xFEo\0u\0", 6), TTableKind::NotText},
        KindCase{"control_characters", "t.csv", "a\x01\x02\x03\x04,b\x05\x06\x07\x08\n",
                 TTableKind::NotText},
        KindCase{"one_stray_control", "t.csv", "a,b\nc\x01,d\ne,f\ng,h\ni,j\n", TTableKind::Csv}),
    [](const auto& row) { return std::string(row.param.name); });

TEST(TablesThatAreNoText, SayWhy) {
    EXPECT_EQ(WhyNotText(kElf),
              "it is no text table: byte 8 is a NUL, as in a program or a picture");
    EXPECT_EQ(WhyNotText(std::string("\xFE\xFF\0o", 4)),
              "it is UTF-16, which is not read: save it as UTF-8");
    EXPECT_EQ(WhyNotText("a,b\n1,2\n"), "");
}

// The definitions of a collection whose value sets are sky and wind.
BayesU::TDefinitions SkyAndWind() {
    const BayesU::TLoadResult loaded = BayesU::ReadCheckCount(
        std::string_view("{ go | stay }\nsky = clear\nsky = rain\nwind = calm\nwind = storm\n"
                         "[go]\nsky = clear\nwind = calm\n[stay]\nsky = rain\nwind = calm\n"));
    EXPECT_EQ(loaded.Outcome, BayesU::TLoadOutcome::Loaded);
    return loaded.Collection->Definitions;
}

// The columns and every row's cells, as "line: text|text", missing cells as "?", and the
// actual column marked with "*".
std::vector<std::string> AllRows(TTableToJudge& table) {
    TProblem problem;
    TTableToJudge::TFault fault = TTableToJudge::TFault::None;
    std::vector<std::string> rows;
    if (!table.ReadHead(SkyAndWind(), problem, fault)) {
        return {"refused: " + problem.Reason};
    }
    TTableHead head;
    EXPECT_TRUE(table.Rows().ReadHead(head, problem));
    std::string columns;
    for (std::size_t c = 0; c < head.Columns.size(); ++c) {
        columns += (columns.empty() ? "" : "|") + head.Columns[c].Name +
                   (c == head.ActualColumn ? "*" : "");
    }
    rows.push_back(columns);
    std::size_t line = 0;
    std::vector<BayesU::TCell> cells;
    while (table.Rows().NextRow(line, cells, problem)) {
        std::string row = std::to_string(line) + ":";
        for (const BayesU::TCell& cell : cells) {
            row += " " + (cell.Missing ? std::string("?") : std::string(cell.Text));
        }
        rows.push_back(row);
    }
    if (!problem.Reason.empty()) {
        rows.push_back("refused: " + problem.Reason);
    }
    return rows;
}

class TablesToJudge : public TestSupport::ScratchDir {};

const std::string kDays = "day,outlook,play\n1,sunny,no\n2,,yes\n";
const std::string kDaysAsCases =
    "\xEF\xBB\xBF// days\n{ no | yes }\noutlook = sunny | rain\n"
    "wind = weak | strong\n[no]\noutlook = sunny\n[yes]\nwind = weak\n";
const std::vector<std::string> kDaysRows{"day|outlook|play*", "2: 1 sunny no", "3: 2 ? yes"};
const std::vector<std::string> kCasesRows{"outlook|wind|result*", "5: sunny ? no", "7: ? weak yes"};

TEST_F(TablesToJudge, AreReadAsTheirKindFromAFile) {
    TTableToJudge table(TTableSource{write("days.csv", kDays), std::nullopt});
    EXPECT_EQ(table.Kind(), TTableKind::Csv);
    EXPECT_EQ(AllRows(table), kDaysRows);

    TTableToJudge cases(TTableSource{write("days.txt", kDaysAsCases), std::nullopt});
    EXPECT_EQ(cases.Kind(), TTableKind::Collection);
    EXPECT_EQ(AllRows(cases), kCasesRows);
}

// A pipe is opened once and looked at without losing its first bytes: the reader that follows
// reads the whole table, of either kind.
TEST_F(TablesToJudge, AreReadWholeFromAPipe) {
    for (const auto& [bytes, expected] :
         std::vector<std::pair<std::string, std::vector<std::string>>>{
             {kDays, kDaysRows}, {kDaysAsCases, kCasesRows}}) {
        int ends[2];
        ASSERT_EQ(::pipe(ends), 0);
        std::thread writer([&, end = ends[1]] {
            [[maybe_unused]] const auto written = ::write(end, bytes.data(), bytes.size());
            ::close(end);
        });
        {
            TTableToJudge table(TTableSource{"/proc/self/fd/" + std::to_string(ends[0]), {}});
            EXPECT_EQ(AllRows(table), expected);
        }
        writer.join();
        ::close(ends[0]);
    }
}

// A FIFO whose writer is gone once the table is written: a second open of it would wait for a
// writer that never comes. Should the reading hang all the same, the writer comes back after a
// while to end it, and the test fails instead of hanging.
TEST_F(TablesToJudge, AreReadWholeFromAFifoOpenedOnce) {
    const std::string fifo = (dir_ / "days.fifo").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::atomic<bool> read{false};
    std::thread writer([&] {
        const int end = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
        [[maybe_unused]] const auto written = ::write(end, kDays.data(), kDays.size());
        ::close(end);
        const auto start = std::chrono::steady_clock::now();
        while (!read && std::chrono::steady_clock::now() - start < std::chrono::seconds(20)) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
        }
        if (!read) {
            ::close(::open(fifo.c_str(), O_WRONLY | O_CLOEXEC));
        }
    });
    const auto start = std::chrono::steady_clock::now();
    std::vector<std::string> rows;
    {
        TTableToJudge table(TTableSource{fifo, std::nullopt});
        rows = AllRows(table);
    }
    const bool quick = std::chrono::steady_clock::now() - start < std::chrono::seconds(15);
    read = true;
    writer.join();
    EXPECT_TRUE(quick) << "the FIFO was waited for";
    EXPECT_EQ(rows, kDaysRows);
}

// Which column holds the actual results: the one the person names, else by position the last
// that can hold results, unless it is a value set; the same rule the import takes its results
// by. Names match by the same-text rule.
struct ActualCase {
    const char* name;
    std::string table;
    std::string actual;  // the person's name for it
    bool byRule = true;  // --evaluate and the window; --classify only when named
    std::string columns; // the head, the actual column marked "*", or "refused: ..."
};

void PrintTo(const ActualCase& row, std::ostream* out) {
    *out << row.name;
}

class ActualColumns : public TestSupport::ScratchDir,
                      public ::testing::WithParamInterface<ActualCase> {};

TEST_P(ActualColumns, AreDecidedByOneRule) {
    const ActualCase& row = GetParam();
    const bool arff = row.table.starts_with("@");
    TTableToJudge table(TTableSource{write(arff ? "t.arff" : "t.csv", row.table), std::nullopt},
                        TJudgedTableOptions{{}, row.actual, row.byRule});
    EXPECT_EQ(AllRows(table).front(), row.columns);
}

INSTANTIATE_TEST_SUITE_P(
    Rule, ActualColumns,
    ::testing::Values(
        ActualCase{"the_last_column", "id,sky,wind,result\n1,clear,calm,go\n", "", true,
                   "id|sky|wind|result*"},
        ActualCase{"none_without_the_rule", "id,sky,wind,result\n1,clear,calm,go\n", "", false,
                   "id|sky|wind|result"},
        ActualCase{"by_position_not_by_name", "v0,result,result\n1,go,stay\n", "", true,
                   "v0|result|result*"},
        ActualCase{"the_last_of_two_days", "day,sky,wind,day\n1,clear,calm,go\n", "", true,
                   "day|sky|wind|day*"},
        ActualCase{"a_separator_ending_every_line", "sky;wind;play;\nclear;calm;go;\n", "", true,
                   "sky|wind|play*"},
        ActualCase{"a_value_set_is_no_actual_column", "id,sky,wind\n1,clear,calm\n", "", true,
                   "id|sky|wind"},
        ActualCase{"a_string_attribute_holds_no_results",
                   "@relation r\n@attribute sky {clear}\n@attribute play {go}\n"
                   "@attribute note string\n@data\nclear,go,'x'\n",
                   "", true, "sky|play*|note"},
        ActualCase{"named_by_the_same_text_rule", "id,sky,Outcome,wind\n1,clear,go,calm\n",
                   " OUTCOME ", false, "id|sky|Outcome*|wind"},
        ActualCase{"named_like_a_value_set", "sky,wind\nclear,calm\n", "wind", true, "sky|wind*"},
        ActualCase{"named_but_not_there", "sky,wind\nclear,calm\n", "play", true,
                   "refused: no column \"play\""},
        ActualCase{"named_twice", "v0,result,result\n1,go,stay\n", "result", true,
                   "refused: more than one column is named \"result\""}),
    [](const auto& row) { return std::string(row.param.name); });

TEST_F(TablesToJudge, EndBeforeTheColumnsWithoutAName) {
    TTableToJudge table(TTableSource{write("t.csv", "sky,play,\nclear,go,\nrain,stay,x\n"), {}});
    EXPECT_EQ(AllRows(table),
              (std::vector<std::string>{"sky|play*", "2: clear go",
                                        "refused: a value in column 3, which has no name in the "
                                        "header line"}));
}

TEST_F(TablesToJudge, ThatAreNoTextAreRefusedBeforeAnyRow) {
    TTableToJudge table(TTableSource{write("binary.csv", kElf + std::string(3000, '\0')), {}});
    EXPECT_EQ(table.Kind(), TTableKind::NotText);
    EXPECT_EQ(AllRows(table),
              (std::vector<std::string>{"refused: it is no text table: byte 8 is a NUL, as in a "
                                        "program or a picture"}));
}

std::size_t OpenDescriptors() {
    std::size_t count = 0;
    for ([[maybe_unused]] const auto& entry : fs::directory_iterator("/proc/self/fd")) {
        ++count;
    }
    return count;
}

TEST_F(TablesToJudge, ThatCannotBeOpenedAreRefusedByPathAndReason) {
    const std::string missing = (dir_ / "none.csv").string();
    const std::string folder = dir_.string();
    const std::size_t before = OpenDescriptors();
    for (const auto& [path, reason] : std::vector<std::pair<std::string, std::string>>{
             {missing, "No such file or directory"}, {folder, "Is a directory"}}) {
        try {
            TTableToJudge table(TTableSource{path, std::nullopt});
            ADD_FAILURE() << path << " opened";
        } catch (const BayesU::IoError& error) {
            EXPECT_EQ(error.path(), path);
            EXPECT_EQ(error.reason(), reason);
        }
    }
    // A folder is opened before it is known to be one: its descriptor is closed again.
    EXPECT_EQ(OpenDescriptors(), before);
}

} // namespace
