#include "user_dialogs.h"

#include "import_dialog.h"
#include "progress_box.h"

#include <QAbstractItemView>
#include <QCompleter>
#include <QFileDialog>
#include <QInputDialog>
#include <QMessageBox>

namespace MainF {

QString ErrorCaption() {
    return QStringLiteral("Error");
}
QString InformationCaption() {
    return QStringLiteral("Information");
}

QtUserDialogs::QtUserDialogs(QWidget* window) : window_(window) {}

std::optional<QString> QtUserDialogs::askCollectionFile() {
    if (openDialog_ == nullptr) {
        openDialog_ = new QFileDialog(window_);
        openDialog_->setNameFilter(QStringLiteral("All Files (*)"));
        openDialog_->setAcceptMode(QFileDialog::AcceptOpen);
        // AnyFile lets the person type the name of a file that does not exist; loading then
        // reports it like any other file that is not a collection.
        openDialog_->setFileMode(QFileDialog::AnyFile);
        openDialog_->setLabelText(QFileDialog::Accept, QStringLiteral("&Open"));
#ifndef Q_OS_WIN
        // The desktop's own open dialogs (portals, GTK) insist on existing files, and a typed
        // name of a missing file must come through: this one dialog stays Qt's own there.
        openDialog_->setOption(QFileDialog::DontUseNativeDialog);
#endif
    }
    if (!lastFile_.isEmpty()) {
        openDialog_->selectFile(lastFile_);
    }
    const int answer = openDialog_->exec();
    // A name typed and entered while the completion list was open leaves the list on screen,
    // where it would take the next key pressed in the window.
    for (QCompleter* completer : openDialog_->findChildren<QCompleter*>()) {
        if (completer->popup() != nullptr) {
            completer->popup()->hide();
        }
    }
    if (answer != QDialog::Accepted) {
        return std::nullopt;
    }
    const QStringList files = openDialog_->selectedFiles();
    if (files.isEmpty()) {
        return std::nullopt;
    }
    lastFile_ = files.first();
    return lastFile_;
}

void QtUserDialogs::rememberCollectionFile(const QString& fileName) {
    lastFile_ = fileName;
}

// The table and the saved collection are files that exist, or are to be made, so the desktop's
// own dialogs serve, where it has them.
std::optional<QString> QtUserDialogs::askTableFile() {
    const QString file = QFileDialog::getOpenFileName(
        window_, QStringLiteral("Import Table"), QString(),
        QStringLiteral("Tables (*.csv *.tsv *.txt *.arff);;All Files (*)"));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file;
}

std::optional<QString> QtUserDialogs::askTableToClassify(const QString& folder) {
    const QString file = QFileDialog::getOpenFileName(
        window_, QStringLiteral("Classify Table"), folder,
        QStringLiteral(
            "Tables and collections (*.csv *.tsv *.txt *.arff *.tessaro);;All Files (*)"));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file;
}

bool QtUserDialogs::askImportPlan(const QString& tableName, TableImport::TImportPlan& plan,
                                  const ImportReading& reading) {
    ImportDialog dialog(tableName, plan, reading, window_);
    if (dialog.exec() != QDialog::Accepted) {
        return false;
    }
    plan = dialog.Plan();
    return true;
}

std::optional<QString> QtUserDialogs::askCollectionSaveFile(const QString& suggested) {
    const QString file =
        QFileDialog::getSaveFileName(window_, QStringLiteral("Save Collection"), suggested,
                                     QStringLiteral("Collections (*.tessaro);;All Files (*)"));
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return file;
}

std::optional<UserDialogs::PredictionsFile>
QtUserDialogs::askPredictionsSaveFile(const QString& suggested) {
    const QString plain = QStringLiteral("Predictions (*.csv)");
    const QString withProducts = QStringLiteral("Predictions with every product (*.csv)");
    QString chosen = plain;
    const QString file = QFileDialog::getSaveFileName(
        window_, QStringLiteral("Save Predictions"), suggested,
        plain + QStringLiteral(";;") + withProducts + QStringLiteral(";;All Files (*)"), &chosen);
    if (file.isEmpty()) {
        return std::nullopt;
    }
    return PredictionsFile{file, chosen == withProducts};
}

void QtUserDialogs::runWithProgress(const QString& text,
                                    const std::function<void(TableImport::TProgress&)>& work) {
    ProgressBox box(text, window_);
    box.Run(work);
}

std::optional<QString> QtUserDialogs::askSmoothingAlpha(const QString& current) {
    bool ok = false;
    const QString text =
        QInputDialog::getText(window_, QStringLiteral("Smoothing Alpha"),
                              QStringLiteral("&Alpha, a decimal from 0 to 1000 (1 for Laplace):"),
                              QLineEdit::Normal, current, &ok);
    if (!ok) {
        return std::nullopt;
    }
    return text;
}

void QtUserDialogs::showError(const QString& caption, const QString& text, const QString& detail) {
    QMessageBox box(QMessageBox::Critical, caption, text, QMessageBox::Ok, window_);
    box.setTextFormat(Qt::PlainText);
    if (!detail.isEmpty()) {
        // The box guesses the detail's format on its own, and a file name is never markup: it
        // goes in escaped, as rich text, so that it shows letter for letter.
        box.setInformativeText(QStringLiteral("<p>%1</p>").arg(detail.toHtmlEscaped()));
    }
    box.exec();
}

void QtUserDialogs::showInformation(const QString& caption, const QString& text) {
    QMessageBox box(QMessageBox::Information, caption, text, QMessageBox::Ok, window_);
    box.setTextFormat(Qt::PlainText);
    box.exec();
}

void QtUserDialogs::showAboutQt() {
    QMessageBox::aboutQt(window_, QStringLiteral("About Qt"));
}

} // namespace MainF
