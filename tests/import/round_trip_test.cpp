#include "TableImport.h"
#include "import_support.h"
#include "scratch_dir.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace TableImport;
using TestSupport::Counts;
using TestSupport::CountsOf;
using TestSupport::TableRow;

const std::string kExamples = TestSupport::SourceDir() + "/examples/";

// The rows of an example table, split by hand: the examples hold no quotes, and their first
// column is the day, their last the result.
std::vector<TableRow> ExampleRows(const std::string& path, bool arff) {
    // A file that cannot be opened yields no rows, which the caller's check on the row count turns
    // into a failure.
    std::ifstream in(path);
    std::vector<TableRow> rows;
    std::string line;
    // CSV starts in the data with one header line to drop; ARFF has no such line, but everything
    // up to and including "@data" is passed over.
    bool inData = !arff;
    bool header = !arff;
    while (std::getline(in, line)) {
        if (!line.empty() && line.back() == '\r') {
            line.pop_back();
        }
        if (!inData) {
            inData = line == "@data";
            continue;
        }
        if (header) {
            header = false;
            continue;
        }
        std::vector<std::string> fields;
        std::stringstream split(line);
        for (std::string field; std::getline(split, field, ',');) {
            fields.push_back(field);
        }
        // Needs at least two fields. "D1,sunny,hot,high,weak,no" gives the four values sunny, hot,
        // high, weak and the result no; the day is dropped.
        rows.push_back(TableRow{{fields.begin() + 1, fields.end() - 1}, fields.back()});
    }
    return rows;
}

class RoundTrip : public TestSupport::ScratchDir {};

// Through real files, as tessaro-import does it: the collection that the example table
// becomes counts what its rows say, and what the hand-written example collection counts.
TEST_F(RoundTrip, ExampleTablesCountWhatTheirRowsSay) {
    const BayesU::TLoadResult handWritten = BayesU::LoadCheckCount(kExamples + "play-tennis.txt");
    ASSERT_EQ(handWritten.Outcome, BayesU::TLoadOutcome::Loaded);
    const BayesU::TKnowledgeBase& handCounted = handWritten.Collection->KnowledgeBase;
    const std::vector<std::string> names{"outlook", "temperature", "humidity", "wind"};

    for (const std::string table : {"play-tennis.csv", "play-tennis.arff"}) {
        SCOPED_TRACE(table);
        TImportOptions options;
        // ExampleRows drops the day as well, so both sides count the same four columns.
        options.SkipColumns = {"day"};
        const TTableSource source{kExamples + table, std::nullopt};
        TTableScan scan;
        TProblem refused;
        ASSERT_TRUE(ScanTable(source, options, scan, refused)) << refused.Reason;
        const std::string output = (dir_ / (table + ".tessaro")).string();
        ASSERT_TRUE(WriteCollectionFile(scan, output, refused)) << refused.Reason;

        const BayesU::TLoadResult loaded = BayesU::LoadCheckCount(output);
        ASSERT_EQ(loaded.Outcome, BayesU::TLoadOutcome::Loaded) << loaded.Problem.Reason;
        const BayesU::TKnowledgeBase& counted = loaded.Collection->KnowledgeBase;
        const std::vector<TableRow> rows = ExampleRows(kExamples + table, table.ends_with("arff"));
        // Guards the comparisons below against a table that was split wrongly or not read at all.
        ASSERT_EQ(rows.size(), 14u);
        EXPECT_EQ(CountsOf(counted), CountsOf(names, rows));
        EXPECT_EQ(CountsOf(counted), CountsOf(handCounted));
    }
}

// xorshift64*, so that every run builds the same table.
struct Random {
    // Must not be zero: shifts and xors would keep a zero state at zero for ever.
    std::uint64_t state = 0x9E3779B97F4A7C15ull;
    std::uint64_t next() {
        state ^= state >> 12;
        state ^= state << 25;
        state ^= state >> 27;
        return state * 0x2545F4914F6CDD1Dull;
    }
    // Uses the upper 31 bits of the draw and gives 0 to n - 1; n must not be zero.
    std::size_t below(std::size_t n) { return static_cast<std::size_t>((next() >> 33) % n); }
};

std::string CsvField(const std::string& text, char separator, bool quoteAnyway) {
    // Depends on the separator: "over, cast" must be quoted in a comma table but may stand bare in
    // one split by semicolons or tabs.
    const bool needed = text.find_first_of(std::string("\"\n") + separator) != std::string::npos;
    if (!needed && !quoteAnyway) {
        return text;
    }
    std::string out = "\"";
    for (const char c : text) {
        // A quote inside a quoted field is written twice, or it would end the field early.
        out += c == '"' ? std::string("\"\"") : std::string(1, c);
    }
    return out + "\"";
}

// A table written from known rows with every quoting the format allows, texts that only a
// quoted field can hold, spellings that differ in letter case, and rows with a missing value:
// the collection must count exactly the rows with a result, a missing value as "missing".
TEST(RoundTripGenerated, QuotedAndOddTextsCountAsTheRowsSay) {
    const std::vector<std::vector<std::string>> vocabulary{
        {"sunny", "SUNNY", "over, cast", "say \"rain\""},
        {"x = y", "[k]",
         "\xC3\x9C"
         "ber",
         "\xC3\xBC"
         "BER",
         "a|b}"},
        {"1", "2", "3"},
    };
    const std::vector<std::string> results{"yes", "no", "Maybe so", "{x"};
    // The column of numbers becomes an interval per number, as few as they are.
    const std::map<std::string, std::string> intervals{
        {"1", "< 2"}, {"2", "2 to < 3"}, {"3", "3 or more"}};
    const std::vector<std::string> names{"out look", "odd;ities", "n\xC3\xBCmber"};
    for (const char separator : {',', ';', '\t'}) {
        SCOPED_TRACE(std::string("separator ") + separator);
        Random random;
        std::string table;
        for (std::size_t i = 0; i < names.size(); ++i) {
            table += CsvField(names[i], separator, random.below(2) == 0) + separator;
        }
        table += "result\r\n";
        std::vector<TableRow> complete;
        for (int r = 0; r < 3000; ++r) {
            TableRow row;
            const std::size_t missing = random.below(20); // below 4: that column is empty
            for (std::size_t i = 0; i <= names.size(); ++i) {
                const bool isResult = i == names.size();
                const std::string text = isResult
                                             ? results[random.below(results.size())]
                                             : vocabulary[i][random.below(vocabulary[i].size())];
                table +=
                    missing == i ? std::string() : CsvField(text, separator, random.below(3) == 0);
                table +=
                    isResult ? (random.below(2) == 0 ? "\r\n" : "\n") : std::string(1, separator);
                (isResult ? row.Result : row.Values.emplace_back()) =
                    intervals.contains(text) ? intervals.at(text) : text;
            }
            if (missing < names.size()) {
                row.Values[missing] = std::string(TableImport::kMissingValue);
            }
            if (missing != names.size()) {
                complete.push_back(row);
            }
        }
        const TestSupport::ImportRun run = TestSupport::ImportBytes(table, "generated.csv");
        ASSERT_TRUE(run.Ok) << run.Problem;
        EXPECT_EQ(run.Scan.Cases, complete.size());
        EXPECT_EQ(run.Scan.Cases + run.Scan.RowsLeftOut, 3000u);
        std::string problem;
        const auto counted = TestSupport::LoadCheckAndCount(run.Collection, problem);
        ASSERT_TRUE(counted) << problem;
        EXPECT_EQ(CountsOf(*counted), CountsOf(names, complete));
    }
}

} // namespace
