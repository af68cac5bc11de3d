/*
 * Rows gather in a memory buffer, and once EndRow finds a full block there, spill writes the whole
 * buffer to the file and starts it over. A block therefore ends where a row ends, and blocks_
 * keeps the sizes because the file holds no separators. Read goes through the blocks of the file
 * and then the rest in the buffer, which gives the order of adding.
 */
#include "row_codes.h"

#include "table_input.h"
#include "temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <system_error>

#include <unistd.h>

namespace TableImport {

namespace {

std::string reason(int code) {
    return std::generic_category().message(code);
}

} // namespace

RowCodes::~RowCodes() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

// A small table takes little room; past that the buffer gets room for a block and a row or
// two past it at once, so that it is moved once at most while the rows come in.
void RowCodes::grow(std::size_t room) {
    constexpr std::size_t kFirst = std::size_t{64} << 10;
    std::size_t size = buffer_.size();
    while (used_ + room > size) {
        size = size == 0 ? kFirst : size < kBlock ? kBlock + kBlock / 16 : 2 * size;
    }
    // The codes held so far are kept but may move, so a place from an earlier StartRow no longer
    // holds.
    buffer_.resize(size);
}

void RowCodes::spill() {
    if (descriptor_ < 0) {
        folder_ = TemporaryFolder();
        descriptor_ = OpenUnnamedFile(folder_);
        if (descriptor_ < 0) {
            throw IoError(folder_, "cannot keep the rows read: " + reason(errno),
                          IoError::TAction::Write);
        }
    }
    std::string_view rest(buffer_.data(), used_);
    while (!rest.empty()) {
        // A write may take fewer bytes than asked for; the loop goes on with the rest.
        const ssize_t written = ::write(descriptor_, rest.data(), rest.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(folder_, "cannot keep the rows read: " + reason(errno),
                          IoError::TAction::Write);
        }
        rest.remove_prefix(static_cast<std::size_t>(written));
    }
    blocks_.push_back(used_);
    used_ = 0;
}

void RowCodes::Read(const std::function<void(std::string_view)>& block) const {
    std::string read;
    off_t offset = 0;
    for (const std::size_t size : blocks_) {
        read.resize(size);
        std::size_t got = 0;
        while (got < size) {
            // Reading at an explicit offset leaves the file position, where spill appends,
            // untouched.
            const ssize_t count = ::pread(descriptor_, read.data() + got, size - got,
                                          offset + static_cast<off_t>(got));
            if (count < 0 && errno == EINTR) {
                continue;
            }
            // A count of 0 is the end of the file inside a block; errno says nothing then.
            if (count <= 0) {
                throw IoError(folder_, "cannot read the rows kept: " +
                                           (count < 0 ? reason(errno) : std::string("cut short")));
            }
            got += static_cast<std::size_t>(count);
        }
        offset += static_cast<off_t>(size);
        // The string is reused for the next block, so the view holds only during the call.
        block(read);
    }
    if (used_ != 0) {
        block(std::string_view(buffer_.data(), used_));
    }
}

} // namespace TableImport
