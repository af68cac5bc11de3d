#include "gui_test.h"
#include "import_dialog.h"
#include "self_check_page.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableView>

#include <vector>

using namespace MainF;
using TableImport::TBinKind;
using TableImport::TColumnRole;

Q_DECLARE_METATYPE(std::vector<RoleEntry>)
Q_DECLARE_METATYPE(std::vector<BinningEntry>)

namespace {

// One row misses its wind.
const QByteArray Days = "sky,wind,go\n"
                        "clear,calm,go\n"
                        "rain,calm,stay\n"
                        "rain,,stay\n"
                        "clear,storm,stay\n";

QByteArray ReadAll(const QString& path) {
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool OkEnabled(const ImportDialog& dialog) {
    return dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

void ChooseRole(ImportDialog& dialog, std::size_t column, RoleEntry role) {
    dialog.Columns[column].Role->setCurrentIndex(static_cast<int>(role));
}

} // namespace

// The import dialog: what it proposes, what a change does to the counts and to OK, and the
// import by its choices, answered through the dialogs seam.
class ImportDialogTest : public WindowTest {
    Q_OBJECT

    void Import(const QString& table, const QString& saveAs) {
        dialogs->TableAnswers << table;
        dialogs->SaveAnswers << saveAs;
        form->FileMenuItem->ImportTableMenuItem->trigger();
    }

  private slots:
    void init() { QVERIFY(OpenWindow()); }
    void cleanup() { CloseWindow(); }

    // The shipped tables: the CSV's numbering column is left out, the ARFF's declared
    // integers are binned; the last column is the result; the counts and OK are ready.
    void defaultsOnTheExamples_data() {
        QTest::addColumn<QString>("example");
        QTest::addColumn<std::vector<RoleEntry>>("roles");
        QTest::addColumn<std::vector<BinningEntry>>("binnings");
        QTest::addColumn<QString>("whyDay");
        // What the window tells after the import.
        QTest::addColumn<QString>("told");
        // Whether the collection has the day.
        QTest::addColumn<bool>("dayKept");
        using R = RoleEntry;
        using B = BinningEntry;
        QTest::newRow("csv") << QStringLiteral("play-tennis.csv")
                             << std::vector{R::LeftOut,  R::ValueSet, R::ValueSet,
                                            R::ValueSet, R::ValueSet, R::Result}
                             << std::vector{B::Entropy, B::None, B::None, B::None, B::None, B::None}
                             << QStringLiteral("every row has a value of its own") << QString()
                             << false;
        QTest::newRow("arff") << QStringLiteral("play-tennis.arff")
                              << std::vector{R::ValueSet, R::ValueSet, R::ValueSet,
                                             R::ValueSet, R::ValueSet, R::Result}
                              << std::vector{B::Entropy, B::None, B::None,
                                             B::None,    B::None, B::None}
                              << QString()
                              << QStringLiteral("Column \"day\" is left out: the results do not "
                                                "change with its numbers enough to cut them, so "
                                                "it tells nothing about them.")
                              << false;
    }
    void defaultsOnTheExamples() {
        QFETCH(QString, example);
        QFETCH(std::vector<RoleEntry>, roles);
        QFETCH(std::vector<BinningEntry>, binnings);
        QFETCH(QString, whyDay);
        QFETCH(QString, told);
        QFETCH(bool, dayKept);
        bool seen = false;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            seen = true;
            QStringList names;
            std::vector<RoleEntry> shownRoles;
            std::vector<BinningEntry> shownBinnings;
            for (const ImportDialog::ColumnControls& column : dialog.Columns) {
                names << column.Name->text();
                shownRoles.push_back(static_cast<RoleEntry>(column.Role->currentIndex()));
                shownBinnings.push_back(static_cast<BinningEntry>(column.Binning->currentIndex()));
                // Each column's name takes the keyboard to its role.
                if (column.Name->buddy() != column.Role) {
                    return false;
                }
            }
            if (names != QStringList{"day", "outlook", "temperature", "humidity", "wind", "play"} ||
                shownRoles != roles || shownBinnings != binnings ||
                dialog.Columns[0].Why->text() != whyDay) {
                qWarning() << names << dialog.Columns[0].Why->text();
                return false;
            }
            // Only the number column's binning can be chosen, and only while it is imported.
            for (std::size_t i = 0; i < dialog.Columns.size(); ++i) {
                if (dialog.Columns[i].Binning->isEnabled() !=
                    (i == 0 && roles[0] != RoleEntry::LeftOut)) {
                    return false;
                }
            }
            return dialog.Preview->model()->rowCount() == 14 &&
                   dialog.Preview->model()->columnCount() == 6 &&
                   dialog.Preview->model()->headerData(0, Qt::Horizontal).toString() == "day" &&
                   dialog.Preview->model()->index(0, 1).data().toString() == "sunny" &&
                   dialog.Counts->text() ==
                       "14 rows in the table, 0 left out for a missing cell." &&
                   dialog.Reason->isHidden() && OkEnabled(dialog);
        };
        const QString saved = folder->filePath(QStringLiteral("p.tessaro"));
        Import(ExamplePath(example), saved);
        QVERIFY(seen);
        // The dialog's checks all held: it was accepted and the table imported.
        QVERIFY(form->Loaded());
        QStringList messages;
        for (const RecordedMessage& message : dialogs->Messages) {
            messages << message.Text;
        }
        QCOMPARE(messages.join("/"), told);
        QCOMPARE(ReadAll(saved).contains("day ="), dayKept);
    }

    // A missing cell is a value of its own unless rows with one are to be left out; leaving
    // out the column with the missing cell, or naming a value for missing cells, keeps every
    // row again. The counts follow each change and the import obeys the last one.
    void aChangeChangesTheRowsLeftOut() {
        QStringList counts;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            counts << dialog.Counts->text();
            dialog.LeaveRowsOut->setChecked(true);
            counts << dialog.Counts->text();
            ChooseRole(dialog, 1, RoleEntry::LeftOut);
            counts << dialog.Counts->text();
            ChooseRole(dialog, 1, RoleEntry::ValueSet);
            counts << dialog.Counts->text();
            dialog.MissingAsValue->setChecked(true);
            dialog.MissingValue->setText(QStringLiteral("unknown"));
            counts << dialog.Counts->text();
            return true;
        };
        const QString saved = folder->filePath(QStringLiteral("days.tessaro"));
        Import(WriteFile(QStringLiteral("days.csv"), Days), saved);
        QCOMPARE(counts, (QStringList{"4 rows in the table, 0 left out for a missing cell.",
                                      "4 rows in the table, 1 left out for a missing cell.",
                                      "4 rows in the table, 0 left out for a missing cell.",
                                      "4 rows in the table, 1 left out for a missing cell.",
                                      "4 rows in the table, 0 left out for a missing cell."}));
        QVERIFY(form->Loaded());
        QVERIFY(dialogs->Messages.isEmpty());
        const QByteArray written = ReadAll(saved);
        QVERIFY(written.startsWith("// days.csv, imported by tessaro-import: 4 cases"));
        QVERIFY(written.contains("wind = unknown"));
    }

