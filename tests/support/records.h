#pragma once

// A collection as records, the way the design describes it: every text a String, every case
// its result and its "name = value" assignments. The programs keep their cases compactly
// (BayesU::TCompactCollection); the tests write records by hand, read files into them and
// check and count them the long way (record_pipeline.h), to hold the programs' pipeline
// against.

#include "case_arena.h"
#include "collection.h"

#include <vector>

namespace Records {

// A reader gives the cases of one collection a shared arena; an assignment list made or
// copied anywhere else lives on the heap.
using TCaseAssigns = std::vector<BayesU::TValueAssign, CaseAllocator<BayesU::TValueAssign>>;

// One example case.
struct TValueList {
    TCaseAssigns Assigns;
    BayesU::String Result;
};
using TValueLists = std::vector<TValueList>;

// A whole collection: value sets in order of first definition, declared results in header
// order, cases in file order. It is its definitions, so it goes wherever they are asked for.
struct TValueCollection : BayesU::TDefinitions {
    TValueLists ValueLists;
};

} // namespace Records
