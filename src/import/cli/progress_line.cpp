/*
 * Builds a callback that rewrites one terminal line whenever the whole percentage changes, and
 * wipes that line on request; what was last shown is kept in the object, so a callback must not
 * outlive it.
 */
#include "progress_line.h"

namespace ImportCli {

namespace {

constexpr std::chrono::seconds kQuiet{1};

} // namespace

ProgressLine::ProgressLine(std::ostream& err, bool enabled)
    : err_(err), enabled_(enabled), start_(std::chrono::steady_clock::now()) {}

std::function<bool(std::uint64_t, std::uint64_t)> ProgressLine::Reporter(std::string stage) {
    if (!enabled_) {
        return {};
    }
    return [this, stage = std::move(stage)](std::uint64_t done, std::uint64_t total) {
        if (total == 0 || std::chrono::steady_clock::now() - start_ < kQuiet) {
            return true;
        }
        const int percent = static_cast<int>(100 * std::min(done, total) / total);
        if (percent != percent_) {
            percent_ = percent;
            const std::string line =
                "tessaro-import: " + stage + " the table: " + std::to_string(percent) + " %";
            err_ << '\r' << line;
            // A shorter line would leave the end of the longer one standing, so blanks cover it;
            // writing the text again puts the cursor back at its end.
            if (line.size() < shown_) {
                err_ << std::string(shown_ - line.size(), ' ') << '\r' << line;
            }
            err_.flush();
            shown_ = line.size();
        }
        return true;
    };
}

void ProgressLine::Clear() {
    if (shown_ != 0) {
        err_ << '\r' << std::string(shown_, ' ') << '\r';
        err_.flush();
        shown_ = 0;
    }
    // No percentage is -1, so the next report is drawn even if it repeats the last one.
    percent_ = -1;
}

} // namespace ImportCli
