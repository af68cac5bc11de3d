/*
 * Drives the window's Import Table command from the menu action to the written collection, and
 * checks what a person would see on the way. A test queues its file dialog answers in the shared
 * `dialogs` seam, triggers the action and, once that returns, compares what the seam recorded
 * (plans, suggested saves, messages, progress texts) with the form's state and the files on disk.
 * A hook in OnImportDialog works the import dialog while it is open, and its return value accepts
 * or cancels it. Answers and hooks must therefore be in place before the trigger.
 */
#include "collection_grid_model.h"
#include "gui_test.h"
#include "import_command.h"
#include "import_dialog.h"
#include "main_form.h"

#include <QAction>
#include <QComboBox>
#include <QFile>
#include <QSpinBox>
#include <QTabWidget>
#include <QTemporaryDir>

#include <cstdint>
#include <memory>

using namespace MainF;

namespace {

// Four cases under a header whose last column, "go", is the result. The third row has an empty
// wind, so that cell decides whether a collection holds all four cases, and the grid below expects
// "missing" in its place.
const QByteArray Days = "sky,wind,go\n"
                        "clear,calm,go\n"
                        "rain,calm,stay\n"
                        "rain,,stay\n"
                        "clear,storm,stay\n";

// The missing wind is a value of its own.
const QList<QStringList> DaysGrid{
    {"Entry", "sky", "wind", "Result"}, {"1", "clear", "calm", "go"},
    {"2", "rain", "calm", "stay"},      {"3", "rain", "missing", "stay"},
    {"4", "clear", "storm", "stay"},
};

// A table just past the size that is read under a progress box.
QByteArray LargeTable() {
    // Rows are added until the size is above kProgressBytes, so the table passes the limit by less
    // than one row and stays as small as the progress box allows. Equal sky and wind give equal
    // results here: both "clear,calm" rows say "go".
    QByteArray table = "sky,wind,go\n";
    const char* const rows[] = {"clear,calm,go\n", "rain,calm,stay\n", "clear,storm,stay\n",
                                "rain,storm,stay\n", "clear,calm,go\n"};
    for (std::size_t i = 0; static_cast<std::uint64_t>(table.size()) <= kProgressBytes; ++i) {
        table += rows[i % 5];
    }
    return table;
}

} // namespace

// File > Import Table, answered through the dialogs seam.
class ImportCommandTest : public WindowTest {
    Q_OBJECT

    void Import(const QString& table, const QString& saveAs) {
        // The answers are queued first because the command runs to its end inside trigger(), and
        // the tests look at the outcome right after it. An empty string as an answer stands for
        // Cancel in that file dialog.
        dialogs->TableAnswers << table;
        dialogs->SaveAnswers << saveAs;
        form->FileMenuItem->ImportTableMenuItem->trigger();
    }

