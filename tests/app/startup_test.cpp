#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"
#include "startup.h"

#include <QCommandLineParser>
#include <QProcess>
#include <QTabWidget>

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
        QCOMPARE(form.CollectionGridData->rowCount(), 3);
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

    // The program itself, as the benchmark runs it.
    void quitAfterLoadEndsTheProgram() {
        QProcess program;
        program.start(QStringLiteral(TESSARO_EXECUTABLE),
                      {"--quit-after-load", ExamplePath("play-tennis.txt")});
        QVERIFY(program.waitForFinished(60000));
        QCOMPARE(program.exitStatus(), QProcess::NormalExit);
        QCOMPARE(program.exitCode(), 0);
    }
};

TESSARO_GUI_TEST_MAIN(StartupTest)
#include "startup_test.moc"
