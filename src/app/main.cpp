#include "main_form.h"
#include "startup.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QIcon>

int main(int argc, char* argv[]) {
    QApplication app(argc, argv);
    // The name, not the display name: Qt appends a display name to every window title.
    QApplication::setApplicationName(MainF::ApplicationTitle());
    QApplication::setApplicationVersion(MainF::ApplicationVersion());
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
        return MainForm.Loaded ? 0 : 1;
    }
    return app.exec();
}
