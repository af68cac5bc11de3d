#pragma once

#include "table_scan.h"

#include <optional>
#include <string>
#include <vector>

namespace ImportCli {

struct Options {
    std::string Table;  // "-": standard input
    std::string Output; // empty: beside the table (standard output for "-"); "-": standard output
    TableImport::TImportOptions Import;
    bool Help = false;
    bool Version = false;
};

// Parses the arguments after the program name. On a usage error returns nothing and says why
// in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;
extern const char* const kVersionLine;

} // namespace ImportCli
