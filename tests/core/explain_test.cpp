/*
 * Checks what explains a score: each result's share of the total, the sentences behind its
 * factors, the cases behind a count and the table of counts. Shares are tested on the play-tennis
 * example and on result lists written by hand, which reach ties and empty results. The other tests
 * work on a counted collection, either play-tennis as loaded or the small sky and wind one,
 * sometimes with a result added. Results, value sets and values are addressed by zero-based index
 * throughout, so the expected figures depend on the order in the collections.
 */
#include "explain_fixtures.h"
#include "test_collections.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace BayesU {
namespace {

using Records::TValueCollection;
using TestSupport::PlayTennis;
using TestSupport::SunnyCoolHighStrong;
using Texts = std::vector<std::string>;

// Result lists written out by hand: per result its case count and the counts of its chosen
// values, every value set rated 1 unless ratings say otherwise.
struct HandResult {
    std::string Name;
    std::uint32_t N;
    // Each count is taken over N: {3, 5} with N = 7 stands for the product 3/7 · 5/7.
    std::vector<std::uint32_t> n;
};

// Skips loading and counting, so a test can set counts that no small collection would give. Every
// factor gets the same name, since the expected texts of the shares name results only.
TResultLists HandLists(const std::vector<HandResult>& results) {
    TResultLists lists;
    for (const HandResult& result : results) {
        TResultList list{result.N, String(result.Name), {}};
        for (const std::uint32_t n : result.n) {
            list.EntryCounts.push_back({n, String("s")});
        }
        lists.push_back(list);
    }
    return lists;
}

// One text per result in the order of the lists, with the mark for the top row appended so that a
// single comparison covers both.
Texts ShareTexts(const TShares& shares) {
    Texts texts;
    for (const TShareRow& row : shares.Rows) {
        texts.push_back(ShareText(row, ".") + (row.Top ? " top" : ""));
    }
    return texts;
}

TEST(Shares, PlayTennisSunnyCoolHighStrong) {
    const auto tennis = PlayTennis();
    const TChosens chosens = SunnyCoolHighStrong();
    TResultLists lists;
    // The lists must be filled before the shares are computed from them; without them the rest of
    // the test has no meaning, hence ASSERT.
    ASSERT_TRUE(
        SelectCaseResults(tennis.KnowledgeBase, ChosenAssigns(tennis.Collection, chosens), lists));
    const TShares shares = ComputeShares(lists, chosens);
    // yes: 2/9 · 3/9 · 3/9 · 3/9 = 0.00823045...; no: 3/5 · 1/5 · 4/5 · 3/5 = 0.0576.
    EXPECT_EQ(ShareTexts(shares), (Texts{"12.5 %", "87.5 % top"}));
    // The decimal separator is passed in by the caller: a comma here gives 87,5 where the row
    // above reads 87.5.
    EXPECT_EQ(SharesVerdictText(shares, lists, ","), "Top: no (87,5 %)");
    EXPECT_NEAR(static_cast<double>(shares.Rows[1].Fraction), 0.0576 / (0.0576 + 54.0 / 6561),
                1e-12);
}

struct SharesCase {
    const char* Name;
    std::vector<HandResult> Results;
    Texts Expected;
    std::string Verdict;
};

class SharesTable : public ::testing::TestWithParam<SharesCase> {};

TEST_P(SharesTable, SharesAndVerdict) {
    const SharesCase& c = GetParam();
    const TResultLists lists = HandLists(c.Results);
    // One chosen value per factor, all rated 1. The number is read from the first result, so a
    // case needs at least one result and the same number of counts in each.
    const TChosens chosens(lists.front().EntryCounts.size(), TChosen{0, 1});
    const TShares shares = ComputeShares(lists, chosens);
    EXPECT_EQ(ShareTexts(shares), c.Expected);
    EXPECT_EQ(SharesVerdictText(shares, lists, "."), c.Verdict);
}

// x² / N² against (x - 1)(x + 1) / N²: apart by 1 / N², below what long double resolves.
constexpr std::uint32_t kX = 4294896508u;

// Shares are products over the sum of products. In the first case go has 1 and stay 1/2 · 1/2 =
// 0.25, so 1 / 1.25 = 80 %. In the tie the products are 15/49, 15/49 and 1/49, so 15/31 = 48.4 %
// and 1/31 = 3.2 %. In the last case Go repeats go in other letters and must not enter the sum: 1
// / 1.5 = 66.7 %. Each Name becomes part of the test's name, so it has to be unique and made of
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Cases, SharesTable,
    ::testing::Values(SharesCase{"result_without_cases_takes_no_share",
                                 {{"go", 1, {1, 1}}, {"maybe", 0, {0, 0}}, {"stay", 2, {1, 1}}},
                                 {"80.0 % top", "no cases", "20.0 %"},
                                 "Top: go (80.0 %)"},
                      SharesCase{"every_product_zero",
                                 {{"go", 1, {0, 1}}, {"stay", 2, {1, 0}}},
                                 {"no share", "no share"},
                                 "no result fits: every result has a factor 0"},
                      SharesCase{"no_result_has_cases",
                                 {{"go", 0, {0}}, {"stay", 0, {0}}},
                                 {"no cases", "no cases"},
                                 "no result has cases"},
                      // 3/7 · 5/7 and 5/7 · 3/7: equal, although long double rounds them apart.
                      SharesCase{"exact_tie_named",
                                 {{"go", 7, {3, 5}}, {"stay", 7, {5, 3}}, {"wait", 7, {1, 1}}},
                                 {"48.4 % top", "48.4 % top", "3.2 %"},
                                 "Tie at the top: go, stay (48.4 % each)"},
                      SharesCase{"nearly_equal_is_no_tie",
                                 {{"go", kX + 2, {kX, kX}}, {"stay", kX + 2, {kX - 1, kX + 1}}},
                                 {"50.0 % top", "50.0 %"},
                                 "Top: go (50.0 %)"},
                      SharesCase{"repeated_result_counted_once",
                                 {{"go", 1, {1}}, {"stay", 2, {1}}, {"Go", 1, {1}}},
                                 {"66.7 % top", "33.3 %", "repeated"},
                                 "Top: go (66.7 %)"}),
    [](const auto& row) { return std::string(row.param.Name); });

