#include "import_dialog.h"

#include "text_conversion.h"

#include <QAbstractTableModel>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollArea>
#include <QSpinBox>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <utility>

namespace MainF {

namespace {

using TableImport::TBinKind;
using TableImport::TColumnRole;

// The table's first rows as they stand in the file, under the columns' names.
class PreviewModel : public QAbstractTableModel {
  public:
    PreviewModel(const TableImport::TImportPlan& plan, QObject* parent)
        : QAbstractTableModel(parent) {
        for (const TableImport::TColumnProposal& column : plan.Columns) {
            names_ << ShownOnOneLine(FromUtf8(column.Name));
        }
        for (const std::vector<std::string>& row : plan.Preview) {
            QStringList& texts = rows_.emplace_back();
            for (const std::string& text : row) {
                texts << ShownOnOneLine(FromUtf8(text));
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
        return index.column() < row.size() ? row[index.column()] : QString();
    }
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override {
        if (role != Qt::DisplayRole) {
            return {};
        }
        if (orientation == Qt::Horizontal) {
            return section < names_.size() ? names_[section] : QVariant();
        }
        return section + 1;
    }

  private:
    QStringList names_;
    std::vector<QStringList> rows_;
};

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

int binningEntry(TBinKind kind) {
    switch (kind) {
    case TBinKind::EqualFrequency:
        return static_cast<int>(BinningEntry::EqualFrequency);
    case TBinKind::EqualWidth:
        return static_cast<int>(BinningEntry::EqualWidth);
    case TBinKind::Cuts:
        return static_cast<int>(BinningEntry::Cuts);
    case TBinKind::Entropy:
        return static_cast<int>(BinningEntry::Entropy);
    case TBinKind::None:
        break;
    }
    return static_cast<int>(BinningEntry::None);
}

QString rowsText(std::uint64_t rows) {
    return rows == 1 ? QStringLiteral("1 row")
                     : QStringLiteral("%1 rows").arg(static_cast<qulonglong>(rows));
}

} // namespace

ImportDialog::ImportDialog(const QString& tableName, TableImport::TImportPlan plan, QWidget* parent)
    : QDialog(parent), plan_(std::move(plan)) {
    setWindowTitle(QStringLiteral("Import Table"));
    auto* layout = new QVBoxLayout(this);

    auto* table = new QLabel(QStringLiteral("Table: %1").arg(ShownOnOneLine(tableName)), this);
    table->setTextFormat(Qt::PlainText);
    layout->addWidget(table);

    layout->addWidget(createNotes());
    auto* previewLabel = new QLabel(QStringLiteral("&First rows:"), this);
    Preview = new QTableView(this);
    Preview->setModel(new PreviewModel(plan_, Preview));
    Preview->setEditTriggers(QAbstractItemView::NoEditTriggers);
    Preview->setTabKeyNavigation(false);
    Preview->verticalHeader()->setDefaultSectionSize(Preview->fontMetrics().height() + 6);
    previewLabel->setBuddy(Preview);

    layout->addWidget(previewLabel);
    layout->addWidget(Preview, 1);
    layout->addWidget(createColumnsBox(), 1);
    layout->addWidget(createMissingBox());

    Counts = new QLabel(this);
    layout->addWidget(Counts);
    Reason = new QLabel(this);
    Reason->setTextFormat(Qt::PlainText);
    layout->addWidget(Reason);

    Buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    Buttons->button(QDialogButtonBox::Ok)->setText(QStringLiteral("&Import..."));
    connect(Buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(Buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(Buttons);

    for (std::size_t i = 0; i < Columns.size(); ++i) {
        Columns[i].Binning->setEnabled(plan_.Columns[i].Numbers &&
                                       plan_.Columns[i].Role != TColumnRole::LeftOut);
    }
    refresh();
    resize(760, 700);
}

QLabel* ImportDialog::createNotes() {
    Notes = new QLabel(this);
    Notes->setTextFormat(Qt::PlainText);
    Notes->setWordWrap(true);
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
    return Notes;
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
    gridLayout->addWidget(new QLabel(QStringLiteral("Numbers"), grid), 0, 2, 1, 2);
    for (std::size_t i = 0; i < plan_.Columns.size(); ++i) {
        addColumnRow(*grid, *gridLayout, i);
    }
    cutErrors_.resize(plan_.Columns.size());
    gridLayout->setColumnStretch(5, 1);
    gridLayout->setRowStretch(static_cast<int>(plan_.Columns.size()) + 1, 1);
    scroll->setWidget(grid);
    columnsLayout->addWidget(scroll);
    return columnsBox;
}

// One row of the columns box: the column's name, its role, how its numbers are binned, and
// why the role was proposed.
void ImportDialog::addColumnRow(QWidget& grid, QGridLayout& gridLayout, std::size_t i) {
    const TableImport::TColumnProposal& column = plan_.Columns[i];
    const int row = static_cast<int>(i) + 1;
    const QString name = ShownOnOneLine(FromUtf8(column.Name));
    ColumnControls& controls = Columns.emplace_back();
    controls.Name = new QLabel(name, &grid);
    controls.Name->setTextFormat(Qt::PlainText);
    controls.Role = new QComboBox(&grid);
    controls.Role->addItems(
        {QStringLiteral("Value set"), QStringLiteral("Result"), QStringLiteral("Left out")});
    controls.Role->setCurrentIndex(roleEntry(column.Role));
    controls.Role->setAccessibleName(QStringLiteral("Role of %1").arg(name));
    // A column the collection cannot hold can only be left out.
    controls.Role->setEnabled(column.Importable);
    controls.Name->setBuddy(controls.Role);
    controls.Binning = new QComboBox(&grid);
    controls.Binning->addItems({QStringLiteral("Equal frequency bins"),
                                QStringLiteral("Equal width bins"), QStringLiteral("Not binned"),
                                QStringLiteral("Cut points"),
                                QStringLiteral("Cut where the results change")});
    controls.Binning->setCurrentIndex(binningEntry(column.Binning.Kind));
    controls.Binning->setAccessibleName(QStringLiteral("Binning of %1").arg(name));
    controls.Bins = new QSpinBox(&grid);
    controls.Bins->setRange(2, 100);
    controls.Bins->setValue(column.Binning.Count >= 2
                                ? static_cast<int>(column.Binning.Count)
                                : static_cast<int>(TableImport::kDefaultBins));
    controls.Bins->setSuffix(QStringLiteral(" bins"));
    controls.Bins->setAccessibleName(QStringLiteral("Bins of %1").arg(name));
    controls.CutPoints = new QLineEdit(&grid);
    // A hint, not a placeholder: on every row of a disabled field it would read as data.
    controls.CutPoints->setToolTip(QStringLiteral("Cut points, such as 2.5, 4.9"));
    controls.CutPoints->setAccessibleName(QStringLiteral("Cut points of %1").arg(name));
    controls.Why = new QLabel(ShownOnOneLine(FromUtf8(column.Why)), &grid);
    controls.Why->setTextFormat(Qt::PlainText);
    gridLayout.addWidget(controls.Name, row, 0);
    gridLayout.addWidget(controls.Role, row, 1);
    gridLayout.addWidget(controls.Binning, row, 2);
    gridLayout.addWidget(controls.Bins, row, 3);
    gridLayout.addWidget(controls.CutPoints, row, 4);
    gridLayout.addWidget(controls.Why, row, 5);
    connect(controls.Role, &QComboBox::currentIndexChanged, this, [this, i] { roleChosen(i); });
    connect(controls.Binning, &QComboBox::currentIndexChanged, this,
            [this, i] { binningChosen(i); });
    connect(controls.Bins, &QSpinBox::valueChanged, this, [this, i] { binningChosen(i); });
    connect(controls.CutPoints, &QLineEdit::textChanged, this, [this, i] { binningChosen(i); });
}

QGroupBox* ImportDialog::createMissingBox() {
    auto* missingBox = new QGroupBox(QStringLiteral("A row with a missing cell"), this);
    auto* missingLayout = new QHBoxLayout(missingBox);
    LeaveRowsOut = new QRadioButton(QStringLiteral("is &left out"), missingBox);
    MissingAsValue = new QRadioButton(QStringLiteral("has the &value:"), missingBox);
    MissingValue = new QLineEdit(missingBox);
    MissingValue->setAccessibleName(QStringLiteral("Value of a missing cell"));
    MissingValue->setText(plan_.MissingAs ? FromUtf8(*plan_.MissingAs) : QStringLiteral("missing"));
    (plan_.MissingAs ? MissingAsValue : LeaveRowsOut)->setChecked(true);
    MissingValue->setEnabled(plan_.MissingAs.has_value());
    missingLayout->addWidget(LeaveRowsOut);
    missingLayout->addWidget(MissingAsValue);
    missingLayout->addWidget(MissingValue, 1);
    connect(MissingAsValue, &QRadioButton::toggled, this, [this] { missingChosen(); });
    connect(MissingValue, &QLineEdit::textChanged, this, [this] { missingChosen(); });
    return missingBox;
}

void ImportDialog::roleChosen(std::size_t column) {
    plan_.Columns[column].Role = roleOf(Columns[column].Role->currentIndex());
    refresh();
}

void ImportDialog::binningChosen(std::size_t column) {
    TableImport::TBinning& binning = plan_.Columns[column].Binning;
    switch (static_cast<BinningEntry>(Columns[column].Binning->currentIndex())) {
    case BinningEntry::EqualFrequency:
        binning = {
            TBinKind::EqualFrequency, static_cast<std::size_t>(Columns[column].Bins->value()), {}};
        break;
    case BinningEntry::EqualWidth:
        binning = {
            TBinKind::EqualWidth, static_cast<std::size_t>(Columns[column].Bins->value()), {}};
        break;
    case BinningEntry::None:
        binning = {TBinKind::None, 0, {}};
        break;
    case BinningEntry::Entropy:
        binning = TableImport::EntropyBinning();
        break;
    case BinningEntry::Cuts: {
        // Blanks between the numbers are the person's to type.
        QString text = Columns[column].CutPoints->text();
        text.remove(QRegularExpression(QStringLiteral("\\s")));
        std::string why;
        const auto cuts = TableImport::ParseCutList(text.toStdString(), why);
        binning = {TBinKind::Cuts, 0, cuts ? *cuts : std::vector<double>{}};
        cutErrors_[column] = cuts ? QString() : FromUtf8(why);
        break;
    }
    }
    refresh();
}

void ImportDialog::missingChosen() {
    MissingValue->setEnabled(MissingAsValue->isChecked());
    if (MissingAsValue->isChecked()) {
        plan_.MissingAs = MissingValue->text().toStdString();
    } else {
        plan_.MissingAs.reset();
    }
    refresh();
}

// Counts, the binning controls and whether OK may be pressed, after every change.
void ImportDialog::refresh() {
    for (std::size_t i = 0; i < Columns.size(); ++i) {
        const TableImport::TColumnProposal& column = plan_.Columns[i];
        const bool binnable = column.Numbers && column.Role != TColumnRole::LeftOut;
        Columns[i].Binning->setEnabled(binnable);
        Columns[i].Bins->setEnabled(binnable && (column.Binning.Kind == TBinKind::EqualFrequency ||
                                                 column.Binning.Kind == TBinKind::EqualWidth));
        Columns[i].CutPoints->setEnabled(binnable && column.Binning.Kind == TBinKind::Cuts);
    }
    const std::uint64_t leftOut = TableImport::RowsLeftOut(plan_);
    Counts->setText(QStringLiteral("%1 in the table, %2 left out for a missing cell.")
                        .arg(rowsText(plan_.Rows))
                        .arg(static_cast<qulonglong>(leftOut)));

    const auto results = std::count_if(plan_.Columns.begin(), plan_.Columns.end(),
                                       [](const TableImport::TColumnProposal& column) {
                                           return column.Role == TColumnRole::Result;
                                       });
    QString reason;
    if (results == 0) {
        reason = QStringLiteral("Choose one column as the result.");
    } else if (results > 1) {
        reason = QStringLiteral("Only one column can be the result.");
    } else if (plan_.MissingAs && plan_.MissingAs->empty()) {
        reason = QStringLiteral("Name the value of a missing cell.");
    }
    for (std::size_t i = 0; i < Columns.size() && reason.isEmpty(); ++i) {
        const TableImport::TColumnProposal& column = plan_.Columns[i];
        if (column.Numbers && column.Role != TColumnRole::LeftOut &&
            column.Binning.Kind == TBinKind::Cuts && !cutErrors_[i].isEmpty()) {
            reason = QStringLiteral("The cut points of %1: %2.")
                         .arg(Columns[i].Name->text(), cutErrors_[i]);
        }
    }
    Reason->setText(reason);
    Reason->setVisible(!reason.isEmpty());
    Buttons->button(QDialogButtonBox::Ok)->setEnabled(reason.isEmpty());
}

} // namespace MainF
