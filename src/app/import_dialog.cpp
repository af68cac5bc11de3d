/*
 * Lets the person edit a proposed import plan and allows the import only while nothing speaks
 * against it. Each control's handler writes its choice into plan_ and calls refresh, which
 * foresees the columns' values, checks the plan, fills the notes and reasons and enables or
 * disables Import. New missing markers need another reading: readWithMarkers gets a fresh plan
 * through reading_, carries the person's choices over and shows the controls anew. Foreseen values
 * and the trial scan are costly, so planned_ and scanned_ keep them together with the choices they
 * were made for. The per-column lists all share the index of plan_.Columns.
 */
#include "import_dialog.h"

#include "elided_label.h"
#include "long_text_tip.h"
#include "palette_colours.h"
#include "text_conversion.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QHelpEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QStyleOptionHeader>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace MainF {

namespace {

using TableImport::TBinKind;
using TableImport::TColumnRole;

// A column name takes at most this many average letters of the columns box, so that a long one
// leaves room for the controls beside it.
constexpr int NameLetters = 24;

// The binnings the dialog offers, in the order of its combo box.
struct BinningChoice {
    BinningEntry Entry;
    const char* Label;
    TBinKind Kind;
    bool UsesCount; // the bins box
    bool UsesCuts;  // the cut points field
};
// The position in this table must equal the number of its BinningEntry. The combo box is filled in
// table order, showPlan selects by the entry's number, and the fallbacks of choiceOf index the
// table with it. A new binning therefore goes to the same place in both.
constexpr BinningChoice Binnings[] = {
    {BinningEntry::EqualFrequency, "Equal frequency bins", TBinKind::EqualFrequency, true, false},
    {BinningEntry::EqualWidth, "Equal width bins", TBinKind::EqualWidth, true, false},
    {BinningEntry::None, "Not binned", TBinKind::None, false, false},
    {BinningEntry::Cuts, "Cut points", TBinKind::Cuts, false, true},
    {BinningEntry::Entropy, "Cut where the results change", TBinKind::Entropy, false, false},
};

const BinningChoice& choiceOf(TBinKind kind) {
    for (const BinningChoice& choice : Binnings) {
        if (choice.Kind == kind) {
            return choice;
        }
    }
    return Binnings[static_cast<int>(BinningEntry::None)];
}

// The index may be -1 when a combo box has no current item; that too comes out as not binned.
const BinningChoice& choiceOf(int entry) {
    for (const BinningChoice& choice : Binnings) {
        if (static_cast<int>(choice.Entry) == entry) {
            return choice;
        }
    }
    return Binnings[static_cast<int>(BinningEntry::None)];
}

// A fault or a remark of the import, a fragment in lower case, as a sentence.
QString sentence(const std::string& text) {
    QString shown = FromUtf8(text);
    // An empty text stays empty and gets no full stop, because showReason and refresh take an
    // empty text to mean that there is no fault. A fragment such as "no result column" becomes "No
    // result column."
    if (!shown.isEmpty()) {
        shown[0] = shown[0].toUpper();
        shown += QLatin1Char('.');
    }
    return shown;
}

// The table's first rows as they stand in the file, under the columns' names, each text cut
// before it reaches the view.
class PreviewModel : public QAbstractTableModel {
  public:
    // The model copies the cut texts and keeps no reference to the plan, so plan_ may be replaced
    // while the view still shows this model. A new plan needs a new model, which readWithMarkers
    // makes.
    PreviewModel(const TableImport::TImportPlan& plan, QObject* parent)
        : QAbstractTableModel(parent) {
        for (const TableImport::TColumnProposal& column : plan.Columns) {
            names_ << ShownCut(column.Name);
            nameTips_ << ShownCut(column.Name, kTipBytes);
        }
        for (const std::vector<std::string>& row : plan.Preview) {
            QStringList& texts = rows_.emplace_back();
            for (const std::string& text : row) {
                texts << ShownCut(text);
            }
        }
    }

    int rowCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(rows_.size());
    }
    int columnCount(const QModelIndex& parent) const override {
        return parent.isValid() ? 0 : static_cast<int>(names_.size());
    }
    QVariant data(const QModelIndex& index, int role) const override {
        if (role != Qt::DisplayRole || !index.isValid()) {
            return {};
        }
        const QStringList& row = rows_[static_cast<std::size_t>(index.row())];
        // A row of the file may have fewer cells than there are columns; the cells it lacks show
        // empty.
        return index.column() < row.size() ? row[index.column()] : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (orientation == Qt::Vertical) {
            return role == Qt::DisplayRole ? QVariant(section + 1) : QVariant();
        }
        if (section >= names_.size()) {
            return {};
        }
        if (role == Qt::DisplayRole) {
            return names_[section];
        }
        if (role == Qt::ToolTipRole) {
            return PlainTip(nameTips_[section]);
        }
        return {};
    }

