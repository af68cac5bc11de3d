// The Predictions page: a table judged in the background, its evaluation, the filter, the why
// of a row on the Calculation page, Cancel, judging again after a reload or new ratings, copy,
// saving, sorting, a confusion cell's rows, and texts too long for any screen.

#include "calculation_grid_model.h"
#include "classify_run.h"
#include "cli_options.h"
#include "confusion_model.h"
#include "grid_copy.h"
#include "grid_roles.h"
#include "gui_test.h"
#include "main_form.h"
#include "page_table.h"
#include "palette_colours.h"
#include "predictions_model.h"
#include "predictions_page.h"
#include "text_conversion.h"
#include "text_rows_model.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QMimeData>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QSettings>
#include <QSlider>
#include <QSplitter>
#include <QTabWidget>
#include <QTableView>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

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

// The id column is carried through between the row number and the prediction, so in the tests
// below column 1 is the id, 2 the prediction and 4 the status. Sky and wind get no column of their
// own.
const QStringList DaysHeader{"Row",    "id",       "Prediction",      "Share",
                             "Status", "Left out", "Actual (result)", "Right"};

// A table whose first column is named by a line of 200 MB, with one row.
class HugeHead : public BayesU::TRowSource {
  public:
    bool ReadHead(BayesU::TTableHead& head, BayesU::TProblem&) override {
        for (std::string name : {std::string(std::size_t{200} << 20, 'x'), std::string("sky"),
                                 std::string("wind"), std::string("result")}) {
            BayesU::TColumn column;
            column.Name = std::move(name);
            head.Columns.push_back(std::move(column));
        }
        head.Line = 1;
        head.ActualColumn = 3;
        return true;
    }
    bool NextRow(std::size_t& line, std::vector<BayesU::TCell>& cells, BayesU::TProblem&) override {
        if (done_) {
            return false;
        }
        done_ = true;
        line = 2;
        cells = {{"a1", false}, {"clear", false}, {"calm", false}, {"go", false}};
        return true;
    }

  private:
    bool done_ = false;
};

BayesU::TPredictions PredictHugeHead(std::shared_ptr<const BayesU::TLoadedCollection> collection,
                                     const BayesU::TChosens& chosens) {
    HugeHead source;
    return BayesU::PredictTable(std::move(collection), chosens, source, {});
}

// The memory the process holds now.
std::size_t ResidentBytes() {
    std::ifstream statm("/proc/self/statm");
    std::size_t pages = 0;
    std::size_t resident = 0;
    statm >> pages >> resident;
    return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

} // namespace

class PredictionsPageTest : public WindowTest {
    Q_OBJECT

    PredictionsPage& page() { return *form->PredictionsTabSheet; }

    // The page's lines of outcome, as one text: the outcome, and what it rests on when the
    // table has actual results.
    QString Summary() {
        const QString detail =
            page().DetailLabel->isHidden() ? QString() : page().DetailLabel->text();
        return page().SummaryLabel->text() + (detail.isEmpty() ? QString() : "\n" + detail);
    }

    // The ids (the first carried column) of the rows shown, top to bottom.
    QStringList ShownIds() {
        QStringList ids;
        for (int row = 0; row < page().PredictionsData->rowCount(); ++row) {
            ids << page().PredictionsData->index(row, 1).data().toString();
        }
        return ids;
    }

    // File > Classify Table with the table answered, then the judging awaited.
    // The summary of a judging of a file of Rows rows of one length each, cancelled: the share
    // of its bytes read is at least the share of its rows judged, and the rows are counted
    // with grouped digits.
    void CheckCancelledShare(int Rows) {
        const int cancelledRows = page().PredictionsData->rowCount();
        const QRegularExpressionMatch cancelled =
            QRegularExpression(QStringLiteral("^Cancelled after (about (\\d+)|less than 1) % of "
                                              "the table, the rows judged until then: ([\\d,]+) "
                                              "rows, 0 not judged\\.$"))
                .match(Summary());
        QVERIFY2(cancelled.hasMatch(), qPrintable(Summary()));
        const int percent = cancelled.captured(2).toInt();
        QVERIFY2(percent < 100 && percent >= cancelledRows * 100LL / Rows,
                 qPrintable(QStringLiteral("%1 of %2 rows").arg(cancelledRows).arg(Rows)));
        QCOMPARE(cancelled.captured(3), QLocale(QLocale::English).toString(cancelledRows));
    }

    // File > Classify Table with the table answered, then the judging awaited.
    bool Classify(const QString& table) {
        // Queued before the trigger, because the action asks for its table while it is being
        // triggered.
        dialogs->TableAnswers << table;
        form->FileMenuItem->ClassifyTableMenuItem->trigger();
        // The page is already running when trigger() returns for a table it judges, so the wait
        // cannot end before the judging begins. True says only that the page is idle again: a
        // refused table gives true as well.
        return QTest::qWaitFor([this] { return !page().isRunning(); }, 20000);
    }

