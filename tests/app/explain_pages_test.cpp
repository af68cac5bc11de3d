/*
 * Drives the main window with the play-tennis example and checks that the pages built on a
 * calculation agree with the cases behind it. Each test starts from the same loaded file and the
 * same choices; opening a tab then makes that page work from them. Activating a factor, a result,
 * a count or an explanation line leads to the Collection page, where a filter shows just the cases
 * concerned until it is lifted. The self-check runs in the background instead, so its tests wait
 * on the event loop before they read its outcome.
 */
#include "calculation_grid_model.h"
#include "case_filter_model.h"
#include "collection_filter_bar.h"
#include "counts_page.h"
#include "gui_test.h"
#include "main_form.h"
#include "self_check_page.h"
#include "shares_model.h"
#include "shares_page.h"
#include "text_rows_model.h"

#include <QAbstractItemModelTester>
#include <QComboBox>
#include <QFont>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <memory>

using namespace MainF;

namespace {

// The Entry column of the Collection grid as shown: the numbers of the cases in view.
QStringList ShownCaseNumbers(const TMainForm& form) {
    QStringList numbers;
    // Reading the model the grid itself shows leaves out the rows a filter hides. The remaining
    // rows keep the numbers they have in the full collection, such as 9 and 11, rather than being
    // counted anew.
    const QAbstractItemModel& model = *form.CollectionTabSheet->CollectionStringGrid->model();
    for (int row = 0; row < model.rowCount(); ++row) {
        numbers << model.index(row, 0).data().toString();
    }
    return numbers;
}

// Row and column count from 0 without the header. The cell is scrolled into view first, because
// the clicks go to a point in the viewport and would miss a cell lying outside it.
void DoubleClick(QTableView* grid, int row, int column) {
    const QModelIndex index = grid->model()->index(row, column);
    grid->scrollTo(index);
    const QPoint centre = grid->visualRect(index).center();
    // The first click makes the cell current; the double click then activates it.
    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, centre);
    QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, centre);
}

} // namespace

// The form's Chosens holds one pair per value set, in the order outlook, temperature, humidity,
// wind: the position of the chosen value, from 0, and its rating. {2, 1} in second place therefore
// means the third temperature, cool, with rating 1. The model tester watches the filter model for
// as long as the window is open.
class ExplainPagesTest : public WindowTest {
    Q_OBJECT

    std::unique_ptr<QAbstractItemModelTester> filterTester;

    // Sunny, cool, humid and windy, every rating 1, as if chosen on the Values page.
    void ChooseSunnyCoolHighStrong() { form->Chosens = {{0, 1}, {2, 1}, {0, 1}, {1, 1}}; }

