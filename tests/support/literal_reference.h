#pragma once

#include "case_results.h"
#include "collection.h"
#include "knowledge_base.h"
#include "problem.h"
#include "records.h"

#include <string_view>

// Plain exhaustive versions of the reader, the counting and the selection, written to read
// like their definitions rather than to be fast. The tests hold the real ones against them.
namespace Literal {

// Reads a collection file's bytes one line after the other, comparing texts by scanning, with
// the same outcome, collection and problem as the real reader.
bool ReadCollection(std::string_view Bytes, Records::TValueCollection& Collection,
                    BayesU::TProblem* Problem = nullptr);

void BuildKnowledgeBase(const Records::TValueCollection& Collection,
                        BayesU::TKnowledgeBase& KnowledgeBase);

bool SelectCaseResults(const BayesU::TKnowledgeBase& KnowledgeBase,
                       const BayesU::TValueAssigns& Chosen, BayesU::TResultLists& ResultLists);

} // namespace Literal
