#pragma once

// The Values page's list of value sets. The track bars beside it always act on the selected
// value set, so the list never lets the person take the selection away (a click below the last
// item, Ctrl+click on the selected one); the program still changes it freely.

#include <QListWidget>

namespace MainF {

class ValueTypeList : public QListWidget {
    Q_OBJECT

  public:
    using QListWidget::QListWidget;

    // Replaces the items by names, each itemHeight high. The items are as wide as the widest
    // name, so a horizontal scroll bar shows exactly when some name is wider than the list.
    void SetNames(const QStringList& names, int itemHeight);

  protected:
    QItemSelectionModel::SelectionFlags selectionCommand(const QModelIndex& index,
                                                         const QEvent* event) const override;
    // A name that does not show whole shows in a tooltip.
    bool viewportEvent(QEvent* event) override;

  private:
    int TextMargin() const;
};

} // namespace MainF
