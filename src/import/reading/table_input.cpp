#include "table_input.h"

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

constexpr std::size_t kCopyChunk = std::size_t{1} << 20;
constexpr std::size_t kHeadChunk = std::size_t{64} << 10;

std::string reason(int code) {
    return std::generic_category().message(code);
}

std::string lowerAscii(std::string_view text) {
    std::string out(text);
    for (char& c : out) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    return out;
}

} // namespace

std::string IoErrorText(const IoError& error) {
    return error.path() + ": " + error.reason();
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
    if (source.Path == kStandardInput) {
        adoptStream(STDIN_FILENO, readTwice);
        return;
    }
    openPath(source.Path, readTwice);
}

TTableBytes::~TTableBytes() {
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

void TTableBytes::openPath(const std::string& path, bool readTwice) {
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
    // A regular file given as standard input is read in place, from where it stands.
    const off_t at = ::lseek(descriptor, 0, SEEK_CUR);
    if (S_ISREG(status.st_mode) && at >= 0 && at <= status.st_size) {
        source_ = std::make_unique<BayesU::TDescriptorSource>(descriptor, name_);
        size_ = source_->Size();
        return;
    }
    if (readTwice) {
        spool(descriptor);
        return;
    }
    seekable_ = false;
    source_ = std::make_unique<BayesU::TDescriptorSource>(descriptor, name_);
}

void TTableBytes::spool(int from) {
    const std::string folder = TemporaryFolder();
    const int copy = OpenUnnamedFile(folder);
    if (copy < 0) {
        throw IoError(folder, reason(errno), IoError::TAction::Write);
    }
    // The stream's own descriptor is closed once it is copied; the copy's stays open.
    const int stream = descriptor_;
    descriptor_ = copy;
    const BayesU::TDescriptorSource input(from, name_);
    std::uint64_t copied = 0;
    input.Read(0, UINT64_MAX, kCopyChunk, [&](std::string_view bytes) {
        while (!bytes.empty()) {
            const ssize_t written = ::write(copy, bytes.data(), bytes.size());
            if (written < 0) {
                if (errno == EINTR) {
                    continue;
                }
                throw IoError(folder, "cannot keep a copy of " + name_ + ": " + reason(errno),
                              IoError::TAction::Write);
            }
            bytes.remove_prefix(static_cast<std::size_t>(written));
            copied += static_cast<std::uint64_t>(written);
        }
        return true;
    });
    if (stream >= 0) {
        ::close(stream);
    }
    // The copy is read from its start, as a regular file.
    if (::lseek(copy, 0, SEEK_SET) != 0) {
        throw IoError(folder, "cannot read the copy of " + name_ + ": " + reason(errno));
    }
    source_ = std::make_unique<BayesU::TDescriptorSource>(copy, name_);
    size_ = source_->Size();
    if (size_ != copied) {
        throw IoError(folder, "cannot read the copy of " + name_ + ": it is cut short");
    }
}

void TTableBytes::Read(std::uint64_t begin, std::uint64_t end, std::size_t chunk,
                       const std::function<bool(std::string_view)>& feed) const {
    if (begin >= end || !source_) {
        return;
    }
    if (seekable_) {
        source_->Read(begin, end, chunk, feed);
        return;
    }
    if (begin != streamed_) {
        throw std::logic_error("a stream is read once, in order");
    }
    // The first bytes of a stream were taken to tell its format; they come first.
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
    source_->Read(begin, end, chunk, [&](std::string_view bytes) {
        streamed_ += bytes.size();
        return feed(bytes);
    });
}

TTableFormat TTableBytes::DetectFormat() const {
    if (lowerAscii(name_).ends_with(".arff")) {
        return TTableFormat::Arff;
    }
    std::string start;
    const auto decide = [&start]() -> std::optional<TTableFormat> {
        std::string_view text(start);
        if (text.starts_with("\xEF\xBB\xBF")) {
            text.remove_prefix(3);
        }
        const auto first = text.find_first_not_of(" \t\r\n");
        if (first == std::string_view::npos) {
            return std::nullopt;
        }
        return text[first] == '%' || text[first] == '@' ? TTableFormat::Arff : TTableFormat::Csv;
    };
    if (!seekable_) {
        // The bytes looked at are kept, to be handed out again when the table is read.
        if (streamed_ != 0) {
            throw std::logic_error("the format of a stream is told before it is read");
        }
        source_->Read(head_.size(), UINT64_MAX, kHeadChunk, [&](std::string_view bytes) {
            head_.append(bytes);
            start = head_;
            return !decide();
        });
        start = head_;
        return decide().value_or(TTableFormat::Csv);
    }
    std::optional<TTableFormat> format;
    Read(0, size_, kHeadChunk, [&](std::string_view bytes) {
        start.append(bytes);
        format = decide();
        return !format;
    });
    return format.value_or(TTableFormat::Csv);
}

} // namespace TableImport
