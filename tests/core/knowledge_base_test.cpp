/*
 * Checks how cases are counted into a knowledge base and how results are then selected from it.
 * Small hand-made collections come first, with their expected counts written out. After them a
 * seeded generator makes random collections, which the real builder and a literal one both count.
 * The two knowledge bases must agree before each is handed to its own selection with the same
 * chosen assignments, and the resulting lists must agree too. Generator and choices draw from one
 * random engine, so the order of the calls decides what a round contains.
 */
#include "knowledge_base.h"
#include "record_pipeline.h"

#include "case_results.h"
#include "literal_reference.h"
#include "test_collections.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <random>
#include <sstream>
#include <string>
#include <vector>

namespace {

using namespace BayesU;
using namespace Records;
using TestSupport::MakeCollection;
using Counts = std::vector<std::uint32_t>;

// Flattens the totals into a plain vector, so that one comparison checks their number, order and
// values together.
Counts ResultCounts(const TKnowledgeBase& kb) {
    Counts counts;
    for (const TResult& result : kb.Results) {
        counts.push_back(result.Count);
    }
    return counts;
}

// Uses at() for both indices, so a missing entry or value throws and fails the test instead of
// reading out of range. The counts stand in the order of the value's results.
Counts ValueCounts(const TKnowledgeBase& kb, std::size_t entry, std::size_t value) {
    Counts counts;
    for (const TResultCount& result : kb.Entries.at(entry).Values.at(value).Results) {
        counts.push_back(result.Count);
    }
    return counts;
}

// Starts from an empty knowledge base; the test of reuse calls BuildKnowledgeBase itself on one
// already filled.
TKnowledgeBase Build(const TValueCollection& collection) {
    TKnowledgeBase kb;
    BuildKnowledgeBase(collection, kb);
    return kb;
}

TEST(BuildKnowledgeBase, CountsTheSkyWindExample) {
    const TKnowledgeBase kb = Build(TestSupport::SkyWind());

    // The size is asserted, not just expected, because the indexing below would run out of range
    // on a shorter vector.
    ASSERT_EQ(kb.Results.size(), 2u);
    EXPECT_EQ(kb.Results[0].Name.view(), "go");
    EXPECT_EQ(kb.Results[1].Name.view(), "stay");
    EXPECT_EQ(ResultCounts(kb), (Counts{1, 2}));

    ASSERT_EQ(kb.Entries.size(), 2u);
    EXPECT_EQ(kb.Entries[0].Name.view(), "sky");
    EXPECT_EQ(kb.Entries[1].Name.view(), "wind");
    EXPECT_EQ(kb.Entries[0].Values[0].Name.view(), "clear");
    EXPECT_EQ(kb.Entries[1].Values[1].Name.view(), "storm");
    // The rows of a set add up to the result totals here, since the cases name a value for both
    // sets: for sky {1, 1} + {0, 1} = {1, 2}, and the same for wind.
    EXPECT_EQ(ValueCounts(kb, 0, 0), (Counts{1, 1})); // sky = clear
    EXPECT_EQ(ValueCounts(kb, 0, 1), (Counts{0, 1})); // sky = rain
    EXPECT_EQ(ValueCounts(kb, 1, 0), (Counts{1, 1})); // wind = calm
    EXPECT_EQ(ValueCounts(kb, 1, 1), (Counts{0, 1})); // wind = storm
    for (const TEntry& entry : kb.Entries) {
        for (const TValue& value : entry.Values) {
            EXPECT_EQ(value.Results.size(), 2u); // one count per result
        }
    }
}

TEST(BuildKnowledgeBase, DuplicateResultsGetIdenticalCountsAndUnusedOnesZero) {
    const TValueCollection collection = MakeCollection(
        {"go", "maybe", "GO"}, {{"sky", {"clear", "rain", "fog"}}},
        {{"go", {{"sky", "clear"}}}, {"Go", {{"sky", "rain"}}}, {"stay", {{"sky", "clear"}}}});
    // The third case has the undeclared result "stay", so it counts nowhere: "clear" occurs in two
    // cases, yet its row is {1, 0, 1}. The case "Go" counts for both "go" and "GO", while "maybe"
    // stays at 0.
    const TKnowledgeBase kb = Build(collection);

    EXPECT_EQ(kb.Results[2].Name.view(), "GO"); // each keeps its own text
    EXPECT_EQ(ResultCounts(kb), (Counts{2, 0, 2}));
    EXPECT_EQ(ValueCounts(kb, 0, 0), (Counts{1, 0, 1}));
    EXPECT_EQ(ValueCounts(kb, 0, 1), (Counts{1, 0, 1}));
    EXPECT_EQ(ValueCounts(kb, 0, 2), (Counts{0, 0, 0})); // a value no case uses
}

TEST(BuildKnowledgeBase, LetterCaseNeverSplitsACount) {
    const TValueCollection collection =
        MakeCollection({"go", "stay"}, {{"Sky", {"Clear", "rain"}}, {"ärger", {"GROSS"}}},
                       {{"Go", {{"SKY", "clear"}, {"ÄRGER", "gross"}}},
                        {"go", {{"sky", "CLEAR"}, {"Ärger", "Gross"}}},
                        {"STAY", {{"sKy", "RaIn"}}}});
    // The spellings differ between declaration and cases in results, names and values, including
    // the non-ASCII Ä. The STAY case names no value for "ärger", which is why that row is {2, 0}
    // although "stay" has a total of 1.
    const TKnowledgeBase kb = Build(collection);

    EXPECT_EQ(ResultCounts(kb), (Counts{2, 1}));
    EXPECT_EQ(ValueCounts(kb, 0, 0), (Counts{2, 0}));
    EXPECT_EQ(ValueCounts(kb, 0, 1), (Counts{0, 1}));
    EXPECT_EQ(ValueCounts(kb, 1, 0), (Counts{2, 0}));
    EXPECT_EQ(kb.Entries[0].Name.view(), "Sky"); // texts stay as declared
    EXPECT_EQ(kb.Entries[0].Values[0].Name.view(), "Clear");
}

TEST(BuildKnowledgeBase, ACaseAddsAtMostOneHoweverOftenItNamesAValue) {
    // Only collections made by hand repeat an assignment or a value-set name.
    const TValueCollection collection =
        MakeCollection({"go"}, {{"sky", {"clear", "CLEAR"}}, {"SKY", {"clear"}}},
                       {{"go", {{"sky", "clear"}, {"Sky", "Clear"}, {"sky", "clear"}}}});
    const TKnowledgeBase kb = Build(collection);

    // The single case names sky = clear three times, and both the value and the set are declared
    // twice. Adding one per assignment would give 3 here; the count must be 1 in each of the three
    // matching places.
    EXPECT_EQ(ValueCounts(kb, 0, 0), (Counts{1}));
    EXPECT_EQ(ValueCounts(kb, 0, 1), (Counts{1}));
    EXPECT_EQ(ValueCounts(kb, 1, 0), (Counts{1}));
}

TEST(BuildKnowledgeBase, ReplacesEverythingThatWasThere) {
    TKnowledgeBase kb = Build(TestSupport::SkyWind());
    // Reuses a filled knowledge base, so leftover entries or added-up counts would show. The case
    // "no" has no declared result and must not create one.
    BuildKnowledgeBase(MakeCollection({"yes"}, {}, {{"yes", {}}, {"no", {}}}), kb);

    EXPECT_TRUE(kb.Entries.empty());
    ASSERT_EQ(kb.Results.size(), 1u);
    EXPECT_EQ(kb.Results[0].Name.view(), "yes");
    EXPECT_EQ(kb.Results[0].Count, 1u);

    // An empty collection must clear the results as well, not return early and leave "yes" behind.
    BuildKnowledgeBase(TValueCollection{}, kb);
    EXPECT_TRUE(kb.Entries.empty());
    EXPECT_TRUE(kb.Results.empty());
}

// --- The real counting and selection against the literal ones ---------------------------

class RandomCollections {
  public:
    // The same seed repeats the same rounds with a given standard library; distributions and
    // shuffle may draw differently in another one.
    explicit RandomCollections(std::uint32_t seed) : random_(seed) {}

