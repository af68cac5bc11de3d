#include "descriptor_output.h"
#include "scorer.h"

#include <cstdio>
#include <cstdlib>
#include <iostream>
#include <new>

#include <unistd.h>

int main(int argc, char** argv) {
    try {
        std::ios::sync_with_stdio(false);
        const std::vector<std::string> args(argv + 1, argv + argc);
        ScoreCli::DescriptorOutput buffer(STDOUT_FILENO);
        std::ostream out(&buffer);
        const ScoreCli::OutputStyle style{::isatty(STDOUT_FILENO) == 1};
        // Kept to the very end: freeing a large collection piece by piece only to exit costs as
        // much as counting it, so the process ends without destroying it.
        ScoreCli::ScorerData data;
        const int code = ScoreCli::RunScorer(args, out, std::cerr, style, data);
        std::_Exit(ScoreCli::FinishOutput(code, out, std::cerr));
    } catch (const std::bad_alloc&) {
        // Not even the arguments fitted.
        std::fputs("tessaro-score: out of memory\n", stderr);
        std::_Exit(ScoreCli::InputOutputError);
    }
}
