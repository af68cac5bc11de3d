#pragma once

// What the window's tests share: a main that pins the platform, the DPI and the locale; a
// UserDialogs that answers from a script and records every message; grids as dumps.

#include "user_dialogs.h"

#include <QApplication>
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>

#include <functional>
#include <optional>

class QAbstractItemModel;

namespace MainF {

class TMainForm;

// Before QApplication: the offscreen platform unless another is asked for, and 96 dpi, so
// positions and fonts are the same everywhere; the settings the window keeps go to
// settingsFolder, not to the person's own.
void PrepareGuiTest(const QTemporaryDir& settingsFolder);

struct RecordedMessage {
    QString Kind; // "error" or "information"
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
    // What askCollectionSaveFile offered, call by call.
    QStringList SuggestedSaves;

    std::optional<QString> askCollectionFile() override;
    void rememberCollectionFile(const QString& fileName) override;
    std::optional<QString> askTableFile() override;
    std::optional<QString> askCollectionSaveFile(const QString& suggested) override;
    void showError(const QString& caption, const QString& text, const QString& detail) override;
    void showInformation(const QString& caption, const QString& text) override;
};

// The grid as the person sees it: the header row, then every row of cell texts.
QList<QStringList> GridDump(const QAbstractItemModel& model);

QString ExamplePath(const QString& name);

// Writes (or overwrites) a file in the folder and returns its path; stops the test program
// when it cannot.
QString WriteTestFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content);

// Chooses a file in the (fake) open-file dialog and runs File > Load Collection.
void LoadThroughMenu(TMainForm& form, FakeDialogs& dialogs, const QString& path);

// Makes a page active the way a person does: a click on its tab.
// The window's pages, in the order of their tabs.
enum TabPage {
    CollectionPage,
    ValuesPage,
    CalculationPage,
    SharesPageIndex,
    CountsPageIndex,
    SelfCheckPageIndex
};

void ClickTab(TMainForm& form, int index);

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
