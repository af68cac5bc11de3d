#pragma once

// A run of tessaro-score in the test's own process, with what it wrote.

#include "scorer.h"

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

struct ScorerRun {
    int Code = 0;
    std::string Out;
    std::string Err;
};

// Runs the scorer over Args (those after the program name), its output styled as for a
// terminal when Terminal.
inline ScorerRun Score(const std::vector<std::string>& args, bool terminal = false) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = ScoreCli::RunScorer(args, out, err, ScoreCli::OutputStyle{terminal});
    return {code, out.str(), err.str()};
}

} // namespace TestSupport
