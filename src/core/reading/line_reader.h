#pragma once

#include "byte_scanner.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string>
#include <string_view>

namespace BayesU {

// Cuts the bytes of a collection file, fed in chunks of any size, into its lines and hands
// each line to Sink (bool(std::string_view), false stops the reading). Lines end at LF or
// CR LF; a lone CR is dropped and the line goes on; a byte 1Ah ends the text, and the part of
// a line before it is still a line; a UTF-8 byte-order mark at the very start is skipped.
// Lines that lie inside one chunk are handed over in place; only a line that spans chunks is
// gathered into a buffer of its own.
template <class Sink> class LineReader {
  public:
    explicit LineReader(Sink& sink) : sink_(sink) {}

    // Feeds the next bytes; Last says that no more will follow. False once reading has
    // stopped: the sink refused a line, or the text ended at a 1Ah byte.
    bool feed(std::string_view bytes, bool last = false) {
        if (stopped_) {
            return false;
        }
        bool endOfText = last;
        if (const char* eof = find(bytes, 0, '\x1A')) {
            bytes = bytes.substr(0, static_cast<std::size_t>(eof - bytes.data()));
            endOfText = true;
            ctrlZ_ = true;
        }
        // One search of the whole chunk spares most lines a search of their own for a CR.
        const bool hasCr = find(bytes, 0, '\r') != nullptr;
        std::size_t begin = 0;
        LineEnds ends(bytes);
        std::size_t end = 0;
        bool more = ends.next(end);
        // The first line may end one that began in an earlier chunk, or open the text (with a
        // byte-order mark); after it, a chunk without CR hands its lines over as they lie,
        // in a loop that tests nothing else (docs/performance.md, "line ends").
        if (more && (!pending_.empty() || atStart_)) {
            const std::string_view line(bytes.data(), end);
            begin = end + 1;
            if (!(pending_.empty() ? emit(line, hasCr) : emitPending(line))) {
                stopped_ = true;
                return false;
            }
            more = ends.next(end);
        }
        for (; more && !hasCr; more = ends.next(end)) {
            const std::string_view line(bytes.data() + begin, end - begin);
            begin = end + 1;
            if (!sink_(line)) {
                stopped_ = true;
                return false;
            }
        }
        for (; more; more = ends.next(end)) {
            const std::string_view line(bytes.data() + begin, end - begin);
            begin = end + 1;
            if (!emitOther(line, true)) {
                stopped_ = true;
                return false;
            }
        }
        const std::string_view tail = bytes.substr(begin);
        if (endOfText) {
            stopped_ = true;
            if (!pending_.empty()) {
                emitPending(tail);
            } else if (!tail.empty()) {
                emit(tail, hasCr);
            }
            return false;
        }
        if (!tail.empty()) {
            gather(tail);
        }
        return true;
    }

    // The end of the bytes: a last line without a line end is handed over now.
    void finish() { feed({}, true); }

    // Whether a 1Ah byte ended the text (in the last bytes fed).
    bool endedAtCtrlZ() const noexcept { return ctrlZ_; }

    // How many bytes are still to come, if known, so that a line that spans chunks gets a
    // buffer of about its own size rather than up to twice that.
    void expectMore(std::size_t bytes) noexcept { expected_ = bytes; }

  private:
    // memchr from `from` on; an empty range may have no pointer at all, which memchr must not get.
    static const char* find(std::string_view bytes, std::size_t from, char wanted) noexcept {
        if (from >= bytes.size()) {
            return nullptr;
        }
        return static_cast<const char*>(
            std::memchr(bytes.data() + from, wanted, bytes.size() - from));
    }

    // MayHaveCr: false when the line's chunk has no CR at all. The usual line goes straight to
    // the sink; the rest is kept out of the way of that path (docs/performance.md, "line ends").
    bool emit(std::string_view line, bool mayHaveCr) {
        if (!atStart_ && !mayHaveCr) {
            return sink_(line);
        }
        return emitOther(line, mayHaveCr);
    }

    [[gnu::noinline]] bool emitOther(std::string_view line, bool mayHaveCr) {
        if (atStart_) {
            atStart_ = false;
            if (line.starts_with("\xEF\xBB\xBF")) {
                line.remove_prefix(3);
            }
        }
        const char* cr = mayHaveCr ? find(line, 0, '\r') : nullptr;
        if (cr == nullptr) {
            return sink_(line);
        }
        if (cr == line.data() + line.size() - 1) {
            return sink_(line.substr(0, line.size() - 1));
        }
        scratch_.clear();
        scratch_.reserve(line.size());
        for (const char c : line) {
            if (c != '\r') {
                scratch_.push_back(c);
            }
        }
        return sink_(std::string_view(scratch_));
    }

    bool emitPending(std::string_view rest) {
        gather(rest);
        std::size_t from = 0;
        if (atStart_) {
            atStart_ = false;
            if (std::string_view(pending_).starts_with("\xEF\xBB\xBF")) {
                from = 3;
            }
        }
        // The buffer is ours, so the CRs go in place.
        const auto kept =
            std::remove(pending_.begin() + static_cast<std::ptrdiff_t>(from), pending_.end(), '\r');
        const bool goOn = sink_(std::string_view(
            pending_.data() + from, static_cast<std::size_t>(kept - pending_.begin()) - from));
        pending_.clear();
        return goOn;
    }

    void gather(std::string_view bytes) {
        const std::size_t needed = pending_.size() + bytes.size();
        if (needed > pending_.capacity()) {
            std::size_t target = std::max(needed, 2 * pending_.capacity());
            if (expected_ != 0) {
                target = std::min(target, needed + expected_);
            }
            pending_.reserve(std::max(target, needed));
        }
        pending_.append(bytes);
    }

    Sink& sink_;
    std::string pending_; // the start of a line that spans chunks
    std::string scratch_; // a line of one chunk with a CR inside it
    std::size_t expected_ = 0;
    bool atStart_ = true;
    bool stopped_ = false;
    bool ctrlZ_ = false;
};

} // namespace BayesU
