/*
 * Paints grid cells in the style a subclass chooses through StyleOf and shows a tooltip when a
 * cell's text is cut. Styles and measurements count rows with the header as row 0, so paint and
 * helpEvent add 1 to the model's row before they call the shared methods. Drawing and measuring
 * use the same font and inset; if one changes without the other, tips no longer match what is cut.
 */
#include "grid_delegates.h"

#include "calculation_grid_model.h"
#include "elided_label.h"
#include "grid_roles.h"
#include "long_text_tip.h"
#include "palette_colours.h"

#include <QAbstractItemView>
#include <QHelpEvent>
#include <QItemSelectionModel>
#include <QPainter>

#include <algorithm>

namespace MainF {

QVariant GridCell(const QAbstractItemModel& model, int column, int row, int role) {
    // Row 0 reads the horizontal header, and row 3 reads the model's row 2.
    if (row == 0) {
        return model.headerData(column, Qt::Horizontal, role);
    }
    return model.index(row - 1, column).data(role);
}

// The two system styles follow the palette, while a style without a system colour uses its own
// fixed one.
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

// The background matters just for cells with a colour of their own; system cells take the
// palette's matching text colour, selected or not.
QColor CellTextColour(const CellStyle& style, const QColor& background, const QPalette& palette) {
    switch (style.System) {
    case SystemColour::ButtonFace:
        return palette.color(QPalette::ButtonText);
    case SystemColour::Window:
        return palette.color(QPalette::Text);
    case SystemColour::None:
        break;
    }
    // The grids' own colours are light: black, under a dark palette as under a light one.
    return ContrastingText(background);
}

// Family and other traits come from the grid, but the size is fixed, so a grid font of another
// size does not change the cells.
QFont CellFont(const QFont& gridFont, bool bold) {
    QFont font = gridFont;
    font.setPointSize(12);
    font.setBold(bold);
    return font;
}

namespace {

constexpr int OutlineWidth = 2;

// Each side is a strip inside the cell's own rectangle, so neighbouring cells do not paint over
// it.
void DrawOutline(QPainter& painter, const QRect& rect, const CellSelection& selection,
                 const QColor& colour) {
    if (selection.Top) {
        painter.fillRect(QRect(rect.left(), rect.top(), rect.width(), OutlineWidth), colour);
    }
    if (selection.Bottom) {
        // QRect's bottom is the last row of pixels inside. For a top of 10 and a height of 20 it
        // is 29, so the strip starts at 28 and covers 28 and 29.
        painter.fillRect(
            QRect(rect.left(), rect.bottom() + 1 - OutlineWidth, rect.width(), OutlineWidth),
            colour);
    }
    if (selection.Left) {
        painter.fillRect(QRect(rect.left(), rect.top(), OutlineWidth, rect.height()), colour);
    }
    if (selection.Right) {
        painter.fillRect(
            QRect(rect.right() + 1 - OutlineWidth, rect.top(), OutlineWidth, rect.height()),
            colour);
    }
}

// Where the selection around index ends; the grids select one rectangle of cells.
CellSelection SelectionAround(const QStyleOptionViewItem& option, const QModelIndex& index) {
    CellSelection selection;
    selection.Selected = option.state.testFlag(QStyle::State_Selected);
    if (!selection.Selected) {
        return selection;
    }
    const auto* view = qobject_cast<const QAbstractItemView*>(option.widget);
    const QItemSelectionModel* selected = view != nullptr ? view->selectionModel() : nullptr;
    // A neighbour beyond the grid's edge has an invalid index and counts as not selected, which
    // closes the outline there. Without a view no neighbour counts as selected, and the cell gets
    // all four sides.
    const auto isSelected = [&](int row, int column) {
        const QModelIndex next = index.sibling(row, column);
        return selected != nullptr && next.isValid() && selected->isSelected(next);
    };
    selection.Top = !isSelected(index.row() - 1, index.column());
    selection.Bottom = !isSelected(index.row() + 1, index.column());
    selection.Left = !isSelected(index.row(), index.column() - 1);
    selection.Right = !isSelected(index.row(), index.column() + 1);
    return selection;
}

} // namespace

void GridDelegate::DrawCell(QPainter& painter, const QAbstractItemModel& model, int column, int row,
                            const QRect& rect, const QFont& gridFont, const QPalette& palette,
                            const CellSelection& selection) const {
    const CellStyle style = StyleOf(model, column, row);
    QColor background = CellBackground(style, palette);
    if (selection.Selected) {
        // The tint comes before the text colour is chosen, so the contrast is worked out against
        // the colour really behind the text.
        background = SelectedCellColour(background, palette);
    }
    painter.fillRect(rect, background);
    const QFont font = CellFont(gridFont, style.Bold);
    painter.setFont(font);
    painter.setPen(CellTextColour(style, background, palette));
    // The clip, font and pen stay set on the painter when this returns, so the caller has to save
    // and restore it, as paint does.
    painter.setClipRect(rect);
    // The inset is taken off left, top and right but not the bottom. With an inset of 3, a cell
    // 100 wide leaves 94 for text.
    const QRect textBox = rect.adjusted(TextInset, TextInset, -TextInset, 0);
    const QString text =
        ElidedToWidth(QFontMetrics(font), GridCell(model, column, row).toString(), textBox.width());
    painter.drawText(textBox, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine, text);
    // Drawn last, so that neither the background nor the text covers it. The active colour group
    // keeps the outline's colour the same when the window loses focus.
    if (selection.Selected) {
        DrawOutline(painter, rect, selection, palette.color(QPalette::Active, QPalette::Highlight));
    }
}

// Measured in the cell's own style, as bold text usually runs wider than plain text.
int GridDelegate::TextWidth(const QAbstractItemModel& model, int column, int row,
                            const QString& text, const QFont& gridFont) const {
    const QFontMetrics metrics(CellFont(gridFont, StyleOf(model, column, row).Bold));
    return metrics.horizontalAdvance(text);
}

// Where the whole text would end if nothing cut it, in the same coordinates as left. Compared with
// VisibleTextRight, it tells whether the cell shows everything.
int GridDelegate::TextRight(const QAbstractItemModel& model, int column, int row, int left,
                            const QFont& gridFont) const {
    return left + TextInset +
           TextWidth(model, column, row, GridCell(model, column, row).toString(), gridFont);
}

// QRect's right is the last pixel inside, hence the 1. For a cell from 0 with width 100 and an
// inset of 3 this is 97, where a text 94 wide also ends, so an exact fit is not taken as cut.
int GridDelegate::VisibleTextRight(const QRect& cell) {
    return cell.right() + 1 - TextInset;
}

void GridDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                         const QModelIndex& index) const {
    // Restoring before the focus frame is drawn also drops the clip that DrawCell set.
    painter->save();
    DrawCell(*painter, *index.model(), index.column(), index.row() + 1, option.rect,
             option.widget != nullptr ? option.widget->font() : option.font,
             option.widget != nullptr ? option.widget->palette() : option.palette,
             SelectionAround(option, index));
    painter->restore();
    if (option.state.testFlag(QStyle::State_HasFocus)) {
        QStyleOptionFocusRect focus;
        // Copies just the common part of the option, such as state and palette. It also overwrites
        // the rectangle, so the smaller one is set afterwards.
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
    // The null tests come first, because the type is read through the event pointer. Whatever is
    // not a tooltip for a real cell goes to the base class.
    if (event == nullptr || view == nullptr || event->type() != QEvent::ToolTip ||
        !index.isValid()) {
        return QStyledItemDelegate::helpEvent(event, view, option, index);
    }
    const QAbstractItemModel& model = *index.model();
    const int row = index.row() + 1;
    // A cell may run past the visible area: if its text could reach 297 but the viewport is 250
    // wide, 250 is the limit, and a text ending at 280 counts as cut.
    const int visibleRight = std::min(VisibleTextRight(option.rect), view->viewport()->width());
    const QVariant whole = index.data(FullTextRole);
    // The tip prefers the full text, but the width is measured on the displayed text, since that
    // is what the cell draws.
    ShowTipWhenCut(*event, *view->viewport(),
                   whole.isValid() ? whole.toString()
                                   : GridCell(model, index.column(), row).toString(),
                   TextRight(model, index.column(), row, option.rect.left(), view->font()),
                   visibleRight, index.data(Qt::ToolTipRole).toString());
    return true;
}

// The style depends on the column and the number of columns alone, so a header cell looks like the
// cells below it.
CellStyle CollectionGridDelegate::StyleOf(const QAbstractItemModel& model, int column,
                                          int /*row*/) const {
    return CollectionCellStyle(column, model.columnCount());
}

CellStyle CalculationGridDelegate::StyleOf(const QAbstractItemModel& model, int column,
                                           int row) const {
    // An invalid answer means that no weight is known, which is kept apart from a known weight of
    // 0. For row 0 the header is asked.
    const QVariant weight = GridCell(model, column, row, CalculationGridModel::WeightRole);
    const std::optional<std::int64_t> known =
        weight.isValid() ? std::optional<std::int64_t>(weight.toLongLong()) : std::nullopt;
    return CalculationCellStyle(column, row, model.columnCount(), known);
}

} // namespace MainF
