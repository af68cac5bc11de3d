/*
 * A stream buffer that collects output in memory and passes it on with write(). Small pieces are
 * copied into the buffer; a full buffer, a flush or a large piece drains it. The first lasting
 * error is kept in error_ and stops all later writes. Flush before destroying the object, since
 * its destructor writes nothing.
 */
#include "descriptor_output.h"

#include <cerrno>
#include <cstring>
#include <unistd.h>

namespace ScoreCli {

namespace {

constexpr std::size_t kBufferBytes = std::size_t{64} << 10;

} // namespace

DescriptorOutput::DescriptorOutput(int descriptor)
    : descriptor_(descriptor), buffer_(kBufferBytes) {
    setp(buffer_.data(), buffer_.data() + buffer_.size());
}

bool DescriptorOutput::writeAll(const char* bytes, std::size_t count) {
    while (count > 0 && error_ == 0) {
        // write() may take only part: of 100 bytes it may accept 60, and the next round sends the
        // other 40. An interrupted call is simply repeated.
        const ssize_t written = ::write(descriptor_, bytes, count);
        if (written < 0) {
            if (errno != EINTR) {
                error_ = errno;
            }
            continue;
        }
        bytes += written;
        count -= static_cast<std::size_t>(written);
    }
    return error_ == 0;
}

bool DescriptorOutput::drain() {
    const auto pending = static_cast<std::size_t>(pptr() - pbase());
    // Resetting the pointers leaves the bytes in place for writeAll.
    setp(buffer_.data(), buffer_.data() + buffer_.size());
    return writeAll(buffer_.data(), pending);
}

DescriptorOutput::int_type DescriptorOutput::overflow(int_type c) {
    if (!drain()) {
        return traits_type::eof();
    }
    if (!traits_type::eq_int_type(c, traits_type::eof())) {
        *pptr() = traits_type::to_char_type(c);
        pbump(1);
    }
    return traits_type::not_eof(c);
}

std::streamsize DescriptorOutput::xsputn(const char* bytes, std::streamsize count) {
    const auto size = static_cast<std::size_t>(count);
    if (size <= static_cast<std::size_t>(epptr() - pptr())) {
        std::memcpy(pptr(), bytes, size);
        pbump(static_cast<int>(size));
        return count;
    }
    // More than the room left: what is buffered first, then these bytes as they are.
    if (!drain() || !writeAll(bytes, size)) {
        return 0;
    }
    return count;
}

int DescriptorOutput::sync() {
    return drain() ? 0 : -1;
}

} // namespace ScoreCli
