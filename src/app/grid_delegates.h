#pragma once

// Cell painting for the two grids. Each grid's delegate holds that grid's colour and weight
// rule (cell_style.h); the common part fills the whole cell and writes its text the way the
// grids have always drawn: 12 points, 2 pixels in from the corner, in black on the grids' own
// light colours and in the palette's text colour on the palette's. A text ends at its cell's
// edge, cut with "…" when it does not fit, and shows whole in the tooltip. Selected cells keep
// their colour with the highlight blended in, and the selection is outlined. The header row is
// row 0 and is painted by the same delegate (GridHeaderView asks it).

#include "cell_style.h"

#include <QStyledItemDelegate>

class QAbstractItemModel;

namespace MainF {

// The text (or another role) of a grid cell, counting the header row as row 0.
QVariant GridCell(const QAbstractItemModel& model, int column, int row, int role = Qt::DisplayRole);

QColor CellBackground(const CellStyle& style, const QPalette& palette);
// The text's colour on a cell of this style whose ground (selection blended in) is background.
QColor CellTextColour(const CellStyle& style, const QColor& background, const QPalette& palette);

// The font a cell's text is written in: the grid's face at 12 points, bold or not.
QFont CellFont(const QFont& gridFont, bool bold);

// How a cell stands in the selection: selected or not, and the sides where the selected range
// ends, along which its outline runs.
struct CellSelection {
    bool Selected = false;
    bool Top = false;
    bool Left = false;
    bool Bottom = false;
    bool Right = false;
};

class GridDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    // The room left of a cell's text and kept free right of it.
    static constexpr int TextInset = 2;

    using QStyledItemDelegate::QStyledItemDelegate;

    virtual CellStyle StyleOf(const QAbstractItemModel& model, int column, int row) const = 0;

    // Paints one cell, header row included, over whatever the view painted there.
    void DrawCell(QPainter& painter, const QAbstractItemModel& model, int column, int row,
                  const QRect& rect, const QFont& gridFont, const QPalette& palette,
                  const CellSelection& selection = {}) const;
    // How wide text is when written in the cell's font.
    int TextWidth(const QAbstractItemModel& model, int column, int row, const QString& text,
                  const QFont& gridFont) const;
    // Where the cell's text ends when painted into a cell whose left edge is at x = left.
    int TextRight(const QAbstractItemModel& model, int column, int row, int left,
                  const QFont& gridFont) const;
    // The rightmost x a text in this cell shows up to; beyond it the text is cut.
    static int VisibleTextRight(const QRect& cell);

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
