#pragma once

#include "case_codes.h"
#include "choices.h"
#include "knowledge_base.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BayesU {

// One row of the counts table: the row of case counts (ValueSet None), or one value of one
// value set. Cells: value set, value, then one count per result.
struct TCountsRow {
    std::uint32_t ValueSet = TCaseCodes::None;
    std::uint32_t Value = 0;
    bool Chosen = false; // the value chosen for its value set
    std::vector<std::string> Cells;
};

struct TCountsTable {
    std::vector<std::string> Header; // "Value set", "Value", the results
    std::vector<TCountsRow> Rows;
};

// The counts the scores are made of: first each result's number of cases, then per value
// set and value the number of cases with each result.
TCountsTable BuildCountsTable(const TKnowledgeBase& knowledgeBase, const TChosens& chosens);

} // namespace BayesU
