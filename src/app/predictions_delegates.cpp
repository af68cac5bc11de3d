/*
 * Colours cells by what the model answers: a prediction's mark or a confusion count's share
 * becomes a ground, and Paint sets it together with a text colour that contrasts with it. Both
 * delegates let the base class fill the option first, because it would otherwise overwrite the
 * brush.
 */
#include "predictions_delegates.h"

#include "confusion_model.h"
#include "palette_colours.h"
#include "predictions_model.h"

#include <QWidget>

namespace MainF {

namespace {

// An option may come without a widget; its own palette then serves.
const QPalette& PaletteOf(const QStyleOptionViewItem& option) {
    return option.widget != nullptr ? option.widget->palette() : option.palette;
}

// The ground, and a text colour that reads on it, for a cell that is not selected.
void Paint(QStyleOptionViewItem& option, const QColor& ground) {
    option.backgroundBrush = ground;
    option.palette.setColor(QPalette::Text, ContrastingText(ground));
}

} // namespace

void PredictionRowDelegate::initStyleOption(QStyleOptionViewItem* option,
                                            const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const auto mark = static_cast<PredictionMark>(index.data(PredictionMarkRole).toInt());
    if (mark == PredictionMark::Unknown) {
        return;
    }
    Paint(*option, PredictionMarkColour(mark == PredictionMark::Right));
}

void ConfusionShadeDelegate::initStyleOption(QStyleOptionViewItem* option,
                                             const QModelIndex& index) const {
    QStyledItemDelegate::initStyleOption(option, index);
    const QVariant share = index.data(ConfusionShadeRole);
    // A cell without a share keeps its plain look; a share of 0 is valid and gets the palette's
    // base colour.
    if (!share.isValid()) {
        return;
    }
    Paint(*option, ConfusionShadeColour(PaletteOf(*option), share.toDouble()));
}

} // namespace MainF
