#pragma once

// What the window's tests share: a main that pins the platform, the DPI and the locale; a
// UserDialogs that answers from a script and records every message; the window of a test
// function; grids as dumps.

#include "calculation_page.h"
#include "collection_page.h"
#include "elided_label.h"
#include "file_menu.h"
#include "import_dialog.h"
#include "main_form.h"
#include "user_dialogs.h"
#include "value_type_list.h"
#include "values_page.h"

#include <QApplication>
#include <QList>
#include <QPalette>
#include <QStringList>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <memory>
#include <optional>

class QAbstractItemModel;

namespace MainF {

// Before QApplication: the offscreen platform unless another is asked for, and 96 dpi, so
// positions and fonts are the same everywhere; the settings the window keeps go to
// settingsFolder, not to the person's own.
void PrepareGuiTest(const QTemporaryDir& settingsFolder);

struct RecordedMessage {
    QString Kind; // "error", "information" or "about-qt"
    QString Caption;
    QString Text;
    QString Detail;
};

class FakeDialogs : public UserDialogs {
  public:
    // Answers for askCollectionFile, in order; a null QString stands for Cancel.
    QStringList Answers;
    // Runs in askCollectionFile before it answers; may throw.
    std::function<void()> OnAsk;
    QList<RecordedMessage> Messages;
    QStringList Remembered;
    int Questions = 0;
    // Answers for askTableFile and askCollectionSaveFile, in order; null stands for Cancel.
    QStringList TableAnswers;
    QStringList SaveAnswers;
    // The folders askTableToClassify opened in, call by call.
    QStringList ClassifyFolders;
    // askPredictionsSaveFile answers from SaveAnswers, with the products chosen when this is
    // set.
    bool SaveWithProducts = false;
    // What askCollectionSaveFile offered, call by call.
    QStringList SuggestedSaves;
    // Answers askImportPlan: gets the real import dialog as the table's plan opens it, never
    // shown, and may change its controls; true presses OK (which does nothing while OK is
    // disabled), false presses Cancel. Without it, OK is pressed on the proposal, and Cancel
    // when the dialog comes back with the choices for the same table (after a refusal).
    std::function<bool(ImportDialog&)> OnImportDialog;
    // The plans the import dialog was opened with, call by call.
    QList<TableImport::TImportPlan> ProposedPlans;
    // The texts of the progress boxes shown, call by call; the work runs on the calling
    // thread. Its reports are counted over all calls, and the report numbered CancelAtReport
    // (from 1) and every later one answer as Cancel does.
    QStringList ProgressTexts;
    int ProgressReports = 0;
    int CancelAtReport = 0;
    // The import dialogs opened since the table was last asked for.
    int ImportDialogsForTable = 0;
    // Answers for askSmoothingAlpha, in order; null stands for Cancel. What it offered, call by
    // call.
    QStringList AlphaAnswers;
    QStringList OfferedAlphas;

    std::optional<QString> askCollectionFile() override;
    void rememberCollectionFile(const QString& fileName) override;
    std::optional<QString> askTableFile() override;
    // Answered from TableAnswers as well.
    std::optional<QString> askTableToClassify(const QString& folder) override;
    bool askImportPlan(const QString& tableName, TableImport::TImportPlan& plan,
                       const ImportReading& reading) override;
    std::optional<QString> askCollectionSaveFile(const QString& suggested) override;
    std::optional<PredictionsFile> askPredictionsSaveFile(const QString& suggested) override;
    void runWithProgress(const QString& text,
                         const std::function<void(TableImport::TProgress&)>& work) override;
    std::optional<QString> askSmoothingAlpha(const QString& current) override;
    void showError(const QString& caption, const QString& text, const QString& detail) override;
    void showInformation(const QString& caption, const QString& text) override;
    // Recorded as a message of the kind "about-qt".
    void showAboutQt() override;
};

// The grid as the person sees it: the header row, then every row of cell texts.
QList<QStringList> GridDump(const QAbstractItemModel& model);

QString ExamplePath(const QString& name);

// Writes (or overwrites) a file in the folder and returns its path; stops the test program
// when it cannot.
QString WriteTestFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content);
// The bytes of the file at Path, or none when it cannot be read.
QByteArray ReadTestFile(const QString& path);

// Chooses a file in the (fake) open-file dialog and runs File > Load Collection.
void LoadThroughMenu(TMainForm& form, FakeDialogs& dialogs, const QString& path);

// Asks widget for the tooltip at pos, as hovering there does: the tooltip's text, or nothing.
QString TipAt(QWidget* widget, QPoint pos);
// What a tooltip shows of its text, read as the tooltip reads it.
QString ShownTip(const QString& tip);

// The colours of a dark desktop theme, as Qt's Fusion style takes them: the window is checked
// under it as well as under the light default.
QPalette DarkPalette();

// Makes a page active the way a person does: a click on its tab, named by its caption without
// the accelerator's mark ("Calculation" for "C&alculation").
void ClickTab(TMainForm& form, const QString& page);

// The one table a page shows, or null.
QTableView* ShownTable(const QWidget& page);

// The window of one test function, with dialogs that answer from a script and a folder of its
// own for the files the test writes. A test class derives from it and calls OpenWindow() in
// init() and CloseWindow() in cleanup().
class WindowTest : public QObject {
  protected:
    // A new folder, new dialogs and a new window, shown; false when it could not be shown.
    bool OpenWindow();
    // A new window with the same dialogs and folder, as when the program starts again.
    bool ShowNewWindow();
    void CloseWindow();
    // Writes (or overwrites) a file in the test's folder and returns its path.
    QString WriteFile(const QString& name, const QByteArray& content);

    std::unique_ptr<QTemporaryDir> folder;
    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TMainForm> form;
};

} // namespace MainF

#define TESSARO_GUI_TEST_MAIN(TestObject)                                                          \
    int main(int argc, char* argv[]) {                                                             \
        const QTemporaryDir settingsFolder;                                                        \
        MainF::PrepareGuiTest(settingsFolder);                                                     \
        QApplication app(argc, argv);                                                              \
        QApplication::setApplicationName(QStringLiteral("Tessaro"));                               \
        QLocale::setDefault(QLocale::c());                                                         \
        TestObject test;                                                                           \
        return QTest::qExec(&test, argc, argv);                                                    \
    }
