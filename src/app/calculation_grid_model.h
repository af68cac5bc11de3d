#pragma once

#include "BayesU.h"

#include <QAbstractTableModel>
#include <QString>

#include <memory>

namespace MainF {

// The score table of the last calculation. The header row is the horizontal header; model row
// r is grid row r + 1. Factor cells carry their weight under WeightRole; a factor's tooltip
// says it in short words, a product's its share of the sum.
class CalculationGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int WeightRole = Qt::UserRole;

    explicit CalculationGridModel(QObject* parent = nullptr);

    // Nothing empties the grid.
    void setScore(std::shared_ptr<const BayesU::TScore> score, const QString& decimalSeparator);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QVariant toolTip(std::size_t row, std::size_t column) const;

    std::shared_ptr<const BayesU::TScore> score_;
    QString decimalSeparator_;
};

} // namespace MainF
