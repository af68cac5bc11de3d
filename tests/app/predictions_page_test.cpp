// The Predictions page: a table judged in the background, its evaluation, the filter, a row
// opened on the Calculation page, Cancel, judging again after a reload or new ratings, copy.

#include "calculation_grid_model.h"
#include "grid_copy.h"
#include "gui_test.h"
#include "main_form.h"
#include "palette_colours.h"
#include "predictions_model.h"
#include "predictions_page.h"
#include "text_rows_model.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>

using namespace MainF;

namespace {

// Two cases that share the calm wind: a day without its sky ties, a foggy day fits neither.
const QByteArray Weather = "{ go | stay }\n"
                           "sky = clear\nsky = rain\nsky = fog\n"
                           "wind = calm\nwind = storm\n"
                           "[go]\nsky = clear\nwind = calm\n"
                           "[stay]\nsky = rain\nwind = calm\n";

// An id column carried through, the actual results last; one row of each kind.
const QByteArray Days = "id,sky,wind,result\n"
                        "a1,clear,calm,go\n" // right
                        "a2,rain,calm,go\n"  // wrong
                        "a3,,calm,stay\n"    // sky left out: a tie
                        "a4,fog,calm,stay\n" // every product 0
                        "a5,hail,calm,go\n"; // hail is no sky

const QStringList DaysHeader{"Row",    "id",       "Prediction",      "Share",
                             "Status", "Left out", "Actual (result)", "Right"};

} // namespace

class PredictionsPageTest : public WindowTest {
    Q_OBJECT

    PredictionsPage& page() { return *form->PredictionsTabSheet; }

    // The page's two lines of outcome, as one text.
    QString Summary() {
        const QString detail = page().DetailLabel->text();
        return page().SummaryLabel->text() + (detail.isEmpty() ? QString() : "\n" + detail);
    }

    // File > Classify Table with the table answered, then the judging awaited.
    bool Classify(const QString& table) {
        dialogs->TableAnswers << table;
        form->FileMenuItem->ClassifyTableMenuItem->trigger();
        return QTest::qWaitFor([this] { return !page().isRunning(); }, 20000);
    }

