// The widths of the two string grids' columns: the first-start width until the person fits them
// (View > Fit Columns, its shortcut, the header's context menu, or a double-click on a column's
// edge), then wide enough for every text they hold, in this run and the next.

#include "grid_delegates.h"
#include "grid_roles.h"
#include "gui_test.h"
#include "main_form.h"
#include "self_check_page.h"

#include <QAction>
#include <QHeaderView>
#include <QMenu>
#include <QSettings>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>

using namespace MainF;

namespace {

constexpr int FirstStartWidth = 100;

// Long names, values and results, among short ones.
const QByteArray LongTexts = "{ go | stay at home when it rains all day }\n"
                             "the temperature at noon, in the shade = warm\n"
                             "the temperature at noon, in the shade = much colder than usual\n"
                             "sky = clear\nsky = rain\n"
                             "[go]\nthe temperature at noon, in the shade = warm\nsky = clear\n"
                             "[stay at home when it rains all day]\n"
                             "the temperature at noon, in the shade = much colder than usual\n"
                             "sky = rain\n";

// The texts of the grid, header row included, that its painting cuts at their cell's edge.
QStringList CutTexts(const QTableView& grid) {
    const auto* delegate = qobject_cast<const GridDelegate*>(grid.itemDelegate());
    const QAbstractItemModel& model = *grid.model();
    const QHeaderView& header = *grid.horizontalHeader();
    QStringList cut;
    for (int column = 0; column < model.columnCount(); ++column) {
        const int left = header.sectionPosition(column);
        const QRect cell(left, 0, header.sectionSize(column), header.height());
        for (int row = 0; row <= model.rowCount(); ++row) {
            if (delegate->TextRight(model, column, row, left, grid.font()) >
                GridDelegate::VisibleTextRight(cell)) {
                cut << GridCell(model, column, row).toString();
            }
        }
    }
    return cut;
}

// The columns, by header text, that are more than a few pixels wider than their widest text
// needs.
QStringList TooWide(const QTableView& grid) {
    const auto* delegate = qobject_cast<const GridDelegate*>(grid.itemDelegate());
    const QAbstractItemModel& model = *grid.model();
    QStringList wide;
    for (int column = 0; column < model.columnCount(); ++column) {
        int widest = 0;
        for (int row = 0; row <= model.rowCount(); ++row) {
            widest = std::max(widest, delegate->TextWidth(model, column, row,
                                                          GridCell(model, column, row).toString(),
                                                          grid.font()));
        }
        if (grid.horizontalHeader()->sectionSize(column) > widest + 16) {
            wide << GridCell(model, column, 0).toString();
        }
    }
    return wide;
}

QList<int> Widths(const QTableView& grid) {
    QList<int> widths;
    for (int column = 0; column < grid.horizontalHeader()->count(); ++column) {
        widths << grid.horizontalHeader()->sectionSize(column);
    }
    return widths;
}

bool AllFirstStartWide(const QTableView& grid) {
    const QList<int> widths = Widths(grid);
    return !widths.isEmpty() &&
           std::all_of(widths.begin(), widths.end(), [](int w) { return w == FirstStartWidth; });
}

} // namespace

class ColumnWidthsTest : public WindowTest {
    Q_OBJECT

    QTableView* Cases() const { return form->CollectionTabSheet->CollectionStringGrid; }
    QTableView* Scores() const { return form->CalculationTabSheet->CalculationStringGrid; }

    // Loads the file and fills the Calculation grid, every value set rated 1.
    void LoadAndCalculate(const QString& path) {
        LoadThroughMenu(*form, *dialogs, path);
        QVERIFY(form->Loaded());
        ClickTab(*form, QStringLiteral("Calculation"));
        ClickTab(*form, QStringLiteral("Collection"));
    }

    void ExpectFitted(const char* when) {
        for (const QTableView* grid : {Cases(), Scores()}) {
            QVERIFY2(CutTexts(*grid).isEmpty(),
                     qPrintable(QStringLiteral("%1, cut: %2")
                                    .arg(QLatin1String(when), CutTexts(*grid).join(" | "))));
            QVERIFY2(TooWide(*grid).isEmpty(),
                     qPrintable(QStringLiteral("%1, too wide: %2")
                                    .arg(QLatin1String(when), TooWide(*grid).join(" | "))));
        }
    }

  private slots:
    void init() {
        QSettings().clear();
        QVERIFY(OpenWindow());
    }

    void cleanup() { CloseWindow(); }

