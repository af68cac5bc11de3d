#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace tessaro::cli {

// Exit codes of tessaro-score.
enum ExitCode : int {
    Ok = 0,
    NotCorrectFile = 1,
    NotSemanticallyCorrect = 2,
    UnknownChoice = 3,
    UsageError = 64,
    InputOutputError = 74,
};

// The whole run of tessaro-score over the arguments after the program name: load, check,
// count, apply the choices, print. Returns the exit code.
int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

} // namespace tessaro::cli
