#pragma once

// The tables of the pages that explain the score (Shares, Counts, the self-check's confusion
// table): rows as high as their text, columns as wide as their contents, a range of cells to
// select and copy, and colours from the palette.

#include <QStyledItemDelegate>

class QAction;
class QTableView;

namespace MainF {

// Sets the table up and returns its Copy (Ctrl+C, context menu), which the window connects.
QAction* SetUpPageTable(QTableView& table);

// A model marks a row by answering MarkedRole with true; the delegate paints marked rows on a
// ground taken from the palette, so that their text reads under a light and a dark palette.
inline constexpr int MarkedRole = Qt::UserRole + 101;

class MarkedRowDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace MainF
