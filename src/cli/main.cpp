#include "scorer.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

int main(int argc, char** argv) {
    try {
        std::ios::sync_with_stdio(false);
        const std::vector<std::string> args(argv + 1, argv + argc);
        // Kept to the very end: freeing a large collection piece by piece only to exit costs as
        // much as counting it, so the process ends without destroying it.
        ScoreCli::ScorerData data;
        const int code = ScoreCli::RunScorer(args, std::cout, std::cerr, data);
        std::_Exit(ScoreCli::FinishOutput(code, std::cout, std::cerr));
    } catch (const std::bad_alloc&) {
        // Not even the arguments fitted.
        std::fputs("tessaro-score: out of memory\n", stderr);
        std::_Exit(ScoreCli::InputOutputError);
    }
}
