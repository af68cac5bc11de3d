#pragma once

#include <QLabel>

class QFontMetrics;

namespace MainF {

// text whole when its advance fits width, else cut with "…" to fit: the metrics' own eliding
// measures a little wider than the advance and would cut a text that fits exactly.
QString ElidedToWidth(const QFontMetrics& metrics, const QString& text, int width);

// A label for a text that may come from a file: plain text on one line, cut with "…" where its
// room ends instead of asking the window for more, and shown whole in a tooltip when cut. Its
// size hint is the whole text, its minimum a few letters, so no name can widen the window.
class ElidedLabel : public QLabel {
    Q_OBJECT

  public:
    explicit ElidedLabel(QWidget* parent = nullptr);
    explicit ElidedLabel(const QString& text, QWidget* parent = nullptr);

    // What the label shows of its text at its present width.
    QString shownText() const;
    bool isElided() const;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

  protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;

  private:
    QRect textBox() const;
};

} // namespace MainF
