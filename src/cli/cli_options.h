#pragma once

#include "score_options.h"

#include <optional>
#include <string>
#include <vector>

namespace ScoreCli {

enum class OutputFormat { Text, Csv, Json };

// One --choose or --rate, in the order given: a later one for the same value set wins.
struct ChoiceOption {
    enum class Kind { Choose, Rate } kind;
    std::string name;
    std::string value; // the value's text, or the rating "0", "1" or "2"
};

struct Options {
    std::string file;
    std::vector<ChoiceOption> choices;
    OutputFormat format = OutputFormat::Text;
    bool counts = false;
    bool shares = false;         // a "Share" column after "Probability"
    bool explain = false;        // the factors in words instead of the table
    std::string explainResult;   // only this result's, when not empty
    bool selfCheck = false;      // the leave-one-out instead of the table
    std::string classify;        // --classify: the table whose rows to judge, "-" for stdin
    std::string evaluate;        // --evaluate: the table whose rows to judge and count
    std::string actual;          // --actual: the table's column of actual results
    bool products = false;       // --products: every result's product in each row
    bool noHeader = false;       // --no-header: the rows of --classify without the header line
    BayesU::TScoreOptions score; // --prior and --smoothing ALPHA
    bool help = false;
    bool version = false;
};

// Parses the arguments after the program name. On a usage error returns nothing and says why
// in error.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error);

extern const char* const kUsage;
// What --version prints: the program, the project it belongs to and the version.
extern const char* const kVersionLine;

} // namespace ScoreCli
