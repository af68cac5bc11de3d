#pragma once

#include "bayes_string.h"
#include "case_storage.h"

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
// A reader gives the cases of one collection a shared arena; an assignment list made or
// copied anywhere else lives on the heap.
using TValueAssigns = std::vector<TValueAssign, CaseAllocator<TValueAssign>>;

// One example case.
struct TValueList {
    TValueAssigns Assigns;
    String Result;
};
using TValueLists = std::vector<TValueList>;

// A whole collection: value sets in order of first definition, declared results in header
// order, cases in file order.
struct TValueCollection {
    TValueSets ValueSets;
    TStringArray Results;
    TValueLists ValueLists;
};

} // namespace BayesU
