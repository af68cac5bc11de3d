#pragma once

// Where a test finds the source tree's files and the programs it starts: by paths relative to
// its own program's folder, which CMake works out (TESSARO_SOURCE_FROM_TEST and the like).
// They are the same in every checkout, so no compile holds the checkout's own folder and the
// compiler cache serves a fresh checkout at another path from what an earlier one compiled.

#include <filesystem>
#include <string>

namespace TestSupport {

// Relative, from the folder of the running test program, as an absolute path.
inline std::string FromTestProgram(const std::string& relative) {
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe");
    std::filesystem::path path = (program.parent_path() / relative).lexically_normal();
    if (path.filename().empty()) {
        path = path.parent_path(); // "tree/" without its last separator
    }
    return path.string();
}

#ifdef TESSARO_SOURCE_FROM_TEST
// The top of the source tree, without a separator at its end.
inline std::string SourceDir() {
    return FromTestProgram(TESSARO_SOURCE_FROM_TEST);
}
#endif

} // namespace TestSupport