    TValueCollection collection() {
        TValueCollection collection;
        // The bound is drawn once in the loop's initialiser; drawn in the condition, it would
        // change on every pass. Four results from the three words of kResults must repeat a word,
        // so duplicates arise by themselves.
        for (std::size_t k = 0, n = upTo(4); k < n; ++k) {
            collection.Results.push_back(text(kResults));
        }
        for (std::size_t i = 0, n = upTo(4); i < n; ++i) {
            TValueSet set{text(kNames), {}};
            for (std::size_t j = 0, m = upTo(4); j < m; ++j) {
                set.Values.push_back(text(kValues));
            }
            collection.ValueSets.push_back(set);
        }
        for (std::size_t c = 0, n = upTo(8); c < n; ++c) {
            TValueList valueList;
            valueList.Result = text(kCaseResults);
            for (std::size_t a = 0, m = upTo(6); a < m; ++a) {
                // Braces evaluate their items from left to right, so the name is drawn before the
                // value and the sequence stays repeatable.
                valueList.Assigns.push_back({text(kCaseNames), text(kCaseValues)});
            }
            collection.ValueLists.push_back(valueList);
        }
        return collection;
    }

    // Mostly sensible choices, sometimes missing, repeated, foreign or reordered ones.
    TValueAssigns chosen(const TValueCollection& collection) {
        TValueAssigns assigns;
        for (const TValueSet& set : collection.ValueSets) {
            // Leaves out about one set in six, so that selection also meets sets without a chosen
            // value.
            if (upTo(5) == 0) {
                continue;
            }
            // The empty check must come first: size() - 1 on an empty set would wrap to a huge
            // bound. One time in seven a word from the case values is taken instead, which the set
            // may not hold.
            String value = set.Values.empty() || upTo(6) == 0
                               ? text(kCaseValues)
                               : variant(set.Values[upTo(set.Values.size() - 1)].str());
            assigns.push_back({variant(set.Name.str()), value});
        }
        // Up to three extra assignments may repeat a set already chosen, contradict it, or name
        // one that was not declared.
        for (std::size_t extra = upTo(3); extra > 0; --extra) {
            assigns.push_back({text(kCaseNames), text(kCaseValues)});
        }
        // Without the shuffle the choices would follow the order of the sets, with the extras at
        // the end.
        std::shuffle(assigns.begin(), assigns.end(), random_);
        return assigns;
    }

