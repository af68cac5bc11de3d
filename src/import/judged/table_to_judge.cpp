#include "table_to_judge.h"

#include "table_row_source.h"

#include <cerrno>
#include <string>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TableImport {

namespace {

using BayesU::IoError;
using BayesU::TByteSource;

constexpr std::size_t kHeadBytes = 4096;

std::string reason(int code) {
    return std::generic_category().message(code);
}

// The first bytes waiting in a pipe, left in it: tee copies them into a pipe of our own. Empty
// when the descriptor is no pipe (a terminal), which then counts as a table.
std::string PeekPipe(int descriptor) {
    int ends[2];
    if (::pipe2(ends, O_CLOEXEC) != 0) {
        return {};
    }
    std::string head;
    const ssize_t copied = ::tee(descriptor, ends[1], kHeadBytes, 0);
    if (copied > 0) {
        head.resize(static_cast<std::size_t>(copied));
        const ssize_t got = ::read(ends[0], head.data(), head.size());
        head.resize(got > 0 ? static_cast<std::size_t>(got) : 0);
    }
    ::close(ends[0]);
    ::close(ends[1]);
    return head;
}

std::string ReadHead(const TByteSource& source) {
    std::string head;
    source.Read(0, kHeadBytes, kHeadBytes, [&head](std::string_view bytes) {
        head.append(bytes);
        return head.size() < kHeadBytes;
    });
    return head;
}

} // namespace

TTableKind KindOfHead(std::string_view head) {
    if (head.starts_with("\xEF\xBB\xBF")) {
        head.remove_prefix(3);
    }
    const std::size_t first = head.find_first_not_of(" \t\r\n");
    if (first == std::string_view::npos) {
        return TTableKind::Table;
    }
    head.remove_prefix(first);
    return head.starts_with("{") || head.starts_with("//") ? TTableKind::Collection
                                                           : TTableKind::Table;
}

TTableToJudge::TTableToJudge(const std::string& path) {
    int descriptor = STDIN_FILENO;
    if (path != "-") {
        descriptor = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
        if (descriptor < 0) {
            throw IoError(path, reason(errno));
        }
        descriptor_ = descriptor;
    }
    // A constructor that throws runs no destructor: the descriptor is closed here.
    auto refuse = [this, &path](int code) {
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
        throw IoError(path, reason(code));
    };
    struct stat status {};
    if (::fstat(descriptor, &status) != 0) {
        refuse(errno);
    }
    if (S_ISDIR(status.st_mode)) {
        refuse(EISDIR);
    }
    try {
        bytes_ = std::make_unique<BayesU::TDescriptorSource>(descriptor, path);
        const std::string head = S_ISREG(status.st_mode) ? ReadHead(*bytes_) : PeekPipe(descriptor);
        kind_ = KindOfHead(head);
        if (kind_ == TTableKind::Collection) {
            rows_ = std::make_unique<BayesU::TCollectionRows>(*bytes_);
            return;
        }
        // The table reader reads from the start, by its path or the standard input, which the
        // look at the first bytes left as it was.
        rows_ = std::make_unique<TTableRows>(TTableSource{path, {}});
    } catch (...) {
        rows_.reset();
        bytes_.reset();
        if (descriptor_ >= 0) {
            ::close(descriptor_);
            descriptor_ = -1;
        }
        throw;
    }
}

TTableToJudge::~TTableToJudge() {
    rows_.reset();
    bytes_.reset();
    if (descriptor_ >= 0) {
        ::close(descriptor_);
    }
}

} // namespace TableImport
