#pragma once

#include "BayesU.h"

#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace ScoreCli {

// Exit codes of tessaro-score.
enum ExitCode : int {
    Ok = 0,
    NotCorrectFile = 1,
    NotSemanticallyCorrect = 2,
    UnknownChoice = 3,
    UsageError = 64,
    InputOutputError = 74,
};

// What a run loads and counts. The program keeps it to the end of the process instead of
// tearing down a million cases just before exiting.
struct ScorerData {
    std::shared_ptr<const BayesU::TLoadedCollection> collection;
};

// The whole run of tessaro-score over the arguments after the program name: load, check,
// count, apply the choices, print. Returns the exit code.
int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);
int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              ScorerData& data);

// Flushes what the run printed. Output that could not be written, as on a full disk, turns
// the exit code into InputOutputError with a message on err; otherwise returns code.
int FinishOutput(int code, std::ostream& out, std::ostream& err);

} // namespace ScoreCli
