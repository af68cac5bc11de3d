#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace ImportCli {

// Exit codes of tessaro-import, the scorer's where they mean the same.
enum ExitCode : int {
    Ok = 0,
    NotImportable = 1,
    UsageError = 64,
    InputOutputError = 74,
};

// The whole run of tessaro-import over the arguments after the program name: the collection
// goes to its file (or to Out for "--output -"), messages go to Err. With Progress, a long
// import shows how far it has come on Err (a terminal). Returns the exit code.
int RunImporter(const std::vector<std::string>& args, std::ostream& out, std::ostream& err,
                bool progress = false);

} // namespace ImportCli
