#pragma once

#include "BayesU.h"

#include <QAbstractTableModel>
#include <QStyledItemDelegate>

namespace MainF {

// One row per result: its name, its product as the Calculation page shows it, and its share.
// The share column carries the fraction under FractionRole for the bar; the top rows are
// bold.
class SharesModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    static constexpr int FractionRole = Qt::UserRole;
    static constexpr int ShareColumn = 2;

    explicit SharesModel(QObject* parent = nullptr);

    void setShares(const BayesU::TScoreTable& table, BayesU::TShares shares,
                   const QString& decimalSeparator);

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    struct Row {
        QString Result;
        QString Product;
        QString Share;
        BayesU::TShareRow Data;
    };
    std::vector<Row> rows_;
};

// Paints the share column as a bar as long as the share, in colours from the palette, the text
// over it in a colour that stands out against the bar where it crosses the bar.
class ShareBarDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // The room a table leaves either side of a cell's text.
    static constexpr int TextMargin = 3;

    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};

} // namespace MainF