  private:
    using Words = std::vector<std::string>;
    // Words shared between roles, so that a name may also be a value or a result.
    inline static const Words kResults{"go", "stay", "ärger"};
    inline static const Words kNames{"sky", "wind", "ärger"};
    inline static const Words kValues{"clear", "rain", "calm", "go", "ärger", ""};
    // The case lists hold the declared words plus "other" or "zzz", which no declaration can
    // contain, so undeclared results, names and values turn up.
    inline static const Words kCaseResults{"go", "stay", "ärger", "other"};
    inline static const Words kCaseNames{"sky", "wind", "ärger", "other"};
    inline static const Words kCaseValues{"clear", "rain", "calm", "go", "ärger", "", "zzz"};

    // Both ends are included: upTo(4) gives 0 to 4, and upTo(n) == 0 holds once in n + 1 draws. An
    // index therefore needs size() - 1, and a list that is not empty.
    std::size_t upTo(std::size_t most) {
        return std::uniform_int_distribution<std::size_t>(0, most)(random_);
    }

    // The word with random letter case, made by one of two pools or by hand.
    String variant(const std::string& word) {
        std::string text;
        for (std::size_t i = 0; i < word.size(); ++i) {
            const char c = word[i];
            // Letters are only ever raised, so a word that already has capitals keeps them when it
            // is varied again.
            if (c >= 'a' && c <= 'z' && upTo(2) == 0) {
                text += static_cast<char>(c - 'a' + 'A');
            } else if (word.compare(i, 2, "ä") == 0 && upTo(1) == 0) {
                text += "Ä";
                // "ä" takes two bytes in UTF-8, and this skips the second. When it is not raised,
                // the branch below copies its bytes in two passes.
                ++i;
            } else {
                text += c;
            }
        }
        // Equal words thus meet in one collection from different sources, so the counting cannot
        // rely on their sharing a pool.
        switch (upTo(2)) {
        case 0:
            return pools_[0].intern(text);
        case 1:
            return pools_[1].intern(text);
        default:
            return String(text);
        }
    }

    String text(const Words& words) { return variant(words[upTo(words.size() - 1)]); }

