#pragma once

#include <QWidget>

class QLabel;
class QPushButton;

namespace MainF {

// The line above the Collection grid while it shows only some cases: what it shows, and a
// button (or Esc) that shows all again.
class CollectionFilterBar : public QWidget {
    Q_OBJECT

  public:
    explicit CollectionFilterBar(QWidget* parent = nullptr);

    void showText(const QString& text);

    QLabel* TextLabel = nullptr;
    QPushButton* ShowAllButton = nullptr;

  signals:
    void showAllRequested();
};

} // namespace MainF
