/*
 * Tests how the program goes from its command line to a window, to a loaded collection or to a
 * plain text answer. The parsing tests work on argument lists alone, and the loading tests pass
 * StartupOptions to StartUp with a real form whose dialogs are fakes that record what would have
 * been shown. The last two tests start the built program as a separate process, because exit
 * codes, output streams and a missing display can only be seen from outside.
 */
#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"
#include "source_tree.h"
#include "startup.h"

#include <QCommandLineParser>
#include <QProcess>
#include <QTabWidget>
#include <QTemporaryDir>

using namespace MainF;

// Qt Test runs each private slot as a test and calls it once per row of the slot with the same
// name plus _data, so the two names must change together.
class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("quitAfterLoad");
        // The first argument is the program's name, which the parser skips; without it the first
        // real argument would be lost.
        QTest::newRow("nothing") << QStringList{"tessaro"} << QString() << false;
        QTest::newRow("a file") << QStringList{"tessaro", "zoo.txt"} << "zoo.txt" << false;
        QTest::newRow("benchmark hook")
            << QStringList{"tessaro", "--quit-after-load", "big.txt"} << "big.txt" << true;
        // Everything after -- is positional, so -v ends up as the file name and not as an option.
        QTest::newRow("a file named like an option after --")
            << QStringList{"tessaro", "--", "-v"} << "-v" << false;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fileName);
        QFETCH(bool, quitAfterLoad);
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        // parse() only reports success or failure, whereas process() would end the test program
        // itself on an error.
        QVERIFY(parser.parse(arguments));
        const StartupOptions options = OptionsFrom(parser);
        QCOMPARE(options.FileName, fileName);
        QCOMPARE(options.QuitAfterLoad, quitAfterLoad);
    }

    void benchmarkHookIsNotAdvertised() {
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        // The option is left out of the help but still accepted, as the "benchmark hook" row above
        // shows.
        QVERIFY(!parser.helpText().contains(QStringLiteral("quit-after-load")));
    }

    void fileArgumentLoadsAsIfChosen() {
        FakeDialogs dialogs;
        TMainForm form(&dialogs);
        const QString path = ExamplePath("sky-wind.txt");
        StartUp(form, StartupOptions{path, false});
        QVERIFY(form.isVisible());
        QCOMPARE(dialogs.Questions, 0);
        QVERIFY(dialogs.Messages.isEmpty());
        // The whole list is compared, so the path has to be remembered exactly once and just as it
        // was given.
        QCOMPARE(dialogs.Remembered, QStringList{path});
        QCOMPARE(form.windowTitle(), QStringLiteral("Tessaro - [sky-wind]"));
        QVERIFY(form.PageControl->isVisible());
        QCOMPARE(form.CollectionTabSheet->CollectionGridData->rowCount(), 3);
    }

    void refusedFileArgumentReportsAsTheMenuDoes() {
        FakeDialogs dialogs;
        TMainForm form(&dialogs);
        StartUp(form, StartupOptions{QStringLiteral("no-such-file.txt"), false});
        // A failed QCOMPARE leaves the test, so first() below is not reached with an empty list.
        QCOMPARE(dialogs.Messages.size(), 1);
        QCOMPARE(dialogs.Messages.first().Text,
                 QStringLiteral("\"no-such-file.txt\" is not a correct collection file."));
        QVERIFY(!form.PageControl->isVisible());
    }

    void withoutArgumentOnlyTheMenuShows() {
        FakeDialogs dialogs;
        TMainForm form(&dialogs);
        StartUp(form, StartupOptions{});
        QVERIFY(form.isVisible());
        QVERIFY(dialogs.Remembered.isEmpty());
        QVERIFY(!form.PageControl->isVisible());
    }

    void onlyTextIsAskedFor_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<bool>("onlyText");
        QTest::newRow("--help") << QStringList{"tessaro", "--help"} << true;
        QTest::newRow("-h with a file") << QStringList{"tessaro", "zoo.txt", "-h"} << true;
        QTest::newRow("--help-all") << QStringList{"tessaro", "--help-all"} << true;
        QTest::newRow("--version") << QStringList{"tessaro", "--version"} << true;
        QTest::newRow("a file") << QStringList{"tessaro", "zoo.txt"} << false;
        QTest::newRow("Qt's own options") << QStringList{"tessaro", "-platform", "xcb"} << false;
        QTest::newRow("a file named --help") << QStringList{"tessaro", "--", "--help"} << false;
        // An unknown option counts as text because its answer is an error message: zoo.txt beside
        // it opens no window.
        QTest::newRow("an unknown option") << QStringList{"tessaro", "--bogus", "zoo.txt"} << true;
        QTest::newRow("a misspelt option") << QStringList{"tessaro", "--version=2"} << true;
        QTest::newRow("the benchmarks' option")
            << QStringList{"tessaro", "--quit-after-load", "zoo.txt"} << false;
    }
    void onlyTextIsAskedFor() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, onlyText);
        QCOMPARE(AsksOnlyForText(arguments), onlyText);
    }

    // Over ssh or in a bare terminal there is no window system to connect to: what asks only
    // for text, and a command line the program does not understand, are answered in text, in
    // the two tools' words and under the program's name, however it was started.
    void textAnswersNeedNoDisplay_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("outputStart");
        QTest::addColumn<QString>("errors");
        QTest::newRow("--help") << QStringList{"--help"} << 0
                                << "usage: tessaro [FILE]\n       tessaro --help | --help-all | "
                                   "--version\n\nOpens the window"
                                << "";
        QTest::newRow("-h with a file")
            << QStringList{"zoo.txt", "-h"} << 0 << "usage: tessaro [FILE]\n"
            << "";
        QTest::newRow("--help-all, with Qt's options")
            << QStringList{"--help-all"} << 0 << "Usage: tessaro [options] [FILE]\n"
            << "";
        // TESSARO_TEST_VERSION has to be a string literal, since the compiler joins it to the
        // literals on both sides.
        QTest::newRow("--version")
            << QStringList{"--version"} << 0 << "tessaro (Tessaro) " TESSARO_TEST_VERSION "\n"
            << "";
        QTest::newRow("an unknown option")
            << QStringList{"--bogus"} << 64 << ""
            << "tessaro: unknown option \"--bogus\"\nTry 'tessaro --help'.\n";
        // The error wins over the help: exit code 64, nothing on standard output and only -x
        // named.
        QTest::newRow("an unknown short option, then --help")
            << QStringList{"-x", "--help"} << 64 << ""
            << "tessaro: unknown option \"-x\"\nTry 'tessaro --help'.\n";
    }
    void textAnswersNeedNoDisplay() {
        QFETCH(QStringList, arguments);
        QFETCH(int, exitCode);
        QFETCH(QString, outputStart);
        QFETCH(QString, errors);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // QT_QPA_PLATFORM goes too: a test run that sets it to offscreen would let the program
        // start without a display, and the test would prove nothing.
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        const QString path =
            QString::fromStdString(TestSupport::FromTestProgram(TESSARO_WINDOW_FROM_TEST));
        program.start(path, arguments);
        QVERIFY(program.waitForFinished(60000));
        const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
        // Checked before the exit code, which means something only after a normal exit.
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        // An empty outputStart demands no output at all. It needs its own branch because
        // startsWith() is true of an empty prefix, whatever was printed.
        QVERIFY2(outputStart.isEmpty() ? printed.isEmpty() : printed.startsWith(outputStart),
                 qPrintable(printed));
        // The version is one line, the help whole lines.
        QVERIFY2(printed.isEmpty() || printed.endsWith(QLatin1Char('\n')), qPrintable(printed));
        QVERIFY2(!printed.contains(path), qPrintable(printed));
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), errors);
    }

    // The program itself, as the benchmark runs it.
    void quitAfterLoadEndsTheProgram() {
        // Declared before the process, so the folder is removed only after the process object is
        // gone.
        const QTemporaryDir home;
        QVERIFY(home.isValid());
        // The display variables stay this time, since a window is really opened.
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The loaded file goes into the recent files: not into the person's own settings.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(
            QString::fromStdString(TestSupport::FromTestProgram(TESSARO_WINDOW_FROM_TEST)),
            {"--quit-after-load", ExamplePath("play-tennis.txt")});
        // If the option did not end the program, the window would stay open and this wait would
        // fail after 60 seconds.
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

// The class has Q_OBJECT in a .cpp file, so its moc output is included below, after the full
// definition.
TESSARO_GUI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
