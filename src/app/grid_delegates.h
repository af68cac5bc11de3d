#pragma once

// Cell painting for the two grids. Each grid's delegate holds that grid's colour and weight
// rule (cell_style.h); the common part fills the whole cell and writes its text the way the
// grids have always drawn: black, 12 points, 2 pixels in from the corner, not clipped, so a
// long text runs on until the neighbouring cell paints over it. The header row is row 0 and is
// painted by the same delegate (GridHeaderView asks it).

#include "cell_style.h"

#include <QStyledItemDelegate>

class QAbstractItemModel;

namespace MainF {

// The text (or another role) of a grid cell, counting the header row as row 0.
QVariant GridCell(const QAbstractItemModel& model, int column, int row, int role = Qt::DisplayRole);

QColor CellBackground(const CellStyle& style, const QPalette& palette);

// The font a cell's text is written in: the grid's face at 12 points, bold or not.
QFont CellFont(const QFont& gridFont, bool bold);

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    virtual CellStyle StyleOf(const QAbstractItemModel& model, int column, int row) const = 0;

    // Paints one cell, header row included, over whatever the view painted there.
    void DrawCell(QPainter& painter, const QAbstractItemModel& model, int column, int row,
                  const QRect& rect, const QFont& gridFont, const QPalette& palette) const;
    // Where the cell's text ends when painted into a cell whose left edge is at x = left.
    int TextRight(const QAbstractItemModel& model, int column, int row, int left,
                  const QFont& gridFont) const;

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    // A text that does not show whole shows in a tooltip, above what the model's ToolTipRole
    // says of the cell.
    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// Case numbers on the button face, results light red.
class CollectionGridDelegate final : public GridDelegate {
    Q_OBJECT

  public:
    using GridDelegate::GridDelegate;
    CellStyle StyleOf(const QAbstractItemModel& model, int column, int row) const override;
};

// Result names light red, products light green, factors of weight 0 light yellow.
class CalculationGridDelegate final : public GridDelegate {
    Q_OBJECT

  public:
    using GridDelegate::GridDelegate;
    CellStyle StyleOf(const QAbstractItemModel& model, int column, int row) const override;
};

} // namespace MainF
