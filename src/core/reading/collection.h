#pragma once

#include "bayes_string.h"

#include <vector>

namespace BayesU {

using TStringArray = std::vector<String>;

// One value set: its name as first written, and its values in order of first appearance.
struct TValueSet {
    String Name;
    TStringArray Values;
};
using TValueSets = std::vector<TValueSet>;

// One assignment of a value to a value set's name.
struct TValueAssign {
    String Name;
    String Value;
};
using TValueAssigns = std::vector<TValueAssign>;

// What a collection file declares: its value sets in order of first definition and its
// results in header order. Its cases are the rows of a TCompactCollection.
struct TDefinitions {
    TValueSets ValueSets;
    TStringArray Results;
};

} // namespace BayesU
