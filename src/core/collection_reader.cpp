/*
 * Wraps a file or bytes in memory as a byte source and leaves the parsing to ReadPieces, after
 * LoadCollection has turned away paths that are not regular files.
 */
#include "collection_reader.h"

#include "collection_pieces.h"

#include <filesystem>
#include <system_error>

namespace BayesU {

namespace {

bool refuse(TProblem* Problem, std::string_view reason) {
    if (Problem != nullptr) {
        Problem->Line = 0;
        Problem->Reason = reason;
    }
    return false;
}

} // namespace

bool LoadCollection(const std::string& FileName, TCompactCollection& Compact, TProblem* Problem) {
    // Emptied before the path checks, so a refused path leaves no earlier collection behind.
    Compact = TCompactCollection();
    if (Problem != nullptr) {
        *Problem = {};
    }
    // Only a regular file is opened: a FIFO or a device could block or never end.
    std::error_code error;
    const auto status = std::filesystem::status(FileName, error);
    if (!std::filesystem::exists(status)) {
        return refuse(Problem, "no such file");
    }
    if (std::filesystem::is_directory(status)) {
        return refuse(Problem, "is a directory");
    }
    if (!std::filesystem::is_regular_file(status)) {
        return refuse(Problem, "not a regular file");
    }
    // On an error file_size returns the largest uintmax_t, which must not pass as a size.
    std::uintmax_t size = std::filesystem::file_size(FileName, error);
    if (error) {
        size = 0;
    }
    return ReadPieces(TFileSource(FileName, size), Compact, Problem);
}

bool ReadCollection(std::string_view Bytes, TCompactCollection& Compact, TProblem* Problem) {
    return ReadPieces(TMemorySource(Bytes), Compact, Problem);
}

} // namespace BayesU
