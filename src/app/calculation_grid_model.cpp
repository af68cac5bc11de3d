#include "calculation_grid_model.h"

#include <utility>

namespace MainF {

CalculationGridModel::CalculationGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CalculationGridModel::setScoreTable(BayesU::TScoreTable table) {
    beginResetModel();
    table_ = std::move(table);
    toolTips_.clear();
    endResetModel();
}

void CalculationGridModel::setToolTips(std::vector<QString> toolTips) {
    toolTips_ = std::move(toolTips);
    if (rowCount() > 0) {
        emit dataChanged(index(0, 0), index(rowCount() - 1, columnCount() - 1), {Qt::ToolTipRole});
    }
}

int CalculationGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || table_.RowCount == 0) {
        return 0;
    }
    return static_cast<int>(table_.RowCount) - 1;
}

int CalculationGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid()) {
        return 0;
    }
    return static_cast<int>(table_.ColumnCount);
}

QVariant CalculationGridModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const auto& cell = table_.cell(static_cast<std::size_t>(index.column()),
                                   static_cast<std::size_t>(index.row()) + 1);
    if (role == Qt::DisplayRole) {
        return QString::fromStdString(cell.Text);
    }
    if (role == Qt::ToolTipRole) {
        const std::size_t at = static_cast<std::size_t>(index.row() + 1) * table_.ColumnCount +
                               static_cast<std::size_t>(index.column());
        return at < toolTips_.size() && !toolTips_[at].isEmpty() ? QVariant(toolTips_[at])
                                                                 : QVariant();
    }
    if (role == WeightRole && cell.HasWeight) {
        return QVariant::fromValue<qint64>(cell.Weight);
    }
    return {};
}

QVariant CalculationGridModel::headerData(int section, Qt::Orientation orientation,
                                          int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount() || table_.RowCount == 0) {
        return {};
    }
    return QString::fromStdString(table_.cell(static_cast<std::size_t>(section), 0).Text);
}

Qt::ItemFlags CalculationGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace MainF
