/*
 * Sets a table view up as a string grid, keeps its column widths and gives it a copy menu.
 * SetUpGrid must run first: it gives the grid a new header and the delegate, and GridColumns then
 * connects to that header and to the model the grid has by then. The delegate both paints and
 * measures, so header, cells, tooltips and FittedColumnWidth agree on fonts and insets. The header
 * row counts as row 0 throughout, and the model's own rows start at 1. Widths go back to the
 * header's default section size whenever fitting is turned off or a column cannot be measured.
 */
#include "grid_view.h"

#include "grid_delegates.h"
#include "grid_roles.h"
#include "long_text_tip.h"

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QTableView>
#include <qdrawutil.h>

#include <algorithm>

namespace MainF {

namespace {
// The object name that ties AddCopyMenu to CopyMenuItemOf; the visible text plays no part in the
// search.
const QString CopyActionName = QStringLiteral("gridCopy");
}

// The delegate is held by reference and not owned, so it must live as long as the header paints or
// answers tooltips. SetUpGrid sees to this by making the grid the parent of both.
GridHeaderView::GridHeaderView(const GridDelegate& delegate, int rowHeight, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), delegate_(delegate), rowHeight_(rowHeight) {}

QSize GridHeaderView::sizeHint() const {
    QSize hint = QHeaderView::sizeHint();
    hint.setHeight(rowHeight_);
    return hint;
}

// Font and palette come from the grid, not from the header, so that the names look like the cells
// below. The header therefore needs a parent widget.
void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (model() == nullptr) {
        return;
    }
    const QWidget* grid = parentWidget();
    painter->save();
    delegate_.DrawCell(*painter, *model(), logicalIndex, 0, rect, grid->font(), grid->palette());
    painter->restore();
    // The raised edge that sets the header row apart, drawn over the cell as grids do.
    painter->save();
    // No fill brush is passed, so only the one-pixel raised edge is drawn and the text beneath it
    // stays.
    qDrawShadePanel(painter, rect, palette(), false, 1);
    painter->restore();
}

bool GridHeaderView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip || model() == nullptr) {
        return QHeaderView::viewportEvent(event);
    }
    const auto& help = static_cast<const QHelpEvent&>(*event);
    const int column = logicalIndexAt(help.pos());
    // Right of the last section there is no column, and logicalIndexAt answers -1.
    if (column < 0) {
        return QHeaderView::viewportEvent(event);
    }
    const int left = sectionViewportPosition(column);
    const QRect section(left, 0, sectionSize(column), height());
    // A section can run past the viewport. One from 180 to 280 in a viewport 240 wide shows its
    // text up to 240 at most, so a text ending at 260 counts as cut although it fits its section.
    const int visibleRight = std::min(GridDelegate::VisibleTextRight(section), viewport()->width());
    // A model that does not answer FullTextRole gives an invalid value, and the display text
    // stands in.
    const QVariant whole = model()->headerData(column, Qt::Horizontal, FullTextRole);
    ShowTipWhenCut(
        help, *viewport(),
        whole.isValid() ? whole.toString() : model()->headerData(column, Qt::Horizontal).toString(),
        delegate_.TextRight(*model(), column, 0, left, parentWidget()->font()), visibleRight);
    return true;
}

void SetUpGrid(QTableView& grid, GridDelegate* delegate, int rowHeight, int columnWidth) {
    // A view does not take ownership of its item delegate, so the parent is set here.
    delegate->setParent(&grid);
    auto* header = new GridHeaderView(*delegate, rowHeight, &grid);
    grid.setHorizontalHeader(header);
    header->setMinimumSectionSize(1);
    header->setDefaultSectionSize(columnWidth);
    header->setSectionResizeMode(QHeaderView::Interactive);
    header->setStretchLastSection(false);
    header->setHighlightSections(false);
    header->setFixedHeight(rowHeight);

    QHeaderView* rows = grid.verticalHeader();
    rows->hide();
    rows->setMinimumSectionSize(1);
    rows->setSectionResizeMode(QHeaderView::Fixed);
    rows->setDefaultSectionSize(rowHeight);

    grid.setItemDelegate(delegate);
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setWordWrap(false);
    grid.setCornerButtonEnabled(false);
    grid.setTabKeyNavigation(false);
}

