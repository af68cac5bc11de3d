#pragma once

#include "BayesU.h"

#include <gtest/gtest.h>

#include <string>

// The play-tennis example, loaded, checked and counted, for the tests of what explains a score.
namespace TestSupport {

struct CountedCollection {
    BayesU::TValueCollection Collection;
    BayesU::TKnowledgeBase KnowledgeBase;
    BayesU::TCaseCodes Codes;
};

inline CountedCollection Counted(BayesU::TValueCollection collection) {
    CountedCollection counted{std::move(collection), {}, {}};
    EXPECT_TRUE(BayesU::CheckCollection(counted.Collection));
    BayesU::BuildKnowledgeBase(counted.Collection, counted.KnowledgeBase);
    counted.Codes = BayesU::EncodeCases(counted.Collection);
    return counted;
}

// As the window and tessaro-score load it: the one pipeline, and the codes read through its
// compact rows, which they keep alive. Collection holds the cases as records besides, for the
// tests that count again the long way.
inline CountedCollection PlayTennis() {
    const std::string path = std::string(TESSARO_SOURCE_DIR) + "/examples/play-tennis.txt";
    CountedCollection counted;
    EXPECT_TRUE(BayesU::LoadCollection(path, counted.Collection)) << path;
    BayesU::TCompactCollection cases;
    BayesU::TValueCollection definitions;
    EXPECT_EQ(BayesU::LoadCheckCount(path, cases, definitions, counted.KnowledgeBase),
              BayesU::TLoadOutcome::Loaded)
        << path;
    counted.Codes = BayesU::EncodeCases(cases);
    return counted;
}

// Sunny, cool, humid and windy: value indexes in the example's order, every rating 1.
inline BayesU::TChosens SunnyCoolHighStrong() {
    return {{0, 1}, {2, 1}, {0, 1}, {1, 1}};
}

} // namespace TestSupport
