// What the File menu offers besides Load Collection, and what the window keeps between runs.

#include "example_files.h"
#include "gui_test.h"
#include "main_form.h"
#include "window_settings.h"

#include <QAbstractButton>
#include <QAction>
#include <QDir>
#include <QKeySequence>
#include <QLabel>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QSettings>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

using namespace MainF;

namespace {

// A collection that loads. The files called broken.txt in these tests keep only its first line,
// and loading one brings up a message instead.
const QByteArray SkyWind = "{go|stay}\nsky = clear\nsky = rain\n[go]\nsky = clear\n";

// A separator has an empty text and still takes its place in the list, so an index found here is
// also the index in menu.actions().
QStringList Texts(const QMenu& menu) {
    QStringList texts;
    for (const QAction* action : menu.actions()) {
        texts << action->text();
    }
    return texts;
}

// The files Open Recent lists, without the separator and Clear List under them.
QStringList RecentTexts(const QMenu& menu) {
    QStringList texts = Texts(menu);
    // The tail is cut only when it is exactly a separator and Clear List, so a menu built
    // otherwise fails the caller's comparison. For example, "&1 a.txt", "", "&Clear List" becomes
    // "&1 a.txt".
    if (texts.size() >= 2 && texts.last() == QStringLiteral("&Clear List") &&
        texts[texts.size() - 2].isEmpty()) {
        texts.resize(texts.size() - 2);
    }
    return texts;
}

// The texts among these that have no accelerator, or the same one as a text before them.
QStringList WithoutOwnAccelerator(const QStringList& texts) {
    // Of several texts with one key, the first counts as its owner and only the later ones are
    // reported: "&File", "&Find", "Edit" gives "&Find" and "Edit".
    QStringList wrong;
    QList<QKeySequence> taken;
    for (const QString& text : texts) {
        const QKeySequence key = QKeySequence::mnemonic(text);
        if (key.isEmpty() || taken.contains(key)) {
            wrong << text;
        }
        taken << key;
    }
    return wrong;
}

// Drops the folders, which differ in each run because the tests work in temporary ones, and keeps
// the order.
QStringList Names(const QStringList& paths) {
    QStringList names;
    for (const QString& path : paths) {
        names << QFileInfo(path).fileName();
    }
    return names;
}

} // namespace

// Qt Test runs init and cleanup around each test function, and around each row of one that has a
// _data function. Each of them thus gets its own window, dialogs and folder.
class FileMenuTest : public WindowTest {
    Q_OBJECT

    // The program started again, with what the last run kept.
    void Restart() { QVERIFY(ShowNewWindow()); }

  private slots:
    void init() {
        // The settings outlive the window, so they are emptied before it is built. Otherwise the
        // recent files and the geometry of the test before would show up in this one.
        // PrepareGuiTest has sent them to a temporary folder, so nobody's own settings are lost.
        QSettings().clear();
        QVERIFY(OpenWindow());
    }

    void cleanup() { CloseWindow(); }

    // WithRecentFile takes the list and the opened file and returns the new list, so the order and
    // the limit are checked here without a window.
    void recentFileList_data() {
        QTest::addColumn<QStringList>("before");
        QTest::addColumn<QString>("opened");
        QTest::addColumn<QStringList>("after");
        QTest::newRow("first") << QStringList{} << "a" << QStringList{"a"};
        QTest::newRow("new one goes in front")
            << QStringList{"a", "b"} << "c" << QStringList{"c", "a", "b"};
        QTest::newRow("opened again moves to the front")
            << QStringList{"a", "b", "c"} << "c" << QStringList{"c", "a", "b"};
        // Eight is the limit: "9" in front makes nine entries, and "8", the one opened longest
        // ago, goes.
        QTest::newRow("the ninth falls off")
            << QStringList{"1", "2", "3", "4", "5", "6", "7", "8"} << "9"
            << QStringList{"9", "1", "2", "3", "4", "5", "6", "7"};
    }
    void recentFileList() {
        QFETCH(QStringList, before);
        QFETCH(QString, opened);
        QFETCH(QStringList, after);
        QCOMPARE(WithRecentFile(before, opened), after);
    }

