/*
 * Builds the texts of messages: a quoted excerpt of bounded length, a problem with its place, and
 * a read failure.
 */
#include "problem.h"

#include <utility>

namespace BayesU {

std::string QuotedText(std::string_view text) {
    constexpr std::size_t kLongest = 80;
    std::string_view shown = text;
    const bool cut = shown.size() > kLongest;
    if (cut) {
        std::size_t end = kLongest;
        // A byte 10xxxxxx continues a UTF-8 character, so the cut moves back to a character's
        // start: with a two-byte character at bytes 79 and 80, 79 bytes stay.
        while (end > 0 && (static_cast<unsigned char>(shown[end]) & 0xC0) == 0x80) {
            --end;
        }
        shown = shown.substr(0, end);
    }
    std::string result = "\"";
    result += shown;
    result += cut ? "\"..." : "\"";
    return result;
}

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
    : std::runtime_error("cannot read \"" + path + "\": " + reason), path_(std::move(path)),
      reason_(std::move(reason)) {}

} // namespace BayesU
