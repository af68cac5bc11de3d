// Taking cells out of the grids, and reading names and texts that do not fit where they stand.

#include "calculation_grid_model.h"
#include "collection_grid_model.h"
#include "grid_copy.h"
#include "gui_test.h"
#include "long_text_tip.h"
#include "main_form.h"
#include "self_check_page.h"

#include <QAction>
#include <QClipboard>
#include <QHeaderView>
#include <QListWidget>
#include <QMimeData>
#include <QScrollBar>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <memory>

using namespace MainF;

// Test columns keep their values by meta type, so Qt's type system has to know the nested list
// before addColumn and QFETCH name it. The macro belongs at global scope, outside any namespace.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// Both corners are inclusive: Select(grid, 0, 1, 1, 2) takes four cells, rows 0 and 1 of columns 1
// and 2. ClearAndSelect drops whatever was selected before. The selection model is addressed
// directly, so neither focus nor a visible cell is needed here.
void Select(QTableView& grid, int top, int left, int bottom, int right) {
    grid.selectionModel()->select(
        QItemSelection(grid.model()->index(top, left), grid.model()->index(bottom, right)),
        QItemSelectionModel::ClearAndSelect);
}

} // namespace

// Qt Test calls init before and cleanup after each test function, and again for each data row, so
// every row starts with a window of its own and nothing loaded or selected carries over. The
// clipboard is the exception: it belongs to the application and outlives the window. form and
// dialogs come from WindowTest.
class CopyAndTipsTest : public WindowTest {
    Q_OBJECT

  private slots:
    // A failure here makes Qt Test skip the test function, so no test goes on to use a window that
    // did not open.
    void init() { QVERIFY(OpenWindow()); }

    void cleanup() { CloseWindow(); }

    void copiedText_data() {
        QTest::addColumn<QList<QStringList>>("cells");
        QTest::addColumn<QString>("tabSeparated");
        QTest::addColumn<QString>("html");
        // Every row ends in a newline, the last one too, while tabs stand only between cells.
        QTest::newRow("rows of cells")
            << QList<QStringList>{{"1", "clear"}, {"2", "rain"}} << "1\tclear\n2\train\n"
            << "<tr><td>1</td><td>clear</td></tr><tr><td>2</td><td>rain</td></tr>";
        // In the text, a cell with a tab or a quotation mark is wrapped in quotation marks and its
        // inner ones are doubled, so say "hi" becomes "say ""hi""", and plain stays bare. HTML
        // needs no such wrapping: the tab stays as it is and the mark becomes an entity.
        QTest::newRow("tab and quotation mark inside a cell are quoted")
            << QList<QStringList>{{"a\tb", "say \"hi\"", "plain"}}
            << "\"a\tb\"\t\"say \"\"hi\"\"\"\tplain\n"
            << "<tr><td>a\tb</td><td>say &quot;hi&quot;</td><td>plain</td></tr>";
        // The two forms differ on purpose: the text carries the characters unchanged, and only the
        // HTML escapes them, or a pasting program would show a bold x.
        QTest::newRow("markup stays text")
            << QList<QStringList>{{"<b>x</b> & y"}} << "<b>x</b> & y\n"
            << "<tr><td>&lt;b&gt;x&lt;/b&gt; &amp; y</td></tr>";
        // No rows give an empty text, but the HTML still has to hold an empty table element.
        QTest::newRow("nothing selected") << QList<QStringList>{} << ""
                                          << "";
    }
    void copiedText() {
        QFETCH(QList<QStringList>, cells);
        QFETCH(QString, tabSeparated);
        QFETCH(QString, html);
        QCOMPARE(TabSeparated(cells), tabSeparated);
        const QString table = HtmlTable(cells);
        // Only the table element is compared, so HtmlTable may put other markup around it. Inside,
        // the match is exact: no attributes on the table tag and no white space between rows.
        QVERIFY2(table.contains(QStringLiteral("<table>") + html + QStringLiteral("</table>")),
                 qPrintable(table));
    }

