#include "grid_view.h"

#include <QPainter>
#include <QTableView>
#include <qdrawutil.h>

namespace MainF {

QVariant GridCell(const QAbstractItemModel& model, int column, int row, int role) {
    if (row == 0) {
        return model.headerData(column, Qt::Horizontal, role);
    }
    return model.index(row - 1, column).data(role);
}

QColor CellBackground(const CellStyle& style, const QPalette& palette) {
    switch (style.System) {
    case SystemColour::ButtonFace:
        return palette.color(QPalette::Button);
    case SystemColour::Window:
        return palette.color(QPalette::Base);
    case SystemColour::None:
        break;
    }
    return QColor(style.Colour.Red, style.Colour.Green, style.Colour.Blue);
}

void PaintCell(QPainter& painter, const QRect& rect, const QString& text, const CellStyle& style,
               const QFont& gridFont, const QPalette& palette) {
    painter.fillRect(rect, CellBackground(style, palette));
    QFont font = gridFont;
    font.setPointSize(12);
    font.setBold(style.Bold);
    painter.setFont(font);
    painter.setPen(Qt::black);
    // A text longer than its cell runs on until the neighbour paints over it.
    const QRect textBox(rect.topLeft() + QPoint(2, 2), QSize(1 << 16, 1 << 16));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
}

GridCellDelegate::GridCellDelegate(DrawCellRoutine drawCell, QObject* parent)
    : QStyledItemDelegate(parent), drawCell_(std::move(drawCell)) {}

void GridCellDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    painter->save();
    drawCell_(painter, index.column(), index.row() + 1, option.rect);
    painter->restore();
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        focus.QStyleOption::operator=(option);
        focus.rect = option.rect.adjusted(1, 1, -1, -1);
        focus.backgroundColor = option.palette.color(QPalette::Base);
        const QWidget* widget = option.widget;
        QStyle* style = widget != nullptr ? widget->style() : nullptr;
        if (style != nullptr) {
            style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
        }
    }
}

GridHeaderView::GridHeaderView(DrawCellRoutine drawCell, int rowHeight, QWidget* parent)
    : QHeaderView(Qt::Horizontal, parent), drawCell_(std::move(drawCell)), rowHeight_(rowHeight) {}

QSize GridHeaderView::sizeHint() const {
    QSize hint = QHeaderView::sizeHint();
    hint.setHeight(rowHeight_);
    return hint;
}

void GridHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    painter->save();
    drawCell_(painter, logicalIndex, 0, rect);
    painter->restore();
    // The raised edge that sets the header row apart, drawn over the cell as grids do.
    painter->save();
    qDrawShadePanel(painter, rect, palette(), false, 1);
    painter->restore();
}

void SetUpGrid(QTableView& grid, const DrawCellRoutine& drawCell, int rowHeight, int columnWidth) {
    auto* header = new GridHeaderView(drawCell, rowHeight, &grid);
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

    grid.setItemDelegate(new GridCellDelegate(drawCell, &grid));
    grid.setSelectionBehavior(QAbstractItemView::SelectItems);
    grid.setSelectionMode(QAbstractItemView::ContiguousSelection);
    grid.setEditTriggers(QAbstractItemView::NoEditTriggers);
    grid.setWordWrap(false);
    grid.setCornerButtonEnabled(false);
    grid.setTabKeyNavigation(false);
}

} // namespace MainF
