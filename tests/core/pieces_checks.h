#pragma once

// What the tests of the reader in pieces compare: the outcome, problem and collection of a
// read, and the check and count of the compact cases against those of the same cases as
// records.

#include "BayesU.h"
#include "collection_dump.h"
#include "collection_pieces.h"
#include "literal_reference.h"
#include "record_pipeline.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace Testing {

struct Outcome {
    bool complete = false;
    BayesU::TProblem problem;
    std::string dump;
};

// Where two long texts first differ, with a little of each around it; empty when they do not.
inline std::string FirstDifference(std::string_view expected, std::string_view actual) {
    const auto at = static_cast<std::size_t>(
        std::mismatch(expected.begin(), expected.end(), actual.begin(), actual.end()).first -
        expected.begin());
    if (at == expected.size() && at == actual.size()) {
        return {};
    }
    const std::size_t from = at > 60 ? at - 60 : 0;
    return "at byte " + std::to_string(at) + ": expected \"" +
           std::string(expected.substr(from, 120)) + "\", got \"" +
           std::string(actual.substr(from, 120)) + "\"";
}

inline void ExpectSame(const Outcome& expected, const Outcome& actual, const std::string& what) {
    EXPECT_EQ(actual.complete, expected.complete) << what;
    EXPECT_EQ(actual.problem.Line, expected.problem.Line) << what;
    EXPECT_EQ(actual.problem.Reason, expected.problem.Reason) << what;
    EXPECT_EQ(FirstDifference(expected.dump, actual.dump), "") << what;
}

inline Outcome OutcomeOf(bool complete, const BayesU::TProblem& problem,
                         const BayesU::TCompactCollection& compact) {
    Records::TValueCollection collection;
    Records::Materialize(compact, collection);
    return {complete, problem, Records::Dump(collection)};
}

// The literal reader's outcome.
inline Outcome Reference(std::string_view bytes) {
    Outcome outcome;
    Records::TValueCollection collection;
    outcome.complete = Literal::ReadCollection(bytes, collection, &outcome.problem);
    outcome.dump = Records::Dump(collection);
    return outcome;
}

// Read in pieces cut near Targets; with none, in one piece. With Counted, counting as read.
inline bool ReadAt(std::string_view bytes, std::vector<std::uint64_t> targets,
                   BayesU::TCompactCollection& compact, BayesU::TProblem* problem,
                   BayesU::TCaseTally* counted = nullptr) {
    BayesU::TPieceOptions options;
    options.ParallelBytes = std::size_t{1} << 40;
    options.Targets = std::move(targets);
    return BayesU::ReadPieces(BayesU::TMemorySource(bytes), compact, problem, options, counted);
}

inline Outcome InPieces(std::string_view bytes, std::vector<std::uint64_t> targets) {
    BayesU::TCompactCollection compact;
    BayesU::TProblem problem;
    const bool complete = ReadAt(bytes, std::move(targets), compact, &problem);
    return OutcomeOf(complete, problem, compact);
}

// Every count of a knowledge base, one per line, with the texts it belongs to.
inline std::string CountsDump(const BayesU::TKnowledgeBase& kb) {
    std::string out;
    for (const BayesU::TResult& result : kb.Results) {
        out += std::string(result.Name.view()) + ": " + std::to_string(result.Count) + "\n";
    }
    for (const BayesU::TEntry& entry : kb.Entries) {
        for (const BayesU::TValue& value : entry.Values) {
            for (std::size_t r = 0; r < value.Results.size(); ++r) {
                out += std::string(entry.Name.view()) + " = " + std::string(value.Name.view()) +
                       " / " + std::string(kb.Results.at(r).Name.view()) + ": " +
                       std::to_string(value.Results[r].Count) + "\n";
            }
        }
    }
    return out;
}

// The check, the count and the case codes of Compact against the record pipeline's
// CheckCollection, BuildKnowledgeBase and EncodeCases over Records, the same cases as records.
// With AsRead, the counts made while Compact was read stand in for the count over the rows:
// they must be used whenever the collection is usable (and they were not too many to make),
// and a failing case must give the problem the rows give.
inline void ExpectCheckAndCountAsRecords(const BayesU::TCompactCollection& compact,
                                         const Records::TValueCollection& records,
                                         const std::string& what,
                                         const BayesU::TCaseTally* asRead = nullptr) {
    using namespace BayesU;
    TDefinitions definitions;
    MaterializeDefinitions(compact, definitions);
    TKnowledgeBase counted;
    TProblem problem;
    const bool usable = asRead != nullptr
                            ? CheckAndCount(compact, definitions, *asRead, counted, &problem)
                            : CheckAndCount(compact, definitions, counted, &problem);
    if (asRead != nullptr && asRead->LaidOut() && Records::CheckCollection(records)) {
        EXPECT_TRUE(asRead->Clean(compact.CaseCount()))
            << what << ": a usable collection is counted again over its rows";
    }
    TProblem expectedProblem;
    ASSERT_EQ(usable, Records::CheckCollection(records, &expectedProblem))
        << what << ": " << problem.Reason;
    EXPECT_EQ(problem.Reason, expectedProblem.Reason) << what;
    const TCaseCodes codes = EncodeCases(compact);
    const TCaseCodes expectedCodes = Records::EncodeCases(records);
    ASSERT_EQ(codes.CaseCount(), expectedCodes.CaseCount()) << what;
    ASSERT_EQ(codes.ValueSetCount(), expectedCodes.ValueSetCount()) << what;
    for (std::size_t c = 0; c < codes.CaseCount(); ++c) {
        ASSERT_EQ(codes.ResultOf(c), expectedCodes.ResultOf(c)) << what << ", case " << c;
        for (std::size_t s = 0; s < codes.ValueSetCount(); ++s) {
            ASSERT_EQ(codes.ValueOf(c, s), expectedCodes.ValueOf(c, s)) << what << ", case " << c;
        }
    }
    if (!usable) {
        return;
    }
    TKnowledgeBase expected;
    Records::BuildKnowledgeBase(records, expected);
    EXPECT_EQ(FirstDifference(CountsDump(expected), CountsDump(counted)), "") << what;
}

// The same, with the records made from the compact cases read in pieces cut near Targets,
// counted over the rows and counted as read.
inline void ExpectCheckAndCountAlikeReadAt(const std::string& file,
                                           std::vector<std::uint64_t> targets,
                                           const std::string& what) {
    BayesU::TCompactCollection compact;
    if (!ReadAt(file, targets, compact, nullptr)) {
        return;
    }
    Records::TValueCollection records;
    Records::Materialize(compact, records);
    ExpectCheckAndCountAsRecords(compact, records, what);
    BayesU::TCompactCollection again;
    BayesU::TCaseTally asRead;
    ASSERT_TRUE(ReadAt(file, std::move(targets), again, nullptr, &asRead)) << what;
    ExpectCheckAndCountAsRecords(again, records, what + ", counted as read", &asRead);
}

} // namespace Testing
