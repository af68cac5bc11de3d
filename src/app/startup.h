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

// The exit status of a command line the program does not understand, as the tools have it.
inline constexpr int UsageErrorStatus = 64;

void DescribeCommandLine(QCommandLineParser& parser);
// The arguments without Qt's own options (-platform NAME, -style=NAME, ...), which the
// application object takes for itself.
QStringList WithoutQtOptions(const QStringList& arguments);
// True when the command line asks only for text (--help, --help-all, --version) or is wrong
// (an unknown option), which is answered without a window system, so it works over ssh and in
// a bare terminal.
bool AsksOnlyForText(const QStringList& arguments);
// Prints what such a command line asks for, or the usage error, and returns the exit status;
// needs a QCoreApplication.
int AnswerInText(const QStringList& arguments);
StartupOptions OptionsFrom(const QCommandLineParser& parser);

// Shows the window and loads the file named on the command line, if any.
void StartUp(TMainForm& form, const StartupOptions& options);

} // namespace MainF
