/*
 * Builds one tooltip from a widget's text, if its end is hidden, and the caller's note.
 */
#include "long_text_tip.h"

#include "text_conversion.h"

#include <QHelpEvent>
#include <QStringList>
#include <QToolTip>

namespace MainF {

QString PlainTip(const QString& text) {
    // Escaping keeps "<" from being read as markup; pre-wrap keeps the line breaks that join text
    // and note.
    return QStringLiteral("<p style='white-space:pre-wrap'>%1</p>").arg(text.toHtmlEscaped());
}

void ShowTipWhenCut(const QHelpEvent& event, QWidget& widget, const QString& text, int textRight,
                    int visibleRight, const QString& note) {
    QStringList lines;
    if (textRight > visibleRight && !text.isEmpty()) {
        lines << Cut(text, kTipBytes);
    }
    if (!note.isEmpty()) {
        lines << note;
    }
    if (lines.isEmpty()) {
        // Neither line applies, so a tip still showing is taken away.
        QToolTip::hideText();
    } else {
        QToolTip::showText(event.globalPos(), PlainTip(lines.join(QLatin1Char('\n'))), &widget);
    }
}

} // namespace MainF
