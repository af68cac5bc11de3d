// Texts from a file in every place the window shows them: as written, never as markup, on one
// line, cut where their room ends instead of widening the window, and whole in tooltips and
// copies. And the window's own size: the first start, the first load and every page with
// every bar shown keep it.

#include "collection_filter_bar.h"
#include "elided_label.h"
#include "grid_copy.h"
#include "gui_test.h"
#include "main_form.h"
#include "self_check_page.h"
#include "shares_page.h"
#include "stale_collection_bar.h"
#include "text_conversion.h"

#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QMimeData>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextTable>

#include <memory>

using namespace MainF;

namespace {

// A collection where text is a value, and also the name of the value set and a result where
// the grammar lets it be: choosing the value makes that result the top one, with two cases.
QByteArray CollectionWith(const QString& text, bool asName, bool asResult) {
    const QByteArray t = text.toUtf8();
    const QByteArray name = asName ? t : QByteArray("sky");
    const QByteArray result = asResult ? t : QByteArray("stay");
    return "{ go | " + result + " }\n" + name + " = plain\n" + name + " = " + t + "\n[go]\n" +
           name + " = plain\n[" + result + "]\n" + name + " = " + t + "\n[" + result + "]\n" +
           name + " = " + t + "\n";
}

// True when the text shows on one line: no control character, no line or paragraph separator.
bool OnOneLine(const QString& text) {
    for (const QChar c : text) {
        if (c.unicode() < 0x20 || c.unicode() == 0x7F || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator) {
            return false;
        }
    }
    return true;
}

// The text of the first cell of the first table in html, read as a document shows it.
QString FirstCellRead(const QString& html) {
    QTextDocument document;
    document.setHtml(html);
    for (QTextFrame* frame : document.rootFrame()->childFrames()) {
        if (auto* table = qobject_cast<QTextTable*>(frame)) {
            QTextCursor cell = table->cellAt(0, 0).firstCursorPosition();
            cell.setPosition(table->cellAt(0, 0).lastCursorPosition().position(),
                             QTextCursor::KeepAnchor);
            return cell.selectedText();
        }
    }
    return QStringLiteral("(no table)");
}

} // namespace

class WindowTextsTest : public WindowTest {
    Q_OBJECT

    QSize firstStart_;

    // The window as it first opened: its size, its client area, and no minimum beyond them.
    void ExpectFirstStartSize(const char* when) {
        const QByteArray where = QByteArray("when ") + when;
        QVERIFY2(form->size() == firstStart_, where.constData());
        QVERIFY2(form->centralWidget()->size() == QSize(589, 228), where.constData());
        QVERIFY2(form->minimumSizeHint().width() <= form->width(), where.constData());
        QVERIFY2(form->minimumSizeHint().height() <= form->height(), where.constData());
    }

  private slots:
    void init() {
        QVERIFY(OpenWindow());
        firstStart_ = form->size();
        QCOMPARE(form->centralWidget()->size(), QSize(589, 228));
    }

    void cleanup() { CloseWindow(); }

