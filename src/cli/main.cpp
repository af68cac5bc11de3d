#include "scorer.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    const int code = tessaro::cli::RunScorer(args, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "tessaro-score: cannot write the output\n";
        return tessaro::cli::InputOutputError;
    }
    return code;
}
