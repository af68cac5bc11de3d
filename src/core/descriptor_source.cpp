/*
 * Hands a byte range of an open descriptor to a callback piece by piece, at explicit offsets when
 * it can seek and as a plain stream otherwise. For a stream, streamed_ carries the position from
 * one Read to the next, so each call must begin where the last one stopped.
 */
#include "descriptor_source.h"

#include <algorithm>
#include <cerrno>
#include <stdexcept>
#include <system_error>
#include <vector>

#include <unistd.h>

namespace BayesU {

namespace {

std::string systemReason(int code) {
    return code != 0 ? std::generic_category().message(code) : std::string("read error");
}

} // namespace

std::uint64_t TDescriptorSource::Size() const {
    return seekable_ ? size_ : streamed_;
}

void TDescriptorSource::Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
                             const std::function<bool(std::string_view)>& Feed) const {
    if (!seekable_ && Begin != streamed_) {
        throw std::logic_error("a stream is read once, in order");
    }
    if (Begin >= End) {
        return;
    }
    std::vector<char> buffer(static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, End - Begin)));
    for (std::uint64_t at = Begin; at < End;) {
        const auto wanted =
            static_cast<std::size_t>(std::min<std::uint64_t>(buffer.size(), End - at));
        const ssize_t count =
            seekable_ ? ::pread(descriptor_, buffer.data(), wanted, static_cast<off_t>(at))
                      : ::read(descriptor_, buffer.data(), wanted);
        if (count < 0) {
            // A signal came before any byte was read; the position is unchanged, so the same read
            // is simply repeated.
            if (errno == EINTR) {
                continue;
            }
            throw CollectionIoError(name_, systemReason(errno));
        }
        at += static_cast<std::uint64_t>(count);
        // Set before Feed runs, so these bytes count as read even when Feed stops the loop or
        // throws.
        if (!seekable_) {
            streamed_ = at;
        }
        // A count of 0 is the end of the data: Read then returns without an error, even short of
        // End, and Feed gets no empty piece.
        if (count == 0 || !Feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)))) {
            return;
        }
    }
}

} // namespace BayesU
