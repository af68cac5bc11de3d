/*
 * Checks the texts and choices a user sees: the starting choices and the assignments made from
 * them, the cells of the collection grid, and the file names in refusal messages. The choices are
 * tested on record collections, the grid on compact cases read from text by ReadCompact, with
 * GridRow gathering a whole row for comparison. The file name tests need no collection and compare
 * paths with exact texts.
 */
#include "choices.h"
#include "collection_grid.h"
#include "collection_reader.h"
#include "file_names.h"

#include "record_pipeline.h"
#include "test_collections.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace BayesU;
using Records::BuildKnowledgeBase;
using Records::TValueCollection;
using Texts = std::vector<std::string>;

TEST(Choices, StartAtTheFirstValueRatedOne) {
    TKnowledgeBase kb;
    BuildKnowledgeBase(TestSupport::SkyWind(), kb);
    const TChosens chosens = DefaultChosens(kb);
    ASSERT_EQ(chosens.size(), 2u);
    for (const TChosen& chosen : chosens) {
        EXPECT_EQ(chosen.ValueIndex, 0);
        EXPECT_EQ(chosen.Rating, 1);
    }
    // Without value sets there is nothing to choose, so the result is empty rather than a failure.
    EXPECT_TRUE(DefaultChosens(TKnowledgeBase{}).empty());
}

TEST(Choices, BecomeOneAssignmentPerValueSet) {
    const TValueCollection collection = TestSupport::SkyWind();
    // Each pair is a value index and a rating. Index 1 picks rain, the second value of sky; the
    // rating 0 there does not drop the assignment.
    const TValueAssigns assigns = ChosenAssigns(collection, {{1, 0}, {0, 2}});
    ASSERT_EQ(assigns.size(), 2u);
    EXPECT_EQ(assigns[0].Name.view(), "sky");
    EXPECT_EQ(assigns[0].Value.view(), "rain");
    EXPECT_EQ(assigns[1].Name.view(), "wind");
    EXPECT_EQ(assigns[1].Value.view(), "calm");

    // A choice out of range names no value, so the selection will refuse it.
    const TValueAssigns broken = ChosenAssigns(collection, {{2, 1}, {-1, 1}, {0, 1}});
    ASSERT_EQ(broken.size(), 3u);
    EXPECT_EQ(broken[0].Name.view(), "sky");
    EXPECT_TRUE(broken[0].Value.empty());
    EXPECT_TRUE(broken[1].Value.empty());
    EXPECT_TRUE(broken[2].Name.empty());
    EXPECT_TRUE(broken[2].Value.empty());
}

// The grid the window shows, read straight from the compact cases.
TCompactCollection ReadCompact(const std::string& file) {
    TCompactCollection cases;
    // EXPECT rather than ASSERT, since ASSERT returns without a value and so cannot stand in a
    // function that returns one. A failed read is reported and the test goes on with whatever was
    // read.
    EXPECT_TRUE(ReadCollection(file, cases)) << file;
    return cases;
}

Texts GridRow(const TCompactCollection& cases, std::size_t row) {
    Texts texts;
    // The width comes from the grid itself, so a missing or extra column makes the comparison with
    // the expected row fail.
    for (std::size_t column = 0; column < CollectionGridColumnCount(cases); ++column) {
        texts.push_back(CollectionGridText(cases, row, column));
    }
    return texts;
}

const std::string kSkyWind = "{ go | stay }\nsky = clear\nsky = rain\nwind = calm\n"
                             "wind = storm\n[go]\nsky = clear\nwind = calm\n[stay]\nsky = rain\n"
                             "wind = calm\n[stay]\nsky = clear\nwind = storm\n";

TEST(CollectionGrid, ShowsTheSkyWindExample) {
    const TCompactCollection cases = ReadCompact(kSkyWind);
    // Four columns are the entry number, the two value sets and the result; four rows are the
    // header and three cases.
    EXPECT_EQ(CollectionGridColumnCount(cases), 4u);
    ASSERT_EQ(CollectionGridRowCount(cases), 4u);
    EXPECT_EQ(GridRow(cases, 0), (Texts{"Entry", "sky", "wind", "Result"}));
    EXPECT_EQ(GridRow(cases, 1), (Texts{"1", "clear", "calm", "go"}));
    EXPECT_EQ(GridRow(cases, 2), (Texts{"2", "rain", "calm", "stay"}));
    EXPECT_EQ(GridRow(cases, 3), (Texts{"3", "clear", "storm", "stay"}));
}

