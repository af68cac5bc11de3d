#pragma once

#include "case_tally.h"
#include "collection.h"
#include "compact_collection.h"
#include "fan_out.h"
#include "knowledge_base.h"
#include "problem.h"

namespace BayesU {

// The check and the count of a read collection, in one pass over its cases' codes. False, with
// Problem saying why, when the collection is not usable: fewer than two results, no value set
// or no case; a value set without a name or with fewer than two values; a case whose result is
// not declared or that lacks a declared value for some value set. Otherwise KnowledgeBase holds
// the cases per result and, per value set and value, the cases with each result. Definitions
// are the collection's value sets and results as Strings (MaterializeDefinitions), whose texts
// the knowledge base takes. The runs of rows of a file read in pieces are counted side by side,
// on threads that Start starts.
bool CheckAndCount(const TCompactCollection& Compact, const TDefinitions& Definitions,
                   TKnowledgeBase& KnowledgeBase, TProblem* Problem = nullptr,
                   const TThreadStarter& Start = StartThread);
// The same with the counts made while the cases were read: when they are Clean for Compact's
// cases, the knowledge base is folded from them and the rows are not read again; otherwise
// (a case fails, or they were not made) the check and count run over the rows as above, and
// Counted's figures are not used.
bool CheckAndCount(const TCompactCollection& Compact, const TDefinitions& Definitions,
                   const TCaseTally& Counted, TKnowledgeBase& KnowledgeBase,
                   TProblem* Problem = nullptr, const TThreadStarter& Start = StartThread);

} // namespace BayesU
