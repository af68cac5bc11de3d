/*
 * Opens the import dialog through the menu command and works its controls as a person would,
 * checking what the dialog proposes, how a change alters the counts, notes, reasons and OK, and
 * whether the written collection obeys the choices. The work happens in OnImportDialog hooks,
 * which run while the dialog is open; they copy what they see into locals of the test, because the
 * dialog is to be looked at only inside the hook. Returning true presses OK and false cancels. The
 * assertions follow once Import has returned and compare those copies with the seam's records and
 * the saved file.
 */
#include "elided_label.h"
#include "gui_test.h"
#include "import_command.h"
#include "import_dialog.h"
#include "self_check_page.h"
#include "text_conversion.h"

#include <QAction>
#include <QComboBox>
#include <QDebug>
#include <QDialogButtonBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QSpinBox>
#include <QTableView>

#include <functional>
#include <vector>

using namespace MainF;
using TableImport::TBinKind;
using TableImport::TColumnRole;

// Qt Test passes data columns through QVariant, so these types must be known to the meta-type
// system before addColumn and QFETCH use them. The macro has to stand outside any namespace.
Q_DECLARE_METATYPE(std::vector<RoleEntry>)
Q_DECLARE_METATYPE(std::vector<BinningEntry>)
using DialogChange = std::function<void(ImportDialog&)>;
Q_DECLARE_METATYPE(DialogChange)

namespace {

// One row misses its wind.
const QByteArray Days = "sky,wind,go\n"
                        "clear,calm,go\n"
                        "rain,calm,stay\n"
                        "rain,,stay\n"
                        "clear,storm,stay\n";

// Asks the button itself, so the tests see what a person could press and not what the plan says.
bool OkEnabled(const ImportDialog& dialog) {
    return dialog.Buttons->button(QDialogButtonBox::Ok)->isEnabled();
}

void ChooseRole(ImportDialog& dialog, std::size_t column, RoleEntry role) {
    // The enum value serves as the combo box index, so RoleEntry and the entries must keep the
    // same order. A changed index sends the same signal as a choice by hand, so the dialog updates
    // before this returns.
    dialog.Columns[column].Role->setCurrentIndex(static_cast<int>(role));
}

void ChooseBinning(ImportDialog& dialog, std::size_t column, BinningEntry binning) {
    dialog.Columns[column].Binning->setCurrentIndex(static_cast<int>(binning));
}

void MissingCellsBecome(ImportDialog& dialog, const QString& value) {
    // The choice is made before the text, in the order a person would follow. The dialog reacts to
    // both steps, so callers read the notes and reasons only after the second.
    dialog.MissingAsValue->setChecked(true);
    dialog.MissingValue->setText(value);
}

// The values a collection file defines for a value set, in order, but the value of a missing
// cell.
QStringList DefinedValues(const QByteArray& collection, const QString& name,
                          const QString& missing = {}) {
    // With the name "size", the line "size = < 3" gives "< 3", and a line of "wind" is passed
    // over. The search ends at the first line that starts with "[", so text after the definitions
    // cannot be taken for a value. A value equal to `missing` is left out of the list.
    QStringList values;
    const QString prefix = name + QStringLiteral(" = ");
    for (const QString& line : QString::fromUtf8(collection).split(QLatin1Char('\n'))) {
        if (line.startsWith(QLatin1Char('['))) {
            break;
        }
        if (line.startsWith(prefix) && line.mid(prefix.size()) != missing) {
            values << line.mid(prefix.size());
        }
    }
    return values;
}

// A vote table: every vote is "n" or "y", and some are missing.
const QByteArray Votes = "@relation votes\n"
                         "@attribute budget {n,y}\n"
                         "@attribute water {n,y}\n"
                         "@attribute party {left,right}\n"
                         "@data\n"
                         "n,y,left\ny,?,right\n?,n,left\nn,n,right\ny,y,left\n";

// Every text a widget of the dialog holds or would show: labels, fields, combo box entries,
// tooltips, accessible names and the preview's cells and headers.
QStringList WidgetTexts(ImportDialog& dialog) {
    QStringList texts;
    // findChildren goes through nested widgets too, so a text deep inside a group or scroll area
    // is counted as well.
    for (const QWidget* widget : dialog.findChildren<QWidget*>()) {
        texts << widget->toolTip() << widget->accessibleName();
        if (const auto* label = qobject_cast<const QLabel*>(widget)) {
            texts << label->text();
        } else if (const auto* field = qobject_cast<const QLineEdit*>(widget)) {
            texts << field->text();
        } else if (const auto* box = qobject_cast<const QComboBox*>(widget)) {
            for (int i = 0; i < box->count(); ++i) {
                texts << box->itemText(i);
            }
        }
    }
    // The cells and headers of a table view are no widgets of their own; their texts are in the
    // model and have to be asked for there. The header is read twice, as shown and as a tooltip,
    // because a long column name may be cut in one and longer in the other.
    const QAbstractItemModel& model = *dialog.Preview->model();
    for (int column = 0; column < model.columnCount(); ++column) {
        for (const int role : {Qt::DisplayRole, Qt::ToolTipRole}) {
            texts << model.headerData(column, Qt::Horizontal, role).toString();
        }
        for (int row = 0; row < model.rowCount(); ++row) {
            texts << model.index(row, column).data().toString();
        }
    }
    return texts;
}

} // namespace

