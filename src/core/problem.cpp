#include "problem.h"

#include <utility>

namespace BayesU {

std::string FormatProblem(const std::string& FileName, const TProblem& Problem) {
    std::string text = FileName;
    if (Problem.Line != 0) {
        text += ':';
        text += std::to_string(Problem.Line);
    }
    text += ": ";
    text += Problem.Reason;
    return text;
}

CollectionIoError::CollectionIoError(std::string path, std::string reason)
    : std::runtime_error("cannot read \"" + path + "\": " + reason), path_(std::move(path)),
      reason_(std::move(reason)) {}

} // namespace BayesU