    // The person's own cut points: OK waits for a list of rising numbers, and the column is
    // imported in the intervals they make.
    void ownCutPointsBinTheColumn() {
        const QByteArray table = "size,go\n1,yes\n3,no\n4.5,yes\n7,no\n12,yes\n";
        QStringList reasons;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            const auto look = [&] {
                reasons << (OkEnabled(dialog) ? QStringLiteral("ok") : dialog.Reason->text());
            };
            ChooseRole(dialog, 0, RoleEntry::ValueSet);
            dialog.Columns[0].Binning->setCurrentIndex(static_cast<int>(BinningEntry::Cuts));
            if (!dialog.Columns[0].CutPoints->isEnabled() || dialog.Columns[0].Bins->isEnabled()) {
                return false;
            }
            dialog.Columns[0].CutPoints->setText(QStringLiteral("5, x"));
            look();
            dialog.Columns[0].CutPoints->setText(QStringLiteral("5, 2"));
            look();
            dialog.Columns[0].CutPoints->setText(QStringLiteral("2.5, 5"));
            look();
            return true;
        };
        const QString saved = folder->filePath(QStringLiteral("sizes.tessaro"));
        Import(WriteFile(QStringLiteral("sizes.csv"), table), saved);
        QCOMPARE(reasons.size(), 3);
        QVERIFY2(reasons[0].startsWith(QStringLiteral("The cut points of size: ")),
                 qPrintable(reasons[0]));
        QVERIFY2(reasons[1].startsWith(QStringLiteral("The cut points of size: ")),
                 qPrintable(reasons[1]));
        QCOMPARE(reasons[2], QStringLiteral("ok"));
        QVERIFY(form->Loaded());
        QVERIFY(ReadAll(saved).contains("size = < 2.5\nsize = 2.5 to < 5\nsize = 5 or more\n"));
    }

    void aColumnLeftOutIsNotImported() {
        dialogs->OnImportDialog = [](ImportDialog& dialog) {
            ChooseRole(dialog, 1, RoleEntry::LeftOut);
            return true;
        };
        const QString saved = folder->filePath(QStringLiteral("days.tessaro"));
        Import(WriteFile(QStringLiteral("days.csv"), Days), saved);
        QVERIFY(form->Loaded());
        const QByteArray written = ReadAll(saved);
        QVERIFY(written.startsWith("// days.csv, imported by tessaro-import: 4 cases"));
        QVERIFY(!written.contains("wind"));
        QVERIFY(dialogs->Messages.isEmpty());
    }

    // OK stays disabled, with the reason shown, until exactly one column is the result and a
    // missing cell's value has a name; pressing it then imports nothing.
    void okNeedsOneResult() {
        QStringList reasons;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            const auto look = [&] {
                reasons << (OkEnabled(dialog) ? QStringLiteral("ok") : dialog.Reason->text());
            };
            ChooseRole(dialog, 2, RoleEntry::ValueSet);
            look();
            ChooseRole(dialog, 0, RoleEntry::Result);
            look();
            ChooseRole(dialog, 2, RoleEntry::Result);
            look();
            ChooseRole(dialog, 0, RoleEntry::ValueSet);
            look();
            dialog.MissingAsValue->setChecked(true);
            dialog.MissingValue->clear();
            look();
            return true; // presses the disabled OK
        };
        Import(WriteFile(QStringLiteral("days.csv"), Days),
               folder->filePath(QStringLiteral("days.tessaro")));
        QCOMPARE(reasons, (QStringList{"Choose one column as the result.", "ok",
                                       "Only one column can be the result.", "ok",
                                       "Name the value of a missing cell."}));
        QCOMPARE(dialogs->SuggestedSaves, QStringList());
        QVERIFY(!QFile::exists(folder->filePath(QStringLiteral("days.tessaro"))));
        QVERIFY(!form->Loaded());
        QVERIFY(dialogs->Messages.isEmpty());
    }

    void cancelInTheDialogAsksNothingMore() {
        dialogs->OnImportDialog = [](ImportDialog&) { return false; };
        Import(WriteFile(QStringLiteral("days.csv"), Days),
               folder->filePath(QStringLiteral("days.tessaro")));
        QCOMPARE(dialogs->ProposedPlans.size(), 1);
        QCOMPARE(dialogs->SuggestedSaves, QStringList());
        QVERIFY(!form->Loaded());
        QVERIFY(dialogs->Messages.isEmpty());
    }

    // A choice made for one table is not offered again: the next import starts from the
    // table's own proposal.
    void eachTableStartsFromItsDefaults() {
        dialogs->OnImportDialog = [](ImportDialog& dialog) {
            ChooseRole(dialog, 1, RoleEntry::LeftOut);
            dialog.LeaveRowsOut->setChecked(true);
            return true;
        };
        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        Import(table, folder->filePath(QStringLiteral("a.tessaro")));
        QVERIFY(form->Loaded());
        RoleEntry secondRole = RoleEntry::LeftOut;
        bool secondKeepsRows = false;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            secondRole = static_cast<RoleEntry>(dialog.Columns[1].Role->currentIndex());
            secondKeepsRows = dialog.MissingAsValue->isChecked() &&
                              dialog.MissingValue->text() == QStringLiteral("missing");
            return false;
        };
        Import(table, folder->filePath(QStringLiteral("b.tessaro")));
        QCOMPARE(dialogs->ProposedPlans.size(), 2);
        QVERIFY(secondRole == RoleEntry::ValueSet);
        QVERIFY(secondKeepsRows);
        QCOMPARE(dialogs->ProposedPlans[1].MissingAs, std::optional<std::string>("missing"));
    }

    // The shipped CSV imported as the dialog proposes it judges its own cases as a collection
    // written by hand from the same days does.
    void theExampleImportedByTheDefaultsChecksItselfSensibly() {
        Import(ExamplePath(QStringLiteral("play-tennis.csv")),
               folder->filePath(QStringLiteral("p.tessaro")));
        QVERIFY(form->Loaded());
        ClickTab(*form, QStringLiteral("Self-check"));
        SelfCheckPage& page = *form->SelfCheckTabSheet;
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), 10000);
        QTRY_COMPARE(page.SummaryLabel->text(),
                     QStringLiteral("14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, "
                                    "0 without a prediction"));
    }
};

TESSARO_GUI_TEST_MAIN(ImportDialogTest)
#include "import_dialog_test.moc"
