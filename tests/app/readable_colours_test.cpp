// Every text the pages paint stands out from the ground it is painted on, under the light
// default palette and a dark desktop's: on the grids' own light colours, on the palette's
// colours, selected or not, on the Counts page's chosen rows and across the share bars.

#include "confusion_model.h"
#include "counts_page.h"
#include "gui_test.h"
#include "import_dialog.h"
#include "main_form.h"
#include "page_table.h"
#include "predictions_model.h"
#include "predictions_page.h"
#include "self_check_page.h"
#include "shares_model.h"
#include "shares_page.h"

#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QRadioButton>
#include <QTableView>

#include <algorithm>
#include <cmath>
#include <functional>

using namespace MainF;

namespace {

// WCAG's relative luminance and contrast ratio.
double Luminance(const QColor& colour) {
    // Turns one channel, from 0 to 1, into linear light. The three weights below add up to 1, so
    // black gives 0 and white gives 1.
    const auto linear = [](double channel) {
        return channel <= 0.04045 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
    };
    return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
           0.0722 * linear(colour.blueF());
}

// Sorting the two first makes the order of the arguments irrelevant and the ratio at least 1. The
// 0.05 keeps black from dividing by zero: black and white give 1.05 / 0.05 = 21, a colour with
// itself gives 1.
double ContrastRatio(const QColor& a, const QColor& b) {
    const double lighter = std::max(Luminance(a), Luminance(b));
    const double darker = std::min(Luminance(a), Luminance(b));
    return (lighter + 0.05) / (darker + 0.05);
}

// The ground of a painted cell (its most common colour) and its ink (the colour that stands
// out most from the ground), and how far apart they are.
struct Painted {
    QColor Ground;
    QColor Ink;
    // The ratio of a colour with itself. It stays when the cell shows a single colour; Ink is then
    // never set.
    double Contrast = 1.0;
};

// Judges the pixels, not the palette, so it sees what was really painted. For black text on white,
// white has the most pixels and becomes the ground; the grey edges of smoothed letters contrast
// less than the black, so black is the ink. This holds only while the ink covers fewer pixels than
// the ground, which is why callers pass a whole cell.
Painted ReadPainted(const QImage& image) {
    QHash<QRgb, int> counts;
    for (int y = 0; y < image.height(); ++y) {
        for (int x = 0; x < image.width(); ++x) {
            ++counts[image.pixel(x, y)];
        }
    }
    Painted painted;
    int most = 0;
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        if (it.value() > most) {
            most = it.value();
            painted.Ground = QColor::fromRgb(it.key());
        }
    }
    // A second pass, because the ground is known only when every pixel has been counted.
    for (auto it = counts.cbegin(); it != counts.cend(); ++it) {
        const double contrast = ContrastRatio(painted.Ground, QColor::fromRgb(it.key()));
        if (contrast > painted.Contrast) {
            painted.Contrast = contrast;
            painted.Ink = QColor::fromRgb(it.key());
        }
    }
    return painted;
}

// What a text needs to read: WCAG's ratio for normal text.
constexpr double Readable = 4.5;

} // namespace

class ReadableColoursTest : public WindowTest {
    Q_OBJECT

    // The cell as painted, inside the grid lines and any selection outline.
    QImage Cell(QTableView* table, int row, int column) {
        // The scrolling comes first: only a cell in view is painted in the viewport, and
        // visualRect gives its place after the scroll. The trim takes 2 pixels at the left and top
        // and 3 at the right and bottom, so a cell of 100 by 30 is read as 95 by 25; a grid line
        // left in could be taken for ink.
        table->scrollTo(table->model()->index(row, column));
        const QRect cell =
            table->visualRect(table->model()->index(row, column)).adjusted(2, 2, -3, -3);
        return table->viewport()->grab(cell).toImage();
    }