// The import dialog: what it proposes, what a change does to the counts and to OK, and the
// import by its choices, answered through the dialogs seam.
class ImportDialogTest : public WindowTest {
    Q_OBJECT

    void Import(const QString& table, const QString& saveAs) {
        // Both answers wait in the seam before the action is triggered, since the whole command,
        // with the import dialog's hook, runs inside trigger().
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
        QTest::addColumn<QString>("noteOfDay");
        // What the window tells after the import.
        QTest::addColumn<QString>("told");
        // Whether the collection has the day.
        QTest::addColumn<bool>("dayKept");
        using R = RoleEntry;
        using B = BinningEntry;
        // The day is left out but its binning still stands at Entropy: the choice is kept in the
        // disabled box. An empty `told` means that no message may appear.
        QTest::newRow("csv") << QStringLiteral("play-tennis.csv")
                             << std::vector{R::LeftOut,  R::ValueSet, R::ValueSet,
                                            R::ValueSet, R::ValueSet, R::Result}
                             << std::vector{B::Entropy, B::None, B::None, B::None, B::None, B::None}
                             << QStringLiteral("Every row has a value of its own.") << QString()
                             << false;
        // Here the day is proposed as a value set and dropped by the import itself, so the note
        // and the message speak of it while `dayKept` is false, as for the CSV.
        QTest::newRow("arff") << QStringLiteral("play-tennis.arff")
                              << std::vector{R::ValueSet, R::ValueSet, R::ValueSet,
                                             R::ValueSet, R::ValueSet, R::Result}
                              << std::vector{B::Entropy, B::None, B::None,
                                             B::None,    B::None, B::None}
                              << QStringLiteral("Left out on import: the results do not change "
                                                "with its numbers enough to cut them.")
                              << QStringLiteral("Column \"day\" is left out: the results do not "
                                                "change with its numbers enough to cut them, so "
                                                "it tells nothing about them.")
                              << false;
    }
    void defaultsOnTheExamples() {
        QFETCH(QString, example);
        QFETCH(std::vector<RoleEntry>, roles);
        QFETCH(std::vector<BinningEntry>, binnings);
        QFETCH(QString, noteOfDay);
        QFETCH(QString, told);
        QFETCH(bool, dayKept);
        bool seen = false;
        // The checks sit in the hook because the dialog exists while it runs. A false return
        // cancels the import, and the test then fails at Loaded().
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
                dialog.Columns[0].Note->text() != noteOfDay) {
                // A false return shows up later as nothing more than a form that is not loaded, so
                // the names and the note are printed here to tell which proposal was off.
                qWarning() << names << dialog.Columns[0].Note->text();
                return false;
            }
            // Only the number column's binning can be chosen, and only while it is imported.
            for (std::size_t i = 0; i < dialog.Columns.size(); ++i) {
                // For the CSV the right side is false for all six columns, as the day is left out.
                // For the ARFF it is true for column 0 alone.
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
        // Tells a hook that did not run from one that did: without it, a dialog accepted with no
        // check made could still load a collection.
        QVERIFY(seen);
        // The dialog's checks all held: it was accepted and the table imported.
        QVERIFY(form->Loaded());
        QStringList messages;
        for (const RecordedMessage& message : dialogs->Messages) {
            messages << message.Text;
        }
        // The messages are joined so that one comparison covers both their text and their number.
        // None gives an empty string, which equals the empty `told`, and a second one would show
        // after a "/".
        QCOMPARE(messages.join("/"), told);
        QCOMPARE(ReadTestFile(saved).contains("day ="), dayKept);
    }

    // A missing cell is a value of its own unless rows with one are to be left out; leaving
    // out the column with the missing cell, or naming a value for missing cells, keeps every
    // row again. The counts follow each change and the import obeys the last one.
    void aChangeChangesTheRowsLeftOut() {
        // One text is noted after each step. The row without a wind is kept as a value (0 left
        // out), dropped (1), kept again once wind is left out (0), dropped when wind returns (1),
        // and kept under the name "unknown" (0).
        QStringList counts;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            counts << dialog.Counts->text();
            dialog.LeaveRowsOut->setChecked(true);
            counts << dialog.Counts->text();
            // With column 1, the wind, left out, its empty cell no longer counts as missing,
            // although rows with a missing cell are still to be dropped.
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
        const QByteArray written = ReadTestFile(saved);
        // All four cases are there because the last choice names a value for missing cells. With
        // rows left out it would be three.
        QVERIFY(written.startsWith("// days.csv, imported by tessaro-import: 4 cases"));
        QVERIFY(written.contains("wind = unknown"));
    }

