#pragma once

// The pieces that make a QTableView behave like the window's string grids: a header row that
// stays in view and is painted by the grid's delegate like the cells, fixed row heights, and
// the delegate for every cell.

#include <QHeaderView>

class QAction;
class QTableView;

namespace MainF {

class GridDelegate;

// The header row: one row high, its sections painted as row 0 of the grid.
class GridHeaderView : public QHeaderView {
    Q_OBJECT

  public:
    GridHeaderView(const GridDelegate& delegate, int rowHeight, QWidget* parent);
    QSize sizeHint() const override;

  protected:
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;
    // A name that does not show whole shows in a tooltip.
    bool viewportEvent(QEvent* event) override;

  private:
    const GridDelegate& delegate_;
    int rowHeight_;
};

// Fixed rows, resizable columns, range selection, and the delegate (owned by the grid from
// then on) for every cell.
void SetUpGrid(QTableView& grid, GridDelegate* delegate, int rowHeight, int columnWidth);

// Ctrl+C and Ctrl+A, and Copy and Select All in the grid's context menu. Returns Copy, which
// the window connects, so that its errors are shown as every handler's are.
QAction* AddCopyMenu(QTableView& grid);

} // namespace MainF
