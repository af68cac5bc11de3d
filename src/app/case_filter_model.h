#pragma once

#include <QAbstractProxyModel>

#include <cstdint>
#include <optional>
#include <vector>

namespace MainF {

// Shows all rows of the Collection grid's model, or only the given cases in file order. The
// source's own columns stay, so the Entry column keeps each case's number.
class CaseFilterModel : public QAbstractProxyModel {
    Q_OBJECT

  public:
    explicit CaseFilterModel(QObject* parent = nullptr);

    void setSourceModel(QAbstractItemModel* source) override;
    // Case numbers from 0, ascending; nothing shows every row.
    void setCases(std::optional<std::vector<std::uint32_t>> cases);
    bool isFiltered() const { return cases_.has_value(); }

    QModelIndex index(int row, int column, const QModelIndex& parent = {}) const override;
    QModelIndex parent(const QModelIndex& child) const override;
    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QModelIndex mapToSource(const QModelIndex& proxyIndex) const override;
    QModelIndex mapFromSource(const QModelIndex& sourceIndex) const override;

  private:
    std::optional<std::vector<std::uint32_t>> cases_;
};

} // namespace MainF
