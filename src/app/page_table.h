#pragma once

// The tables of the pages that explain the score (Shares, Counts, the self-check's confusion
// table): rows as high as their text, columns as wide as their contents, a range of cells to
// select and copy, and colours from the palette.

#include "grid_roles.h"

#include <QStyledItemDelegate>

class QAction;
class QAbstractItemView;
class QHelpEvent;
class QTableView;

namespace MainF {

// Sets the table up and returns its Copy (Ctrl+C, context menu), which the window connects.
QAction* SetUpPageTable(QTableView& table);

// Every column as wide as its header and its texts (those the model names under
// ColumnTextsRole as well as those Qt's own measure reads), but no wider than
// kMostColumnLetters.
void FitColumns(QTableView& table);

// A delegate whose tooltip is a cell's whole text (FullTextRole, else its text) when the cell
// does not show it whole, and no tooltip otherwise.
class WholeTextTipDelegate : public QStyledItemDelegate {
    Q_OBJECT

  public:
    using QStyledItemDelegate::QStyledItemDelegate;

    bool helpEvent(QHelpEvent* event, QAbstractItemView* view, const QStyleOptionViewItem& option,
                   const QModelIndex& index) override;
};

// A model marks a row by answering MarkedRole with true; the delegate paints marked rows on a
// ground taken from the palette, so that their text reads under a light and a dark palette.
inline constexpr int MarkedRole = Qt::UserRole + 101;

class MarkedRowDelegate : public WholeTextTipDelegate {
    Q_OBJECT

  public:
    using WholeTextTipDelegate::WholeTextTipDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override;
};

} // namespace MainF
