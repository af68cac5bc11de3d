/*
 * Turns a score's shares into table rows and paints the share cells as bars. SharesModel formats
 * its texts once, in setShares, and keeps the raw share beside them, so data() only picks a field.
 * The delegate reads the model through index roles alone: a valid FractionRole asks for a bar, and
 * a valid font marks a top row. A cell without a fraction falls back to the ordinary painting.
 */
#include "shares_model.h"

#include "elided_label.h"
#include "palette_colours.h"
#include "text_conversion.h"

#include <QFont>
#include <QPainter>
#include <QStyle>

#include <algorithm>

namespace MainF {

SharesModel::SharesModel(QObject* parent) : QAbstractTableModel(parent) {}

// Row 0 of the score table holds no result, so share j belongs to table row j + 1; cell() takes
// the column first. The separator is baked into the share text, so a change of separator needs
// another call.
void SharesModel::setShares(const BayesU::TScoreTable& table, BayesU::TShares shares,
                            const QString& decimalSeparator) {
    beginResetModel();
    rows_.clear();
    const std::string separator = decimalSeparator.toStdString();
    // Stops at the shorter of the two: with three shares and a RowCount of 3, j = 0 and 1 are
    // taken and j = 2 is not. Empty arguments leave no rows.
    for (std::size_t j = 0; j < shares.Rows.size() && j + 1 < table.RowCount; ++j) {
        rows_.push_back({FromUtf8Cut(table.cell(0, j + 1).Text),
                         FromUtf8(table.cell(table.ColumnCount - 1, j + 1).Text),
                         FromUtf8(BayesU::ShareText(shares.Rows[j], separator)), shares.Rows[j]});
    }
    endResetModel();
}

int SharesModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int SharesModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : 3;
}

QVariant SharesModel::data(const QModelIndex& index, int role) const {
    // Guards the unchecked lookup in rows_ below.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const Row& row = rows_[static_cast<std::size_t>(index.row())];
    switch (role) {
    case Qt::DisplayRole:
        return index.column() == 0 ? row.Result : index.column() == 1 ? row.Product : row.Share;
    case FractionRole:
        // A row of another kind still shows its text but gives no number, which is how the
        // delegate knows to draw no bar.
        if (index.column() == ShareColumn && row.Data.Kind == BayesU::TShareKind::Share) {
            return static_cast<double>(row.Data.Fraction);
        }
        return {};
    case Qt::FontRole:
        // ShareBarDelegate takes a valid font for the sign of a top row, so a font given to other
        // rows would change their bar colour too.
        if (row.Data.Top) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant SharesModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal) {
        return {};
    }
    switch (section) {
    case 0:
        return QStringLiteral("Result");
    case 1:
        return QStringLiteral("Probability");
    case ShareColumn:
        return QStringLiteral("Share");
    default:
        return {};
    }
}

Qt::ItemFlags SharesModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

void ShareBarDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const {
    const QVariant fraction = index.data(SharesModel::FractionRole);
    if (!fraction.isValid()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    const QString text = item.text;
    const QWidget* widget = item.widget;
    QStyle* style = widget != nullptr ? widget->style() : nullptr;
    // The ground, the selection and the focus as the style draws them, without the text.
    item.text.clear();
    QStyledItemDelegate::paint(painter, item, index);
    if (style == nullptr) {
        return;
    }

    const QRect box = option.rect.adjusted(2, 3, -2, -3);
    // Clamped so that the bar stays inside its box; the width is cut to whole pixels, so 0.375 of
    // a box 100 wide fills 37.
    const double share = std::clamp(fraction.toDouble(), 0.0, 1.0);
    const bool top = index.data(Qt::FontRole).isValid();
    const QColor bar = ShareBarColour(item.palette, top);
    const QRect filled(box.topLeft(), QSize(static_cast<int>(share * box.width()), box.height()));
    // The view's painter is shared with other cells, so the font, pen and clip set below are
    // undone by restore().
    painter->save();
    painter->fillRect(filled, bar);

    // The text over the bar in a colour that stands out against the bar, the rest in the
    // table's own.
    item.text = text;
    const QRect textBox = style->subElementRect(QStyle::SE_ItemViewItemText, &item, widget);
    const QString shown =
        ElidedToWidth(QFontMetrics(item.font), text, textBox.width() - 2 * TextMargin);
    const int alignment = static_cast<int>(item.displayAlignment) | Qt::TextSingleLine;
    const QRect inner = textBox.adjusted(TextMargin, 0, -TextMargin, 0);
    painter->setFont(item.font);
    const bool selected = item.state.testFlag(QStyle::State_Selected);
    const QColor rest = item.palette.color(selected ? QPalette::HighlightedText : QPalette::Text);
    // The same string is drawn twice in the same rectangle, clipped first to the bar and then to
    // the rest of the cell, so a letter crossing the bar's end changes colour midway.
    painter->setClipRect(filled);
    painter->setPen(ContrastingText(bar));
    painter->drawText(inner, alignment, shown);
    painter->setClipRegion(QRegion(option.rect).subtracted(QRegion(filled)));
    painter->setPen(rest);
    painter->drawText(inner, alignment, shown);
    painter->restore();
}

} // namespace MainF
