#include "BayesU.h"

#include "test_collections.h"

#include <gtest/gtest.h>

namespace BayesU {
namespace {

TEST(EncodeCases, NumbersResultsAndValuesByTheSameTextRule) {
    TValueCollection collection = TestSupport::SkyWind();
    // A case that writes its texts in other letter cases and its assignments out of order.
    collection.ValueLists.push_back({{{"WIND", "Storm"}, {"Sky", "RAIN"}}, "GO"});
    const TCaseCodes codes = EncodeCases(collection);

    ASSERT_EQ(codes.CaseCount(), 4u);
    ASSERT_EQ(codes.ValueSetCount(), 2u);
    const std::vector<std::vector<std::uint32_t>> expected = {
        {0, 0, 0}, {1, 1, 0}, {1, 0, 1}, {0, 1, 1}};
    for (std::size_t c = 0; c < codes.CaseCount(); ++c) {
        SCOPED_TRACE(c);
        EXPECT_EQ(codes.ResultOf(c), expected[c][0]);
        EXPECT_EQ(codes.ValueOf(c, 0), expected[c][1]);
        EXPECT_EQ(codes.ValueOf(c, 1), expected[c][2]);
    }
}

TEST(EncodeCases, UndeclaredTextsAndDuplicateResults) {
    TValueCollection collection = TestSupport::SkyWind();
    collection.Results.push_back("Go"); // a second "go": cases keep the first
    collection.ValueLists = {{{{"sky", "fog"}, {"colour", "red"}}, "maybe"},
                             {{{"wind", "calm"}}, "go"}};
    const TCaseCodes codes = EncodeCases(collection);

    EXPECT_EQ(codes.ResultOf(0), TCaseCodes::None);
    EXPECT_EQ(codes.ValueOf(0, 0), TCaseCodes::None);
    EXPECT_EQ(codes.ValueOf(0, 1), TCaseCodes::None);
    EXPECT_EQ(codes.ResultOf(1), 0u);
    EXPECT_EQ(codes.ValueOf(1, 0), TCaseCodes::None);
    EXPECT_EQ(codes.ValueOf(1, 1), 0u);
}

} // namespace
} // namespace BayesU
