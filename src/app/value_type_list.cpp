/*
 * Fills the list with items of one common size, filters the selection commands that come from
 * clicks and keys, and answers tooltip events for names that are cut. Both the item width in
 * SetNames and the text's right edge in viewportEvent are built from TextMargin and the widget's
 * font, so the two have to be changed together.
 */
#include "value_type_list.h"

#include "long_text_tip.h"

#include <QHelpEvent>
#include <QStyle>

#include <algorithm>

namespace MainF {

int ValueTypeList::TextMargin() const {
    // What the style's item view leaves on either side of an item's text.
    return style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1;
}

void ValueTypeList::SetNames(const QStringList& names, int itemHeight) {
    // clear deletes the old items, so pointers to them held elsewhere end here.
    clear();
    const QFontMetrics metrics(font());
    int widest = 0;
    for (const QString& name : names) {
        widest = std::max(widest, metrics.horizontalAdvance(name));
    }
    // Every item the same size lets the list lay out ten thousand names at once.
    const QSize itemSize(widest + 2 * TextMargin(), itemHeight);
    for (const QString& name : names) {
        // Naming the list as parent appends the item and gives the list ownership.
        auto* item = new QListWidgetItem(name, this);
        item->setSizeHint(itemSize);
    }
}

QItemSelectionModel::SelectionFlags ValueTypeList::selectionCommand(const QModelIndex& index,
                                                                    const QEvent* event) const {
    const QItemSelectionModel::SelectionFlags command = QListWidget::selectionCommand(index, event);
    const bool empties = !index.isValid() || command.testFlag(QItemSelectionModel::Deselect) ||
                         command.testFlag(QItemSelectionModel::Toggle);
    // With nothing selected there is nothing to lose, so the base class's command passes
    // unchanged.
    if (empties && !selectedIndexes().isEmpty()) {
        return QItemSelectionModel::NoUpdate;
    }
    return command;
}

bool ValueTypeList::viewportEvent(QEvent* event) {
    if (event->type() != QEvent::ToolTip) {
        return QListWidget::viewportEvent(event);
    }
    const auto& help = static_cast<const QHelpEvent&>(*event);
    const QListWidgetItem* hovered = itemAt(help.pos());
    if (hovered == nullptr) {
        return QListWidget::viewportEvent(event);
    }
    // The item's rectangle is in viewport coordinates and its left goes negative when scrolled:
    // with left -40, margin 3 and a name 150 wide, the text ends at 113.
    const int textRight = visualItemRect(hovered).left() + TextMargin() +
                          QFontMetrics(font()).horizontalAdvance(hovered->text());
    ShowTipWhenCut(help, *viewport(), hovered->text(), textRight, viewport()->width());
    return true;
}

} // namespace MainF
