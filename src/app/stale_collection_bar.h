#pragma once

#include <QFrame>

class QLabel;
class QPushButton;

namespace MainF {

class ElidedLabel;

// The bar across the top of the window while the followed file cannot be read: why, the line
// at fault, and a button that reads the file again. It takes its room from the pages below it,
// never from the screen: long names are cut, whole in their tooltips.
class StaleCollectionBar : public QFrame {
    Q_OBJECT

  public:
    explicit StaleCollectionBar(QWidget* parent = nullptr);

    // Shows the bar with the message and, when not empty, the detail line under it.
    void showProblem(const QString& message, const QString& detail);

    QLabel* IconLabel = nullptr;
    ElidedLabel* MessageLabel = nullptr;
    ElidedLabel* DetailLabel = nullptr;
    QPushButton* ReloadButton = nullptr;

  signals:
    void reloadRequested();

  protected:
    void paintEvent(QPaintEvent* event) override;
};

} // namespace MainF
