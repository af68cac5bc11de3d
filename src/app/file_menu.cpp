/*
 * Builds the File menu with its two submenus and works out labels that tell recent files of the
 * same name apart. The constructor creates the actions in menu order and fills both submenus.
 * Recent files are read from the settings on each refill, while the examples are listed once. A
 * click on either kind of file leaves through openRequested with the full path.
 */
#include "file_menu.h"

#include "example_files.h"
#include "long_text_tip.h"
#include "text_conversion.h"
#include "window_settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

#include <algorithm>

namespace MainF {

namespace {

// A file name as a menu item's text: an "&" there would mark an accelerator, and a tab would
// start the column of the shortcut.
QString MenuText(const QString& name) {
    return ShownOnOneLine(name).replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// The last count folders of path's folder, or the whole folder when it has no more.
QString LastFolders(const QString& path, int count) {
    const QString folder = QFileInfo(path).absolutePath();
    const QStringList parts = folder.split(QLatin1Char('/'), Qt::SkipEmptyParts);
    // For /a/data/sky.txt, a count of 1 gives "data", 2 gives "a/data", and 3 gives the whole
    // "/a/data". Joining the parts drops the leading slash, so the whole folder is a step of its
    // own.
    if (count > parts.size()) {
        return QDir::toNativeSeparators(folder);
    }
    return QDir::toNativeSeparators(parts.mid(parts.size() - count).join(QLatin1Char('/')));
}

} // namespace

QStringList RecentFileLabels(const QStringList& paths) {
    QStringList labels;
    for (const QString& path : paths) {
        const QString name = QFileInfo(path).fileName();
        QStringList namesakes;
        int deepest = 0;
        for (const QString& other : paths) {
            if (QFileInfo(other).fileName() == name) {
                namesakes << other;
                deepest = std::max(deepest, static_cast<int>(QFileInfo(other).absolutePath().count(
                                                QLatin1Char('/'))));
            }
        }
        // A path always finds itself, so one match means the name is not shared.
        if (namesakes.size() == 1) {
            labels << name;
            continue;
        }
        // The fewest folders that no namesake shares; the whole folder tells any two apart.
        int count = 1;
        // deepest is the largest number of slashes in the namesakes' folders. If no count up to
        // there tells them apart, the loop ends at deepest + 1, where LastFolders returns the
        // whole folder.
        for (; count <= deepest; ++count) {
            QStringList tails;
            for (const QString& other : namesakes) {
                tails << LastFolders(other, count);
            }
            tails.removeDuplicates();
            // All tails differ when removing duplicates takes none away. For /x/a/data and
            // /x/b/data, a count of 1 leaves one tail of two, and a count of 2 leaves both, so the
            // loop stops there.
            if (tails.size() == namesakes.size()) {
                break;
            }
        }
        // The two-argument arg fills both places in one pass, so a "%2" inside a file name stays
        // as it is.
        labels << QStringLiteral("%1 (%2)").arg(name, LastFolders(path, count));
    }
    return labels;
}

FileMenu::FileMenu(QWidget* parent) : QMenu(QStringLiteral("&File"), parent) {
    LoadCollectionMenuItem = addAction(QStringLiteral("&Load Collection"));
    // Ctrl+L is the command's own; Ctrl+O is where most programs have it.
    LoadCollectionMenuItem->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_L), QKeySequence(Qt::CTRL | Qt::Key_O)});
    ImportTableMenuItem = addAction(QStringLiteral("&Import Table..."));
    ClassifyTableMenuItem = addAction(QStringLiteral("Classify &Table..."));
    ClassifyTableMenuItem->setEnabled(false);
    SavePredictionsMenuItem = addAction(QStringLiteral("Save &Predictions..."));
    SavePredictionsMenuItem->setEnabled(false);
    OpenRecentMenuItem = addMenu(QStringLiteral("Open Re&cent"));
    OpenRecentMenuItem->setToolTipsVisible(true);
    // Created before the first FillRecentMenu, which puts it at the end of the submenu, and owned
    // by this menu so that it outlives the refills.
    ClearRecentMenuItem = new QAction(QStringLiteral("&Clear List"), this);
    connect(ClearRecentMenuItem, &QAction::triggered, this, [this] {
        // The list in the settings must be emptied first, because the refill reads it back from
        // there.
        WriteRecentFiles({});
        FillRecentMenu();
    });
    FillRecentMenu();
    ExamplesMenuItem = addMenu(QStringLiteral("&Examples"));
    FillExamplesMenu();
    ReloadMenuItem = addAction(QStringLiteral("&Reload"));
    ReloadMenuItem->setShortcut(QKeySequence(Qt::Key_F5));
    ReloadMenuItem->setEnabled(false);
    addSeparator();
    QuitMenuItem = addAction(QStringLiteral("&Quit"));
    QuitMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void FileMenu::FillRecentMenu() {
    // The item that opened a file may be the one whose click is running now.
    for (QAction* old : OpenRecentMenuItem->actions()) {
        OpenRecentMenuItem->removeAction(old);
        // removeAction takes an item out of the menu without deleting it. Clear List is kept for
        // reuse; the file items and the separator are deleted later, from the event loop.
        if (old != ClearRecentMenuItem) {
            old->deleteLater();
        }
    }
    const QStringList files = ReadRecentFiles();
    const QStringList labels = RecentFileLabels(files);
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        QAction* item = OpenRecentMenuItem->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(labels[i])));
        item->setToolTip(PlainTip(QDir::toNativeSeparators(file)));
        // The path is captured by value, as the list it comes from is gone when the click arrives.
        connect(item, &QAction::triggered, this, [this, file] { emit openRequested(file); });
    }
    OpenRecentMenuItem->addSeparator();
    OpenRecentMenuItem->addAction(ClearRecentMenuItem);
    OpenRecentMenuItem->setEnabled(!files.isEmpty());
}

void FileMenu::FillExamplesMenu() {
    for (const QString& example :
         ExampleFiles(ExampleFolders(QCoreApplication::applicationDirPath()))) {
        // Items are added without removing earlier ones, so a second call would list the examples
        // twice.
        QAction* item = ExamplesMenuItem->addAction(MenuText(QFileInfo(example).fileName()));
        connect(item, &QAction::triggered, this, [this, example] { emit openRequested(example); });
    }
    ExamplesMenuItem->setEnabled(!ExamplesMenuItem->isEmpty());
}

} // namespace MainF
