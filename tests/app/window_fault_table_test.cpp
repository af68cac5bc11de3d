// Files people open by mistake or that change between two loads, through File > Load
// Collection: each must end in the right message box and, when refused, hidden pages. The
// missing file, the directory and the semantic refusals are in main_form_test.

#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"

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

const char kNulInside[] = "\0{go|stay}\0\nsky = a\0b\nsky = rain\n[go]\nsky = A\0B\n";

const QByteArray SkyWind = "{go|stay}\nsky = clear\nsky = rain\n[go]\nsky = clear\n"
                           "[stay]\nsky = rain\n";

} // namespace

class FaultTableTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TMainForm> form;
    QTemporaryDir folder;

    QString WriteFile(const QString& name, const QByteArray& content) {
        return WriteTestFile(folder, name, content);
    }

    void Load(const QString& path) {
        const Watchdog watchdog(path);
        LoadThroughMenu(*form, *dialogs, path);
    }

    void ExpectHidden() {
        QVERIFY(!form->Loaded);
        QVERIFY(!form->PageControl->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro"));
        QVERIFY(form->KnowledgeBase.Entries.empty());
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
    void initTestCase() { QVERIFY(folder.isValid()); }

    void init() {
        dialogs = std::make_unique<FakeDialogs>();
        form = std::make_unique<TMainForm>(dialogs.get());
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
    }

    void cleanup() {
        form.reset();
        dialogs.reset();
    }

    void refused_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("detail");
        const QString notRegular = QStringLiteral("not a regular file");
        const QString header = QStringLiteral("expected the results header \"{ a | b }\"");
        QTest::newRow("FIFO") << "fifo" << QByteArray() << "fifo: " + notRegular;
        QTest::newRow("character device") << "/dev/zero" << QByteArray() << "zero: " + notRegular;
        QTest::newRow("NUL bytes only")
            << "nul.txt" << QByteArray(4096, '\0') << "nul.txt:1: no results header";
        QTest::newRow("invalid UTF-8")
            << "utf8.txt" << QByteArray("\xFF\xFE\xC0\x80\n{a|b}\n") << "utf8.txt:1: " + header;
        QTest::newRow("Ctrl+Z in the first line")
            << "ctrl-z.txt"
            << QByteArray("{go|st\x1A"
                          "ay}\nsky = clear\n[go]\nsky = clear\n")
            << "ctrl-z.txt:1: " + header;
        QTest::newRow("Ctrl+Z first") << "ctrl-z-first.txt" << QByteArray("\x1A") + SkyWind
                                      << "ctrl-z-first.txt: no results header";
        QTest::newRow("only CR bytes")
            << "cr.txt" << QByteArray(100000, '\r') << "cr.txt:1: no results header";
        QTest::newRow("a CSV export")
            << "export.csv" << QByteArray("sky,result\nclear,go\n") << "export.csv:1: " + header;
        QTest::newRow("a long line without a line end")
            << "long.txt" << QByteArray(20 << 20, 'x') << "long.txt:1: " + header;
    }

    // Each after a good load, so that the refusal must also take the first collection away.
    void refused() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, detail);
        QString path;
        if (name == QStringLiteral("fifo")) {
            path = folder.filePath(name);
            QFile::remove(path);
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        } else if (name.startsWith('/')) {
            if (!QFile::exists(name)) {
                QSKIP("no such device here");
            }
            path = name;
        } else {
            path = WriteFile(name, content);
        }
        Load(WriteFile("first.txt", SkyWind));
        QVERIFY(form->Loaded);

        Load(path);

        ExpectOneError(QStringLiteral("Error"),
                       "\"" + QFileInfo(path).fileName() + "\" is not a correct collection file.",
                       detail);
        ExpectHidden();
        if (!name.startsWith('/')) {
            QFile::remove(path);
        }
    }

    void unreadableFileShowsTheErrorBoxAndHidesThePages() {
        if (::geteuid() == 0) {
            QSKIP("root may read any file");
        }
        const QString path = WriteFile("locked.txt", SkyWind);
        QVERIFY(QFile::setPermissions(path, QFileDevice::Permissions()));
        Load(WriteFile("first.txt", SkyWind));

        Load(path);

        ExpectOneError(QStringLiteral("Tessaro"),
                       "cannot read \"" + path + "\": " + QString::fromLocal8Bit(strerror(EACCES)),
                       QString());
        ExpectHidden();
        QFile::setPermissions(path, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    }

    void accepted_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("firstRow");
        QTest::newRow("Windows-1252 texts")
            << QByteArray("{\xE9t\xE9|hiver}\n\x80 = \x93x\x94\n\x80 = y\n[\xC9T\xC9]\n\x80 = Y\n")
            << QStringList{"1", "y", "\xC3\xA9t\xC3\xA9"};
        QTest::newRow("NUL bytes inside texts")
            << QByteArray::fromRawData(kNulInside, sizeof kNulInside - 1)
            << QStringList{"1", QString::fromUtf8("a\0b", 3), "go"};
    }

    // The grid shows a value and a result as the file declares them, whatever letter case a
    // case used.
    void accepted() {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, firstRow);
        Load(WriteFile("odd.txt", content));
        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(form->Loaded);
        QVERIFY(form->PageControl->isVisible());
        const QList<QStringList> grid = GridDump(*form->CollectionGridData);
        QCOMPARE(grid.size(), 2);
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
        QVERIFY(form->Loaded);
        QCOMPARE(form->CollectionGridData->columnCount(), 10002);
        QCOMPARE(form->CollectionGridData->rowCount(), 2);
        QCOMPARE(form->ValueTypeListBox->count(), 10000);
        QCOMPARE(form->ValueTypeListBox->item(9999)->text(), QStringLiteral("set9999"));
    }

    void aFileThatChangesBetweenTwoLoads() {
        const QString path = WriteFile("changing.txt", SkyWind);
        Load(path);
        QVERIFY(form->Loaded);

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
        QVERIFY(form->Loaded);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [changing]"));
        QCOMPARE(GridDump(*form->CollectionGridData),
                 (QList<QStringList>{{"Entry", "x", "Result"}, {"1", "2", "b"}}));
    }
};

TESSARO_GUI_TEST_MAIN(FaultTableTest)

#include "window_fault_table_test.moc"
