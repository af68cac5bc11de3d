#pragma once

// The pipeline over records, from a file to the counts: reading, the check and the counting
// each as a step of its own, as the design lays them out. No program runs it; the tests, the
// fuzzer and the benchmarks hold the programs' one pipeline (BayesU::LoadCheckCount) against it.

#include "case_codes.h"
#include "compact_collection.h"
#include "knowledge_base.h"
#include "problem.h"
#include "records.h"

#include <string>
#include <string_view>

namespace Records {

// Reads a collection file by the programs' reader and gives it back as records. Collection
// always starts empty. True when the whole file was read without a syntax failure and the last
// case has at least one assignment; on false, Collection keeps what the lines before the
// failing one stored. A missing path or one that is not a regular file gives false; a file that
// cannot be opened or read throws BayesU::IoError.
bool LoadCollection(const std::string& FileName, TValueCollection& Collection,
                    BayesU::TProblem* Problem = nullptr);
// The same rules over bytes already in memory.
bool ReadCollection(std::string_view Bytes, TValueCollection& Collection,
                    BayesU::TProblem* Problem = nullptr);

// Every text of a read collection as a String (texts of one text number share one String),
// every case with its assignments as the file left them.
void Materialize(const BayesU::TCompactCollection& Compact, TValueCollection& Collection);

// True when the collection is usable for counting: at least two results, one value set and
// one case; every value set named and with two values or more; every case with a declared
// result and a declared value for every value set. Problem, when given, says what failed.
bool CheckCollection(const TValueCollection& Collection, BayesU::TProblem* Problem = nullptr);

// Counts, in one pass over the cases, how many cases have each declared result and how many
// of those carry each value of each value set. Nothing of KnowledgeBase's former content
// survives.
void BuildKnowledgeBase(const TValueCollection& Collection, BayesU::TKnowledgeBase& KnowledgeBase);

// Numbers the cases by the same-text rule. A case's value for a value set is that of its
// first assignment of the set's name, as the check and the Collection grid read it.
BayesU::TCaseCodes EncodeCases(const TValueCollection& Collection);

} // namespace Records
