#include "collection_reader.h"

#include "collection_pieces.h"

#include <cerrno>
#include <cstdint>
#include <system_error>

#include <sys/stat.h>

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

bool LoadCollection(const std::string& FileName, TCompactCollection& Compact, TProblem* Problem,
                    TCaseTally* Counted) {
    Compact = TCompactCollection();
    if (Problem != nullptr) {
        *Problem = {};
    }
    if (Counted != nullptr) {
        *Counted = TCaseTally();
    }
    // Only a regular file is opened: a FIFO or a device could block or never end. A path that
    // cannot be looked at for another reason than that it is not there (a loop of symbolic
    // links, a folder that may not be searched) is an input/output error with that reason.
    struct stat status {};
    if (::stat(FileName.c_str(), &status) != 0) {
        const int error = errno;
        if (error == ENOENT || error == ENOTDIR) {
            return refuse(Problem, "no such file");
        }
        throw IoError(FileName, std::generic_category().message(error));
    }
    if (S_ISDIR(status.st_mode)) {
        return refuse(Problem, "is a directory");
    }
    if (!S_ISREG(status.st_mode)) {
        return refuse(Problem, "not a regular file");
    }
    return ReadPieces(TFileSource(FileName, static_cast<std::uint64_t>(status.st_size)), Compact,
                      Problem, {}, Counted);
}

bool ReadCollection(std::string_view Bytes, TCompactCollection& Compact, TProblem* Problem,
                    TCaseTally* Counted) {
    return ReadPieces(TMemorySource(Bytes), Compact, Problem, {}, Counted);
}

} // namespace BayesU