int FittedColumnWidth(const QTableView& grid, int column) {
    const auto* delegate = qobject_cast<const GridDelegate*>(grid.itemDelegate());
    const QAbstractItemModel* model = grid.model();
    // Without a GridDelegate or a model, or with a column the model does not have, there is
    // nothing to measure and the default width is the answer.
    if (delegate == nullptr || model == nullptr || column < 0 || column >= model->columnCount()) {
        return grid.horizontalHeader()->defaultSectionSize();
    }
    const QFont& font = grid.font();
    // The text's own inset on the left, and some room on the right, more than the inset the
    // painting keeps, so that a fitted column's text does not touch the next one's.
    const int inset = GridDelegate::TextInset + 3 * GridDelegate::TextInset;
    // The header fills its whole section; a cell leaves room for the grid line.
    const int line = grid.showGrid() ? 1 : 0;
    // A text longer than this is cut and shows whole in its tooltip.
    const int most = kMostColumnLetters * QFontMetrics(CellFont(font, false)).averageCharWidth();
    // With TextInset 2 the inset is 2 + 6 = 8. A header text 40 wide asks for 48; a cell text 45
    // wide in a grid with lines asks for 45 + 8 + 1 = 54, and the column gets 54 unless the cap is
    // lower.
    int width =
        delegate->TextWidth(*model, column, 0, GridCell(*model, column, 0).toString(), font) +
        inset;
    const QVariant texts = model->headerData(column, Qt::Horizontal, ColumnTextsRole);
    if (texts.isValid()) {
        // Every row of the column is drawn in the same font as its first.
        for (const QString& text : texts.toStringList()) {
            width =
                std::max(width, delegate->TextWidth(*model, column, 1, text, font) + inset + line);
        }
        return std::min(width, most);
    }
    // Without the column's list of texts every row is read, so the time grows with the row count.
    // The loop includes rowCount() because row 0 is the header.
    for (int row = 1; row <= model->rowCount(); ++row) {
        width =
            std::max(width, delegate->TextWidth(*model, column, row,
                                                GridCell(*model, column, row).toString(), font) +
                                inset + line);
    }
    return std::min(width, most);
}

// The grid must already have its model and its final header, since the connections are made to
// those two objects. The grid is the parent and deletes this object.
GridColumns::GridColumns(QTableView& grid) : QObject(&grid), grid_(grid) {
    QHeaderView* header = grid.horizontalHeader();
    // The view's own answer to a double-click on an edge measures in the view's font, not in
    // the cells' 12 points, and only the rows in view.
    disconnect(header, &QHeaderView::sectionHandleDoubleClicked, &grid, nullptr);
    connect(header, &QHeaderView::sectionHandleDoubleClicked, this,
            [this](int column) { fitColumn(column); });
    // Connected after the header's own, which puts every column back to the default width.
    connect(grid.model(), &QAbstractItemModel::modelReset, this, [this] {
        if (fitting_) {
            fitAll();
        }
    });
}

void GridColumns::setFitting(bool on) {
    fitting_ = on;
    if (on) {
        fitAll();
        return;
    }
    // Turning fitting off also discards widths set by dragging or by a double-click.
    QHeaderView* header = grid_.horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        header->resizeSection(column, header->defaultSectionSize());
    }
}

void GridColumns::fitColumn(int column) {
    grid_.horizontalHeader()->resizeSection(column, FittedColumnWidth(grid_, column));
}

void GridColumns::fitAll() {
    for (int column = 0; column < grid_.horizontalHeader()->count(); ++column) {
        fitColumn(column);
    }
}

QList<int> GridColumns::widths() const {
    QList<int> sizes;
    const QHeaderView* header = grid_.horizontalHeader();
    for (int column = 0; column < header->count(); ++column) {
        sizes << header->sectionSize(column);
    }
    return sizes;
}

void GridColumns::restoreWidths(const QList<int>& widths) {
    QHeaderView* header = grid_.horizontalHeader();
    // The list goes by logical column, so one of another length belongs to other columns and is
    // ignored whole.
    if (widths.size() != header->count()) {
        return;
    }
    for (int column = 0; column < header->count(); ++column) {
        header->resizeSection(column, widths[column]);
    }
}

QAction* AddCopyMenu(QTableView& grid) {
    auto* copy = new QAction(QStringLiteral("&Copy"), &grid);
    copy->setObjectName(CopyActionName);
    copy->setShortcut(QKeySequence::Copy);
    // The keys act only while the focus is in this grid. With the default window-wide context, two
    // grids in one window would both claim Ctrl+C, and neither would get it.
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* selectAll = new QAction(QStringLiteral("Select &All"), &grid);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(selectAll, &QAction::triggered, &grid, &QTableView::selectAll);
    grid.addActions({copy, selectAll});
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    return copy;
}

QAction* CopyMenuItemOf(const QTableView& grid) {
    for (QAction* action : grid.actions()) {
        if (action->objectName() == CopyActionName) {
            return action;
        }
    }
    return nullptr;
}

} // namespace MainF
