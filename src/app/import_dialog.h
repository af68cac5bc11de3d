#pragma once

// The choices before a table is imported: the first rows, every column's role (value set,
// result or left out), a number column's binning and the intervals it gives, what becomes of
// missing cells and which texts mark them, and how many rows that leaves. Every change is
// checked at once by the import's own rules (CheckPlan): the reason stands beside the field and
// Import waits, so that the import refuses nothing the dialog could have told. It starts from
// the table's proposed plan and remembers nothing, so each table starts from its own defaults.

#include "import_plan.h"
#include "user_dialogs.h"

#include <QDialog>
#include <QString>

#include <optional>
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

class ElidedLabel;

// The combo box entries, in order, as the role and binning controls show them.
enum class RoleEntry { ValueSet, Result, LeftOut };
enum class BinningEntry { EqualFrequency, EqualWidth, None, Cuts, Entropy };

class ImportDialog : public QDialog {
    Q_OBJECT

  public:
    // Reading reads the table anew when the person changes its missing markers, and scans the
    // import to tell what the plan cannot foresee.
    ImportDialog(const QString& tableName, TableImport::TImportPlan plan, ImportReading reading,
                 QWidget* parent);

    // The plan as the person has changed it so far.
    const TableImport::TImportPlan& Plan() const noexcept { return plan_; }

    // One row of choices per column of the table, in table order.
    struct ColumnControls {
        ElidedLabel* Name = nullptr;
        QComboBox* Role = nullptr;
        QComboBox* Binning = nullptr; // BinningEntry; numbers only
        QSpinBox* Bins = nullptr;
        QLineEdit* CutPoints = nullptr; // the person's own, such as "2.5, 4.9"
        // Why the column cannot come in as chosen; else the intervals it gets, or why it was
        // proposed as it was.
        ElidedLabel* Note = nullptr;
    };
    std::vector<ColumnControls> Columns;
    QTableView* Preview = nullptr;
    QLabel* Notes = nullptr;
    QRadioButton* LeaveRowsOut = nullptr;
    QRadioButton* MissingAsValue = nullptr;
    QLineEdit* MissingValue = nullptr;
    QLabel* MissingValueReason = nullptr;
    // Texts that mark a missing cell besides an empty cell and "?", separated by commas; the
    // table is read again with them when the field is left or Enter is pressed in it.
    QLineEdit* MissingMarkers = nullptr;
    QLabel* MissingMarkersReason = nullptr;
    QLabel* Counts = nullptr;
    // Why Import is disabled; empty while it is enabled.
    QLabel* Reason = nullptr;
    QDialogButtonBox* Buttons = nullptr;

    // The markers the field names: its texts between commas, trimmed, the empty ones dropped.
    static std::vector<std::string> MarkersOf(const QString& text);

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void changeEvent(QEvent* event) override;

  private:
    QLabel* createNotes();
    void showNotes();
    QGroupBox* createColumnsBox();
    void addColumnRow(QWidget& grid, QGridLayout& gridLayout, std::size_t i);
    QGroupBox* createMissingBox();
    void roleChosen(std::size_t column);
    void binningChosen(std::size_t column);
    void missingChosen();
    void markersEdited();
    void readWithMarkers();
    void showPlan();
    const TableImport::TPlannedValues& plannedValues(std::size_t column);
    struct ScannedFor;
    const ScannedFor* scannedImport();
    std::optional<const TableImport::TColumnValues*> scannedValues(std::size_t column);
    QString columnNote(std::size_t column, const std::string& fault);
    void refresh();
    void paintFaults();

    TableImport::TImportPlan plan_;
    ImportReading reading_;
    // Per column: why its own cut points cannot be used; empty while they can.
    std::vector<QString> cutErrors_;
    // Per column: whether the person chose its role or binning, which a new reading keeps.
    std::vector<bool> roleChosen_;
    std::vector<bool> binningChosen_;
    // Why the table could not be read with the markers of the field; empty when it was.
    QString markersError_;
    // Whether the markers of the field were tried and the reading failed or was cancelled:
    // leaving the field then does not read the table again, Enter does.
    bool markersTried_ = false;
    // Per column: whether its note tells a fault.
    std::vector<bool> noteFaults_;

    // The planned values of each column for the choices they were foreseen for: most changes
    // touch one column, and foreseeing a column counts its distinct texts again.
    struct PlannedFor {
        std::vector<bool> Imported;
        std::optional<std::string> MissingAs;
        TableImport::TColumnRole Role = TableImport::TColumnRole::LeftOut;
        TableImport::TBinning Binning;
        TableImport::TPlannedValues Values;
    };
    std::vector<std::optional<PlannedFor>> planned_;
    // The import scanned for the choices it was scanned for, where the plan cannot foresee a
    // column (cut points chosen by the results), for a table small enough to read again.
    struct ScannedFor {
        std::vector<TableImport::TColumnChoice> Choices;
        std::optional<std::string> MissingAs;
        bool Ok = false;
        TableImport::TTableScan Scan;
        TableImport::TProblem Problem;
    };
    std::optional<ScannedFor> scanned_;
};

} // namespace MainF
