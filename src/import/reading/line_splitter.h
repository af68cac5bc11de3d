#pragma once

#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace TableImport {

// Cuts bytes, fed in chunks of any size, into numbered lines for Sink
// (bool(std::string_view line, std::size_t number), false stops). A line ends at LF; a CR
// right before the LF belongs to the line end, any other CR stays in the line. A UTF-8
// byte-order mark at the very start is skipped. Lines inside a chunk are handed over in
// place; only a line that spans chunks is gathered, up to MostBytes: a line past that stops the
// splitting (TooLong, with the line's number in Line).
template <class Sink> class LineSplitter {
  public:
    LineSplitter(Sink& sink, std::size_t mostBytes) : sink_(sink), mostBytes_(mostBytes) {}

    bool feed(std::string_view bytes) {
        std::size_t begin = 0;
        while (!stopped_ && begin < bytes.size()) {
            const void* found = std::memchr(bytes.data() + begin, '\n', bytes.size() - begin);
            const auto end =
                found == nullptr
                    ? bytes.size()
                    : static_cast<std::size_t>(static_cast<const char*>(found) - bytes.data());
            if (pending_.size() + (end - begin) > mostBytes_) {
                pending_.clear();
                pending_.shrink_to_fit();
                tooLong_ = stopped_ = true;
                break;
            }
            if (found == nullptr) {
                pending_.append(bytes.substr(begin));
                break;
            }
            const std::string_view piece = bytes.substr(begin, end - begin);
            begin = end + 1;
            if (pending_.empty()) {
                pass(piece);
            } else {
                pending_.append(piece);
                pass(pending_);
                pending_.clear();
            }
        }
        return !stopped_;
    }

    // The end of the bytes: a last line without LF is handed over now.
    bool finish() {
        if (!stopped_ && !pending_.empty()) {
            pass(pending_);
            pending_.clear();
        }
        return !stopped_;
    }

    // Whether a line ran on past MostBytes; Line is then its number.
    bool TooLong() const noexcept { return tooLong_; }
    std::size_t Line() const noexcept { return number_ + 1; }

  private:
    void pass(std::string_view line) {
        ++number_;
        if (number_ == 1 && line.starts_with("\xEF\xBB\xBF")) {
            line.remove_prefix(3);
        }
        if (!line.empty() && line.back() == '\r') {
            line.remove_suffix(1);
        }
        stopped_ = !sink_(line, number_);
    }

    Sink& sink_;
    std::size_t mostBytes_;
    std::string pending_;
    std::size_t number_ = 0;
    bool stopped_ = false;
    bool tooLong_ = false;
};

} // namespace TableImport
