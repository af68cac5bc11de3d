/*
 * Writes to a part file beside the target and renames it on Commit. A non-null file_ means the
 * part is still open and uncommitted, which is when the destructor removes it.
 */
#include "output_file.h"

#include "table_source.h"

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>

namespace TableImport {

OutputFile::OutputFile(std::string path) : path_(std::move(path)) {
    // "x": never reuse a file that is already there, such as another import's part.
    for (int attempt = 0; attempt < 100 && file_ == nullptr; ++attempt) {
        // For "out" the names tried are out.part, out.part1 and so on to out.part99.
        partPath_ = path_ + ".part" + (attempt == 0 ? "" : std::to_string(attempt));
        file_ = std::fopen(partPath_.c_str(), "wbx");
        if (file_ == nullptr && errno != EEXIST) {
            break;
        }
    }
    if (file_ == nullptr) {
        throw IoError(path_, std::strerror(errno));
    }
}

OutputFile::~OutputFile() {
    if (file_ != nullptr) {
        std::fclose(file_);
        std::remove(partPath_.c_str());
    }
}

void OutputFile::Write(std::string_view bytes) {
    if (std::fwrite(bytes.data(), 1, bytes.size(), file_) != bytes.size()) {
        throw IoError(path_, std::strerror(errno));
    }
}

void OutputFile::Commit() {
    std::FILE* file = file_;
    // Cleared first, so that the destructor does not close the file a second time.
    file_ = nullptr;
    if (std::fclose(file) != 0) {
        // Saved because remove may change errno. Closing flushes buffered bytes, so a write can
        // still fail here.
        const int error = errno;
        std::remove(partPath_.c_str());
        throw IoError(path_, std::strerror(error));
    }
    std::error_code error;
    std::filesystem::rename(partPath_, path_, error);
    if (error) {
        std::remove(partPath_.c_str());
        throw IoError(path_, error.message());
    }
}

} // namespace TableImport