    void recentFilesAreKeptAcrossARestart() {
        QVERIFY(!form->FileMenuItem->OpenRecentMenuItem->isEnabled());
        const QString first = WriteFile("first.txt", SkyWind);
        // This name holds an "&" and a tab, the two characters that mean something else in a
        // menu's text. The label has to double the first and spell the second as a backslash and a
        // "t".
        const QString second = WriteFile("R&D\tQ.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, first);
        LoadThroughMenu(*form, *dialogs, second);
        // A file that fails to load gives one message and must not enter the list, which is why
        // the menu below holds two files and not three.
        LoadThroughMenu(*form, *dialogs, WriteFile("broken.txt", "{go|stay}\n"));
        QCOMPARE(dialogs->Messages.size(), 1);

        Restart();

        QVERIFY(form->FileMenuItem->OpenRecentMenuItem->isEnabled());
        // An "&" in a file name is no accelerator, a tab no column for a shortcut.
        QCOMPARE(Texts(*form->FileMenuItem->OpenRecentMenuItem),
                 (QStringList{"&1 R&&D\\tQ.txt", "&2 first.txt", "", "&Clear List"}));
        // The newest file comes first, so index 1 is first.txt.
        form->FileMenuItem->OpenRecentMenuItem->actions().at(1)->trigger();
        QVERIFY(form->Loaded());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [first]"));
        // The dialogs live on through Restart, so the count covers both windows: three loads
        // through the menu. Opening a recent file asks for no file name and adds nothing.
        QCOMPARE(dialogs->Questions, 3);
        // Opening first.txt again moves it to the front, and the numbers follow the place in the
        // menu, not the file.
        QCOMPARE(RecentTexts(*form->FileMenuItem->OpenRecentMenuItem),
                 (QStringList{"&1 first.txt", "&2 R&&D\\tQ.txt"}));
    }

    // Clear List empties the menu, in this run and the next.
    void clearListForgetsTheRecentFiles() {
        LoadThroughMenu(*form, *dialogs, WriteFile("first.txt", SkyWind));
        QVERIFY(form->FileMenuItem->OpenRecentMenuItem->isEnabled());
        form->FileMenuItem->ClearRecentMenuItem->trigger();
        QCOMPARE(RecentTexts(*form->FileMenuItem->OpenRecentMenuItem), QStringList());
        QVERIFY(!form->FileMenuItem->OpenRecentMenuItem->isEnabled());
        // The new window reads what was kept, so this shows that the list was cleared there too
        // and not just in the menu.
        Restart();
        QCOMPARE(RecentTexts(*form->FileMenuItem->OpenRecentMenuItem), QStringList());
        // The list starts again with the next file.
        LoadThroughMenu(*form, *dialogs, WriteFile("second.txt", SkyWind));
        QCOMPARE(RecentTexts(*form->FileMenuItem->OpenRecentMenuItem),
                 QStringList{"&1 second.txt"});
    }

    // Files of the same name are told apart by as many of their last folders as it takes.
    void recentFilesOfTheSameName_data() {
        QTest::addColumn<QStringList>("paths");
        QTest::addColumn<QStringList>("labels");
        // A name that occurs once gets no folder at all, whatever the others in the list look
        // like.
        QTest::newRow("names of their own")
            << QStringList{"/a/sky.txt", "/b/wind.txt"} << QStringList{"sky.txt", "wind.txt"};
        QTest::newRow("one folder tells them apart")
            << QStringList{"/home/me/a/sky.txt", "/home/me/b/sky.txt", "/c/wind.txt"}
            << QStringList{"sky.txt (a)", "sky.txt (b)", "wind.txt"};
        // The last folder is "data" for both, so one more is taken: "x/data" and "y/data".
        QTest::newRow("the folders' names are the same")
            << QStringList{"/x/data/sky.txt", "/y/data/sky.txt"}
            << QStringList{"sky.txt (x/data)", "sky.txt (y/data)"};
        // The first path has a single folder, so there is no second one to add. A leading slash
        // marks that its label starts at the root, which keeps "/data" apart from "old/data".
        QTest::newRow("one folder inside the other's name")
            << QStringList{"/data/sky.txt", "/old/data/sky.txt"}
            << QStringList{"sky.txt (/data)", "sky.txt (old/data)"};
        // The first two need two folders, and the third is labelled to the same depth. It has just
        // one, so it becomes "/t" with the root's slash, although "t" alone would differ.
        QTest::newRow("three of a name, two alike in their last folder")
            << QStringList{"/p/q/s.txt", "/r/q/s.txt", "/t/s.txt"}
            << QStringList{"s.txt (p/q)", "s.txt (r/q)", "s.txt (/t)"};
    }
    void recentFilesOfTheSameName() {
        QFETCH(QStringList, paths);
        QFETCH(QStringList, labels);
        QCOMPARE(RecentFileLabels(paths), labels);
    }

    void exampleFiles_data() {
        QTest::addColumn<QStringList>("first");  // files in the first folder; none: no such folder
        QTest::addColumn<QStringList>("second"); // files in the second folder
        QTest::addColumn<QStringList>("expected");
        const QStringList mixed{"b.tessaro", "notes.md", "C.txt", "a.txt", "table.csv"};
        // The first folder that has collections supplies the whole list, so z.txt from the second
        // stays out. The order ignores case: by character codes "C.txt" would come before "a.txt".
        QTest::newRow("collections only, sorted")
            << mixed << QStringList{"z.txt"} << QStringList{"a.txt", "b.tessaro", "C.txt"};
        QTest::newRow("no installed folder: the build folder's")
            << QStringList() << mixed << QStringList{"a.txt", "b.tessaro", "C.txt"};
        // The first folder exists but README is no collection, so the search goes on to the
        // second.
        QTest::newRow("installed folder without collections")
            << QStringList{"README"} << QStringList{"z.txt"} << QStringList{"z.txt"};
        QTest::newRow("none anywhere") << QStringList() << QStringList() << QStringList();
    }
    void exampleFiles() {
        QFETCH(QStringList, first);
        QFETCH(QStringList, second);
        QFETCH(QStringList, expected);
        const QTemporaryDir root;
        QVERIFY(root.isValid());
        QStringList folders;
        // Pointers are used so that the loop can tell the first list from the second even when
        // both are empty.
        for (const QStringList* files : {&first, &second}) {
            const QString path = root.filePath(QString::number(folders.size()));
            folders << path;
            // The path is already in the list, so ExampleFiles is handed a folder that does not
            // exist. An empty second list still gets its folder, but with no files in it.
            if (files->isEmpty() && files == &first) {
                continue;
            }
            QVERIFY(QDir().mkpath(path));
            for (const QString& name : *files) {
                QFile file(QDir(path).filePath(name));
                // Opening for writing creates the file and leaves it empty, so only the names can
                // decide what counts as a collection.
                QVERIFY(file.open(QIODevice::WriteOnly));
            }
        }
        // A folder named like a collection is not one.
        QVERIFY(QDir().mkpath(QDir(folders.last()).filePath("folder.txt")));
        QCOMPARE(Names(ExampleFiles(folders)), expected);
    }

    // From usr/bin the shared folder is found one step up, from build/src/app and build/tests/app
    // two steps up.
    void exampleFoldersOfEachLayout_data() {
        QTest::addColumn<QString>("program"); // the folder the program runs from
        QTest::addColumn<QString>("examples");
        QTest::newRow("installed") << "usr/bin"
                                   << "usr/share/tessaro/examples";
        QTest::newRow("window in the build folder") << "build/src/app"
                                                    << "build/share/tessaro/examples";
        QTest::newRow("test in the build folder") << "build/tests/app"
                                                  << "build/share/tessaro/examples";
    }
    void exampleFoldersOfEachLayout() {
        QFETCH(QString, program);
        QFETCH(QString, examples);
        const QTemporaryDir root;
        QVERIFY(root.isValid());
        // Both folders have to exist before the file is written, since WriteTestFile makes no
        // folders.
        QVERIFY(QDir().mkpath(root.filePath(program)));
        QVERIFY(QDir().mkpath(root.filePath(examples)));
        const QString example = WriteTestFile(root, examples + "/a.txt", SkyWind);
        // The expected path is cleaned, so a result that still contained ".." steps from the
        // program's folder would not match.
        QCOMPARE(ExampleFiles(ExampleFolders(root.filePath(program))),
                 QStringList{QDir::cleanPath(example)});
    }

    void examplesMenuOpensTheShippedCollections() {
        const QStringList names = Texts(*form->FileMenuItem->ExamplesMenuItem);
        QVERIFY2(names.contains(QStringLiteral("sky-wind.txt")), qPrintable(names.join(' ')));
        // Texts keeps the menu's order, so this index picks the matching action.
        const qsizetype index = names.indexOf(QStringLiteral("sky-wind.txt"));
        form->FileMenuItem->ExamplesMenuItem->actions().at(index)->trigger();
        // An example opens directly: no file dialog is asked and no message appears.
        QCOMPARE(dialogs->Questions, 0);
        QVERIFY(dialogs->Messages.isEmpty());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [sky-wind]"));
    }

    // Alt and a letter reaches the menu bar's menus and the pages alike, so their accelerators
    // must differ; so must those within the File menu.
    void everyAcceleratorIsItsOwn() {
        QStringList windowWide;
        for (const QAction* action : form->MainMenu->actions()) {
            windowWide << action->text();
        }
        for (int page = 0; page < form->PageControl->count(); ++page) {
            windowWide << form->PageControl->tabText(page);
        }
        // The menus and pages together. The count keeps the check from passing on empty loops, and
        // it has to be changed whenever a menu or a page is added.
        QCOMPARE(windowWide.size(), 12);
        // The buttons and labels with an accelerator on the pages and the bar above them.
        const QWidget* client = form->centralWidget();
        // The search goes through all levels and includes widgets on pages that are not shown.
        // Texts without an accelerator are skipped here because WithoutOwnAccelerator would report
        // them, whereas each menu and page must have one.
        for (const QAbstractButton* button : client->findChildren<QAbstractButton*>()) {
            if (!QKeySequence::mnemonic(button->text()).isEmpty()) {
                windowWide << button->text();
            }
        }
        for (const QLabel* label : client->findChildren<QLabel*>()) {
            // A label's accelerator moves the focus to its buddy, so without a buddy the "&" has
            // no effect.
            if (label->buddy() != nullptr && !QKeySequence::mnemonic(label->text()).isEmpty()) {
                windowWide << label->text();
            }
        }
        // A button known to be there proves that the search reached the pages.
        QVERIFY2(windowWide.contains(QStringLiteral("&Reload")), qPrintable(windowWide.join(' ')));
        QCOMPARE(WithoutOwnAccelerator(windowWide), QStringList());
        // Checked apart from the others, because these keys count only while the menu is open and
        // may repeat a key used in the window.
        QStringList fileMenu = Texts(*form->FileMenuItem);
        fileMenu.removeAll(QString()); // the separator
        QCOMPARE(fileMenu.size(), 8);
        QCOMPARE(WithoutOwnAccelerator(fileMenu), QStringList());
    }

    void quitClosesTheWindow() {
        QCOMPARE(form->FileMenuItem->QuitMenuItem->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_Q));
        // A shortcut reaches only the active window, so the key is not sent before the window has
        // become active.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!form->isVisible());
    }

