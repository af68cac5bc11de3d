// Every shipped table and every table of the faults once found in the table paths, taken the
// three ways a table goes: imported by tessaro-import and its collection self-checked;
// judged by tessaro-score --evaluate; judged on the window's Predictions page through its model.
// The three must come to the same answer (which column holds the results, how many rows and
// cases, the confusion table), a table judged by the collection it was imported into must come
// to what that collection's own cases come to, and every evaluation to what the tests'
// reference judge makes of the rows as the table's own reader hands them.

#include "BayesU.h"
#include "TableImport.h"
#include "confusion_model.h"
#include "gui_test.h"
#include "importer.h"
#include "importer_run.h"
#include "main_form.h"
#include "predictions_model.h"
#include "predictions_page.h"
#include "reference_judge.h"
#include "scorer.h"
#include "scorer_run.h"
#include "text_rows_model.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTableView>

#include <sstream>
#include <string>
#include <vector>

using namespace MainF;

namespace {

using TestSupport::Import;
using TestSupport::Score;
using Run = TestSupport::ScorerRun;

std::string Local(const QString& path) {
    return QFile::encodeName(path).toStdString();
}

QStringList Lines(const std::string& text) {
    return QString::fromStdString(text).split(QLatin1Char('\n'));
}

// A text table of the scorer's as the window's grids dump theirs: cells parted by two blanks
// or more.
QList<QStringList> TextTable(const QStringList& lines) {
    QList<QStringList> rows;
    for (const QString& line : lines) {
        if (!line.isEmpty()) {
            rows << line.split(QRegularExpression(QStringLiteral(" {2,}")));
        }
    }
    return rows;
}

// The counts of an evaluation's first lines: rows, judged, not judged, without an actual
// result, undeclared; cases, correct, wrong, ties, without a prediction.
std::vector<std::size_t> Counts(const QString& rows, const QString& cases) {
    std::vector<std::size_t> counts;
    for (const QString& line : {rows, cases}) {
        const QRegularExpression number(QStringLiteral("(\\d+) (?!%)"));
        for (auto match = number.globalMatch(line); match.hasNext();) {
            counts.push_back(match.next().captured(1).toULong());
        }
    }
    return counts;
}

// The evaluation of the reference judge over the rows that the way in for tables reads of
// Table, as its reader hands them (the missing cells the reader's).
std::vector<std::size_t> ReferenceCounts(const std::string& model, const std::string& table) {
    const BayesU::TLoadResult loaded = BayesU::LoadCheckCount(model);
    if (loaded.Outcome != BayesU::TLoadOutcome::Loaded) {
        return {};
    }
    const BayesU::TLoadedCollection& collection = *loaded.Collection;
    TableImport::TTableToJudge input(TableImport::TTableSource{table, std::nullopt});
    BayesU::TProblem problem;
    TableImport::TTableToJudge::TFault fault{};
    if (!input.ReadHead(collection.Definitions, problem, fault)) {
        return {};
    }
    std::vector<std::string> columns;
    for (const BayesU::TColumn& column : input.Head().Columns) {
        columns.push_back(column.Name);
    }
    const BayesU::TChosens chosens = BayesU::DefaultChosens(collection.KnowledgeBase);
    std::vector<TestSupport::ReferenceJudgement> judged;
    std::size_t line = 0;
    std::vector<BayesU::TCell> cells;
    while (input.Rows().NextRow(line, cells, problem)) {
        judged.push_back(TestSupport::ReferenceJudge(
            collection, chosens, columns, cells, input.Head().ActualColumn, {},
            input.Separator() != 0 && input.Separator() != ','));
    }
    const TestSupport::ReferenceEvaluation evaluation =
        TestSupport::ReferenceEvaluate(collection.KnowledgeBase, judged);
    return {evaluation.Rows,
            evaluation.Cases,
            evaluation.NotJudged,
            evaluation.NoActual,
            evaluation.UndeclaredActual,
            evaluation.Cases,
            evaluation.Correct,
            evaluation.Wrong,
            evaluation.Ties,
            evaluation.None};
}

} // namespace

class ThreePathsTest : public WindowTest {
    Q_OBJECT

    PredictionsPage& page() { return *form->PredictionsTabSheet; }

    QString Summary() {
        const QString detail = page().DetailLabel->text();
        return page().SummaryLabel->text() + (detail.isEmpty() ? QString() : "\n" + detail);
    }

    bool Classify(const QString& table) {
        dialogs->TableAnswers << table;
        form->FileMenuItem->ClassifyTableMenuItem->trigger();
        return QTest::qWaitFor([this] { return !page().isRunning(); }, 20000);
    }

    // A table of the test: a shipped example by its name when Bytes is empty, else written.
    QString Table(const QString& name, const QByteArray& bytes) {
        if (name.isEmpty()) {
            return {};
        }
        return bytes.isEmpty() ? ExamplePath(name) : WriteFile(name, bytes);
    }

