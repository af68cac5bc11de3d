#include "calculation_grid_model.h"
#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"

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

Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

enum Page { CollectionPage, ValuesPage, CalculationPage };

// The colour in the lower right part of a cell, away from its text.
QColor CellColour(const QImage& image, const QRect& cell) {
    return image.pixelColor(cell.bottomRight() - QPoint(3, 3));
}

const QColor LightRed(255, 180, 180);
const QColor LightGreen(180, 255, 180);
const QColor LightYellow(255, 255, 180);

} // namespace

class CalculationPageTest : public QObject {
    Q_OBJECT

    std::unique_ptr<FakeDialogs> dialogs;
    std::unique_ptr<TMainForm> form;
    std::unique_ptr<QAbstractItemModelTester> tester;

    void SetRatingOfSelected(int rating) {
        while (form->RatingTrackBar->value() < rating) {
            QTest::keyClick(form->RatingTrackBar, Qt::Key_Right);
        }
        while (form->RatingTrackBar->value() > rating) {
            QTest::keyClick(form->RatingTrackBar, Qt::Key_Left);
        }
    }

  private slots:
    void init() {
        dialogs = std::make_unique<FakeDialogs>();
        form = std::make_unique<TMainForm>(dialogs.get());
        tester = std::make_unique<QAbstractItemModelTester>(
            form->CalculationGridData, QAbstractItemModelTester::FailureReportingMode::QtTest);
        form->show();
        QVERIFY(QTest::qWaitForWindowExposed(form.get()));
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        QVERIFY(form->Loaded);
    }

    void cleanup() {
        tester.reset();
        form.reset();
        dialogs.reset();
    }

    void scoreTableForTheChoices_data() {
        QTest::addColumn<int>("skyRating");
        QTest::addColumn<QList<QStringList>>("expected");
        QTest::newRow("both rated 1") << 1
                                      << QList<QStringList>{
                                             {"Result", "sky", "wind", "Probability"},
                                             {"go", "1 * 1 / 1", "1 * 1 / 1", "1"},
                                             {"stay", "1 * 1 / 2", "1 * 1 / 2", "0.25"},
                                         };
        QTest::newRow("sky rated 2") << 2
                                     << QList<QStringList>{
                                            {"Result", "sky", "wind", "Probability"},
                                            {"go", "2 * 1 / 1", "1 * 1 / 1", "2"},
                                            {"stay", "2 * 1 / 2", "1 * 1 / 2", "0.5"},
                                        };
        QTest::newRow("sky left out") << 0
                                      << QList<QStringList>{
                                             {"Result", "wind", "Probability"},
                                             {"go", "1 * 1 / 1", "1"},
                                             {"stay", "1 * 1 / 2", "0.5"},
                                         };
    }
    void scoreTableForTheChoices() {
        QFETCH(int, skyRating);
        QFETCH(QList<QStringList>, expected);
        ClickTab(*form, ValuesPage);
        SetRatingOfSelected(skyRating);
        ClickTab(*form, CalculationPage);
        QVERIFY(dialogs->Messages.isEmpty());
        QCOMPARE(GridDump(*form->CalculationGridData), expected);
        QCOMPARE(form->Assigns.size(), std::size_t(2));
        QCOMPARE(form->ResultLists.size(), std::size_t(2));
        QCOMPARE(form->Chosens[0].ValueIndex, 0);
    }

    void reenteringRebuildsTheColumns() {
        ClickTab(*form, ValuesPage);
        SetRatingOfSelected(0);
        ClickTab(*form, CalculationPage);
        QCOMPARE(form->CalculationGridData->columnCount(), 3);
        ClickTab(*form, ValuesPage);
        SetRatingOfSelected(2);
        ClickTab(*form, CalculationPage);
        QCOMPARE(GridDump(*form->CalculationGridData).first(),
                 (QStringList{"Result", "sky", "wind", "Probability"}));
    }