  private:
    QStringList names_;
    QStringList nameTips_;
    std::vector<QStringList> rows_;
};

// The columns' names over the first rows, a long one ending in "…" at its section's edge (the
// style of this Qt clips it on both sides); the whole name is the section's tooltip.
class PreviewHeader : public QHeaderView {
  public:
    using QHeaderView::QHeaderView;

  protected:
    void initStyleOptionForIndex(QStyleOptionHeader* option, int logicalIndex) const override {
        QHeaderView::initStyleOptionForIndex(option, logicalIndex);
        // The margin is kept free on both sides: in a section 100 wide with a margin of 4, the
        // name is cut to 92. The base class has to fill in the option first, since its text is
        // what gets shortened.
        const int margin = style()->pixelMetric(QStyle::PM_HeaderMargin, option, this);
        option->text = fontMetrics().elidedText(option->text, Qt::ElideRight,
                                                sectionSize(logicalIndex) - 2 * margin);
    }
};

// The first rows: a cell cut at its column's edge shows whole in a tooltip.
class PreviewView : public QTableView {
  public:
    using QTableView::QTableView;

  protected:
    bool viewportEvent(QEvent* event) override {
        if (event->type() != QEvent::ToolTip || model() == nullptr) {
            return QTableView::viewportEvent(event);
        }
        const auto& help = static_cast<const QHelpEvent&>(*event);
        const QModelIndex index = indexAt(help.pos());
        if (!index.isValid()) {
            return QTableView::viewportEvent(event);
        }
        const QRect cell = visualRect(index);
        const QString text = index.data().toString();
        // The item delegate leaves a few pixels before the text.
        const int margin = style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
        // The two numbers are where the text would end and how far it can show. In a cell from 10
        // to 99 with a margin of 3, a text 90 wide would end at 103 but shows only up to 96. The
        // viewport's width counts too, for a column that is partly scrolled out of view.
        ShowTipWhenCut(help, *viewport(), text,
                       cell.left() + margin + fontMetrics().horizontalAdvance(text),
                       std::min(cell.right() - margin, viewport()->width()));
        return true;
    }
};

// LeftOut, and a value outside the enumeration, leave the switch and share the return below it.
// With no default case, the compiler can warn when a new role is not handled here.
int roleEntry(TColumnRole role) {
    switch (role) {
    case TColumnRole::ValueSet:
        return static_cast<int>(RoleEntry::ValueSet);
    case TColumnRole::Result:
        return static_cast<int>(RoleEntry::Result);
    case TColumnRole::LeftOut:
        break;
    }
    return static_cast<int>(RoleEntry::LeftOut);
}

// The reverse of roleEntry. An index that is no entry, such as -1, means left out.
TColumnRole roleOf(int entry) {
    switch (static_cast<RoleEntry>(entry)) {
    case RoleEntry::ValueSet:
        return TColumnRole::ValueSet;
    case RoleEntry::Result:
        return TColumnRole::Result;
    case RoleEntry::LeftOut:
        break;
    }
    return TColumnRole::LeftOut;
}

QString rowsText(std::uint64_t rows) {
    return rows == 1 ? QStringLiteral("1 row")
                     : QStringLiteral("%1 rows").arg(static_cast<qulonglong>(rows));
}

QString joined(const std::vector<std::string>& texts) {
    QStringList shown;
    for (const std::string& text : texts) {
        shown << ShownCut(text);
    }
    return shown.join(QStringLiteral(", "));
}

// The values a binned column comes in with, as the note beside it tells them.
QString valuesNote(const TableImport::TColumnValues& values) {
    if (!values.Binned) {
        return QStringLiteral("Too few numbers to bin; its values: %1").arg(joined(values.Texts));
    }
    std::vector<std::string> intervals = values.Texts;
    // OfMissing is the place in Texts of the value that stands for missing cells, which is no
    // interval. With three texts and OfMissing 2, the third is taken out of the copy and two
    // intervals are listed.
    if (values.OfMissing != TableImport::TColumnValues::kNone) {
        intervals.erase(intervals.begin() + values.OfMissing);
    }
    return QStringLiteral("Intervals: %1").arg(joined(intervals));
}

// A label for a reason beside a field, hidden while there is none.
QLabel* reasonLabel(QWidget* parent) {
    auto* label = new QLabel(parent);
    // Reasons can quote text from the table, which must show as it is and not be read as markup.
    label->setTextFormat(Qt::PlainText);
    label->setWordWrap(true);
    label->hide();
    return label;
}

// A label's text in the fault's colour of the dialog's palette, or in the palette's own; only
// that colour is set, so that a new palette of the dialog still reaches the rest.
void paintAsFault(QWidget& label, const QPalette& dialog, bool fault) {
    // A default-made palette sets no colours of its own, so a label given one as it stands
    // inherits everything from its parents again. That is how a label loses the fault's colour.
    QPalette palette;
    if (fault) {
        palette.setColor(QPalette::WindowText, FaultTextColour(dialog));
    }
    label.setPalette(palette);
}

