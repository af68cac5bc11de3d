#include "grid_delegates.h"

#include "calculation_grid_model.h"
#include "long_text_tip.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QPainter>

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

QFont CellFont(const QFont& gridFont, bool bold) {
    QFont font = gridFont;
    font.setPointSize(12);
    font.setBold(bold);
    return font;
}

namespace {
constexpr int TextInset = 2;
}

void GridDelegate::DrawCell(QPainter& painter, const QAbstractItemModel& model, int column, int row,
                            const QRect& rect, const QFont& gridFont,
                            const QPalette& palette) const {
    const CellStyle style = StyleOf(model, column, row);
    painter.fillRect(rect, CellBackground(style, palette));
    painter.setFont(CellFont(gridFont, style.Bold));
    painter.setPen(Qt::black);
    // A text longer than its cell runs on until the neighbour paints over it.
    const QRect textBox(rect.topLeft() + QPoint(TextInset, TextInset), QSize(1 << 16, 1 << 16));
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
                     GridCell(model, column, row).toString());
}

int GridDelegate::TextRight(const QAbstractItemModel& model, int column, int row, int left,
                            const QFont& gridFont) const {
    const QFontMetrics metrics(CellFont(gridFont, StyleOf(model, column, row).Bold));
    return left + TextInset + metrics.horizontalAdvance(GridCell(model, column, row).toString());
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    painter->save();
    DrawCell(*painter, *index.model(), index.column(), index.row() + 1, option.rect,
             option.widget != nullptr ? option.widget->font() : option.font,
             option.widget != nullptr ? option.widget->palette() : option.palette);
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

bool GridDelegate::helpEvent(QHelpEvent* event, QAbstractItemView* view,
                             const QStyleOptionViewItem& option, const QModelIndex& index) {
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip ||
        !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QAbstractItemModel& model = *index.model();
    const int row = index.row() + 1;
    // The last column's text runs on into the empty part of the grid; any other is cut where
    // the next column begins.
    const bool last = index.column() == model.columnCount() - 1;
    const int visibleRight = last ? view->viewport()->width()
                                  : std::min(option.rect.right() + 1, view->viewport()->width());
    ShowTipWhenCut(*event, *view->viewport(), GridCell(model, index.column(), row).toString(),
                   TextRight(model, index.column(), row, option.rect.left(), view->font()),
                   visibleRight, index.data(Qt::ToolTipRole).toString());
    return true;
}

CellStyle CollectionGridDelegate::StyleOf(const QAbstractItemModel& model, int column,
                                          int /*row*/) const {
    return CollectionCellStyle(column, model.columnCount());
}

CellStyle CalculationGridDelegate::StyleOf(const QAbstractItemModel& model, int column,
                                           int row) const {
    const QVariant weight = GridCell(model, column, row, CalculationGridModel::WeightRole);
    const std::optional<std::int64_t> known =
        weight.isValid() ? std::optional<std::int64_t>(weight.toLongLong()) : std::nullopt;
    return CalculationCellStyle(column, row, model.columnCount(), known);
}

} // namespace MainF
