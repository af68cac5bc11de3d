#include "missing_cells.h"

#include "encoding.h"
#include "text_rules.h"

namespace BayesU {

namespace {

constexpr std::string_view kLabel = "missing cells:";

} // namespace

std::string MissingCellsLine(std::string_view value) {
    return "// " + std::string(kLabel) + " " + std::string(value) + "\n";
}

std::optional<std::string> MissingCellsOf(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    // The reader's text ends at a 1Ah byte.
    head = head.substr(0, head.find('\x1A'));
    std::optional<std::string> value;
    while (!head.empty()) {
        const std::size_t end = head.find('\n');
        if (end == std::string_view::npos) {
            break; // a line that may go on past the head
        }
        const std::string_view line = Trim(head.substr(0, end));
        head.remove_prefix(end + 1);
        if (line.empty()) {
            continue;
        }
        if (!line.starts_with("//")) {
            break;
        }
        const std::string_view comment = Trim(line.substr(2));
        if (comment.starts_with(kLabel)) {
            const std::string_view text = Trim(comment.substr(kLabel.size()));
            if (!text.empty()) {
                value = IsValidUtf8(text) ? std::string(text) : Windows1252ToUtf8(text);
            }
        }
    }
    return value;
}

void THeadKeepingSource::Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
                              const std::function<bool(std::string_view)>& Feed) const {
    // Only the reading from the start keeps anything: pieces read side by side after it never
    // touch the head.
    if (Begin != 0) {
        source_.Read(Begin, End, Chunk, Feed);
        return;
    }
    source_.Read(Begin, End, Chunk, [&](std::string_view bytes) {
        if (head_.size() < kMissingCellsHead) {
            head_.append(bytes.substr(0, kMissingCellsHead - head_.size()));
        }
        return Feed(bytes);
    });
}

} // namespace BayesU