void showReason(QLabel& label, const QString& reason) {
    label.setText(reason);
    label.setVisible(!reason.isEmpty());
}

} // namespace

// The order of construction matters. createMissingBox ends with showPlan, which writes to the
// notes and to the column controls, so both must exist by then. The first refresh also uses
// Counts, Reason and Buttons and so comes after them.
ImportDialog::ImportDialog(const QString& tableName, TableImport::TImportPlan plan,
                           ImportReading reading, QWidget* parent)
    : QDialog(parent), plan_(std::move(plan)), reading_(std::move(reading)) {
    setWindowTitle(QStringLiteral("Import Table"));
    auto* layout = new QVBoxLayout(this);

    auto* table = new ElidedLabel(QStringLiteral("Table: %1").arg(ShownOnOneLine(tableName)), this);
    layout->addWidget(table);

    layout->addWidget(createNotes());
    auto* previewLabel = new QLabel(QStringLiteral("&First rows:"), this);
    Preview = new PreviewView(this);
    // A view does not own its model; as the model's parent, Preview deletes it in the end.
    Preview->setModel(new PreviewModel(plan_, Preview));
    Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Preview->setTabKeyNavigation(false);
    Preview->setHorizontalHeader(new PreviewHeader(Qt::Horizontal, Preview));
    Preview->verticalHeader()->setDefaultSectionSize(Preview->fontMetrics().height() + 6);
    previewLabel->setBuddy(Preview);

    layout->addWidget(previewLabel);
    layout->addWidget(Preview, 1);
    layout->addWidget(createColumnsBox(), 1);
    layout->addWidget(createMissingBox());

    Counts = new QLabel(this);
    layout->addWidget(Counts);
    Reason = reasonLabel(this);
    layout->addWidget(Reason);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Import..."));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);

    refresh();
    resize(900, 740);
}

// Blanks around a marker and empty parts are dropped, while order and duplicates are kept: "NA, ,
// n/a " gives "NA" and "n/a". The result is compared with the plan's list to tell whether the
// table has been read with what the field says, so "NA,n/a" and "NA, n/a" count as the same.
std::vector<std::string> ImportDialog::MarkersOf(const QString& text) {
    std::vector<std::string> markers;
    for (const QString& part : text.split(QLatin1Char(','))) {
        const QString marker = part.trimmed();
        if (!marker.isEmpty()) {
            markers.push_back(marker.toStdString());
        }
    }
    return markers;
}

QLabel* ImportDialog::createNotes() {
    Notes = new QLabel(this);
    Notes->setTextFormat(Qt::PlainText);
    Notes->setWordWrap(true);
    return Notes;
}

// What the reading noticed besides the columns, after each reading.
void ImportDialog::showNotes() {
    QStringList notes;
    if (plan_.Notes.NotUtf8Line != 0) {
        notes << QStringLiteral("From line %1 on the table is not UTF-8: it is read as "
                                "Windows-1252.")
                     .arg(plan_.Notes.NotUtf8Line);
    }
    if (plan_.Notes.SeparatorLine) {
        notes << QStringLiteral("The table's first line names its separator.");
    }
    Notes->setText(notes.join(QLatin1Char('\n')));
    Notes->setVisible(!notes.isEmpty());
}

QGroupBox* ImportDialog::createColumnsBox() {
    auto* columnsBox = new QGroupBox(QStringLiteral("&Columns"), this);
    auto* columnsLayout = new QVBoxLayout(columnsBox);
    auto* scroll = new QScrollArea(columnsBox);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    auto* grid = new QWidget(scroll);
    auto* gridLayout = new QGridLayout(grid);
    gridLayout->setContentsMargins(0, 0, 0, 0);
    gridLayout->addWidget(new QLabel(QStringLiteral("Column"), grid), 0, 0);
    gridLayout->addWidget(new QLabel(QStringLiteral("Role"), grid), 0, 1);
    // The heading spans the three controls for numbers: binning, bins and cut points.
    gridLayout->addWidget(new QLabel(QStringLiteral("Numbers"), grid), 0, 2, 1, 3);
    gridLayout->addWidget(new QLabel(QStringLiteral("Values"), grid), 0, 5);
    // These lists are indexed by column in the handlers and in showPlan and refresh, so they get
    // their full length before any row is made.
    cutErrors_.resize(plan_.Columns.size());
    roleChosen_.assign(plan_.Columns.size(), false);
    binningChosen_.assign(plan_.Columns.size(), false);
    planned_.resize(plan_.Columns.size());
    for (std::size_t i = 0; i < plan_.Columns.size(); ++i) {
        addColumnRow(*grid, *gridLayout, i);
    }
    gridLayout->setColumnStretch(5, 1);
    // The empty row after the last one takes the spare height, so that a few columns stay together
    // at the top: with three columns in rows 1 to 3, row 4 stretches.
    gridLayout->setRowStretch(static_cast<int>(plan_.Columns.size()) + 1, 1);
    scroll->setWidget(grid);
    columnsLayout->addWidget(scroll);
    return columnsBox;
}

