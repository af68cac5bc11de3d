/*
 * Checks the collection grid and the calculation grid as a view reads them: a short text of cases
 * is parsed, handed to a model, and the headers, cells, tooltips and weights that come back are
 * compared with literals. The calculation grid gets a score computed from the same collection, so
 * its expected factors can be counted by hand from the cases. Except in the test of the large
 * collection, a QAbstractItemModelTester is attached before the model is filled, so that broken
 * indexes or change signals fail the test on their own.
 */
#include "BayesU.h"
#include "calculation_grid_model.h"
#include "collection_grid_model.h"
#include "gui_test.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>

#include <string>

using namespace MainF;

namespace {

// One case with go and two with stay. Sky, sky and SKY differ only in letter case and fall
// together under the spelling that comes first; Storm and STORM do the same. Values are numbered
// from 0 as they first appear: clear 0 and rain 1, calm 0 and storm 1.
const char* const SkyWind = "{ go | stay }\n"
                            "Sky = Clear\n"
                            "sky = rain\n"
                            "wind = calm\n"
                            "wind = Storm\n"
                            "[Go]\n"
                            "sky = clear\n"
                            "wind = calm\n"
                            "[stay]\n"
                            "wind = calm\n"
                            "SKY = Rain\n"
                            "[stay]\n"
                            "sky = clear\n"
                            "wind = STORM\n";

// The collection as the window holds it.
std::shared_ptr<const BayesU::TLoadedCollection> Load(const std::string& text) {
    BayesU::TLoadResult load = BayesU::ReadCheckCount(text);
    // qFatal ends the test program, so callers can use the collection without a null check.
    if (!load.Collection) {
        qFatal("test collection does not load");
    }
    return load.Collection;
}

} // namespace

class GridModelsTest : public QObject {
    Q_OBJECT

  private slots:
    void collectionGridShowsCasesLowerCasedUnderNamesAsWritten() {
        CollectionGridModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCollection(Load(SkyWind));
        const QList<QStringList> expected{
            {"Entry", "Sky", "wind", "Result"},
            {"1", "clear", "calm", "go"},
            {"2", "rain", "calm", "stay"},
            {"3", "clear", "storm", "stay"},
        };
        QCOMPARE(GridDump(model), expected);
        // Compared as a whole, so a cell that also became editable or checkable would fail here.
        QCOMPARE(model.flags(model.index(0, 0)), Qt::ItemIsEnabled | Qt::ItemIsSelectable);
    }

    void collectionGridEmptiesWhenLetGoAndSaysSo() {
        CollectionGridModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setCollection(Load(SkyWind));
        // Attached after the first setCollection, so that only the reset caused by letting go is
        // counted.
        QSignalSpy resets(&model, &QAbstractItemModel::modelReset);
        model.setCollection(nullptr);
        QCOMPARE(resets.count(), 1);
        QCOMPARE(model.rowCount(), 0);
        QCOMPARE(model.columnCount(), 0);
        QVERIFY(!model.headerData(0, Qt::Horizontal).isValid());
    }

    void calculationGridCarriesTextsAndFactorWeights() {
        const auto collection = Load(SkyWind);
        // 'rain' never occurs with 'go': that factor has weight 0.
        const BayesU::TChosens chosens{{1, 2}, {0, 1}};
        // A chosen pair is a value's number and its weight: {1, 2} is rain with weight 2, {0, 1}
        // is calm with weight 1. Each factor is weight * matching cases / cases of the result, so
        // stay gets (2 * 1 / 2) * (1 * 1 / 2) = 0.5.
        auto score =
            BayesU::ScoreChoices(collection->Definitions, collection->KnowledgeBase, chosens, ".");
        QVERIFY(score);

        CalculationGridModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setScore(std::make_shared<const BayesU::TScore>(std::move(*score)),
                       QStringLiteral("."));
        const QList<QStringList> expected{
            {"Result", "Sky", "wind", "Probability"},
            {"go", "2 * 0 / 1", "1 * 1 / 1", "0"},
            {"stay", "2 * 1 / 2", "1 * 1 / 2", "0.5"},
        };
        QCOMPARE(GridDump(model), expected);

        const auto weight = [&model](int row, int column) {
            return model.index(row, column).data(CalculationGridModel::WeightRole);
        };
        // WeightRole gives the factor before its division: rain with stay has 2 * 1 = 2, although
        // the whole factor is 1.
        QCOMPARE(weight(0, 1), QVariant::fromValue<qint64>(0));
        QCOMPARE(weight(0, 2), QVariant::fromValue<qint64>(1));
        QCOMPARE(weight(1, 1), QVariant::fromValue<qint64>(2));
        QVERIFY2(!weight(0, 0).isValid(), "result names carry no weight");
        QVERIFY2(!weight(1, 3).isValid(), "products carry no weight");

        // Tooltips: a factor in short words, a product's share; none on a result's name.
        const auto tip = [&model](int row, int column) {
            return model.index(row, column).data(Qt::ToolTipRole);
        };
        QCOMPARE(tip(0, 1).toString(), QStringLiteral("Sky = rain never occurs with result go"));
        QCOMPARE(tip(1, 1).toString(),
                 QStringLiteral("Sky = rain in 1 of the 2 cases with result stay"));
        // The products are 0 and 0.5, so their shares of the sum 0.5 are 0 and 100 percent.
        QCOMPARE(tip(0, 3).toString(), QStringLiteral("0.0 % of the sum of the products"));
        QCOMPARE(tip(1, 3).toString(), QStringLiteral("100.0 % of the sum of the products"));
        QVERIFY(!tip(0, 0).isValid());
    }

    void calculationGridStartsEmpty() {
        CalculationGridModel model;
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // A dump begins with the header row even without columns, so an empty model gives one
        // empty row, not an empty list.
        QCOMPARE(GridDump(model), QList<QStringList>{QStringList{}});
    }

    void collectionGridNumbersEveryCaseOfALargeCollection() {
        std::string text = SkyWind;
        // SkyWind already holds three cases, so counting from 3 makes the total exactly 200000.
        for (int c = 3; c < 200000; ++c) {
            text += "[stay]\nsky = clear\nwind = STORM\n";
        }
        CollectionGridModel model;
        model.setCollection(Load(text));
        QCOMPARE(model.rowCount(), 200000);
        QCOMPARE(model.index(199999, 0).data().toString(), QStringLiteral("200000"));
        QCOMPARE(model.index(199999, 3).data().toString(), QStringLiteral("stay"));
    }
};

// The moc output is included after the class because a Q_OBJECT class defined in a .cpp file needs
// its meta-object code in the same translation unit.
TESSARO_GUI_TEST_MAIN(GridModelsTest)
#include "grid_models_test.moc"
