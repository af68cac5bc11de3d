#pragma once

#include <QWidget>

class QPushButton;

namespace MainF {

class ElidedLabel;

// The line above the Collection grid while it shows only some cases: what it shows (cut, never
// widening the window, when a value is long), and a button (or Esc) that shows all again.
class CollectionFilterBar : public QWidget {
    Q_OBJECT

  public:
    explicit CollectionFilterBar(QWidget* parent = nullptr);

    void showText(const QString& text);

    ElidedLabel* TextLabel = nullptr;
    QPushButton* ShowAllButton = nullptr;

  signals:
    void showAllRequested();
};

} // namespace MainF