    void LoadWeatherAndClassifyDays() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QVERIFY(form->Loaded());
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"), Days)));
    }

  private slots:
    // Qt Test runs init and cleanup around every test function and every data row, so each case
    // has to load its own collection.
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void theShippedExampleJudgesItsOwnCases() {
        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));
        // Attached before the table is judged, so that it watches the model while the rows go in;
        // in this mode a broken model rule fails the test.
        QAbstractItemModelTester tester(page().PredictionsData,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(Classify(ExamplePath("play-tennis.csv")));
        QCOMPARE(form->PageControl->currentWidget(), &page());
        QCOMPARE(page().TableLabel->text(),
                 QStringLiteral("play-tennis.csv: actual results in \"play\""));
        // 11 of 14 is 78.57 %, shown as 78.6 %. The first line counts the rows that have both a
        // judgement and an actual result; the four numbers of the second add up to all rows of the
        // table.
        QCOMPARE(Summary(),
                 QStringLiteral("14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, 0 without a "
                                "prediction\n14 rows: 14 judged against their actual result, 0 "
                                "not judged, 0 without an actual result, 0 whose actual result "
                                "is not declared"));
        // Rows are actual results, columns predicted ones. The diagonal holds the 11 correct
        // cases, 7 + 4, and the cells beside it the 3 wrong ones, 2 + 1.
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
        QVERIFY(PredictionMarkColour(true) != PredictionMarkColour(false));
    }

    void aTableWithoutActualResults() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        // The columns stand in another order than in the collection, so they have to be matched by
        // name. The second row has no wind and is judged by its sky alone: clear gives "go" 1 and
        // "stay" 0.
        QVERIFY(Classify(WriteFile(QStringLiteral("new.csv"), "wind,sky\ncalm,rain\n,clear\n")));
        QCOMPARE(GridDump(*page().PredictionsData),
                 (QList<QStringList>{
                     {"Row", "Prediction", "Share", "Status", "Left out", "Actual", "Right"},
                     {"1", "stay", "100.0 %", "judged", "", "", ""},
                     {"2", "go", "100.0 %", "judged", "wind", "", ""}}));
        QCOMPARE(page().TableLabel->text(), QStringLiteral("new.csv: no actual results"));
        // With nothing to compare against, the summary only counts rows, and the evaluation grid
        // is hidden rather than shown empty.
        QCOMPARE(Summary(), QStringLiteral("2 rows, 0 not judged."));
        QVERIFY(!page().ConfusionGrid->isVisible());
    }

    // A collection file's cases are rows whose actual results are their own results.
    void aCollectionFileIsJudgedWithItsResults() {
        const QString collection = WriteFile(QStringLiteral("weather.tessaro"), Weather);
        LoadThroughMenu(*form, *dialogs, collection);
        // One path serves as both collection and table, so each case is judged by a collection
        // that contains it. There is no further column to carry through, so Prediction follows Row
        // directly.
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
            << "The table \"twice.csv\" cannot be judged: "
            << "twice.csv:1: the columns \"sky\" and \"SKY\" are both the value set \"sky\"";
        QTest::newRow("no text at all")
            << "binary.csv"
            << QByteArray("\x7F"
                          "ELF\x02\x01\x01\0\0\0a,b\n",
                          14)
            << "The table \"binary.csv\" cannot be judged: "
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
        // Ties and rows without a prediction are not "wrong": a3 and a4 must stay out here, though
        // neither was predicted correctly.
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
        // Each press goes one item back. The index check ends the loop at the first item, so a
        // text that is not in the list fails the comparison below instead of looping for ever.
        while (filter->currentText() != shown && filter->currentIndex() > 0) {
            QTest::keyClick(filter, Qt::Key_Up);
        }
        QCOMPARE(filter->currentText(), shown);
        QStringList seen;
        for (int row = 0; row < page().PredictionsData->rowCount(); ++row) {
            // The model itself follows the filter: its row count and indexes are those of the rows
            // shown.
            seen << page().PredictionsData->index(row, 1).data().toString();
        }
        QCOMPARE(seen, ids);
    }

    // Enter or a double-click on a row shows its why: on the Calculation page the row's own
    // products and top, a value set the row leaves out left out for it, the ratings the
    // person's; a row that is not judged on the Values page, which names the cell. Either says
    // which row it is, and the person's own choices come back with one click.
    void theWhyOfARow_data() {
        QTest::addColumn<bool>("enter");
        QTest::addColumn<int>("row");
        QTest::addColumn<bool>("judged");
        QTest::addColumn<QList<int>>("values");
        QTest::addColumn<QStringList>("header");
        QTest::addColumn<QString>("why");
        QTest::addColumn<QString>("source");
        QTest::newRow("judged, by a double-click")
            << false << 1 << true << QList<int>{1, 0}
            << QStringList{"Result", "sky", "wind", "Probability"}
            << "Row 2 of days.csv: stay (100.0 %)"
            << "Values of row 2 of days.csv";
        // The sky is left out: fog, the person's own, stays chosen but does not count.
        QTest::newRow("a tie with a value set left out, by Enter")
            << true << 2 << true << QList<int>{2, 0} << QStringList{"Result", "wind", "Probability"}
            << "Row 3 of days.csv: a tie of go, stay (50.0 % each); sky left out: not in the "
               "row"
            << "Values of row 3 of days.csv; sky left out: not in the row";
        QTest::newRow("a cell that is no value")
            << false << 4 << false << QList<int>{2, 0} << QStringList{}
            << "Row 5 of days.csv is not judged: \"hail\" "
               "is no value of \"sky\""
            << "Row 5 of days.csv is not judged: \"hail\" "
               "is no value of \"sky\"";
    }
    void theWhyOfARow() {
        QFETCH(bool, enter);
        QFETCH(int, row);
        QFETCH(bool, judged);
        QFETCH(QList<int>, values);
        QFETCH(QStringList, header);
        QFETCH(QString, why);
        QFETCH(QString, source);
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        const BayesU::TChosens own{{2, 2}, {1, 1}}; // fog counted twice, storm
        form->Chosens = own;
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"), Days)));
        const BayesU::TPredictionRow chosen = *page().PredictionsData->rowAt(row);
        const std::vector<std::string> products =
            page().predictions()->Judge->ProductTexts(chosen.Judgement, ".");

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
        QVERIFY(form->RowShown);
        QCOMPARE(form->Chosens.size(), std::size_t{2});
        QCOMPARE(form->Chosens[0].ValueIndex, values[0]);
        QCOMPARE(form->Chosens[1].ValueIndex, values[1]);
        QCOMPARE(form->Chosens[0].Rating, std::uint8_t{2});
        QCOMPARE(form->Chosens[1].Rating, std::uint8_t{1});
        CalculationPage& calculation = *form->CalculationTabSheet;
        QCOMPARE(form->ValuesTabSheet->ChoicesSourceLabel->text(), source);
        QVERIFY(!form->ValuesTabSheet->OwnChoicesButton->isHidden());
        if (judged) {
            QCOMPARE(form->PageControl->currentWidget(), &calculation);
        } else {
            QCOMPARE(form->PageControl->currentWidget(), form->ValuesTabSheet);
            ClickTab(*form, QStringLiteral("Calculation"));
        }
        QVERIFY(!calculation.RowBar->isHidden());
        QCOMPARE(calculation.RowLabel->text(), why);
        const QList<QStringList> table = GridDump(*calculation.CalculationStringGrid->model());
        if (judged) {
            QCOMPARE(table.first(), header);
            // The products are the row's, result by result.
            QCOMPARE(table.size(), static_cast<qsizetype>(products.size()) + 1);
            for (std::size_t r = 0; r < products.size(); ++r) {
                QCOMPARE(table[static_cast<qsizetype>(r) + 1].last(), FromUtf8(products[r]));
            }
        } else {
            // A row without a score shows none, rather than that of the person's sky.
            QCOMPARE(calculation.CalculationGridData->rowCount(), 0);
        }

        // Back to the person's own choices, and their own calculation.
        QTest::mouseClick(calculation.OwnChoicesButton, Qt::LeftButton);
        QVERIFY(!form->RowShown);
        QVERIFY(!form->OwnChosens);
        QCOMPARE(form->Chosens[0].ValueIndex, own[0].ValueIndex);
        QCOMPARE(form->Chosens[1].ValueIndex, own[1].ValueIndex);
        QVERIFY(calculation.RowBar->isHidden());
        QVERIFY(form->ValuesTabSheet->ChoicesSourceLabel->isHidden());
        QCOMPARE(GridDump(*calculation.CalculationStringGrid->model())[1],
                 (QStringList{"go", "2 * 0 / 1", "1 * 0 / 1", "0"}));
    }

    // A choice moved by hand makes the choices the person's again, still with the way back
    // to those before the row.
    void aChoiceMovedByHandLeavesTheRow() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        form->Chosens = {{2, 2}, {1, 1}};
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"), Days)));
        QTableView* grid = page().PredictionsGrid;
        grid->setFocus();
        grid->setCurrentIndex(grid->model()->index(1, 0));
        QTest::keyClick(grid, Qt::Key_Return);
        QVERIFY(form->RowShown);

        ClickTab(*form, QStringLiteral("Values"));
        form->ValuesTabSheet->ValueTrackBar->setFocus();
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_Left); // rain to clear
        QVERIFY(!form->RowShown);
        QCOMPARE(form->ValuesTabSheet->ChoicesSourceLabel->text(),
                 QStringLiteral("Changed from the values of row 2 of days.csv"));
        QVERIFY(!form->ValuesTabSheet->OwnChoicesButton->isHidden());
        ClickTab(*form, QStringLiteral("Calculation"));
        QVERIFY(form->CalculationTabSheet->RowBar->isHidden());
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationStringGrid->model())[1],
                 (QStringList{"go", "2 * 1 / 1", "1 * 1 / 1", "2"}));

        ClickTab(*form, QStringLiteral("Values"));
        QTest::mouseClick(form->ValuesTabSheet->OwnChoicesButton, Qt::LeftButton);
        QCOMPARE(form->Chosens[0].ValueIndex, 2);
        QCOMPARE(form->Chosens[1].ValueIndex, 1);
        QVERIFY(form->ValuesTabSheet->OwnChoicesButton->isHidden());
    }

    // File > Save Predictions writes the rows shown as tessaro-score --classify --format csv
    // writes the same table, and with --products when the person chooses the products.
    void saveWritesWhatTheCommandLineWrites_data() {
        QTest::addColumn<bool>("products");
        QTest::newRow("the rows") << false;
        QTest::newRow("with every product") << true;
    }
    void saveWritesWhatTheCommandLineWrites() {
        QFETCH(bool, products);
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QVERIFY(!form->FileMenuItem->SavePredictionsMenuItem->isEnabled());
        form->Chosens = {{2, 2}, {1, 1}};
        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        QVERIFY(Classify(table));
        QVERIFY(form->FileMenuItem->SavePredictionsMenuItem->isEnabled());
        const QString saved = folder->filePath(QStringLiteral("saved.csv"));
        dialogs->SaveAnswers << saved;
        dialogs->SaveWithProducts = products;
        form->FileMenuItem->SavePredictionsMenuItem->trigger();
        QCOMPARE(dialogs->SuggestedSaves.last(),
                 folder->filePath(QStringLiteral("days-predictions.csv")));
        QVERIFY(dialogs->Messages.isEmpty());
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray written = file.readAll();

        ScoreCli::Options options;
        options.classify = QFile::encodeName(table).toStdString();
        options.format = ScoreCli::OutputFormat::Csv;
        options.actual = "result";
        options.products = products;
        std::ostringstream out;
        std::ostringstream err;
        QCOMPARE(ScoreCli::RunClassify(options, form->Collection, form->Chosens, out, err, {}), 0);
        QCOMPARE(written, QByteArray::fromStdString(out.str()));
        QVERIFY(written.contains(products ? "product go" : "left out"));
    }

    // Cancel in the box leaves no file behind, and one there before as it was.
    void aCancelledSaveLeavesTheFileAsItWas() {
        LoadWeatherAndClassifyDays();
        const QString saved = WriteFile(QStringLiteral("saved.csv"), "before\n");
        dialogs->SaveAnswers << saved;
        dialogs->CancelAtReport = 1;
        form->FileMenuItem->SavePredictionsMenuItem->trigger();
        QFile file(saved);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("before\n"));
        QCOMPARE(QDir(folder->path()).entryList({QStringLiteral("*.csv*")}).size(), 2);
    }

    // A header's click sorts by its column, and every column sorts by what it says: shares
    // and rows as numbers, texts by their letters, numbers in a text column by their value.
    void sortingByAnyColumn_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("ids");
        const int descending = Qt::DescendingOrder;
        const int ascending = Qt::AscendingOrder;
        QTest::newRow("row, last first")
            << 0 << descending << QStringList{"a5", "a4", "a3", "a2", "a1"};
        QTest::newRow("id, last first")
            << 1 << descending << QStringList{"a5", "a4", "a3", "a2", "a1"};
        QTest::newRow("prediction") << 2 << ascending << QStringList{"a4", "a5", "a1", "a3", "a2"};
        // Equal shares keep the table's order.
        QTest::newRow("share, largest first")
            << 3 << descending << QStringList{"a1", "a2", "a3", "a4", "a5"};
        QTest::newRow("share, rows without one first")
            << 3 << ascending << QStringList{"a4", "a5", "a3", "a1", "a2"};
        QTest::newRow("status") << 4 << ascending << QStringList{"a1", "a2", "a4", "a5", "a3"};
        QTest::newRow("left out, last first")
            << 5 << descending << QStringList{"a3", "a1", "a2", "a4", "a5"};
        QTest::newRow("right, wrong first")
            << 7 << descending << QStringList{"a2", "a1", "a3", "a4", "a5"};
        QTest::newRow("share of stay, largest first")
            << 9 << descending << QStringList{"a2", "a3", "a1", "a4", "a5"};
    }
    void sortingByAnyColumn() {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QStringList, ids);
        LoadWeatherAndClassifyDays();
        QAbstractItemModelTester tester(page().PredictionsData,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        page().ResultSharesBox->setChecked(true);
        page().PredictionsGrid->sortByColumn(column, static_cast<Qt::SortOrder>(order));
        QCOMPARE(ShownIds(), ids);
        // A filter keeps the order.
        page().FilterBox->setCurrentIndex(1);
        QCOMPARE(ShownIds(), QStringList{"a2"});
        page().FilterBox->setCurrentIndex(0);
        QCOMPARE(ShownIds(), ids);
    }

    void aHeaderClickSortsNumbersByTheirValue() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"),
                                   "day,sky,wind\n10,clear,calm\n9,rain,calm\nx,clear,calm\n"
                                   "2.5,rain,calm\n")));
        QHeaderView* header = page().PredictionsGrid->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 4, header->height() / 2));
        QCOMPARE(ShownIds(), (QStringList{"2.5", "9", "10", "x"}));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(1) + 4, header->height() / 2));
        QCOMPARE(ShownIds(), (QStringList{"x", "10", "9", "2.5"}));
    }

    // With the shares of all results, a column per result says its share of the row.
    void aShareForEveryResult() {
        LoadWeatherAndClassifyDays();
        QCOMPARE(page().PredictionsData->columnCount(), DaysHeader.size());
        page().ResultSharesBox->click();
        QCOMPARE(
            GridDump(*page().PredictionsData),
            (QList<QStringList>{
                DaysHeader + QStringList{"Share go", "Share stay"},
                {"1", "a1", "go", "100.0 %", "judged", "", "go", "right", "100.0 %", "0.0 %"},
                {"2", "a2", "stay", "100.0 %", "judged", "", "go", "wrong", "0.0 %", "100.0 %"},
                {"3", "a3", "go, stay", "50.0 %", "tie", "sky", "stay", "", "50.0 %", "50.0 %"},
                {"4", "a4", "", "", "none", "", "stay", "", "no share", "no share"},
                {"5", "a5", "", "", "not judged: \"hail\" is no value of \"sky\"", "", "go", "", "",
                 ""}}));
        page().ResultSharesBox->click();
        QCOMPARE(page().PredictionsData->columnCount(), DaysHeader.size());
    }

    // Beside the filter, how many of the table's rows it shows; a double-click on a count of
    // the confusion table shows the rows of that count, named in the filter.
    void aConfusionCellShowsItsRows_data() {
        QTest::addColumn<int>("actual");
        QTest::addColumn<int>("column");
        QTest::addColumn<QString>("filter");
        QTest::addColumn<QStringList>("ids");
        QTest::newRow("right") << 0 << 1 << "Actual go, predicted go" << QStringList{"a1"};
        QTest::newRow("wrong") << 0 << 2 << "Actual go, predicted stay" << QStringList{"a2"};
        QTest::newRow("a tie") << 1 << 3 << "Actual stay, predicted tie" << QStringList{"a3"};
        QTest::newRow("no prediction")
            << 1 << 4 << "Actual stay, predicted none" << QStringList{"a4"};
        QTest::newRow("an empty cell") << 1 << 1 << "Actual stay, predicted go" << QStringList{};
    }
    void aConfusionCellShowsItsRows() {
        QFETCH(int, actual);
        QFETCH(int, column);
        QFETCH(QString, filter);
        QFETCH(QStringList, ids);
        LoadWeatherAndClassifyDays();
        QCOMPARE(page().ShownRowsLabel->text(), QStringLiteral("5 of 5 rows shown"));
        page().FilterBox->setCurrentIndex(1);
        QCOMPARE(page().ShownRowsLabel->text(), QStringLiteral("1 of 5 rows shown"));

        QTableView* confusion = page().ConfusionGrid;
        const QPoint at = confusion->visualRect(confusion->model()->index(actual, column)).center();
        QTest::mouseClick(confusion->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(confusion->viewport(), Qt::LeftButton, {}, at);
        QCOMPARE(page().FilterBox->currentText(), filter);
        QCOMPARE(ShownIds(), ids);
        QCOMPARE(page().ShownRowsLabel->text(),
                 QStringLiteral("%1 of 5 rows shown").arg(ids.size()));
        // Another kind of rows chosen: the cell's item goes.
        page().FilterBox->setCurrentIndex(2);
        QCOMPARE(page().FilterBox->count(), 5);
        QCOMPARE(ShownIds(), QStringList{"a3"});
    }

    // With more results than a table can show, the confusion table lists the cells that hold
    // cases; each is shaded and leads to its rows as a cell of the whole table does.
    void aConfusionTableByCellsLeadsToItsRows() {
        BayesU::TKnowledgeBase knowledgeBase;
        BayesU::TSelfCheck confusion;
        for (std::uint32_t r = 0; r <= BayesU::kMostResultsInConfusionTable; ++r) {
            knowledgeBase.Results.push_back({1, BayesU::String("r" + std::to_string(r))});
            confusion.Results.push_back(r);
        }
        confusion.Cells = {{0, 0, 5}, {3, confusion.TieColumn(), 2}};
        ConfusionModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setConfusion(&confusion, &knowledgeBase, ",");
        QCOMPARE(GridDump(model),
                 (QList<QStringList>{
                     {"actual", "predicted", "cases"}, {"r0", "r0", "5"}, {"r3", "tie", "2"}}));
        QCOMPARE(model.placeAt(model.index(1, 0)),
                 (std::optional<BayesU::TConfusionPlace>{{3, confusion.TieColumn()}}));
        QCOMPARE(model.index(0, 2).data(ConfusionShadeRole).toDouble(), 1.0);
        QCOMPARE(model.index(1, 2).data(ConfusionShadeRole).toDouble(), 0.4);
        QVERIFY(!model.index(1, 0).data(ConfusionShadeRole).isValid());
    }

    // The counts are shaded by how many cases they hold, under a light and a dark palette.
    void theConfusionTableIsShadedByItsCounts() {
        LoadWeatherAndClassifyDays();
        const QAbstractItemModel& confusion = *page().ConfusionGrid->model();
        QVERIFY(!confusion.index(0, 0).data(ConfusionShadeRole).isValid());
        QCOMPARE(confusion.index(0, 1).data(ConfusionShadeRole).toDouble(), 1.0);
        QCOMPARE(confusion.index(1, 1).data(ConfusionShadeRole).toDouble(), 0.0);
        // No cases on the palette's own ground; a count on a light shade that is the same under
        // either palette, as the grids' marks are, and the further from white the more cases.
        const QPalette light;
        const QPalette dark = DarkPalette();
        QCOMPARE(ConfusionShadeColour(light, 0), light.color(QPalette::Base));
        QCOMPARE(ConfusionShadeColour(dark, 0), dark.color(QPalette::Base));
        const auto distance = [](const QColor& c) {
            return (255 - c.red()) + (255 - c.green()) + (255 - c.blue());
        };
        double previous = 0;
        for (const double share : {0.01, 0.1, 0.5, 1.0, 2.0}) {
            const QColor shade = ConfusionShadeColour(light, share);
            QCOMPARE(ConfusionShadeColour(dark, share), shade);
            QVERIFY2(shade.lightness() > 128, qPrintable(shade.name()));
            QVERIFY(distance(shade) >= previous);
            previous = distance(shade);
        }
        QVERIFY(distance(ConfusionShadeColour(light, 0.1)) <
                distance(ConfusionShadeColour(light, 1)));
    }

    // A name as long as a line of 200 MB and a cell of 10 MB reach no widget whole: the grid,
    // its header and its tooltips show a part, its columns stay narrower than a screen.
    void hugeTextsAreCutBeforeTheyReachAWidget() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        const QByteArray cell(10 * 1024 * 1024, 'y');
        QVERIFY(Classify(WriteFile(QStringLiteral("long.csv"),
                                   "id,sky,wind,result\n" + cell + ",clear,calm,go\n")));
        QCOMPARE(page().PredictionsData->rowCount(), 1);
        const QString shown = page().PredictionsData->index(0, 1).data().toString();
        QVERIFY(shown.size() <= static_cast<qsizetype>(kShownBytes) + 1 &&
                shown.endsWith(QChar(0x2026)));
        // A copy gives it whole; its tooltip as much as a tooltip shows.
        QCOMPARE(page().PredictionsData->index(0, 1).data(FullTextRole).toString().size(),
                 cell.size());
        QTableView* grid = page().PredictionsGrid;
        const QString tip = ShownTip(
            TipAt(grid->viewport(), grid->visualRect(grid->model()->index(0, 1)).center()));
        QVERIFY2(tip.startsWith(QStringLiteral("yyy")) &&
                     tip.size() <= static_cast<qsizetype>(kTipBytes) + 1,
                 qPrintable(QString::number(tip.size())));
        QVERIFY(page().PredictionsGrid->horizontalHeader()->sectionSize(1) <=
                kMostColumnLetters * page().PredictionsGrid->fontMetrics().averageCharWidth());

        // The header: a model of judged rows whose column name is 200 MB long.
        PredictionsModel model;
        {
            const auto predictions = std::make_shared<const BayesU::TPredictions>(
                PredictHugeHead(form->Collection, form->Chosens));
            model.setPredictions(predictions, QStringLiteral("."));
        }
        QTableView view;
        view.setModel(&model);
        SetUpPageTable(view);
        view.resize(600, 200);
        view.show();
        QVERIFY(QTest::qWaitForWindowExposed(&view));
        const std::size_t before = ResidentBytes();
        FitColumns(view);
        view.grab();
        QVERIFY(model.headerData(1, Qt::Horizontal).toString().size() <=
                static_cast<qsizetype>(kShownBytes) + 1);
        QVERIFY(view.horizontalHeader()->sectionSize(1) <=
                kMostColumnLetters * view.fontMetrics().averageCharWidth());
        // Fitting and painting take no copy of the name's size.
        QVERIFY2(ResidentBytes() < before + 20 * 1024 * 1024,
                 qPrintable(QString::number(ResidentBytes() - before)));
    }

    // Above the evaluation the ratings the rows were judged with; when the table and the
    // collection do not meet, a line that says how, instead of rows that only look judged.
    void theRatingsAndAMismatchAreSaid_data() {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("notice");
        QTest::newRow("they meet") << Days << QString();
        QTest::newRow("no column is a value set")
            << QByteArray("petal,class\n1.4,setosa\n")
            << "No column of the table is a value set of the collection (sky, wind): every row "
               "leaves every value set out.";
        QTest::newRow("the actual column names no result")
            << QByteArray("sky,wind,class\nclear,calm,setosa\nrain,calm,virginica\n")
            << "No actual result in column \"class\" is a result of the collection (go, stay).";
    }
    void theRatingsAndAMismatchAreSaid() {
        QFETCH(QByteArray, content);
        QFETCH(QString, notice);
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        form->Chosens[1].Rating = 2;
        QVERIFY(Classify(WriteFile(QStringLiteral("t.csv"), content)));
        QCOMPARE(page().RatingsLabel->text(), QStringLiteral("Ratings: sky 1, wind 2"));
        QCOMPARE(page().NoticeLabel->text(), notice);
        QCOMPARE(page().NoticeLabel->isHidden(), notice.isEmpty());
        // The dialog opened where the collection is.
        QCOMPARE(dialogs->ClassifyFolders,
                 QStringList{QFileInfo(folder->path()).absoluteFilePath()});
    }

    // At the size the window first opens with, several rows show under the evaluation; a
    // larger window gives the evaluation the room it needs, up to half; a splitter the person
    // moves keeps its place in the next run.
    void theRowsKeepTheirRoomAndTheSplitterItsPlace() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"), Days)));
        QTableView* grid = page().PredictionsGrid;
        QSplitter* splitter = page().EvaluationSplitter;
        const auto rowsInView = [grid] {
            return grid->viewport()->height() / grid->verticalHeader()->defaultSectionSize();
        };
        QVERIFY2(rowsInView() >= 3, qPrintable(QString::number(rowsInView())));
        QVERIFY(splitter->sizes()[0] <= splitter->sizes()[1]);

        form->resize(1300, 800);
        QTRY_VERIFY(rowsInView() >= 5);
        QVERIFY(splitter->sizes()[0] <= splitter->sizes()[1]);
        // The evaluation whole: the confusion table's rows and the lines above it.
        QVERIFY(page().ConfusionGrid->visibleRegion().boundingRect().height() >=
                page().ConfusionGrid->height());

        // The person gives the evaluation a third of the room: a drag of the handle moves the
        // splitter and says so, as here.
        const int room = splitter->sizes()[0] + splitter->sizes()[1];
        splitter->setSizes({room / 3, room - room / 3});
        emit splitter->splitterMoved(room / 3, 1);
        const double share = static_cast<double>(splitter->sizes()[0]) / room;
        QVERIFY2(std::abs(share - 1.0 / 3) < 0.05, qPrintable(QString::number(share)));

        QVERIFY(ShowNewWindow());
        form->resize(1300, 800);
        LoadThroughMenu(*form, *dialogs, folder->filePath(QStringLiteral("weather.tessaro")));
        QVERIFY(Classify(folder->filePath(QStringLiteral("days.csv"))));
        QSplitter* again = page().EvaluationSplitter;
        QTRY_VERIFY(std::abs(static_cast<double>(again->sizes()[0]) /
                                 (again->sizes()[0] + again->sizes()[1]) -
                             share) < 0.02);
        QSettings().remove(QStringLiteral("Predictions/EvaluationShare"));
    }

    // Cancelled on its way through a large file, once rows are judged.
    void aCancelledFileTellsTheShareRead() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        QByteArray big = "sky,wind\n";
        // Enough rows that the judging, read in chunks on every thread, is still under way
        // when the button is clicked.
        constexpr int Rows = 4000000;
        big.reserve(Rows * 11 + 9);
        for (int k = 0; k < Rows; ++k) {
            big += k % 2 == 0 ? "clear,calm\n" : "rain,storm\n";
        }
        dialogs->TableAnswers << WriteFile(QStringLiteral("big.csv"), big);
        form->FileMenuItem->ClassifyTableMenuItem->trigger();
        const QRegularExpression judging(
            QStringLiteral("^Judging\u2026 [1-9][\\d,]* rows so far$"));
        QTRY_VERIFY_WITH_TIMEOUT(judging.match(Summary()).hasMatch(), 20000);
        page().CancelButton->click();
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 20000);
        QVERIFY(page().PredictionsData->rowCount() > 0);
        CheckCancelledShare(Rows);
    }

    // A table from a pipe has no size to measure against: the cancelled judging tells only
    // the rows judged.
    void aCancelledPipeTellsTheRowsOnly() {
        LoadThroughMenu(*form, *dialogs, WriteFile(QStringLiteral("weather.tessaro"), Weather));
        const QByteArray fifo = QFile::encodeName(folder->filePath(QStringLiteral("rows.csv")));
        QCOMPARE(::mkfifo(fifo.constData(), 0600), 0);
        // A reader that stops early must not end the test by SIGPIPE.
        const auto oldPipe = std::signal(SIGPIPE, SIG_IGN);
        std::atomic<bool> stop = false;
        std::atomic<bool> opened = false;
        std::thread writer([&] {
            int descriptor = -1;
            while (descriptor < 0 && !stop) {
                descriptor = ::open(fifo.constData(), O_WRONLY | O_NONBLOCK);
                if (descriptor < 0) {
                    std::this_thread::sleep_for(std::chrono::milliseconds(5));
                }
            }
            if (descriptor < 0) {
                return;
            }
            ::fcntl(descriptor, F_SETFL, 0);
            opened = true;
            std::string rows;
            for (int k = 0; k < 20000; ++k) {
                rows += k % 2 == 0 ? "clear,calm\n" : "rain,storm\n";
            }
            // The header, then rows until the reader is gone or the test ends.
            bool open = ::write(descriptor, "sky,wind\n", 9) == 9;
            while (open && !stop) {
                open = ::write(descriptor, rows.data(), rows.size()) > 0;
            }
            ::close(descriptor);
        });
        dialogs->TableAnswers << QFile::decodeName(fifo);
        form->FileMenuItem->ClassifyTableMenuItem->trigger();
        QVERIFY(page().isRunning());
        // Cancelled once the reading has begun.
        QTRY_VERIFY_WITH_TIMEOUT(opened, 20000);
        page().CancelButton->click();
        const bool ended = QTest::qWaitFor([this] { return !page().isRunning(); }, 20000);
        stop = true;
        writer.join();
        std::signal(SIGPIPE, oldPipe);
        QVERIFY(ended);
        QVERIFY2(Summary().startsWith(QStringLiteral("Cancelled, the rows judged until then: ")),
                 qPrintable(Summary()));
    }

    // Esc stops the judging as Cancel does; Judge Again keeps the rows shown until the new
    // ones come.
    void escapeStopsTheJudgingAndTheRowsStay() {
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
        QVERIFY(!QKeySequence::mnemonic(page().CancelButton->text()).isEmpty());
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The outcome arrives through the event loop, so it cannot come between these two.
        page().PredictionsGrid->setFocus();
        QTest::keyClick(page().PredictionsGrid, Qt::Key_Escape);
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 20000);
        const int cancelledRows = page().PredictionsData->rowCount();
        QVERIFY(cancelledRows < Rows);
        CheckCancelledShare(Rows);
        if (QTest::currentTestFailed()) {
            return;
        }
        QVERIFY(!page().CancelButton->isEnabled());

        QTest::mouseClick(page().RunAgainButton, Qt::LeftButton);
        QVERIFY(page().isRunning());
        QCOMPARE(page().PredictionsData->rowCount(), cancelledRows);
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 60000);
        QCOMPARE(page().PredictionsData->rowCount(), Rows);
        // Counts are grouped by thousands, as the locale writes them.
        QCOMPARE(Summary(), QStringLiteral("200,000 rows, 0 not judged."));
    }

    // The rows follow the collection and the ratings: a reload of the file and new ratings
    // judge the table again.
    void aReloadOrNewRatingsJudgeAgain() {
        const QString collection = WriteFile(QStringLiteral("weather.tessaro"), Weather);
        LoadThroughMenu(*form, *dialogs, collection);
        QVERIFY(Classify(WriteFile(QStringLiteral("days.csv"), Days)));
        // Model row 3 is a4, column 4 its status. Pinned before the file changes, so that the
        // prediction found later can only come from the added case.
        QCOMPARE(page().PredictionsData->index(3, 4).data().toString(), QStringLiteral("none"));

        // A foggy calm day to stay: row 4 now has a prediction.
        WriteFile(QStringLiteral("weather.tessaro"), Weather + "[stay]\nsky = fog\nwind = calm\n");
        // Reload reads the same path, which now holds the longer text. "stay" has two cases, fog
        // in one and calm in both: 1/2 * 2/2 against 0 for "go", so it gets the whole share.
        form->FileMenuItem->ReloadMenuItem->trigger();
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 20000);
        QCOMPARE(form->PageControl->currentWidget(), &page());
        QCOMPARE(GridDump(*page().PredictionsData)[4],
                 (QStringList{"4", "a4", "stay", "100.0 %", "judged", "", "stay", "right"}));

        // The sky not counted: every row with a calm wind is a tie.
        form->Chosens[0].Rating = 0;
        // Writing the rating directly sends no signal; it is leaving the page and coming back that
        // has the table judged again. For a1 the calm wind alone then counts, 1/1 for "go" and 2/2
        // for "stay". "Left out" stays empty, because the row does have a sky.
        ClickTab(*form, QStringLiteral("Values"));
        ClickTab(*form, QStringLiteral("Predictions"));
        QTRY_VERIFY_WITH_TIMEOUT(!page().isRunning(), 20000);
        QCOMPARE(GridDump(*page().PredictionsData)[1],
                 (QStringList{"1", "a1", "go, stay", "50.0 %", "tie", "", "go", ""}));

        // Back and forth with nothing changed leaves the rows as they are.
        ClickTab(*form, QStringLiteral("Values"));
        ClickTab(*form, QStringLiteral("Predictions"));
        // Checked without waiting: a judging started by the tab change would be running now, and a
        // wait would hide it.
        QVERIFY(!page().isRunning());
    }

    void copyGivesTheRowsShown() {
        LoadWeatherAndClassifyDays();
        // Keyboard focus and shortcuts belong to the active window, so it is activated and awaited
        // before any key is sent.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTableView* grid = page().PredictionsGrid;
        grid->setFocus();
        QTest::keyClick(grid, Qt::Key_A, Qt::ControlModifier);
        // Cleared between selecting and copying, so that a text copied earlier cannot pass for
        // this one.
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
        // This table has actual results, so the two evaluation grids are shown; Tab would pass
        // over hidden ones.
        LoadWeatherAndClassifyDays();
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        page().ClassifyButton->setFocus();
        QList<QWidget*> reached;
        // The focus is noted before each press, so the starting button comes first. Going round
        // more than once does no harm, as only presence is checked. A grid that used Tab to move
        // among its own cells would keep the focus, and the controls after it would be missing.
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

// The class with Q_OBJECT is defined in a .cpp file, so its generated code has to be included
// here, after the class.
TESSARO_GUI_TEST_MAIN(PredictionsPageTest)
#include "predictions_page_test.moc"