TEST(CollectionGrid, LowerCasesCaseTextsButNotTheHeaders) {
    // Cases of an unusual shape too: one names a value set in other letters and leaves one
    // out, the other repeats a name, whose later value replaces the earlier one.
    const TCompactCollection cases =
        ReadCompact("{Go|Stay}\nOutlook = Sunny\nWind = Weak\nÄrger = Groß\n"
                    "[GO]\nOUTLOOK = Sunny\närger = GROSS\n[go]\nwind = WEAK\nWind = Strong\n");
    EXPECT_EQ(GridRow(cases, 0), (Texts{"Entry", "Outlook", "Wind", "Ärger", "Result"}));
    // The case wrote GROSS where the set defines Groß. The two match and show as gross, so the
    // comparison folds ß to ss and is more than a byte-wise lower-casing. Wind, which the case
    // leaves out, is an empty cell.
    EXPECT_EQ(GridRow(cases, 1), (Texts{"1", "sunny", "", "gross", "go"}));
    // Both assignments name the same set in different letters, so they share one column and
    // strong, the later one, is shown.
    EXPECT_EQ(GridRow(cases, 2), (Texts{"2", "", "strong", "", "go"}));
}

TEST(CollectionGrid, CellsOutsideTheGridAreEmpty) {
    const TCompactCollection cases = ReadCompact(kSkyWind);
    // Rows and columns count from 0 with the header as row 0, so 4 is the first index outside this
    // grid in either direction.
    EXPECT_EQ(CollectionGridText(cases, 4, 0), "");
    EXPECT_EQ(CollectionGridText(cases, 0, 4), "");
    // Even an empty collection has the Entry and Result columns, which puts Result at column 1 of
    // the header.
    EXPECT_EQ(CollectionGridText(TCompactCollection{}, 0, 1), "Result");
}

TEST(FileNames, CutTheFolderAndTheLastExtension) {
    struct Case {
        const char* path;
        const char* name;
        const char* withoutExtension;
    };
    // Only the last dot of the name itself counts: weather.coll.txt loses just .txt, and the dot
    // in the folder v1.2 leaves notes whole. A name that starts with its only dot becomes empty.
    // The backslash separates folders on Windows alone; elsewhere it is part of the name.
    const std::vector<Case> cases{
        {"/home/ann/weather.coll.txt", "weather.coll.txt", "weather.coll"},
        {"zoo.txt", "zoo.txt", "zoo"},
        {"/data/README", "README", "README"},
        {"/data/data.", "data.", "data"},
        {"/data/.txt", ".txt", ""},
        {"/v1.2/notes", "notes", "notes"},
        {"/data/", "", ""},
#ifdef _WIN32
        {"C:\\data\\zoo.txt", "zoo.txt", "zoo"},
#else
        {"/data/odd\\name.txt", "odd\\name.txt", "odd\\name"},
#endif
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(FileNamePart(c.path), c.name);
        EXPECT_EQ(FileNameWithoutExtension(c.path), c.withoutExtension);
    }
}

TEST(FileNames, RefusalMessagesNameTheFileWithoutItsFolder) {
    EXPECT_EQ(NotCorrectCollectionMessage("/data/zoo.txt"),
              "\"zoo.txt\" is not a correct collection file.");
    EXPECT_EQ(NotSemanticallyCorrectMessage("/data/zoo.txt"),
              "\"zoo.txt\" does not contain a semantically correct collection.");
}

// A file name is quoted as every text in a message is: what would break the line or hide
// what follows is shown as an escape, and a long name is cut.
TEST(FileNames, RefusalMessagesQuoteTheNameAsAnyText) {
    // The last name has 104 bytes with its extension, so 80 letters remain and the extension is
    // lost in the cut. The folder is removed first and does not use up any of the 80.
    const std::vector<std::pair<std::string, std::string>> rows = {
        {"/data/two\nlines.txt", "\"two\\nlines.txt\""},
        {"/data/caf\xE9.txt", "\"caf\\xE9.txt\""},
        {"/data/\xE2\x80\xAEtxt.exe", "\"\\u202Etxt.exe\""},
        {"/data/" + std::string(100, 'z') + ".txt", "\"" + std::string(80, 'z') + "\"..."},
    };
    for (const auto& [path, quoted] : rows) {
        SCOPED_TRACE(path);
        EXPECT_EQ(NotCorrectCollectionMessage(path), quoted + " is not a correct collection file.");
        EXPECT_EQ(NotSemanticallyCorrectMessage(path),
                  quoted + " does not contain a semantically correct collection.");
    }
}

} // namespace
