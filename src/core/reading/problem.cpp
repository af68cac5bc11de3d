/*
 * Builds the texts that report a refused file or a failed read or write.
 */
#include "problem.h"

#include <utility>

namespace BayesU {

std::string FormatProblem(const std::string& fileName, const TProblem& problem) {
    std::string text = fileName;
    if (problem.Line != 0) {
        text += ':';
        text += std::to_string(problem.Line);
    }
    text += ": ";
    text += problem.Reason;
    return text;
}

// The base class is initialised first, so the message is put together before path and reason are
// moved into the members.
IoError::IoError(std::string path, std::string reason, TAction action)
    : std::runtime_error((action == TAction::Read ? "cannot read " : "cannot write ") +
                         QuotedText(path) + ": " + reason),
      path_(std::move(path)), reason_(std::move(reason)), action_(action) {}

} // namespace BayesU
