#include "file_menu.h"

#include "example_files.h"
#include "long_text_tip.h"
#include "window_settings.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace MainF {

namespace {

// A file name as a menu item's text: an "&" there would mark an accelerator.
QString MenuText(QString name) {
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

} // namespace

FileMenu::FileMenu(QWidget* parent) : QMenu(QStringLiteral("&File"), parent) {
    LoadCollectionMenuItem = addAction(QStringLiteral("&Load Collection"));
    LoadCollectionMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    ImportTableMenuItem = addAction(QStringLiteral("&Import Table..."));
    OpenRecentMenuItem = addMenu(QStringLiteral("Open Re&cent"));
    OpenRecentMenuItem->setToolTipsVisible(true);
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
        old->deleteLater();
    }
    const QStringList files = ReadRecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        QAction* item = OpenRecentMenuItem->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(QFileInfo(file).fileName())));
        item->setToolTip(PlainTip(QDir::toNativeSeparators(file)));
        connect(item, &QAction::triggered, this, [this, file] { emit openRequested(file); });
    }
    OpenRecentMenuItem->setEnabled(!files.isEmpty());
}

void FileMenu::FillExamplesMenu() {
    for (const QString& example :
         ExampleFiles(ExampleFolders(QCoreApplication::applicationDirPath()))) {
        QAction* item = ExamplesMenuItem->addAction(MenuText(QFileInfo(example).fileName()));
        connect(item, &QAction::triggered, this, [this, example] { emit openRequested(example); });
    }
    ExamplesMenuItem->setEnabled(!ExamplesMenuItem->isEmpty());
}

} // namespace MainF