// One row of the columns box: the column's name, its role, how its numbers are binned, and
// what it comes in as (or why not).
void ImportDialog::addColumnRow(QWidget& grid, QGridLayout& gridLayout, std::size_t i) {
    const TableImport::TColumnProposal& column = plan_.Columns[i];
    const int row = static_cast<int>(i) + 1;
    const QString name = ShownCut(column.Name);
    ColumnControls& controls = Columns.emplace_back();
    // The name as far as a tooltip shows it; the label cuts it to its room.
    controls.Name = new ElidedLabel(ShownCut(column.Name, kTipBytes), &grid);
    controls.Name->setMaximumWidth(NameLetters * controls.Name->fontMetrics().averageCharWidth());
    controls.Role = new QComboBox(&grid);
    controls.Role->addItems(
        {QStringLiteral("Value set"), QStringLiteral("Result"), QStringLiteral("Left out")});
    controls.Role->setAccessibleName(QStringLiteral("Role of %1").arg(name));
    controls.Name->setBuddy(controls.Role);
    controls.Binning = new QComboBox(&grid);
    for (const BinningChoice& choice : Binnings) {
        controls.Binning->addItem(QString::fromLatin1(choice.Label));
    }
    controls.Binning->setAccessibleName(QStringLiteral("Binning of %1").arg(name));
    controls.Bins = new QSpinBox(&grid);
    // Two is the smallest number of bins that divides anything; showPlan likewise takes over a
    // count only from 2 up.
    controls.Bins->setRange(2, 100);
    controls.Bins->setSuffix(QStringLiteral(" bins"));
    controls.Bins->setAccessibleName(QStringLiteral("Bins of %1").arg(name));
    controls.CutPoints = new QLineEdit(&grid);
    // A hint, not a placeholder: on every row of a disabled field it would read as data.
    controls.CutPoints->setToolTip(QStringLiteral("Cut points, such as 2.5, 4.9"));
    controls.CutPoints->setAccessibleName(QStringLiteral("Cut points of %1").arg(name));
    controls.Note = new ElidedLabel(&grid);
    gridLayout.addWidget(controls.Name, row, 0);
    gridLayout.addWidget(controls.Role, row, 1);
    gridLayout.addWidget(controls.Binning, row, 2);
    gridLayout.addWidget(controls.Bins, row, 3);
    gridLayout.addWidget(controls.CutPoints, row, 4);
    gridLayout.addWidget(controls.Note, row, 5);
    // Connected only after the controls are filled. Adding the first items changes the current
    // index, which would otherwise count as the person's choice and call refresh before the rest
    // of the dialog exists. The handlers capture the index and not the controls, so they do not
    // depend on where Columns keeps its elements.
    connect(controls.Role, &QComboBox::currentIndexChanged, this, [this, i] { roleChosen(i); });
    connect(controls.Binning, &QComboBox::currentIndexChanged, this,
            [this, i] { binningChosen(i); });
    connect(controls.Bins, &QSpinBox::valueChanged, this, [this, i] { binningChosen(i); });
    connect(controls.CutPoints, &QLineEdit::textChanged, this, [this, i] { binningChosen(i); });
}

