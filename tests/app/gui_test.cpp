#include "gui_test.h"

#include "main_form.h"

#include <QAbstractItemModel>
#include <QAction>
#include <QCoreApplication>
#include <QFile>
#include <QSettings>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>

namespace MainF {

void PrepareGuiTest(const QTemporaryDir& settingsFolder) {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM")) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
    }
    qputenv("QT_FONT_DPI", "96");
    if (!settingsFolder.isValid()) {
        qFatal("cannot make a settings folder");
    }
    QCoreApplication::setOrganizationName(QStringLiteral("Tessaro"));
    QSettings::setDefaultFormat(QSettings::IniFormat);
    QSettings::setPath(QSettings::IniFormat, QSettings::UserScope, settingsFolder.path());
}

std::optional<QString> FakeDialogs::askCollectionFile() {
    ++Questions;
    if (OnAsk) {
        OnAsk();
    }
    const QString answer = Answers.isEmpty() ? QString() : Answers.takeFirst();
    if (answer.isNull()) {
        return std::nullopt;
    }
    return answer;
}

void FakeDialogs::rememberCollectionFile(const QString& fileName) {
    Remembered << fileName;
}

namespace {

std::optional<QString> takeAnswer(QStringList& answers) {
    const QString answer = answers.isEmpty() ? QString() : answers.takeFirst();
    if (answer.isNull()) {
        return std::nullopt;
    }
    return answer;
}

} // namespace

std::optional<QString> FakeDialogs::askTableFile() {
    return takeAnswer(TableAnswers);
}

std::optional<QString> FakeDialogs::askCollectionSaveFile(const QString& suggested) {
    SuggestedSaves << suggested;
    return takeAnswer(SaveAnswers);
}

void FakeDialogs::showError(const QString& caption, const QString& text, const QString& detail) {
    Messages << RecordedMessage{QStringLiteral("error"), caption, text, detail};
}

void FakeDialogs::showInformation(const QString& caption, const QString& text) {
    Messages << RecordedMessage{QStringLiteral("information"), caption, text, QString()};
}

QList<QStringList> GridDump(const QAbstractItemModel& model) {
    QList<QStringList> rows;
    QStringList header;
    for (int column = 0; column < model.columnCount(); ++column) {
        header << model.headerData(column, Qt::Horizontal).toString();
    }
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
    return QStringLiteral(TESSARO_SOURCE_DIR "/examples/") + name;
}

void LoadThroughMenu(TMainForm& form, FakeDialogs& dialogs, const QString& path) {
    dialogs.Answers.push_back(path);
    form.FileMenuItem->LoadCollectionMenuItem->trigger();
}

void ClickTab(TMainForm& form, const QString& page) {
    QTabBar* tabs = form.PageControl->tabBar();
    for (int index = 0; index < tabs->count(); ++index) {
        if (tabs->tabText(index).remove(QLatin1Char('&')) == page) {
            QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(index).center());
            return;
        }
    }
    qFatal("the window has no page %s", qPrintable(page));
}

bool WindowTest::OpenWindow() {
    folder = std::make_unique<QTemporaryDir>();
    if (!folder->isValid()) {
        qFatal("cannot make a test folder");
    }
    dialogs = std::make_unique<FakeDialogs>();
    return ShowNewWindow();
}

bool WindowTest::ShowNewWindow() {
    form.reset();
    form = std::make_unique<TMainForm>(dialogs.get());
    form->show();
    return QTest::qWaitForWindowExposed(form.get());
}

void WindowTest::CloseWindow() {
    form.reset();
    dialogs.reset();
    folder.reset();
}

QString WindowTest::WriteFile(const QString& name, const QByteArray& content) {
    return WriteTestFile(*folder, name, content);
}

QString WriteTestFile(const QTemporaryDir& folder, const QString& name, const QByteArray& content) {
    const QString path = folder.filePath(name);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) ||
        file.write(content) != content.size()) {
        qFatal("cannot write a test file");
    }
    return path;
}

} // namespace MainF
