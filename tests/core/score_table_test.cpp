/*
 * Checks the table that explains a score: a header, then one row per result with its factors
 * written as rating * count / cases and their product at the end. Small helpers build ratings,
 * value sets and result lists by hand, so most tests can pick counts without a collection; the
 * first test goes the whole way from collection to knowledge base, selection and table.
 * FormatProduct, which gives such products their text, is then tested alone on edge values.
 */
#include "score_table.h"

#include "record_pipeline.h"
#include "sky_wind_scores.h"
#include "test_collections.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

namespace {

using namespace BayesU;
using namespace Records;
using Texts = std::vector<std::string>;

TChosens Ratings(std::initializer_list<std::uint8_t> ratings) {
    TChosens chosens;
    for (const std::uint8_t rating : ratings) {
        // The value index is a filler 0: the counts are already selected in the result lists, and
        // these tests vary only the rating.
        chosens.push_back({0, rating});
    }
    return chosens;
}

Texts Row(const TScoreTable& table, std::size_t row) {
    Texts texts;
    for (std::size_t column = 0; column < table.ColumnCount; ++column) {
        // cell takes the column before the row, the reverse of this helper's own habit of naming a
        // row.
        texts.push_back(table.cell(column, row).Text);
    }
    return texts;
}

TValueSets NamedSets(std::initializer_list<const char*> names) {
    TValueSets sets;
    for (const char* name : names) {
        sets.push_back({name, {}});
    }
    return sets;
}

// One result list: its case count N, and the count n of each entry.
TResultList List(const char* name, std::uint32_t N, std::initializer_list<std::uint32_t> n) {
    // The case count comes first in TResultList, before the name.
    TResultList list{N, name, {}};
    for (const std::uint32_t count : n) {
        list.EntryCounts.push_back({count, ""});
    }
    return list;
}

TEST(BuildScoreTable, ScoresTheSkyWindExampleForEachRatingOfSky) {
    const TValueCollection collection = TestSupport::SkyWind();
    TKnowledgeBase kb;
    BuildKnowledgeBase(collection, kb);
    TResultLists lists;
    // The selection must succeed before the table is built, as the lists are complete only then.
    // Both value sets are chosen, since one without a choice would refuse the selection.
    ASSERT_TRUE(SelectCaseResults(kb, {{"sky", "clear"}, {"wind", "calm"}}, lists));

    for (const TestSupport::SkyWindScore& expected : TestSupport::SkyWindScores()) {
        SCOPED_TRACE("sky rated " + std::to_string(expected.SkyRating));
        const TScoreTable table =
            BuildScoreTable(lists, collection.ValueSets, Ratings({expected.SkyRating, 1}), ".");
        // The sizes are asserted first because the loop below indexes the expected rows by the
        // table's own row count.
        ASSERT_EQ(table.RowCount, expected.Rows.size());
        ASSERT_EQ(table.ColumnCount, expected.Rows[0].size());
        for (std::size_t row = 0; row < table.RowCount; ++row) {
            EXPECT_EQ(Row(table, row), expected.Rows[row]);
        }
        // Compared exactly, with no tolerance, so the order and precision of the calculation
        // matter here.
        EXPECT_EQ(table.Products,
                  (std::vector<long double>{expected.GoProduct, expected.StayProduct}));
    }
}

TEST(BuildScoreTable, OnlyFactorCellsCarryAWeight) {
    const TResultLists lists{List("go", 5, {3, 0}), List("none", 0, {0, 0})};
    const TScoreTable table = BuildScoreTable(lists, NamedSets({"a", "b"}), Ratings({2, 1}), ".");

    // The product is 6/5 times 0/5, so one count of 0 brings the whole row to 0.
    EXPECT_EQ(Row(table, 1), (Texts{"go", "2 * 3 / 5", "1 * 0 / 5", "0"}));
    // A result without cases keeps the product 1 and shows its fractions over 0.
    EXPECT_EQ(Row(table, 2), (Texts{"none", "2 * 0 / 0", "1 * 0 / 0", "1"}));
    for (std::size_t row = 0; row < table.RowCount; ++row) {
        for (std::size_t column = 0; column < table.ColumnCount; ++column) {
            // Factors lie between the result name in the first column and the product in the last,
            // below the header: here columns 1 and 2 of rows 1 and 2.
            const bool factor = row > 0 && column > 0 && column + 1 < table.ColumnCount;
            EXPECT_EQ(table.cell(column, row).HasWeight, factor) << column << "," << row;
        }
    }
    // A weight is the rating times the count, 2 * 3, not yet divided by the 5 cases.
    EXPECT_EQ(table.cell(1, 1).Weight, 6);
    EXPECT_EQ(table.cell(2, 1).Weight, 0);
    // A weight of 0 is still a weight, so HasWeight, not the number, tells a factor cell from the
    // others.
    EXPECT_EQ(table.cell(1, 2).Weight, 0);
    EXPECT_EQ(table.cell(2, 2).Weight, 0);
}

TEST(BuildScoreTable, WithoutRatedValueSetsEveryProductIsOne) {
    const TResultLists lists{List("go", 1, {1}), List("stay", 2, {0})};
    // Rating 0 removes the set's column altogether instead of multiplying by 0. No factors are
    // left and the empty product is 1, even for stay, whose count is 0.
    const TScoreTable table = BuildScoreTable(lists, NamedSets({"sky"}), Ratings({0}), ".");
    EXPECT_EQ(Row(table, 0), (Texts{"Result", "Probability"}));
    EXPECT_EQ(Row(table, 1), (Texts{"go", "1"}));
    EXPECT_EQ(Row(table, 2), (Texts{"stay", "1"}));
}

TEST(BuildScoreTable, DuplicateResultsGiveIdenticalRows) {
    // Equal names are not merged: each list gives its own row, 2 * 1 / 4 = 0.5. The comma passed
    // in appears only in the product.
    const TResultLists lists{List("go", 4, {1}), List("go", 4, {1})};
    const TScoreTable table = BuildScoreTable(lists, NamedSets({"sky"}), Ratings({2}), ",");
    EXPECT_EQ(Row(table, 1), (Texts{"go", "2 * 1 / 4", "0,5"}));
    EXPECT_EQ(Row(table, 2), Row(table, 1));
}

TEST(BuildScoreTable, WeightsBeyond32BitsStayExact) {
    const TResultLists lists{List("big", 4'000'000'000u, {3'000'000'000u})};
    const TScoreTable table = BuildScoreTable(lists, NamedSets({"a"}), Ratings({2}), ".");
    EXPECT_EQ(Row(table, 1), (Texts{"big", "2 * 3000000000 / 4000000000", "1.5"}));
    // 2 * 3000000000 exceeds the 32-bit limit of 4294967295 and would wrap to 1705032704 if
    // multiplied in that width.
    EXPECT_EQ(table.cell(1, 1).Weight, 6'000'000'000);
}

TEST(BuildScoreTable, TenFactorsOfAThird) {
    const TResultLists lists{List("x", 3, {1, 1, 1, 1, 1, 1, 1, 1, 1, 1})};
    const TScoreTable table =
        BuildScoreTable(lists, NamedSets({"a", "b", "c", "d", "e", "f", "g", "h", "i", "j"}),
                        Ratings({1, 1, 1, 1, 1, 1, 1, 1, 1, 1}), ".");
    // Column 11 follows the name and ten factors. The product is 1 / 3^10 = 1 / 59049, small
    // enough for exponent notation.
    EXPECT_EQ(table.cell(11, 1).Text, "1.69350878084303E-5");
    // Each division by 3 rounds, so a tolerance is needed; 1e-20 is about three steps of a double
    // at this size.
    EXPECT_NEAR(static_cast<double>(table.Products[0]), 1.0 / 59049, 1e-20);
}

TEST(FormatProduct, RoundsToFifteenDigitsAndPicksTheNotation) {
    long double third = 1.0L;
    // Divides step by step instead of using 1 / 59049, so the value carries the rounding of a real
    // chain of factors.
    for (int i = 0; i < 10; ++i) {
        third /= 3;
    }
    struct Case {
        long double value;
        const char* point;
        const char* comma;
    };
    // Rounding to 15 significant digits comes before the choice of notation: plain digits from
    // 0.0001 to below 1E15, an exponent outside that range. So 999999999999999.4 stays plain,
    // while adding 0.1 makes it 1E15. Trailing zeros are dropped and negative zero loses its sign.
    // The smallest denormal in the last row is that of the 80-bit extended format, so the row
    // depends on the platform's long double.
    const std::vector<Case> cases{
        {0.0L, "0", "0"},
        {-0.0L, "0", "0"},
        {1.0L, "1", "1"},
        {0.375L, "0.375", "0,375"},
        {0.25L, "0.25", "0,25"},
        {12345.678L, "12345.678", "12345,678"},
        {0.1L, "0.1", "0,1"},
        {1.0L / 3, "0.333333333333333", "0,333333333333333"},
        {2.0L / 3, "0.666666666666667", "0,666666666666667"},
        {0.0005L, "0.0005", "0,0005"},
        {0.0001L, "0.0001", "0,0001"},
        {0.00009L, "9E-5", "9E-5"},
        {0.00005L, "5E-5", "5E-5"},
        {0.000099999999999999999L, "0.0001", "0,0001"}, // rounds up into fixed notation
        {third, "1.69350878084303E-5", "1,69350878084303E-5"},
        {1.5e-10L, "1.5E-10", "1,5E-10"},
        {999999999999999.0L, "999999999999999", "999999999999999"},
        {999999999999999.4L, "999999999999999", "999999999999999"},
        {999999999999999.5L, "1E15", "1E15"}, // carried into the next power of ten
        {1e15L, "1E15", "1E15"},
        {1e20L, "1E20", "1E20"},
        {123456789012345.6L, "123456789012346", "123456789012346"},
        // Exact ties round up, not to the even digit.
        {123456789012342.5L, "123456789012343", "123456789012343"},
        {1234567890123425.0L, "1.23456789012343E15", "1,23456789012343E15"},
        {0.000123456789012342L, "0.000123456789012342", "0,000123456789012342"},
        {LDBL_MAX, "1.18973149535723E4932", "1,18973149535723E4932"},
        {std::numeric_limits<long double>::denorm_min(), "3.64519953188247E-4951",
         "3,64519953188247E-4951"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.point);
        // Both separators run on the same value, so they may differ in that one character only;
        // the digits and the exponent must agree.
        EXPECT_EQ(FormatProduct(c.value, "."), c.point);
        EXPECT_EQ(FormatProduct(c.value, ","), c.comma);
    }
}

TEST(FormatProduct, StaysReadableForValuesThatAreNoProduct) {
    // Ratings and counts are unsigned, so no product is negative, and a result without cases keeps
    // 1 instead of dividing 0 by 0. The function still has to give such values a fixed text.
    EXPECT_EQ(FormatProduct(-0.5L, "."), "-0.5");
    EXPECT_EQ(FormatProduct(std::numeric_limits<long double>::infinity(), "."), "INF");
    EXPECT_EQ(FormatProduct(std::numeric_limits<long double>::quiet_NaN(), "."), "NAN");
}

} // namespace