QGroupBox* ImportDialog::createMissingBox() {
    auto* missingBox = new QGroupBox(QStringLiteral("Missing cells"), this);
    auto* missingLayout = new QGridLayout(missingBox);
    auto* markersLabel = new QLabel(QStringLiteral("Also &missing:"), missingBox);
    MissingMarkers = new QLineEdit(missingBox);
    MissingMarkers->setAccessibleName(QStringLiteral("Texts that mark a missing cell"));
    MissingMarkers->setToolTip(
        QStringLiteral("Texts that mark a missing cell besides an empty cell and ?, separated by "
                       "commas, such as NA, n/a; the table is read again with them when you "
                       "press Enter or leave the field"));
    markersLabel->setBuddy(MissingMarkers);
    MissingMarkersReason = reasonLabel(missingBox);
    auto* rowLabel = new QLabel(QStringLiteral("A row with a missing cell"), missingBox);
    LeaveRowsOut = new QRadioButton(QStringLiteral("is &left out"), missingBox);
    MissingAsValue = new QRadioButton(QStringLiteral("has the &value:"), missingBox);
    MissingValue = new QLineEdit(missingBox);
    MissingValue->setAccessibleName(QStringLiteral("Value of a missing cell"));
    // The word offered is only a suggestion: while rows are left out, plan_.MissingAs stays unset
    // whatever the field holds.
    MissingValue->setText(plan_.MissingAs ? FromUtf8(*plan_.MissingAs) : QStringLiteral("missing"));
    (plan_.MissingAs ? MissingAsValue : LeaveRowsOut)->setChecked(true);
    MissingValueReason = reasonLabel(missingBox);
    auto* choices = new QHBoxLayout;
    choices->addWidget(LeaveRowsOut);
    choices->addWidget(MissingAsValue);
    choices->addWidget(MissingValue, 1);
    missingLayout->addWidget(markersLabel, 0, 0);
    missingLayout->addWidget(MissingMarkers, 0, 1);
    missingLayout->addWidget(MissingMarkersReason, 1, 1);
    missingLayout->addWidget(rowLabel, 2, 0);
    missingLayout->addLayout(choices, 2, 1);
    missingLayout->addWidget(MissingValueReason, 3, 1);
    missingLayout->setColumnStretch(1, 1);
    // One connection serves both radio buttons, since choosing either of them toggles this one.
    connect(MissingAsValue, &QRadioButton::toggled, this, [this] { missingChosen(); });
    connect(MissingValue, &QLineEdit::textChanged, this, [this] { missingChosen(); });
    connect(MissingMarkers, &QLineEdit::textChanged, this, [this] { markersEdited(); });
    connect(MissingMarkers, &QLineEdit::editingFinished, this, [this] {
        // Leaving the field reads the table again, but not after a reading with the same text has
        // failed or was cancelled; otherwise each loss of focus would start it anew. An edit
        // clears the mark.
        if (!markersTried_) {
            readWithMarkers();
        }
    });
    // Enter in the field reads the table again; it must not press Import as well.
    MissingMarkers->installEventFilter(this);
    showPlan();
    return missingBox;
}

// Enter goes straight to readWithMarkers without looking at markersTried_, so that it can repeat a
// reading that was cancelled or failed. The key is swallowed here: the line edit does not see it
// and so sends no editingFinished for it.
bool ImportDialog::eventFilter(QObject* watched, QEvent* event) {
    if (watched == MissingMarkers && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            readWithMarkers();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}

// The controls as the plan has them, after the first reading and after every new one.
void ImportDialog::showPlan() {
    showNotes();
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        const TableImport::TColumnProposal& column = plan_.Columns[i];
        ColumnControls& controls = Columns[i];
        // Setting the controls from the plan must not look like a choice. Unblocked, the handlers
        // would set roleChosen_ and binningChosen_, and later readings would then keep proposals
        // the person never touched.
        const QSignalBlocker role(controls.Role);
        const QSignalBlocker binning(controls.Binning);
        const QSignalBlocker bins(controls.Bins);
        controls.Role->setCurrentIndex(roleEntry(column.Role));
        // A column the collection cannot hold can only be left out.
        controls.Role->setEnabled(column.Importable);
        controls.Binning->setCurrentIndex(static_cast<int>(choiceOf(column.Binning.Kind).Entry));
        // The plan's count is shown when its binning uses one. Otherwise the box gets the default,
        // unless the person has chosen a binning: someone who set 7 bins and then switched to "Not
        // binned" finds the 7 again on switching back.
        if (column.Binning.Count >= 2 && choiceOf(column.Binning.Kind).UsesCount) {
            controls.Bins->setValue(static_cast<int>(column.Binning.Count));
        } else if (!binningChosen_[i]) {
            controls.Bins->setValue(static_cast<int>(TableImport::kDefaultBins));
        }
    }
    // Without the blocker the new text would run markersEdited, which refreshes at once.
    const QSignalBlocker markers(MissingMarkers);
    QStringList shown;
    for (const std::string& marker : plan_.Read.MissingMarkers) {
        shown << FromUtf8(marker);
    }
    MissingMarkers->setText(shown.join(QStringLiteral(", ")));
}

void ImportDialog::roleChosen(std::size_t column) {
    plan_.Columns[column].Role = roleOf(Columns[column].Role->currentIndex());
    // Marks the role as the person's own, so that readWithMarkers carries it into the next plan.
    roleChosen_[column] = true;
    refresh();
}

