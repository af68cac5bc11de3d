#pragma once

#include <optional>
#include <string>
#include <vector>

namespace ImportCli {

struct Options {
    std::string Table;
    std::string ResultColumn; // empty: the last column
    std::string Output;       // empty: beside the table; "-": standard output
    char Separator = 0;       // 0: detected
    std::vector<std::string> SkipColumns;
    bool Help = false;
};

// Parses the arguments after the program name. On a usage error returns nothing and says why
// in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;

} // namespace ImportCli
