#pragma once

#include "BayesU.h"
#include "record_pipeline.h"
#include "source_tree.h"

#include <gtest/gtest.h>

#include <string>

// The play-tennis example, loaded, checked and counted, for the tests of what explains a score.
namespace TestSupport {

struct CountedCollection {
    Records::TValueCollection Collection;
    BayesU::TKnowledgeBase KnowledgeBase;
    BayesU::TCaseCodes Codes;
};

// A collection written by hand, checked, counted and numbered the long way.
inline CountedCollection Counted(Records::TValueCollection collection) {
    CountedCollection counted{std::move(collection), {}, {}};
    EXPECT_TRUE(Records::CheckCollection(counted.Collection));
    Records::BuildKnowledgeBase(counted.Collection, counted.KnowledgeBase);
    counted.Codes = Records::EncodeCases(counted.Collection);
    return counted;
}

// As the window and tessaro-score load it: the one pipeline, whose case codes are read
// through its compact rows and keep them alive. Collection holds the cases as records besides,
// for the tests that count again the long way.
inline CountedCollection PlayTennis() {
    const std::string path = TestSupport::SourceDir() + "/examples/play-tennis.txt";
    CountedCollection counted;
    EXPECT_TRUE(Records::LoadCollection(path, counted.Collection)) << path;
    const BayesU::TLoadResult load = BayesU::LoadCheckCount(path);
    EXPECT_EQ(load.Outcome, BayesU::TLoadOutcome::Loaded) << path;
    if (load.Collection) {
        counted.KnowledgeBase = load.Collection->KnowledgeBase;
        counted.Codes = load.Collection->Codes;
    }
    return counted;
}

// Sunny, cool, humid and windy: value indexes in the example's order, every rating 1.
inline BayesU::TChosens SunnyCoolHighStrong() {
    return {{0, 1}, {2, 1}, {0, 1}, {1, 1}};
}

} // namespace TestSupport
