#pragma once

#include "collection.h"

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

// Counts, in one pass over the cases, how many cases have each declared result and how many
// of those carry each value of each value set. Nothing of KnowledgeBase's former content
// survives.
void BuildKnowledgeBase(const TValueCollection& Collection, TKnowledgeBase& KnowledgeBase);

} // namespace BayesU
