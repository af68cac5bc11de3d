/*
 * Numbers declared results in one pass through a map keyed by lowered text, so a repeat gets the
 * place of its first declaration.
 */
#include "distinct_results.h"

#include "lowered_key.h"

#include <unordered_map>

namespace BayesU {

TDistinctResults DistinctResults(std::size_t count,
                                 const std::function<const String&(std::size_t)>& nameOf) {
    TDistinctResults distinct;
    distinct.Of.resize(count);
    std::unordered_map<LoweredKey, std::uint32_t, LoweredKeyHash> placeOf;
    placeOf.reserve(count);
    for (std::size_t r = 0; r < count; ++r) {
        // Texts a, B, A give First 0, 1 and Of 0, 1, 0.
        const auto [at, added] = placeOf.try_emplace(
            LoweredKey(nameOf(r)), static_cast<std::uint32_t>(distinct.First.size()));
        if (added) {
            distinct.First.push_back(static_cast<std::uint32_t>(r));
        }
        distinct.Of[r] = at->second;
    }
    return distinct;
}

} // namespace BayesU
