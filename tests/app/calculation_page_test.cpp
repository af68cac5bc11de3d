/*
 * Drives the main window with clicks and keys and checks what the calculation page then shows.
 * Each test starts with a new window into which sky-wind.txt has been loaded. Entering the
 * Calculation tab fills its grid from the choices made on the Values tab, so tests change the
 * choices first and click Calculation afterwards. Results are checked as texts, through GridDump,
 * whose first row is the header, or as pixels of a grabbed picture.
 */
#include "calculation_grid_model.h"
#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"
#include "palette_colours.h"
#include "sky_wind_scores.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QHeaderView>
#include <QImage>
#include <QListWidget>
#include <QSignalSpy>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <memory>

using namespace MainF;

// The expected grid travels from addColumn to QFETCH through Qt's meta-type system, which must
// know the type.
Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

// The colour in the lower right part of a cell, away from its text.
QColor CellColour(const QImage& image, const QRect& cell) {
    // QRect's bottomRight is the last pixel inside the rectangle. For one of 100 by 24 at (0, 0)
    // that is (99, 23), so the colour is taken at (96, 20), clear of lines along the edge.
    return image.pixelColor(cell.bottomRight() - QPoint(3, 3));
}

const QColor LightRed(255, 180, 180);
const QColor LightGreen(180, 255, 180);
const QColor LightYellow(255, 255, 180);

} // namespace

// Qt Test runs init and cleanup around every data row as well as every plain test, so no row sees
// the choices of another.
class CalculationPageTest : public WindowTest {
    Q_OBJECT

    std::unique_ptr<QAbstractItemModelTester> tester;

    // Moves the slider by key presses, as a person would, up or down from wherever it stands. The
    // rating must be one the slider can reach: at the end of its range the value stops changing
    // and the loop would not finish.
    void SetRatingOfSelected(int rating) {
        while (form->ValuesTabSheet->RatingTrackBar->value() < rating) {
            QTest::keyClick(form->ValuesTabSheet->RatingTrackBar, Qt::Key_Right);
        }
        while (form->ValuesTabSheet->RatingTrackBar->value() > rating) {
            QTest::keyClick(form->ValuesTabSheet->RatingTrackBar, Qt::Key_Left);
        }
    }

