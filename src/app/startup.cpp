/*
 * Sorts a command line into one answered in text and one that opens the window. AsksOnlyForText()
 * makes that choice; AnswerInText() serves the first kind, OptionsFrom() and StartUp() the second.
 * The parsers here are set up by DescribeCommandLine(), so both steps accept the same options, and
 * Qt's own switches are removed before parsing because the parser would report them as unknown.
 */
#include "startup.h"

#include "main_form.h"

#include <QCommandLineParser>

#include <algorithm>
#include <cstdio>

namespace MainF {

namespace {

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
// Compared as whole names with the dashes already removed. An option that takes a value must not
// be listed here, or its value would stay behind and be read as FILE.
const QStringList QtOptionsAlone{
    QStringLiteral("reverse"), QStringLiteral("widgetcount"), QStringLiteral("testability"),
    QStringLiteral("sync"),    QStringLiteral("nograb"),      QStringLiteral("dograb"),
};
// Taken as -name=value only.
const QStringList QtOptionsJoined{QStringLiteral("style="), QStringLiteral("stylesheet="),
                                  QStringLiteral("qmljsdebugger=")};

} // namespace

QString ApplicationTitle() {
    return QStringLiteral("Tessaro");
}
QString ApplicationVersion() {
    return QStringLiteral(TESSARO_VERSION);
}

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

// For example, tessaro -platform offscreen a.tessaro becomes tessaro a.tessaro: the switch is
// dropped, its value skipped, and the file kept.
QStringList WithoutQtOptions(const QStringList& arguments) {
    QStringList kept;
    for (qsizetype i = 0; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        // The first argument is the program's name and is kept whatever it looks like. A single
        // dash is an ordinary argument, not an option.
        if (i == 0 || !argument.startsWith(QLatin1Char('-')) || argument == QStringLiteral("-")) {
            kept << argument;
            continue;
        }
        // Everything after the double dash is positional, so it is copied unexamined, and a file
        // named like a Qt option survives. The dashes go along, as the parser needs them too.
        if (argument == QStringLiteral("--")) {
            kept << arguments.mid(i);
            break;
        }
        const QString name = argument.mid(argument.startsWith(QStringLiteral("--")) ? 2 : 1);
        const bool joined =
            std::any_of(QtOptionsJoined.begin(), QtOptionsJoined.end(),
                        [&name](const QString& option) { return name.startsWith(option); });
        if (joined || QtOptionsAlone.contains(name)) {
            continue;
        }
        if (QtOptionsWithValue.contains(name)) {
            // If the option comes last, without its value, the index merely passes the end and the
            // loop stops.
            ++i; // and its value
            continue;
        }
        kept << argument;
    }
    return kept;
}

bool AsksOnlyForText(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    // parse() only reports, where process() would print and end the program. A failed parse counts
    // as a text answer because the usage error is printed by AnswerInText().
    if (!parser.parse(WithoutQtOptions(arguments))) {
        return true;
    }
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
           parser.isSet(QStringLiteral("version"));
}

int AnswerInText(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    const QStringList own = WithoutQtOptions(arguments);
    // Parsed first, since process() would meet an error with its own message and exit status, and
    // UsageErrorStatus would never reach the caller.
    if (!parser.parse(own)) {
        std::fprintf(stderr, "tessaro: %s\nTry 'tessaro --help' for more information.\n",
                     qPrintable(parser.errorText()));
        return UsageErrorStatus;
    }
    // Prints the help or the version and ends the program.
    parser.process(own);
    return 0;
}

// The parser must have parsed its arguments already. Only the first positional argument is used;
// without one FileName stays empty, which StartUp() takes as nothing to load.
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
    form.show();
    if (!options.FileName.isEmpty()) {
        form.OpenCollection(options.FileName);
    }
}

} // namespace MainF