    void decimalSeparatorIsTheLocales() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ClickTab(*form, CalculationPage);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(GridDump(*form->CalculationGridData).last().last(), QStringLiteral("0,25"));
    }

    void cellsArePaintedByTheirRule() {
        ClickTab(*form, ValuesPage);
        QTest::keyClick(form->ValueTrackBar, Qt::Key_End); // sky = rain: never with 'go'
        ClickTab(*form, CalculationPage);
        QCOMPARE(GridDump(*form->CalculationGridData)[1],
                 (QStringList{"go", "1 * 0 / 1", "1 * 1 / 1", "0"}));

        QTableView* grid = form->CalculationStringGrid;
        grid->clearSelection();
        grid->setCurrentIndex({});
        const QImage cells = grid->viewport()->grab().toImage();
        const auto cell = [grid](int row, int column) {
            return grid->visualRect(grid->model()->index(row, column));
        };
        const QColor window = grid->palette().color(QPalette::Base);
        QCOMPARE(CellColour(cells, cell(0, 0)), LightRed);
        QCOMPARE(CellColour(cells, cell(0, 1)), LightYellow);
        QCOMPARE(CellColour(cells, cell(0, 2)), window);
        QCOMPARE(CellColour(cells, cell(1, 1)), window);
        QCOMPARE(CellColour(cells, cell(1, 3)), LightGreen);

        QHeaderView* header = grid->horizontalHeader();
        const QImage headerImage = header->grab().toImage();
        const auto section = [header](int column) {
            return QRect(header->sectionViewportPosition(column), 0, header->sectionSize(column),
                         header->height());
        };
        QCOMPARE(CellColour(headerImage, section(0)), LightRed);
        QCOMPARE(CellColour(headerImage, section(1)), window);
        QCOMPARE(CellColour(headerImage, section(3)), LightGreen);
    }

    void selectedCellsKeepTheirColours() {
        ClickTab(*form, CollectionPage);
        QTableView* grid = form->CollectionStringGrid;
        grid->selectAll();
        const QImage cells = grid->viewport()->grab().toImage();
        const auto cell = [grid](int row, int column) {
            return grid->visualRect(grid->model()->index(row, column));
        };
        QCOMPARE(CellColour(cells, cell(1, 0)), grid->palette().color(QPalette::Button));
        QCOMPARE(CellColour(cells, cell(1, 1)), grid->palette().color(QPalette::Base));
        QCOMPARE(CellColour(cells, cell(1, 3)), LightRed);
    }

    void gridsHaveFixedRowsAndResizableColumns() {
        ClickTab(*form, CalculationPage);
        for (QTableView* grid : {form->CollectionStringGrid, form->CalculationStringGrid}) {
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
        QSignalSpy changes(form->PageControl, &QTabWidget::currentChanged);
        QTabBar* tabs = form->PageControl->tabBar();
        if (how == "click") {
            ClickTab(*form, CalculationPage);
        } else if (how == "arrow") {
            ClickTab(*form, ValuesPage);
            QTest::keyClick(tabs, Qt::Key_Right);
        } else if (how == "ctrl-shift-tab") {
            // Back from the page after Calculation (Shares).
            ClickTab(*form, CalculationPage + 1);
            changes.clear();
            QTest::keyClick(form->PageControl, Qt::Key_Backtab,
                            Qt::ControlModifier | Qt::ShiftModifier);
        } else if (how == "ctrl-tab") {
            QTest::keyClick(form->PageControl, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(form->PageControl, Qt::Key_Tab, Qt::ControlModifier);
        } else {
            QApplication::setActiveWindow(form.get());
            QVERIFY(QTest::qWaitForWindowActive(form.get()));
            QTest::keyClick(form.get(), Qt::Key_A, Qt::AltModifier);
        }
        QCOMPARE(form->PageControl->currentWidget(), form->CalculationTabSheet);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(GridDump(*form->CalculationGridData).size(), 3);
    }

    void pageChangesByTheProgramRunNothing() {
        ClickTab(*form, CalculationPage);
        QSignalSpy changes(form->PageControl, &QTabWidget::currentChanged);

        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));

        QCOMPARE(form->PageControl->currentWidget(), form->CollectionTabSheet);
        QCOMPARE(changes.count(), 0);
    }

    void failedSelectionKeepsTheGrid() {
        ClickTab(*form, CalculationPage);
        const QList<QStringList> before = GridDump(*form->CalculationGridData);
        ClickTab(*form, CollectionPage);
        form->Chosens.clear(); // no choice for any value set

        ClickTab(*form, CalculationPage);

        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages.first().Caption, QStringLiteral("Error"));
        QCOMPARE(dialogs->Messages.first().Text,
                 QStringLiteral("Error while selecting case results."));
        QCOMPARE(GridDump(*form->CalculationGridData), before);
    }
};

TESSARO_GUI_TEST_MAIN(CalculationPageTest)
#include "calculation_page_test.moc"
