/*
 * Drives the two score options in the Model menu, the class prior and the smoothing with its
 * alpha, through the real main window and checks what the pages then say. Each test starts from a
 * freshly opened window with the play-tennis example loaded and the same four choices, triggers
 * menu actions, and compares whole tables, labels and tooltips as text. The options are switched
 * before, during or after a page is shown, so the tests also cover how an open page catches up.
 * Dialog answers are queued before the action that asks for them, and judging that runs in the
 * background is awaited before its results are read.
 */
#include "calculation_grid_model.h"
#include "collection_filter_bar.h"
#include "gui_test.h"
#include "main_form.h"
#include "model_menu.h"
#include "predictions_model.h"
#include "predictions_page.h"
#include "self_check_page.h"
#include "shares_model.h"
#include "shares_page.h"
#include "text_rows_model.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QMenuBar>
#include <QTabWidget>
#include <QTableView>

#include <memory>

using namespace MainF;

// Qt Test runs init before and cleanup after each test slot, so no option switched on in one test
// reaches the next through the window.
class ModelMenuTest : public WindowTest {
    Q_OBJECT

    std::unique_ptr<QAbstractItemModelTester> tester;

    // Looked up through the form on each call, because init opens a new window for every test and
    // a kept reference would dangle.
    CalculationGridModel& Grid() { return *form->CalculationTabSheet->CalculationGridData; }

