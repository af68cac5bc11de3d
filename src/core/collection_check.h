#pragma once

#include "collection.h"
#include "problem.h"

namespace BayesU {

// True when the collection is usable for counting: at least two results, one value set and
// one case; every value set named and with two values or more; every case with a declared
// result and a declared value for every value set. Problem, when given, says what failed.
bool CheckCollection(const TValueCollection& Collection);
bool CheckCollection(const TValueCollection& Collection, TProblem* Problem);

} // namespace BayesU
