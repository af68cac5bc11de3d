/*
 * Sorts out the command line before and after there is a window. WithoutQtOptions strips what Qt
 * takes for itself, and TextRequestOf scans the rest for help, version or a misspelt option;
 * AsksOnlyForText and AnswerInText both rest on that pair, so they judge the same arguments alike.
 * For an ordinary start, a parser set up by DescribeCommandLine must have parsed the arguments
 * before OptionsFrom reads it, and StartUp then acts on the result.
 */
#include "startup.h"

#include "main_form.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

namespace MainF {

namespace {

// Spelled without dashes, as QCommandLineOption wants it; TextRequestOf puts the two dashes in
// front itself.
const QString QuitAfterLoadOption = QStringLiteral("quit-after-load");

// Qt's own options, taken with one dash or two: those followed by a value, and those alone.
const QStringList QtOptionsWithValue{
    QStringLiteral("platform"),
    QStringLiteral("platformpluginpath"),
    QStringLiteral("platformtheme"),
    QStringLiteral("plugin"),
    QStringLiteral("qwindowgeometry"),
    QStringLiteral("geometry"),
    QStringLiteral("qwindowtitle"),
    QStringLiteral("title"),
    QStringLiteral("qwindowicon"),
    QStringLiteral("icon"),
    QStringLiteral("session"),
    QStringLiteral("display"),
    QStringLiteral("name"),
    QStringLiteral("visual"),
    QStringLiteral("style"),
    QStringLiteral("stylesheet"),
};
// The argument after one of these is kept: "-sync a.tessaro" leaves the file in place.
const QStringList QtOptionsAlone{
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("testability"),
    QStringLiteral("sync"),    QStringLiteral("nograb"),      QStringLiteral("dograb"),
};
// Taken as -name=value only.
const QStringList QtOptionsJoined{QStringLiteral("style="), QStringLiteral("stylesheet="),
                                  QStringLiteral("qmljsdebugger=")};

// The help in the form of the two tools' help (tessaro-score --help).
const char* const Usage =
    "usage: tessaro [FILE]\n"
    "       tessaro --help | --help-all | --version\n"
    "\n"
    "Opens the window, which reads a collection file of example cases, checks it, counts\n"
    "it and shows how a naive Bayesian classifier scores each result for the chosen\n"
    "values. FILE, when given, is loaded at start-up.\n"
    "\n"
    "  -h, --help            print this help and exit\n"
    "  --help-all            print the options every Qt program takes as well, and exit\n"
    "  -v, --version         print the version and exit\n"
    "\n"
    "Exit status: 0 ok, 64 usage error.\n";

// What a command line, without Qt's own options, asks for when it asks only for text.
struct TextRequest {
    // More than one of these flags may be set; AnswerInText decides which one is answered.
    bool Help = false;
    bool HelpAll = false;
    bool Version = false;
    QString Error; // a usage error, worded as the tools word theirs
};

// Read as the tools read their command lines: every option exactly as it is spelled, "--"
// ending them.
TextRequest TextRequestOf(const QStringList& own) {
    TextRequest request;
    bool optionsEnded = false;
    // Argument 0 is the program's name.
    for (qsizetype i = 1; i < own.size(); ++i) {
        const QString& argument = own[i];
        // File names, a lone "-" and whatever follows "--" are not options and are left for the
        // real parser.
        if (optionsEnded || !argument.startsWith(QLatin1Char('-')) ||
            argument == QStringLiteral("-")) {
            continue;
        }
        if (argument == QStringLiteral("--")) {
            optionsEnded = true;
        } else if (argument == QStringLiteral("-h") || argument == QStringLiteral("--help")) {
            request.Help = true;
        } else if (argument == QStringLiteral("--help-all")) {
            request.HelpAll = true;
        } else if (argument == QStringLiteral("-v") || argument == QStringLiteral("--version")) {
            // The hidden option is let through here without asking for text, so that it is not
            // reported as unknown.
            request.Version = true;
        } else if (argument != QStringLiteral("--") + QuitAfterLoadOption) {
            // The first unknown option ends the scan and outweighs a request already found:
            // "--help --bogus" is a usage error. Short options are not taken together either, so
            // "-hv" is unknown.
            request.Error = QStringLiteral("unknown option \"%1\"").arg(argument);
            return request;
        }
    }
    return request;
}

} // namespace

QString ApplicationTitle() {
    return QStringLiteral("Tessaro");
}
QString ApplicationVersion() {
    return QStringLiteral(TESSARO_VERSION);
}

// Serves both the parser of an ordinary start and the one that prints --help-all, so the two know
// the same options.
void DescribeCommandLine(QCommandLineParser& parser) {
    parser.setApplicationDescription(
        QStringLiteral("Explore a naive Bayesian classification over example cases."));
    parser.addHelpOption();
    parser.addVersionOption();
    QCommandLineOption quitAfterLoad(QuitAfterLoadOption);
    quitAfterLoad.setFlags(QCommandLineOption::HiddenFromHelp);
    parser.addOption(quitAfterLoad);
    parser.addPositionalArgument(QStringLiteral("FILE"),
                                 QStringLiteral("Collection file to load at start-up."),
                                 QStringLiteral("[FILE]"));
}

// Keeps the order of what remains. From "tessaro -platform offscreen --style=fusion a.tessaro" it
// drops the option with its value, then the joined one, and returns "tessaro a.tessaro".
QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (i == 0 || !argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-")) {
            kept << argument;
            continue;
        }
        if (argument == QStringLiteral("--")) {
            // The "--" itself is kept, since TextRequestOf must still see where the options end.
            kept << arguments.mid(i);
            break;
        }
        const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        // Only the listed names may be joined to a value: "-platform=offscreen" matches no list,
        // is kept, and then counts as an unknown option.
        const bool joined =
            std::any_of(QtOptionsJoined.begin(), QtOptionsJoined.end(),
                        [&name](const QString& option) { return name.startsWith(option); });
        if (joined || QtOptionsAlone.contains(name)) {
            continue;
        }
        if (QtOptionsWithValue.contains(name)) {
            // When the option stands last without its value, this steps past the end and the loop
            // simply finishes.
            ++i; // and its value
            continue;
        }
        kept << argument;
    }
    return kept;
}