    // The person's own cut points: OK waits for a list of rising numbers, and the column is
    // imported in the intervals they make.
    void ownCutPointsBinTheColumn() {
        // With the cut points 2.5 and 5, size 1 falls in the first interval, 3 and 4.5 in the
        // second, and 7 and 12 in the third, so none of them is empty.
        const QByteArray table = "size,go\n1,yes\n3,no\n4.5,yes\n7,no\n12,yes\n";
        QStringList reasons;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            const auto look = [&] {
                reasons << (OkEnabled(dialog) ? QStringLiteral("ok") : dialog.Reason->text());
            };
            // The role is set by hand so that the test does not depend on what is proposed for a
            // column whose five numbers all differ.
            ChooseRole(dialog, 0, RoleEntry::ValueSet);
            dialog.Columns[0].Binning->setCurrentIndex(static_cast<int>(BinningEntry::Cuts));
            // The list of cut points and the number of bins exclude each other: own cuts already
            // settle how many intervals there are.
            if (!dialog.Columns[0].CutPoints->isEnabled() || dialog.Columns[0].Bins->isEnabled()) {
                return false;
            }
            // Fails because "x" is no number.
            dialog.Columns[0].CutPoints->setText(QStringLiteral("5, x"));
            look();
            // Both are numbers, but they fall from 5 to 2, and the list has to rise.
            dialog.Columns[0].CutPoints->setText(QStringLiteral("5, 2"));
            look();
            dialog.Columns[0].CutPoints->setText(QStringLiteral("2.5, 5"));
            look();
            return true;
        };
        const QString saved = folder->filePath(QStringLiteral("sizes.tessaro"));
        Import(WriteFile(QStringLiteral("sizes.csv"), table), saved);
        QCOMPARE(reasons.size(), 3);
        // The two refusals are compared by their start, which names the column; the wording after
        // it is not fixed by this test.
        QVERIFY2(reasons[0].startsWith(QStringLiteral("The cut points of size: ")),
                 qPrintable(reasons[0]));
        QVERIFY2(reasons[1].startsWith(QStringLiteral("The cut points of size: ")),
                 qPrintable(reasons[1]));
        QCOMPARE(reasons[2], QStringLiteral("ok"));
        QVERIFY(form->Loaded());
        QVERIFY(
            ReadTestFile(saved).contains("size = < 2.5\nsize = 2.5 to < 5\nsize = 5 or more\n"));
    }

    void aColumnLeftOutIsNotImported() {
        dialogs->OnImportDialog = [](ImportDialog& dialog) {
            // The missing cell is in the column that is dropped, so the row it stands in stays and
            // the file still counts 4 cases.
            ChooseRole(dialog, 1, RoleEntry::LeftOut);
            return true;
        };
        const QString saved = folder->filePath(QStringLiteral("days.tessaro"));
        Import(WriteFile(QStringLiteral("days.csv"), Days), saved);
        QVERIFY(form->Loaded());
        const QByteArray written = ReadTestFile(saved);
        QVERIFY(written.startsWith("// days.csv, imported by tessaro-import: 4 cases"));
        // Looks for the bare word, so neither the definitions nor the rows after them may mention
        // the dropped column.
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
            // "go" was the proposed result, so making it a value set leaves the table with none.
            ChooseRole(dialog, 2, RoleEntry::ValueSet);
            look();
            ChooseRole(dialog, 0, RoleEntry::Result);
            look();
            // Now columns 0 and 2 are both results. The dialog does not take the role away from
            // the first one; it says what is wrong and leaves the choice to the person.
            ChooseRole(dialog, 2, RoleEntry::Result);
            look();
            ChooseRole(dialog, 0, RoleEntry::ValueSet);
            look();
            // The columns are in order again at this point, so the last reason can come only from
            // the empty name.
            dialog.MissingAsValue->setChecked(true);
            dialog.MissingValue->clear();
            look();
            return true; // presses the disabled OK
        };
        Import(WriteFile(QStringLiteral("days.csv"), Days),
               folder->filePath(QStringLiteral("days.tessaro")));
        // Five looks give five texts. The two "ok" entries show that OK comes back as soon as a
        // choice is mended, and does not stay disabled after a first refusal.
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
        // One plan means one opening: Cancel in the dialog ends the command, whereas a cancelled
        // save brings the dialog back.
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
            // With wind left out no row has a missing cell, so this changes nothing in the first
            // collection. It is set so that the second opening has a non-default choice it could
            // wrongly repeat.
            dialog.LeaveRowsOut->setChecked(true);
            return true;
        };
        const QString table = WriteFile(QStringLiteral("days.csv"), Days);
        Import(table, folder->filePath(QStringLiteral("a.tessaro")));
        QVERIFY(form->Loaded());
        // Both start at the opposite of what is expected, so a hook that did not run would fail
        // the checks below.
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
        // Looks at the plan as well as the field: the proposal itself carries the value "missing",
        // and the widget merely shows it.
        QCOMPARE(dialogs->ProposedPlans[1].MissingAs, std::optional<std::string>("missing"));
    }

    // Each choice the import would refuse is told beside its field as it is made, and Import
    // waits: pressing it asks for no file.
    void everyRefusalComesBeforeTheSaveDialog_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<DialogChange>("change");
        // "missing" stands for the reason beside the missing value, "column N" for the note of
        // that column counted from 0, and an empty string for a reason that belongs to no field
        // and is told at the bottom alone.
        QTest::addColumn<QString>("field"); // the reason beside the field
        QTest::addColumn<QString>("reason");
        QTest::newRow("a missing cell's value a collection cannot hold")
            << "days.csv" << Days << DialogChange([](ImportDialog& d) {
                   MissingCellsBecome(d, QStringLiteral(" x // y"));
               })
            << "missing"
            << "It cannot be a value: it holds \"//\", which starts a comment.";
        // The budget and water columns both declare "n" and both have a missing cell, but the
        // expected reason names budget, the first of them.
        QTest::newRow("a missing cell's value that is a value of its column")
            << "votes.arff" << Votes
            << DialogChange([](ImportDialog& d) { MissingCellsBecome(d, QStringLiteral("n")); })
            << "missing"
            << "\"n\" is a value of column \"budget\" already, whose missing cells it would "
               "merge with that value.";
        QTest::newRow("a name that cannot name a value set")
            << "names.csv" << QByteArray("a=b,sky,go\nx,clear,p\ny,rain,q\n")
            << DialogChange([](ImportDialog& d) { ChooseRole(d, 0, RoleEntry::ValueSet); })
            << "column 0"
            << "A value set's name cannot hold \"=\".";
        // The names "Sky" and "sky" differ in case alone. The note is looked up under index 1,
        // while its text counts columns from 1, so its "Column 1" is index 0.
        QTest::newRow("two value sets of one name")
            << "names.csv" << QByteArray("Sky,sky,go\nclear,clear,p\nrain,fog,q\n")
            << DialogChange([](ImportDialog& d) { ChooseRole(d, 1, RoleEntry::ValueSet); })
            << "column 1"
            << "Column 1 (\"Sky\") is named so too, and two value sets cannot share a name "
               "(letter case does not matter).";
        // The row without a wind is the one with "rain". Once it is dropped, sky has "clear"
        // alone, while wind still has calm and storm, so the fault shows at column 0 and not at
        // the column with the gap.
        QTest::newRow("a value set of one value once rows are left out")
            << "days.csv" << QByteArray("sky,wind,go\nclear,calm,p\nrain,,q\nclear,storm,q\n")
            << DialogChange([](ImportDialog& d) { d.LeaveRowsOut->setChecked(true); }) << "column 0"
            << "It holds only the value \"clear\"; a value set needs at least two.";
        // The rows lack b, a, b and the result in turn, so not one is complete. No single column
        // is to blame, hence the empty field.
        QTest::newRow("every row left out")
            << "gaps.csv" << QByteArray("a,b,go\nx,,p\n,y,q\ny,,q\nx,z,\n")
            << DialogChange([](ImportDialog& d) { d.LeaveRowsOut->setChecked(true); }) << QString()
            << "Every row has a missing cell in a column that comes in, and would be left out.";
    }
    void everyRefusalComesBeforeTheSaveDialog() {
        QFETCH(QString, name);
        QFETCH(QByteArray, table);
        QFETCH(DialogChange, change);
        QFETCH(QString, field);
        QFETCH(QString, reason);
        QString besideTheField;
        QString bottom;
        // Starts as true so that the check below fails if the hook did not run.
        bool okEnabled = true;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            change(dialog);
            if (field == QStringLiteral("missing")) {
                besideTheField = dialog.MissingValueReason->text();
            } else if (field.startsWith(QStringLiteral("column "))) {
                // "column " is seven characters long, so mid(7) leaves the number: "column 1"
                // gives index 1.
                besideTheField = dialog.Columns[field.mid(7).toULong()].Note->text();
            }
            // isHidden() tells whether the label itself was hidden. isVisible() would also be
            // false for a shown label in a dialog that is not on the screen.
            bottom = dialog.Reason->isHidden() ? QString() : dialog.Reason->text();
            okEnabled = OkEnabled(dialog);
            // Accepts, which presses the disabled OK. The empty list of suggested saves below is
            // what shows that the press had no effect.
            return true;
        };
        Import(WriteFile(name, table), folder->filePath(QStringLiteral("t.tessaro")));
        if (!field.isEmpty()) {
            QCOMPARE(besideTheField, reason);
        }
        // The line at the bottom may put words before the reason and so start it with a small
        // letter. The first character is skipped for that: "It holds only" is matched from "t
        // holds only" on.
        QVERIFY2(bottom.endsWith(reason.mid(1)), qPrintable(bottom));
        QVERIFY(!okEnabled);
        QCOMPARE(dialogs->SuggestedSaves, QStringList());
        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(!form->Loaded());
    }

    // The intervals shown beside a binned column are the ones the import writes, for the rows
    // the choices keep, and no remark about the numbers it cut stays.
    void theIntervalsShownAreTheOnesImported_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("table");
        QTest::addColumn<DialogChange>("change");
        QTest::addColumn<QString>("column");
        QTest::addColumn<QString>("missing"); // the value of a missing cell, if any
        QByteArray sizes = "size,wind,go\n";
        // Thirty rows with sizes from 0.5 to 16.5, of which 0.5 to 12.5 come twice. The wind is
        // empty in every fourth row, i = 0 to 28, so leaving rows out keeps 22 of the 30 and can
        // move the cut points.
        for (int i = 0; i < 30; ++i) {
            sizes += QByteArray::number(i % 17) + ".5," + (i % 4 == 0 ? "" : "calm") + "," +
                     (i % 3 == 0 ? "p" : "q") + "\n";
        }
        QFile example(ExamplePath(QStringLiteral("play-tennis.csv")));
        QVERIFY(example.open(QIODevice::ReadOnly));
        const QByteArray tennis = example.readAll();
        // The role comes first because the day of the CSV is proposed as left out, and its binning
        // can be chosen only while the column comes in.
        QTest::newRow("the day, cut into three")
            << "play-tennis.csv" << tennis << DialogChange([](ImportDialog& d) {
                   ChooseRole(d, 0, RoleEntry::ValueSet);
                   ChooseBinning(d, 0, BinningEntry::EqualFrequency);
               })
            << "day" << QString();
        // Cut by the import where the results change: the dialog scans the import to tell.
        QByteArray parted = "size,wind,go\n";
        // The result changes twice with the size: "p" up to 11.25, "q" from 12.25 to 29.25 and "r"
        // from 30.25. The wind alternates and has no part in it. Nothing is changed in the dialog,
        // so this row covers the proposed binning.
        for (int i = 0; i < 40; ++i) {
            parted += QByteArray::number(i) + ".25," + (i % 2 == 0 ? "calm" : "storm") + "," +
                      (i < 12   ? "p"
                       : i < 30 ? "q"
                                : "r") +
                      "\n";
        }
        QTest::newRow("sizes cut where the results change")
            << "parted.csv" << parted << DialogChange([](ImportDialog&) {}) << "size" << QString();
        // The binning is chosen before the rows are dropped, so the intervals first shown are for
        // all rows and must be worked out again for those that stay.
        QTest::newRow("sizes of the rows that keep their wind")
            << "sizes.csv" << sizes << DialogChange([](ImportDialog& d) {
                   ChooseBinning(d, 0, BinningEntry::EqualFrequency);
                   d.LeaveRowsOut->setChecked(true);
               })
            << "size" << QString();
        // `missing` is "unknown" here, the name given to an empty wind, so DefinedValues would
        // pass over it if it were defined for the column under test.
        QTest::newRow("sizes of every row, by width")
            << "sizes.csv" << sizes << DialogChange([](ImportDialog& d) {
                   ChooseBinning(d, 0, BinningEntry::EqualWidth);
                   d.Columns[0].Bins->setValue(4);
                   MissingCellsBecome(d, QStringLiteral("unknown"));
               })
            << "size"
            << "unknown";
        QTest::newRow("own cut points")
            << "sizes.csv" << sizes << DialogChange([](ImportDialog& d) {
                   ChooseBinning(d, 0, BinningEntry::Cuts);
                   d.Columns[0].CutPoints->setText(QStringLiteral("2, 7.25"));
               })
            << "size" << QString();
    }
    void theIntervalsShownAreTheOnesImported() {
        QFETCH(QString, name);
        QFETCH(QByteArray, table);
        QFETCH(DialogChange, change);
        QFETCH(QString, column);
        QFETCH(QString, missing);
        QString shown;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            change(dialog);
            // Read once all changes are made, because each of them may alter the intervals.
            shown = dialog.Columns[0].Note->text();
            return true;
        };
        const QString saved = folder->filePath(QStringLiteral("n.tessaro"));
        Import(WriteFile(name, table), saved);
        QVERIFY(form->Loaded());
        const QStringList written = DefinedValues(ReadTestFile(saved), column, missing);
        // Guards the comparison below, which would say little about a column that came in with one
        // interval or none.
        QVERIFY(written.size() >= 2);
        // The written values are joined in file order, so the note must agree in the number, the
        // bounds and the order of the intervals.
        QCOMPARE(shown, QStringLiteral("Intervals: ") + written.join(QStringLiteral(", ")));
        // Other remarks may be made, but numbers that were cut into intervals no longer give each
        // row a value of its own, so that one must not appear.
        for (const RecordedMessage& message : dialogs->Messages) {
            QVERIFY2(!message.Text.contains(QStringLiteral("value of its own")),
                     qPrintable(message.Text));
        }
    }

    // Another text for a missing cell: the table is read again with it once the field is left
    // with Enter, the person's own choices kept, and Import waits until then.
    void anotherMissingMarkerReadsTheTableAgain() {
        const QByteArray table = "size,wind,sky,go\n1.5,calm,clear,p\nNA,storm,rain,q\n"
                                 "3.5,NA,fog,q\n4.5,calm,clear,p\n5.5,storm,n/a,q\n"
                                 "6.5,calm,rain,p\n";
        QStringList seen;
        bool acceptedByEnter = false;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            const auto look = [&] {
                // Each look adds three texts: the counts, the note of the size column and the
                // state of OK. "texts" stands for a column whose binning is disabled, which is how
                // the size shows while its "NA" is read as a word.
                seen << dialog.Counts->text()
                     << (dialog.Columns[0].Binning->isEnabled() ? dialog.Columns[0].Note->text()
                                                                : QStringLiteral("texts"))
                     << (OkEnabled(dialog) ? QStringLiteral("ok") : dialog.Reason->text());
            };
            // Sky is dropped before the markers are set, so its "n/a" cell must not cost a row
            // later on. The choice has to outlast the new reading for that.
            ChooseRole(dialog, 2, RoleEntry::LeftOut);
            dialog.LeaveRowsOut->setChecked(true);
            look();
            // The spaces around the markers and the comma at the end are there to be ignored.
            // Setting the text does not read the table, so the second look still has the old
            // counts and differs only in OK.
            dialog.MissingMarkers->setText(QStringLiteral(" NA , n/a,"));
            look();
            seen << dialog.MissingMarkersReason->text();
            // Now the size of row 2 and the wind of row 3 are missing, which makes 2 rows left
            // out. The "n/a" of row 5 is in the dropped column. Without "NA" the size holds
            // numbers alone and can be binned.
            QTest::keyClick(dialog.MissingMarkers, Qt::Key_Return);
            // Enter in a field of a dialog can also press its default button. The result is noted
            // at once, since the dialog is accepted anyway when the hook returns.
            acceptedByEnter = dialog.result() == QDialog::Accepted;
            look();
            ChooseBinning(dialog, 0, BinningEntry::EqualFrequency);
            look();
            // Chosen before the new reading, and kept.
            seen << dialog.Columns[2].Role->currentText();
            return true;
        };
        const QString saved = folder->filePath(QStringLiteral("na.tessaro"));
        Import(WriteFile(QStringLiteral("na.csv"), table), saved);
        QCOMPARE(seen,
                 (QStringList{"6 rows in the table, 0 left out for a missing cell.", "texts", "ok",
                              "6 rows in the table, 0 left out for a missing cell.", "texts",
                              "The table is to be read again with the missing markers.",
                              "Press Enter to read the table again with these markers.",
                              "6 rows in the table, 2 left out for a missing cell.",
                              "Left out on import: the results do not change with its numbers "
                              "enough to cut them.",
                              "ok", "6 rows in the table, 2 left out for a missing cell.",
                              "Intervals: < 3, 3 to < 6, 6 or more", "ok", "Left out"}));
        QVERIFY(!acceptedByEnter);
        QVERIFY(form->Loaded());
        const QByteArray written = ReadTestFile(saved);
        QVERIFY(written.startsWith("// na.csv, imported by tessaro-import: 4 cases"));
        // The sizes that stay are 1.5, 4.5, 5.5 and 6.5. The cuts at 3 and 6 put 1.5 in the first
        // interval, 4.5 and 5.5 in the second and 6.5 in the third.
        QCOMPARE(DefinedValues(written, QStringLiteral("size")),
                 (QStringList{"< 3", "3 to < 6", "6 or more"}));
        QVERIFY(!written.contains("NA"));
        QVERIFY(!written.contains("sky"));
    }

    // A reading with new markers that fails (here the file was changed under the open dialog:
    // a row of five cells) or that the person cancels under its progress box leaves the plan
    // and every choice as they were, says why beside the field and above the buttons, keeps
    // Import waiting, and is not tried again until the person asks; the next reading that
    // succeeds keeps the choices too.
    void aReadingAgainThatEndsEarlyKeepsTheChoices_data() {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("why");
        QTest::newRow("the table fails to read")
            << false << QStringLiteral("na.csv:4: 5 fields, but the header has 4 columns");
        QTest::newRow("cancelled") << true << QString();
    }
    void aReadingAgainThatEndsEarlyKeepsTheChoices() {
        QFETCH(bool, cancel);
        QFETCH(QString, why);
        QByteArray table = "size,wind,sky,go\n1.5,calm,clear,p\nNA,storm,rain,q\n"
                           "3.5,NA,fog,q\n4.5,calm,clear,p\n5.5,storm,n/a,q\n";
        QByteArray broken = table;
        broken.replace("3.5,NA,fog,q", "3.5,N,A,fo,q");
        // A cancel needs the progress box, which only a large table gets.
        while (cancel && static_cast<std::uint64_t>(table.size()) <= kProgressBytes) {
            table += "6.5,calm,rain,p\n";
        }
        const QString path = WriteFile(QStringLiteral("na.csv"), table);
        // One snapshot of the dialog as plain values, so that the states before, after the early
        // end, after leaving the field and after the last reading can be compared when the dialog
        // is gone.
        struct Seen {
            QString MarkersReason;
            QString Reason;
            bool Ok = false;
            QString SkyRole;
            bool LeaveRowsOut = false;
            QString Markers;
            std::vector<std::string> PlanMarkers;
            QString Counts;
        };
        const auto look = [](const ImportDialog& dialog) {
            return Seen{dialog.MissingMarkersReason->text(),
                        dialog.Reason->text(),
                        OkEnabled(dialog),
                        dialog.Columns[2].Role->currentText(),
                        dialog.LeaveRowsOut->isChecked(),
                        dialog.MissingMarkers->text(),
                        dialog.Plan().Read.MissingMarkers,
                        dialog.Counts->text()};
        };
        std::vector<Seen> seen;
        int readings = 0;
        int readingsOnLeaving = -1;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            ChooseRole(dialog, 2, RoleEntry::LeftOut);
            dialog.LeaveRowsOut->setChecked(true);
            seen.push_back(look(dialog));
            if (cancel) {
                // Set relative to the reports made so far, since reading the large table for this
                // dialog has already made some. The next report, the first of the new reading, is
                // the one cancelled.
                dialogs->CancelAtReport = dialogs->ProgressReports + 1;
            } else {
                WriteFile(QStringLiteral("na.csv"), broken);
            }
            dialog.MissingMarkers->setText(QStringLiteral("NA"));
            // Taken before Enter: it counts the reading that opened the dialog, and shows that
            // typing the marker started no other.
            readings = static_cast<int>(dialogs->ProgressTexts.size());
            QTest::keyClick(dialog.MissingMarkers, Qt::Key_Return);
            seen.push_back(look(dialog));
            // Leaving the field asks for no new reading of markers that were just tried: a
            // reading now would succeed and change the plan.
            dialogs->CancelAtReport = 0;
            // The good table is put back and the cancel is off, so a reading started by mistake
            // would succeed and show itself in the plan.
            WriteFile(QStringLiteral("na.csv"), table);
            const int before = static_cast<int>(dialogs->ProgressTexts.size());
            // The signal is sent directly, which stands for leaving the field without depending on
            // which window has the focus.
            emit dialog.MissingMarkers->editingFinished();
            readingsOnLeaving = static_cast<int>(dialogs->ProgressTexts.size()) - before;
            seen.push_back(look(dialog));
            // Enter reads the table with the markers after all.
            QTest::keyClick(dialog.MissingMarkers, Qt::Key_Return);
            seen.push_back(look(dialog));
            return false;
        };
        Import(path, folder->filePath(QStringLiteral("na.tessaro")));
        // The new readings happen inside the open dialog; none of them closes it and opens
        // another.
        QCOMPARE(dialogs->ImportDialogsForTable, 1);
        QVERIFY(dialogs->Messages.isEmpty());
        // A small table shows no progress text, so in the failing row this is 0 in any case. There
        // the third snapshot tells: its plan must still be without markers.
        QCOMPARE(readingsOnLeaving, 0);
        if (cancel) {
            QCOMPARE(readings, 1);
            // Three readings in all: the one before the dialog, the cancelled one and the last one
            // with Enter.
            QCOMPARE(dialogs->ProgressTexts, QStringList(3, QStringLiteral("Reading na.csv…")));
        }
        QCOMPARE(seen.size(), std::size_t{4});
        const Seen& before = seen[0];
        QVERIFY(before.Ok && before.PlanMarkers.empty());
        QCOMPARE(before.SkyRole, QStringLiteral("Left out"));
        QVERIFY(before.LeaveRowsOut);
        // Snapshot 1 is taken right after the early end and snapshot 2 after leaving the field.
        // Both must match the first in all but the marker field, its reason and OK.
        for (std::size_t i : {std::size_t{1}, std::size_t{2}}) {
            const Seen& ended = seen[i];
            QVERIFY(!ended.Ok);
            QCOMPARE(ended.SkyRole, before.SkyRole);
            QCOMPARE(ended.LeaveRowsOut, before.LeaveRowsOut);
            QCOMPARE(ended.Counts, before.Counts);
            QCOMPARE(ended.PlanMarkers, before.PlanMarkers);
            // The typed text stays in the field though the plan does not have it, so the person
            // can press Enter again without typing it anew.
            QCOMPARE(ended.Markers, QStringLiteral("NA"));
            if (cancel) {
                QCOMPARE(ended.MarkersReason,
                         QStringLiteral("Reading with these markers was cancelled; press Enter "
                                        "to read the table again with them."));
                QCOMPARE(ended.Reason,
                         QStringLiteral("The table is to be read again with the missing markers."));
            } else {
                QVERIFY2(ended.MarkersReason.startsWith(why), qPrintable(ended.MarkersReason));
                // A failed reading gives its cause in both places. A cancelled one has no cause to
                // give, so above the buttons it only says that the reading is still due.
                QCOMPARE(ended.Reason, ended.MarkersReason);
            }
        }
        const Seen& after = seen[3];
        QVERIFY2(after.Ok, qPrintable(after.Reason));
        QCOMPARE(after.PlanMarkers, std::vector<std::string>{"NA"});
        QCOMPARE(after.SkyRole, before.SkyRole);
        QVERIFY(after.LeaveRowsOut);
        QVERIFY(after.MarkersReason.isEmpty());
        // Before, "NA" was a word and no row was left out. As a marker it makes the second and
        // third rows incomplete, and the kept choice to leave rows out now drops them.
        QVERIFY(after.Counts != before.Counts);
    }

    // However long a column's name, its role and binning stay in view beside it: the name is
    // cut where its room ends and shows whole in a tooltip, in the columns box and the preview.
    void aLongNameLeavesTheControlsInView() {
        // 3009 characters, more than a screen can show in one line. The numbers below it give the
        // column a binning box to keep in view.
        const QString name = QStringLiteral("measured ") + QString(3000, QLatin1Char('x'));
        const QByteArray table =
            "sky," + name.toUtf8() + ",go\nclear,1,p\nrain,2,q\nfog,3,p\nclear,4,q\n";
        bool checked = false;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            // The dialog has to be on the screen before its layout has real sizes, so the hook
            // waits for the window before it measures anything.
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog)) {
                return false;
            }
            for (const ImportDialog::ColumnControls& column : dialog.Columns) {
                for (const QWidget* control :
                     {static_cast<QWidget*>(column.Role), static_cast<QWidget*>(column.Binning)}) {
                    // A control's own position is relative to its parent, so it is mapped to the
                    // dialog before the two rectangles are compared. The least width of 40 rules
                    // out a control that is inside the dialog but squeezed to almost nothing.
                    const QRect box(control->mapTo(&dialog, QPoint(0, 0)), control->size());
                    if (!dialog.rect().contains(box) || control->width() < 40) {
                        qWarning() << "out of view:" << box << dialog.rect();
                        return false;
                    }
                }
            }
            ElidedLabel& label = *dialog.Columns[1].Name;
            const QString tip = ShownTip(TipAt(&label, label.rect().center()));
            const QString header = ShownTip(
                dialog.Preview->model()->headerData(1, Qt::Horizontal, Qt::ToolTipRole).toString());
            // The label must be cut and take less than a third of the dialog, while both tooltips
            // still give the name whole. All of it goes into one flag, because the hook can report
            // only by what it captures.
            checked = label.isElided() && label.width() < dialog.width() / 3 && tip == name &&
                      header == name;
            return false;
        };
        Import(WriteFile(QStringLiteral("long.csv"), table),
               folder->filePath(QStringLiteral("l.tessaro")));
        QVERIFY(checked);
    }

    // A header line of megabytes and a cell of megabytes reach no widget whole: the dialog
    // opens, and every text it holds is a few kilobytes at most.
    void aHugeHeaderAndCellAreCutBeforeTheWidgets() {
        // Below the most a record of a table may hold (16 MiB), each far beyond any widget.
        QByteArray table = "sky," + QByteArray(12 << 20, 'n') + ",go\n";
        // 12 << 20 is 12 MiB for the name in the header and 10 << 20 is 10 MiB for the cell. The
        // two are in separate records, so each is under the limit although the table as a whole is
        // over it.
        table += QByteArray(10 << 20, 'c') + ",1,p\nrain,2,q\nfog,3,p\n";
        qsizetype longest = 0;
        qsizetype total = 0;
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            dialog.show();
            if (!QTest::qWaitForWindowExposed(&dialog)) {
                return false;
            }
            // The longest text and the sum are both kept: one huge text breaks the first bound,
            // and many middling ones would break the second.
            for (const QString& text : WidgetTexts(dialog)) {
                longest = std::max(longest, text.size());
                total += text.size();
            }
            return false;
        };
        Import(WriteFile(QStringLiteral("huge.csv"), table),
               folder->filePath(QStringLiteral("h.tessaro")));
        // Shows that the dialog was reached and the table not refused for its size, so the lengths
        // below were really measured.
        QCOMPARE(dialogs->ProposedPlans.size(), 1);
        // A tooltip's worth, escaped and marked up.
        QVERIFY2(longest > static_cast<qsizetype>(kShownBytes) &&
                     longest < static_cast<qsizetype>(2 * kTipBytes),
                 qPrintable(QString::number(longest)));
        // 1 << 16 is 65536 characters for all texts together, against more than 22 million in the
        // table.
        QVERIFY2(total < (qsizetype{1} << 16), qPrintable(QString::number(total)));
    }

    // Whatever ends an attempt after the dialog, the dialog comes back with the person's
    // choices: a cancelled save, and a collection that cannot be written.
    void theDialogComesBackWithTheChoicesAfterTheSave() {
        QList<QStringList> openings;
        // Notes the choices first and changes them afterwards, so the first entry is the proposal
        // and the later ones are what the dialog came back with.
        dialogs->OnImportDialog = [&](ImportDialog& dialog) {
            openings << QStringList{dialog.Columns[1].Role->currentText(),
                                    dialog.MissingAsValue->isChecked() ? dialog.MissingValue->text()
                                                                       : QString()};
            if (openings.size() == 1) {
                ChooseRole(dialog, 1, RoleEntry::LeftOut);
                MissingCellsBecome(dialog, QStringLiteral("unknown"));
            }
            // The size includes the opening just noted: the first two are accepted and lead to the
            // two save answers, and the third is cancelled, which ends the command.
            return openings.size() < 3;
        };
        // The table is answered once for three openings, so coming back to the import dialog must
        // not ask for the table again.
        dialogs->TableAnswers << WriteFile(QStringLiteral("days.csv"), Days);
        // Cancel, then a folder that is not there.
        dialogs->SaveAnswers << QString() << folder->filePath(QStringLiteral("gone/days.tessaro"));
        form->FileMenuItem->ImportTableMenuItem->trigger();
        QCOMPARE(openings,
                 (QList<QStringList>{
                     {"Value set", "missing"}, {"Left out", "unknown"}, {"Left out", "unknown"}}));
        QCOMPARE(dialogs->SuggestedSaves.size(), 2);
        // The cancelled save says nothing; the one message is for the folder that is not there,
        // and it starts with a path in that folder.
        QCOMPARE(dialogs->Messages.size(), 1);
        QVERIFY2(dialogs->Messages[0].Text.startsWith(folder->filePath(QStringLiteral("gone"))),
                 qPrintable(dialogs->Messages[0].Text));
        QVERIFY(!form->Loaded());
    }

    // The shipped CSV imported as the dialog proposes it judges its own cases as a collection
    // written by hand from the same days does.
    void theExampleImportedByTheDefaultsChecksItselfSensibly() {
        Import(ExamplePath(QStringLiteral("play-tennis.csv")),
               folder->filePath(QStringLiteral("p.tessaro")));
        QVERIFY(form->Loaded());
        // The page is opened by its tab, as a person would do it, before its run is waited for.
        ClickTab(*form, QStringLiteral("Self-check"));
        SelfCheckPage& page = *form->SelfCheckTabSheet;
        // The check goes on while events are handled, so the test waits for it for up to 10
        // seconds and does not compare a summary that is not finished.
        QTRY_VERIFY_WITH_TIMEOUT(!page.isRunning(), 10000);
        // 11 of 14 is 78.57 %, shown as 78.6 %, and 11 correct, 3 wrong, 0 ties and 0 without a
        // prediction add up to the 14 cases. The day is left out by default, so the judgement
        // rests on the other columns.
        QTRY_COMPARE(page.SummaryLabel->text(),
                     QStringLiteral("14 cases: 11 correct (78.6 %), 3 wrong, 0 ties, "
                                    "0 without a prediction"));
    }
};

// Supplies main() for this test class; the moc output included after it is needed because the
// Q_OBJECT class is defined in a source file.
TESSARO_GUI_TEST_MAIN(ImportDialogTest)
#include "import_dialog_test.moc"
