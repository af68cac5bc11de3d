#include "table_input.h"

#include "message_text.h"
#include "problem.h"
#include "temporary_files.h"

#include <algorithm>
#include <cerrno>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TableImport {

namespace {

std::string reason(int code) {
    return std::generic_category().message(code);
}

} // namespace

std::string IoErrorText(const IoError& error) {
    // A path or a reason may hold control characters, which must not reach a terminal as such.
    return BayesU::EscapedText(error.path()) + ": " + BayesU::EscapedText(error.reason());
}

std::string TableName(const TTableSource& source) {
    return !source.Bytes && source.Path == kStandardInput ? "standard input" : source.Path;
}

TTableBytes::TTableBytes(const TTableSource& source, bool readTwice) : name_(TableName(source)) {
    if (source.Bytes) {
        source_ = std::make_unique<BayesU::TMemorySource>(*source.Bytes);
        size_ = source.Bytes->size();
        return;
    }
    // A constructor that throws runs no destructor: what it opened is closed here.
    try {
        if (source.Path == kStandardInput) {
            adoptStream(STDIN_FILENO, readTwice);
        } else {
            openPath(source.Path, readTwice);
        }
    } catch (...) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
        }
        throw;
    }
}

TTableBytes::~TTableBytes() {
    if (copy_ >= 0) {
        ::close(copy_);
    }
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void TTableBytes::openPath(const std::string& path, bool readTwice) {
    // Not blocking on a FIFO that no writer holds open yet would leave it at an end of file
    // that is none; the open waits for the writer, as every reader of a FIFO does.
    const int descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (descriptor < 0) {
        throw IoError(path, reason(errno));
    }
    descriptor_ = descriptor;
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        throw IoError(path, reason(errno));
    }
    if (S_ISDIR(status.st_mode)) {
        throw IoError(path, reason(EISDIR));
    }
    if (S_ISREG(status.st_mode)) {
        // Read through the descriptor already open, so that what was checked is what is read.
        source_ = std::make_unique<BayesU::TDescriptorSource>(descriptor, path);
        size_ = source_->Size();
        return;
    }
    adoptStream(descriptor, readTwice);
}

void TTableBytes::adoptStream(int descriptor, bool readTwice) {
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        throw IoError(name_, reason(errno));
    }
    source_ = std::make_unique<BayesU::TDescriptorSource>(descriptor, name_);
    // A regular file given as standard input is read in place, from where it stands.
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    if (S_ISREG(status.st_mode) && at >= 0 && at <= status.st_size) {
        size_ = source_->Size();
        return;
    }
    seekable_ = false;
    if (readTwice) {
        folder_ = TemporaryFolder();
        copy_ = OpenUnnamedFile(folder_);
        if (copy_ < 0) {
            throw IoError(folder_, reason(errno), IoError::TAction::Write);
        }
    }
}

void TTableBytes::keep(std::string_view bytes) const {
    while (!bytes.empty()) {
        const ssize_t written =
            ::pwrite(copy_, bytes.data(), bytes.size(), static_cast<off_t>(copied_));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(folder_, "cannot keep a copy of " + name_ + ": " + reason(errno),
                          IoError::TAction::Write);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        copied_ += static_cast<std::uint64_t>(written);
    }
}

std::string TTableBytes::Head(std::size_t most) const {
    std::string head;
    const auto take = [&head, most](std::string_view bytes) {
        head.append(bytes.substr(0, most - head.size()));
        return head.size() < most;
    };
    if (seekable_ || copy_ >= 0) {
        if (copy_ >= 0 && copied_ < most && !ended_) {
            // What the look takes from the stream goes into the copy, to be read from there.
            source_->Read(0, most - copied_, most, [this](std::string_view bytes) {
                keep(bytes);
                return true;
            });
            ended_ = copied_ < most;
        }
        Read(0, most, most, take);
        return head;
    }
    if (streamed_ != 0) {
        throw std::logic_error("the head of a stream is looked at before it is read");
    }
    if (head_.size() < most && !ended_) {
        source_->Read(0, most - head_.size(), most, [this](std::string_view bytes) {
            head_.append(bytes);
            return true;
        });
        ended_ = head_.size() < most;
    }
    take(head_);
    return head;
}

