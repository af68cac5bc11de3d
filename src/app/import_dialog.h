#pragma once

// The choices before a table is imported: the first rows, every column's role (value set,
// result or left out), a number column's binning, what becomes of missing cells, and how many
// rows that leaves. It starts from the table's proposed plan and remembers nothing, so each
// table starts from its own defaults.

#include "import_plan.h"

#include <QDialog>
#include <QString>

#include <vector>

class QComboBox;
class QDialogButtonBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QRadioButton;
class QSpinBox;
class QTableView;

namespace MainF {

class ImportDialog : public QDialog {
    Q_OBJECT

  public:
    ImportDialog(const QString& tableName, TableImport::TImportPlan plan, QWidget* parent);

    // The plan as the person has changed it so far.
    const TableImport::TImportPlan& Plan() const noexcept { return plan_; }

    // One row of choices per column of the table, in table order.
    struct ColumnControls {
        QLabel* Name = nullptr;
        QComboBox* Role = nullptr;
        QComboBox* Binning = nullptr; // BinningEntry; numbers only
        QSpinBox* Bins = nullptr;
        QLineEdit* CutPoints = nullptr; // the person's own, such as "2.5, 4.9"
        QLabel* Why = nullptr;
    };
    std::vector<ColumnControls> Columns;
    QTableView* Preview = nullptr;
    QLabel* Notes = nullptr;
    QRadioButton* LeaveRowsOut = nullptr;
    QRadioButton* MissingAsValue = nullptr;
    QLineEdit* MissingValue = nullptr;
    QLabel* Counts = nullptr;
    // Why OK is disabled; empty while it is enabled.
    QLabel* Reason = nullptr;
    QDialogButtonBox* Buttons = nullptr;

  private:
    QLabel* createNotes();
    QGroupBox* createColumnsBox();
    void addColumnRow(QWidget& grid, QGridLayout& gridLayout, std::size_t i);
    QGroupBox* createMissingBox();
    void roleChosen(std::size_t column);
    void binningChosen(std::size_t column);
    void missingChosen();
    void refresh();

    TableImport::TImportPlan plan_;
    // Per column: why its own cut points cannot be used; empty while they can.
    std::vector<QString> cutErrors_;
};

// The combo box entries, in order, as the role and binning controls show them.
enum class RoleEntry { ValueSet, Result, LeftOut };
enum class BinningEntry { EqualFrequency, EqualWidth, None, Cuts, Entropy };

} // namespace MainF