  private slots:
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void everyTableComesToOneAnswer_data() {
        QTest::addColumn<QString>("trainName"); // imported; a collection file is the model
        QTest::addColumn<QByteArray>("train");
        QTest::addColumn<QStringList>("importArgs");
        QTest::addColumn<QString>("judgedName"); // empty: the table imported
        QTest::addColumn<QByteArray>("judged");

        const QByteArray none;
        const QStringList defaults;
        QTest::newRow("play-tennis.csv") << "play-tennis.csv" << none << defaults << "" << none;
        QTest::newRow("play-tennis.arff") << "play-tennis.arff" << none << defaults << "" << none;
        QTest::newRow("play-tennis.csv without its day")
            << "play-tennis.csv" << none << QStringList{"--skip-column", "day"} << "" << none;
        QTest::newRow("play-tennis-more-days.csv")
            << "play-tennis-more-days.csv" << none << defaults << "" << none;
        QTest::newRow("play-tennis-more-days.csv judged by play-tennis.csv")
            << "play-tennis.csv" << none << QStringList{"--skip-column", "day"}
            << "play-tennis-more-days.csv" << none;
        QTest::newRow("play-tennis.txt") << "play-tennis.txt" << none << defaults << "" << none;
        QTest::newRow("sky-wind.txt") << "sky-wind.txt" << none << defaults << "" << none;
        QTest::newRow("play-tennis-more-days.csv judged by play-tennis.txt")
            << "play-tennis.txt" << none << defaults << "play-tennis-more-days.csv" << none;

        QTest::newRow("a nominal result of numbers")
            << "digits.arff"
            << QByteArray("@relation d\n@attribute p {a,b,c}\n@attribute class {0,1,2,3,4,5}\n"
                          "@data\na,0\nb,1\nc,2\na,3\nb,4\nc,5\na,0\nb,1\nc,2\n")
            << defaults << "" << none;
        QTest::newRow("a result of grades")
            << "grades.csv"
            << QByteArray("sky,wind,grade\nclear,calm,1\nrain,calm,2\nclear,storm,3\n"
                          "rain,storm,4\nclear,calm,5\nrain,calm,1\n")
            << defaults << "" << none;
        // A missing sky goes with "no" alone: taken for the value "missing" it decides a row,
        // left out it does not.
        const QByteArray marks("@relation m\n@attribute sky {clear,rain}\n@attribute wind "
                               "{calm,storm}\n@attribute go {yes,no}\n@data\nclear,calm,yes\n"
                               "clear,storm,yes\n?,calm,no\n?,storm,no\nrain,calm,yes\n"
                               "rain,?,no\n");
        QTest::newRow("missing cells as a value")
            << "marks.arff" << marks << defaults << "" << none;
        QTest::newRow("missing cells as a value of one's own")
            << "marks.arff" << marks << QStringList{"--missing-as", "absent"} << "" << none;
        QTest::newRow("missing cells dropped, and rows without a result")
            << "marks.arff" << marks + "clear,storm,?\n"
            << QStringList{"--drop-missing"} << "" << none;
        QTest::newRow("dropping would leave one result")
            << "one.csv" << QByteArray("sky,wind,go\nclear,calm,yes\n,calm,no\nrain,,no\n")
            << QStringList{"--drop-missing"} << "" << none;
        QTest::newRow("two numbers and one between them later")
            << "pixels.arff"
            << QByteArray("@relation p\n@attribute pixel numeric\n@attribute sky {clear,rain}\n"
                          "@attribute go {yes,no}\n@data\n0,clear,yes\n3,rain,no\n0,rain,yes\n"
                          "3,clear,no\n")
            << defaults << "later.csv"
            << QByteArray("pixel,sky,go\n1,clear,yes\n2,rain,no\n0,clear,yes\n");
        QTest::newRow("a quoted question mark")
            << "quoted.arff"
            << QByteArray("@relation r\n@attribute mark {x,'?'}\n@attribute r {p,q}\n@data\n"
                          "x,p\n'?',q\nx,p\n'?',q\n")
            << defaults << "" << none;
        QTest::newRow("numbers in a collection file's cases")
            << "ages.csv"
            << QByteArray("age,sky,go\n12,clear,young\n40,rain,old\n31,rain,old\n"
                          "18,clear,young\n77,clear,old\n")
            << QStringList{"--bins", "2"} << "ages.tessaro"
            << QByteArray("{ young | old }\nage = x\nsky = clear\n[young]\nage = 20\nsky = clear\n"
                          "[old]\nage = 60\nsky = rain\n");
        QTest::newRow("the last of two columns of one name")
            << "days.csv"
            << QByteArray("day,sky,wind,day\n1,clear,calm,go\n2,rain,calm,stay\n"
                          "3,rain,storm,stay\n4,clear,storm,go\n")
            << defaults << "" << none;
        QTest::newRow("a separator ending every line")
            << "excel.csv"
            << QByteArray("sep=;\r\nsky;wind;go;\r\nclear;calm;yes;\r\nrain;calm;no;\r\n"
                          "rain;storm;no;\r\n")
            << defaults << "" << none;
        QTest::newRow("a last column that is a value set")
            << "play-tennis.csv" << none << QStringList{"--skip-column", "day"} << "days.csv"
            << QByteArray("day,outlook,temperature,humidity,wind\n1,sunny,hot,high,weak\n"
                          "2,rain,mild,high,strong\n");
        QTest::newRow("a column of one value")
            << "single.csv"
            << QByteArray("sky,country,go\nclear,nl,yes\nrain,nl,no\nclear,nl,yes\n") << defaults
            << "" << none;
        QTest::newRow("old Mac line ends")
            << "mac.csv" << QByteArray("sky,wind,go\rclear,calm,yes\rrain,calm,no\rrain,storm,no\r")
            << defaults << "" << none;
        QTest::newRow("no text at all") << "play-tennis.txt" << none << defaults << "binary.csv"
                                        << QByteArray("\x7F"
                                                      "ELF\x02\x01\x01\0\0\0a,b\n",
                                                      14);
        QTest::newRow("decimal commas")
            << "prices.csv"
            << QByteArray("price;sky;go\n5,5;clear;yes\n7,25;rain;no\n5,75;clear;yes\n"
                          "8;rain;no\n6,5;clear;yes\n9,5;rain;no\n")
            << defaults << "" << none;
    }

