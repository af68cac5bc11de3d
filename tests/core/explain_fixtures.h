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

inline CountedCollection PlayTennis() {
    BayesU::TValueCollection collection;
    const std::string path = std::string(TESSARO_SOURCE_DIR) + "/examples/play-tennis.txt";
    EXPECT_TRUE(BayesU::LoadCollection(path, collection)) << path;
    return Counted(std::move(collection));
}

// Sunny, cool, humid and windy: value indexes in the example's order, every rating 1.
inline BayesU::TChosens SunnyCoolHighStrong() {
    return {{0, 1}, {2, 1}, {0, 1}, {1, 1}};
}

} // namespace TestSupport
