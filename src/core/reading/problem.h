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

// A file that exists but cannot be opened or read. what() names the path (quoted as
// QuotedText quotes it) and the operating system's reason; path() is the path as given.
class CollectionIoError : public std::runtime_error {
  public:
    CollectionIoError(std::string path, std::string reason);
    const std::string& path() const noexcept { return path_; }
    const std::string& reason() const noexcept { return reason_; }

  private:
    std::string path_;
    std::string reason_;
};

} // namespace BayesU
