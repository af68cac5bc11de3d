// Files people open by mistake or that change between two loads, through File > Load
// Collection: each must end in the right message box and, when refused, hidden pages. The
// reader's verdict on each kind of odd file is the core's fault table; the rows here are the
// ones that take a different way through the window: a detail with and without a line, a
// file that is no regular file, a read error, texts that must reach the grid intact. The
// missing file, the directory and the semantic refusals are in main_form_test.

#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"
#include "source_tree.h"
#include "unprivileged.h"

#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QTabWidget>
#include <QTemporaryDir>

#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <thread>

using namespace MainF;

namespace {

// Ends the process when a load has not returned in time: a load that blocks on a pipe or
// reads a device for ever would otherwise hang the test run.
class Watchdog {
  public:
    explicit Watchdog(QString what, std::chrono::seconds limit = std::chrono::seconds(20))
        : thread_([this, what, limit] {
              std::unique_lock lock(mutex_);
              if (!done_.wait_for(lock, limit, [this] { return disarmed_; })) {
                  std::fprintf(stderr, "FATAL: loading %s did not end in time\n", qPrintable(what));
                  std::_Exit(1);
              }
          }) {}
    ~Watchdog() {
        {
            const std::lock_guard lock(mutex_);
            disarmed_ = true;
        }
        done_.notify_one();
        thread_.join();
    }

  private:
    std::mutex mutex_;
    std::condition_variable done_;
    bool disarmed_ = false;
    std::thread thread_;
};

// A seed of the fuzzer's corpus, for the rows whose bytes are the same.
QByteArray CorpusFile(const QString& name) {
    QFile file(QString::fromStdString(TestSupport::SourceDir() + "/fuzz/corpus/") + name);
    if (!file.open(QIODevice::ReadOnly)) {
        qFatal("cannot read the corpus file %s", qPrintable(name));
    }
    return file.readAll();
}

const QByteArray SkyWind = "{go|stay}\nsky = clear\nsky = rain\n[go]\nsky = clear\n"
                           "[stay]\nsky = rain\n";

} // namespace

class FaultTableTest : public WindowTest {
    Q_OBJECT

    void Load(const QString& path) {
        const Watchdog watchdog(path);
        LoadThroughMenu(*form, *dialogs, path);
    }

    void ExpectHidden() {
        QVERIFY(!form->Loaded());
        QVERIFY(!form->PageControl->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro"));
        QVERIFY(!form->Collection);
        QVERIFY(form->Chosens.empty());
    }

    void ExpectOneError(const QString& caption, const QString& text, const QString& detail) {
        QCOMPARE(dialogs->Messages.size(), 1);
        const RecordedMessage shown = dialogs->Messages.takeFirst();
        QCOMPARE(shown.Kind, QStringLiteral("error"));
        QCOMPARE(shown.Caption, caption);
        QCOMPARE(shown.Text, text);
        QCOMPARE(shown.Detail, detail);
    }

  private slots:
    void init() { QVERIFY(OpenWindow()); }

    void cleanup() { CloseWindow(); }

    void refused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("detail");
        const QString header = QStringLiteral("expected the results header \"{ a | b }\"");
        QTest::newRow("not a regular file: a FIFO, which must not block the window")
            << "fifo" << QByteArray() << "fifo: not a regular file";
        QTest::newRow("a detail without a line: Ctrl+Z before anything")
            << "ctrl-z-first.txt" << QByteArray("\x1A") + SkyWind
            << "ctrl-z-first.txt: no results header";
        QTest::newRow("a detail with a line: a CSV export")
            << "export.csv" << QByteArray("sky,result\nclear,go\n") << "export.csv:1: " + header;
    }

