// Files people open by mistake or that change under the program, each with the answer it must
// get. Missing files, directories and unreadable files are in collection_reader_test; the
// in-memory line rules are there too. These go through real files. Where an input is one of
// the fuzzer's seeds, the row reads it from fuzz/corpus, so both check the same bytes.

#include "BayesU.h"
#include "record_pipeline.h"
#include "scratch_dir.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <string>
#include <vector>

namespace BayesU {
namespace {

using namespace std::string_literals;
namespace fs = std::filesystem;

using FaultTable = TestSupport::ScratchDir;
using Records::TValueCollection;

struct Outcome {
    bool Complete;
    std::size_t Line;
    std::string Reason;
};

// The bytes of a seed of the fuzzer's corpus.
std::string CorpusFile(const std::string& name) {
    const std::string path = TestSupport::SourceDir() + "/fuzz/corpus/" + name;
    // Binary mode hands over the seed's bytes untouched; CR, NUL and Ctrl+Z are what these rows
    // are about.
    std::ifstream in(path, std::ios::binary);
    // EXPECT rather than ASSERT, since a function that returns a value cannot use ASSERT. A seed
    // that does not open is reported here, and the row goes on with an empty text.
    EXPECT_TRUE(in) << "cannot open " << path;
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Loads in a thread of its own: a load that blocks or never ends would otherwise hang the
// whole test run, so after the timeout the process ends at once with a failure.
Outcome LoadWithin(const std::string& path, TValueCollection& collection,
                   std::chrono::seconds timeout = std::chrono::seconds(10)) {
    // The captured references stay valid because this function never leaves while the load still
    // runs: it either takes the result or ends the process.
    auto load = std::async(std::launch::async, [&path, &collection] {
        TProblem problem;
        const bool complete = LoadCollection(path, collection, &problem);
        return Outcome{complete, problem.Line, problem.Reason};
    });
    if (load.wait_for(timeout) != std::future_status::ready) {
        std::fprintf(stderr, "FATAL: loading %s did not end within %lld s\n", path.c_str(),
                     static_cast<long long>(timeout.count()));
        // Returning or throwing here would not help: the destructor of a future made by std::async
        // waits for its thread, so a stuck load would still hang the run. _Exit runs no
        // destructors, which also means the scratch directory stays behind.
        std::_Exit(1);
    }
    return load.get();
}

// Separate EXPECTs show every field that differs in one run. Failures are reported at these lines,
// so callers with several rows set a SCOPED_TRACE to tell which row it was.
void ExpectOutcome(const Outcome& got, const Outcome& expected) {
    EXPECT_EQ(got.Complete, expected.Complete);
    EXPECT_EQ(got.Line, expected.Line);
    EXPECT_EQ(got.Reason, expected.Reason);
}

// A plain open of a pipe without a writer blocks, /dev/zero and /dev/urandom never end, and
// /dev/null would read like an empty file. The expected reason tells a refusal by file type from
// any of these, and the timeout of LoadWithin catches a read that hangs.
TEST_F(FaultTable, APipeOrADeviceIsRefusedAtOnceAndNeverRead) {
    const fs::path fifo = dir_ / "fifo";
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    std::vector<std::string> paths = {fifo.string()};
    for (const char* device : {"/dev/zero", "/dev/urandom", "/dev/null"}) {
        // A system or container may lack some of the devices; the pipe made above is tested in any
        // case.
        if (fs::exists(device)) {
            paths.emplace_back(device);
        }
    }
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        TValueCollection collection;
        // Filled beforehand, so that the check below proves that a refused load also empties what
        // an earlier one left.
        collection.Results = {"old"};
        ExpectOutcome(LoadWithin(path, collection), {false, 0, "not a regular file"});
        EXPECT_TRUE(collection.Results.empty());
    }
}

// One path and one collection serve all the changes, applied in order, so each load starts from
// the file and the collection the previous step left. Reordering the changes alters what they
// start from.
TEST_F(FaultTable, ASecondLoadSeesWhatTheFileHoldsNow) {
    const std::string full = "{go|stay}\nsky = clear\nsky = rain\n[go]\nsky = clear\n"
                             "[stay]\nsky = rain\n";
    const std::string path = write("changing.txt", full);
    TValueCollection collection;
    ExpectOutcome(LoadWithin(path, collection), {true, 0, ""});
    ASSERT_EQ(collection.ValueLists.size(), 2u);

    struct Change {
        std::string Name;
        std::function<void()> Apply;
        Outcome Expected;
        std::size_t Cases;
    };
    const std::vector<Change> changes = {
        {"truncated in place after the first case header",
         [&] { fs::resize_file(path, full.find("[go]") + 5); },
         {false, 4, "the last case has no assignment"},
         1},
        {"truncated to nothing",
         [&] { fs::resize_file(path, 0); },
         {false, 0, "no results header"},
         0},
        {"rewritten in place with the same size",
         [&] {
             std::string other = full;
             // The bracket makes the search pass over "stay" in the results header and hit the
             // case header. In the next line rfind takes the last "rain", the one in the case, and
             // leaves the definition as it was.
             other.replace(other.find("[stay]"), 6, "[STAY]");
             other.replace(other.rfind("rain"), 4, "RAIN");
             write("changing.txt", other);
         },
         {true, 0, ""},
         2},
        {"replaced by another file under the same name",
         [&] {
             const std::string other = write("other.txt", "{a|b}\nx = 1\nx = 2\n[a]\nx = 1\n"
                                                          "[b]\nx = 2\n[a]\nx = 2\n");
             fs::rename(other, path);
         },
         {true, 0, ""},
         3},
        {"replaced by a directory",
         [&] {
             // The directory can only be made once the file has given up its name.
             fs::remove(path);
             fs::create_directory(path);
         },
         {false, 0, "is a directory"},
         0},
    };
    for (const Change& change : changes) {
        SCOPED_TRACE(change.Name);
        change.Apply();
        ExpectOutcome(LoadWithin(path, collection), change.Expected);
        EXPECT_EQ(collection.ValueLists.size(), change.Cases);
    }
    EXPECT_EQ(collection.ValueLists.size(), 0u);
}

// The second text differs from the first mostly in upper and lower case. A text kept from the
// first load could pass for the same under a comparison that ignores case, so the checks compare
// the exact bytes of the views.
TEST_F(FaultTable, TheLastLoadOfAChangedFileHoldsItsNewTexts) {
    const std::string path = write("texts.txt", "{go|stay}\nsky = clear\nsky = rain\n[go]\n"
                                                "sky = clear\n");
    TValueCollection collection;
    ASSERT_TRUE(LoadWithin(path, collection).Complete);
    write("texts.txt", "{GO|STAY}\nSKY = CLEAR\nSKY = RAIN\n[GO]\nSKY = RAIN\n");
    ASSERT_TRUE(LoadWithin(path, collection).Complete);
    EXPECT_EQ(collection.Results.at(0).view(), "GO");
    EXPECT_EQ(collection.ValueSets.at(0).Name.view(), "SKY");
    EXPECT_EQ(collection.ValueLists.at(0).Assigns.at(0).Value.view(), "RAIN");
}

// A long line without any line end: the reader must take it whole, whatever its length. The
// 200 MB case and its memory are measured by bench/long_line_memory, outside the tests.
constexpr std::size_t kLongLine = std::size_t{20} << 20;

TEST_F(FaultTable, ALongLineWithoutALineEndWhereNoneBelongs) {
    struct Row {
        std::string Name;
        std::string Before;
        char Fill;
        Outcome Expected;
    };
    const std::vector<Row> rows = {
        {"as the first line", "", 'x', {false, 1, "expected the results header \"{ a | b }\""}},
        {"of blanks after a case header",
         "{go|stay}\nsky = clear\n[go]\n",
         ' ',
         {false, 3, "the last case has no assignment"}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.Name);
        std::string bytes = row.Before;
        bytes.append(kLongLine, row.Fill);
        const std::string path = write("long.txt", bytes);
        bytes = {};
        TValueCollection collection;
        ExpectOutcome(LoadWithin(path, collection, std::chrono::seconds(60)), row.Expected);
        fs::remove(path);
    }
}

TEST_F(FaultTable, ALongLineWithoutALineEndAsTheLastValue) {
    std::string bytes = "{go|stay}\nsky = clear\n[go]\nsky = ";
    bytes.append(kLongLine, 'v');
    const std::string path = write("long.txt", bytes);
    bytes = {};
    TValueCollection collection;
    ExpectOutcome(LoadWithin(path, collection, std::chrono::seconds(60)), {true, 0, ""});
    const String& value = collection.ValueLists.at(0).Assigns.at(0).Value;
    EXPECT_EQ(value.size(), kLongLine);
    // Together with the size this covers the whole value: no byte is lost, and none is anything
    // but the fill.
    EXPECT_EQ(value.view().find_first_not_of('v'), std::string_view::npos);
}

// Ten thousand value sets, each in every case: the whole pipeline down to the score table.
TEST_F(FaultTable, TenThousandValueSets) {
    constexpr int kSets = 10000;
    std::string bytes = "{a|b}\n";
    for (int i = 0; i < kSets; ++i) {
        bytes += "set" + std::to_string(i) + " = x\nset" + std::to_string(i) + " = y\n";
    }
    for (const char* result : {"a", "b", "A"}) {
        bytes += "["s + result + "]\n";
        const char* value = result[0] == 'b' ? "y" : "x";
        for (int i = 0; i < kSets; ++i) {
            bytes += "SET" + std::to_string(i) + " = " + value + "\n";
        }
    }
    const std::string path = write("wide.txt", bytes);
    TValueCollection collection;
    ExpectOutcome(LoadWithin(path, collection, std::chrono::seconds(60)), {true, 0, ""});
    ASSERT_EQ(collection.ValueSets.size(), std::size_t{kSets});
    EXPECT_EQ(collection.ValueSets.back().Name.view(), "set9999");

    // The programs' pipeline: read, check and count in one, then the score.
    const TLoadResult load = LoadCheckCount(path);
    ASSERT_EQ(load.Outcome, TLoadOutcome::Loaded);
    const TKnowledgeBase& kb = load.Collection->KnowledgeBase;
    ASSERT_EQ(kb.Entries.size(), std::size_t{kSets});
    EXPECT_EQ(kb.Results[0].Count, 2u);
    EXPECT_EQ(kb.Entries.back().Values[0].Results[0].Count, 2u);
    EXPECT_EQ(kb.Entries.back().Values[1].Results[1].Count, 1u);

    // Set1 counts double and set2 not at all. Set2 therefore gets no column: 9999 sets, the column
    // of names and the one of products make kSets + 1, and column 3 holds set3. For a, set1 gives
    // 2 * 2 / 2 = 2 and every other factor is 2 / 2 = 1, so the product is 2. For b it is 0 / 1 =
    // 0.
    TChosens chosens = DefaultChosens(kb);
    chosens[1].Rating = 2;
    chosens[2].Rating = 0;
    const std::optional<TScore> score =
        ScoreChoices(load.Collection->Definitions, kb, chosens, ".");
    ASSERT_TRUE(score);
    const TScoreTable& table = score->Table;
    ASSERT_EQ(table.ColumnCount, std::size_t{kSets} + 1);
    EXPECT_EQ(table.cell(1, 0).Text, "set0");
    EXPECT_EQ(table.cell(2, 0).Text, "set1");
    EXPECT_EQ(table.cell(3, 0).Text, "set3");
    EXPECT_EQ(table.cell(2, 1).Text, "2 * 2 / 2");
    // "a": every factor 1 but the doubled one; "b": never the first value.
    EXPECT_EQ(table.cell(table.ColumnCount - 1, 1).Text, "2");
    EXPECT_EQ(table.cell(table.ColumnCount - 1, 2).Text, "0");
}

struct MistakeRow {
    std::string Name;
    // Needs the length kept: a row with NUL bytes uses a literal with the s suffix, since one
    // without it would end at the first NUL.
    std::string Bytes;
    Outcome Expected;
};

// What people open by mistake: other kinds of text and binaries. Each is refused, from a file
// as from memory.
TEST_F(FaultTable, FilesThatAreNoCollection) {
    const std::string expectedHeader = "expected the results header \"{ a | b }\"";
    const std::vector<MistakeRow> rows = {
        {"NUL bytes only", std::string(4096, '\0'), {false, 1, "no results header"}},
        {"a NUL splits no line",
         "{go|stay}\0\nsky\0\0\n"s,
         {false, 2, "expected the first value definition \"name = value\""}},
        {"invalid UTF-8 throughout",
         "\xFF\xFE\xC0\x80\n\xED\xA0\x80{a|b}\n",
         {false, 1, expectedHeader}},
        {"a UTF-16 text", "\xFF\xFE{\0a\0|\0b\0}\0\n\0"s, {false, 1, expectedHeader}},
        {"a CSV export",
         "sky,wind,result\nclear,calm,go\nrain,calm,stay\n",
         {false, 1, expectedHeader}},
        {"a PNG image", "\x89PNG\r\n\x1A\n\0\0\0\rIHDR"s, {false, 1, expectedHeader}},
        {"a ZIP archive (a word processor document)",
         "PK\x03\x04\x14\0\x06\0\x08\0"s,
         {false, 1, expectedHeader}},
        {"Ctrl+Z before anything",
         "\x1A{go|stay}\nsky = clear\n[go]\nsky = clear\n",
         {false, 0, "no results header"}},
        {"Ctrl+Z inside the results header",
         CorpusFile("ctrl-z-first-line.txt"),
         {false, 1, expectedHeader}},
        {"Ctrl+Z right after the results header",
         "{go|stay}\x1A\nsky = clear\n",
         {false, 1, "no value definition"}},
        {"only CR bytes", CorpusFile("only-cr.txt"), {false, 1, "no results header"}},
        {"many CR bytes", std::string(100000, '\r'), {false, 1, "no results header"}},
        {"CR bytes and one LF",
         std::string(10, '\r') + "\n" + std::string(10, '\r'),
         {false, 2, "no results header"}},
        {"an empty file", "", {false, 0, "no results header"}},
    };
    for (const MistakeRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TValueCollection collection;
        ExpectOutcome(LoadWithin(write("mistake.txt", row.Bytes), collection), row.Expected);
        TValueCollection inMemory;
        // From memory only the refusal is checked; line and reason are compared for the file
        // alone.
        EXPECT_FALSE(ReadCollection(row.Bytes, inMemory));
    }
}

// Odd bytes that still make a collection: read alike from a file and from memory, and checked.
TEST_F(FaultTable, OddBytesThatStillMakeACollection) {
    const std::vector<MistakeRow> rows = {
        {"NUL bytes around and inside texts", CorpusFile("nul.txt"), {true, 0, ""}},
        {"NUL bytes around every line",
         "\0{go|stay}\0\n\0sky = clear\0\nsky = rain\n[go]\0\nsky\0 = clear\n"s,
         {true, 0, ""}},
        {"Windows-1252 texts", CorpusFile("windows-1252.txt"), {true, 0, ""}},
    };
    for (const MistakeRow& row : rows) {
        SCOPED_TRACE(row.Name);
        TValueCollection collection;
        ExpectOutcome(LoadWithin(write("odd.txt", row.Bytes), collection), row.Expected);
        // Reading alone does not show that the names in the cases match their definitions. This
        // check does, for instance that "sky" followed by a NUL is still the value set "sky".
        EXPECT_TRUE(CheckCollection(collection));
        EXPECT_EQ(ReadCheckCount(row.Bytes).Outcome, TLoadOutcome::Loaded);
        TValueCollection inMemory;
        EXPECT_TRUE(ReadCollection(row.Bytes, inMemory));
        // Both ways could succeed and still differ in the cases they found, so the counts are
        // compared as well.
        EXPECT_EQ(inMemory.ValueLists.size(), collection.ValueLists.size());
    }
}

} // namespace
} // namespace BayesU
