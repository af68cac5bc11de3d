/*
 * Turns the command line into the settings of one import, or into an error text and no settings.
 * The arguments are walked once from left to right: flags are noted in locals, while an option
 * with a value is matched against a table of names, its value is cut out and one chain of
 * comparisons stores it. Choices that depend on one another, such as the number of bins and the
 * kind of binning, wait in locals until the walk ends, so their order does not matter. Conflicts
 * are refused at that point, before the binning of the import is settled.
 */
#include "import_options.h"

#include "message_text.h"

#include <charconv>
#include <string_view>

namespace ImportCli {

using TableImport::TBinKind;

// The extern declaration in import_options.h gives this const pointer external linkage; without
// that include it would be private to this source and importer.cpp would not link. Defaults such
// as 3 bins are plain text here, so a change of kDefaultBins has to be repeated by hand.
const char* const kUsage =
    "usage: tessaro-import TABLE [--result COLUMN] [--output FILE] [--skip-column NAME]...\n"
    "                      [--binning KIND] [--bins N] [--equal-width] [--cut COLUMN=CUTS]...\n"
    "                      [--no-bins COLUMN]...\n"
    "                      [--missing-marker TEXT]... [--missing-as TEXT | --drop-missing]\n"
    "                      [--separator SEP] [--encoding ENCODING]\n"
    "\n"
    "Turns a CSV or ARFF table (\"-\" for standard input) into a collection file: one case per\n"
    "row, the results from the last column, a column of numbers cut into intervals where the\n"
    "results change. A missing cell (empty or \"?\") becomes the value \"missing\"; a row\n"
    "without a result is left out.\n"
    "\n"
    "  --result COLUMN         take the results from COLUMN (letter case ignored)\n"
    "  --output FILE           write FILE (\"-\" for standard output); by default the table's\n"
    "                          name with the extension .tessaro, beside it\n"
    "  --skip-column NAME      leave the column NAME out (may be given more than once)\n"
    "  --binning KIND          how a column of numbers is binned: \"entropy\" (cut where the\n"
    "                          results change, as long as a cut pays for itself; a column left\n"
    "                          as one interval is left out; the default), \"frequency\"\n"
    "                          (intervals of about as many cells each) or \"width\" (of equal\n"
    "                          width)\n"
    "  --bins N                bin a column of numbers into N intervals of about as many\n"
    "                          cells each (default 3); a column of at most N numbers keeps them\n"
    "  --equal-width           make the intervals of equal width instead (--binning width)\n"
    "  --cut COLUMN=CUTS       cut COLUMN at the rising numbers CUTS, such as 2.5,4.9\n"
    "  --no-bins COLUMN        keep the numbers of COLUMN as they are written\n"
    "  --missing-marker TEXT   a cell that holds TEXT (such as NA) is missing too\n"
    "  --missing-as TEXT       a missing cell becomes the value TEXT (default \"missing\")\n"
    "  --drop-missing          leave out every row with a missing cell instead\n"
    "  --separator SEP         the CSV separator: \",\", \";\" or \"tab\" (otherwise from a "
    "\"sep=\"\n"
    "                          first line, or the one the header line holds most)\n"
    "  --encoding ENCODING     utf-8 or windows-1252; by default a table that is not UTF-8\n"
    "                          is read as Windows-1252\n"
    "  --help                  print this help\n"
    "  --version               print the version and exit\n"
    "\n"
    "Exit status: 0 ok, 1 the table cannot be imported, 64 usage error, 74 input/output\n"
    "error.\n";

// TESSARO_VERSION must expand to a string literal, because it is joined to its neighbours at
// compile time.
const char* const kVersionLine = "tessaro-import (Tessaro) " TESSARO_VERSION "\n";

namespace {

// The upper limit of --bins, used by the check and by its error text, so the two agree.
constexpr std::size_t kMostBins = 1000;

// The character after the name must be "=", or a longer word would pass for the option: "--bins=4"
// is --bins, "--binsize" is not.
bool isOption(std::string_view arg, std::string_view name) {
    return arg == name ||
           (arg.starts_with(name) && arg.size() > name.size() && arg[name.size()] == '=');
}

// "--name VALUE" or "--name=VALUE"; advances i past what it takes.
std::optional<std::string> takeValue(const std::vector<std::string>& args, std::size_t& i,
                                     std::string_view name, std::string& error) {
    const std::string& arg = args[i];
    // isOption has already matched, so a longer argument can only be the "=" form. "--bins=5"
    // gives "5", and "--result=" gives the empty text, which is left for apply to refuse.
    if (arg.size() > name.size()) {
        return arg.substr(name.size() + 1);
    }
    if (i + 1 >= args.size()) {
        error = std::string(name) + " needs a value";
        return std::nullopt;
    }
    // The next argument is taken whatever it looks like, so "--output -" works and "--result
    // --help" names a column "--help". Moving i keeps the caller's loop from reading it again as
    // an option.
    return args[++i];
}

// Tab has three spellings: the word, a backslash followed by t, and the character itself. Other
// texts, the empty one included, give nothing, and apply words the error.
std::optional<char> separatorFrom(const std::string& text) {
    if (text == "," || text == ";") {
        return text[0];
    }
    if (text == "tab" || text == "\\t" || text == "\t") {
        return '\t';
    }
    return std::nullopt;
}

// Works on its own copy, so the caller can still quote the text as it was typed. Only A to Z are
// lowered, independent of the locale: "UTF-8" and "CP1252" both match.
std::optional<TableImport::TEncoding> encodingFrom(std::string text) {
    for (char& c : text) {
        if (c >= 'A' && c <= 'Z') {
            c = static_cast<char>(c - 'A' + 'a');
        }
    }
    if (text == "utf-8" || text == "utf8") {
        return TableImport::TEncoding::Utf8;
    }
    if (text == "windows-1252" || text == "cp1252") {
        return TableImport::TEncoding::Windows1252;
    }
    return std::nullopt;
}

// Each name here needs its own branch in apply, except --missing-marker, which is what remains
// after the last comparison. A name added here alone would have its values stored as missing
// markers.
constexpr std::string_view kWithValue[] = {
    "--result",  "--output",     "--separator", "--skip-column",    "--bins",    "--cut",
    "--no-bins", "--missing-as", "--encoding",  "--missing-marker", "--binning",
};

// One option that takes a value; false with Error on a usage error.
bool apply(std::string_view name, const std::string& value, Options& options,
           std::optional<std::size_t>& bins, std::optional<TBinKind>& kind, std::string& error) {
    TableImport::TImportOptions& import = options.Import;
    // Refuses an empty value. Some branches store the value before they call this, which has no
    // effect on a refusal, since ParseOptions then returns no options at all.
    const auto needs = [&error, &value, name](const char* what) {
        if (value.empty()) {
            error = std::string(name) + " needs " + what;
            return false;
        }
        return true;
    };
    if (name == "--result") {
        import.ResultColumn = value;
        return needs("a column name");
    }
    if (name == "--output") {
        options.Output = value;
        return needs("a file name");
    }
    if (name == "--skip-column") {
        import.SkipColumns.push_back(value);
        return needs("a column name");
    }
    if (name == "--separator") {
        const auto separator = separatorFrom(value);
        if (!separator) {
            error = "the separator is \",\", \";\" or \"tab\", not " + BayesU::QuotedText(value);
            return false;
        }
        import.Read.Separator = *separator;
        return true;
    }
    if (name == "--encoding") {
        const auto encoding = encodingFrom(value);
        if (!encoding) {
            error = "the encoding is utf-8 or windows-1252, not " + BayesU::QuotedText(value);
            return false;
        }
        import.Read.Encoding = *encoding;
        return true;
    }
    if (name == "--bins") {
        std::size_t count = 0;
        const auto [end, failed] =
            std::from_chars(value.data(), value.data() + value.size(), count);
        // The number must fill the whole value: "12" passes, while "3x" stops early, and "-1", an
        // empty value or one too large for size_t fails to parse. The limits 2 and 1000 are both
        // allowed.
        if (failed != std::errc() || end != value.data() + value.size() || count < 2 ||
            count > kMostBins) {
            error = "--bins needs a number from 2 to " + std::to_string(kMostBins) + ", not " +
                    BayesU::QuotedText(value);
            return false;
        }
        bins = count;
        return true;
    }
    // Only notes the kind, a later --binning replacing an earlier one. Whether it agrees with
    // --bins and --equal-width can be told only after the last argument.
    if (name == "--binning") {
        if (value == "frequency") {
            kind = TBinKind::EqualFrequency;
        } else if (value == "width") {
            kind = TBinKind::EqualWidth;
        } else if (value == "entropy") {
            kind = TBinKind::Entropy;
        } else {
            error = "--binning is frequency, width or entropy, not " + BayesU::QuotedText(value);
            return false;
        }
        return true;
    }
    if (name == "--cut") {
        // The last "=" divides the value, so a column name may hold one itself: "a=b=2.5" cuts
        // column "a=b" at 2.5. An "=" in first place would leave no column name and is refused.
        const std::size_t equals = value.rfind('=');
        if (equals == std::string::npos || equals == 0) {
            error = "--cut needs COLUMN=CUTS, such as --cut length=2.5,4.9";
            return false;
        }
        std::string why;
        const auto cuts =
            TableImport::ParseCutList(std::string_view(value).substr(equals + 1), why);
        if (!cuts) {
            error = "--cut " + BayesU::QuotedText(value) + ": " + why;
            return false;
        }
        import.ColumnBins.push_back({value.substr(0, equals), { TBinKind::Cuts, 0, *cuts }});
        return true;
    }
    if (name == "--no-bins") {
        import.ColumnBins.push_back({value, { TBinKind::None, 0, {} }});
        return needs("a column name");
    }
    if (name == "--missing-as") {
        import.MissingAs = value;
        return needs("a text");
    }
    import.Read.MissingMarkers.push_back(value);
    return needs("a text");
}

} // namespace

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string& error) {
    Options options;
    bool haveTable = false;
    bool optionsEnded = false;
    bool equalWidth = false;
    bool dropMissing = false;
    bool missingAs = false;
    // Empty means the option was not given, which a default value could not show; the checks after
    // the loop depend on that difference.
    std::optional<std::size_t> bins;
    std::optional<TBinKind> kind;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& arg = args[i];
        // A lone "-" is standard input and so a TABLE, not an option. After "--" everything is a
        // TABLE, which lets a file name begin with "-".
        if (optionsEnded || arg.empty() || arg[0] != '-' || arg == "-") {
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
        // Does not end the walk: a mistake in a later argument is still reported as a usage error
        // instead of printing the help.
        if (arg == "--help" || arg == "-h") {
            options.Help = true;
            continue;
        }
        if (arg == "--version") {
            options.Version = true;
            continue;
        }
        if (arg == "--equal-width") {
            equalWidth = true;
            continue;
        }
        if (arg == "--drop-missing") {
            dropMissing = true;
            continue;
        }
        std::string_view name;
        // No early exit is needed. No name holds an "=", so at most one of them can match an
        // argument. Flags are not in the table, so "--drop-missing=1" ends up as an unknown
        // option.
        for (const std::string_view known : kWithValue) {
            if (isOption(arg, known)) {
                name = known;
            }
        }
        if (name.empty()) {
            error = "unknown option " + BayesU::QuotedText(arg);
            return std::nullopt;
        }
        const auto value = takeValue(args, i, name, error);
        if (!value || !apply(name, *value, options, bins, kind, error)) {
            return std::nullopt;
        }
        // Remembered apart from the text, because giving the default text explicitly must also
        // clash with --drop-missing.
        missingAs = missingAs || name == "--missing-as";
    }
    if (dropMissing && missingAs) {
        error = "--missing-as keeps the rows that --drop-missing leaves out";
        return std::nullopt;
    }
    // No replacement text means that rows with a missing cell are dropped. This waits until after
    // the loop, when the conflict with --missing-as is ruled out.
    if (dropMissing) {
        options.Import.MissingAs.reset();
    }
    // Asking for equal width twice, with --equal-width and "--binning width", is accepted; only a
    // different kind is a conflict.
    if (equalWidth && kind && *kind != TBinKind::EqualWidth) {
        error = "--equal-width and --binning ask for two binnings";
        return std::nullopt;
    }
    if (equalWidth) {
        kind = TBinKind::EqualWidth;
    }
    // An empty kind does not compare equal to Entropy, so --bins alone passes here and becomes
    // binning by frequency below. Only an explicit "--binning entropy" is refused.
    if (bins && kind == TBinKind::Entropy) {
        error = "--bins is for intervals by frequency or width; cut points by the results "
                "find their own number";
        return std::nullopt;
    }
    // A count of bins asks for bins by frequency unless a binning is named.
    const TBinKind chosen =
        kind ? *kind : (bins ? TBinKind::EqualFrequency : TableImport::DefaultBinning().Kind);
    // "--bins 5" gives EqualFrequency with 5 bins, and "--equal-width" alone gives EqualWidth with
    // kDefaultBins. Choices for single columns from --cut and --no-bins stay in ColumnBins and are
    // not touched.
    options.Import.Bins =
        chosen == TBinKind::Entropy
            ? TableImport::EntropyBinning()
            : TableImport::TBinning{chosen, bins.value_or(TableImport::kDefaultBins), {}};
    // Help and version need no table, so its absence counts only when neither was asked for.
    if (!options.Help && !options.Version && !haveTable) {
        error = "no TABLE given";
        return std::nullopt;
    }
    return options;
}

} // namespace ImportCli