// Serves the combo box, the bins box and the cut points field alike, and builds the binning anew
// from all that the chosen kind uses. Nothing of the former kind stays behind in the plan, though
// the controls keep their contents.
void ImportDialog::binningChosen(std::size_t column) {
    TableImport::TBinning& binning = plan_.Columns[column].Binning;
    const BinningChoice& choice = choiceOf(Columns[column].Binning->currentIndex());
    binningChosen_[column] = true;
    // The old error goes first, since it may belong to a list that is no longer used; only the cut
    // points branch can set a new one.
    cutErrors_[column].clear();
    if (choice.Kind == TBinKind::Entropy) {
        binning = TableImport::EntropyBinning();
    } else if (choice.UsesCount) {
        binning = {choice.Kind, static_cast<std::size_t>(Columns[column].Bins->value()), {}};
    } else if (choice.UsesCuts) {
        // Blanks between the numbers are the person's to type.
        QString text = Columns[column].CutPoints->text();
        // "2.5, 4.9" is parsed as "2.5,4.9".
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        std::string why;
        const auto cuts = TableImport::ParseCutList(text.toStdString(), why);
        // A list that cannot be parsed leaves the plan with no cuts. The text in cutErrors_ then
        // keeps Import disabled, so such a plan cannot be accepted.
        binning = {choice.Kind, 0, cuts ? *cuts : std::vector<double>{}};
        cutErrors_[column] = cuts ? QString() : FromUtf8(why);
    } else {
        binning = {choice.Kind, 0, {}};
    }
    refresh();
}

void ImportDialog::missingChosen() {
    if (MissingAsValue->isChecked()) {
        // An empty field still sets the value, to an empty text. That differs from leaving the
        // rows out, and CheckPlan judges it.
        plan_.MissingAs = MissingValue->text().toStdString();
    } else {
        plan_.MissingAs.reset();
    }
    refresh();
}

// Typing does not read the table. The refresh compares the field with the markers last read and
// keeps Import disabled while they differ.
void ImportDialog::markersEdited() {
    markersError_.clear();
    markersTried_ = false;
    refresh();
}

// The table read again with the field's markers, the person's own choices kept.
void ImportDialog::readWithMarkers() {
    TableImport::TReadOptions options = plan_.Read;
    options.MissingMarkers = MarkersOf(MissingMarkers->text());
    // Nothing to do when the field names the markers already read, even if it spaces them
    // differently, or when the caller gave no way to read again.
    if (options.MissingMarkers == plan_.Read.MissingMarkers || !reading_.Propose) {
        return;
    }
    // The separator and the encoding are found again, as on the first reading.
    options.Separator = 0;
    options.Encoding = TableImport::TEncoding::Auto;
    TableImport::TImportPlan again;
    QString why;
    // On failure plan_ stays as it was, and the field keeps the text typed. An empty reason stands
    // for a cancelled reading; refresh tells the two apart by markersError_ and markersTried_
    // together.
    if (!reading_.Propose(options, again, why)) {
        markersError_ = why;
        markersTried_ = true;
        refresh();
        return;
    }
    markersError_.clear();
    markersTried_ = false;
    // Another separator may split the lines differently. The choices go over by position, which
    // means something only while the number of columns is the same.
    if (again.Columns.size() == plan_.Columns.size()) {
        for (std::size_t i = 0; i < again.Columns.size(); ++i) {
            TableImport::TColumnProposal& column = again.Columns[i];
            const TableImport::TColumnProposal& before = plan_.Columns[i];
            // With other markers a column may have become one the collection cannot hold; it then
            // keeps the role newly proposed, whatever was chosen before.
            if (roleChosen_[i] && column.Importable) {
                column.Role = before.Role;
            }
            if (binningChosen_[i]) {
                column.Binning = before.Binning;
            }
        }
    }
    // What stands for a missing cell is chosen in the dialog and not found by the reading, so it
    // is always carried over.
    again.MissingAs = plan_.MissingAs;
    plan_ = std::move(again);
    // Both caches compare only the choices, not the markers. Kept across a reading, they could
    // answer with values from the old one.
    planned_.assign(plan_.Columns.size(), std::nullopt);
    scanned_.reset();
    // The view is given the new model before the old one is deleted, so that it never points at a
    // deleted model. Without the delete, the old models would pile up as children of Preview.
    QAbstractItemModel* old = Preview->model();
    Preview->setModel(new PreviewModel(plan_, Preview));
    delete old;
    showPlan();
    refresh();
}

// The values the column gets, foreseen again only when a choice that shapes them changed.
const TableImport::TPlannedValues& ImportDialog::plannedValues(std::size_t column) {
    // Which columns come in is part of what the values depend on here. Leaving out column 3
    // therefore makes the values of column 0 be foreseen again, even though its own role and
    // binning are unchanged.
    std::vector<bool> imported;
    for (const TableImport::TColumnProposal& proposal : plan_.Columns) {
        imported.push_back(proposal.Role != TColumnRole::LeftOut);
    }
    const TableImport::TColumnProposal& proposal = plan_.Columns[column];
    std::optional<PlannedFor>& planned = planned_[column];
    if (!planned || planned->Imported != imported || planned->MissingAs != plan_.MissingAs ||
        planned->Role != proposal.Role || planned->Binning.Kind != proposal.Binning.Kind ||
        planned->Binning.Count != proposal.Binning.Count ||
        planned->Binning.Cuts != proposal.Binning.Cuts) {
        planned = PlannedFor{imported, plan_.MissingAs, proposal.Role, proposal.Binning,
                             TableImport::PlannedValues(plan_, column)};
    }
    // The reference points into planned_. It holds until this column is foreseen again or a new
    // reading clears the list.
    return planned->Values;
}

