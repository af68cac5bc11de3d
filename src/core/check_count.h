#pragma once

#include "collection.h"
#include "compact_collection.h"
#include "fan_out.h"
#include "knowledge_base.h"
#include "problem.h"

namespace BayesU {

// CheckCollection and BuildKnowledgeBase for a read collection, in one pass over its cases'
// codes: false with the check's Problem when the collection is not usable, otherwise
// KnowledgeBase holds the counts. Definitions are the collection's value sets and results as
// Strings (MaterializeDefinitions), whose texts the knowledge base takes.
// The runs of rows of a file read in pieces are counted side by side, on threads that Start
// starts.
bool CheckAndCount(const TCompactCollection& Compact, const TValueCollection& Definitions,
                   TKnowledgeBase& KnowledgeBase, TProblem* Problem = nullptr,
                   const TThreadStarter& Start = StartThread);

} // namespace BayesU
