/*
 * Turns the command-line arguments into an Options value, or into an error text and no value.
 * ParseOptions walks the arguments once from left to right; the helpers that take an option's
 * value get the index by reference and move it past a value standing in an argument of its own.
 * What concerns one option alone is checked where it is read, while rules between options wait for
 * checkCombination after the loop, so the order of the options does not matter to them. The usage
 * and version texts are kept here too.
 */
#include "cli_options.h"

#include "text_rules.h"

#include <algorithm>
#include <string_view>

namespace ScoreCli {

// Nothing ties this text to the parser: a change to the option names, the ratings in takeChoice or
// the formats in takeFormat has to be repeated here by hand.
const char* const kUsage =
    "usage: tessaro-score FILE|- [--choose NAME=VALUE]... [--rate NAME=RATING]...\n"
    "                       [--prior] [--smoothing ALPHA] [--format text|csv|json]\n"
    "                       [--shares | --counts | --explain[=RESULT] | --self-check]\n"
    "       tessaro-score FILE|- [--rate NAME=RATING]... [--prior] [--smoothing ALPHA]\n"
    "                       [--format text|csv|json]\n"
    "                       (--classify TABLE|- [--products] [--no-header] |\n"
    "                        --evaluate TABLE|-) [--actual COLUMN]\n"
    "\n"
    "Loads a collection file (- for the standard input), checks it, counts it and prints\n"
    "the score table for the chosen values: by default the first value of every value set,\n"
    "rated 1. With --classify or --evaluate, judges every row of a table instead.\n"
    "\n"
    "  --choose NAME=VALUE   choose VALUE for the value set NAME (letter case ignored)\n"
    "  --rate NAME=RATING    rate the value set NAME 0 (left out), 1 or 2\n"
    "  --prior               multiply each result's product by its share of the cases\n"
    "  --smoothing ALPHA     make each factor rating * (count + ALPHA) / (cases + ALPHA *\n"
    "                        values of the value set); ALPHA from 0 to 1000, 1 for Laplace\n"
    "  --format FORMAT       text (default), csv or json\n"
    "  --shares              add each result's share of the sum of the products\n"
    "  --counts              print the counts of the knowledge base instead\n"
    "  --explain[=RESULT]    explain every rated factor in words instead, of every result\n"
    "                        or of RESULT only\n"
    "  --self-check          score every case with the others' counts and print how\n"
    "                        often the top result is the case's own, instead\n"
    "  --classify TABLE      judge every row of a CSV or ARFF table, or every case of a\n"
    "                        collection file, with the values of its columns named like\n"
    "                        value sets: one line per row with its prediction and share\n"
    "  --evaluate TABLE      judge every row and print how often the prediction is the\n"
    "                        actual result, with the confusion table\n"
    "  --actual COLUMN       the table's column of actual results (a collection file's are\n"
    "                        its cases' results; --evaluate takes the last column)\n"
    "  --products            with --classify: every result's product in each row\n"
    "  --no-header           with --classify: no header line\n"
    "  --help                print this help and exit\n"
    "  --version             print the version and exit\n"
    "\n"
    "Exit status: 0 ok, 1 not a correct collection file or a table that cannot be read\n"
    "as one, 2 not a semantically correct collection, 3 unknown value set, value, result\n"
    "or column, 64 usage error, 74 input/output error.\n";

// TESSARO_VERSION must be a macro that expands to a string literal, since the three pieces are
// joined at compile time.
const char* const kVersionLine = "tessaro-score (Tessaro) " TESSARO_VERSION "\n";

namespace {

// "--name VALUE" or "--name=VALUE"; advances i past what it takes.
std::optional<std::string> takeValue(const std::vector<std::string>& args, std::size_t& i,
                                     std::string_view name, std::string& error) {
    const std::string& arg = args[i];
    // For "--format=csv" the name has 8 characters, arg[8] is '=' and the value starts at 9,
    // "csv". "--format=" yields an empty text, not a missing value, so a caller that cannot use
    // one has to test for it.
    if (arg.size() > name.size() && arg[name.size()] == '=') {
        return arg.substr(name.size() + 1);
    }
    if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
    }
    // The next argument is taken whatever it looks like: "--format --prior" gives the value
    // "--prior". Moving i keeps the loop in ParseOptions from reading it again as an option.
    return args[++i];
}

// The character after the name has to be '=', so "--actually" does not pass for "--actual". The
// size is tested first, which keeps arg[name.size()] inside the text.
bool isOption(std::string_view arg, std::string_view name) {
    return arg == name || (arg.size() > name.size() && arg.substr(0, name.size()) == name &&
                           arg[name.size()] == '=');
}

std::optional<ChoiceOption> splitChoice(ChoiceOption::Kind kind, std::string_view option,
                                        const std::string& text, std::string& error) {
    // Only the first '=' separates, so a value may contain more of them: "a=b=c" is the name "a"
    // with the value "b=c". A name therefore cannot contain one. An empty name or value passes
    // here.
    const auto equals = text.find('=');
    if (equals == std::string::npos) {
        error = std::string(option) +
                " takes NAME=" + (kind == ChoiceOption::Kind::Rate ? "RATING" : "VALUE") +
                ", not \"" + text + "\"";
        return std::nullopt;
    }
    // Trimmed as the file's own texts are, so "--choose ' sky = clear '" works too.
    const std::string_view all(text);
    // The trimmed parts are views into text; they are copied into strings so that the result does
    // not depend on the caller's argument.
    return ChoiceOption{kind, std::string(BayesU::Trim(all.substr(0, equals))),
                        std::string(BayesU::Trim(all.substr(equals + 1)))};
}

// The options that judge a table, and those that go with them.
bool checkTableOptions(const Options& options, std::string& error) {
    // A non-empty text stands for a given option, which holds because ParseOptions turns down
    // empty values for these options.
    const bool classify = !options.classify.empty();
    const bool evaluate = !options.evaluate.empty();
    // The first rule broken gives the message, so the order of the branches decides which one is
    // shown when several apply. A branch that finds a fault only sets error and falls through to
    // the common return false; the last else is the one way to true.
    if (classify && evaluate) {
        error = "--classify and --evaluate exclude one another";
    } else if ((classify || evaluate) &&
               (options.counts || options.shares || options.explain || options.selfCheck)) {
        error = "--classify and --evaluate exclude --shares, --counts, --explain and --self-check";
    } else if ((classify || evaluate) &&
               std::any_of(options.choices.begin(), options.choices.end(),
                           [](const auto& c) { return c.kind == ChoiceOption::Kind::Choose; })) {
        error = "--choose makes no sense with --classify or --evaluate: each row gives the values";
    } else if (!classify && !evaluate && !options.actual.empty()) {
        error = "--actual goes with --classify or --evaluate";
    } else if (!classify && (options.products || options.noHeader)) {
        error =
            std::string(options.products ? "--products" : "--no-header") + " goes with --classify";
    } else if (options.file == "-" && (options.classify == "-" || options.evaluate == "-")) {
        // The standard input can be read through only once, so "-" may stand for one of the two.
        error = "the collection and the table cannot both be the standard input";
    } else {
        return true;
    }
    return false;
}

// The value of --choose NAME=VALUE or --rate NAME=RATING at args[i], which may be attached.
std::optional<ChoiceOption> takeChoice(const std::vector<std::string>& args, std::size_t& i,
                                       std::string& error) {
    // The caller has matched one of the two names already, so whatever is not --rate is --choose.
    const bool rate = isOption(args[i], "--rate");
    const std::string_view name = rate ? "--rate" : "--choose";
    const auto text = takeValue(args, i, name, error);
    if (!text) {
        return std::nullopt;
    }
    const auto kind = rate ? ChoiceOption::Kind::Rate : ChoiceOption::Kind::Choose;
    auto choice = splitChoice(kind, name, *text, error);
    // Compared as text after trimming: " 1 " is accepted, while "1.0", "01" and an empty rating
    // are not.
    if (choice && rate && choice->value != "0" && choice->value != "1" && choice->value != "2") {
        error = "a rating is 0, 1 or 2, not \"" + choice->value + "\"";
        return std::nullopt;
    }
    return choice;
}

std::optional<OutputFormat> takeFormat(const std::vector<std::string>& args, std::size_t& i,
                                       std::string& error) {
    const auto format = takeValue(args, i, "--format", error);
    if (!format) {
        return std::nullopt;
    }
    // The names are matched exactly, without trimming or folding case, so "CSV" is an unknown
    // format.
    if (*format == "text") {
        return OutputFormat::Text;
    }
    if (*format == "csv") {
        return OutputFormat::Csv;
    }
    if (*format == "json") {
        return OutputFormat::Json;
    }
    error = "unknown format \"" + *format + "\" (text, csv or json)";
    return std::nullopt;
}

// The options taken together: one kind of output at most, the table options where they go,
// and a FILE unless only help or the version is asked for.
bool checkCombination(const Options& options, bool haveFile, std::string& error) {
    // Each flag adds 0 or 1: --counts with --shares makes 2 and is refused, and one alone or none
    // passes.
    if (options.counts + options.shares + options.explain + options.selfCheck > 1) {
        error = "--shares, --counts, --explain and --self-check exclude one another";
        return false;
    }
    if (options.counts && !options.score.Plain()) {
        error = "--prior and --smoothing change the score, not the counts of --counts";
        return false;
    }
    if (!checkTableOptions(options, error)) {
        return false;
    }
    // Help and version excuse only the missing FILE. The rules above still apply to them, so
    // "--help --counts --shares" is an error.
    if (!options.help && !options.version && !haveFile) {
        error = "no FILE given";
        return false;
    }
    return true;
}

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    // Kept apart from options.file because an empty argument counts as a FILE too, and the text
    // alone would not show that one was given.
    bool haveFile = false;
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" and an empty argument are read as FILE, and after "--" so is everything else:
        // "-- -x.txt" takes the file "-x.txt". As optionsEnded is tested first, a second "--"
        // would be a FILE as well.
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
            if (haveFile) {
                error = "only one FILE may be given";
                return std::nullopt;
            }
            options.file = arg;
            haveFile = true;
        } else if (arg == "--") {
            optionsEnded = true;
        } else if (arg == "--help" || arg == "-h") {
            options.help = true;
        } else if (arg == "--version") {
            options.version = true;
        } else if (arg == "--counts") {
            options.counts = true;
        } else if (arg == "--shares") {
            options.shares = true;
        } else if (arg == "--self-check") {
            options.selfCheck = true;
        } else if (arg == "--explain" || arg.starts_with("--explain=")) {
            // The result is attached with "=" only, so that "--explain FILE" still reads FILE.
            options.explain = true;
            // The 10 is the length of "--explain=", so "--explain=yes" leaves "yes". Nothing after
            // the '=' means the same as plain "--explain", and a later "--explain" clears a result
            // given before.
            options.explainResult =
                arg == "--explain" ? std::string()
                                   : std::string(BayesU::Trim(std::string_view(arg).substr(10)));
        } else if (isOption(arg, "--choose") || isOption(arg, "--rate")) {
            auto choice = takeChoice(args, i, error);
            if (!choice) {
                return std::nullopt;
            }
            // Choices pile up in the order given, repeated names included; nothing here settles
            // which one counts.
            options.choices.push_back(std::move(*choice));
        } else if (isOption(arg, "--classify") || isOption(arg, "--evaluate") ||
                   isOption(arg, "--actual")) {
            const std::string_view name = isOption(arg, "--classify")   ? "--classify"
                                          : isOption(arg, "--evaluate") ? "--evaluate"
                                                                        : "--actual";
            // Unlike the choices, these options hold one value each, and a repeated one replaces
            // the earlier: "--classify a --classify b" leaves "b".
            const auto value = takeValue(args, i, name, error);
            if (!value) {
                return std::nullopt;
            }
            // An empty value, as an unset shell variable gives, would read as no option at all.
            if (value->empty()) {
                error = std::string(name) +
                        (name == "--actual" ? " needs a column name" : " needs a table");
                return std::nullopt;
            }
            (name == "--classify"   ? options.classify
             : name == "--evaluate" ? options.evaluate
                                    : options.actual) = *value;
        } else if (arg == "--prior") {
            options.score.Prior = true;
        } else if (isOption(arg, "--smoothing")) {
            const auto value = takeValue(args, i, "--smoothing", error);
            if (!value) {
                return std::nullopt;
            }
            // The result is stored before it is tested, which does no harm because options is
            // dropped when the parse fails.
            options.score.Smoothing = BayesU::ParseSmoothing(*value, error);
            if (!options.score.Smoothing) {
                return std::nullopt;
            }
        } else if (arg == "--products") {
            options.products = true;
        } else if (arg == "--no-header") {
            options.noHeader = true;
        } else if (isOption(arg, "--format")) {
            const auto format = takeFormat(args, i, error);
            if (!format) {
                return std::nullopt;
            }
            options.format = *format;
        } else {
            // Flags without a value are matched whole, so "--prior=1" ends up here too.
            error = "unknown option \"" + arg + "\"";
            return std::nullopt;
        }
    }
    // Can only run after the loop, since an option may come before the one it goes with, as in
    // "--products --classify TABLE".
    if (!checkCombination(options, haveFile, error)) {
        return std::nullopt;
    }
    return options;
}

} // namespace ScoreCli