// Both expectations depend on how long double rounds on the platform. If one fails there, the
// matching case in the table no longer shows that the comparison is exact.
TEST(Shares, FixturesReallyFoolLongDouble) {
    // The two exact cases above mean something only if floating point gets them wrong.
    const TChosens chosens(2, TChosen{0, 1});
    // Two value sets, to match the two counts of each result and the two chosen values.
    TValueSets sets{{String("a"), {}}, {String("b"), {}}};
    const auto products = [&](const std::vector<HandResult>& results) {
        return BuildScoreTable(HandLists(results), sets, chosens, ".").Products;
    };
    // Both products are exactly 15/49; the different order of the factors makes the intermediate
    // roundings differ.
    const auto tie = products({{"go", 7, {3, 5}}, {"stay", 7, {5, 3}}});
    EXPECT_NE(tie[0], tie[1]);
    const auto near = products({{"go", kX + 2, {kX, kX}}, {"stay", kX + 2, {kX - 1, kX + 1}}});
    EXPECT_EQ(near[0], near[1]);
}

// Four values are chosen but three sentences come back, because a factor rated 0 is dropped from
// the list. The rating shows up only in the factor after the arrow: outlook stays at 2 of 9, or
// 22.2 %, although it is rated 2.
TEST(Explanation, SentencesForEveryRatedFactor) {
    const auto tennis = PlayTennis();
    TChosens chosens = SunnyCoolHighStrong();
    chosens[0].Rating = 2; // outlook counts twice
    chosens[2].Rating = 0; // humidity left out
    std::vector<std::string> sentences;
    std::vector<std::string> shorts;
    for (const TFactorExplanation& factor : ExplainResult(tennis.KnowledgeBase, chosens, 0, ".")) {
        sentences.push_back(factor.Sentence);
        shorts.push_back(factor.Short);
    }
    // The escaped bytes are the UTF-8 forms of the arrow and the middle dot.
    EXPECT_EQ(sentences, (Texts{
                             "outlook = sunny: 2 of the 9 cases with result yes (22.2 %), "
                             "rating 2 \xE2\x86\x92 2 \xC2\xB7 2 / 9",
                             "temperature = cool: 3 of the 9 cases with result yes (33.3 %), "
                             "rating 1 \xE2\x86\x92 1 \xC2\xB7 3 / 9",
                             "wind = strong: 3 of the 9 cases with result yes (33.3 %), "
                             "rating 1 \xE2\x86\x92 1 \xC2\xB7 3 / 9",
                         }));
    EXPECT_EQ(shorts.front(), "outlook = sunny in 2 of the 9 cases with result yes");
}

