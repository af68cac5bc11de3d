#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <ostream>
#include <string>

namespace ImportCli {

// How far a long import has come, on one line of a terminal that is written over: nothing for
// the first second, so that a quick import prints nothing, then "reading table: 42 %".
class ProgressLine {
  public:
    ProgressLine(std::ostream& err, bool enabled);

    // A reporter for TProgress that shows Stage and never cancels.
    std::function<bool(std::uint64_t done, std::uint64_t total)> Reporter(std::string stage);
    // Wipes the line, before other messages are written.
    void Clear();

  private:
    std::ostream& err_;
    bool enabled_;
    std::chrono::steady_clock::time_point start_;
    std::size_t shown_ = 0; // the length of the line on the terminal
    int percent_ = -1;
};

} // namespace ImportCli
