#pragma once

#include "BayesU.h"
#include "table_output.h"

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
// count, apply the choices, print. Returns the exit code. The output is written as it is made,
// in the style of where it goes (a terminal or not).
int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const OutputStyle& style = {});
int RunScorer(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
              const OutputStyle& style, ScorerData& data);

// Flushes what the run printed. Output that could not be written, as on a full disk, turns
// the exit code into InputOutputError with a message on err, with the system's reason when
// the output went through a DescriptorOutput; otherwise returns code.
int FinishOutput(int code, std::ostream& out, std::ostream& err);

} // namespace ScoreCli
