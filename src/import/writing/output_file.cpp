/*
 * Writes an output so that a regular target is either left as it was or replaced whole. The
 * constructor settles where the path leads and picks a route: standard output and special files
 * are written directly, while a regular or absent target gets a temporary file beside it. Write
 * and WriteAt fill whichever descriptor was chosen. Commit has to come last: it closes the
 * descriptor and renames the temporary file over the target. An object destroyed before that
 * unlinks the temporary file, and an empty temporary_ marks the direct route.
 */
#include "output_file.h"

#include "table_input.h"
#include "temporary_files.h"

#include <cerrno>
#include <cstdio>
#include <random>
#include <system_error>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace TableImport {

namespace {

constexpr int kMostLinks = 40;

std::string reason(int code) {
    return std::generic_category().message(code);
}

// Gives a folder that can be joined with a name: "a/b.txt" gives "a", a bare "b.txt" gives ".",
// and "/b.txt" gives "/", where cutting at the slash would leave nothing.
std::string folderOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    if (slash == std::string::npos) {
        return ".";
    }
    return slash == 0 ? "/" : path.substr(0, slash);
}

std::string nameOf(const std::string& path) {
    const std::size_t slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

// The path with every symbolic link along the last part followed; a link to nothing gives the
// path it points to, which is then created.
std::string followLinks(const std::string& path) {
    std::string at = path;
    for (int hops = 0;; ++hops) {
        struct stat status {};
        if (::lstat(at.c_str(), &status) != 0) {
            if (errno == ENOENT) {
                return at;
            }
            throw IoError(path, reason(errno), IoError::TAction::Write);
        }
        if (!S_ISLNK(status.st_mode)) {
            return at;
        }
        // Forty links are followed and a forty-first throws, so links that point at each other end
        // in ELOOP instead of looping for good.
        if (hops == kMostLinks) {
            throw IoError(path, reason(ELOOP), IoError::TAction::Write);
        }
        // Some file systems report a link's size as 0, hence the 255. readlink adds no terminator,
        // so the string below is built from the size it returns.
        std::vector<char> target(
            static_cast<std::size_t>(status.st_size > 0 ? status.st_size : 255) + 1);
        const ssize_t size = ::readlink(at.c_str(), target.data(), target.size());
        if (size < 0) {
            throw IoError(path, reason(errno), IoError::TAction::Write);
        }
        const std::string link(target.data(), static_cast<std::size_t>(size));
        // A relative link counts from the folder that holds it: "out/latest" pointing to "runs/a"
        // leads to "out/runs/a".
        at = link.starts_with('/') ? link : folderOf(at) + "/" + link;
    }
}

} // namespace

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    if (path_ == "-") { // standard output
        descriptor_ = STDOUT_FILENO;
        ownDescriptor_ = false;
        return;
    }
    target_ = followLinks(path_);
    struct stat status {};
    if (::stat(target_.c_str(), &status) != 0) {
        if (errno != ENOENT) {
            throw IoError(path_, reason(errno), IoError::TAction::Write);
        }
        openTemporary();
        return;
    }
    if (S_ISDIR(status.st_mode)) {
        throw IoError(path_, reason(EISDIR), IoError::TAction::Write);
    }
    if (!S_ISREG(status.st_mode)) {
        descriptor_ = ::open(target_.c_str(), O_WRONLY | O_CLOEXEC);
        if (descriptor_ < 0) {
            throw IoError(path_, reason(errno), IoError::TAction::Write);
        }
        return;
    }
    replaces_ = true;
    // Keeps the permission, set-id and sticky bits and drops the file type; Commit puts them on
    // the new file.
    mode_ = status.st_mode & 07777;
    owner_ = status.st_uid;
    group_ = status.st_gid;
    openTemporary();
}

void OutputFile::openTemporary() {
    // Beside the target, so that the rename stays on one file system; a name of our own
    // making, so that it never meets another import's.
    const std::string stem = folderOf(target_) + "/." + nameOf(target_) + ".";
    std::random_device random;
    for (int attempt = 0; attempt < 100; ++attempt) {
        char suffix[16];
        // For "out/a.txt" the candidate looks like "out/.a.txt.0012ab3f.tmp". O_EXCL makes a taken
        // name fail with EEXIST, the one error that leads to another try.
        std::snprintf(suffix, sizeof suffix, "%08x.tmp", random());
        const std::string candidate = stem + suffix;
        const int descriptor =
            ::open(candidate.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (descriptor >= 0) {
            descriptor_ = descriptor;
            temporary_ = candidate;
            RegisterTemporaryFile(temporary_);
            return;
        }
        if (errno != EEXIST) {
            throw IoError(path_, reason(errno), IoError::TAction::Write);
        }
    }
    throw IoError(path_, reason(EEXIST), IoError::TAction::Write);
}

OutputFile::~OutputFile() {
    if (descriptor_ >= 0 && ownDescriptor_) {
        ::close(descriptor_);
    }
    if (!temporary_.empty()) {
        ::unlink(temporary_.c_str());
        ForgetTemporaryFile(temporary_);
    }
}

void OutputFile::Write(std::string_view bytes) {
    // A write may take fewer bytes than asked: if 4 of 10 go out, the next turn sends the other 6.
    while (!bytes.empty()) {
        const ssize_t written = ::write(descriptor_, bytes.data(), bytes.size());
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(path_, reason(errno), IoError::TAction::Write);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
    }
}

void OutputFile::WriteAt(std::uint64_t offset, std::string_view bytes) {
    while (!bytes.empty()) {
        // pwrite leaves the descriptor's shared position alone, so pieces written at the same time
        // do not shift one another; the offset has to advance by hand after a short write.
        const ssize_t written =
            ::pwrite(descriptor_, bytes.data(), bytes.size(), static_cast<off_t>(offset));
        if (written < 0) {
            if (errno == EINTR) {
                continue;
            }
            throw IoError(path_, reason(errno), IoError::TAction::Write);
        }
        bytes.remove_prefix(static_cast<std::size_t>(written));
        offset += static_cast<std::uint64_t>(written);
    }
}

void OutputFile::Commit() {
    if (replaces_) {
        if (::fchmod(descriptor_, mode_) != 0) {
            throw IoError(path_, reason(errno), IoError::TAction::Write);
        }
        // Only a privileged user may give a file away; the group may be kept where we belong
        // to it. Neither failing is a reason to keep the collection back.
        if (::fchown(descriptor_, owner_, group_) != 0) {
            [[maybe_unused]] const int ignored =
                ::fchown(descriptor_, static_cast<uid_t>(-1), group_);
        }
    }
    const int descriptor = descriptor_;
    // Cleared before close is called, so that the destructor does not close the same number again
    // when close reports an error.
    descriptor_ = -1;
    if (ownDescriptor_ && ::close(descriptor) != 0) {
        throw IoError(path_, reason(errno), IoError::TAction::Write);
    }
    if (temporary_.empty()) {
        return;
    }
    if (::rename(temporary_.c_str(), target_.c_str()) != 0) {
        throw IoError(path_, reason(errno), IoError::TAction::Write);
    }
    // After the rename the temporary name stands for nothing, and clearing it keeps the destructor
    // from unlinking it.
    ForgetTemporaryFile(temporary_);
    temporary_.clear();
}

} // namespace TableImport
