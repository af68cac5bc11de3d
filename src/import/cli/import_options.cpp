#include "import_options.h"

#include <string_view>

namespace ImportCli {

const char* const kUsage =
    "usage: tessaro-import TABLE [--result COLUMN] [--output FILE] [--separator SEP]\n"
    "                      [--skip-column NAME]...\n"
    "\n"
    "Turns a CSV or ARFF table into a collection file: one case per row, the results from\n"
    "the last column. Rows with a missing value are left out.\n"
    "\n"
    "  --result COLUMN       take the results from COLUMN (letter case ignored)\n"
    "  --output FILE         write FILE (\"-\" for standard output); by default the table's\n"
    "                        name with the extension .tessaro, beside it\n"
    "  --separator SEP       the CSV separator: \",\", \";\" or \"tab\" (detected from the\n"
    "                        header line otherwise)\n"
    "  --skip-column NAME    leave the column NAME out (may be given more than once)\n"
    "  --help                print this help\n"
    "\n"
    "Exit status: 0 ok, 1 the table cannot be imported, 64 usage error, 74 input/output\n"
    "error.\n";

namespace {

bool isOption(std::string_view arg, std::string_view name) {
    return arg == name ||
           (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

// "--name VALUE" or "--name=VALUE"; advances i past what it takes.
std::optional<std::string> takeValue(const std::vector<std::string>& args, std::size_t& i,
                                     std::string_view name, std::string& error) {
    const std::string& arg = args[i];
    if (arg.size() > name.size()) {
        return arg.substr(name.size() + 1);
    }
    if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
    }
    return args[++i];
}

std::optional<char> separatorFrom(const std::string& text) {
    if (text == "," || text == ";") {
        return text[0];
    }
    if (text == "tab" || text == "\\t" || text == "\t") {
        return '\t';
    }
    return std::nullopt;
}

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    bool haveTable = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        if (optionsEnded || arg.empty() || arg[0] != '-') {
            if (haveTable) {
                error = "only one TABLE may be given";
                return std::nullopt;
            }
            options.Table = arg;
            haveTable = true;
            continue;
        }
        if (arg == "--") {
            optionsEnded = true;
            continue;
        }
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
            continue;
        }
        std::string_view name;
        for (const std::string_view known :
             {"--result", "--output", "--separator", "--skip-column"}) {
            if (isOption(arg, known)) {
                name = known;
            }
        }
        if (name.empty()) {
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
        const auto value = takeValue(args, i, name, error);
        if (!value) {
            return std::nullopt;
        }
        if (name == "--result") {
            if (value->empty()) {
                error = "--result needs a column name";
                return std::nullopt;
            }
            options.ResultColumn = *value;
        } else if (name == "--output") {
            if (value->empty()) {
                error = "--output needs a file name";
                return std::nullopt;
            }
            options.Output = *value;
        } else if (name == "--separator") {
            const auto separator = separatorFrom(*value);
            if (!separator) {
                error = "the separator is \",\", \";\" or \"tab\", not \"" + *value + "\"";
                return std::nullopt;
            }
            options.Separator = *separator;
        } else {
            options.SkipColumns.push_back(*value);
        }
    }
    if (!options.Help && !haveTable) {
        error = "no TABLE given";
        return std::nullopt;
    }
    return options;
}

} // namespace ImportCli