    // Until a collection has loaded, the empty window says how to begin.
    void firstStartHint() {
        QVERIFY(form->HintLabel->isVisible());
        QCOMPARE(form->HintLabel->text(),
                 QString::fromUtf8("Load a collection with File \u25B8 Load Collection (Ctrl+L), "
                                   "or drop a file here"));
        // A load that fails leaves the hint in place, since nothing has been loaded yet.
        LoadThroughMenu(*form, *dialogs, WriteFile("broken.txt", "{go|stay}\n"));
        QVERIFY(form->HintLabel->isVisible());
        LoadThroughMenu(*form, *dialogs, WriteFile("sky.txt", SkyWind));
        QVERIFY(!form->HintLabel->isVisible());
        // After one success the hint stays away for good: a later failure hides the pages but does
        // not bring it back.
        LoadThroughMenu(*form, *dialogs, WriteFile("broken.txt", "{go|stay}\n"));
        QVERIFY(!form->PageControl->isVisible());
        QVERIFY(!form->HintLabel->isVisible());
    }

    void firstStartIsCentredAtTheDefaultSize() {
        QCOMPARE(form->centralWidget()->size(), QSize(589, 228));
        const QRect screen = form->screen()->availableGeometry();
        // The distance is the sum of both offsets, so rounding by one pixel each way passes (1 + 1
        // = 2) and 2 + 1 does not. The frame is included in what is centred.
        QVERIFY((form->frameGeometry().center() - screen.center()).manhattanLength() <= 2);
    }

    void sizeAndPlaceAreKeptAcrossARestart() {
        const QRect place(40, 50, 700, 420);
        form->setGeometry(place);
        // Makes sure the platform took the geometry as given; otherwise the comparison after the
        // restart would prove nothing.
        QCOMPARE(form->geometry(), place);
        QVERIFY(form->close());

        Restart();

        QCOMPARE(form->geometry(), place);
    }
};

// Expands to main, which prepares the environment before it creates the application and then runs
// the slots. The .moc is included below because a class with Q_OBJECT is defined in this source
// file.
TESSARO_GUI_TEST_MAIN(FileMenuTest)
#include "file_menu_test.moc"
