#include "startup.h"

#include "main_form.h"

#include <QCommandLineParser>

namespace MainF {

namespace {
const QString QuitAfterLoadOption = QStringLiteral("quit-after-load");
}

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

bool AsksOnlyForText(const QStringList& arguments) {
    QCommandLineParser parser;
    DescribeCommandLine(parser);
    // Qt's own options (-platform, -style) are unknown here and do not matter.
    parser.parse(arguments);
    return parser.isSet(QStringLiteral("help")) || parser.isSet(QStringLiteral("help-all")) ||
           parser.isSet(QStringLiteral("version"));
}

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
