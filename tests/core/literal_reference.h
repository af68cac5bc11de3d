#pragma once

#include "case_results.h"
#include "knowledge_base.h"

// Plain exhaustive versions of the counting and the selection, written to read like their
// definitions rather than to be fast. The tests hold the real ones against them.
namespace Literal {

void BuildKnowledgeBase(const BayesU::TValueCollection& Collection,
                        BayesU::TKnowledgeBase& KnowledgeBase);

bool SelectCaseResults(const BayesU::TKnowledgeBase& KnowledgeBase,
                       const BayesU::TValueAssigns& Chosen, BayesU::TResultLists& ResultLists);

} // namespace Literal