// The import by the plan as it stands, scanned only, read again only when a choice changed.
const ImportDialog::ScannedFor* ImportDialog::scannedImport() {
    // The caller may give no scan, as it does for large tables; those who ask must expect nullptr.
    if (!reading_.Scan) {
        return nullptr;
    }
    std::vector<TableImport::TColumnChoice> choices = TableImport::PlanOptions(plan_).Columns;
    // The choices are compared field by field for every column, since one scan covers the whole
    // import: a change to any column makes it stale.
    const auto same = [&](const ScannedFor& scanned) {
        if (scanned.MissingAs != plan_.MissingAs || scanned.Choices.size() != choices.size()) {
            return false;
        }
        for (std::size_t i = 0; i < choices.size(); ++i) {
            const TableImport::TColumnChoice& a = scanned.Choices[i];
            const TableImport::TColumnChoice& b = choices[i];
            if (a.Role != b.Role || a.Binning.Kind != b.Binning.Kind ||
                a.Binning.Count != b.Binning.Count || a.Binning.Cuts != b.Binning.Cuts) {
                return false;
            }
        }
        return true;
    };
    if (!scanned_ || !same(*scanned_)) {
        // A refused scan is kept as well, with Ok false and its Problem, so that the same choices
        // are not scanned again just to be refused again.
        ScannedFor scanned{std::move(choices), plan_.MissingAs, false, {}, {}};
        scanned.Ok = reading_.Scan(plan_, scanned.Scan, scanned.Problem);
        scanned_ = std::move(scanned);
    }
    return &*scanned_;
}

// What the scanned import gives column Column when the plan cannot foresee it: its values, or
// nothing when the import leaves it out; nullptr when there is no scan to tell.
std::optional<const TableImport::TColumnValues*> ImportDialog::scannedValues(std::size_t column) {
    const TableImport::TPlannedValues& planned = plannedValues(column);
    // The plan itself already tells the values, or why there are none, so no scan is started.
    if (planned.Known || !planned.Problem.empty()) {
        return std::nullopt;
    }
    const ScannedFor* scanned = scannedImport();
    if (scanned == nullptr || !scanned->Ok) {
        return std::nullopt;
    }
    if (scanned->Scan.Result.Index == column) {
        return &scanned->Scan.Result.Values;
    }
    for (const TableImport::TImportedColumn& imported : scanned->Scan.ValueColumns) {
        if (imported.Index == column) {
            return &imported.Values;
        }
    }
    // The scan went through without the column. This null pointer inside the optional is not the
    // same as the empty optional above, which says that no scan can tell; columnNote words the two
    // differently.
    return nullptr;
}

// What stands beside a column: why it cannot come in as chosen, else the intervals it gets,
// else why it was proposed as it was.
QString ImportDialog::columnNote(std::size_t column, const std::string& fault) {
    // A cut list that cannot be read comes before the plan's own fault, because the plan then
    // holds an empty list and a fault found there would not name what was mistyped.
    if (!cutErrors_[column].isEmpty()) {
        return QStringLiteral("The cut points: %1.").arg(cutErrors_[column]);
    }
    if (!fault.empty()) {
        return sentence(fault);
    }
    const TableImport::TColumnProposal& proposal = plan_.Columns[column];
    // A column that is left out, has no numbers or is not binned gets no intervals, so the reason
    // for its proposal is shown.
    if (proposal.Role == TColumnRole::LeftOut || !proposal.Numbers ||
        proposal.Binning.Kind == TBinKind::None) {
        return sentence(proposal.Why);
    }
    const TableImport::TPlannedValues& planned = plannedValues(column);
    if (!planned.Known) {
        if (const auto scanned = scannedValues(column)) {
            return *scanned == nullptr ? QStringLiteral("Left out on import: the results do not "
                                                        "change with its numbers enough to cut "
                                                        "them.")
                                       : valuesNote(**scanned);
        }
        // Reached when there is no scan or the scan was refused, so the note can only say when the
        // intervals will be found.
        return proposal.Binning.Kind == TBinKind::Entropy
                   ? QStringLiteral("Intervals: found on import, where the results change.")
                   : QStringLiteral("Intervals: found on import; too many numbers to tell "
                                    "before.");
    }
    return valuesNote(planned.Values);
}