    // Until the person fits them, the columns are as wide as at the first start, and a long
    // text is cut; View > Fit Columns fits both grids to every text they hold.
    void fitColumnsShowsEveryTextWhole_data() {
        QTest::addColumn<QString>("file");
        QTest::newRow("sky and wind") << "sky-wind.txt";
        QTest::newRow("play tennis") << "play-tennis.txt";
        QTest::newRow("long names, values and results") << "";
    }
    void fitColumnsShowsEveryTextWhole() {
        QFETCH(QString, file);
        LoadAndCalculate(file.isEmpty() ? WriteFile("long.txt", LongTexts) : ExamplePath(file));
        QVERIFY(!form->FitColumnsMenuItem->isChecked());
        QVERIFY(AllFirstStartWide(*Cases()));
        QVERIFY(AllFirstStartWide(*Scores()));
        // The product's heading does not fit the first-start width: it is cut, not spilled.
        QVERIFY(CutTexts(*Scores()).contains(QStringLiteral("Probability")));

        form->FitColumnsMenuItem->trigger();
        QVERIFY(form->FitColumnsMenuItem->isChecked());
        ExpectFitted("fitted");
    }

    // The shortcut turns fitting on and off; on, every new fill is fitted (another file, a
    // value set that gains its column), and the next run starts fitted; off, the columns go
    // back to the first-start width, in this run and the next.
    void fittingIsKeptUntilTurnedOff() {
        LoadAndCalculate(ExamplePath("sky-wind.txt"));
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QCOMPARE(form->FitColumnsMenuItem->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
        QTest::keyClick(form.get(), Qt::Key_F, Qt::ControlModifier | Qt::ShiftModifier);
        QVERIFY(form->FitColumnsMenuItem->isChecked());
        ExpectFitted("turned on");

        LoadAndCalculate(WriteFile("long.txt", LongTexts));
        ExpectFitted("another file");
        ClickTab(*form, QStringLiteral("Values"));
        QTest::keyClick(form->ValuesTabSheet->RatingTrackBar, Qt::Key_Home); // rating 0
        ClickTab(*form, QStringLiteral("Calculation"));
        QCOMPARE(Scores()->model()->columnCount(), 3);
        ClickTab(*form, QStringLiteral("Values"));
        QTest::keyClick(form->ValuesTabSheet->RatingTrackBar, Qt::Key_End); // rating 2
        ClickTab(*form, QStringLiteral("Calculation"));
        QCOMPARE(Scores()->model()->columnCount(), 4);
        ExpectFitted("a column back");

        QVERIFY(ShowNewWindow());
        QVERIFY(form->FitColumnsMenuItem->isChecked());
        LoadAndCalculate(WriteFile("long.txt", LongTexts));
        ExpectFitted("the next run");

        form->FitColumnsMenuItem->trigger();
        QVERIFY(!form->FitColumnsMenuItem->isChecked());
        QVERIFY(AllFirstStartWide(*Cases()));
        QVERIFY(AllFirstStartWide(*Scores()));
        QVERIFY(ShowNewWindow());
        QVERIFY(!form->FitColumnsMenuItem->isChecked());
        LoadAndCalculate(WriteFile("long.txt", LongTexts));
        QVERIFY(AllFirstStartWide(*Cases()));
        QVERIFY(AllFirstStartWide(*Scores()));
    }

    // Where a person looks when a text is cut: the grid's header offers Fit Columns.
    void headersOfferFitColumns() {
        for (const QTableView* grid : {Cases(), Scores()}) {
            QCOMPARE(grid->horizontalHeader()->contextMenuPolicy(), Qt::ActionsContextMenu);
            QCOMPARE(grid->horizontalHeader()->actions(),
                     QList<QAction*>{form->FitColumnsMenuItem});
        }
        QVERIFY(form->ViewMenuItem->actions().contains(form->FitColumnsMenuItem));
    }

    // A double-click on a column's right edge fits that column alone, whether fitting is on or
    // not.
    void doubleClickOnAnEdgeFitsThatColumn() {
        LoadAndCalculate(WriteFile("long.txt", LongTexts));
        ClickTab(*form, QStringLiteral("Calculation"));
        QHeaderView* header = Scores()->horizontalHeader();
        const int last = header->count() - 1;
        const QPoint edge(header->sectionViewportPosition(last) + header->sectionSize(last) - 1,
                          header->height() / 2);
        QTest::mouseDClick(header->viewport(), Qt::LeftButton, {}, edge);
        QVERIFY(header->sectionSize(last) > FirstStartWidth);
        QList<int> widths = Widths(*Scores());
        widths.removeLast();
        QCOMPARE(widths, QList<int>(last, FirstStartWidth));
        // The products and their heading show whole now; the result's name is still cut.
        const QStringList cut = CutTexts(*Scores());
        for (int row = 0; row < Scores()->model()->rowCount(); ++row) {
            QVERIFY(!cut.contains(Scores()->model()->index(row, last).data().toString()));
        }
        QVERIFY(!cut.contains(QStringLiteral("Probability")));
        QVERIFY(cut.contains(QStringLiteral("stay at home when it rains all day")));
    }

    // The tables of the pages that explain the score are as wide as their texts from the start.
    void pageTablesFitTheirTexts_data() {
        QTest::addColumn<QString>("page");
        for (const char* page : {"Shares", "Counts", "Self-check"}) {
            QTest::newRow(page) << QString::fromLatin1(page);
        }
    }
    void pageTablesFitTheirTexts() {
        QFETCH(QString, page);
        LoadAndCalculate(WriteFile("long.txt", LongTexts));
        ClickTab(*form, page);
        QTRY_VERIFY_WITH_TIMEOUT(!form->SelfCheckTabSheet->isRunning(), 10000);
        QTableView* table = ShownTable(*form->PageControl->currentWidget());
        QVERIFY(table != nullptr);
        const QAbstractItemModel& model = *table->model();
        // What the style leaves either side of an item's text.
        const int margins =
            2 * (table->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, table) + 1);
        QStringList cut;
        for (int column = 0; column < model.columnCount(); ++column) {
            for (int row = 0; row < model.rowCount(); ++row) {
                const QModelIndex cell = model.index(row, column);
                const QVariant font = cell.data(Qt::FontRole);
                // A model's font says only what differs from the table's (bold).
                const QFontMetrics metrics(
                    font.isValid() ? font.value<QFont>().resolve(table->font()) : table->font());
                if (metrics.horizontalAdvance(cell.data().toString()) + margins >
                    table->columnWidth(column)) {
                    cut << cell.data().toString();
                }
            }
        }
        QVERIFY2(cut.isEmpty(), qPrintable(cut.join(QStringLiteral(" | "))));
    }

