/*
 * Runs the importer over the command-line arguments and turns a failed write to standard output
 * into the input/output exit code.
 */
#include "importer.h"
#include "temporary_files.h"

#include <cerrno>
#include <iostream>
#include <system_error>

#include <unistd.h>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    TableImport::RemoveTemporaryFilesOnSignals();
    const std::vector<std::string> args(argv + 1, argv + argc);
    int code = ImportCli::RunImporter(args, std::cout, std::cerr, ::isatty(STDERR_FILENO) == 1);
    // Cleared so that a code found after the flush comes from the flush, not from some earlier
    // call.
    errno = 0;
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "tessaro-import: standard output: "
                  << (errno != 0 ? std::generic_category().message(errno)
                                 : std::string("cannot write"))
                  << '\n';
        code = ImportCli::InputOutputError;
    }
    return code;
}
