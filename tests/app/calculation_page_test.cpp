#include "calculation_grid_model.h"
#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"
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

Q_DECLARE_METATYPE(QList<QStringList>)

namespace {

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

    std::unique_ptr<FakeDialogs> dialogs_;
    std::unique_ptr<TMainForm> form_;
    std::unique_ptr<QAbstractItemModelTester> tester_;

    void SetRatingOfSelected(int rating) {
        while (form_->RatingTrackBar->value() < rating) {
            QTest::keyClick(form_->RatingTrackBar, Qt::Key_Right);
        }
        while (form_->RatingTrackBar->value() > rating) {
            QTest::keyClick(form_->RatingTrackBar, Qt::Key_Left);
        }
    }

  private slots:
    void init() {
        dialogs_ = std::make_unique<FakeDialogs>();
        form_ = std::make_unique<TMainForm>(dialogs_.get());
        tester_ = std::make_unique<QAbstractItemModelTester>(
            form_->CalculationGridData, QAbstractItemModelTester::FailureReportingMode::QtTest);
        form_->show();
        QVERIFY(QTest::qWaitForWindowExposed(form_.get()));
        LoadThroughMenu(*form_, *dialogs_, ExamplePath("sky-wind.txt"));
        QVERIFY(form_->Loaded);
    }

    void cleanup() {
        tester_.reset();
        form_.reset();
        dialogs_.reset();
    }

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
        ClickTab(*form_, ValuesPage);
        SetRatingOfSelected(skyRating);
        ClickTab(*form_, CalculationPage);
        QVERIFY(dialogs_->Messages.isEmpty());
        QCOMPARE(GridDump(*form_->CalculationGridData), expected);
        QCOMPARE(form_->Assigns.size(), std::size_t(2));
        QCOMPARE(form_->ResultLists.size(), std::size_t(2));
        QCOMPARE(form_->Chosens[0].ValueIndex, 0);
    }

    void reenteringRebuildsTheColumns() {
        ClickTab(*form_, ValuesPage);
        SetRatingOfSelected(0);
        ClickTab(*form_, CalculationPage);
        QCOMPARE(form_->CalculationGridData->columnCount(), 3);
        ClickTab(*form_, ValuesPage);
        SetRatingOfSelected(2);
        ClickTab(*form_, CalculationPage);
        QCOMPARE(GridDump(*form_->CalculationGridData).first(),
                 (QStringList{"Result", "sky", "wind", "Probability"}));
    }

    void decimalSeparatorIsTheLocales() {
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ClickTab(*form_, CalculationPage);
        QLocale::setDefault(QLocale::c());
        QCOMPARE(GridDump(*form_->CalculationGridData).last().last(), QStringLiteral("0,25"));
    }

    void cellsArePaintedByTheirRule() {
        ClickTab(*form_, ValuesPage);
        QTest::keyClick(form_->ValueTrackBar, Qt::Key_End); // sky = rain: never with 'go'
        ClickTab(*form_, CalculationPage);
        QCOMPARE(GridDump(*form_->CalculationGridData)[1],
                 (QStringList{"go", "1 * 0 / 1", "1 * 1 / 1", "0"}));

        QTableView* grid = form_->CalculationStringGrid;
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
        ClickTab(*form_, CollectionPage);
        QTableView* grid = form_->CollectionStringGrid;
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
        ClickTab(*form_, CalculationPage);
        for (QTableView* grid : {form_->CollectionStringGrid, form_->CalculationStringGrid}) {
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
        QSignalSpy changes(form_->PageControl, &QTabWidget::currentChanged);
        QTabBar* tabs = form_->PageControl->tabBar();
        if (how == "click") {
            ClickTab(*form_, CalculationPage);
        } else if (how == "arrow") {
            ClickTab(*form_, ValuesPage);
            QTest::keyClick(tabs, Qt::Key_Right);
        } else if (how == "ctrl-shift-tab") {
            // Back from the page after Calculation (Shares).
            ClickTab(*form_, CalculationPage + 1);
            changes.clear();
            QTest::keyClick(form_->PageControl, Qt::Key_Backtab,
                            Qt::ControlModifier | Qt::ShiftModifier);
        } else if (how == "ctrl-tab") {
            QTest::keyClick(form_->PageControl, Qt::Key_Tab, Qt::ControlModifier);
            QTest::keyClick(form_->PageControl, Qt::Key_Tab, Qt::ControlModifier);
        } else {
            QApplication::setActiveWindow(form_.get());
            QVERIFY(QTest::qWaitForWindowActive(form_.get()));
            QTest::keyClick(form_.get(), Qt::Key_A, Qt::AltModifier);
        }
        QCOMPARE(form_->PageControl->currentWidget(), form_->CalculationTabSheet);
        QVERIFY(!changes.isEmpty());
        QCOMPARE(GridDump(*form_->CalculationGridData).size(), 3);
    }

    void pageChangesByTheProgramRunNothing() {
        ClickTab(*form_, CalculationPage);
        QSignalSpy changes(form_->PageControl, &QTabWidget::currentChanged);

        LoadThroughMenu(*form_, *dialogs_, ExamplePath("play-tennis.txt"));

        QCOMPARE(form_->PageControl->currentWidget(), form_->CollectionTabSheet);
        QCOMPARE(changes.count(), 0);
    }

    void failedSelectionKeepsTheGrid() {
        ClickTab(*form_, CalculationPage);
        const QList<QStringList> before = GridDump(*form_->CalculationGridData);
        ClickTab(*form_, CollectionPage);
        form_->Chosens.clear(); // no choice for any value set

        ClickTab(*form_, CalculationPage);

        QCOMPARE(dialogs_->Messages.size(), 1);
        QCOMPARE(dialogs_->Messages.first().Caption, QStringLiteral("Error"));
        QCOMPARE(dialogs_->Messages.first().Text,
                 QStringLiteral("Error while selecting case results."));
        QCOMPARE(GridDump(*form_->CalculationGridData), before);
    }
};

TESSARO_GUI_TEST_MAIN(CalculationPageTest)
#include "calculation_page_test.moc"
