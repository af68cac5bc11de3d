#pragma once

#include "bayes_string.h"

#include <cstdint>
#include <vector>

namespace BayesU {

// A count for one result, and that result's text.
struct TResult {
    std::uint32_t Count = 0;
    String Name;
};
using TResults = std::vector<TResult>;

// How many cases of one result have one value. The result's text is the knowledge base's
// Results[r].Name: kept once there, not once per value, since a file may declare a million
// results.
struct TResultCount {
    std::uint32_t Count = 0;
};

// One value of a value set, with its count per result (as the knowledge base's Results).
struct TValue {
    String Name;
    std::vector<TResultCount> Results;
};
using TValues = std::vector<TValue>;

// One value set of the knowledge base.
struct TEntry {
    String Name;
    TValues Values;
};
using TEntries = std::vector<TEntry>;

struct TKnowledgeBase {
    TEntries Entries;
    TResults Results;
};

} // namespace BayesU