  private slots:
    void init() {
        QVERIFY(OpenWindow());
        // Attached before the collection is loaded, so the model's signals during the load and all
        // later option changes are checked too. A broken model contract then fails the running
        // test.
        tester = std::make_unique<QAbstractItemModelTester>(
            form->CalculationTabSheet->CalculationGridData,
            QAbstractItemModelTester::FailureReportingMode::QtTest);
        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));
        // A failed check in init makes Qt Test skip the test slot, so no test runs on an empty
        // collection.
        QVERIFY(form->Loaded());
        // Sunny, cool, humid and windy, every rating 1.
        form->Chosens = {{0, 1}, {2, 1}, {0, 1}, {1, 1}};
    }

    void cleanup() {
        // The tester watches a model that belongs to the window, so it goes first.
        tester.reset();
        CloseWindow();
    }

    void theMenuStandsBeforeTheHelpAndStartsOff() {
        QStringList menus;
        for (QAction* action : form->MainMenu->actions()) {
            menus << action->text();
        }
        // The whole list is compared, so a menu added, renamed or moved fails here as well.
        QCOMPARE(menus, (QStringList{"&File", "Vie&w", "&Model", "&?", "About &Qt"}));
        ModelMenu& menu = *form->ModelMenuItem;
        QVERIFY(!menu.PriorMenuItem->isChecked());
        QVERIFY(!menu.SmoothingMenuItem->isChecked());
        QCOMPARE(menu.SmoothingMenuItem->text(), QString::fromUtf8("&Smoothing (\u03B1 = 1)"));
        ClickTab(*form, QStringLiteral("Calculation"));
        // Without options a product is the bare shares: for yes 2/9 * 3/9 * 3/9 * 3/9 = 54/6561 =
        // 0.00823, for no 3/5 * 1/5 * 4/5 * 3/5 = 36/625 = 0.0576.
        QCOMPARE(
            GridDump(Grid()),
            (QList<QStringList>{
                {"Result", "outlook", "temperature", "humidity", "wind", "Probability"},
                {"yes", "1 * 2 / 9", "1 * 3 / 9", "1 * 3 / 9", "1 * 3 / 9", "0.00823045267489712"},
                {"no", "1 * 3 / 5", "1 * 1 / 5", "1 * 4 / 5", "1 * 3 / 5", "0.0576"}}));
    }

    // Turned on while the Calculation page is shown, the prior comes in at once; its cell
    // names the result's cases, a factor's cell still its value set's.
    void thePriorIsAColumnOfItsOwn() {
        ClickTab(*form, QStringLiteral("Calculation"));
        form->ModelMenuItem->PriorMenuItem->trigger();
        // The prior is one more factor: 0.00823 * 9/14 = 0.00529 for yes and 0.0576 * 5/14 =
        // 0.02057 for no. It carries no rating, unlike the other cells with their leading "1 *".
        QCOMPARE(GridDump(Grid()),
                 (QList<QStringList>{{"Result", "Prior", "outlook", "temperature", "humidity",
                                      "wind", "Probability"},
                                     {"yes", "9 / 14", "1 * 2 / 9", "1 * 3 / 9", "1 * 3 / 9",
                                      "1 * 3 / 9", "0.00529100529100529"},
                                     {"no", "5 / 14", "1 * 3 / 5", "1 * 1 / 5", "1 * 4 / 5",
                                      "1 * 3 / 5", "0.0205714285714286"}}));
        // Model rows do not count the header that GridDump puts first: row 0 is yes, row 1 is no.
        // With the prior in column 1, outlook moves to column 2 and the probability to column 6.
        QCOMPARE(Grid().index(0, 1).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("prior: 9 of the 14 cases have result yes"));
        QCOMPARE(Grid().index(0, 2).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("outlook = sunny in 2 of the 9 cases with result yes"));
        // 0.02057 / (0.02057 + 0.00529) = 79.5 %.
        QCOMPARE(Grid().index(1, 6).data(Qt::ToolTipRole).toString(),
                 QStringLiteral("79.5 % of the sum of the products"));
        // The role gives the bare count behind the text "5 / 14".
        QCOMPARE(Grid().index(1, 1).data(CalculationGridModel::WeightRole).toLongLong(), 5);

        QTableView* grid = form->CalculationTabSheet->CalculationStringGrid;
        grid->setFocus();
        grid->setCurrentIndex(Grid().index(1, 1));
        // Enter on a prior cell filters the collection by the result alone; on a factor's cell, as
        // further down, by the result and the value.
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(form->CollectionTabSheet->CollectionFilter->TextLabel->text(),
                 QStringLiteral("5 of 14 cases: result no"));
        ClickTab(*form, QStringLiteral("Calculation"));
        grid->setFocus();
        grid->setCurrentIndex(Grid().index(0, 2));
        QTest::keyClick(grid, Qt::Key_Return);
        QCOMPARE(form->CollectionTabSheet->CollectionFilter->TextLabel->text(),
                 QStringLiteral("2 of 14 cases: result yes, outlook = sunny"));

        // Off again: the plain table as it was.
        ClickTab(*form, QStringLiteral("Calculation"));
        form->ModelMenuItem->PriorMenuItem->trigger();
        QCOMPARE(GridDump(Grid()).first(), (QStringList{"Result", "outlook", "temperature",
                                                        "humidity", "wind", "Probability"}));
    }

    // Alpha typed with the locale's separator; a text that is no alpha changes nothing.
    void smoothingTakesTheAlphaAsked() {
        // The default locale decides both how the typed "0,5" is read and how the grid writes its
        // numbers.
        QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
        ClickTab(*form, QStringLiteral("Calculation"));
        // One answer for each of the three triggers below, in this order.
        dialogs->AlphaAnswers = {QStringLiteral("0,5"), QStringLiteral("-1"), QString()};
        form->ModelMenuItem->SmoothingAlphaMenuItem->trigger();
        const QList<QStringList> smoothed = GridDump(Grid());
        // Put back before the first check: a failing QCOMPARE returns at once and would leave the
        // German locale to the tests after it.
        QLocale::setDefault(QLocale::c());
        QCOMPARE(dialogs->OfferedAlphas, (QStringList{"1"}));
        // Giving an alpha turns the smoothing on by itself.
        QVERIFY(form->ModelMenuItem->SmoothingMenuItem->isChecked());
        // The divisor grows by alpha times the number of values: 3 * 0.5 = 1.5 for outlook and
        // temperature, 2 * 0.5 = 1 for humidity and wind. The product is 2.5/10.5 * 3.5/10.5 *
        // 3.5/10 * 3.5/10 = 0.00972.
        QCOMPARE(smoothed[1], (QStringList{"yes", "1 * (2 + 0,5) / (9 + 1,5)",
                                           "1 * (3 + 0,5) / (9 + 1,5)", "1 * (3 + 0,5) / (9 + 1)",
                                           "1 * (3 + 0,5) / (9 + 1)", "0,00972222222222222"}));

        form->ModelMenuItem->SmoothingAlphaMenuItem->trigger();
        // A single message after two triggers: the accepted alpha raised none.
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Text, QStringLiteral("The smoothing was not changed."));
        QCOMPARE(dialogs->Messages[0].Detail,
                 QStringLiteral("\"-1\" is not a decimal from 0 to 1000 with at most 6 digits "
                                "after the decimal separator."));
        form->ModelMenuItem->SmoothingAlphaMenuItem->trigger(); // cancelled
        // The refused "-1" did not become the alpha, so the third question offers 0.5 again.
        QCOMPARE(dialogs->OfferedAlphas, (QStringList{"1", "0.5", "0.5"}));
        // Named when it was set, in the locale of then.
        QCOMPARE(form->ModelMenuItem->SmoothingMenuItem->text(),
                 QString::fromUtf8("&Smoothing (\u03B1 = 0,5)"));
        // Neither the refusal nor the cancel changed the score.
        QCOMPARE(GridDump(Grid()), smoothed);
        // The table still holds the texts written with a comma; leaving the page and coming back
        // writes them anew in the current locale.
        ClickTab(*form, QStringLiteral("Values"));
        ClickTab(*form, QStringLiteral("Calculation"));
        QCOMPARE(GridDump(Grid())[1][1], QStringLiteral("1 * (2 + 0.5) / (9 + 1.5)"));

        // Off keeps alpha for the next time it is turned on.
        form->ModelMenuItem->SmoothingMenuItem->trigger();
        QCOMPARE(GridDump(Grid())[1][1], QStringLiteral("1 * 2 / 9"));
        form->ModelMenuItem->SmoothingMenuItem->trigger();
        QCOMPARE(GridDump(Grid())[1][1], QStringLiteral("1 * (2 + 0.5) / (9 + 1.5)"));
    }

    // The Shares page tells the prior first and the smoothing in every factor; the prior's
    // sentence shows the result's cases.
    void sharesPageTellsBoth() {
        form->ModelMenuItem->PriorMenuItem->trigger();
        form->ModelMenuItem->SmoothingMenuItem->trigger();
        ClickTab(*form, QStringLiteral("Shares"));
        SharesPage& page = *form->SharesTabSheet;
        QCOMPARE(page.VerdictLabel->text(), QStringLiteral("Top: no (72.0 %)"));
        // The prior itself is not smoothed. For no, with alpha 1: 5/14 * 4/8 * 2/8 * 5/7 * 4/7 =
        // 0.01822, which is 72.0 % of the sum with 0.00708 for yes.
        QCOMPARE(GridDump(*page.SharesData),
                 (QList<QStringList>{{"Result", "Probability", "Share"},
                                     {"yes", "0.00708382526564345", "28.0 %"},
                                     {"no", "0.0182215743440233", "72.0 %"}}));
        QCOMPARE(page.ExplanationListBox->count(), 6);
        // The sentences explain the top result, here no, hence 5 cases and not 9.
        QCOMPARE(
            page.ExplanationListBox->item(0)->text(),
            QString::fromUtf8("prior: 5 of the 14 cases have result no (35.7 %) \u2192 5 / 14"));
        QCOMPARE(page.ExplanationListBox->item(1)->text(),
                 QString::fromUtf8("outlook = sunny: 3 of the 5 cases with result no (60.0 %), "
                                   "rating 1, smoothed with \u03B1 = 1 over 3 values \u2192 1 "
                                   "\u00B7 (3 + 1) / (5 + 3)"));
        page.ExplanationListBox->setFocus();
        page.ExplanationListBox->setCurrentRow(0);
        QTest::keyClick(page.ExplanationListBox, Qt::Key_Return);
        QCOMPARE(form->CollectionTabSheet->CollectionFilter->TextLabel->text(),
                 QStringLiteral("5 of 14 cases: result no"));
    }

    // The leave-one-out takes the prior with it, and says so above its table.
    void selfCheckFollowsTheOptions() {
        form->ModelMenuItem->PriorMenuItem->trigger();
        ClickTab(*form, QStringLiteral("Self-check"));
        SelfCheckPage& page = *form->SelfCheckTabSheet;
        // Read before the check has ended: the ratings line does not wait for the outcome.
        QCOMPARE(page.RatingsLabel->text(),
                 QStringLiteral("Ratings: outlook 1, temperature 1, humidity 1, wind 1; class "
                                "prior"));
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), 10000);
        QCOMPARE(page.SummaryLabel->text(),
                 QStringLiteral("14 cases: 8 correct (57.1 %), 6 wrong, 0 ties, "
                                "0 without a prediction"));
        // Of the 5 no cases 4 are now taken for yes. With a no case left out, the prior stands at
        // 9 to 4 for yes, which outweighs the factors more often.
        QCOMPARE(GridDump(*page.ConfusionData)[2], (QStringList{"no", "4", "1", "0", "0"}));
        // Turned off on the page itself: it checks again, plain.
        form->ModelMenuItem->PriorMenuItem->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), 10000);
        QCOMPARE(page.RatingsLabel->text(),
                 QStringLiteral("Ratings: outlook 1, temperature 1, humidity 1, wind 1"));
        QCOMPARE(page.SummaryLabel->text(),
                 QStringLiteral("14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, "
                                "0 without a prediction"));
    }

    // A table judged once is judged again when an option changes, and names the options.
    void predictionsFollowTheOptions() {
        PredictionsPage& page = *form->PredictionsTabSheet;
        // The one answer serves both judgings: the second is started by the option and asks for no
        // table.
        dialogs->TableAnswers << ExamplePath("play-tennis.csv");
        form->FileMenuItem->ClassifyTableMenuItem->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !page.isRunning(); }, 20000));
        QCOMPARE(page.SummaryLabel->text(),
                 QStringLiteral("14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, 0 without a "
                                "prediction"));
        form->ModelMenuItem->PriorMenuItem->trigger();
        QVERIFY(QTest::qWaitFor([&] { return !page.isRunning(); }, 20000));
        QCOMPARE(page.TableLabel->text(),
                 QStringLiteral("play-tennis.csv: actual results in \"play\"; class prior"));
        QCOMPARE(page.SummaryLabel->text(),
                 QStringLiteral("14 cases: 13 correct (92.9 %), 1 wrong, 0 ties, 0 without a "
                                "prediction"));
        // The same row has 87.5 % without the prior, that is 7 to 1 for no. The prior's 5 to 9
        // makes it 35 to 9, so 35/44 = 79.5 %.
        QCOMPARE(GridDump(*page.PredictionsData)[1],
                 (QStringList{"1", "1", "no", "79.5 %", "judged", "", "no", "right"}));
    }
};

// The class with Q_OBJECT stands in a source file, so its generated moc code is included after it;
// without that the program would not link.
TESSARO_GUI_TEST_MAIN(ModelMenuTest)
#include "model_menu_test.moc"
