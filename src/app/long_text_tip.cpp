#include "long_text_tip.h"

#include <QHelpEvent>
#include <QToolTip>

namespace MainF {

QString PlainTip(const QString& text) {
    return QStringLiteral("<p style='white-space:pre'>%1</p>").arg(text.toHtmlEscaped());
}

void ShowTipWhenCut(const QHelpEvent& event, QWidget& widget, const QString& text, int textRight,
                    int visibleRight) {
    if (textRight > visibleRight && !text.isEmpty()) {
        QToolTip::showText(event.globalPos(), PlainTip(text), &widget);
    } else {
        QToolTip::hideText();
    }
}

} // namespace MainF
