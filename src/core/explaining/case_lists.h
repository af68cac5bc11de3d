#pragma once

#include "case_codes.h"
#include "knowledge_base.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace BayesU {

// The cases behind one count: result Result and, unless ValueSet is None, value Value of that
// value set. Case numbers count from 0 in file order.
struct TCaseFilter {
    std::uint32_t Result = 0;
    std::uint32_t ValueSet = TCaseCodes::None;
    std::uint32_t Value = 0;
};

// The case codes number a result by the first declared result of its text; a repeated result
// speaks for the same cases.
std::uint32_t CaseResultCode(const TKnowledgeBase& knowledgeBase, std::size_t result);

// One pass over the codes; the list is in file order.
std::vector<std::uint32_t> CasesBehind(const TCaseCodes& codes, const TCaseFilter& filter);

// "2 of 14 cases: result yes, outlook = sunny", values and results lower-cased as the
// Collection page shows them.
std::string CaseFilterText(const TKnowledgeBase& knowledgeBase, const TCaseFilter& filter,
                           std::size_t shown, std::size_t total);

} // namespace BayesU
