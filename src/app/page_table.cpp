#include "page_table.h"

#include "grid_view.h"
#include "palette_colours.h"

#include <QHeaderView>
#include <QTableView>

namespace MainF {

QAction* SetUpPageTable(QTableView& table) {
    table.verticalHeader()->hide();
    // Rows as high as the text needs, as in a list.
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
    table.setTabKeyNavigation(false);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionBehavior(QAbstractItemView::SelectItems);
    table.setSelectionMode(QAbstractItemView::ContiguousSelection);
    table.setWordWrap(false);
    // The header and one row: every page must fit the window's first-start size, also with
    // the warning bar above it.
    table.setMinimumHeight(2 * table.verticalHeader()->defaultSectionSize() +
                           2 * table.frameWidth());
    table.setItemDelegate(new MarkedRowDelegate(&table));
    return AddCopyMenu(table);
}

void MarkedRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(MarkedRole).toBool()) {
        const QPalette& palette =
            option->widget != nullptr ? option->widget->palette() : option->palette;
        option->backgroundBrush = MarkedRowColour(palette);
    }
}

} // namespace MainF
