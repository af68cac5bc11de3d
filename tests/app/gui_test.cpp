/*
 * Lets tests drive the real main window with no person at the dialogs. A test queues answers in
 * FakeDialogs and triggers the window's own actions; the window calls back into FakeDialogs, which
 * takes the next answer and records what it was asked or told. WindowTest owns the folder, the
 * dialogs and the window, and the window holds a plain pointer to the dialogs, so they must
 * outlive it. PrepareGuiTest has to run before the application object exists. The remaining
 * functions read grids, tooltips and tables back or act on the window as a person would.
 */
#include "gui_test.h"
#include "source_tree.h"

#include "main_form.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QDialogButtonBox>
#include <QFile>
#include <QHelpEvent>
#include <QPushButton>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QToolTip>

namespace MainF {

void PrepareGuiTest(const QTemporaryDir& settingsFolder) {
    // A variable that is set but empty counts as unset.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_FONT_DPI", "96");
    if (!settingsFolder.isValid()) {
        qFatal("cannot make a settings folder");
    }
    // QSettings objects made without arguments find their file through this name, the format and
    // the path. The path has no effect on objects that already exist, so it is set before there
    // are any.
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaro"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
}

std::optional<QString> FakeDialogs::askCollectionFile() {
    // Counted before OnAsk runs, so a question counts even when OnAsk throws; its answer then
    // stays in the queue.
    ++Questions;
    if (OnAsk) {
        OnAsk();
    }
    const QString answer = Answers.isEmpty() ? QString() : Answers.takeFirst();
    // Only a null string is Cancel, and an exhausted queue gives one too. An empty string that is
    // not null is passed on as an answer.
    if (answer.isNull()) {
        return std::nullopt;
    }
    return answer;
}

void FakeDialogs::rememberCollectionFile(const QString& fileName) {
    Remembered << fileName;
}

namespace {

// Removes the answer it returns. Questions that share a queue, such as the two for tables,
// therefore use it up in the order they are asked.
std::optional<QString> takeAnswer(QStringList& answers) {
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isNull()) {
        return std::nullopt;
    }
    return answer;
}

} // namespace

std::optional<QString> FakeDialogs::askTableFile() {
    // A newly asked table starts a new count, so askImportPlan treats its first dialog as the
    // first proposal.
    ImportDialogsForTable = 0;
    return takeAnswer(TableAnswers);
}

std::optional<QString> FakeDialogs::askTableToClassify(const QString& folder) {
    ClassifyFolders << folder;
    return takeAnswer(TableAnswers);
}

bool FakeDialogs::askImportPlan(const QString& tableName, TableImport::TImportPlan& plan,
                                const ImportReading& reading) {
    ProposedPlans << plan;
    ImportDialog dialog(tableName, plan, reading, nullptr);
    // Without a script the first dialog for a table (count 0) gets OK and the second (count 1)
    // gets Cancel, so a plan that keeps being refused cannot loop forever.
    const bool ok = OnImportDialog ? OnImportDialog(dialog) : ImportDialogsForTable == 0;
    ++ImportDialogsForTable;
    dialog.Buttons->button(ok ? QDialogButtonBox::Ok : QDialogButtonBox::Cancel)->click();
    // A click on a disabled button does nothing, so the result is still not Accepted and the
    // caller's plan stays untouched.
    if (dialog.result() != QDialog::Accepted) {
        return false;
    }
    plan = dialog.Plan();
    return true;
}

std::optional<QString> FakeDialogs::askCollectionSaveFile(const QString& suggested) {
    SuggestedSaves << suggested;
    return takeAnswer(SaveAnswers);
}

std::optional<UserDialogs::PredictionsFile>
FakeDialogs::askPredictionsSaveFile(const QString& suggested) {
    // Shares its record and its answers with askCollectionSaveFile, so both lists follow the order
    // of the calls.
    SuggestedSaves << suggested;
    const std::optional<QString> answer = takeAnswer(SaveAnswers);
    if (!answer) {
        return std::nullopt;
    }
    return PredictionsFile{*answer, SaveWithProducts};
}

std::optional<QString> FakeDialogs::askSmoothingAlpha(const QString& current) {
    OfferedAlphas << current;
    return takeAnswer(AlphaAnswers);
}

void FakeDialogs::showError(const QString& caption, const QString& text, const QString& detail) {
    Messages << RecordedMessage{QStringLiteral("error"), caption, text, detail};
}

void FakeDialogs::runWithProgress(const QString& text,
                                  const std::function<void(TableImport::TProgress&)>& work) {
    ProgressTexts << text;
    // Returning false asks the work to stop. With CancelAtReport at 3, reports 1 and 2 return true
    // and the third returns false; a later run goes on at 4 and is stopped at once unless the test
    // resets the count. At 0 nothing is cancelled.
    TableImport::TProgress progress{[this](std::uint64_t, std::uint64_t) {
                                        ++ProgressReports;
                                        return CancelAtReport == 0 ||
                                               ProgressReports < CancelAtReport;
                                    },
                                    false};
    work(progress);
}

void FakeDialogs::showInformation(const QString& caption, const QString& text) {
    Messages << RecordedMessage{QStringLiteral("information"), caption, text, QString()};
}

void FakeDialogs::showAboutQt() {
    Messages << RecordedMessage{QStringLiteral("about-qt"), QString(), QString(), QString()};
}

QList<QStringList> GridDump(const QAbstractItemModel& model) {
    QList<QStringList> rows;
    QStringList header;
    for (int column = 0; column < model.columnCount(); ++column) {
        header << model.headerData(column, Qt::Horizontal).toString();
    }
    // The header is there even for a model without rows, so row 0 of the model is at index 1 of
    // the dump.
    rows << header;
    for (int row = 0; row < model.rowCount(); ++row) {
        QStringList cells;
        for (int column = 0; column < model.columnCount(); ++column) {
            cells << model.index(row, column).data().toString();
        }
        rows << cells;
    }
    return rows;
}

