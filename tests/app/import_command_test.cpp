#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"

#include <QAction>
#include <QFile>
#include <QTabWidget>
#include <QTemporaryDir>

#include <memory>

using namespace MainF;

namespace {

const QByteArray Days = "sky,wind,go\n"
                        "clear,calm,go\n"
                        "rain,calm,stay\n"
                        "rain,,stay\n"
                        "clear,storm,stay\n";

const QList<QStringList> DaysGrid{
    {"Entry", "sky", "wind", "Result"},
    {"1", "clear", "calm", "go"},
    {"2", "rain", "calm", "stay"},
    {"3", "clear", "storm", "stay"},
};

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// File > Import Table, answered through the dialogs seam.
class ImportCommandTest : public WindowTest {
    Q_OBJECT

    void Import(const QString& table, const QString& saveAs) {
        dialogs->TableAnswers << table;
        dialogs->SaveAnswers << saveAs;
        form->FileMenuItem->ImportTableMenuItem->trigger();
    }

  private slots:
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void importSavesTheCollectionAndLoadsItAsIfOpened() {
        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        const QString saved = folder->filePath(QStringLiteral("weather.tessaro"));
        Import(table, saved);

        // The import dialog came first, on the table's own columns, and was accepted as it was.
        QCOMPARE(dialogs->ProposedPlans.size(), 1);
        QCOMPARE(dialogs->ProposedPlans[0].Columns.size(), std::size_t{3});
        QCOMPARE(dialogs->SuggestedSaves, QStringList{folder->filePath("days.tessaro")});
        QVERIFY(ReadAll(saved).startsWith("// days.csv, imported by tessaro-import: 3 cases"));
        QVERIFY(form->Loaded());
        QVERIFY(form->PageControl->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [weather]"));
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionGridData), DaysGrid);
        // File > Load Collection offers the saved file next.
        QCOMPARE(dialogs->Remembered, QStringList{saved});
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Kind, QStringLiteral("information"));
        QCOMPARE(dialogs->Messages[0].Text,
                 QStringLiteral("1 row with a missing value was left out."));
    }

    void arffTableWithTheExampleBinsItsIntegerColumn() {
        // The example's day is an integer attribute: it comes in as intervals of days.
        const QString saved = folder->filePath(QStringLiteral("p.tessaro"));
        Import(ExamplePath(QStringLiteral("play-tennis.arff")), saved);
        QVERIFY(form->Loaded());
        QVERIFY(ReadAll(saved).contains("day = < 6\nday = 6 to < 10\nday = 10 or more\n"));
    }

    // The table's name in the message is quoted as any text is.
    void aRefusedTableIsNamedWithItsOddCharactersEscaped() {
        Import(WriteFile(QStringLiteral("a\tb.csv"), "sky,go\nclear,go\nrain\n"),
               folder->filePath(QStringLiteral("t.tessaro")));
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Text,
                 QStringLiteral("The table \"a\\tb.csv\" cannot be imported as a collection."));
    }

    void refusedTableLeavesTheLoadedCollectionAndAsksNothingMore() {
        Import(WriteFile(QStringLiteral("days.csv"), Days), folder->filePath("a.tessaro"));
        QVERIFY(form->Loaded());
        dialogs->Messages.clear();

        const QString ragged = WriteFile(QStringLiteral("ragged.csv"), "sky,go\nclear,go\nrain\n");
        Import(ragged, folder->filePath(QStringLiteral("b.tessaro")));
        // Refused before the import dialog opens.
        QCOMPARE(dialogs->ProposedPlans.size(), 1);
        QCOMPARE(dialogs->SuggestedSaves.size(), 1);
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Kind, QStringLiteral("error"));
        QCOMPARE(dialogs->Messages[0].Detail,
                 QStringLiteral("ragged.csv:3: 1 field, but the header has 2 columns"));
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("b.tessaro"))));
        QVERIFY(form->Loaded());
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionGridData), DaysGrid);
    }

    void cancelWritesAndLoadsNothing() {
        dialogs->TableAnswers << QString();
        form->FileMenuItem->ImportTableMenuItem->trigger();
        QCOMPARE(dialogs->SuggestedSaves, QStringList());

        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        Import(table, QString());
        QCOMPARE(dialogs->SuggestedSaves.size(), 1);
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("days.tessaro"))));
        QVERIFY(!form->Loaded());
        QVERIFY(dialogs->Messages.isEmpty());
    }

    void saveOverTheTableIsRefused() {
        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        Import(table, table);
        QCOMPARE(ReadAll(table), Days);
        QVERIFY(!form->Loaded());
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Text,
                 QStringLiteral("The collection cannot replace the table it comes from."));
    }

    void unreadableTableIsReportedWithItsPathAndReason() {
        const QString missing = folder->filePath(QStringLiteral("missing.csv"));
        Import(missing, folder->filePath(QStringLiteral("m.tessaro")));
        QVERIFY(!form->Loaded());
        QVERIFY(!form->PageControl->isVisible());
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Caption, QStringLiteral("Tessaro"));
        QCOMPARE(dialogs->Messages[0].Text,
                 missing + QStringLiteral(": No such file or directory"));
    }
};

TESSARO_GUI_TEST_MAIN(ImportCommandTest)
#include "import_command_test.moc"
