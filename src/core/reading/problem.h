#pragma once

#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>

#include "message_text.h"

namespace BayesU {

// Where and why a file was refused, for a detail line under the message: the reader fills
// Line (1-based, counting every line of the file), the check leaves it 0.
struct TProblem {
    std::size_t Line = 0;
    std::string Reason;
};

// "zoo.txt:7: reason", or "zoo.txt: reason" without a line.
std::string FormatProblem(const std::string& fileName, const TProblem& problem);

// A file that cannot be opened, read or written, for every reader and writer of the programs:
// path() as given and the operating system's reason(). what() says it as the scorer and the
// window do, "cannot read "zoo.txt": reason" or "cannot write …" (the path quoted as
// QuotedText quotes it); the importer words its own message from path() and reason().
class IoError : public std::runtime_error {
  public:
    enum class TAction { Read, Write };
    IoError(std::string path, std::string reason, TAction action = TAction::Read);
    const std::string& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }
    TAction action() const noexcept { return action_; }

  private:
    std::string path_;
    std::string reason_;
    TAction action_;
};

} // namespace BayesU
