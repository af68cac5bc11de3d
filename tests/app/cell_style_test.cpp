/*
 * Checks the functions that choose and blend the grids' cell colours, without opening a window. Qt
 * Test runs a _data slot first and then calls the slot of the same name once for each row, where
 * QFETCH reads the columns by the names given to addColumn. The expected cell styles are spelled
 * out as constants here, so a changed colour in the tested code shows up as a failed comparison.
 * The checks of selected cells run under a light palette built here and under DarkPalette.
 */
#include "cell_style.h"
#include "gui_test.h"
#include "palette_colours.h"

#include <QPalette>
#include <QTest>

using namespace MainF;

// addColumn and QFETCH look the type up as a metatype; the macro has to stand outside any
// namespace.
Q_DECLARE_METATYPE(MainF::CellStyle)

namespace MainF {
// Lets a failed comparison show both styles.
char* toString(const CellStyle& style) {
    // Qt Test finds this overload through the argument's namespace and frees the result with
    // delete[], so it has to be a qstrdup copy and not a pointer into the temporary QByteArray.
    return qstrdup(QByteArray("{system " + QByteArray::number(int(style.System)) + ", rgb " +
                              QByteArray::number(style.Colour.Red) + "," +
                              QByteArray::number(style.Colour.Green) + "," +
                              QByteArray::number(style.Colour.Blue) +
                              (style.Bold ? ", bold}" : ", regular}"))
                       .constData());
}
} // namespace MainF

namespace {

const CellStyle ButtonFaceBold{SystemColour::ButtonFace, {}, true};
const CellStyle WindowRegular{SystemColour::Window, {}, false};
const CellStyle RedBold{SystemColour::None, {255, 180, 180}, true};
const CellStyle GreenBold{SystemColour::None, {180, 255, 180}, true};
const CellStyle YellowRegular{SystemColour::None, {255, 255, 180}, false};

QColor Colour(Rgb rgb) {
    return {rgb.Red, rgb.Green, rgb.Blue};
}

// Qt's own light palette, beside the dark desktop's the window is checked under.
QPalette LightPalette() {
    // The constructor works out the other roles from this grey, which also becomes Button and
    // Window; the calls below then set three of them outright.
    QPalette light(QColor(239, 239, 239));
    light.setColor(QPalette::Base, Qt::white);
    light.setColor(QPalette::Text, Qt::black);
    light.setColor(QPalette::Highlight, QColor(48, 140, 198));
    return light;
}

} // namespace

class CellStyleTest : public QObject {
    Q_OBJECT

