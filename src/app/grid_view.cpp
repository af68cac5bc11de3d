#include "grid_view.h"

#include "grid_delegates.h"
#include "long_text_tip.h"

#include <QAction>
#include <QHelpEvent>
#include <QPainter>
#include <QTableView>
#include <qdrawutil.h>

namespace MainF {

GridHeaderView::GridHeaderView(const GridDelegate& delegate, int rowHeight, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), delegate_(delegate), rowHeight_(rowHeight) {}

QSize GridHeaderView::sizeHint() const {
    QSize hint = QHeaderView::sizeHint();
    hint.setHeight(rowHeight_);
    return hint;
}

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
    qDrawShadePanel(painter, rect, palette(), false, 1);
    painter->restore();
}

bool GridHeaderView::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip || model() == nullptr) {
        return QHeaderView::viewportEvent(event);
    }
    const auto& help = static_cast<const QHelpEvent&>(*event);
    const int column = logicalIndexAt(help.pos());
    if (column < 0) {
        return QHeaderView::viewportEvent(event);
    }
    const int left = sectionViewportPosition(column);
    const bool last = column == model()->columnCount() - 1;
    const int visibleRight =
        last ? viewport()->width() : std::min(left + sectionSize(column), viewport()->width());
    ShowTipWhenCut(help, *viewport(), model()->headerData(column, Qt::Horizontal).toString(),
                   delegate_.TextRight(*model(), column, 0, left, parentWidget()->font()),
                   visibleRight);
    return true;
}

void SetUpGrid(QTableView& grid, GridDelegate* delegate, int rowHeight, int columnWidth) {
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

QAction* AddCopyMenu(QTableView& grid) {
    auto* copy = new QAction(QStringLiteral("&Copy"), &grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* selectAll = new QAction(QStringLiteral("Select &All"), &grid);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(selectAll, &QAction::triggered, &grid, &QTableView::selectAll);
    grid.addActions({copy, selectAll});
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    return copy;
}

} // namespace MainF
