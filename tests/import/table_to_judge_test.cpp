// A table to judge opened by its first bytes: a collection file's cases or a CSV or ARFF
// table's rows, from a file or a pipe, and the files that cannot be opened refused by their
// path and the system's reason without keeping a descriptor open.

#include "TableImport.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <thread>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace TableImport;
using BayesU::TProblem;
using BayesU::TTableHead;

struct KindCase {
    const char* name;
    std::string head;
    TTableKind kind;
};

// A case's name in test listings, not the bytes of its members.
void PrintTo(const KindCase& row, std::ostream* out) {
    *out << row.name;
}

class KindsOfHead : public ::testing::TestWithParam<KindCase> {};

TEST_P(KindsOfHead, AreToldByTheFirstBytes) {
    EXPECT_EQ(KindOfHead(GetParam().head), GetParam().kind);
}

INSTANTIATE_TEST_SUITE_P(
    Heads, KindsOfHead,
    ::testing::Values(KindCase{"results_header", "{ yes | no }\n", TTableKind::Collection},
                      KindCase{"comment", "// days\n{ yes | no }", TTableKind::Collection},
                      KindCase{"mark_and_blanks", "\xEF\xBB\xBF \r\n\t{ a }",
                               TTableKind::Collection},
                      KindCase{"csv", "outlook,play\nsunny,no\n", TTableKind::Table},
                      KindCase{"csv_of_braces", "\"{ a }\",b\n", TTableKind::Table},
                      KindCase{"arff", "% days\n@relation weather\n", TTableKind::Table},
                      KindCase{"one_slash", "/x,y\n", TTableKind::Table},
                      KindCase{"mark_alone", "\xEF\xBB\xBF", TTableKind::Table},
                      KindCase{"empty", "", TTableKind::Table}),
    [](const auto& row) { return std::string(row.param.name); });

// The columns and every row's cells, as "line: text|text", missing cells as "?".
std::vector<std::string> AllRows(TTableToJudge& table) {
    TTableHead head;
    TProblem problem;
    std::vector<std::string> rows;
    if (!table.Rows().ReadHead(head, problem)) {
        return {"refused: " + problem.Reason};
    }
    std::string columns;
    for (const std::string& column : head.Columns) {
        columns += (columns.empty() ? "" : "|") + column;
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
const std::vector<std::string> kDaysRows{"day|outlook|play", "2: 1 sunny no", "3: 2 ? yes"};
const std::vector<std::string> kCasesRows{"outlook|wind|result", "5: sunny ? no", "7: ? weak yes"};

TEST_F(TablesToJudge, AreReadAsTheirKindFromAFile) {
    TTableToJudge table(write("days.csv", kDays));
    EXPECT_EQ(table.Kind(), TTableKind::Table);
    EXPECT_EQ(AllRows(table), kDaysRows);

    TTableToJudge cases(write("days.txt", kDaysAsCases));
    EXPECT_EQ(cases.Kind(), TTableKind::Collection);
    EXPECT_EQ(AllRows(cases), kCasesRows);
}

// A pipe is looked at without taking its first bytes: the reader that follows reads the whole
// table, of either kind.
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
            TTableToJudge table("/proc/self/fd/" + std::to_string(ends[0]));
            EXPECT_EQ(AllRows(table), expected);
        }
        writer.join();
        ::close(ends[0]);
    }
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
            TTableToJudge table(path);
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
