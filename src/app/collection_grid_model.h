#pragma once

#include "BayesU.h"

#include <QAbstractTableModel>

#include <memory>

namespace MainF {

// The cases of a loaded collection, read from its compact codes on demand, so that a million
// cases cost no more than the collection itself. The grid's header row is the horizontal header;
// model row r is grid row r + 1. Each column answers ColumnTextsRole with the texts it can show.
class CollectionGridModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit CollectionGridModel(QObject* parent = nullptr);

    // Nothing empties the grid.
    void setCollection(std::shared_ptr<const BayesU::TLoadedCollection> collection);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QStringList columnTexts(std::size_t column) const;

    std::shared_ptr<const BayesU::TLoadedCollection> collection_;
};

} // namespace MainF
