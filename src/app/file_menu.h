#pragma once

#include <QMenu>

#include <QStringList>

class QAction;

namespace MainF {

// The texts that name the recent files in the menu: the file's name, and where two files of
// the same name are listed, as many of the last folders of their paths as tell them apart
// ("sky.txt (a/data)", "sky.txt (b/data)").
QStringList RecentFileLabels(const QStringList& paths);

// The File menu: Load Collection (Ctrl+L, also Ctrl+O), Import Table, Classify Table, Save
// Predictions, Open Recent
// (the files loaded last, and Clear List), Examples (the collections that come with the program),
// Reload and Quit. The window connects the commands; a file picked from Open Recent or Examples
// comes back through openRequested.
class FileMenu : public QMenu {
    Q_OBJECT

  public:
    explicit FileMenu(QWidget* parent = nullptr);

    // Lists the files loaded last, as the settings keep them.
    void FillRecentMenu();

    // Components, in menu order.
    QAction* LoadCollectionMenuItem = nullptr;
    QAction* ImportTableMenuItem = nullptr;
    QAction* ClassifyTableMenuItem = nullptr;
    QAction* SavePredictionsMenuItem = nullptr;
    QMenu* OpenRecentMenuItem = nullptr;
    QAction* ClearRecentMenuItem = nullptr; // the last item of Open Recent
    QMenu* ExamplesMenuItem = nullptr;
    QAction* ReloadMenuItem = nullptr;
    QAction* QuitMenuItem = nullptr;

  signals:
    void openRequested(const QString& fileName);

  private:
    void FillExamplesMenu();
};

} // namespace MainF