    // A value, a value set's name and a result of 10 MB each reach no widget whole: each holds
    // as much as it shows or its tooltip, and the window keeps its size on every page.
    void aTextOfTenMegabytesReachesNoWidgetWhole() {
        const QString text(10 * 1024 * 1024, QLatin1Char('w'));
        const QString path =
            WriteFile(QStringLiteral("huge.txt"), CollectionWith(text, true, true));
        LoadThroughMenu(*form, *dialogs, path);
        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(form->Loaded());
        ClickTab(*form, QStringLiteral("Values"));
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_End);
        QVERIFY(form->ValuesTabSheet->MeaningLabel->text().size() <=
                static_cast<qsizetype>(kTipBytes) + 1);
        QVERIFY(form->ValuesTabSheet->ValueTypeListBox->item(0)->text().size() <=
                static_cast<qsizetype>(kShownBytes) + 1);
        for (const char* page : {"Calculation", "Shares", "Counts", "Self-check", "Collection"}) {
            ClickTab(*form, QString::fromLatin1(page));
            QTRY_VERIFY_WITH_TIMEOUT(!form->SelfCheckTabSheet->isRunning(), 20000);
            ExpectFirstStartSize(page);
        }
        form->ShowCases({1, 0, 1});
        for (QLabel* label : form->findChildren<QLabel*>()) {
            QVERIFY2(label->text().size() <= static_cast<qsizetype>(kTipBytes) + 200,
                     qPrintable(label->text().left(40)));
        }
        for (const QListWidget* list : form->findChildren<QListWidget*>()) {
            for (int k = 0; k < list->count(); ++k) {
                QVERIFY(list->item(k)->text().size() <= static_cast<qsizetype>(kTipBytes) + 1);
            }
        }
        for (const QComboBox* box : form->findChildren<QComboBox*>()) {
            for (int k = 0; k < box->count(); ++k) {
                QVERIFY(box->itemText(k).size() <= static_cast<qsizetype>(kShownBytes) + 1);
            }
        }
    }

    void fileTextsEverywhere_data() {
        QTest::addColumn<QString>("text");
        QTest::addColumn<bool>("asName");   // may be a value set's name (no "=")
        QTest::addColumn<bool>("asResult"); // may be a result (no "|", "}" or "]")
        QTest::newRow("markup") << "<b>bold</b> &amp; <i>x</i>" << true << true;
        QTest::newRow("an image as large as a wall")
            << "<img src=\"x.png\" width=\"99999\" height=\"99999\">" << false << true;
        QTest::newRow("a table that would take lines")
            << "<table><tr><td>a</td></tr><tr><td>b</td></tr></table>" << true << true;
        QTest::newRow("a long text")
            << QString("a long value that goes on, ").repeated(12).trimmed() << true << true;
        QTest::newRow("a tab inside") << "tab\there" << true << true;
        QTest::newRow("a line separator")
            << QString::fromUtf8("line\u2028separator") << true << true;
        QTest::newRow("control characters")
            << QString::fromUtf8("bell\x07 and escape\x1b[31m") << true << false;
        QTest::newRow("a right-to-left override")
            << QString::fromUtf8("abc\u202Etxt.exe") << true << true;
    }
    void fileTextsEverywhere() {
        QFETCH(QString, text);
        QFETCH(bool, asName);
        QFETCH(bool, asResult);
        // A name the file system takes.
        const QString fileName = text.contains(QLatin1Char('/')) || text.size() > 200
                                     ? QStringLiteral("texts.txt")
                                     : text + ".txt";
        const QString path = WriteFile(fileName, CollectionWith(text, asName, asResult));
        LoadThroughMenu(*form, *dialogs, path);
        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(form->Loaded());
        ExpectFirstStartSize("loaded");

        // The value chosen, every page seen, the cases behind the value shown.
        ClickTab(*form, QStringLiteral("Values"));
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_End);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), text);
        for (const char* page : {"Calculation", "Shares", "Counts", "Self-check"}) {
            ClickTab(*form, QString::fromLatin1(page));
            QTRY_VERIFY_WITH_TIMEOUT(!form->SelfCheckTabSheet->isRunning(), 10000);
            ExpectFirstStartSize(page);
        }
        QCOMPARE(form->SharesTabSheet->VerdictLabel->text(),
                 QStringLiteral("Top: %1 (100.0 %)").arg(asResult ? text : "stay"));
        QVERIFY(form->SelfCheckTabSheet->RatingsLabel->text().contains(asName ? text : "sky"));
        QVERIFY(form->SharesTabSheet->ResultComboBox->minimumSizeHint().width() < 200);
        form->ShowCases({1, 0, 1});
        QVERIFY(form->CollectionTabSheet->CollectionFilter->TextLabel->text().contains(text));
        ExpectFirstStartSize("the cases behind the value are shown");

        // A save that cannot be read: the bar names the file.
        QFile::remove(path);
        form->FileMenuItem->ReloadMenuItem->trigger();
        QVERIFY(form->StaleCollectionBanner->isVisible());
        ExpectFirstStartSize("the bar is shown");
        for (int page = 0; page < form->PageControl->count(); ++page) {
            form->PageControl->setCurrentIndex(page);
            QTRY_VERIFY_WITH_TIMEOUT(!form->SelfCheckTabSheet->isRunning(), 10000);
            ExpectFirstStartSize(qPrintable(form->PageControl->tabText(page)));
        }

        // Every label that holds the text shows it as plain text, and those cut show it on
        // one line within their room, whole in their tooltip.
        int holding = 0;
        for (QLabel* label : form->findChildren<QLabel*>()) {
            if (!label->text().contains(text) && !label->text().contains(ShownOnOneLine(text))) {
                continue;
            }
            ++holding;
            QVERIFY2(label->textFormat() == Qt::PlainText, qPrintable(label->text()));
            auto* elided = qobject_cast<ElidedLabel*>(label);
            QVERIFY2(elided != nullptr, qPrintable(label->text()));
            if (!elided->isVisible()) {
                continue;
            }
            QVERIFY2(OnOneLine(elided->shownText()), qPrintable(elided->shownText()));
            QCOMPARE(elided->height(), elided->sizeHint().height());
            QVERIFY(elided->geometry().right() <= elided->parentWidget()->width());
            if (elided->isElided()) {
                QCOMPARE(ShownTip(TipAt(elided, elided->rect().center())), elided->text());
            }
        }
        // The meaning label, the Top line, the ratings, the filter bar; the bar's message
        // holds the file's name where the name is the text.
        QVERIFY2(holding >= 4, qPrintable(QString::number(holding)));

        // The value's cell copies as written: escaped in the HTML, its blanks and tabs kept.
        QTableView* grid = form->CollectionTabSheet->CollectionStringGrid;
        grid->selectionModel()->select(grid->model()->index(0, 1),
                                       QItemSelectionModel::ClearAndSelect);
        const std::unique_ptr<QMimeData> copied(CellsMimeData(SelectedCells(*grid)));
        QCOMPARE(FirstCellRead(copied->html()), text);
        // The grid's header names the value set as written, and its tooltip when cut (a tooltip
        // may take lines: a line separator breaks it there).
        if (asName) {
            QHeaderView* header = grid->horizontalHeader();
            header->resizeSection(1, 20);
            QCOMPARE(ShownTip(TipAt(header->viewport(),
                                    QPoint(header->sectionViewportPosition(1) + 5, 5))),
                     QString(text).replace(QChar::LineSeparator, QLatin1Char('\n')));
        }
    }
};

TESSARO_GUI_TEST_MAIN(WindowTextsTest)
#include "window_texts_test.moc"
