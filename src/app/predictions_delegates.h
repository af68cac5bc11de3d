#pragma once

// The painting of the Predictions page's tables: the judged rows on a ground that says right
// or wrong, the confusion table's counts shaded by how many cases they hold. Both paint light
// marks whatever the palette (palette_colours.h), take their text colour from the ground, and
// show a cut text whole in its tooltip.

#include "page_table.h"

namespace MainF {

class PredictionRowDelegate : public WholeTextTipDelegate {
    Q_OBJECT

  public:
    using WholeTextTipDelegate::WholeTextTipDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

class ConfusionShadeDelegate : public WholeTextTipDelegate {
    Q_OBJECT

  public:
    using WholeTextTipDelegate::WholeTextTipDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace MainF
