#include "importer.h"

#include <iostream>

int main(int argc, char** argv) {
    std::ios::sync_with_stdio(false);
    const std::vector<std::string> args(argv + 1, argv + argc);
    int code = ImportCli::RunImporter(args, std::cout, std::cerr);
    std::cout.flush();
    if (!std::cout) {
        std::cerr << "tessaro-import: cannot write the output\n";
        code = ImportCli::InputOutputError;
    }
    return code;
}