    void ctrlCCopiesTheSelectedCells() {
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        QTableView* grid = form->CollectionTabSheet->CollectionStringGrid;
        // Column 0 holds the entry numbers and is left out. The selection stops at the second row,
        // so the columns are not whole and the expected text has no header line.
        Select(*grid, 0, 1, 1, 2);
        // Ctrl+C is the shortcut of an action, and Qt matches shortcuts only in the active window.
        // Without the wait for activation and the focus on the grid, the key could go nowhere.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);

        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr);
        QCOMPARE(copied->text(), QStringLiteral("clear\tcalm\nrain\tcalm\n"));
        QVERIFY2(copied->html().contains(QStringLiteral("<tr><td>rain</td><td>calm</td></tr>")),
                 qPrintable(copied->html()));
    }

    // Whole columns bring their header along; the Calculation grid copies from its menu.
    void wholeColumnsComeWithTheirHeader() {
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        ClickTab(*form, QStringLiteral("Calculation"));
        QTableView* grid = form->CalculationTabSheet->CalculationStringGrid;
        QCOMPARE(grid->contextMenuPolicy(), Qt::ActionsContextMenu);
        // With ActionsContextMenu the view builds its menu from its own list of actions, so
        // membership in that list is what puts the item into the menu.
        QVERIFY(grid->actions().contains(form->CalculationTabSheet->CalculationCopyMenuItem));
        // Running to the last row makes both columns whole, which is what brings the line
        // "Result\tsky" in front of the two result rows.
        Select(*grid, 0, 0, grid->model()->rowCount() - 1, 1);
        form->CalculationTabSheet->CalculationCopyMenuItem->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 QStringLiteral("Result\tsky\ngo\t1 * 1 / 1\nstay\t1 * 1 / 2\n"));
    }

    // Every table of every page selects all with Ctrl+A, shows what it selected, and copies it
    // with Ctrl+C, header first, as text and as an HTML table; its context menu offers both.
    void everyTableCopiesWhatItShowsSelected_data() {
        QTest::addColumn<QString>("page");
        for (const char* page : {"Collection", "Calculation", "Shares", "Counts", "Self-check"}) {
            QTest::newRow(page) << QString::fromLatin1(page);
        }
    }
    void everyTableCopiesWhatItShowsSelected() {
        QFETCH(QString, page);
        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        ClickTab(*form, page);
        // Opening the Self-check tab starts a check in the background. Its table has to be final
        // before it is copied and compared below.
        QTRY_VERIFY_WITH_TIMEOUT(!form->SelfCheckTabSheet->isRunning(), 10000);
        QTableView* table = ShownTable(*form->PageControl->currentWidget());
        QVERIFY(table != nullptr);

        QCOMPARE(table->contextMenuPolicy(), Qt::ActionsContextMenu);
        QStringList menu;
        for (const QAction* action : table->actions()) {
            // toString gives the portable form of the shortcut by default, so the comparison does
            // not depend on the platform's way of writing keys. The order of the actions is
            // checked as well.
            menu << action->text() + QLatin1Char(' ') + action->shortcut().toString();
        }
        QCOMPARE(menu, (QStringList{"&Copy Ctrl+C", "Select &All Ctrl+A"}));

        // Focus is set before the first picture is taken, so gaining it cannot be what makes the
        // two pictures differ; the change has to come from the painted selection.
        table->setFocus();
        const QRect first = table->visualRect(table->model()->index(0, 0));
        const QImage before = table->viewport()->grab(first).toImage();
        QTest::keyClick(table, Qt::Key_A, Qt::ControlModifier);
        QVERIFY(table->viewport()->grab(first).toImage() != before);
        // The clipboard still holds what earlier tests or data rows copied. Clearing it makes sure
        // that the text read below comes from this key press.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(table, Qt::Key_C, Qt::ControlModifier);

        const QList<QStringList> shown = GridDump(*table->model());
        // The dump counts the header as a row, so this asks for at least two rows of data and
        // keeps the comparison from passing on an almost empty table.
        QVERIFY(shown.size() >= 3);
        QString text;
        for (const QStringList& row : shown) {
            // A plain join equals the copied text only while no shown cell holds a tab or a
            // quotation mark, because TabSeparated would quote such a cell.
            text += row.join(QLatin1Char('\t')) + QLatin1Char('\n');
        }
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr);
        QCOMPARE(copied->text(), text);
        // Comparing the end of the HTML shows that the last row was copied and that nothing
        // follows the table. The cells are joined unescaped, so the last row must not hold
        // characters such as < or &.
        const QString lastRow = QStringLiteral("<tr><td>") +
                                shown.last().join(QStringLiteral("</td><td>")) +
                                QStringLiteral("</td></tr></table>");
        QVERIFY2(copied->html().endsWith(lastRow), qPrintable(copied->html()));
    }

    void tooltipText() {
        const QString text = QStringLiteral("<b>bold</b>   spaced & more");
        // ShownTip gives back what a reader sees in the tip. Markup, the run of three spaces and
        // the ampersand must all survive the way through PlainTip.
        QCOMPARE(ShownTip(PlainTip(text)), text);
    }

    // A name wider than the list scrolls; the list scrolls sideways only for one.
    void sidewaysScrollBarOnlyForAWideName_data() {
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<bool>("scrolls");
        QTest::newRow("short names") << QStringList{"sky", "wind"} << false;
        QStringList many;
        for (int i = 0; i < 30; ++i) {
            many << QStringLiteral("set%1").arg(i);
        }
        // Thirty names overflow downwards, and the vertical scroll bar can take some of the list's
        // width. That alone must not bring up the horizontal one.
        QTest::newRow("more names than fit, all short") << many << false;
        QTest::newRow("one wide name")
            << QStringList{"sky", "the temperature at noon, in the shade"} << true;
    }
    void sidewaysScrollBarOnlyForAWideName() {
        QFETCH(QStringList, names);
        QFETCH(bool, scrolls);
        // Builds a collection with one case: the results, two values a and b for each name, then a
        // case with result go that has a everywhere. For sky this gives "sky = a" and "sky = b",
        // and "sky = a" again under [go].
        QByteArray content = "{go|stay}\n";
        for (const QString& name : names) {
            content += name.toUtf8() + " = a\n" + name.toUtf8() + " = b\n";
        }
        content += "[go]\n";
        for (const QString& name : names) {
            content += name.toUtf8() + " = a\n";
        }
        LoadThroughMenu(*form, *dialogs, WriteFile("names.txt", content));
        QVERIFY(form->Loaded());
        ClickTab(*form, QStringLiteral("Values"));
        QListWidget* list = form->ValuesTabSheet->ValueTypeListBox;
        QCOMPARE(list->horizontalScrollBar()->isVisible(), scrolls);

        const QString last = names.last();
        // Item 1 is the wide name in the row that has one, and there it is also the last name. In
        // the row of thirty names it is not the last, but there the tip must be empty and its text
        // is not compared.
        const QString tip = TipAt(list->viewport(), list->visualItemRect(list->item(1)).center());
        QCOMPARE(tip.isEmpty(), !scrolls);
        if (scrolls) {
            QCOMPARE(ShownTip(tip), last);
        }
        // The first name is short in every data row, so it must have no tip even while the list
        // scrolls for its neighbour.
        QVERIFY(TipAt(list->viewport(), list->visualItemRect(list->item(0)).center()).isEmpty());
    }

    // The Calculation grid's product and the header's name do not fit their columns.
    void gridTextsThatDoNotFitShowInATooltip() {
        LoadThroughMenu(*form, *dialogs,
                        WriteFile("wide.txt", "{go|stay}\n<i>a very long value set name</i> = x\n"
                                              "<i>a very long value set name</i> = y\n[go]\n"
                                              "<i>a very long value set name</i> = x\n[stay]\n"
                                              "<i>a very long value set name</i> = y\n[stay]\n"
                                              "<i>a very long value set name</i> = y\n"
                                              "[stay]\n<i>a very long value set name</i> = y\n"));
        QVERIFY(form->Loaded());
        QTableView* grid = form->CollectionTabSheet->CollectionStringGrid;
        QHeaderView* header = grid->horizontalHeader();
        // Section 1 is the value set's column; section 0 holds the entry numbers. Ten pixels right
        // and five down land inside the section whatever its width turns out to be.
        const QPoint nameSection(header->sectionViewportPosition(1) + 10, 5);
        // The tags are part of the name and have to appear as typed, not turn the tip italic.
        QCOMPARE(ShownTip(TipAt(header->viewport(), nameSection)),
                 QStringLiteral("<i>a very long value set name</i>"));
        const QPoint entrySection(header->sectionViewportPosition(0) + 10, 5);
        QVERIFY(TipAt(header->viewport(), entrySection).isEmpty());
        // The cell shows just x, which fits, so it gets no tip although the header above it does.
        QVERIFY(TipAt(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center())
                    .isEmpty());

        // A factor that shows whole has the tip that says where its count comes from; cut at
        // the grid's edge (the factor column begins just before the grid ends), the whole text
        // comes first.
        ClickTab(*form, QStringLiteral("Calculation"));
        QTableView* scores = form->CalculationTabSheet->CalculationStringGrid;
        const QModelIndex factor = scores->model()->index(0, 1);
        // The file has one case with result go, and that case has the value x, hence 1 of 1 in
        // both the factor and its tip.
        QCOMPARE(factor.data().toString(), QStringLiteral("1 * 1 / 1"));
        const QString countTip = QStringLiteral(
            "<i>a very long value set name</i> = x in 1 of the 1 case with result go");
        QCOMPARE(ShownTip(TipAt(scores->viewport(), scores->visualRect(factor).center())),
                 countTip);
        // Widening the first column to all but 30 pixels of the viewport leaves the factor column
        // only that strip, too narrow for its text.
        scores->horizontalHeader()->resizeSection(0, scores->viewport()->width() - 30);
        // The resize moved the cell, so its rectangle is asked for again. Its centre may now lie
        // outside the viewport, which is why the pointer goes to a spot near the top left corner.
        const QRect cell = scores->visualRect(factor);
        QCOMPARE(ShownTip(TipAt(scores->viewport(), cell.topLeft() + QPoint(5, 5))),
                 factor.data().toString() + QLatin1Char('\n') + countTip);
    }
};

// The class with Q_OBJECT stands in a source file, so the generated .moc has to be included after
// it; otherwise its meta object would be undefined at link time.
TESSARO_GUI_TEST_MAIN(CopyAndTipsTest)
#include "copy_and_tips_test.moc"
