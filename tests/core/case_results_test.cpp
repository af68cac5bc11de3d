/*
 * Checks how SelectCaseResults turns a knowledge base and a list of chosen name and value pairs
 * into one list per result, holding a count for each entry. The tests run one selection and
 * compare the lists field by field through ExpectLists. Failed selections are compared too,
 * because the lists then still hold what was filled before the entry that failed.
 */
#include "case_results.h"

#include "record_pipeline.h"
#include "test_collections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace {

using namespace BayesU;
using namespace Records;

TKnowledgeBase SkyWindBase() {
    TKnowledgeBase kb;
    BuildKnowledgeBase(TestSupport::SkyWind(), kb);
    return kb;
}

// Keeps the pairs in the order given, repeats included; the test of a name chosen twice relies on
// both.
TValueAssigns Assigns(std::initializer_list<std::pair<std::string, std::string>> pairs) {
    TValueAssigns assigns;
    for (const auto& [name, value] : pairs) {
        assigns.push_back({name, value});
    }
    return assigns;
}

// Per result list: its count, its name, and the (count, entry name) of every entry.
struct Expected {
    std::uint32_t Count;
    std::string Name;
    std::vector<std::pair<std::uint32_t, std::string>> EntryCounts;
};

// The ASSERT checks on sizes guard the indexing below them, but they leave only this helper: the
// calling test runs on after a mismatch.
void ExpectLists(const TResultLists& lists, const std::vector<Expected>& expected) {
    ASSERT_EQ(lists.size(), expected.size());
    for (std::size_t r = 0; r < lists.size(); ++r) {
        SCOPED_TRACE("result list " + std::to_string(r));
        EXPECT_EQ(lists[r].Count, expected[r].Count);
        EXPECT_EQ(lists[r].Name.view(), expected[r].Name);
        ASSERT_EQ(lists[r].EntryCounts.size(), expected[r].EntryCounts.size());
        for (std::size_t i = 0; i < lists[r].EntryCounts.size(); ++i) {
            EXPECT_EQ(lists[r].EntryCounts[i].Count, expected[r].EntryCounts[i].first);
            EXPECT_EQ(lists[r].EntryCounts[i].Name.view(), expected[r].EntryCounts[i].second);
        }
    }
}

TEST(SelectCaseResults, GathersTheCountsOfTheChosenValues) {
    TResultLists lists;
    ASSERT_TRUE(
        SelectCaseResults(SkyWindBase(), Assigns({{"sky", "clear"}, {"wind", "calm"}}), lists));
    ExpectLists(lists,
                {{1, "go", {{1, "sky"}, {1, "wind"}}}, {2, "stay", {{1, "sky"}, {1, "wind"}}}});

    // Names and values match by the same-text rule, in any order.
    ASSERT_TRUE(
        SelectCaseResults(SkyWindBase(), Assigns({{"WIND", "Storm"}, {"Sky", "RAIN"}}), lists));
    ExpectLists(lists,
                {{1, "go", {{0, "sky"}, {0, "wind"}}}, {2, "stay", {{1, "sky"}, {1, "wind"}}}});
}

// Entries are filled in the order of the knowledge base, sky before wind. A failure at sky leaves
// no list at all; a failure at wind leaves sky's counts, for rain 0 under go and 1 under stay, and
// a blank slot for wind.
TEST(SelectCaseResults, FailsKeepingWhatWasFilledBeforeTheFailingEntry) {
    struct Row {
        const char* What;
        TValueAssigns Chosen;
        std::vector<Expected> Lists;
    };
    const std::vector<Row> rows{
        {"empty choice", {}, {}},
        {"first entry missing", Assigns({{"wind", "calm"}}), {}},
        {"unknown value for the first entry", Assigns({{"sky", "fog"}, {"wind", "calm"}}), {}},
        {"second entry missing",
         Assigns({{"sky", "rain"}}),
         {{1, "go", {{0, "sky"}, {0, ""}}}, {2, "stay", {{1, "sky"}, {0, ""}}}}},
        {"unknown value for the second entry",
         Assigns({{"sky", "rain"}, {"wind", "breeze"}}),
         {{1, "go", {{0, "sky"}, {0, ""}}}, {2, "stay", {{1, "sky"}, {0, ""}}}}},
    };
    for (const Row& row : rows) {
        SCOPED_TRACE(row.What);
        // The leftover list shows that old content is dropped even when the first entry already
        // fails.
        TResultLists lists{TResultList{9, "stale", {}}};
        EXPECT_FALSE(SelectCaseResults(SkyWindBase(), row.Chosen, lists));
        ExpectLists(lists, row.Lists);
    }
}

TEST(SelectCaseResults, AnEmptyKnowledgeBaseIsAFailure) {
    TResultLists lists{TResultList{}};
    EXPECT_FALSE(SelectCaseResults(TKnowledgeBase{}, Assigns({{"sky", "clear"}}), lists));
    EXPECT_TRUE(lists.empty());
}

TEST(SelectCaseResults, TheLastMatchingChoiceOfAnEntryWins) {
    TResultLists lists;
    ASSERT_TRUE(SelectCaseResults(
        SkyWindBase(), Assigns({{"sky", "clear"}, {"wind", "calm"}, {"SKY", "rain"}}), lists));
    // Had the first sky choice won, go would show 1 for clear; its 0 comes from rain, chosen last
    // under another spelling.
    ExpectLists(lists,
                {{1, "go", {{0, "sky"}, {1, "wind"}}}, {2, "stay", {{1, "sky"}, {1, "wind"}}}});
}

TEST(SelectCaseResults, AValueWithAnotherNumberOfResultsStartsTheListsAfresh) {
    // Only a knowledge base made by hand can disagree with itself like this.
    TKnowledgeBase kb;
    kb.Results = {{5, "go"}, {6, "stay"}, {7, "maybe"}};
    // The value clear has counts for two results, calm for three. Going from two lists to three
    // discards sky's 1 and 2 and leaves blank slots, while the lists' own counts 5, 6 and 7 still
    // come from Results.
    kb.Entries = {{"sky", {{"clear", {{1}, {2}}}}}, {"wind", {{"calm", {{3}, {4}, {0}}}}}};
    TResultLists lists;
    ASSERT_TRUE(SelectCaseResults(kb, Assigns({{"sky", "clear"}, {"wind", "calm"}}), lists));
    ExpectLists(lists, {{5, "go", {{0, ""}, {3, "wind"}}},
                        {6, "stay", {{0, ""}, {4, "wind"}}},
                        {7, "maybe", {{0, ""}, {0, "wind"}}}});
}

} // namespace
