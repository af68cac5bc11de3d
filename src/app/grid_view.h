#pragma once

// The pieces that make a QTableView behave like the window's string grids: a header row that
// stays in view and is painted by the same routine as the cells, fixed row heights, and cell
// painting handed to the window's draw-cell handler.

#include "cell_style.h"

#include <QHeaderView>
#include <QStyledItemDelegate>

#include <functional>

class QTableView;

namespace MainF {

// Paints one cell; row 0 is the header row.
using DrawCellRoutine = std::function<void(QPainter* painter, int column, int row, const QRect&)>;

// The text (or another role) of a grid cell, counting the header row as row 0.
QVariant GridCell(const QAbstractItemModel& model, int column, int row, int role = Qt::DisplayRole);

QColor CellBackground(const CellStyle& style, const QPalette& palette);

// Fills the whole cell, then writes the text in black at 12 points in the face of gridFont,
// 2 pixels in from the cell's corner, without clipping it to the cell.
void PaintCell(QPainter& painter, const QRect& rect, const QString& text, const CellStyle& style,
               const QFont& gridFont, const QPalette& palette);

class GridCellDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    GridCellDelegate(DrawCellRoutine drawCell, QObject* parent);
    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;

  private:
    DrawCellRoutine drawCell_;
};

// The header row: one row high, its sections painted as row 0 of the grid.
class GridHeaderView : public QHeaderView {
    Q_OBJECT

  public:
    GridHeaderView(DrawCellRoutine drawCell, int rowHeight, QWidget* parent);
    QSize sizeHint() const override;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

  private:
    DrawCellRoutine drawCell_;
    int rowHeight_;
};

// Fixed rows, resizable columns, range selection, and the draw-cell routine for every cell.
void SetUpGrid(QTableView& grid, const DrawCellRoutine& drawCell, int rowHeight, int columnWidth);

} // namespace MainF