  private slots:
    void collectionGrid_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<CellStyle>("expected");
        QTest::newRow("case number column") << 0 << 4 << ButtonFaceBold;
        QTest::newRow("first value set") << 1 << 4 << WindowRegular;
        QTest::newRow("last value set") << 2 << 4 << WindowRegular;
        QTest::newRow("result column") << 3 << 4 << RedBold;
        // Column 0 of 1 is both first and last, so this row settles which of the two rules wins.
        QTest::newRow("first column wins over last in a one-column grid")
            << 0 << 1 << ButtonFaceBold;
    }
    void collectionGrid() {
        QFETCH(int, column);
        QFETCH(int, columnCount);
        QFETCH(CellStyle, expected);
        QCOMPARE(CollectionCellStyle(column, columnCount), expected);
    }

    void calculationGrid_data() {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("columnCount");
        QTest::addColumn<qint64>("weight"); // -1: the cell carries no weight
        QTest::addColumn<CellStyle>("expected");
        QTest::newRow("Result header") << 0 << 0 << 4 << qint64(-1) << RedBold;
        QTest::newRow("result name") << 0 << 2 << 4 << qint64(-1) << RedBold;
        QTest::newRow("Probability header") << 3 << 0 << 4 << qint64(-1) << GreenBold;
        QTest::newRow("product") << 3 << 1 << 4 << qint64(-1) << GreenBold;
        QTest::newRow("factor header is plain") << 1 << 0 << 4 << qint64(-1) << WindowRegular;
        // With 4 columns the factors are columns 1 and 2. Row 0 is their header, so a weight of 0
        // there must not bring the yellow that it brings in row 1.
        QTest::newRow("factor header ignores a weight of 0")
            << 1 << 0 << 4 << qint64(0) << WindowRegular;
        QTest::newRow("factor of weight 0") << 2 << 1 << 4 << qint64(0) << YellowRegular;
        QTest::newRow("factor of weight 1") << 1 << 1 << 4 << qint64(1) << WindowRegular;
        QTest::newRow("factor of weight 2") << 2 << 2 << 4 << qint64(2) << WindowRegular;
        // With 2 columns there is no factor between the result names and the product, so column 1
        // is already the last and is green.
        QTest::newRow("no rated value set: product column")
            << 1 << 1 << 2 << qint64(-1) << GreenBold;
    }
    void calculationGrid() {
        QFETCH(int, column);
        QFETCH(int, row);
        QFETCH(int, columnCount);
        QFETCH(qint64, weight);
        QFETCH(CellStyle, expected);
        const std::optional<std::int64_t> known =
            weight < 0 ? std::nullopt : std::optional<std::int64_t>(weight);
        QCOMPARE(CalculationCellStyle(column, row, columnCount, known), expected);
    }

    void mixedColours_data() {
        QTest::addColumn<QColor>("base");
        QTest::addColumn<QColor>("tint");
        QTest::addColumn<double>("amount");
        QTest::addColumn<QColor>("expected");
        QTest::newRow("none of the tint")
            << QColor(10, 20, 30) << QColor(250, 0, 0) << 0.0 << QColor(10, 20, 30);
        QTest::newRow("all of it")
            << QColor(10, 20, 30) << QColor(250, 0, 0) << 1.0 << QColor(250, 0, 0);
        // The halves 127.5, 50.5 and 1.5 go up to 128, 51 and 2; cutting off the fraction would
        // give 127, 50 and 1.
        QTest::newRow("half, rounded")
            << QColor(0, 0, 0) << QColor(255, 101, 3) << 0.5 << QColor(128, 51, 2);
        // Without a limit, 1.5 would give 9 * 1.5 = 13.5 in each channel instead of 9.
        QTest::newRow("more than all is all")
            << QColor(0, 0, 0) << QColor(9, 9, 9) << 1.5 << QColor(9, 9, 9);
    }
    void mixedColours() {
        QFETCH(QColor, base);
        QFETCH(QColor, tint);
        QFETCH(double, amount);
        QFETCH(QColor, expected);
        QCOMPARE(Mixed(base, tint, amount), expected);
    }

    // Text on the grids' own colours, selected or not, and on the palettes' colours.
    void contrastingText_data() {
        QTest::addColumn<QColor>("background");
        QTest::addColumn<QColor>("text");
        const QColor black(Qt::black);
        const QColor white(Qt::white);
        QTest::newRow("light red") << Colour(LightRed) << black;
        QTest::newRow("light green") << Colour(LightGreen) << black;
        QTest::newRow("light yellow") << Colour(LightYellow) << black;
        // Two palettes times three colours give six rows, such as "selected light red, dark
        // palette". All six expect black, so selecting must not darken these cells enough to turn
        // their text white.
        for (const auto& [name, palette] :
             {std::pair{"light", LightPalette()}, std::pair{"dark", DarkPalette()}}) {
            for (const auto& [grid, rgb] :
                 {std::pair{"red", LightRed}, std::pair{"green", LightGreen},
                  std::pair{"yellow", LightYellow}}) {
                QTest::addRow("selected light %s, %s palette", grid, name)
                    << SelectedCellColour(Colour(rgb), palette) << black;
            }
        }
        QTest::newRow("dark window") << QColor(53, 53, 53) << white;
        QTest::newRow("dark base selected")
            << SelectedCellColour(QColor(35, 35, 35), DarkPalette()) << white;
        QTest::newRow("light base selected")
            << SelectedCellColour(Qt::white, LightPalette()) << black;
        QTest::newRow("pure blue") << QColor(0, 0, 255) << white;
        // The two greys fix the switch from white to black text between 116 and 119, so a
        // threshold that drifts past either one fails.
        QTest::newRow("mid grey, just above the even point") << QColor(119, 119, 119) << black;
        QTest::newRow("mid grey, just below it") << QColor(116, 116, 116) << white;
    }
    void contrastingText() {
        QFETCH(QColor, background);
        QFETCH(QColor, text);
        QCOMPARE(ContrastingText(background), text);
    }

    // A selected cell stays its own colour, told apart from the same cell unselected and from
    // every other colour of the grids, selected or not.
    void selectedCellsStayTheirOwnColour_data() {
        QTest::addColumn<QPalette>("palette");
        QTest::newRow("light palette") << LightPalette();
        QTest::newRow("dark palette") << DarkPalette();
    }
    void selectedCellsStayTheirOwnColour() {
        QFETCH(QPalette, palette);
        const QList<QColor> own{Colour(LightRed), Colour(LightGreen), Colour(LightYellow),
                                palette.color(QPalette::Base), palette.color(QPalette::Button)};
        // Starts with the five unselected colours and gains a selected one per turn, so the fifth
        // selected colour is checked against nine entries.
        QList<QColor> all = own;
        for (const QColor& colour : own) {
            const QColor selected = SelectedCellColour(colour, palette);
            QVERIFY2(!all.contains(selected), qPrintable(selected.name()));
            all << selected;
            // Nearer to its own colour than to the highlight.
            const auto distance = [](const QColor& a, const QColor& b) {
                return std::abs(a.red() - b.red()) + std::abs(a.green() - b.green()) +
                       std::abs(a.blue() - b.blue());
            };
            // The distance adds up the channel differences. White, the light palette's base, and
            // its highlight are 207 + 115 + 57 = 379 apart, so a straight blend has to stay less
            // than 189.5 from white; halfway would already fail.
            QVERIFY(distance(selected, colour) <
                    distance(selected, palette.color(QPalette::Highlight)));
        }
    }
};

// QTEST_APPLESS_MAIN without the source path it records, which names the checkout's own
// folder and so would keep the compiler cache from serving another checkout.
int main(int argc, char* argv[]) {
    // No application object exists here, so the tests can use colours and palettes but no widgets.
    CellStyleTest test;
    return QTest::qExec(&test, argc, argv);
}
#include "cell_style_test.moc"