    std::mt19937 random_;
    StringPool pools_[2];
};

// The first difference between two knowledge bases, or "" when they are equal in every
// count and every text.
std::string Difference(const TKnowledgeBase& expected, const TKnowledgeBase& actual) {
    std::ostringstream out;
    // Compares sizes first, so that indexing both lists with k stays in range. On a difference it
    // writes the message to out and returns false; the caller then returns that text.
    auto sameResults = [&out](const TResults& e, const TResults& a, const std::string& where) {
        if (e.size() != a.size()) {
            out << where << ": " << a.size() << " results instead of " << e.size();
            return false;
        }
        for (std::size_t k = 0; k < e.size(); ++k) {
            if (e[k].Count != a[k].Count || !(e[k].Name == a[k].Name)) {
                out << where << " result " << k << ": " << a[k].Count << " '" << a[k].Name.view()
                    << "' instead of " << e[k].Count << " '" << e[k].Name.view() << "'";
                return false;
            }
        }
        return true;
    };
    // The results under a value are compared by position and count alone; their names were
    // compared once in the totals.
    auto sameCounts = [&out](const std::vector<TResultCount>& e, const std::vector<TResultCount>& a,
                             const std::string& where) {
        if (e.size() != a.size()) {
            out << where << ": " << a.size() << " results instead of " << e.size();
            return false;
        }
        for (std::size_t k = 0; k < e.size(); ++k) {
            if (e[k].Count != a[k].Count) {
                out << where << " result " << k << ": " << a[k].Count << " instead of "
                    << e[k].Count;
                return false;
            }
        }
        return true;
    };
    if (!sameResults(expected.Results, actual.Results, "results")) {
        return out.str();
    }
    if (expected.Entries.size() != actual.Entries.size()) {
        return "entry count differs";
    }
    for (std::size_t i = 0; i < expected.Entries.size(); ++i) {
        const TEntry& e = expected.Entries[i];
        const TEntry& a = actual.Entries[i];
        if (!(e.Name == a.Name) || e.Values.size() != a.Values.size()) {
            return "entry " + std::to_string(i) + " differs in name or size";
        }
        for (std::size_t j = 0; j < e.Values.size(); ++j) {
            const std::string where = "entry " + std::to_string(i) + " value " + std::to_string(j);
            if (!(e.Values[j].Name == a.Values[j].Name)) {
                return where + ": name differs";
            }
            if (!sameCounts(e.Values[j].Results, a.Values[j].Results, where)) {
                return out.str();
            }
        }
    }
    return "";
}

// Compares list by list and entry by entry, so a different order counts as a difference even when
// the contents are the same.
std::string Difference(const TResultLists& expected, const TResultLists& actual) {
    if (expected.size() != actual.size()) {
        return std::to_string(actual.size()) + " result lists instead of " +
               std::to_string(expected.size());
    }
    for (std::size_t r = 0; r < expected.size(); ++r) {
        const TResultList& e = expected[r];
        const TResultList& a = actual[r];
        const std::string where = "list " + std::to_string(r);
        if (e.Count != a.Count || !(e.Name == a.Name)) {
            return where + ": count or name differs";
        }
        if (e.EntryCounts.size() != a.EntryCounts.size()) {
            return where + ": entry count differs";
        }
        for (std::size_t i = 0; i < e.EntryCounts.size(); ++i) {
            if (e.EntryCounts[i].Count != a.EntryCounts[i].Count ||
                !(e.EntryCounts[i].Name == a.EntryCounts[i].Name)) {
                return where + " entry " + std::to_string(i) + ": " +
                       std::to_string(a.EntryCounts[i].Count) + " '" + a.EntryCounts[i].Name.str() +
                       "' instead of " + std::to_string(e.EntryCounts[i].Count) + " '" +
                       e.EntryCounts[i].Name.str() + "'";
            }
        }
    }
    return "";
}

TEST(Differential, CountingAndSelectionEqualTheExhaustiveScans) {
    RandomCollections random(20240611);
    std::size_t nonZeroValueCounts = 0;
    std::size_t selectionsTrue = 0;
    std::size_t selectionsFalseWithLists = 0;
    for (int round = 0; round < 2000; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        const TValueCollection collection = random.collection();

        TKnowledgeBase expected;
        TKnowledgeBase actual;
        Literal::BuildKnowledgeBase(collection, expected);
        BuildKnowledgeBase(collection, actual);
        // Stops at the first difference. It also prepares the selections below: each side works on
        // its own knowledge base, and as these are equal, a later difference comes from the
        // selection.
        ASSERT_EQ(Difference(expected, actual), "");
        for (const TEntry& entry : expected.Entries) {
            for (const TValue& value : entry.Values) {
                for (const TResultCount& result : value.Results) {
                    nonZeroValueCounts += result.Count > 0;
                }
            }
        }

        for (int pick = 0; pick < 3; ++pick) {
            const TValueAssigns chosen = random.chosen(collection);
            TResultLists expectedLists;
            // Starts with a leftover list, so that a selection which appends or leaves its output
            // untouched is caught: with no lists expected, it would report 1 instead of 0.
            TResultLists actualLists{TResultList{7, "stale", {}}};
            const bool expectedOk = Literal::SelectCaseResults(expected, chosen, expectedLists);
            ASSERT_EQ(SelectCaseResults(actual, chosen, actualLists), expectedOk);
            // The lists are compared even when both selections return false, so what a failed
            // selection leaves in its output must match as well.
            ASSERT_EQ(Difference(expectedLists, actualLists), "");
            selectionsTrue += expectedOk;
            selectionsFalseWithLists += !expectedOk && !expectedLists.empty();
        }
    }
    // The generator must reach the interesting paths, or the comparison proves little.
    EXPECT_GT(nonZeroValueCounts, 1000u);
    // There are 2000 rounds with 3 picks, so 6000 selections; more than 100 must succeed and more
    // than 100 must fail with lists filled.
    EXPECT_GT(selectionsTrue, 100u);
    EXPECT_GT(selectionsFalseWithLists, 100u);
}

} // namespace