bool AsksOnlyForText(const QStringList& arguments) {
    const TextRequest request = TextRequestOf(WithoutQtOptions(arguments));
    // A usage error counts as text too, so it is reported without opening a window.
    return !request.Error.isEmpty() || request.Help || request.HelpAll || request.Version;
}

int AnswerInText(const QStringList& arguments) {
    const TextRequest request = TextRequestOf(WithoutQtOptions(arguments));
    if (!request.Error.isEmpty()) {
        std::fprintf(stderr, "tessaro: %s\nTry 'tessaro --help'.\n",
                     request.Error.toLocal8Bit().constData());
        return UsageErrorStatus;
    }
    // Help goes before version, and version before --help-all, whatever their order on the command
    // line.
    if (request.Help) {
        std::fputs(Usage, stdout);
    } else if (request.Version) {
        std::printf("tessaro (Tessaro) %s\n", qPrintable(ApplicationVersion()));
    } else if (request.HelpAll) {
        // Qt's own help, which alone knows Qt's options, under the program's name.
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        // process() prints the help and ends the program itself, so the return below is not
        // reached this way.
        parser.process(QStringList{QStringLiteral("tessaro"), QStringLiteral("--help-all")});
    }
    return 0;
}

// Only the first file is taken and further ones are ignored; an empty FileName means that nothing
// is loaded.
StartupOptions OptionsFrom(const QCommandLineParser& parser) {
    StartupOptions options;
    const QStringList files = parser.positionalArguments();
    if (!files.isEmpty()) {
        options.FileName = files.first();
    }
    options.QuitAfterLoad = parser.isSet(QuitAfterLoadOption);
    return options;
}

void StartUp(TMainForm& form, const StartupOptions& options) {
    // Shown first, so that the window exists on screen before the loading starts.
    form.show();
    if (!options.FileName.isEmpty()) {
        form.OpenCollection(options.FileName);
    }
}

} // namespace MainF
