#pragma once

#include "collection.h"
#include "knowledge_base.h"

#include <cstdint>
#include <vector>

namespace BayesU {

// One result: its case count, its text, and per knowledge-base entry the number of cases
// with this result and the chosen value of that entry (Name is the entry's name).
struct TResultList {
    std::uint32_t Count = 0;
    String Name;
    TResults EntryCounts;
};
using TResultLists = std::vector<TResultList>;

// Gathers the counts of the chosen values (one assignment per value set). resultLists starts
// empty. False when an entry finds no chosen value among its values; resultLists then holds
// what was filled before that entry.
bool SelectCaseResults(const TKnowledgeBase& knowledgeBase, const TValueAssigns& chosen,
                       TResultLists& resultLists);

} // namespace BayesU
