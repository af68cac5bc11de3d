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

class StartupTest : public QObject {
    Q_OBJECT

  private slots:
    void commandLine_data() {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<bool>("quitAfterLoad");
        QTest::newRow("nothing") << QStringList{"tessaro"} << QString() << false;
        QTest::newRow("a file") << QStringList{"tessaro", "zoo.txt"} << "zoo.txt" << false;
        QTest::newRow("benchmark hook")
            << QStringList{"tessaro", "--quit-after-load", "big.txt"} << "big.txt" << true;
        QTest::newRow("a file named like an option after --")
            << QStringList{"tessaro", "--", "-v"} << "-v" << false;
    }
    void commandLine() {
        QFETCH(QStringList, arguments);
        QFETCH(QString, fileName);
        QFETCH(bool, quitAfterLoad);
        QCommandLineParser parser;
        DescribeCommandLine(parser);
        QVERIFY(parser.parse(arguments));
        const StartupOptions options = OptionsFrom(parser);
        QCOMPARE(options.FileName, fileName);
        QCOMPARE(options.QuitAfterLoad, quitAfterLoad);
    }

    void benchmarkHookIsNotAdvertised() {
        QCommandLineParser parser;
        DescribeCommandLine(parser);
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
        QCOMPARE(dialogs.Remembered, QStringList{path});
        QCOMPARE(form.windowTitle(), QStringLiteral("Tessaro - [sky-wind]"));
        QVERIFY(form.PageControl->isVisible());
        QCOMPARE(form.CollectionTabSheet->CollectionGridData->rowCount(), 3);
    }

    void refusedFileArgumentReportsAsTheMenuDoes() {
        FakeDialogs dialogs;
        TMainForm form(&dialogs);
        StartUp(form, StartupOptions{QStringLiteral("no-such-file.txt"), false});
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
        QTest::newRow("an unknown option") << QStringList{"tessaro", "--bogus", "zoo.txt"} << true;
    }
    void onlyTextIsAskedFor() {
        QFETCH(QStringList, arguments);
        QFETCH(bool, onlyText);
        QCOMPARE(AsksOnlyForText(arguments), onlyText);
    }

    // Over ssh or in a bare terminal there is no window system to connect to: what asks only
    // for text, and a command line the program does not understand, are answered in text.
    void textAnswersNeedNoDisplay_data() {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QString>("output");
        QTest::addColumn<QString>("errors");
        QTest::newRow("--help") << "--help" << 0 << "Collection file to load at start-up."
                                << "";
        QTest::newRow("--version") << "--version" << 0 << "Tessaro " TESSARO_TEST_VERSION "\n"
                                   << "";
        QTest::newRow("an unknown option")
            << "--bogus" << 64 << ""
            << "tessaro: Unknown option 'bogus'.\nTry 'tessaro --help' for more information.\n";
    }
    void textAnswersNeedNoDisplay() {
        QFETCH(QString, option);
        QFETCH(int, exitCode);
        QFETCH(QString, output);
        QFETCH(QString, errors);
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"QT_QPA_PLATFORM", "DISPLAY", "WAYLAND_DISPLAY"}) {
            environment.remove(QString::fromLatin1(name));
        }
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(
            QString::fromStdString(TestSupport::FromTestProgram(TESSARO_WINDOW_FROM_TEST)),
            {option});
        QVERIFY(program.waitForFinished(60000));
        const QString printed = QString::fromLocal8Bit(program.readAllStandardOutput());
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), exitCode);
        QVERIFY2(output.isEmpty() ? printed.isEmpty() : printed.contains(output),
                 qPrintable(printed));
        QCOMPARE(QString::fromLocal8Bit(program.readAllStandardError()), errors);
    }

    // The program itself, as the benchmark runs it.
    void quitAfterLoadEndsTheProgram() {
        const QTemporaryDir home;
        QVERIFY(home.isValid());
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // The loaded file goes into the recent files: not into the person's own settings.
        environment.insert(QStringLiteral("XDG_CONFIG_HOME"), home.path());
        QProcess program;
        program.setProcessEnvironment(environment);
        program.start(
            QString::fromStdString(TestSupport::FromTestProgram(TESSARO_WINDOW_FROM_TEST)),
            {"--quit-after-load", ExamplePath("play-tennis.txt")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

TESSARO_GUI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
