/*
 * Serves a shared, read-only score table to a grid view without copying the cells: setScore swaps
 * the pointer inside a model reset, and the other methods read through it on each request. Table
 * row 0 is left out of the model's rows and given out by headerData instead, so data adds 1 to the
 * row it is asked for. Without a score both counts are 0, and the index and section checks then
 * turn requests away before the pointer is followed.
 */
#include "calculation_grid_model.h"

#include "grid_roles.h"
#include "text_conversion.h"

#include <utility>

namespace MainF {

CalculationGridModel::CalculationGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CalculationGridModel::setScore(std::shared_ptr<const BayesU::TScore> score,
                                    const QString& decimalSeparator) {
    beginResetModel();
    score_ = std::move(score);
    decimalSeparator_ = decimalSeparator;
    endResetModel();
}

int CalculationGridModel::rowCount(const QModelIndex& parent) const {
    // A table with no rows, not even the header, would otherwise report -1 rows.
    if (parent.isValid() || !score_ || score_->Table.RowCount == 0) {
        return 0;
    }
    return static_cast<int>(score_->Table.RowCount) - 1;
}

int CalculationGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !score_) {
        return 0;
    }
    return static_cast<int>(score_->Table.ColumnCount);
}

QVariant CalculationGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    // The column comes first in this call; model row 0 reads table row 1.
    const BayesU::TScoreCell& cell = score_->Table.cell(column, row + 1);
    if (role == Qt::DisplayRole) {
        return FromUtf8Cut(cell.Text);
    }
    if (role == FullTextRole) {
        return FromUtf8(cell.Text);
    }
    if (role == Qt::ToolTipRole) {
        return toolTip(row, column);
    }
    // A cell without a weight falls through to an invalid QVariant, so it can be told from a
    // weight of 0.
    if (role == WeightRole && cell.HasWeight) {
        return QVariant::fromValue<qint64>(cell.Weight);
    }
    return {};
}

// The factor columns (the prior's, then the rated value sets in order) are the explained
// factors in order.
QVariant CalculationGridModel::toolTip(std::size_t row, std::size_t column) const {
    const BayesU::TScore& score = *score_;
    // The last column is the product. In a table of 4 columns, column 3 takes the share note,
    // while columns 1 and 2 read entries 0 and 1 of the row's factors.
    if (column + 1 == score.Table.ColumnCount && row < score.Shares.Rows.size()) {
        return FromUtf8(BayesU::ShareNote(score.Shares.Rows[row], decimalSeparator_.toStdString(),
                                          score.Options));
    }
    if (column == 0 || row >= score.Factors.size() || column > score.Factors[row].size()) {
        return {};
    }
    return FromUtf8(score.Factors[row][column - 1].Short);
}

QVariant CalculationGridModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if ((role != Qt::DisplayRole && role != FullTextRole) || orientation != Qt::Horizontal ||
        section < 0 || section >= columnCount() || score_->Table.RowCount == 0) {
        return {};
    }
    return FromUtf8Cut(score_->Table.cell(static_cast<std::size_t>(section), 0).Text,
                       role == FullTextRole ? std::string_view::npos : kShownBytes);
}

Qt::ItemFlags CalculationGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace MainF