    void everyTableComesToOneAnswer() {
        QFETCH(QString, trainName);
        QFETCH(QByteArray, train);
        QFETCH(QStringList, importArgs);
        QFETCH(QString, judgedName);
        QFETCH(QByteArray, judged);
        const QString trainPath = Table(trainName, train);
        const QString judgedPath = judgedName.isEmpty() ? trainPath : Table(judgedName, judged);

        // The import, then the self-check of what it wrote; a collection file is the model as
        // it stands, and the import refuses it.
        std::string model = Local(trainPath);
        std::vector<std::string> args{Local(trainPath), "--output",
                                      Local(folder->filePath(QStringLiteral("model.tessaro")))};
        for (const QString& arg : importArgs) {
            args.push_back(arg.toStdString());
        }
        const TestSupport::ImporterRun imported = Import(args);
        std::string importedCases;
        if (trainName.endsWith(QStringLiteral(".txt"))) {
            QCOMPARE(imported.Code, 1);
            QVERIFY2(imported.Err.find("a collection file already") != std::string::npos,
                     imported.Err.c_str());
        } else {
            QVERIFY2(imported.Code == 0, imported.Err.c_str());
            model = args[2];
            const QRegularExpression wrote(QStringLiteral(": (\\d+) cases?, "));
            importedCases =
                wrote.match(QString::fromStdString(imported.Err)).captured(1).toStdString();
            QVERIFY2(!importedCases.empty(), imported.Err.c_str());
            const Run checked = Score({model, "--self-check"});
            QCOMPARE(checked.Code, 0);
            QVERIFY2(checked.Out.starts_with(importedCases + " case"), checked.Out.c_str());
        }

        // tessaro-score --evaluate.
        const Run evaluated = Score({model, "--evaluate", Local(judgedPath)});
        LoadThroughMenu(*form, *dialogs, QString::fromStdString(model));
        QVERIFY(form->Loaded());
        QVERIFY(Classify(judgedPath));
        const QString shown = Summary();
        if (evaluated.Code != 0) {
            // Refused alike: the window says so where the rows would be, with the same reason.
            QCOMPARE(evaluated.Code, 1);
            const QStringList refusal = Lines(evaluated.Err);
            QVERIFY2(shown.startsWith(QStringLiteral("The table ")) &&
                         shown.contains(QStringLiteral("cannot be")),
                     qPrintable(shown));
            const QString reason = refusal.value(1).mid(refusal.value(1).lastIndexOf(": ") + 2);
            QVERIFY2(shown.contains(reason), qPrintable(shown + " / " + reason));
            QCOMPARE(page().PredictionsData->rowCount(), 0);
            return;
        }
        const QStringList lines = Lines(evaluated.Out);
        QVERIFY(lines.size() > 4);
        const QList<QStringList> confusion =
            TextTable(lines.mid(4, lines.indexOf(QString(), 4) - 4));

        // The window: the same actual column, the same counts, the same confusion table.
        const bool noActual = lines[0].startsWith(QStringLiteral("Actual results: none"));
        if (noActual) {
            QVERIFY2(page().TableLabel->text().endsWith(QStringLiteral(": no actual results")),
                     qPrintable(page().TableLabel->text()));
            const std::vector<std::size_t> counts = Counts(lines[1], {});
            QCOMPARE(shown, QStringLiteral("%1 rows, %2 not judged.")
                                .arg(static_cast<qulonglong>(counts[0]))
                                .arg(static_cast<qulonglong>(counts[2])));
        } else {
            QCOMPARE(shown, lines[2] + QLatin1Char('\n') + lines[1]);
            QCOMPARE(GridDump(*page().ConfusionData), confusion);
            // A collection file's actual results are its cases', in the column "result".
            const QString column = lines[0].contains(QLatin1Char('"'))
                                       ? lines[0].mid(lines[0].indexOf(QLatin1Char('"')))
                                       : QStringLiteral("\"result\"");
            QCOMPARE(page().TableLabel->text(), QFileInfo(judgedPath).fileName() +
                                                    QStringLiteral(": actual results in ") +
                                                    column);
        }

        // The reference judge over the rows as the table's reader hands them.
        const std::vector<std::size_t> reference = ReferenceCounts(model, Local(judgedPath));
        QCOMPARE(Counts(lines[1], lines[2]), reference);

        // A table judged by the collection it became comes to what its cases come to, where
        // the import kept every row that has a result.
        const bool dropped =
            imported.Err.find("with a missing value left out") != std::string::npos;
        if (!importedCases.empty() && judgedName.isEmpty() && !dropped) {
            const Run cases = Score({model, "--evaluate", model});
            QCOMPARE(cases.Code, 0);
            const QStringList caseLines = Lines(cases.Out);
            QCOMPARE(caseLines.mid(2), lines.mid(2));
            QVERIFY2(caseLines[2].startsWith(QString::fromStdString(importedCases) + " case"),
                     qPrintable(caseLines[2]));
        }
    }