    void LoadWeatherAndClassifyDays() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QVERIFY(form->Loaded());
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"), Days)));
    }

  private slots:
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void theShippedExampleJudgesItsOwnCases() {
        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));
        QAbstractItemModelTester tester(page().PredictionsData,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(Classify(ExamplePath("play-tennis.csv")));
        QCOMPARE(form->PageControl->currentWidget(), &page());
        QCOMPARE(page().TableLabel->text(),
                 QStringLiteral("play-tennis.csv: actual results in \"play\""));
        QCOMPARE(Summary(),
                 QStringLiteral("14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, 0 without a "
                                "prediction\n14 rows: 14 judged against their actual result, 0 "
                                "not judged, 0 without an actual result, 0 whose actual result "
                                "is not declared"));
        QCOMPARE(GridDump(*page().ConfusionData),
                 (QList<QStringList>{{"actual \\ predicted", "yes", "no", "tie", "none"},
                                     {"yes", "7", "2", "0", "0"},
                                     {"no", "1", "4", "0", "0"}}));
        const QList<QStringList> rows = GridDump(*page().PredictionsData);
        QCOMPARE(rows.size(), 15);
        QCOMPARE(rows[0], (QStringList{"Row", "day", "Prediction", "Share", "Status", "Left out",
                                       "Actual (play)", "Right"}));
        QCOMPARE(rows[1], (QStringList{"1", "1", "no", "87.5 %", "judged", "", "no", "right"}));
        QVERIFY(page().ConfusionGrid->isVisible());
    }

    void aHandMadeTableShowsEveryKindOfRow() {
        LoadWeatherAndClassifyDays();
        QCOMPARE(
            GridDump(*page().PredictionsData),
            (QList<QStringList>{
                DaysHeader,
                {"1", "a1", "go", "100.0 %", "judged", "", "go", "right"},
                {"2", "a2", "stay", "100.0 %", "judged", "", "go", "wrong"},
                {"3", "a3", "go, stay", "50.0 %", "tie", "sky", "stay", ""},
                {"4", "a4", "", "", "none", "", "stay", ""},
                {"5", "a5", "", "", "not judged: \"hail\" is no value of \"sky\"", "", "go", ""}}));
        QCOMPARE(Summary(),
                 QStringLiteral("4 cases: 1 correct (25.0 %), 1 wrong, 1 tie, 1 without a "
                                "prediction\n5 rows: 4 judged against their actual result, 1 not "
                                "judged, 0 without an actual result, 0 whose actual result is "
                                "not declared"));
        QCOMPARE(GridDump(*page().RecallData),
                 (QList<QStringList>{{"result", "recall", "precision"},
                                     {"go", "50.0 % (1 of 2)", "100.0 % (1 of 1)"},
                                     {"stay", "0.0 % (0 of 2)", "0.0 % (0 of 1)"}}));
        // Right and wrong stand apart from each other and from the rows that are neither.
        const auto mark = [this](int row) {
            return static_cast<PredictionMark>(
                page().PredictionsData->index(row, 0).data(PredictionMarkRole).toInt());
        };
        QCOMPARE(mark(0), PredictionMark::Right);
        QCOMPARE(mark(1), PredictionMark::Wrong);
        QCOMPARE(mark(2), PredictionMark::Unknown);
        QVERIFY(PredictionMarkColour(QPalette(), true) != PredictionMarkColour(QPalette(), false));
    }

    void aTableWithoutActualResults() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QVERIFY(Classify(WriteFile(QStringLiteral("new.csv"), "wind,sky\ncalm,rain\n,clear\n")));
        QCOMPARE(GridDump(*page().PredictionsData),
                 (QList<QStringList>{
                     {"Row", "Prediction", "Share", "Status", "Left out", "Actual", "Right"},
                     {"1", "stay", "100.0 %", "judged", "", "", ""},
                     {"2", "go", "100.0 %", "judged", "wind", "", ""}}));
        QCOMPARE(page().TableLabel->text(), QStringLiteral("new.csv: no actual results"));
        QCOMPARE(Summary(), QStringLiteral("2 rows, 0 not judged."));
        QVERIFY(!page().ConfusionGrid->isVisible());
    }

    // A collection file's cases are rows whose actual results are their own results.
    void aCollectionFileIsJudgedWithItsResults() {
        const QString collection = WriteFile(QStringLiteral("weather.tessaro"), Weather);
        LoadThroughMenu(*form, *dialogs, collection);
        QVERIFY(Classify(collection));
        QCOMPARE(GridDump(*page().PredictionsData),
                 (QList<QStringList>{{"Row", "Prediction", "Share", "Status", "Left out",
                                      "Actual (result)", "Right"},
                                     {"1", "go", "100.0 %", "judged", "", "go", "right"},
                                     {"2", "stay", "100.0 %", "judged", "", "stay", "right"}}));
        QVERIFY(Summary().startsWith(QStringLiteral("2 cases: 2 correct (100.0 %)")));
    }

    // Said on the page, where the rows would be: no box to click away.
    void tablesThatCannotBeJudged_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("summary");
        QTest::addColumn<QString>("reason");
        QTest::newRow("two columns are one value set")
            << "twice.csv" << QByteArray("sky,SKY,wind\nclear,clear,calm\n")
            << "The table \"twice.csv\" cannot be judged.\n"
            << "twice.csv:1: the columns \"sky\" and \"SKY\" are both the value set \"sky\"";
        QTest::newRow("no text at all")
            << "binary.csv"
            << QByteArray("\x7F"
                          "ELF\x02\x01\x01\0\0\0a,b\n",
                          14)
            << "The table \"binary.csv\" cannot be judged.\n"
            << "binary.csv: it is no text table: byte 8 is a NUL, as in a program or a picture";
        QTest::newRow("no such file")
            << "" << QByteArray() << "The table \"gone.csv\" cannot be read: "
            << "No such file or directory";
    }
    void tablesThatCannotBeJudged() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, summary);
        QFETCH(QString, reason);
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        const QString path = name.isEmpty() ? folder->filePath(QStringLiteral("gone.csv"))
                                            : WriteFile(name, content);
        QVERIFY(Classify(path));
        const QString text = Summary();
        QVERIFY2(text.startsWith(summary) && text.contains(reason), qPrintable(text));
        QCOMPARE(page().PredictionsData->rowCount(), 0);
        QVERIFY(dialogs->Messages.isEmpty());
    }

    // The actual results are the column the import takes its results from, as tessaro-score
    // --evaluate takes them: the lines and columns of the table are read as every path reads
    // them.
    void theActualResultsAreTheImportsResults_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("a separator ending every line")
            << QByteArray("sky;wind;result;\nclear;calm;go;\nrain;calm;stay;\n");
        QTest::newRow("old Mac line ends")
            << QByteArray("sky,wind,result\rclear,calm,go\rrain,calm,stay\r");
    }
    void theActualResultsAreTheImportsResults() {
        QFETCH(QByteArray, content);
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QVERIFY(Classify(WriteFile(QStringLiteral("t.csv"), content)));
        QCOMPARE(page().TableLabel->text(), QStringLiteral("t.csv: actual results in \"result\""));
        QCOMPARE(GridDump(*page().PredictionsData),
                 (QList<QStringList>{{"Row", "Prediction", "Share", "Status", "Left out",
                                      "Actual (result)", "Right"},
                                     {"1", "go", "100.0 %", "judged", "", "go", "right"},
                                     {"2", "stay", "100.0 %", "judged", "", "stay", "right"}}));
    }

    void theFilterShowsOneKindOfRow_data() {
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("all") << "All rows" << QStringList{"a1", "a2", "a3", "a4", "a5"};
        QTest::newRow("wrong") << "Wrong" << QStringList{"a2"};
        QTest::newRow("ties") << "Ties" << QStringList{"a3"};
        QTest::newRow("none") << "None" << QStringList{"a4"};
        QTest::newRow("not judged") << "Not judged" << QStringList{"a5"};
    }
    void theFilterShowsOneKindOfRow() {
        QFETCH(QString, shown);
        QFETCH(QStringList, ids);
        LoadWeatherAndClassifyDays();
        QComboBox* filter = page().FilterBox;
        filter->setFocus();
        // Chosen from the keyboard, from the last item back to the one wanted.
        QTest::keyClick(filter, Qt::Key_End);
        while (filter->currentText() != shown && filter->currentIndex() > 0) {
            QTest::keyClick(filter, Qt::Key_Up);
        }
        QCOMPARE(filter->currentText(), shown);
        QStringList seen;
        for (int row = 0; row < page().PredictionsData->rowCount(); ++row) {
            seen << page().PredictionsData->index(row, 1).data().toString();
        }
        QCOMPARE(seen, ids);
    }

    // A double-click or Enter on a row sets the choices to its values and shows its
    // calculation; the ratings stay, and a value set the row leaves out keeps its choice.
    void aRowOpensOnTheCalculationPage_data() {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QString>("source");
        QTest::newRow("double-click")
            << false << 1 << QList<int>{1, 0} << "Values of row 2 of days.csv";
        QTest::newRow("enter, a value set left out")
            << true << 2 << QList<int>{2, 0}
            << "Values of row 3 of days.csv; not in the row, kept as they were: sky";
    }
    void aRowOpensOnTheCalculationPage() {
        QFETCH(bool, enter);
        QFETCH(int, row);
        QFETCH(QList<int>, values);
        QFETCH(QString, source);
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        form->Chosens = {{2, 2}, {1, 1}}; // fog counted twice, storm
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"), Days)));

        QTableView* grid = page().PredictionsGrid;
        const QModelIndex index = grid->model()->index(row, 2);
        if (enter) {
            grid->setFocus();
            grid->setCurrentIndex(index);
            QTest::keyClick(grid, Qt::Key_Return);
        } else {
            const QPoint at = grid->visualRect(index).center();
            QTest::mouseClick(grid->viewport(), Qt::LeftButton, {}, at);
            QTest::mouseDClick(grid->viewport(), Qt::LeftButton, {}, at);
        }
        QCOMPARE(form->PageControl->currentWidget(), form->CalculationTabSheet);
        QCOMPARE(form->Chosens.size(), std::size_t{2});
        QCOMPARE(form->Chosens[0].ValueIndex, values[0]);
        QCOMPARE(form->Chosens[1].ValueIndex, values[1]);
        QCOMPARE(form->Chosens[0].Rating, std::uint8_t{2});
        QCOMPARE(form->Chosens[1].Rating, std::uint8_t{1});
        QCOMPARE(form->ValuesTabSheet->ChoicesSourceLabel->text(), source);
        QVERIFY(!form->ValuesTabSheet->ChoicesSourceLabel->isHidden());
        // The calculation is that of the row's values.
        const QList<QStringList> calculation =
            GridDump(*form->CalculationTabSheet->CalculationStringGrid->model());
        // Rain (the row's) and fog (kept) are both never a "go" day.
        QCOMPARE(calculation[1].mid(0, 3), (QStringList{"go", "2 * 0 / 1", "1 * 1 / 1"}));

        // Moving the value by hand: the choices are the person's own again.
        ClickTab(*form, QStringLiteral("Values"));
        form->ValuesTabSheet->ValueTypeListBox->setFocus();
        form->ValuesTabSheet->ValueTrackBar->setFocus();
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_Left);
        QVERIFY(form->ValuesTabSheet->ChoicesSourceLabel->isHidden());
    }

    void cancelStopsTheJudging() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QByteArray big = "sky,wind\n";
        constexpr int Rows = 200000;
        for (int k = 0; k < Rows; ++k) {
            big += k % 2 == 0 ? "clear,calm\n" : "rain,storm\n";
        }
        dialogs->TableAnswers << WriteFile(QStringLiteral("big.csv"), big);
        form->FileMenuItem->ClassifyTableMenuItem->trigger();
        QVERIFY(page().isRunning());
        QVERIFY(page().CancelButton->isEnabled());
        QVERIFY(!page().RunAgainButton->isEnabled());
        // The outcome arrives through the event loop, so it cannot come between these two.
        page().CancelButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 20000);
        QVERIFY2(Summary().startsWith(QStringLiteral("Cancelled")), qPrintable(Summary()));
        QVERIFY(page().PredictionsData->rowCount() < Rows);
        QVERIFY(!page().CancelButton->isEnabled());

        QTest::mouseClick(page().RunAgainButton, Qt::LeftButton);
        QVERIFY(page().isRunning());
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 60000);
        QCOMPARE(page().PredictionsData->rowCount(), Rows);
        QCOMPARE(Summary(), QStringLiteral("200000 rows, 0 not judged."));
    }

    // The rows follow the collection and the ratings: a reload of the file and new ratings
    // judge the table again.
    void aReloadOrNewRatingsJudgeAgain() {
        const QString collection = WriteFile(QStringLiteral("weather.tessaro"), Weather);
        LoadThroughMenu(*form, *dialogs, collection);
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"), Days)));
        QCOMPARE(page().PredictionsData->index(3, 4).data().toString(), QStringLiteral("none"));

        // A foggy calm day to stay: row 4 now has a prediction.
        WriteFile(QStringLiteral("weather.tessaro"), Weather + "[stay]\nsky = fog\nwind = calm\n");
        form->FileMenuItem->ReloadMenuItem->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 20000);
        QCOMPARE(form->PageControl->currentWidget(), &page());
        QCOMPARE(GridDump(*page().PredictionsData)[4],
                 (QStringList{"4", "a4", "stay", "100.0 %", "judged", "", "stay", "right"}));

        // The sky not counted: every row with a calm wind is a tie.
        form->Chosens[0].Rating = 0;
        ClickTab(*form, QStringLiteral("Values"));
        ClickTab(*form, QStringLiteral("Predictions"));
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 20000);
        QCOMPARE(GridDump(*page().PredictionsData)[1],
                 (QStringList{"1", "a1", "go, stay", "50.0 %", "tie", "", "go", ""}));

        // Back and forth with nothing changed leaves the rows as they are.
        ClickTab(*form, QStringLiteral("Values"));
        ClickTab(*form, QStringLiteral("Predictions"));
        QVERIFY(!page().isRunning());
    }

    void copyGivesTheRowsShown() {
        LoadWeatherAndClassifyDays();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTableView* grid = page().PredictionsGrid;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(grid, Qt::Key_C, Qt::ControlModifier);
        const QMimeData* copied = QGuiApplication::clipboard()->mimeData();
        QVERIFY(copied != nullptr);
        QCOMPARE(copied->text(), TabSeparated(GridDump(*page().PredictionsData)));
        // The reason's quotation marks are doubled inside a quoted cell, as spreadsheets read it.
        QVERIFY(copied->text().contains(
            QStringLiteral("\t\"not judged: \"\"hail\"\" is no value of \"\"sky\"\"\"\t")));
    }

    // Every control of the page is reached with Tab from the button that starts it.
    void everyControlIsReachedByKeyboard() {
        LoadWeatherAndClassifyDays();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        page().ClassifyButton->setFocus();
        QList<QWidget*> reached;
        for (int step = 0; step < 40; ++step) {
            reached << QApplication::focusWidget();
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        }
        for (QWidget* control : std::initializer_list<QWidget*>{
                 page().ClassifyButton, page().RunAgainButton, page().ConfusionGrid,
                 page().RecallGrid, page().FilterBox, page().PredictionsGrid}) {
            QVERIFY2(reached.contains(control), qPrintable(control->metaObject()->className()));
        }
    }
};

TESSARO_GUI_TEST_MAIN(PredictionsPageTest)
#include "predictions_page_test.moc"
