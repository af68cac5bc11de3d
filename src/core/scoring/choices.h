#pragma once

#include "collection.h"
#include "knowledge_base.h"

#include <cstdint>
#include <vector>

namespace BayesU {

// The choice for one value set: which of its values, and how much it counts (0, 1 or 2).
struct TChosen {
    std::int32_t ValueIndex = 0;
    std::uint8_t Rating = 1;
};
using TChosens = std::vector<TChosen>;

// One choice per knowledge-base entry: its first value, rated 1.
TChosens DefaultChosens(const TKnowledgeBase& knowledgeBase);

// The choices for after that keep what was chosen in before (with beforeChosens): a value set of
// after that is the same text as one of before keeps its rating, and its value when after's set
// has a value that is the same text as the one chosen; everything else is its first value,
// rated 1.
TChosens CarriedChosens(const TDefinitions& before, const TChosens& beforeChosens,
                        const TDefinitions& after);

// One assignment per value set k: its name and its value at chosens[k].ValueIndex.
TValueAssigns ChosenAssigns(const TDefinitions& collection, const TChosens& chosens);

} // namespace BayesU
