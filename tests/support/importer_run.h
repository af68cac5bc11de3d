#pragma once

// A run of tessaro-import in the test's own process, with what it wrote.

#include "importer.h"

#include <sstream>
#include <string>
#include <vector>

namespace TestSupport {

struct ImporterRun {
    int Code = 0;
    std::string Out;
    std::string Err;
};

// Runs the importer over Args (those after the program name), without a progress display.
inline ImporterRun Import(const std::vector<std::string>& args) {
    std::ostringstream out;
    std::ostringstream err;
    const int code = ImportCli::RunImporter(args, out, err);
    return {code, out.str(), err.str()};
}

} // namespace TestSupport
