/*
 * Hands stretches of bytes to a callback, chunk by chunk, from memory, a file path or an open
 * descriptor. Files, and descriptors that stand on regular files, go through ReadAt, which names
 * its offset in each call and so needs no shared position; other descriptors are read as a stream.
 * A chunk from a file or descriptor lies in a buffer that the next read overwrites, so Feed must
 * copy what it wants to keep. Failures of the system are thrown as IoError with the system's own
 * words.
 */
#include "byte_source.h"

#include "problem.h"

#include <algorithm>
#include <cerrno>
#include <fcntl.h>
#include <memory>
#include <sys/stat.h>
#include <system_error>
#include <unistd.h>

namespace BayesU {

namespace {

// Must run straight after the failed call, before another one can change errno.
std::string systemReason() {
    const int code = errno;
    return code != 0 ? std::generic_category().message(code) : std::string("read error");
}

// Closes through a pointer to the descriptor's variable, so descriptor 0 is closed too: the
// pointer is not null even when the number is 0.
struct DescriptorCloser {
    void operator()(const int* descriptor) const noexcept { ::close(*descriptor); }
};

} // namespace

void TMemorySource::Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
                         const std::function<bool(std::string_view)>& Feed) const {
    // An End past the bytes is cut to their size: for 10 bytes and a Chunk of 4, Feed gets 4, 4
    // and 2. Chunk must be at least 1, or the loop would not advance.
    End = std::min<std::uint64_t>(End, bytes_.size());
    for (std::uint64_t at = Begin; at < End;) {
        const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, End - at));
        if (!Feed(bytes_.substr(static_cast<std::size_t>(at), size))) {
            return;
        }
        at += size;
    }
}

namespace {

// Bytes [Begin, End) of an open file, from Start on, with pread: pieces read side by side
// share the descriptor without moving it.
void ReadAt(int descriptor, const std::string& name, std::uint64_t start, std::uint64_t begin,
            std::uint64_t end, std::size_t chunk,
            const std::function<bool(std::string_view)>& feed) {
    // Not filled with zeros first: the read fills what is used of it.
    const auto size = static_cast<std::size_t>(std::min<std::uint64_t>(chunk, end - begin));
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(size);
    for (std::uint64_t at = begin; at < end;) {
        const auto wanted = static_cast<std::size_t>(std::min<std::uint64_t>(size, end - at));
        // May return fewer bytes than wanted; at moves by what came, and the next round asks for
        // the rest.
        const ssize_t count =
            ::pread(descriptor, buffer.get(), wanted, static_cast<off_t>(start + at));
        if (count < 0) {
            // A signal interrupted the call before it read anything, so the same place is asked
            // for again.
            if (errno == EINTR) {
                continue;
            }
            throw IoError(name, systemReason());
        }
        // A file that shrank ends where it ends now.
        if (count == 0 || !feed(std::string_view(buffer.get(), static_cast<std::size_t>(count)))) {
            return;
        }
        at += static_cast<std::uint64_t>(count);
    }
}

} // namespace

void TFileSource::Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
                       const std::function<bool(std::string_view)>& Feed) const {
    // An empty stretch opens nothing, so it reports no error even for a path that does not exist.
    if (Begin >= End) {
        return;
    }
    errno = 0;
    const int descriptor = ::open(path_.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw IoError(path_, systemReason());
    }
    const std::unique_ptr<const int, DescriptorCloser> closer(&descriptor);
    ReadAt(descriptor, path_, 0, Begin, End, Chunk, Feed);
}

TDescriptorSource::TDescriptorSource(int descriptor, std::string name)
    : descriptor_(descriptor), name_(std::move(name)) {
    struct stat status {};
    if (::fstat(descriptor, &status) == 0 && S_ISREG(status.st_mode)) {
        // Moving by 0 from the current place only tells where it is. In a file of 100 bytes read
        // up to 30, start_ is 30 and size_ 70, and Begin 0 means byte 30.
        const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
        if (at >= 0 && at <= status.st_size) {
            seekable_ = true;
            start_ = static_cast<std::uint64_t>(at);
            size_ = static_cast<std::uint64_t>(status.st_size - at);
        }
    }
}

void TDescriptorSource::Read(std::uint64_t Begin, std::uint64_t End, std::size_t Chunk,
                             const std::function<bool(std::string_view)>& Feed) const {
    if (Begin >= End) {
        return;
    }
    if (seekable_) {
        ReadAt(descriptor_, name_, start_, Begin, End, Chunk, Feed);
        return;
    }
    // A stream goes by once: its reader starts at the beginning and asks for no other piece.
    const std::unique_ptr<char[]> buffer = std::make_unique_for_overwrite<char[]>(Chunk);
    // Here at only counts what has gone by, since a stream cannot be placed at Begin. Size is 0
    // for a stream, so the caller must give an End beyond it, and the read that returns 0 bytes
    // ends the loop.
    for (std::uint64_t at = Begin; at < End;) {
        const ssize_t count =
            ::read(descriptor_, buffer.get(),
                   static_cast<std::size_t>(std::min<std::uint64_t>(Chunk, End - at)));
        if (count < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(name_, systemReason());
        }
        if (count == 0 || !Feed(std::string_view(buffer.get(), static_cast<std::size_t>(count)))) {
            return;
        }
        at += static_cast<std::uint64_t>(count);
    }
}

} // namespace BayesU
