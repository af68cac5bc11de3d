/*
 * Draws a label's text on a single line, shortened to the room it has. Painting and the test for a
 * cut both go through shownText, so the tooltip appears just when the drawn text differs from the
 * whole. The size hints add the same margins that textBox takes off.
 */
#include "elided_label.h"

#include "long_text_tip.h"
#include "text_conversion.h"

#include <QHelpEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <algorithm>

namespace MainF {

namespace {
// The fewest letters a cut label keeps room for.
constexpr int MinimumLetters = 4;
} // namespace

QString ElidedToWidth(const QFontMetrics& metrics, const QString& text, int width) {
    if (metrics.horizontalAdvance(text) <= width) {
        return text;
    }
    return metrics.elidedText(text, Qt::ElideRight, width);
}

ElidedLabel::ElidedLabel(QWidget* parent) : ElidedLabel(QString(), parent) {}

ElidedLabel::ElidedLabel(const QString& text, QWidget* parent) : QLabel(text, parent) {
    setTextFormat(Qt::PlainText);
    setWordWrap(false);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

// The area left for text once the frame and the label's margin are taken off each side.
QRect ElidedLabel::textBox() const {
    const int m = margin();
    return contentsRect().adjusted(m, m, -m, -m);
}

// Only as much of the text as any screen shows is measured.
QString ElidedLabel::shownText() const {
    return ElidedToWidth(fontMetrics(), ShownOnOneLine(Cut(text())), textBox().width());
}

// The size test settles a long text without preparing all of it. A shorter one is compared with
// what is drawn.
bool ElidedLabel::isElided() const {
    return static_cast<std::size_t>(text().size()) > kShownBytes ||
           shownText() != ShownOnOneLine(text());
}

QSize ElidedLabel::sizeHint() const {
    const QMargins frame = contentsMargins();
    const int m = 2 * margin();
    // At exactly this width textBox is as wide as the text, and ElidedToWidth leaves a text that
    // fits exactly whole.
    return {fontMetrics().horizontalAdvance(ShownOnOneLine(Cut(text()))) + frame.left() +
                frame.right() + m,
            fontMetrics().height() + frame.top() + frame.bottom() + m};
}

QSize ElidedLabel::minimumSizeHint() const {
    const QSize whole = sizeHint();
    const QMargins frame = contentsMargins();
    const int few = MinimumLetters * fontMetrics().averageCharWidth() + frame.left() +
                    frame.right() + 2 * margin();
    // A short text asks for no more than it needs: with 20 for the whole and 32 for the few
    // letters, the minimum is 20.
    return {std::min(whole.width(), few), whole.height()};
}

// Draws the frame and text itself, as QLabel would paint the text unshortened.
void ElidedLabel::paintEvent(QPaintEvent* /*event*/) {
    QPainter painter(this);
    drawFrame(&painter);
    style()->drawItemText(&painter, textBox(),
                          static_cast<int>(QStyle::visualAlignment(layoutDirection(), alignment())),
                          palette(), isEnabled(), shownText(), foregroundRole());
}

bool ElidedLabel::event(QEvent* event) {
    // An uncut label falls through to QLabel's own tooltip handling.
    if (event->type() == QEvent::ToolTip && isElided()) {
        const auto& help = static_cast<const QHelpEvent&>(*event);
        QToolTip::showText(help.globalPos(), PlainTip(Cut(text(), kTipBytes)), this);
        return true;
    }
    return QLabel::event(event);
}

} // namespace MainF