// Counts, the binning controls, the reasons beside the fields and whether Import may be
// pressed, after every change.
void ImportDialog::refresh() {
    // One entry for each column of the plan, as CheckPlan and the loops below go by the same
    // index. A column left out keeps a default entry, and its values are not worked out.
    std::vector<TableImport::TPlannedValues> values(plan_.Columns.size());
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        const TableImport::TColumnProposal& column = plan_.Columns[i];
        const bool imported = column.Role != TColumnRole::LeftOut;
        if (imported) {
            values[i] = plannedValues(i);
        }
        const bool binnable = column.Numbers && imported;
        const BinningChoice& choice = choiceOf(column.Binning.Kind);
        Columns[i].Binning->setEnabled(binnable);
        Columns[i].Bins->setEnabled(binnable && choice.UsesCount);
        Columns[i].CutPoints->setEnabled(binnable && choice.UsesCuts);
    }
    const TableImport::TPlanFaults faults = TableImport::CheckPlan(plan_, values);
    noteFaults_.assign(Columns.size(), false);
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        Columns[i].Note->setText(columnNote(i, faults.Columns[i]));
        // Kept for paintFaults, so that a change of palette can colour the notes again without
        // checking the plan anew.
        noteFaults_[i] = !cutErrors_[i].isEmpty() || !faults.Columns[i].empty();
    }
    showReason(*MissingValueReason, sentence(faults.MissingAs));
    MissingValue->setEnabled(MissingAsValue->isChecked());
    const bool markersRead = MarkersOf(MissingMarkers->text()) == plan_.Read.MissingMarkers;
    showReason(*MissingMarkersReason,
               !markersError_.isEmpty() ? markersError_
               : markersRead            ? QString()
               : markersTried_
                   ? QStringLiteral("Reading with these markers was cancelled; press "
                                    "Enter to read the table again with them.")
                   : QStringLiteral("Press Enter to read the table again with these markers."));

    const std::uint64_t leftOut = TableImport::RowsLeftOut(plan_);
    Counts->setText(QStringLiteral("%1 in the table, %2 left out for a missing cell.")
                        .arg(rowsText(plan_.Rows))
                        .arg(static_cast<qulonglong>(leftOut)));

    // The first reason, in the order of the dialog, for the line above the buttons.
    QString reason = sentence(faults.Result);
    // The loop ends as soon as one column has given a reason, so the first faulty column is the
    // one named.
    for (std::size_t i = 0; i < Columns.size() && reason.isEmpty(); ++i) {
        const QString name = ShownCut(plan_.Columns[i].Name);
        if (!cutErrors_[i].isEmpty()) {
            reason = QStringLiteral("The cut points of %1: %2.").arg(name, cutErrors_[i]);
        } else if (!faults.Columns[i].empty()) {
            reason = QStringLiteral("Column %1: %2.").arg(name, FromUtf8(faults.Columns[i]));
        }
    }
    // The plan may be sound in itself and still belong to other markers than the field shows, so
    // unread markers hold the import back too.
    if (reason.isEmpty() && !markersRead) {
        reason = markersError_.isEmpty()
                     ? QStringLiteral("The table is to be read again with the missing markers.")
                     : markersError_;
    }
    // An empty value has nothing to name, so the fault stands as its own sentence; any other is
    // introduced as the value of a missing cell.
    if (reason.isEmpty() && !faults.MissingAs.empty()) {
        reason = plan_.MissingAs && plan_.MissingAs->empty()
                     ? sentence(faults.MissingAs)
                     : QStringLiteral("The value of a missing cell: %1.")
                           .arg(FromUtf8(faults.MissingAs));
    }
    // What the plan cannot foresee, a scan of the import tells, where there is one.
    bool foreseen = true;
    // Only an imported column with neither known values nor a problem counts as unforeseen; a
    // single one is enough.
    for (std::size_t i = 0; i < values.size(); ++i) {
        foreseen = foreseen && (plan_.Columns[i].Role == TColumnRole::LeftOut || values[i].Known ||
                                !values[i].Problem.empty());
    }
    // Asked only when nothing else holds the import back. columnNote may already have had this
    // scan made for the same choices, and then the kept one answers.
    if (reason.isEmpty() && !foreseen) {
        const ScannedFor* scanned = scannedImport();
        if (scanned != nullptr && !scanned->Ok) {
            reason = QStringLiteral("The import would refuse this: %1.")
                         .arg(FromUtf8(scanned->Problem.Reason));
        }
    }
    showReason(*Reason, reason);
    // Import is enabled exactly when the line above the buttons is empty, so a disabled button
    // comes with its reason.
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(reason.isEmpty());
    paintFaults();
}

void ImportDialog::paintFaults() {
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        paintAsFault(*Columns[i].Note, palette(), noteFaults_[i]);
    }
    for (QLabel* label : {Reason, MissingValueReason, MissingMarkersReason}) {
        paintAsFault(*label, palette(), true);
    }
}

// The fault's colour is worked out from the dialog's palette and then fixed on the labels, so it
// does not follow a change of theme by itself. Painting sets the palettes of the labels only, not
// the dialog's, and so does not bring this event about again.
void ImportDialog::changeEvent(QEvent* event) {
    QDialog::changeEvent(event);
    if (event->type() == QEvent::PaletteChange) {
        paintFaults();
    }
}

} // namespace MainF