TEST(Explanation, FactorZeroAndResultWithoutCases) {
    TValueCollection collection = TestSupport::SkyWind();
    // Added as the third result, index 2, with no case that has it, so its counts and its case
    // total are all 0.
    collection.Results.push_back("maybe");
    const auto counted = TestSupport::Counted(std::move(collection));
    // Value indexes in value-set order: rain is 1 in sky, calm is 0 in wind, the latter rated 2.
    const TChosens rainCalm{{1, 1}, {0, 2}};

    const auto go = ExplainResult(counted.KnowledgeBase, rainCalm, 0, ".");
    ASSERT_EQ(go.size(), 2u);
    // A count of 0 out of 1 case is a real factor and makes the product 0. It is worded
    // differently from 0 / 0 below, where there is nothing to divide by and the factor is left
    // out.
    EXPECT_EQ(go[0].Sentence, "sky = rain: never occurs with result go (0 of the 1 case), "
                              "rating 1 \xE2\x86\x92 1 \xC2\xB7 0 / 1 = 0");
    EXPECT_EQ(go[0].Short, "sky = rain never occurs with result go");
    EXPECT_EQ(go[1].Sentence, "wind = calm: 1 of the 1 case with result go (100.0 %), "
                              "rating 2 \xE2\x86\x92 2 \xC2\xB7 1 / 1");

    const auto maybe = ExplainResult(counted.KnowledgeBase, rainCalm, 2, ".");
    // Factors that are left out of the product are still explained, one sentence each.
    ASSERT_EQ(maybe.size(), 2u);
    EXPECT_EQ(maybe[1].Sentence, "wind = calm: no case has result maybe, so the factor "
                                 "2 \xC2\xB7 0 / 0 is left out of the product");
    // The product arrives as finished text; the sentence only sets it beside the result's name,
    // and adds the reason when the result has no cases.
    EXPECT_EQ(ProductSentence(counted.KnowledgeBase, 2, "1"),
              "maybe: product 1, as no case has this result and every factor is left out");
    EXPECT_EQ(ProductSentence(counted.KnowledgeBase, 1, "0.25"), "stay: product 0.25");
}

TEST(CaseLists, TheCasesBehindACount) {
    const auto tennis = PlayTennis();
    // A filter holds the result, the value set and the value, here yes, outlook and sunny.
    const TCaseFilter yesSunny{0, 0, 0};
    // Case numbers count from 0, so these are the ninth and the eleventh case.
    EXPECT_EQ(CasesBehind(tennis.Codes, yesSunny), (std::vector<std::uint32_t>{8, 10}));
    EXPECT_EQ(CaseFilterText(tennis.KnowledgeBase, yesSunny, 2, 14),
              "2 of 14 cases: result yes, outlook = sunny");
    // None in place of a value set filters by the result alone; the value after it then plays no
    // part.
    const TCaseFilter no{1, TCaseCodes::None, 0};
    EXPECT_EQ(CasesBehind(tennis.Codes, no), (std::vector<std::uint32_t>{0, 1, 5, 7, 13}));
    EXPECT_EQ(CaseFilterText(tennis.KnowledgeBase, no, 5, 14), "5 of 14 cases: result no");
}

