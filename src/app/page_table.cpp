/*
 * Gives the pages' tables one look: SetUpPageTable fixes their behaviour and row height,
 * FitColumns sets the column widths, and two delegates handle tooltips and row colours. Set-up
 * installs MarkedRowDelegate, which inherits the tooltips of WholeTextTipDelegate, so a table set
 * up here has both. FitColumns measures once, so it needs the model in place and has to run again
 * when the texts change.
 */
#include "page_table.h"

#include "grid_roles.h"
#include "grid_view.h"
#include "long_text_tip.h"
#include "palette_colours.h"

#include <QHeaderView>
#include <QHelpEvent>
#include <QStyle>
#include <QTableView>

#include <algorithm>

namespace MainF {

QAction* SetUpPageTable(QTableView& table) {
    table.verticalHeader()->hide();
    // Rows as high as the text needs, as in a list.
    table.verticalHeader()->setDefaultSectionSize(table.fontMetrics().height() + 6);
    // Tab then moves the focus on to the next widget instead of from cell to cell.
    table.setTabKeyNavigation(false);
    table.setEditTriggers(QAbstractItemView::NoEditTriggers);
    table.setSelectionBehavior(QAbstractItemView::SelectItems);
    table.setSelectionMode(QAbstractItemView::ContiguousSelection);
    table.setWordWrap(false);
    // The header and one row: every page must fit the window's first-start size, also with
    // the warning bar above it.
    table.setMinimumHeight(2 * table.verticalHeader()->defaultSectionSize() +
                           2 * table.frameWidth());
    // A view does not own its delegate; the table as its parent deletes it.
    table.setItemDelegate(new MarkedRowDelegate(&table));
    return AddCopyMenu(table);
}

void FitColumns(QTableView& table) {
    const QAbstractItemModel* model = table.model();
    if (model == nullptr) {
        return;
    }
    QHeaderView* header = table.horizontalHeader();
    const QFontMetrics metrics = table.fontMetrics();
    const int most = kMostColumnLetters * metrics.averageCharWidth();
    // The room a cell keeps beside its text, as the item delegate lays it out.
    const int margins =
        2 * (table.style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, &table) + 1) + 1;
    for (int column = 0; column < model->columnCount(); ++column) {
        table.resizeColumnToContents(column);
        int width = header->sectionSize(column);
        // Qt's measure need not read every row, so the model may name further texts. They can
        // widen the column but not narrow it.
        const QVariant texts = model->headerData(column, Qt::Horizontal, ColumnTextsRole);
        for (const QString& text : texts.toStringList()) {
            width = std::max(width, metrics.horizontalAdvance(text) + margins);
        }
        // The cap comes last, so it also holds for the texts the model names.
        header->resizeSection(column, std::min(width, most));
    }
}

bool WholeTextTipDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                                     const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QString text = index.data(Qt::DisplayRole).toString();
    const int margins =
        2 * (view->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, view) + 1);
    const int textRight = option.rect.left() + margins + option.fontMetrics.horizontalAdvance(text);
    // The shown text decides whether the cell is cut; the tip says the full text where the model
    // has one.
    const QVariant tip = index.data(FullTextRole);
    ShowTipWhenCut(*event, *view->viewport(), tip.isValid() ? tip.toString() : text, textRight,
                   option.rect.right());
    // Handled even when no tip is due, so that the base class does not show one of its own.
    return true;
}

void MarkedRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                        const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    if (index.data(MarkedRole).toBool()) {
        const QPalette& palette =
            option->widget != nullptr ? option->widget->palette() : option->palette;
        // Set after the base call, which fills the brush from the model's background role.
        option->backgroundBrush = MarkedRowColour(palette);
    }
}

} // namespace MainF