QString ExamplePath(const QString& name) {
    // Only joins the strings; whether the file exists is not checked.
    return QString::fromStdString(TestSupport::SourceDir() + "/examples/") + name;
}

void LoadThroughMenu(TMainForm& form, FakeDialogs& dialogs, const QString& path) {
    // Queued first, because the action asks for the file while trigger is still running. It goes
    // behind any answers left over, which would be used before it.
    dialogs.Answers.push_back(path);
    form.FileMenuItem->LoadCollectionMenuItem->trigger();
}

QString TipAt(QWidget* widget, QPoint pos) {
    // A tooltip goes away a moment after it is told to.
    QToolTip::hideText();
    // A tip left from an earlier call would be taken for the answer to this one. On a timeout the
    // text returned makes the caller's comparison fail with the reason in it.
    if (!QTest::qWaitFor([] { return !QToolTip::isVisible(); }, 5000)) {
        return QStringLiteral("(the last tooltip stays)");
    }
    QHelpEvent help(QEvent::ToolTip, pos, widget->mapToGlobal(pos));
    QApplication::sendEvent(widget, &help);
    return QToolTip::isVisible() ? QToolTip::text() : QString();
}

QString ShownTip(const QString& tip) {
    // Plain text such as "a < b" comes back as it is, while "<b>Sky</b>" comes back as "Sky".
    if (!Qt::mightBeRichText(tip)) {
        return tip;
    }
    QTextDocument document;
    document.setHtml(tip);
    return document.toPlainText();
}

QPalette DarkPalette() {
    QPalette dark;
    const QColor window(53, 53, 53);
    const QColor base(35, 35, 35);
    const QColor text(230, 230, 230);
    const QColor grey(127, 127, 127);
    dark.setColor(QPalette::Window, window);
    dark.setColor(QPalette::WindowText, text);
    dark.setColor(QPalette::Base, base);
    dark.setColor(QPalette::AlternateBase, window);
    dark.setColor(QPalette::ToolTipBase, base);
    dark.setColor(QPalette::ToolTipText, text);
    dark.setColor(QPalette::PlaceholderText, QColor(140, 140, 140));
    dark.setColor(QPalette::Text, text);
    dark.setColor(QPalette::Button, window);
    dark.setColor(QPalette::ButtonText, text);
    dark.setColor(QPalette::BrightText, Qt::red);
    dark.setColor(QPalette::Link, QColor(42, 130, 218));
    dark.setColor(QPalette::Highlight, QColor(42, 130, 218));
    dark.setColor(QPalette::HighlightedText, Qt::white);
    dark.setColor(QPalette::Light, QColor(80, 80, 80));
    dark.setColor(QPalette::Midlight, QColor(66, 66, 66));
    dark.setColor(QPalette::Mid, QColor(40, 40, 40));
    dark.setColor(QPalette::Dark, QColor(25, 25, 25));
    dark.setColor(QPalette::Shadow, Qt::black);
    // setColor without a group sets the colour for all groups, so the disabled greys must come
    // after the general colours or be overwritten.
    dark.setColor(QPalette::Disabled, QPalette::Text, grey);
    dark.setColor(QPalette::Disabled, QPalette::WindowText, grey);
    dark.setColor(QPalette::Disabled, QPalette::ButtonText, grey);
    return dark;
}

void ClickTab(TMainForm& form, const QString& page) {
    QTabBar* tabs = form.PageControl->tabBar();
    for (int index = 0; index < tabs->count(); ++index) {
        // tabText returns a copy, so removing the mark leaves the tab's caption as it is.
        if (tabs->tabText(index).remove(QLatin1Char('&')) == page) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
            return;
        }
    }
    qFatal("the window has no page %s", qPrintable(page));
}

QTableView* ShownTable(const QWidget& page) {
    for (QTableView* table : page.findChildren<QTableView*>()) {
        // A table on a page that is not active is not visible either, so the page has to be shown
        // first.
        if (table->isVisible()) {
            return table;
        }
    }
    return nullptr;
}

// CloseWindow has to come before a second call: replacing the dialogs would leave a window still
// open with a pointer to destroyed ones.
bool WindowTest::OpenWindow() {
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        qFatal("cannot make a test folder");
    }
    dialogs = std::make_unique<FakeDialogs>();
    return ShowNewWindow();
}

bool WindowTest::ShowNewWindow() {
    // The old window goes before the new one is built. Assigning alone would have both alive at
    // once, and the new one could not see anything the old one stores as it goes.
    form.reset();
    form = std::make_unique<TMainForm>(dialogs.get());
    form->show();
    return QTest::qWaitForWindowExposed(form.get());
}

void WindowTest::CloseWindow() {
    // The window goes first because it points to the dialogs. Resetting the folder deletes it with
    // the files the test wrote.
    form.reset();
    dialogs.reset();
    folder.reset();
}

QString WindowTest::WriteFile(const QString& name, const QByteArray& content) {
    // Needs the folder that OpenWindow makes.
    return WriteTestFile(*folder, name, content);
}

QString WriteTestFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content) {
    const QString path = folder.filePath(name);
    QFile file(path);
    // A name may contain folders, but they must exist already, since opening a file does not
    // create them. A write that stores fewer bytes than given counts as a failure.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size()) {
        qFatal("cannot write a test file");
    }
    return path;
}

QByteArray ReadTestFile(const QString& path) {
    QFile file(path);
    // An empty file and an unreadable one give the same result, so a test that cares must check
    // for the file itself.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace MainF
