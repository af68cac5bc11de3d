#include "cell_style.h"

#include <QTest>

using namespace MainF;

Q_DECLARE_METATYPE(MainF::CellStyle)

namespace MainF {
// Lets a failed comparison show both styles.
char* toString(const CellStyle& style) {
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
        QTest::newRow("factor header ignores a weight of 0")
            << 1 << 0 << 4 << qint64(0) << WindowRegular;
        QTest::newRow("factor of weight 0") << 2 << 1 << 4 << qint64(0) << YellowRegular;
        QTest::newRow("factor of weight 1") << 1 << 1 << 4 << qint64(1) << WindowRegular;
        QTest::newRow("factor of weight 2") << 2 << 2 << 4 << qint64(2) << WindowRegular;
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
};

QTEST_APPLESS_MAIN(CellStyleTest)
#include "cell_style_test.moc"