    // Each after a good load, so that the refusal must also take the first collection away.
    void refused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, detail);
        QString path;
        if (name == QStringLiteral("fifo")) {
            path = folder->filePath(name);
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else {
            path = WriteFile(name, content);
        }
        Load(WriteFile("first.txt", SkyWind));
        QVERIFY(form->Loaded());

        Load(path);

        ExpectOneError(QStringLiteral("Error"),
                       "\"" + QFileInfo(path).fileName() + "\" is not a correct collection file.",
                       detail);
        ExpectHidden();
        QFile::remove(path);
    }

    void unreadableFileShowsTheErrorBoxAndHidesThePages() {
        const QString path = WriteFile("locked.txt", SkyWind);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        // The folder lets anyone through, so that only the file refuses.
        QVERIFY(QFile::setPermissions(folder->path(),
                                      QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                          QFileDevice::ExeOwner | QFileDevice::ExeGroup |
                                          QFileDevice::ExeOther));
        Load(WriteFile("first.txt", SkyWind));
        {
            const TestSupport::UnprivilegedScope unprivileged;
            if (!unprivileged.Unprivileged()) {
                QSKIP("root cannot act as another user here");
            }
            Load(path);
        }

        ExpectOneError(QStringLiteral("Tessaro"),
                       "cannot read \"" + path + "\": " + QString::fromLocal8Bit(strerror(EACCES)),
                       QString());
        ExpectHidden();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    // The same box for a file that opens but cannot be read, which also happens to root:
    // reading the start of the process's own memory file fails with EIO on Linux.
    void readErrorShowsTheErrorBoxAndHidesThePages() {
        const QString path = QStringLiteral("/proc/self/mem");
        if (!QFileInfo(path).isFile()) {
            QSKIP("no /proc/self/mem here");
        }
        Load(WriteFile("first.txt", SkyWind));

        Load(path);

        ExpectOneError(QStringLiteral("Tessaro"),
                       "cannot read \"" + path + "\": " + QString::fromLocal8Bit(strerror(EIO)),
                       QString());
        ExpectHidden();
    }

    void accepted_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("firstRow");
        QTest::newRow("Windows-1252 texts, converted")
            << CorpusFile("windows-1252.txt")
            << QStringList{"1", QStringLiteral("gro\u00DF"), "ja"};
        QTest::newRow("NUL bytes inside texts, kept")
            << CorpusFile("nul.txt") << QStringList{"1", QString::fromUtf8("a\0b", 3), "a"};
    }

    // The grid shows a value and a result as the file declares them, whatever letter case a
    // case used.
    void accepted() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, firstRow);
        Load(WriteFile("odd.txt", content));
        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(form->Loaded());
        QVERIFY(form->PageControl->isVisible());
        const QList<QStringList> grid = GridDump(*form->CollectionTabSheet->CollectionGridData);
        QVERIFY(grid.size() > 1);
        QCOMPARE(grid[1], firstRow);
    }

    void tenThousandValueSets() {
        QByteArray bytes = "{a|b}\n";
        for (int i = 0; i < 10000; ++i) {
            bytes += "set" + QByteArray::number(i) + " = x\nset" + QByteArray::number(i) + " = y\n";
        }
        for (const char* result : {"a", "b"}) {
            bytes += QByteArray("[") + result + "]\n";
            for (int i = 0; i < 10000; ++i) {
                bytes += "set" + QByteArray::number(i) + (result[0] == 'a' ? " = x\n" : " = y\n");
            }
        }
        Load(WriteFile("wide.txt", bytes));
        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(form->Loaded());
        QCOMPARE(form->CollectionTabSheet->CollectionGridData->columnCount(), 10002);
        QCOMPARE(form->CollectionTabSheet->CollectionGridData->rowCount(), 2);
        QCOMPARE(form->ValuesTabSheet->ValueTypeListBox->count(), 10000);
        QCOMPARE(form->ValuesTabSheet->ValueTypeListBox->item(9999)->text(),
                 QStringLiteral("set9999"));
    }

    void aFileThatChangesBetweenTwoLoads() {
        const QString path = WriteFile("changing.txt", SkyWind);
        Load(path);
        QVERIFY(form->Loaded());

        // Cut after the first case header: the last case has no assignment.
        QVERIFY(QFile::resize(path, SkyWind.indexOf("[go]") + 5));
        Load(path);
        ExpectOneError(QStringLiteral("Error"),
                       QStringLiteral("\"changing.txt\" is not a correct collection file."),
                       QStringLiteral("changing.txt:4: the last case has no assignment"));
        ExpectHidden();

        const QString other = WriteFile("other.txt", "{a|b}\nx = 1\nx = 2\n[b]\nx = 2\n");
        QVERIFY(QFile::remove(path));
        QVERIFY(QFile::rename(other, path));
        Load(path);
        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(form->Loaded());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [changing]"));
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionGridData),
                 (QList<QStringList>{{"Entry", "x", "Result"}, {"1", "2", "b"}}));
    }
};

TESSARO_GUI_TEST_MAIN(FaultTableTest)

#include "window_fault_table_test.moc"