    // A name or a value of 400 letters makes no column wider than 50 letters of its font,
    // fitted or not: it is cut there and shows whole in its tooltip and in a copy.
    void aTextLongerThanAColumnIsCut_data() {
        QTest::addColumn<QString>("page");
        QTest::newRow("Collection") << QStringLiteral("Collection");
        QTest::newRow("Calculation") << QStringLiteral("Calculation");
        QTest::newRow("Counts") << QStringLiteral("Counts");
    }
    void aTextLongerThanAColumnIsCut() {
        QFETCH(QString, page);
        const QByteArray name(400, 'n');
        const QByteArray value(400, 'v');
        LoadAndCalculate(WriteFile("long.txt", "{ go | stay }\n" + name + " = " + value + "\n" +
                                                   name + " = b\n[go]\n" + name + " = " + value +
                                                   "\n[stay]\n" + name + " = b\n"));
        form->FitColumnsMenuItem->trigger();
        ClickTab(*form, page);
        QTableView* table = ShownTable(*form->PageControl->currentWidget());
        QVERIFY(table != nullptr);
        const QAbstractItemModel& model = *table->model();
        const auto* delegate = qobject_cast<const GridDelegate*>(table->itemDelegate());
        const QFontMetrics metrics(delegate != nullptr ? CellFont(table->font(), false)
                                                       : table->font());
        const int most = kMostColumnLetters * metrics.averageCharWidth();
        bool named = false;
        for (int column = 0; column < model.columnCount(); ++column) {
            QVERIFY2(table->columnWidth(column) <= most,
                     qPrintable(QString::number(table->columnWidth(column))));
            // The long name is a header (a grid of cases or of factors) or a cell (the counts).
            named =
                named || model.headerData(column, Qt::Horizontal, FullTextRole).toString() == name;
            for (int row = 0; row < model.rowCount(); ++row) {
                named = named || model.index(row, column).data(FullTextRole).toString() == name;
            }
        }
        QVERIFY(named);
        if (delegate != nullptr) {
            QHeaderView* header = table->horizontalHeader();
            QCOMPARE(ShownTip(TipAt(header->viewport(),
                                    QPoint(header->sectionViewportPosition(1) + 5, 5))),
                     QString::fromLatin1(name));
        }
    }

    // Showing some of the cases, and all again, leaves the widths the person gave the columns.
    void filteringKeepsTheWidths() {
        LoadAndCalculate(ExamplePath("play-tennis.txt"));
        Cases()->horizontalHeader()->resizeSection(1, 37);
        Cases()->horizontalHeader()->resizeSection(5, 180);
        const QList<int> widths = Widths(*Cases());
        form->ShowCases({0, 0, 0}); // the first result's cases with the first outlook
        QVERIFY(Cases()->model()->rowCount() < 14);
        QCOMPARE(Widths(*Cases()), widths);
        form->CollectionTabSheet->ShowAllCases();
        QCOMPARE(Widths(*Cases()), widths);
    }
};

TESSARO_GUI_TEST_MAIN(ColumnWidthsTest)
#include "column_widths_test.moc"
