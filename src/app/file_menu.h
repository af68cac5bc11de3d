#pragma once

#include <QMenu>

class QAction;

namespace MainF {

// The File menu: Load Collection, Import Table, Open Recent (the files loaded last), Examples
// (the collections that come with the program), Reload and Quit. The window connects the
// commands; a file picked from Open Recent or Examples comes back through openRequested.
class FileMenu : public QMenu {
    Q_OBJECT

  public:
    explicit FileMenu(QWidget* parent = nullptr);

    // Lists the files loaded last, as the settings keep them.
    void FillRecentMenu();

    // Components, in menu order.
    QAction* LoadCollectionMenuItem = nullptr;
    QAction* ImportTableMenuItem = nullptr;
    QMenu* OpenRecentMenuItem = nullptr;
    QMenu* ExamplesMenuItem = nullptr;
    QAction* ReloadMenuItem = nullptr;
    QAction* QuitMenuItem = nullptr;

  signals:
    void openRequested(const QString& fileName);

  private:
    void FillExamplesMenu();
};

} // namespace MainF