  private slots:
    void init() {
        QVERIFY(OpenWindow());
        // The tester is attached before the file is loaded, so that it also watches the model
        // change from empty to filled. It reports a broken model rule as a test failure.
        filterTester = std::make_unique<QAbstractItemModelTester>(
            form->CollectionTabSheet->CollectionFilterData,
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));
        QVERIFY(form->Loaded());
        // The window keeps the cases compact only; every page below works from them.
        QCOMPARE(form->Collection->Cases.CaseCount(), std::size_t(14));
        // The choices are positions within the loaded value sets, so they are set once the load
        // has succeeded.
        ChooseSunnyCoolHighStrong();
    }

    void cleanup() {
        // The tester refers to a model of the window, so it goes first, while that model still
        // exists.
        filterTester.reset();
        CloseWindow();
    }

    void newPagesComeAfterCalculation() {
        QStringList captions;
        for (int page = 0; page < form->PageControl->count(); ++page) {
            captions << form->PageControl->tabText(page);
        }
        // tabText returns the caption with its & marks, so this also pins the keyboard letters: C,
        // V, a, S, o, k and P, no two alike.
        QCOMPARE(captions, (QStringList{"&Collection", "&Values", "C&alculation", "&Shares",
                                        "C&ounts", "Self-chec&k", "&Predictions"}));
        // A failed load hides them with the others.
        LoadThroughMenu(*form, *dialogs, ExamplePath("no-such-file.txt"));
        // The example from init is loaded at this point, so the pages were there to be hidden.
        QVERIFY(!form->PageControl->isVisible());
    }

    void factorCellShowsItsCasesAndEscShowsAll() {
        ClickTab(*form, QStringLiteral("Calculation"));
        // Row 0 is the result yes and column 1 the factor of outlook. The tip is read from the
        // model, without moving the pointer.
        QCOMPARE(form->CalculationTabSheet->CalculationGridData->index(0, 1)
                     .data(Qt::ToolTipRole)
                     .toString(),
                 QStringLiteral("outlook = sunny in 2 of the 9 cases with result yes"));
        // Column 5 follows the result and the four factors and holds the product. For no that is
        // 0.0576 of a sum of about 0.06583, which rounds to 87.5 %.
        QCOMPARE(form->CalculationTabSheet->CalculationGridData->index(1, 5)
                     .data(Qt::ToolTipRole)
                     .toString(),
                 QStringLiteral("87.5 % of the sum of the products"));

        DoubleClick(form->CalculationTabSheet->CalculationStringGrid, 0, 1); // yes, outlook
        QCOMPARE(form->PageControl->currentWidget(), form->CollectionTabSheet);
        QVERIFY(form->CollectionTabSheet->CollectionFilter->isVisible());
        QCOMPARE(form->CollectionTabSheet->CollectionFilter->TextLabel->text(),
                 QStringLiteral("2 of 14 cases: result yes, outlook = sunny"));
        QCOMPARE(ShownCaseNumbers(*form), (QStringList{"9", "11"}));
        // The header and the two cases left by the filter.
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionStringGrid->model()).size(), 3);

        QTest::keyClick(form->CollectionTabSheet->CollectionStringGrid, Qt::Key_Escape);
        QVERIFY(!form->CollectionTabSheet->CollectionFilter->isVisible());
        QCOMPARE(ShownCaseNumbers(*form).size(), 14);
    }

    void enterOnAResultCellAndTheShowAllButton() {
        ClickTab(*form, QStringLiteral("Calculation"));
        form->CalculationTabSheet->CalculationStringGrid->setFocus();
        // Return acts on the current cell. Column 0 names only a result, so the filter text has no
        // value condition and all five cases with result no remain.
        form->CalculationTabSheet->CalculationStringGrid->setCurrentIndex(
            form->CalculationTabSheet->CalculationGridData->index(1, 0));
        QTest::keyClick(form->CalculationTabSheet->CalculationStringGrid, Qt::Key_Return);
        QCOMPARE(form->CollectionTabSheet->CollectionFilter->TextLabel->text(),
                 QStringLiteral("5 of 14 cases: result no"));
        QCOMPARE(ShownCaseNumbers(*form), (QStringList{"1", "2", "6", "8", "14"}));
        QTest::mouseClick(form->CollectionTabSheet->CollectionFilter->ShowAllButton,
                          Qt::LeftButton);
        QCOMPARE(ShownCaseNumbers(*form).size(), 14);
        // A new load starts unfiltered.
        ClickTab(*form, QStringLiteral("Calculation"));
        // A filter has to be showing before the file is loaded again, or the checks after the load
        // would pass without anything having been cleared.
        DoubleClick(form->CalculationTabSheet->CalculationStringGrid, 0, 2);
        QVERIFY(form->CollectionTabSheet->CollectionFilter->isVisible());
        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));
        QVERIFY(!form->CollectionTabSheet->CollectionFilter->isVisible());
        QCOMPARE(ShownCaseNumbers(*form).size(), 14);
    }

    void sharesPageWithBarsAndExplanation() {
        ClickTab(*form, QStringLiteral("Shares"));
        SharesPage& page = *form->SharesTabSheet;
        QAbstractItemModelTester tester(page.SharesData,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The probabilities are plain products of the four factors: 0.0576 is 3/5 · 1/5 · 4/5 ·
        // 3/5, and 0.00823… is 2/9 · 3/9 · 3/9 · 3/9. How many cases a result has does not enter
        // as a further factor. The shares divide each product by the sum of both.
        QCOMPARE(GridDump(*page.SharesData),
                 (QList<QStringList>{{"Result", "Probability", "Share"},
                                     {"yes", "0.00823045267489712", "12.5 %"},
                                     {"no", "0.0576", "87.5 %"}}));
        QCOMPARE(page.VerdictLabel->text(), QStringLiteral("Top: no (87.5 %)"));
        // The bar's length: 0.0576 / (0.0576 + 0.00823...), a little below 0.875.
        const double fraction =
            page.SharesData->index(1, 2).data(SharesModel::FractionRole).toDouble();
        // The exact value is about 0.874975. The strict upper bound fails if the role hands out
        // the rounded 87.5 % of the text instead.
        QVERIFY(fraction > 0.8749 && fraction < 0.875);
        // The top result is explained first; another can be chosen by keyboard.
        QCOMPARE(page.ResultComboBox->currentText(), QStringLiteral("no"));
        QCOMPARE(page.ExplanationListBox->item(0)->text(),
                 QString::fromUtf8("outlook = sunny: 3 of the 5 cases with result no (60.0 %), "
                                   "rating 1 \u2192 1 \u00B7 3 / 5"));
        QCOMPARE(page.ExplanationListBox->count(), 5);
        page.ResultComboBox->setFocus();
        // The results stand in the order yes, no, so one step up from no reaches yes.
        QTest::keyClick(page.ResultComboBox, Qt::Key_Up);
        QCOMPARE(page.ResultComboBox->currentText(), QStringLiteral("yes"));

        page.ExplanationListBox->setFocus();
        // Row 1 explains temperature. The filter that follows must name yes, which shows that the
        // list was filled anew when the result changed.
        page.ExplanationListBox->setCurrentRow(1);
        QTest::keyClick(page.ExplanationListBox, Qt::Key_Return);
        QCOMPARE(form->PageControl->currentWidget(), form->CollectionTabSheet);
        QCOMPARE(form->CollectionTabSheet->CollectionFilter->TextLabel->text(),
                 QStringLiteral("3 of 14 cases: result yes, temperature = cool"));
        QCOMPARE(ShownCaseNumbers(*form), (QStringList{"5", "7", "9"}));
    }

    void countsPageMarksTheChosenAndListsCases() {
        ClickTab(*form, QStringLiteral("Counts"));
        CountsPage& page = *form->CountsTabSheet;
        const QList<QStringList> dump = GridDump(*page.CountsData);
        QCOMPARE(dump.size(), 12); // header, cases, 10 values
        QCOMPARE(dump[0], (QStringList{"Value set", "Value", "yes", "no"}));
        QCOMPARE(dump[1], (QStringList{"Cases", "", "9", "5"}));
        QCOMPARE(dump[2], (QStringList{"outlook", "sunny", "2", "3"}));
        // The dump starts with the header, so dump[2] is model row 1. That row is outlook = sunny,
        // the chosen value, and is bold; row 2 is overcast, not chosen, and supplies no font of
        // its own.
        QVERIFY(page.CountsData->index(1, 0).data(Qt::FontRole).value<QFont>().bold());
        QVERIFY(!page.CountsData->index(2, 0).data(Qt::FontRole).isValid());

        DoubleClick(page.CountsGrid, 2, 3); // outlook = overcast, no: no cases at all
        QCOMPARE(form->CollectionTabSheet->CollectionFilter->TextLabel->text(),
                 QStringLiteral("0 of 14 cases: result no, outlook = overcast"));
        // A count of 0 still opens a filter, one that matches no case, rather than being ignored
        // or showing all 14.
        QCOMPARE(ShownCaseNumbers(*form), QStringList());
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionStringGrid->model()).size(),
                 1); // the header stays
    }

    // What a page shows, as a person reads it.
    QList<QStringList> PageDump(const QString& page) {
        // This helper stands among the private slots, but Qt Test runs only slots that return void
        // and take no parameters, so it is not taken for a test.
        if (page == QStringLiteral("Calculation")) {
            return GridDump(*form->CalculationTabSheet->CalculationGridData);
        }
        if (page == QStringLiteral("Shares")) {
            return GridDump(*form->SharesTabSheet->SharesData)
                   << QStringList{form->SharesTabSheet->VerdictLabel->text()};
        }
        if (page == QStringLiteral("Counts")) {
            return GridDump(*form->CountsTabSheet->CountsData);
        }
        // Any other name ends up here, so a new page needs a branch of its own above. The summary
        // text is added as a last row so that a change in it is noticed too.
        return GridDump(*form->SelfCheckTabSheet->ConfusionData)
               << QStringList{form->SelfCheckTabSheet->SummaryLabel->text()};
    }

    // Choices that do not fit the value sets cannot be scored: every page says so in the same
    // box and keeps what it showed.
    void aFailedSelectionIsShownAlikeOnEveryPage_data() {
        QTest::addColumn<QString>("page");
        for (const char* page : {"Calculation", "Shares", "Counts", "Self-check"}) {
            QTest::newRow(page) << QString::fromLatin1(page);
        }
    }
    void aFailedSelectionIsShownAlikeOnEveryPage() {
        QFETCH(QString, page);
        ClickTab(*form, page);
        // A self-check still running would change the page after the dump, and the comparison at
        // the end would fail for the wrong reason.
        QTRY_VERIFY_WITH_TIMEOUT(!form->SelfCheckTabSheet->isRunning(), 10000);
        const QList<QStringList> before = PageDump(page);
        QVERIFY(before.size() > 1);
        // The page has to be left first: clicking the tab that is already current would not switch
        // pages, and the cleared choices would not be tried.
        ClickTab(*form, QStringLiteral("Collection"));
        form->Chosens.clear(); // no choice for any value set

        ClickTab(*form, page);

        // Exactly one box, so a page must not report the same failure twice.
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages.first().Caption, QStringLiteral("Error"));
        QCOMPARE(dialogs->Messages.first().Text,
                 QStringLiteral("Error while selecting case results."));
        // The failure must also not leave a background check running, which could replace the kept
        // table later.
        QVERIFY(!form->SelfCheckTabSheet->isRunning());
        QCOMPARE(PageDump(page), before);
    }

    void selfCheckRunsInTheBackground() {
        ClickTab(*form, QStringLiteral("Self-check"));
        SelfCheckPage& page = *form->SelfCheckTabSheet;
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), 10000);
        // The summary follows from the table: 7 + 4 = 11 correct and 2 + 1 = 3 wrong, and 11 of 14
        // is 78.6 %. Each row of the table adds up to the cases with that actual result, 9 and 5.
        QTRY_COMPARE(page.SummaryLabel->text(),
                     QStringLiteral("14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, "
                                    "0 without a prediction"));
        QCOMPARE(GridDump(*page.ConfusionData),
                 (QList<QStringList>{{"actual \\ predicted", "yes", "no", "tie", "none"},
                                     {"yes", "7", "2", "0", "0"},
                                     {"no", "1", "4", "0", "0"}}));
        QVERIFY(!page.CancelButton->isEnabled());
    }

    void cancelStopsTheSelfCheck() {
        SelfCheckPage& page = *form->SelfCheckTabSheet;
        // The state is put together by hand and given straight to Refresh, so the check starts
        // without its tab being opened.
        PageState state;
        state.Collection = form->Collection;
        state.Chosens = form->Chosens;
        state.Score = form->Score;
        state.DecimalSeparator = QStringLiteral(".");
        page.Refresh(state);
        QVERIFY(page.isRunning());
        QVERIFY(page.CancelButton->isEnabled());
        // The outcome arrives through the event loop, so it cannot come between these two.
        page.CancelButton->click();
        QTRY_VERIFY(!page.isRunning());
        QCOMPARE(page.SummaryLabel->text(), QStringLiteral("Self-check cancelled."));
        // Only the header remains: a cancelled check leaves no partial counts behind.
        QCOMPARE(GridDump(*page.ConfusionData).size(), 1);
    }

    // The ratings the check uses are named above its table, while it runs and after; a
    // cancelled check runs again with them from the page itself.
    void selfCheckRunsAgainAfterCancel() {
        // The ratings are changed before the tab is opened, because opening it starts the check
        // with the choices as they stand then.
        form->Chosens[0].Rating = 2; // outlook
        form->Chosens[3].Rating = 0; // wind
        ClickTab(*form, QStringLiteral("Self-check"));
        SelfCheckPage& page = *form->SelfCheckTabSheet;
        const QString ratings =
            QStringLiteral("Ratings: outlook 2, temperature 1, humidity 1, wind 0");
        QCOMPARE(page.RatingsLabel->text(), ratings);
        // The two buttons exclude each other: Cancel works only during a check, and running again
        // only when none is going on.
        QVERIFY(page.isRunning());
        QVERIFY(!page.RunAgainButton->isEnabled());
        page.CancelButton->click();
        QTRY_VERIFY(!page.isRunning());
        QCOMPARE(page.SummaryLabel->text(), QStringLiteral("Self-check cancelled."));
        QCOMPARE(page.RatingsLabel->text(), ratings);
        QVERIFY(page.RunAgainButton->isEnabled());
        QVERIFY(!page.CancelButton->isEnabled());

        QTest::mouseClick(page.RunAgainButton, Qt::LeftButton);
        QVERIFY(page.isRunning());
        QVERIFY(page.CancelButton->isEnabled());
        QVERIFY(!page.RunAgainButton->isEnabled());
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), 10000);
        // 6 + 3 = 9 correct of 14 is 64.3 %. With every rating at 1 the same cases give 11, so
        // this result also shows that the second run kept the changed ratings.
        QCOMPARE(page.SummaryLabel->text(),
                 QStringLiteral("14 cases: 9 correct (64.3 %), 5 wrong, 0 ties, "
                                "0 without a prediction"));
        QCOMPARE(GridDump(*page.ConfusionData),
                 (QList<QStringList>{{"actual \\ predicted", "yes", "no", "tie", "none"},
                                     {"yes", "6", "3", "0", "0"},
                                     {"no", "2", "3", "0", "0"}}));
        QCOMPARE(page.RatingsLabel->text(), ratings);
        QVERIFY(page.RunAgainButton->isEnabled());
        // Running again happens in place and must not lead to another page.
        QCOMPARE(form->PageControl->currentWidget(), form->SelfCheckTabSheet);
    }
};

TESSARO_GUI_TEST_MAIN(ExplainPagesTest)
#include "explain_pages_test.moc"
