#pragma once

#include "BayesU.h"

#include <QAbstractTableModel>

#include <vector>

namespace MainF {

// The score table of the last calculation. The header row is the horizontal header; model row
// r is grid row r + 1. Factor cells carry their weight under WeightRole.
class CalculationGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int WeightRole = Qt::UserRole;

    explicit CalculationGridModel(QObject* parent = nullptr);

    void setScoreTable(BayesU::TScoreTable table);
    // Tooltips cell by cell, row by row as the grid shows them (the header row first).
    void setToolTips(std::vector<QString> toolTips);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    BayesU::TScoreTable table_;
    std::vector<QString> toolTips_;
};

} // namespace MainF
