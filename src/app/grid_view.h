#pragma once

// The pieces that make a QTableView behave like the window's string grids: a header row that
// stays in view and is painted by the grid's delegate like the cells, fixed row heights, the
// delegate for every cell, and columns that keep their first-start width until the person fits
// them to their texts.

#include <QHeaderView>
#include <QList>
#include <QObject>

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

// The width that shows the column's header and every text below it whole.
int FittedColumnWidth(const QTableView& grid, int column);

// The widths of a string grid's columns: the first-start width, or, while fitting is on, every
// column fitted to its widest text whenever the grid is filled anew. A double-click on a
// column's right edge fits that column either way.
class GridColumns : public QObject {
    Q_OBJECT

  public:
    // Works on the model the grid has now.
    explicit GridColumns(QTableView& grid);

    bool fitting() const { return fitting_; }
    // On: every column fitted now and after every fill; off: back to the first-start width.
    void setFitting(bool on);
    void fitColumn(int column);
    void fitAll();

    // The widths of the columns now, and the same widths put back (for a grid whose columns
    // stay the same while its rows change).
    QList<int> widths() const;
    void restoreWidths(const QList<int>& widths);

  private:
    QTableView& grid_;
    bool fitting_ = false;
};

// Ctrl+C and Ctrl+A, and Copy and Select All in the grid's context menu. Returns Copy, which
// the window connects, so that its errors are shown as every handler's are.
QAction* AddCopyMenu(QTableView& grid);
// The Copy that AddCopyMenu gave the grid, if any.
QAction* CopyMenuItemOf(const QTableView& grid);

} // namespace MainF
