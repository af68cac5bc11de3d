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

CollectionIoError::CollectionIoError(std::string path, std::string reason)
    : std::runtime_error("cannot read " + QuotedText(path) + ": " + reason), path_(std::move(path)),
      reason_(std::move(reason)) {}

} // namespace BayesU
