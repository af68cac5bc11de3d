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

// One value of a value set, with its count per result.
struct TValue {
    String Name;
    TResults Results;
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
