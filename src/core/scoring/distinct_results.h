#pragma once

#include "bayes_string.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

namespace BayesU {

// A result declared again under the same text (the same-text rule) is the same result: its
// first declaration stands for it everywhere a result is decided, counted or shown once.
struct TDistinctResults {
    std::vector<std::uint32_t> First; // the distinct results, each its first declaration, in order
    std::vector<std::uint32_t> Of;    // per declared result, its place in First

    bool IsFirst(std::size_t result) const { return First[Of[result]] == result; }
};

// The distinct results among `count` declared ones, the text of each given by nameOf.
TDistinctResults DistinctResults(std::size_t count,
                                 const std::function<const String&(std::size_t)>& nameOf);

} // namespace BayesU