  private slots:
    void init() {
        QVERIFY(OpenWindow());
        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));
        QVERIFY(form->Loaded());
        // An overcast day: no "no" case was overcast, so one factor is 0 and marked yellow.
        form->Chosens = {{1, 1}, {0, 1}, {0, 1}, {0, 1}};
    }

    void cleanup() { CloseWindow(); }

    void everyTextReads_data() {
        QTest::addColumn<bool>("dark");
        QTest::addColumn<QString>("page");
        QTest::addColumn<QString>("place");
        QTest::addColumn<bool>("selected");
        const QList<std::tuple<const char*, const char*, bool>> places{
            {"Collection", "case number", false}, {"Collection", "value", false},
            {"Collection", "result", false},      {"Collection", "value", true},
            {"Collection", "result", true},       {"Calculation", "result", false},
            {"Calculation", "factor", false},     {"Calculation", "factor of 0", false},
            {"Calculation", "product", false},    {"Calculation", "factor", true},
            {"Calculation", "product", true},     {"Shares", "share bar", false},
            {"Shares", "share bar", true},        {"Counts", "chosen row", false},
            {"Counts", "other row", false},       {"Counts", "chosen row", true},
            {"Self-check", "count", false},       {"Predictions", "right row", false},
            {"Predictions", "wrong row", false},  {"Predictions", "wrong row", true},
            {"Predictions", "most cases", false}, {"Predictions", "fewest cases", false},
        };
        for (const bool dark : {false, true}) {
            for (const auto& [page, place, selected] : places) {
                QTest::addRow("%s, %s: %s%s", dark ? "dark" : "light", page, place,
                              selected ? ", selected" : "")
                    << dark << QString::fromLatin1(page) << QString::fromLatin1(place) << selected;
            }
        }
    }
    void everyTextReads() {
        QFETCH(bool, dark);
        QFETCH(QString, page);
        QFETCH(QString, place);
        QFETCH(bool, selected);
        if (dark) {
            form->setPalette(DarkPalette());
        }
        if (page == QStringLiteral("Predictions")) {
            dialogs->TableAnswers << ExamplePath("play-tennis-more-days.csv");
            form->FileMenuItem->ClassifyTableMenuItem->trigger();
            QTRY_VERIFY_WITH_TIMEOUT(!form->PredictionsTabSheet->isRunning(), 10000);
        } else {
            ClickTab(*form, page);
        }
        QTRY_VERIFY_WITH_TIMEOUT(!form->SelfCheckTabSheet->isRunning(), 10000);

        QTableView* table = nullptr;
        int row = 0;
        int column = 0;
        if (page == QStringLiteral("Collection")) {
            table = form->CollectionTabSheet->CollectionStringGrid;
            column = place == QStringLiteral("case number") ? 0
                     : place == QStringLiteral("value")     ? 1
                                                            : table->model()->columnCount() - 1;
        } else if (page == QStringLiteral("Calculation")) {
            table = form->CalculationTabSheet->CalculationStringGrid;
            row = 1; // no
            column = place == QStringLiteral("result")        ? 0
                     : place == QStringLiteral("factor of 0") ? 1
                     : place == QStringLiteral("factor")      ? 2
                                                              : table->model()->columnCount() - 1;
            QCOMPARE(table->model()->index(row, 1).data().toString(), QStringLiteral("1 * 0 / 5"));
        } else if (page == QStringLiteral("Shares")) {
            table = form->SharesTabSheet->SharesGrid;
            column = SharesModel::ShareColumn;
        } else if (page == QStringLiteral("Counts")) {
            table = form->CountsTabSheet->CountsGrid;
            const bool chosen = place == QStringLiteral("chosen row");
            row = -1;
            for (int r = 0; r < table->model()->rowCount() && row < 0; ++r) {
                if (table->model()->index(r, 0).data(MarkedRole).toBool() == chosen) {
                    row = r;
                }
            }
            QVERIFY(row >= 0);
            column = 2; // a count
        } else if (place.endsWith(QStringLiteral("cases"))) {
            // The counts of the confusion table, on the shade of the most cases and the fewest.
            table = form->PredictionsTabSheet->ConfusionGrid;
            const bool most = place == QStringLiteral("most cases");
            double found = most ? -1 : 2;
            for (int r = 0; r < table->model()->rowCount(); ++r) {
                for (int c = 1; c < table->model()->columnCount(); ++c) {
                    const double share =
                        table->model()->index(r, c).data(ConfusionShadeRole).toDouble();
                    if (share > 0 && (most ? share > found : share < found)) {
                        found = share;
                        row = r;
                        column = c;
                    }
                }
            }
            QVERIFY(found > 0 && found <= 1);
        } else if (page == QStringLiteral("Predictions")) {
            table = form->PredictionsTabSheet->PredictionsGrid;
            const PredictionMark wanted = place == QStringLiteral("right row")
                                              ? PredictionMark::Right
                                              : PredictionMark::Wrong;
            row = -1;
            for (int r = 0; r < table->model()->rowCount() && row < 0; ++r) {
                if (table->model()->index(r, 0).data(PredictionMarkRole).toInt() ==
                    static_cast<int>(wanted)) {
                    row = r;
                }
            }
            QVERIFY(row >= 0);
            column = 2; // the prediction
        } else {
            table = form->SelfCheckTabSheet->ConfusionGrid;
            column = 1;
        }
        if (selected) {
            table->selectionModel()->select(table->model()->index(row, column),
                                            QItemSelectionModel::ClearAndSelect);
        }
        // The tables of the pages that explain the score select as every list of the desktop
        // does, in the palette's own colours; the grids blend their own.
        const bool grid =
            page == QStringLiteral("Collection") || page == QStringLiteral("Calculation");
        const QPalette& palette = table->palette();
        const double needed =
            selected && !grid
                ? std::min(Readable, ContrastRatio(palette.color(QPalette::Highlight),
                                                   palette.color(QPalette::HighlightedText)))
                : Readable;
        const Painted painted = ReadPainted(Cell(table, row, column));
        QVERIFY2(painted.Contrast >= needed,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(painted.Ink.name(), painted.Ground.name())
                                .arg(painted.Contrast, 0, 'f', 2)));
        // The marks of every grid, the judged rows' and the confusion shades included, stay
        // light with dark text under a dark palette as under a light one.
        const QStringList marks{QStringLiteral("result"),      QStringLiteral("factor of 0"),
                                QStringLiteral("product"),     QStringLiteral("right row"),
                                QStringLiteral("wrong row"),   QStringLiteral("most cases"),
                                QStringLiteral("fewest cases")};
        if (!selected && marks.contains(place)) {
            QVERIFY2(
                Luminance(painted.Ground) > 0.3 && Luminance(painted.Ink) < 0.05,
                qPrintable(
                    QStringLiteral("%1 on %2").arg(painted.Ink.name(), painted.Ground.name())));
        }
    }

    // The reasons the import dialog gives beside its fields, in its colour for a fault, read on
    // the dialog's ground, also when the palette changes under an open dialog.
    void importReasonsRead_data() {
        QTest::addColumn<bool>("dark");
        QTest::newRow("light") << false;
        QTest::newRow("dark") << true;
    }
    void importReasonsRead() {
        QFETCH(bool, dark);
        const TableImport::TOpenedTable bytes(
            TableImport::TTableSource{"days.csv", "sky,wind,go\nclear,calm,p\nrain,,q\n"}, true);
        TableImport::TImportPlan plan;
        TableImport::TProblem problem;
        QVERIFY(TableImport::ProposePlan(bytes, {}, plan, problem));
        ImportDialog dialog(QStringLiteral("days.csv"), plan, {}, form.get());
        dialog.MissingAsValue->setChecked(true);
        dialog.MissingValue->setText(QStringLiteral("a // b"));
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        if (dark) {
            dialog.setPalette(DarkPalette());
        }
        QVERIFY(dialog.MissingValueReason->isVisible());
        const Painted painted = ReadPainted(dialog.MissingValueReason->grab().toImage());
        QVERIFY2(painted.Contrast >= Readable,
                 qPrintable(QStringLiteral("%1 on %2: %3")
                                .arg(painted.Ink.name(), painted.Ground.name())
                                .arg(painted.Contrast, 0, 'f', 2)));
        // Red, not the palette's own text colour.
        QVERIFY(painted.Ink.red() > painted.Ink.green() + 40);
    }
};

TESSARO_GUI_TEST_MAIN(ReadableColoursTest)
#include "readable_colours_test.moc"
