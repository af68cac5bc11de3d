#include "about_text.h"
#include "gui_test.h"
#include "progress_box.h"
#include "table_input.h"
#include "table_reading.h"

#include <QCompleter>
#include <QFile>
#include <QFileDialog>
#include <QFileSystemModel>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QProgressBar>
#include <QPushButton>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTextDocument>
#include <QThreadPool>
#include <QTimer>

#include <chrono>
#include <functional>
#include <thread>

using namespace MainF;

namespace {

// Runs answer on the modal dialog that the next call opens.
template <typename Dialog> void WhenShown(std::function<void(Dialog&)> answer) {
    // A zero timer fires only once an event loop runs, which is the one the dialog starts, so
    // WhenShown must come before the call that opens it. The function is captured by value because
    // WhenShown has returned by then; the locals it refers to live on, as the test is still
    // blocked in that call.
    QTimer::singleShot(0, [answer] {
        auto* dialog = qobject_cast<Dialog*>(QApplication::activeModalWidget());
        // A dialog of another kind is closed, which fails the caller's checks.
        if (dialog == nullptr) {
            // With no modal dialog at all the cast gives null and nothing is done.
            if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
                // Left open, the dialog would keep the caller blocked in its event loop.
                other->reject();
            }
            return;
        }
        answer(*dialog);
    });
}

} // namespace

// The real dialogs behind the window's questions and messages.
class UserDialogsTest : public QObject {
    Q_OBJECT

    QTemporaryDir folder_;
    QWidget window_;

