#include "explain_fixtures.h"
#include "record_pipeline.h"
#include "test_collections.h"

#include <gtest/gtest.h>

#include <gmpxx.h>

#include <algorithm>
#include <atomic>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <random>
#include <string>
#include <system_error>
#include <utility>
#include <vector>

namespace BayesU {
namespace {

using Records::TValueCollection;
using Records::TValueList;
using TestSupport::Counted;
using TestSupport::PlayTennis;

// The leave-one-out written the long way: count the collection again without the case, and
// compare the products of the results that keep cases as exact rationals, with the prior (the
// result's cases among the others) and the smoothing (rating × (n + α) / (N + α × values)) as
// the options ask. Returns the column of the confusion table: the distinct result's index,
// then "tie", then "none".
std::size_t ReferenceColumn(const TValueCollection& collection, const TChosens& chosens,
                            std::size_t left, const std::vector<std::uint32_t>& distinct,
                            const TScoreOptions& options = {}) {
    TValueCollection without = collection;
    without.ValueLists.erase(without.ValueLists.begin() + static_cast<std::ptrdiff_t>(left));
    TKnowledgeBase kb;
    BuildKnowledgeBase(without, kb);
    const TValueList& own = collection.ValueLists[left];
    std::optional<mpq_class> alpha;
    if (options.Smoothing) {
        mpz_class ten = 1;
        for (unsigned i = 0; i < options.Smoothing->Scale; ++i) {
            ten *= 10;
        }
        alpha = mpq_class(mpz_class(static_cast<unsigned long>(options.Smoothing->Digits)), ten);
        alpha->canonicalize();
    }
    std::optional<mpq_class> top;
    std::vector<std::size_t> best;
    for (std::size_t i = 0; i < distinct.size(); ++i) {
        const std::uint32_t r = distinct[i];
        const std::uint32_t N = kb.Results[r].Count;
        if (N == 0) {
            continue;
        }
        mpq_class P = 1;
        if (options.Prior) {
            P = mpq_class(N, static_cast<unsigned long>(without.ValueLists.size()));
            P.canonicalize();
        }
        for (std::size_t k = 0; k < kb.Entries.size(); ++k) {
            if (chosens[k].Rating == 0) {
                continue;
            }
            std::uint32_t n = 0;
            for (const TValueAssign& assign : own.Assigns) {
                if (SameText(assign.Name, kb.Entries[k].Name)) {
                    for (const TValue& value : kb.Entries[k].Values) {
                        if (SameText(value.Name, assign.Value)) {
                            n = value.Results[r].Count;
                        }
                    }
                }
            }
            mpq_class factor(chosens[k].Rating * n, N);
            factor.canonicalize(); // GMP compares only canonical fractions correctly
            if (alpha) {
                const auto values = static_cast<unsigned long>(kb.Entries[k].Values.size());
                factor = chosens[k].Rating * (n + *alpha) / (N + *alpha * values);
            }
            P *= factor;
        }
        if (!top || P > *top) {
            top = P;
            best = {i};
        } else if (P == *top) {
            best.push_back(i);
        }
    }
    if (!top || *top == 0) {
        return distinct.size() + 1;
    }
    return best.size() > 1 ? distinct.size() : best.front();
}

TEST(SelfCheck, PlayTennisAsWorkedByHand) {
    const auto tennis = PlayTennis();
    const TChosens ratings = DefaultChosens(tennis.KnowledgeBase);
    const auto check = RunSelfCheck(tennis.KnowledgeBase, tennis.Codes, ratings);
    ASSERT_TRUE(check);
    // Day 1 (no: sunny, hot, high, weak) without itself: no has 4 cases and
    // 2 · 1 · 3 · 1 / 4^4 = 0.0234, yes 2 · 2 · 3 · 6 / 9^4 = 0.0110: no, correct.
    // Day 3 (yes: overcast, ...): no never saw overcast, so yes, correct.
    EXPECT_EQ(check->Results, (std::vector<std::uint32_t>{0, 1}));
    EXPECT_EQ(check->Cases, 14u);
    EXPECT_EQ(check->Correct + check->Wrong + check->Ties + check->NoPrediction, 14u);
    for (std::size_t c = 0; c < 14; ++c) {
        const std::size_t actual = tennis.Codes.ResultOf(c);
        const std::size_t column = ReferenceColumn(tennis.Collection, ratings, c, check->Results);
        SCOPED_TRACE(c);
        EXPECT_GT(check->At(actual, column), 0u);
    }
    EXPECT_EQ(SelfCheckSummary(*check, "."), "14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, "
                                             "0 without a prediction");
    EXPECT_EQ(
        ConfusionRows(*check, tennis.KnowledgeBase),
        (std::vector<std::vector<std::string>>{{"actual \\ predicted", "yes", "no", "tie", "none"},
                                               {"yes", "7", "2", "0", "0"},
                                               {"no", "1", "4", "0", "0"}}));
}

// Results r0, r1, ...; value sets s0, s1, ... of 2 or 3 values; random cases.
TValueCollection RandomCollection(std::mt19937& random, unsigned resultCount, unsigned setCount,
                                  unsigned caseCount) {
    TValueCollection collection;
    for (unsigned r = 0; r < resultCount; ++r) {
        collection.Results.emplace_back("r" + std::to_string(r));
    }
    std::vector<unsigned> valueCounts;
    for (unsigned s = 0; s < setCount; ++s) {
        TValueSet set{String("s" + std::to_string(s)), {}};
        valueCounts.push_back(2 + static_cast<unsigned>(random() % 2));
        for (unsigned v = 0; v < valueCounts.back(); ++v) {
            set.Values.emplace_back("v" + std::to_string(v));
        }
        collection.ValueSets.push_back(set);
    }
    for (unsigned c = 0; c < caseCount; ++c) {
        TValueList valueList;
        valueList.Result = collection.Results[random() % resultCount];
        for (unsigned s = 0; s < setCount; ++s) {
            valueList.Assigns.push_back(
                {collection.ValueSets[s].Name,
                 collection.ValueSets[s].Values[random() % valueCounts[s]]});
        }
        collection.ValueLists.push_back(valueList);
    }
    return collection;
}

// The self-check's confusion table against the one the exact reference gives case by case.
void ExpectReferenceConfusion(const TValueCollection& collection, const TChosens& chosens,
                              const std::string& what, const TScoreOptions& options = {}) {
    const auto counted = Counted(collection);
    const auto check = RunSelfCheck(counted.KnowledgeBase, counted.Codes, chosens, options);
    ASSERT_TRUE(check) << what;
    std::vector<TConfusionCell> expected;
    for (std::size_t c = 0; c < collection.ValueLists.size(); ++c) {
        const TConfusionCell cell{counted.Codes.ResultOf(c),
                                  ReferenceColumn(collection, chosens, c, check->Results, options),
                                  1};
        const auto same = std::find_if(expected.begin(), expected.end(), [&](const auto& e) {
            return e.Actual == cell.Actual && e.Column == cell.Column;
        });
        if (same != expected.end()) {
            ++same->Count;
        } else {
            expected.push_back(cell);
        }
    }
    std::sort(expected.begin(), expected.end(), [](const auto& a, const auto& b) {
        return std::pair(a.Actual, a.Column) < std::pair(b.Actual, b.Column);
    });
    ASSERT_EQ(check->Cells, expected) << what;
}

// Plain, and each of the options of the score.
const std::vector<std::pair<std::string, TScoreOptions>>& OptionCases() {
    static const std::vector<std::pair<std::string, TScoreOptions>> cases{
        {"plain", {}},
        {"prior", {true, std::nullopt}},
        {"laplace", {false, TSmoothing{1, 0}}},
        {"prior and alpha 0.25", {true, TSmoothing{25, 2}}},
        {"prior and alpha 0", {true, TSmoothing{0, 0}}},
    };
    return cases;
}

// Random small collections, random ratings: the confusion table must be the reference's.
TEST(SelfCheck, AgreesWithCountingAgainOnRandomCollections) {
    std::mt19937 random(20261215);
    for (int round = 0; round < 300; ++round) {
        const unsigned resultCount = 2 + static_cast<unsigned>(random() % 3);
        const unsigned setCount = 1 + static_cast<unsigned>(random() % 3);
        const unsigned caseCount = 1 + static_cast<unsigned>(random() % 12);
        const TValueCollection collection =
            RandomCollection(random, resultCount, setCount, caseCount);
        TChosens chosens = DefaultChosens(Counted(collection).KnowledgeBase);
        for (TChosen& chosen : chosens) {
            chosen.Rating = static_cast<std::uint8_t>(random() % 3);
        }
        for (const auto& [name, options] : OptionCases()) {
            ExpectReferenceConfusion(collection, chosens,
                                     "round " + std::to_string(round) + ", " + name, options);
        }
    }
}

// Many results with a few cases each, as a table whose result column is an id makes them:
// the cases that share their rated values share the tops of the other results, and exact ties
// among many results abound.
TEST(SelfCheck, ManyResultsOfFewCasesAgreeWithCountingAgain) {
    std::mt19937 random(99);
    for (int round = 0; round < 36; ++round) {
        const unsigned resultCount = round % 3 == 0 ? 20 : round % 3 == 1 ? 45 : 130;
        const unsigned setCount = 1 + static_cast<unsigned>(random() % 3);
        TValueCollection collection = RandomCollection(random, resultCount, setCount, 0);
        // Every result but a few gets one to three cases; a result may also be declared twice.
        collection.Results.push_back(String("R3"));
        for (unsigned r = 0; r + 2 < resultCount; ++r) {
            for (unsigned c = 0, n = 1 + static_cast<unsigned>(random() % 3); c < n; ++c) {
                TValueList valueList;
                valueList.Result = collection.Results[r];
                for (const TValueSet& set : collection.ValueSets) {
                    valueList.Assigns.push_back(
                        {set.Name, set.Values[random() % set.Values.size()]});
                }
                collection.ValueLists.push_back(valueList);
            }
        }
        TChosens chosens = DefaultChosens(Counted(collection).KnowledgeBase);
        for (TChosen& chosen : chosens) {
            chosen.Rating = static_cast<std::uint8_t>(random() % 3);
        }
        for (const auto& [name, options] : OptionCases()) {
            ExpectReferenceConfusion(collection, chosens,
                                     "round " + std::to_string(round) + ", " + name, options);
        }
    }
}

// Above a hundred results the confusion table would be a result per row and per column:
// it is given by the cells that hold cases instead.
TEST(SelfCheck, ConfusionRowsOfManyResultsAreTheCellsThatHoldCases) {
    TValueCollection collection;
    collection.ValueSets = {{String("sky"), {String("clear"), String("rain")}}};
    for (int r = 0; r < 101; ++r) {
        collection.Results.emplace_back("r" + std::to_string(r));
    }
    // r0 and r1 have a case each with sky = rain, so each predicts the other; r2 to r100 one
    // case each with sky = clear, which ties with the others of sky = clear at 1 · 1 / 1; r100
    // a second case, which leaves it 1 · 1 / 1 without either of them, another tie.
    for (std::size_t r = 0; r < 101; ++r) {
        collection.ValueLists.push_back(
            {{{String("sky"), String(r < 2 ? "rain" : "clear")}}, collection.Results[r]});
    }
    collection.ValueLists.push_back({{{String("sky"), String("clear")}}, String("r100")});
    const auto counted = Counted(collection);
    const auto check =
        RunSelfCheck(counted.KnowledgeBase, counted.Codes, DefaultChosens(counted.KnowledgeBase));
    ASSERT_TRUE(check);
    std::vector<std::vector<std::string>> expected = {
        {"actual", "predicted", "cases"}, {"r0", "r1", "1"}, {"r1", "r0", "1"}};
    for (int r = 2; r < 100; ++r) {
        expected.push_back({"r" + std::to_string(r), "tie", "1"});
    }
    expected.push_back({"r100", "tie", "2"});
    EXPECT_EQ(ConfusionRows(*check, counted.KnowledgeBase), expected);
    EXPECT_EQ(check->At(0, 1), 1u);
    EXPECT_EQ(check->At(100, check->TieColumn()), 2u);
    EXPECT_EQ(check->At(0, 0), 0u);
    EXPECT_EQ(check->At(5, check->NoneColumn()), 0u);
}

// More than 480 rated value sets: products beyond the range of long double, every case
// decided exactly.
TEST(SelfCheck, ManyRatedValueSetsAreDecidedExactly) {
    std::mt19937 random(5);
    constexpr unsigned kSets = 490;
    TValueCollection collection = RandomCollection(random, 3, kSets, 0);
    for (TValueSet& set : collection.ValueSets) {
        set.Values.resize(2);
    }
    // Every value twice with every result, so that no count falls to 0 when a case is taken
    // out and every product stays a candidate; then cases at random.
    for (unsigned c = 0; c < 30; ++c) {
        TValueList valueList;
        valueList.Result = collection.Results[c < 12 ? c / 4 : random() % 3];
        for (const TValueSet& set : collection.ValueSets) {
            valueList.Assigns.push_back({set.Name, set.Values[c < 12 ? c / 2 % 2 : random() % 2]});
        }
        collection.ValueLists.push_back(valueList);
    }
    const auto counted = Counted(collection);
    TChosens chosens = DefaultChosens(counted.KnowledgeBase);
    for (TChosen& chosen : chosens) {
        chosen.Rating = static_cast<std::uint8_t>(1 + static_cast<unsigned>(random() % 2));
    }
    ExpectReferenceConfusion(collection, chosens, "490 rated value sets");
    const auto check = RunSelfCheck(counted.KnowledgeBase, counted.Codes, chosens);
    ASSERT_TRUE(check);
    EXPECT_EQ(check->ExactDecisions, 30u);
    EXPECT_EQ(check->NoPrediction, 0u);
}

// Counts made by hand: one case of result "c", which is then left without cases; "a" and "b"
// are scored with the counts given.
struct HandCounts {
    std::uint32_t NA, a1, a2, NB, b1, b2;
};

std::optional<TSelfCheck> CheckHand(const HandCounts& h) {
    TKnowledgeBase kb;
    kb.Results = {{h.NA, String("a")}, {h.NB, String("b")}, {1, String("c")}};
    kb.Entries = {{String("s1"), {{String("v"), {{h.a1}, {h.b1}, {1}}}}},
                  {String("s2"), {{String("v"), {{h.a2}, {h.b2}, {1}}}}}};
    const TCaseCodes codes(2, {2}, {0, 0});
    return RunSelfCheck(kb, codes, DefaultChosens(kb));
}

TEST(SelfCheck, TiesAreDecidedExactly) {
    // 3/7 · 5/7 = 5/7 · 3/7, which long double computes two ways apart in the last bit.
    const auto tie = CheckHand({7, 3, 5, 7, 5, 3});
    ASSERT_TRUE(tie);
    EXPECT_EQ(tie->Ties, 1u);
    EXPECT_EQ(tie->At(2, 3), 1u);
    EXPECT_EQ(tie->ExactDecisions, 1u);

    // x²/N² is above (x - 1)(x + 1)/N² by 1/N², which long double computes as equal.
    const std::uint32_t x = 4294896508u;
    const auto near = CheckHand({x + 2, x, x, x + 2, x - 1, x + 1});
    ASSERT_TRUE(near);
    EXPECT_EQ(near->Ties, 0u);
    EXPECT_EQ(near->Wrong, 1u);
    EXPECT_EQ(near->At(2, 0), 1u);
    EXPECT_EQ(near->ExactDecisions, 1u);

    // Far apart: no exact arithmetic needed.
    const auto far = CheckHand({7, 3, 5, 7, 1, 1});
    ASSERT_TRUE(far);
    EXPECT_EQ(far->At(2, 0), 1u);
    EXPECT_EQ(far->ExactDecisions, 0u);
}

// 530 factors of about 2^-32 each: products far below the least long double, yet not 0. The
// case must still get its prediction, decided exactly, not "none".
TEST(SelfCheck, ProductsTooSmallForLongDoubleStillPredict) {
    constexpr std::size_t kSets = 530;
    TKnowledgeBase kb;
    kb.Results = {{4294967295u, String("a")}, {4294967294u, String("b")}, {1, String("c")}};
    for (std::size_t k = 0; k < kSets; ++k) {
        kb.Entries.push_back({String("s" + std::to_string(k)), {{String("v"), {{1}, {1}, {1}}}}});
    }
    // One case, of result "c", which is then left without cases.
    const TCaseCodes codes(kSets, {2}, std::vector<std::uint32_t>(kSets, 0));
    const auto check = RunSelfCheck(kb, codes, DefaultChosens(kb));
    ASSERT_TRUE(check);
    EXPECT_EQ(check->NoPrediction, 0u);
    EXPECT_EQ(check->At(2, 1), 1u); // (1 / (2^32 - 2))^530 is the larger product: "b"
    EXPECT_EQ(check->ExactDecisions, 1u);
}

// Smoothed factors reach down to about 2^-52 here (alpha = 0.000001, no case of the value
// among 2^32 - 1): 320 of them make a product below the least long double, which the screen
// must leave to exact fractions; 200 stay within its range and are screened.
TEST(SelfCheck, SmoothedFactorsTooSmallForTheScreenStillPredict) {
    for (const std::size_t sets : {std::size_t{200}, std::size_t{320}}) {
        SCOPED_TRACE(sets);
        TKnowledgeBase kb;
        kb.Results = {{4294967295u, String("a")}, {4294967294u, String("b")}, {1, String("c")}};
        for (std::size_t k = 0; k < sets; ++k) {
            kb.Entries.push_back(
                {String("s" + std::to_string(k)), {{String("v"), {{0}, {0}, {1}}}}});
        }
        // One case, of result "c", which is then left without cases.
        const TCaseCodes codes(sets, {2}, std::vector<std::uint32_t>(sets, 0));
        const auto check =
            RunSelfCheck(kb, codes, DefaultChosens(kb), TScoreOptions{false, TSmoothing{1, 6}});
        ASSERT_TRUE(check);
        EXPECT_EQ(check->NoPrediction, 0u);
        EXPECT_EQ(check->At(2, 1), 1u); // b's fewer cases make each of its factors larger
        EXPECT_EQ(check->ExactDecisions, sets > 240 ? 1u : 0u);
    }
}

TEST(SelfCheck, PlayTennisWithTheOptionsAgreesWithCountingAgain) {
    const auto tennis = PlayTennis();
    const TChosens ratings = DefaultChosens(tennis.KnowledgeBase);
    for (const auto& [name, options] : OptionCases()) {
        ExpectReferenceConfusion(tennis.Collection, ratings, name, options);
    }
    // Day 1 (no: sunny, hot, high, weak) without itself: no 4/13 · 2 · 1 · 3 · 1 / 4^4 =
    // 0.0072, yes 9/13 · 2 · 2 · 3 · 6 / 9^4 = 0.0076: the prior turns it to yes.
    const auto prior = RunSelfCheck(tennis.KnowledgeBase, tennis.Codes, ratings,
                                    TScoreOptions{true, std::nullopt});
    ASSERT_TRUE(prior);
    EXPECT_EQ(SelfCheckSummary(*prior, "."), "14 cases: 8 correct (57.1 %), 6 wrong, 0 ties, "
                                             "0 without a prediction");
    EXPECT_EQ(prior->At(1, 0), 4u);
}

TEST(SelfCheck, NoPredictionTiesWithoutRatingsAndLoneResults) {
    // Every value set rated 0: every product is 1, so every case with two candidates ties.
    const auto skyWind = Counted(TestSupport::SkyWind());
    TChosens none = DefaultChosens(skyWind.KnowledgeBase);
    none[0].Rating = 0;
    none[1].Rating = 0;
    const auto unrated = RunSelfCheck(skyWind.KnowledgeBase, skyWind.Codes, none);
    ASSERT_TRUE(unrated);
    // The one "go" case leaves go without cases: "stay" is the only candidate.
    EXPECT_EQ(SelfCheckSummary(*unrated, "."),
              "3 cases: 0 correct (0.0 %), 1 wrong, 2 ties, 0 without a prediction");

    // Rated: "stay" case 2 (rain, calm) without itself has stay = 0 · 1/1 and go gone.
    const auto rated =
        RunSelfCheck(skyWind.KnowledgeBase, skyWind.Codes, DefaultChosens(skyWind.KnowledgeBase));
    ASSERT_TRUE(rated);
    EXPECT_EQ(rated->At(1, 3), 2u); // both stay cases: no prediction
    EXPECT_EQ(rated->At(0, 1), 1u); // go: predicted stay
}

TEST(SelfCheck, ReportsProgressAndStopsWhenCancelled) {
    const auto tennis = PlayTennis();
    std::vector<std::size_t> reported;
    TSelfCheckControl control;
    control.Progress = [&reported](std::size_t done, std::size_t total) {
        EXPECT_EQ(total, 14u);
        reported.push_back(done);
    };
    ASSERT_TRUE(RunSelfCheck(tennis.KnowledgeBase, tennis.Codes,
                             DefaultChosens(tennis.KnowledgeBase), control));
    EXPECT_EQ(reported, (std::vector<std::size_t>{0, 14}));

    const std::atomic<bool> cancel{true};
    control.Cancel = &cancel;
    EXPECT_FALSE(RunSelfCheck(tennis.KnowledgeBase, tennis.Codes,
                              DefaultChosens(tennis.KnowledgeBase), control));
}

// The cases shared among threads: the same tallies as one thread, whatever the number, and
// progress that only grows and ends at the whole; with few results and with more than are
// decided one by one (found first per distinct set of values, a step of its own), the threads
// started once for the whole check.
TEST(SelfCheck, ThreadsSharingTheCasesAgreeWithOne) {
    for (const unsigned resultCount : {3u, 20u}) {
        SCOPED_TRACE(std::to_string(resultCount) + " results");
        std::mt19937 random(23);
        TValueCollection collection;
        for (unsigned r = 0; r < resultCount; ++r) {
            collection.Results.emplace_back("r" + std::to_string(r));
        }
        for (unsigned s = 0; s < 4; ++s) {
            TValueSet set{String("s" + std::to_string(s)), {}};
            for (unsigned v = 0; v < 3; ++v) {
                set.Values.emplace_back("v" + std::to_string(v));
            }
            collection.ValueSets.push_back(set);
        }
        for (unsigned c = 0; c < 5000; ++c) {
            TValueList valueList;
            valueList.Result = collection.Results[random() % resultCount];
            for (const TValueSet& set : collection.ValueSets) {
                valueList.Assigns.push_back({set.Name, set.Values[random() % 3]});
            }
            collection.ValueLists.push_back(valueList);
        }
        const auto counted = Counted(collection);
        TChosens chosens = DefaultChosens(counted.KnowledgeBase);
        chosens[1].Rating = 2;
        chosens[3].Rating = 0;
        TSelfCheckControl one;
        one.Threads = 1;
        const auto expected = RunSelfCheck(counted.KnowledgeBase, counted.Codes, chosens, one);
        ASSERT_TRUE(expected);
        EXPECT_EQ(expected->Cases, 5000u);
        // The last two ask for 4 threads where the system gives 1 or none: the cases are then
        // shared among fewer. Asked for none, a collection this small is checked on one.
        const std::vector<std::pair<std::size_t, std::size_t>> asked = {{0, 8}, {2, 8}, {3, 8},
                                                                        {7, 8}, {4, 1}, {4, 0}};
        for (const auto& [threads, given] : asked) {
            SCOPED_TRACE(std::to_string(threads) + " threads, " + std::to_string(given) + " given");
            std::vector<std::size_t> reported;
            TSelfCheckControl control;
            control.Threads = threads;
            const auto started = std::make_shared<std::size_t>(0);
            control.Start = [given, started](std::function<void()> body) {
                if ((*started)++ >= given) {
                    throw std::system_error(
                        std::make_error_code(std::errc::resource_unavailable_try_again));
                }
                return StartThread(std::move(body));
            };
            control.Progress = [&reported](std::size_t done, std::size_t) {
                reported.push_back(done);
            };
            const auto check = RunSelfCheck(counted.KnowledgeBase, counted.Codes, chosens, control);
            ASSERT_TRUE(check);
            EXPECT_EQ(check->Cells, expected->Cells);
            EXPECT_EQ(SelfCheckSummary(*check, "."), SelfCheckSummary(*expected, "."));
            EXPECT_EQ(check->ExactDecisions, expected->ExactDecisions);
            ASSERT_FALSE(reported.empty());
            EXPECT_TRUE(std::is_sorted(reported.begin(), reported.end()));
            EXPECT_EQ(reported.back(), 5000u);
            // Each thread asked for once, up to the first the system refuses.
            const std::size_t team = std::max<std::size_t>(threads, 1);
            EXPECT_EQ(*started, std::min(team - 1, given + 1));

            const std::atomic<bool> cancel{true};
            control.Cancel = &cancel;
            EXPECT_FALSE(RunSelfCheck(counted.KnowledgeBase, counted.Codes, chosens, control));
        }
    }
}

} // namespace
} // namespace BayesU
