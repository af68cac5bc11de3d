#include "main_form.h"
#include "startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

#include <string>
#include <vector>

int main(int argc, char* argv[]) {
    // The name, not the display name: Qt appends a display name to every window title.
    QCoreApplication::setApplicationName(MainF::ApplicationTitle());
    QCoreApplication::setApplicationVersion(MainF::ApplicationVersion());
    // Settings live in the organisation's folder; without one QSettings keeps nothing.
    QCoreApplication::setOrganizationName(MainF::ApplicationTitle());

    QStringList arguments;
    for (int i = 0; i < argc; ++i) {
        arguments << QString::fromLocal8Bit(argv[i]);
    }
    if (MainF::AsksOnlyForText(arguments)) {
        // A core application touches no window system. It is given the program's name, not
        // the path it was started by, which Qt's help would print.
        std::string name = "tessaro";
        std::vector<char*> named(argv, argv + argc);
        named[0] = name.data();
        named.push_back(nullptr);
        int count = argc;
        const QCoreApplication app(count, named.data());
        return MainF::AnswerInText(arguments);
    }

    QApplication app(argc, argv);
    QApplication::setWindowIcon(QIcon(QStringLiteral(":/icons/tessaro.svg")));
    // Lets the desktop match the window to its menu entry and icon.
    QGuiApplication::setDesktopFileName(QStringLiteral(TESSARO_APP_ID));

    QCommandLineParser parser;
    MainF::DescribeCommandLine(parser);
    parser.process(app);
    const MainF::StartupOptions options = MainF::OptionsFrom(parser);

    MainF::TMainForm MainForm;
    MainF::StartUp(MainForm, options);
    if (options.QuitAfterLoad) {
        MainForm.repaint();
        return MainForm.Loaded() ? 0 : 1;
    }
    return app.exec();
}