  private slots:
    // Qt Test runs init() before each test function and each of its data rows, and skips the test
    // when the QVERIFY fails. The exact counts in the tests rely on records that start empty with
    // the new window.
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    void importSavesTheCollectionAndLoadsItAsIfOpened() {
        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        const QString saved = folder->filePath(QStringLiteral("weather.tessaro"));
        Import(table, saved);

        // The import dialog came first, on the table's own columns, and was accepted as it was.
        QCOMPARE(dialogs->ProposedPlans.size(), 1);
        QCOMPARE(dialogs->ProposedPlans[0].Columns.size(), std::size_t{3});
        // The suggestion is made from the table's folder and base name: "days.csv" gives
        // "days.tessaro". The window title further down follows the file the person chose,
        // "weather", and not this suggestion.
        QCOMPARE(dialogs->SuggestedSaves, QStringList{folder->filePath("days.tessaro")});
        QVERIFY(ReadTestFile(saved).startsWith("// days.csv, imported by tessaro-import: 4 cases"));
        QVERIFY(form->Loaded());
        QVERIFY(form->PageControl->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [weather]"));
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionGridData), DaysGrid);
        // File > Load Collection offers the saved file next.
        QCOMPARE(dialogs->Remembered, QStringList{saved});
        // The missing wind became a value: nothing left out, nothing to tell.
        QCOMPARE(dialogs->Messages.size(), 0);
        // A small table is read without a progress box.
        QCOMPARE(dialogs->ProgressTexts, QStringList());
    }

    void largeTableIsReadAndImportedUnderAProgressBox() {
        const QString saved = folder->filePath(QStringLiteral("big.tessaro"));
        Import(WriteFile(QStringLiteral("big.csv"), LargeTable()), saved);
        // The order matters: the first box belongs to reading, before the import dialog, and the
        // second to the import after the save was answered. The number of reports is checked as a
        // lower bound, since it is not fixed here.
        QCOMPARE(dialogs->ProgressTexts, (QStringList{QStringLiteral("Reading big.csv…"),
                                                      QStringLiteral("Importing big.csv…")}));
        QVERIFY(dialogs->ProgressReports >= 2);
        QVERIFY(form->Loaded());
        // The case count is left out of the comparison, because the number of rows follows from
        // kProgressBytes.
        QVERIFY(ReadTestFile(saved).startsWith("// big.csv, imported by tessaro-import: "));
        QCOMPARE(dialogs->Messages.size(), 0);
    }

    // Cancel is no refusal: nothing is said, asked, written or loaded, and a file already
    // where the collection would go stays as it was.
    void cancelUnderTheProgressBoxLeavesEverythingAsItWas() {
        const QString table = WriteFile(QStringLiteral("big.csv"), LargeTable());
        const QString saved = WriteFile(QStringLiteral("big.tessaro"), "before\n");

        // The first report of all comes while the table is read, so the command ends before the
        // import dialog. That is why one progress text and no plan are expected, and why the save
        // answer stays unused.
        dialogs->CancelAtReport = 1;
        Import(table, saved);
        QCOMPARE(dialogs->ProgressTexts, QStringList{QStringLiteral("Reading big.csv…")});
        QCOMPARE(dialogs->ProposedPlans.size(), 0);
        QCOMPARE(dialogs->SuggestedSaves.size(), 0);

        // Once more, cancelled while the collection is written.
        dialogs->TableAnswers.clear();
        // The save answer of the cancelled run was not taken. Left in place, it would come ahead
        // of the one queued by the next Import.
        dialogs->SaveAnswers.clear();
        dialogs->ProgressTexts.clear();
        // Zero turns the cancel off, so the second reading gets through to the import dialog.
        dialogs->CancelAtReport = 0;
        // The dialog comes back after the cancel, with its choices; Cancel there ends it.
        dialogs->OnImportDialog = [this](ImportDialog&) {
            // The count is 0 at the first opening for a table and no longer 0 when the dialog
            // returns after the cancel. The hook accepts the first and cancels the second;
            // accepting both would start the import again.
            if (dialogs->ImportDialogsForTable != 0) {
                return false;
            }
            // ProgressReports goes on counting over both runs, so the cancel is set relative to
            // it. If 5 reports were made by now, report 6 is cancelled, which is the first one
            // after the dialog and so belongs to the writing.
            dialogs->CancelAtReport = dialogs->ProgressReports + 1;
            return true;
        };
        Import(table, saved);
        QCOMPARE(dialogs->ProgressTexts, (QStringList{QStringLiteral("Reading big.csv…"),
                                                      QStringLiteral("Importing big.csv…")}));
        // The first run proposed nothing, so both plans come from the second: one for the opening,
        // one for the return after the cancel.
        QCOMPARE(dialogs->ProposedPlans.size(), 2);
        // Shows that the report to be cancelled was reached; otherwise the unchanged file below
        // would prove nothing about a cancel.
        QVERIFY(dialogs->ProgressReports >= dialogs->CancelAtReport);
        QCOMPARE(ReadTestFile(saved), QByteArray("before\n"));
        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(!form->Loaded());
    }

    // What the import remarks is said in the window's words, never with the command line's
    // options.
    void remarksAreToldInTheWindowsWords_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<bool>("keepFirstColumn");
        QTest::addColumn<QString>("told");

        QByteArray numbered = "id,sky,go\n";
        for (int i = 1; i <= 12; ++i) {
            // Twelve rows with ids n1 to n12, none repeated. The sky decides the result (every
            // third row is "rain,stay"), so the id is the one column there is something to remark
            // on.
            numbered += "n" + QByteArray::number(i) + (i % 3 == 0 ? ",rain,stay\n" : ",clear,go\n");
        }
        QTest::newRow("a column of a value per row, kept")
            << "numbered.csv" << numbered << true
            << "Every row has a value of its own in column \"id\", which tells nothing about the "
               "results; import it again with the column left out.";
        QByteArray coded = "sky,code\n";
        for (int i = 0; i < 12; ++i) {
            // i % 11 gives x0 to x10 and then x0 again for the twelfth row: 11 results for 12
            // cases, as the message says.
            coded += (i % 2 == 0 ? "clear,x" : "rain,x") + QByteArray::number(i % 11) + "\n";
        }
        QTest::newRow("most results of their own")
            << "coded.csv" << coded << false
            << "Column \"code\" gives 11 results for 12 cases: most cases have a result of their "
               "own; another column may hold the results.";
        // The last row lacks its result. Unlike a missing wind, which becomes a value, a missing
        // result takes the whole row out, although the dialog is accepted as proposed.
        QTest::newRow("a row without a result")
            << "r.csv" << QByteArray("sky,go\nclear,go\nrain,stay\nrain,\n") << false
            << "1 row without a result was left out.";
        QTest::newRow("a declared result without rows")
            << "d.arff"
            << QByteArray("@relation r\n@attribute sky {clear, rain}\n"
                          "@attribute go {yes, no, maybe}\n@data\nclear,yes\nrain,no\n")
            << false
            << "The declared result \"maybe\" has no row and is left out: a result without "
               "cases would score above every other.";
    }
    void remarksAreToldInTheWindowsWords() {
        QFETCH(QString, name);
        QFETCH(QByteArray, table);
        QFETCH(bool, keepFirstColumn);
        QFETCH(QString, told);
        if (keepFirstColumn) {
            dialogs->OnImportDialog = [](ImportDialog& dialog) {
                // The combo box index is the RoleEntry value, so the entries must stay in the
                // order of the enum. The role is set by hand because a column with a value per row
                // is to be kept here.
                dialog.Columns[0].Role->setCurrentIndex(static_cast<int>(RoleEntry::ValueSet));
                return true;
            };
        }
        Import(WriteFile(name, table), folder->filePath(QStringLiteral("r.tessaro")));
        QVERIFY(form->Loaded());
        // Exactly one message: a second remark about the same table would fail the row, so each
        // table is made to give rise to one remark only.
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Kind, QStringLiteral("information"));
        QCOMPARE(dialogs->Messages[0].Text, told);
    }

    void arffTableWithTheExampleCutsItsIntegerColumnByTheResults() {
        // The example's day is an integer attribute, cut where the results change: they do not
        // change with the day enough, so it is left out, and the window says so.
        const QString saved = folder->filePath(QStringLiteral("p.tessaro"));
        Import(ExamplePath(QStringLiteral("play-tennis.arff")), saved);
        QVERIFY(form->Loaded());
        // A collection defines a value as "name = value", so the absence of "day =" means that the
        // column brought in no value at all.
        QVERIFY(!ReadTestFile(saved).contains("day ="));
        QCOMPARE(dialogs->Messages.size(), 1);
        QVERIFY(dialogs->Messages[0].Text.startsWith(QStringLiteral("Column \"day\" is left out")));

        // Binned by frequency, it comes in as intervals of days.
        dialogs->Messages.clear();
        dialogs->OnImportDialog = [](ImportDialog& dialog) {
            dialog.Columns[0].Binning->setCurrentIndex(
                static_cast<int>(BinningEntry::EqualFrequency));
            return true;
        };
        Import(ExamplePath(QStringLiteral("play-tennis.arff")), saved);
        // The cut points are 6 and 10, and a cut point belongs to the interval above it: day 5 is
        // in "< 6", day 6 in "6 to < 10" and day 10 in "10 or more".
        QVERIFY(ReadTestFile(saved).contains("day = < 6\nday = 6 to < 10\nday = 10 or more\n"));
    }

    // Chosen again after another binning, the cut points by the results are made where the
    // results change: here once, between 3 and 6.
    void cutPointsByTheResultsChosenInTheDialog() {
        const QByteArray table = "size,go\n1,yes\n2,yes\n3,yes\n6,no\n7,no\n8,no\n";
        dialogs->OnImportDialog = [](ImportDialog& dialog) {
            dialog.Columns[0].Binning->setCurrentIndex(
                static_cast<int>(BinningEntry::EqualFrequency));
            // The hook checks the plan as well as the widgets, since the plan is what gets
            // imported. Returning false cancels the dialog, so a failed check shows up below as a
            // form that is not loaded.
            if (dialog.Plan().Columns[0].Binning.Kind != TableImport::TBinKind::EqualFrequency ||
                !dialog.Columns[0].Bins->isEnabled()) {
                return false;
            }
            dialog.Columns[0].Binning->setCurrentIndex(static_cast<int>(BinningEntry::Entropy));
            return dialog.Plan().Columns[0].Binning.Kind == TableImport::TBinKind::Entropy &&
                   !dialog.Columns[0].Bins->isEnabled();
        };
        const QString saved = folder->filePath(QStringLiteral("sizes.tessaro"));
        Import(WriteFile(QStringLiteral("sizes.csv"), table), saved);
        QVERIFY(form->Loaded());
        // The cut at 5 lies in the gap between 3 and 6. Sizes 1, 2 and 3, all "yes", fall below
        // it, and 6, 7 and 8, all "no", at or above it.
        QVERIFY(ReadTestFile(saved).contains("size = < 5\nsize = 5 or more\n"));
    }

    // The table's name in the message is quoted as any text is.
    void aRefusedTableIsNamedWithItsOddCharactersEscaped() {
        // The name holds a real tab, while the message is expected to show a backslash and a "t".
        // The table is refused because its last row has one field under two columns.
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

    // Bytes that are no text are refused before the import dialog, whatever their name.
    void aTableThatIsNoTextIsRefusedBeforeTheDialog() {
        // The length is given because the bytes hold NULs, at which a plain C string would end.
        // The literal is split after \x7F because the E would otherwise be read as one more hex
        // digit. Seven bytes stand before the first NUL, so the message counts it as byte 8.
        const QString binary =
            WriteFile(QStringLiteral("binary.csv"), QByteArray("\x7F"
                                                               "ELF\x02\x01\x01\0\0\0a,b\n",
                                                               14));
        Import(binary, folder->filePath(QStringLiteral("b.tessaro")));
        QCOMPARE(dialogs->ProposedPlans.size(), 0);
        QCOMPARE(dialogs->SuggestedSaves.size(), 0);
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Detail,
                 QStringLiteral("binary.csv: it is no text table: byte 8 is a NUL, as in a "
                                "program or a picture"));
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("b.tessaro"))));
    }

    void cancelWritesAndLoadsNothing() {
        dialogs->TableAnswers << QString();
        // Triggered directly and not through Import, so no save answer is queued for a run that
        // ends at the first file dialog.
        form->FileMenuItem->ImportTableMenuItem->trigger();
        QCOMPARE(dialogs->SuggestedSaves, QStringList());

        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        Import(table, QString());
        // This time the command got as far as asking where to save and was cancelled there. The
        // suggested file must not exist either, so nothing is written ahead of the answer.
        QCOMPARE(dialogs->SuggestedSaves.size(), 1);
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("days.tessaro"))));
        QVERIFY(!form->Loaded());
        QVERIFY(dialogs->Messages.isEmpty());
    }

    void saveOverTheTableIsRefused() {
        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        Import(table, table);
        // The whole content is compared, so even a table that was emptied or partly overwritten
        // before the refusal would be noticed.
        QCOMPARE(ReadTestFile(table), Days);
        QVERIFY(!form->Loaded());
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages[0].Text,
                 QStringLiteral("The collection cannot replace the table it comes from."));
        // The dialog came back for another place; Cancel there ended the command.
        QCOMPARE(dialogs->ProposedPlans.size(), 2);
    }

    void unreadableTableIsReportedWithItsPathAndReason() {
        // The path is made but no file is written there, so opening it fails with the system's own
        // reason, which the message repeats after the full path.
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

// Supplies main() for this test class. The class has Q_OBJECT and lives in a source file, so its
// moc output is included after it.
TESSARO_GUI_TEST_MAIN(ImportCommandTest)
#include "import_command_test.moc"