void TTableBytes::Read(std::uint64_t begin, std::uint64_t end, std::size_t chunk,
                       const std::function<bool(std::string_view)>& feed) const {
    if (begin >= end || !source_) {
        return;
    }
    // Lone CRs become LFs on the way out, chunk by chunk: a CR always stands for itself.
    std::string lines;
    const std::function<bool(std::string_view)> toLines = [&](std::string_view bytes) {
        lines.assign(bytes);
        std::replace(lines.begin(), lines.end(), '\r', '\n');
        return feed(lines);
    };
    const std::function<bool(std::string_view)>& lined = crLines_ ? toLines : feed;
    std::uint64_t at = begin;
    const std::function<bool(std::string_view)> give = [&](std::string_view bytes) {
        at += bytes.size();
        // Readings side by side end in any order: the furthest end stays.
        std::uint64_t known = reached_.load(std::memory_order_relaxed);
        while (at > known &&
               !reached_.compare_exchange_weak(known, at, std::memory_order_relaxed)) {
        }
        return lined(bytes);
    };
    if (seekable_) {
        source_->Read(begin, end, chunk, give);
    } else if (copy_ >= 0) {
        readCopied(begin, end, chunk, give);
    } else {
        readStream(begin, end, chunk, give);
    }
}

void TTableBytes::readCopied(std::uint64_t begin, std::uint64_t end, std::size_t chunk,
                             const std::function<bool(std::string_view)>& feed) const {
    std::vector<char> buffer(chunk);
    std::uint64_t at = begin;
    while (at < end && at < copied_) {
        const auto wanted = static_cast<std::size_t>(
            std::min<std::uint64_t>(chunk, std::min<std::uint64_t>(end, copied_) - at));
        const ssize_t count = ::pread(copy_, buffer.data(), wanted, static_cast<off_t>(at));
        if (count < 0 && errno == EINTR) {
            continue;
        }
        if (count <= 0) {
            throw IoError(folder_, "cannot read the copy of " + name_ + ": " +
                                       (count < 0 ? reason(errno) : "it is cut short"));
        }
        at += static_cast<std::uint64_t>(count);
        if (!feed(std::string_view(buffer.data(), static_cast<std::size_t>(count)))) {
            return;
        }
    }
    if (at != copied_ && at < end && !ended_) {
        throw std::logic_error("a stream is read in order");
    }
    // The rest comes from the stream, into the copy on its way.
    bool goOn = true;
    while (goOn && at < end && !ended_) {
        std::uint64_t got = 0;
        source_->Read(0, std::min<std::uint64_t>(chunk, end - at), chunk,
                      [&](std::string_view bytes) {
                          keep(bytes);
                          got += bytes.size();
                          goOn = feed(bytes);
                          return goOn;
                      });
        ended_ = got == 0;
        at += got;
    }
}

void TTableBytes::readStream(std::uint64_t begin, std::uint64_t end, std::size_t chunk,
                             const std::function<bool(std::string_view)>& feed) const {
    if (begin != streamed_) {
        throw std::logic_error("a stream is read once, in order");
    }
    // The first bytes of a stream were taken to tell what it is; they come first.
    if (begin < head_.size()) {
        const std::string_view head =
            std::string_view(head_).substr(static_cast<std::size_t>(begin));
        const std::size_t handed =
            static_cast<std::size_t>(std::min<std::uint64_t>(head.size(), end - begin));
        for (std::size_t at = 0; at < handed; at += chunk) {
            const std::string_view piece = head.substr(at, std::min(chunk, handed - at));
            streamed_ += piece.size();
            if (!feed(piece)) {
                return;
            }
        }
        begin = streamed_;
        if (begin >= end) {
            return;
        }
    }
    if (ended_) {
        return;
    }
    source_->Read(begin, end, chunk, [&](std::string_view bytes) {
        streamed_ += bytes.size();
        return feed(bytes);
    });
}

} // namespace TableImport