  private slots:
    void init() {
        QVERIFY(OpenWindow());
        // Attached before the collection is loaded, so that the model's signals during the load
        // are checked as well.
        tester = std::make_unique<QAbstractItemModelTester>(
            form->CalculationTabSheet->CalculationGridData,
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        QVERIFY(form->Loaded());
    }

    void cleanup() {
        // The tester watches a model that belongs to the window, so it goes before the window is
        // closed.
        tester.reset();
        CloseWindow();
    }

    // One data row per entry of SkyWindScores, with its texts turned into the form GridDump
    // returns, so that the whole grid is compared at once.
    void scoreTableForTheChoices_data() {
        QTest::addColumn<int>("skyRating");
        QTest::addColumn<QList<QStringList>>("expected");
        for (const TestSupport::SkyWindScore& score : TestSupport::SkyWindScores()) {
            QList<QStringList> expected;
            for (const auto& row : score.Rows) {
                QStringList texts;
                for (const std::string& text : row) {
                    texts << QString::fromStdString(text);
                }
                expected << texts;
            }
            QTest::addRow("sky rated %d", score.SkyRating) << int(score.SkyRating) << expected;
        }
    }
    void scoreTableForTheChoices() {
        QFETCH(int, skyRating);
        QFETCH(QList<QStringList>, expected);
        ClickTab(*form, QStringLiteral("Values"));
        SetRatingOfSelected(skyRating);
        ClickTab(*form, QStringLiteral("Calculation"));
        QVERIFY(dialogs->Messages.isEmpty());
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationGridData), expected);
        QCOMPARE(form->Score->Assigns.size(), std::size_t(2));
        QCOMPARE(form->Score->ResultLists.size(), std::size_t(2));
        // Only the rating was moved, so the first value set still has its first value chosen.
        QCOMPARE(form->Chosens[0].ValueIndex, 0);
    }

    // A value set rated 0 has no column: with sky at 0 there are 3 columns, and with sky at 2
    // there are 4 again. The second entry must therefore build the columns anew, not just refill
    // the cells.
    void reenteringRebuildsTheColumns() {
        ClickTab(*form, QStringLiteral("Values"));
        SetRatingOfSelected(0);
        ClickTab(*form, QStringLiteral("Calculation"));
        QCOMPARE(form->CalculationTabSheet->CalculationGridData->columnCount(), 3);
        ClickTab(*form, QStringLiteral("Values"));
        SetRatingOfSelected(2);
        ClickTab(*form, QStringLiteral("Calculation"));
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationGridData).first(),
                 (QStringList{"Result", "sky", "wind", "Probability"}));
    }

    void decimalSeparatorIsTheLocales() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ClickTab(*form, QStringLiteral("Calculation"));
        // Put back before the comparison, because a failing QCOMPARE leaves the function at once
        // and would leave the German locale to the tests that follow. The comma must outlast this,
        // so the locale at the time of entry is what counts.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationGridData).last().last(),
                 QStringLiteral("0,25"));
    }

    void cellsArePaintedByTheirRule() {
        ClickTab(*form, QStringLiteral("Values"));
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar,
                        Qt::Key_End); // sky = rain: never with 'go'
        ClickTab(*form, QStringLiteral("Calculation"));
        // Row 1 of the dump is row 0 of the model, since the dump begins with the header. The cell
        // calls below count in model rows.
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationGridData)[1],
                 (QStringList{"go", "1 * 0 / 1", "1 * 1 / 1", "0"}));

        QTableView* grid = form->CalculationTabSheet->CalculationStringGrid;
        // A selected or current cell may be painted differently, so both are cleared to leave only
        // the colours of the rules.
        grid->clearSelection();
        grid->setCurrentIndex({});
        // The viewport is grabbed without the headers, so visualRect, which counts from the
        // viewport's corner, fits the picture as it is.
        const QImage cells = grid->viewport()->grab().toImage();
        const auto cell = [grid](int row, int column) {
            return grid->visualRect(grid->model()->index(row, column));
        };
        const QColor window = grid->palette().color(QPalette::Base);
        QCOMPARE(CellColour(cells, cell(0, 0)), LightRed);
        // The factor 0 / 1 under sky, which makes the whole product 0, is the yellow one; 1 / 1
        // under wind in the same row keeps the base colour.
        QCOMPARE(CellColour(cells, cell(0, 1)), LightYellow);
        QCOMPARE(CellColour(cells, cell(0, 2)), window);
        QCOMPARE(CellColour(cells, cell(1, 1)), window);
        QCOMPARE(CellColour(cells, cell(1, 3)), LightGreen);

        QHeaderView* header = grid->horizontalHeader();
        const QImage headerImage = header->grab().toImage();
        // The header is grabbed as a picture of its own, so a section's place is asked of the
        // header and its top is 0.
        const auto section = [header](int column) {
            return QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                         header->height());
        };
        QCOMPARE(CellColour(headerImage, section(0)), LightRed);
        QCOMPARE(CellColour(headerImage, section(1)), window);
        QCOMPARE(CellColour(headerImage, section(3)), LightGreen);
    }

    // A selected range keeps each cell's own colour with the highlight blended in and is
    // outlined; the cells around it stay as they were.
    void selectionIsPaintedInTheCellsOwnColours_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("Collection: case numbers and values") << "Collection";
        QTest::newRow("Calculation: results and factors") << "Calculation";
    }
    void selectionIsPaintedInTheCellsOwnColours() {
        QFETCH(QString, page);
        ClickTab(*form, page);
        QTableView* grid = page == QStringLiteral("Collection")
                               ? form->CollectionTabSheet->CollectionStringGrid
                               : form->CalculationTabSheet->CalculationStringGrid;
        // Each cell's own colour is read from this picture, so the test does not need to know
        // which rule paints which cell on either page.
        const QImage before = grid->viewport()->grab().toImage();
        grid->selectionModel()->select(
            QItemSelection(grid->model()->index(0, 0), grid->model()->index(1, 1)),
            QItemSelectionModel::ClearAndSelect);
        const QImage after = grid->viewport()->grab().toImage();
        const QColor highlight = grid->palette().color(QPalette::Active, QPalette::Highlight);
        for (int row = 0; row < grid->model()->rowCount(); ++row) {
            for (int column = 0; column < grid->model()->columnCount(); ++column) {
                const QRect cell = grid->visualRect(grid->model()->index(row, column));
                const QColor own = CellColour(before, cell);
                // The selection covers rows 0 and 1 of columns 0 and 1. Every other cell must have
                // the very same colour in both pictures.
                const bool selected = row <= 1 && column <= 1;
                QCOMPARE(CellColour(after, cell),
                         selected ? SelectedCellColour(own, grid->palette()) : own);
            }
        }
        // The outline runs along the range's edges, not between its cells.
        const QRect topLeft = grid->visualRect(grid->model()->index(0, 0));
        const QRect bottomRight = grid->visualRect(grid->model()->index(1, 1));
        // One point in the middle of each side: left and top on the first cell, right and bottom
        // on the last.
        QCOMPARE(after.pixelColor(topLeft.left(), topLeft.center().y()), highlight);
        QCOMPARE(after.pixelColor(topLeft.center().x(), topLeft.top()), highlight);
        QCOMPARE(after.pixelColor(bottomRight.right(), bottomRight.center().y()), highlight);
        QCOMPARE(after.pixelColor(bottomRight.center().x(), bottomRight.bottom()), highlight);
        // This edge borders cell (0, 1), which is selected too, so no outline may run here.
        QVERIFY(after.pixelColor(topLeft.right(), topLeft.bottom() - 4) != highlight);
    }

    // A text that does not fit ends at its cell's edge with "…"; past the last column the grid
    // stays empty, however long the product.
    void aTextEndsAtItsCellsEdge() {
        ClickTab(*form, QStringLiteral("Calculation"));
        QTableView* grid = form->CalculationTabSheet->CalculationStringGrid;
        const int last = grid->model()->columnCount() - 1;
        // At 20 pixels the last column is narrow enough for a text painted past its cell to show
        // in the empty strip beside it.
        grid->horizontalHeader()->resizeSection(last, 20);
        const QImage cells = grid->viewport()->grab().toImage();
        const QColor window = grid->palette().color(QPalette::Base);
        // The first x past the last column. If that column began at 300, this would be 320 and the
        // loop below would look at 321 to 379.
        const int right = grid->horizontalHeader()->sectionViewportPosition(last) + 20;
        // The strip must lie within the picture, or the loop would ask for pixels that do not
        // exist.
        QVERIFY(right + 60 < cells.width());
        for (int x = right + 1; x < right + 60; ++x) {
            for (int y = 0; y < grid->rowHeight(0) * grid->model()->rowCount(); ++y) {
                QCOMPARE(cells.pixelColor(x, y), window);
            }
        }
    }

    void gridsHaveFixedRowsAndResizableColumns() {
        // Entering the page fills its grid, so that the questions about section 0 have a first row
        // and a first column to go by.
        ClickTab(*form, QStringLiteral("Calculation"));
        for (QTableView* grid : {form->CollectionTabSheet->CollectionStringGrid,
                                 form->CalculationTabSheet->CalculationStringGrid}) {
            QVERIFY(!grid->verticalHeader()->isVisible());
            QCOMPARE(grid->verticalHeader()->sectionResizeMode(0), QHeaderView::Fixed);
            QCOMPARE(grid->verticalHeader()->defaultSectionSize(), 24);
            QCOMPARE(grid->horizontalHeader()->height(), 24);
            QCOMPARE(grid->horizontalHeader()->defaultSectionSize(), 100);
            QCOMPARE(grid->horizontalHeader()->sectionResizeMode(0), QHeaderView::Interactive);
            QCOMPARE(grid->selectionMode(), QAbstractItemView::ContiguousSelection);
        }
    }

    // Every way a person changes the page runs PageControlChange.
    void pageChangesByThePerson_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click on the tab") << "click";
        QTest::newRow("arrow key on the tab row") << "arrow";
        QTest::newRow("Ctrl+Shift+Tab") << "ctrl-shift-tab";
        QTest::newRow("Ctrl+Tab twice") << "ctrl-tab";
        QTest::newRow("the tab's accelerator") << "accelerator";
    }
    void pageChangesByThePerson() {
        QFETCH(QString, how);
        // Made before any of the ways is tried, so that the change of page is caught whichever way
        // brings it.
        QSignalSpy changes(form->PageControl, &QTabWidget::currentChanged);
        QTabBar* tabs = form->PageControl->tabBar();
        if (how == "click") {
            ClickTab(*form, QStringLiteral("Calculation"));
        } else if (how == "arrow") {
            // Values is the tab just before Calculation, so one press of the right arrow leads
            // there.
            ClickTab(*form, QStringLiteral("Values"));
            QTest::keyClick(tabs, Qt::Key_Right);
        } else if (how == "ctrl-shift-tab") {
            // Back from the page after Calculation (Shares).
            ClickTab(*form, QStringLiteral("Shares"));
            // The click on Shares has already emitted a change; without this the check at the end
            // would pass even if the key did nothing.
            changes.clear();
            QTest::keyClick(form->PageControl, Qt::Key_Backtab,
                            Qt::ControlModifier | Qt::ShiftModifier);
        } else if (how == "ctrl-tab") {
            // A loaded collection is shown on the Collection page, so the first press leads to
            // Values and the second to Calculation.
            QTest::keyClick(form->PageControl, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(form->PageControl, Qt::Key_Tab, Qt::ControlModifier);
        } else {
            // Qt acts on a shortcut only in the active window, so the key is held back until the
            // window is active.
            QApplication::setActiveWindow(form.get());
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
        }
        QCOMPARE(form->PageControl->currentWidget(), form->CalculationTabSheet);
        QVERIFY(!changes.isEmpty());
        // The header and two results: reaching the tab is not enough, its grid must be filled too.
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationGridData).size(), 3);
    }

    void pageChangesByTheProgramRunNothing() {
        ClickTab(*form, QStringLiteral("Calculation"));
        // Made after the click, whose own change must not be counted.
        QSignalSpy changes(form->PageControl, &QTabWidget::currentChanged);

        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));

        // Loading has moved the window from Calculation to Collection, yet the spy has seen no
        // currentChanged, so nothing connected to that signal has run.
        QCOMPARE(form->PageControl->currentWidget(), form->CollectionTabSheet);
        QCOMPARE(changes.count(), 0);
    }

    void failedSelectionKeepsTheGrid() {
        ClickTab(*form, QStringLiteral("Calculation"));
        const QList<QStringList> before = GridDump(*form->CalculationTabSheet->CalculationGridData);
        // Leaving the page first makes the next click a real change; currentChanged is not emitted
        // for a tab that is already current.
        ClickTab(*form, QStringLiteral("Collection"));
        form->Chosens.clear(); // no choice for any value set

        ClickTab(*form, QStringLiteral("Calculation"));

        // Exactly one message must appear, and the grid must still hold the texts copied before
        // the failure.
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages.first().Caption, QStringLiteral("Error"));
        QCOMPARE(dialogs->Messages.first().Text,
                 QStringLiteral("Error while selecting case results."));
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationGridData), before);
    }
};

// The test class is declared in a .cpp file, so the output of moc is included after it; its
// meta-object would otherwise be missing when linking.
TESSARO_GUI_TEST_MAIN(CalculationPageTest)
#include "calculation_page_test.moc"