    // The same rows as a CSV table, an ARFF table and a collection file's cases: every path
    // judges them alike.
    void theSameRowsInEveryFormComeToTheSame() {
        const QString model = WriteFile(
            QStringLiteral("fruit.tessaro"),
            "{ yes | no }\ncolour = red\ncolour = green\ncolour = blue\nsize = small\n"
            "size = large\n[no]\ncolour = blue\nsize = large\n[no]\ncolour = blue\nsize = large\n"
            "[no]\ncolour = green\nsize = large\n[yes]\ncolour = green\nsize = large\n"
            "[yes]\ncolour = blue\nsize = large\n[yes]\ncolour = red\nsize = large\n");
        const QStringList tables{
            WriteFile(QStringLiteral("cases.csv"), "id,colour,size,result\n1,blue,large,no\n"
                                                   "2,GREEN,Large,yes\n3,red,small,no\n"
                                                   "4,purple,large,yes\n5,blue,,yes\n"),
            WriteFile(QStringLiteral("cases.arff"),
                      "@relation c\n@attribute id numeric\n@attribute colour {blue,GREEN,red,"
                      "purple}\n@attribute size {large,Large,small}\n@attribute result "
                      "{no,yes}\n@data\n1,blue,large,no\n2,GREEN,Large,yes\n3,red,small,no\n"
                      "4,purple,large,yes\n5,blue,?,yes\n"),
            WriteFile(QStringLiteral("cases.tessaro"),
                      "{ no | yes }\nid = 1\ncolour = blue\nsize = large\n[no]\nid = 1\n"
                      "colour = blue\nsize = large\n[yes]\nid = 2\ncolour = GREEN\nsize = Large\n"
                      "[no]\nid = 3\ncolour = red\nsize = small\n[yes]\nid = 4\n"
                      "colour = purple\nsize = large\n[yes]\nid = 5\ncolour = blue\n"),
        };
        LoadThroughMenu(*form, *dialogs, model);
        QList<QList<QStringList>> grids;
        QStringList summaries;
        std::vector<std::string> evaluations;
        for (const QString& table : tables) {
            QVERIFY(Classify(table));
            grids << GridDump(*page().PredictionsData);
            summaries << Summary();
            const Run run = Score({Local(model), "--evaluate", Local(table)});
            QCOMPARE(run.Code, 0);
            evaluations.push_back(run.Out.substr(run.Out.find('\n')));
        }
        QCOMPARE(grids[1], grids[0]);
        QCOMPARE(grids[2], grids[0]);
        QCOMPARE(summaries[1], summaries[0]);
        QCOMPARE(summaries[2], summaries[0]);
        QCOMPARE(evaluations[1], evaluations[0]);
        QCOMPARE(evaluations[2], evaluations[0]);
        QCOMPARE(grids[0].size(), 6);
    }
};

TESSARO_GUI_TEST_MAIN(ThreePathsTest)
#include "three_paths_test.moc"
