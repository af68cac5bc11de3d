#pragma once

#include <QString>
#include <QStringList>

class QCommandLineParser;

namespace MainF {

class TMainForm;

QString ApplicationTitle();
QString ApplicationVersion();

// tessaro [FILE]: FILE is loaded at start-up as if chosen in the open-file dialog.
// --quit-after-load is for benchmarks: the program ends once the loaded file's Collection
// page has been painted, with exit status 0 when the load succeeded.
struct StartupOptions {
    QString FileName;
    bool QuitAfterLoad = false;
};

void DescribeCommandLine(QCommandLineParser& parser);
// True when the command line asks only for text (--help, --help-all, --version), which is
// answered without a window system, so it works over ssh and in a bare terminal.
bool AsksOnlyForText(const QStringList& arguments);
StartupOptions OptionsFrom(const QCommandLineParser& parser);

// Shows the window and loads the file named on the command line, if any.
void StartUp(TMainForm& form, const StartupOptions& options);

} // namespace MainF
