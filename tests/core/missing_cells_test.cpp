// How a collection file names the value of a missing cell: a comment line of its head, which
// the collection reader passes over and the load keeps, from a file, bytes or a stream alike.
#include "BayesU.h"
#include "missing_cells.h"
#include "scratch_dir.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

#include <unistd.h>

namespace {

using namespace BayesU;

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
struct HeadCase {
    const char* name;
    std::string head;
    std::optional<std::string> value;
};

// GoogleTest finds this by the argument's type, so it must stay in the namespace of HeadCase;
// failures then show the row's name.
void PrintTo(const HeadCase& row, std::ostream* out) {
    *out << row.name;
}

class MissingCellsLines : public ::testing::TestWithParam<HeadCase> {};

TEST_P(MissingCellsLines, AreReadFromTheHeadOnly) {
    EXPECT_EQ(MissingCellsOf(GetParam().head), GetParam().value);
}

// Its first line, the results header, ends the head: a missing cells line counts before it and not
// after it.
const std::string kRest = "{ a | b }\nx = 1\n";

// Blanks around the text and the carriage return are dropped, but the blank inside "not known"
// stays. The byte E4 is not valid UTF-8 here, so it is read as Windows-1252 and comes back as C3
// A4. The byte 1A ends the text, so the line behind it is not seen.
INSTANTIATE_TEST_SUITE_P(
    Heads, MissingCellsLines,
    ::testing::Values(
        HeadCase{"as_written", "// t.csv, imported\n" + MissingCellsLine("absent") + kRest,
                 "absent"},
        HeadCase{"a_text_with_blanks_and_a_mark",
                 "\xEF\xBB\xBF  //missing cells:   not known \r\n\n" + kRest, "not known"},
        HeadCase{"the_last_of_two", "// missing cells: a\n// missing cells: b\n" + kRest, "b"},
        HeadCase{"none", "// t.csv\n" + kRest, std::nullopt},
        HeadCase{"an_empty_text_names_none", "// missing cells:\n" + kRest, std::nullopt},
        HeadCase{"after_the_results_header_it_is_a_comment_like_any",
                 kRest + "// missing cells: absent\n", std::nullopt},
        HeadCase{"windows_1252", "// missing cells: unbekannt \xE4\n" + kRest,
                 "unbekannt \xC3\xA4"},
        HeadCase{"past_the_end_of_text", "\x1A// missing cells: x\n" + kRest, std::nullopt}),
    [](const auto& row) { return std::string(row.param.name); });

class MissingCellsLoaded : public TestSupport::ScratchDir {};

// The line changes nothing else of the collection, however it is loaded.
TEST_F(MissingCellsLoaded, FromAFileBytesAndAStream) {
    // The text itself declares "absent" as a value of x, so x has two values below; a third would
    // mean that the comment line had added one.
    const std::string text = "// t.csv\n" + MissingCellsLine("absent") +
                             "{ a | b }\nx = 1\nx = absent\n[a]\nx = 1\n[b]\nx = absent\n";
    const std::string path = write("t.tessaro", text);
    const TLoadResult fromFile = LoadCheckCount(path);
    const TLoadResult fromBytes = ReadCheckCount(std::string_view(text));
    // The whole text is written before anything reads it, which works only while it fits the
    // pipe's buffer. The writing end must be closed before the load, or the reader would wait for
    // more instead of meeting the end.
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ASSERT_EQ(::write(ends[1], text.data(), text.size()), static_cast<ssize_t>(text.size()));
    ::close(ends[1]);
    const TLoadResult fromStream = ReadCheckCount(TDescriptorSource(ends[0], "-"));
    ::close(ends[0]);
    for (const TLoadResult* loaded : {&fromFile, &fromBytes, &fromStream}) {
        // Stops the test before Collection is followed for a load that failed.
        ASSERT_EQ(loaded->Outcome, TLoadOutcome::Loaded);
        EXPECT_EQ(loaded->Collection->MissingCells, std::optional<std::string>("absent"));
        EXPECT_EQ(loaded->Collection->KnowledgeBase.Entries.at(0).Values.size(), 2u);
    }
    // Cutting at the first brace drops both comment lines and leaves the same collection, which
    // must load with no value at all rather than an empty one.
    const TLoadResult without = ReadCheckCount(std::string_view(text.substr(text.find('{'))));
    ASSERT_EQ(without.Outcome, TLoadOutcome::Loaded);
    EXPECT_EQ(without.Collection->MissingCells, std::nullopt);
}

} // namespace
