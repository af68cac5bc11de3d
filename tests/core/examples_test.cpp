/*
 * Runs the example collections from the source tree through loading, counting and scoring, and
 * compares the resulting tables with known figures. A test loads an example by file name, turns
 * value names and ratings into choices, scores them and compares table rows as text. The helpers
 * return values, so they can't use the fatal ASSERT macros: they record a failure and carry on
 * with an empty or partial result. The tests therefore assert sizes before they index into what
 * they got back.
 */
#include "BayesU.h"
#include "sky_wind_scores.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace BayesU;
using Texts = std::vector<std::string>;

// The examples as the window and tessaro-score load them.
struct Loaded {
    TDefinitions Collection;
    TKnowledgeBase KnowledgeBase;
};

Loaded LoadExample(const std::string& name) {
    const std::string path = TestSupport::SourceDir() + "/examples/" + name;
    const TLoadResult load = LoadCheckCount(path);
    EXPECT_EQ(load.Outcome, TLoadOutcome::Loaded) << path;
    if (!load.Collection) {
        return {};
    }
    return {load.Collection->Definitions, load.Collection->KnowledgeBase};
}

// The chosen values by name, and ratings in value-set order.
TScoreTable Score(const Loaded& loaded, const std::vector<std::string>& values,
                  const std::vector<std::uint8_t>& ratings) {
    const TValueSets& sets = loaded.Collection.ValueSets;
    TChosens chosens = DefaultChosens(loaded.KnowledgeBase);
    EXPECT_EQ(chosens.size(), values.size());
    // Values pair with value sets by position, so callers list them in the file's set order. The
    // size check above doesn't stop the test, hence both bounds here; ratings must be at least as
    // long as the part walked.
    for (std::size_t k = 0; k < sets.size() && k < values.size(); ++k) {
        const TStringArray& setValues = sets[k].Values;
        std::size_t index = 0;
        while (index < setValues.size() && setValues[index].view() != values[k]) {
            ++index;
        }
        // A name that matches nothing leaves index equal to the set's size.
        EXPECT_LT(index, setValues.size()) << values[k];
        chosens[k] = {static_cast<std::int32_t>(index), ratings[k]};
    }
    const std::optional<TScore> score =
        ScoreChoices(loaded.Collection, loaded.KnowledgeBase, chosens, ".");
    EXPECT_TRUE(score);
    return score ? score->Table : TScoreTable{};
}

Texts Row(const TScoreTable& table, std::size_t row) {
    Texts texts;
    for (std::size_t column = 0; column < table.ColumnCount; ++column) {
        texts.push_back(table.cell(column, row).Text);
    }
    return texts;
}

TEST(Examples, SkyWindScoresAsExpected) {
    const Loaded loaded = LoadExample("sky-wind.txt");
    ASSERT_EQ(loaded.KnowledgeBase.Entries.size(), 2u);

    for (const TestSupport::SkyWindScore& expected : TestSupport::SkyWindScores()) {
        SCOPED_TRACE("sky rated " + std::to_string(expected.SkyRating));
        const TScoreTable table = Score(loaded, {"clear", "calm"}, {expected.SkyRating, 1});
        // Fatal, because the loop below uses the table's row count to index expected.Rows.
        ASSERT_EQ(table.RowCount, expected.Rows.size());
        for (std::size_t row = 0; row < table.RowCount; ++row) {
            EXPECT_EQ(Row(table, row), expected.Rows[row]);
        }
    }
}

TEST(Examples, PlayTennisGivesTheTextbookFigures) {
    const Loaded loaded = LoadExample("play-tennis.txt");
    ASSERT_EQ(loaded.KnowledgeBase.Results.size(), 2u);
    EXPECT_EQ(loaded.KnowledgeBase.Results[0].Count, 9u);
    EXPECT_EQ(loaded.KnowledgeBase.Results[1].Count, 5u);
    // In a checked collection every value set splits each result's cases among its values.
    for (const TEntry& entry : loaded.KnowledgeBase.Entries) {
        for (std::size_t k = 0; k < loaded.KnowledgeBase.Results.size(); ++k) {
            std::uint32_t sum = 0;
            for (const TValue& value : entry.Values) {
                sum += value.Results[k].Count;
            }
            EXPECT_EQ(sum, loaded.KnowledgeBase.Results[k].Count) << entry.Name.view();
        }
    }

    const TScoreTable table = Score(loaded, {"sunny", "cool", "high", "strong"}, {1, 1, 1, 1});
    EXPECT_EQ(Row(table, 0),
              (Texts{"Result", "outlook", "temperature", "humidity", "wind", "Probability"}));
    // The leading long double keeps the whole left-to-right chain in floating point. The counts
    // give 2*3*3*3 / 9^4 = 54/6561 for yes and 3*1*4*3 / 5^4 = 36/625 for no; the overall shares
    // 9/14 and 5/14 are not factors.
    const long double yes = 2.0L / 9 * 3 / 9 * 3 / 9 * 3 / 9;
    const long double no = 3.0L / 5 * 1 / 5 * 4 / 5 * 3 / 5;
    EXPECT_EQ(Row(table, 1), (Texts{"yes", "1 * 2 / 9", "1 * 3 / 9", "1 * 3 / 9", "1 * 3 / 9",
                                    FormatProduct(54.0L / 6561, ".")}));
    EXPECT_EQ(Row(table, 2), (Texts{"no", "1 * 3 / 5", "1 * 1 / 5", "1 * 4 / 5", "1 * 3 / 5",
                                    FormatProduct(36.0L / 625, ".")}));
    EXPECT_EQ(table.cell(5, 1).Text, "0.00823045267489712");
    EXPECT_EQ(table.cell(5, 2).Text, "0.0576");
    ASSERT_EQ(table.Products.size(), 2u);
    // Doubles near 0.0576 lie about 7e-18 apart, so this tolerance allows the second product to be
    // one step off, not two.
    EXPECT_NEAR(static_cast<double>(table.Products[0]), static_cast<double>(yes), 1e-17);
    EXPECT_NEAR(static_cast<double>(table.Products[1]), static_cast<double>(no), 1e-17);
}

} // namespace