  private slots:
    void initTestCase() {
        QVERIFY(folder_.isValid());
        window_.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window_));
    }

    void openDialogTakesATypedNameOfAMissingFileAndOffersItAgain() {
        QtUserDialogs dialogs(&window_);
        const QString missing = folder_.filePath(QStringLiteral("not-there.txt"));
        QStringList filters;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            filters = dialog.nameFilters();
            // This is the object name inside Qt's own widget dialog; a native dialog has no such
            // child. Rejecting then makes the call return no file, so the comparison below fails
            // instead of the test hanging.
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr) {
                dialog.reject();
                return;
            }
            // The cast is needed because accept() is protected in QFileDialog but public in
            // QDialog; being virtual, it still runs the file dialog's version.
            name->setText(missing);
            // What the Open button does, without the completer's popup in the way.
            static_cast<QDialog&>(dialog).accept();
        });
        QCOMPARE(dialogs.askCollectionFile(), std::optional<QString>(missing));
        QCOMPARE(filters, QStringList{QStringLiteral("All Files (*)")});

        QStringList offered;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            // Read before anything is typed: the second dialog from the same object must come up
            // with the missing file already selected.
            offered = dialog.selectedFiles();
            dialog.reject();
        });
        QCOMPARE(dialogs.askCollectionFile(), std::nullopt);
        QCOMPARE(offered, QStringList{missing});
    }

    // A name typed while the completion list shows, then Enter: the list goes with the dialog
    // and takes no key from the window.
    void theCompletionListGoesWithTheDialog() {
        QtUserDialogs dialogs(&window_);
        const QString path = folder_.filePath(QStringLiteral("sky-wind.txt"));
        QFile file(path);
        // Opening for writing creates an empty file, which is enough: the completion list needs
        // the name, not the content.
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        QWidget* popup = nullptr;
        bool listShown = false;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            dialog.setDirectory(folder_.path());
            auto* name = dialog.findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            if (name == nullptr || name->completer() == nullptr) {
                dialog.reject();
                return;
            }
            popup = name->completer()->popup();
            // The folder is read in the background; the list completes from what has been read.
            auto* files = dialog.findChild<QFileSystemModel*>();
            // qWaitFor keeps events running, without which the model would not take in what its
            // background thread has read.
            if (files == nullptr ||
                !QTest::qWaitFor([&] { return files->rowCount(files->index(folder_.path())) > 0; },
                                 5000)) {
                dialog.reject();
                return;
            }
            name->setFocus();
            // Key events rather than setText, because a completer reacts to edits by the user and
            // not to text set from code.
            QTest::keyClicks(name, QStringLiteral("sky-wind.txt"));
            listShown = QTest::qWaitFor([popup] { return popup->isVisible(); }, 5000);
            QTest::keyClick(name, Qt::Key_Return);
        });
        const std::optional<QString> chosen = dialogs.askCollectionFile();
        // Without this check the test could pass with the list never having opened, and so prove
        // nothing about its closing.
        QVERIFY(listShown);
        QCOMPARE(chosen.value_or(QStringLiteral("(cancelled)")), path);
        QVERIFY(popup != nullptr);
        QVERIFY(!popup->isVisible());
    }

    // The table to import and the collection to save are files that exist or are to be made,
    // which the desktop's own dialogs ask for; the open dialog must take the typed name of a
    // file that does not exist, which they refuse outside Windows.
    void desktopDialogsWhereTheyServe_data() {
        QTest::addColumn<QString>("question");
        QTest::addColumn<bool>("native");
#ifdef Q_OS_WIN
        const bool nativeOpen = true;
#else
        const bool nativeOpen = false;
#endif
        QTest::newRow("collection to load") << "load" << nativeOpen;
        QTest::newRow("table to import") << "table" << true;
        QTest::newRow("collection to save") << "save" << true;
    }
    void desktopDialogsWhereTheyServe() {
        QFETCH(QString, question);
        QFETCH(bool, native);
        QtUserDialogs dialogs(&window_);
        // Stays empty when no file dialog opens, so that this case differs from both true and
        // false in the comparison.
        std::optional<bool> nativeAllowed;
        WhenShown<QFileDialog>([&](QFileDialog& dialog) {
            // The option is a negative one, hence the "!". For "load" outside Windows it must be
            // set: testOption gives true and nativeAllowed becomes false.
            nativeAllowed = !dialog.testOption(QFileDialog::DontUseNativeDialog);
            dialog.reject();
        });
        // Any word other than "load" and "table" ends in the save dialog.
        const std::optional<QString> answer =
            question == QStringLiteral("load")    ? dialogs.askCollectionFile()
            : question == QStringLiteral("table") ? dialogs.askTableFile()
                                                  : dialogs.askCollectionSaveFile(QString());
        QCOMPARE(answer, std::nullopt);
        QCOMPARE(nativeAllowed, std::optional<bool>(native));
    }

    void errorBoxShowsTheDetailUnderTheMessageWithOneButton() {
        QtUserDialogs dialogs(&window_);
        // Copies, because the box is to be looked at only while showError is running.
        QString caption, text, detail;
        Qt::TextFormat format = Qt::AutoText;
        int buttons = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            caption = box.windowTitle();
            text = box.text();
            detail = box.informativeText();
            format = box.textFormat();
            buttons = static_cast<int>(box.buttons().size());
            icon = box.icon();
            box.button(QMessageBox::Ok)->click();
        });
        dialogs.showError(ErrorCaption(),
                          QStringLiteral("\"<b>zoo</b>.txt\" is not a correct collection file."),
                          QStringLiteral("<b>zoo</b>.txt:3: no results header"));
        QCOMPARE(caption, QStringLiteral("Error"));
        QCOMPARE(text, QStringLiteral("\"<b>zoo</b>.txt\" is not a correct collection file."));
        // A file name is never read as markup.
        QCOMPARE(format, Qt::PlainText);
        // The detail is handed over as HTML, so it is rendered before it is compared. Unescaped,
        // "<b>zoo</b>.txt" would come out as "zoo.txt". Qt must also recognise it as rich text, or
        // a label that detects the format would show the escapes themselves.
        QTextDocument shownDetail;
        shownDetail.setHtml(detail);
        QVERIFY(Qt::mightBeRichText(detail));
        QCOMPARE(shownDetail.toPlainText(), QStringLiteral("<b>zoo</b>.txt:3: no results header"));
        QCOMPARE(buttons, 1);
        QCOMPARE(icon, QMessageBox::Critical);
    }

    void informationBoxHasOneButton() {
        QtUserDialogs dialogs(&window_);
        QString caption;
        int buttons = 0;
        QMessageBox::Icon icon = QMessageBox::NoIcon;
        WhenShown<QMessageBox>([&](QMessageBox& box) {
            caption = box.windowTitle();
            buttons = static_cast<int>(box.buttons().size());
            icon = box.icon();
            box.button(QMessageBox::Ok)->click();
        });
        dialogs.showInformation(InformationCaption(), AboutText());
        QCOMPARE(caption, QStringLiteral("Information"));
        QCOMPARE(buttons, 1);
        QCOMPARE(icon, QMessageBox::Information);
    }

    // The work runs beside the window, whose box shows how far it has come; Cancel asks it to
    // stop and the box stays until it has.
    // Also where Qt's own pool has one thread, as on a machine of one processor: Qt paints
    // through that pool, so work that took its thread would freeze the box.
    void progressBoxShowsTheWorkOfAnotherThreadAndCancelStopsIt() {
        QThreadPool* qtPool = QThreadPool::globalInstance();
        const int qtThreads = qtPool->maxThreadCount();
        qtPool->setMaxThreadCount(1);
        const auto restore = qScopeGuard([&] { qtPool->setMaxThreadCount(qtThreads); });
        QtUserDialogs dialogs(&window_);
        bool stayedOpen = false;
        WhenShown<ProgressBox>([&](ProgressBox& box) {
            auto* poll = new QTimer(&box);
            QObject::connect(poll, &QTimer::timeout, &box, [&box, poll, &stayedOpen] {
                if (box.Bar->value() != 250) {
                    return;
                }
                poll->stop();
                box.CancelButton->click();
                stayedOpen = box.isVisible() && !box.CancelButton->isEnabled() &&
                             box.Text->text() == QStringLiteral("Cancelling…");
            });
            poll->start(10);
        });
        std::thread::id worker;
        bool stopped = false;
        dialogs.runWithProgress(QStringLiteral("Reading t.csv…"),
                                [&](TableImport::TProgress& progress) {
                                    worker = std::this_thread::get_id();
                                    // Bounded, so that a box that never cancels fails the test
                                    // rather than hanging it.
                                    for (int i = 0; i < 5000 && !stopped; ++i) {
                                        stopped = !progress.Report(1, 4);
                                        std::this_thread::sleep_for(std::chrono::milliseconds(2));
                                    }
                                });
        QVERIFY(stopped);
        QVERIFY(stayedOpen);
        QVERIFY(worker != std::this_thread::get_id());
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    void progressBoxPassesOnTheWorksError() {
        QtUserDialogs dialogs(&window_);
        try {
            // An exception that leaves a thread's function ends the process, so this one has to be
            // carried over and thrown again in the calling thread, with its type kept for the
            // handler below. No answer is queued: the box must close by itself.
            dialogs.runWithProgress(QStringLiteral("Reading t.csv…"), [](TableImport::TProgress&) {
                throw TableImport::IoError("t.csv", "Input/output error");
            });
            // QFAIL returns from the test, so the last check is reached only by way of the
            // handler.
            QFAIL("no error came through");
        } catch (const TableImport::IoError& error) {
            QCOMPARE(QString::fromStdString(error.path()), QStringLiteral("t.csv"));
        }
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }
};

TESSARO_GUI_TEST_MAIN(UserDialogsTest)
#include "user_dialogs_test.moc"