// Ties the case codes to the counted figures for every result and every value of play-tennis. A
// table cell and the list opened from it must agree, so a change to how cases are numbered or
// counted has to keep both in step.
TEST(CaseLists, EveryListIsAsLongAsItsCount) {
    const auto tennis = PlayTennis();
    const TKnowledgeBase& kb = tennis.KnowledgeBase;
    for (std::uint32_t r = 0; r < kb.Results.size(); ++r) {
        EXPECT_EQ(CasesBehind(tennis.Codes, {r, TCaseCodes::None, 0}).size(), kb.Results[r].Count);
        for (std::uint32_t s = 0; s < kb.Entries.size(); ++s) {
            for (std::uint32_t v = 0; v < kb.Entries[s].Values.size(); ++v) {
                EXPECT_EQ(CasesBehind(tennis.Codes, {r, s, v}).size(),
                          kb.Entries[s].Values[v].Results[r].Count)
                    << r << ' ' << s << ' ' << v;
            }
        }
    }
}

TEST(CaseLists, RepeatedResultNamesTheFirst) {
    TValueCollection collection = TestSupport::SkyWind();
    // Differs from stay only in its letters' case, so it repeats the second result at index 2.
    collection.Results.push_back("STAY");
    const auto counted = TestSupport::Counted(std::move(collection));
    // The repeated result is mapped to index 1, the first one of that name, and the first maps to
    // itself. The filter below takes the mapped index, not the result's own.
    EXPECT_EQ(CaseResultCode(counted.KnowledgeBase, 2), 1u);
    EXPECT_EQ(CaseResultCode(counted.KnowledgeBase, 1), 1u);
    // With result stay, value set wind and value storm, one case is left.
    EXPECT_EQ(CasesBehind(counted.Codes, {CaseResultCode(counted.KnowledgeBase, 2), 1, 1}),
              (std::vector<std::uint32_t>{2}));
}

TEST(CountsTable, RowsPerValueAndTheChosenMarked) {
    const auto counted = TestSupport::Counted(TestSupport::SkyWind());
    // Rain is chosen with rating 1 and calm with rating 0.
    const TCountsTable table = BuildCountsTable(counted.KnowledgeBase, {{1, 1}, {0, 0}});
    EXPECT_EQ(table.Header, (Texts{"Value set", "Value", "go", "stay"}));
    std::vector<Texts> cells;
    std::vector<bool> chosen;
    for (const TCountsRow& row : table.Rows) {
        cells.push_back(row.Cells);
        chosen.push_back(row.Chosen);
    }
    // The first row gives the cases per result. Within each value set the rows add up to it: for
    // stay, clear 1 and rain 1 make 2.
    EXPECT_EQ(cells, (std::vector<Texts>{{"Cases", "", "1", "2"},
                                         {"sky", "clear", "1", "1"},
                                         {"sky", "rain", "0", "1"},
                                         {"wind", "calm", "1", "1"},
                                         {"wind", "storm", "0", "1"}}));
    // The chosen value is marked whatever its rating.
    EXPECT_EQ(chosen, (std::vector<bool>{false, false, true, true, false}));
    // Row 2 is sky = rain, and its indexes lead back to the value set and value. The row of totals
    // belongs to no value set and carries None instead.
    EXPECT_EQ(table.Rows[2].ValueSet, 0u);
    EXPECT_EQ(table.Rows[2].Value, 1u);
    EXPECT_EQ(table.Rows[0].ValueSet, TCaseCodes::None);
}

} // namespace
} // namespace BayesU
