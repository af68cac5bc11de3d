/*
 * Serves a header and rows of UTF-8 strings to a table view. setRows replaces everything at once
 * and brings the marks to one per row, which data() relies on. The display role gives a shortened
 * text, while FullTextRole gives the whole of it.
 */
#include "text_rows_model.h"

#include "grid_roles.h"
#include "page_table.h"
#include "text_conversion.h"

#include <QFont>

#include <utility>

namespace MainF {

TextRowsModel::TextRowsModel(QObject* parent) : QAbstractTableModel(parent) {}

void TextRowsModel::setRows(std::vector<std::string> header,
                            std::vector<std::vector<std::string>> rows, std::vector<bool> marked) {
    beginResetModel();
    header_ = std::move(header);
    rows_ = std::move(rows);
    marked_ = std::move(marked);
    // A missing or short list of marks is filled up with unmarked rows and a longer one is cut, so
    // marked_[row] holds for every row.
    marked_.resize(rows_.size(), false);
    endResetModel();
}

int TextRowsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(rows_.size());
}

int TextRowsModel::columnCount(const QModelIndex& parent) const {
    // The header alone sets the width: cells beyond it are not shown, and a shorter row is filled
    // with blanks by data().
    return parent.isValid() ? 0 : static_cast<int>(header_.size());
}

QVariant TextRowsModel::data(const QModelIndex& index, int role) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const auto row = static_cast<std::size_t>(index.row());
    const auto column = static_cast<std::size_t>(index.column());
    switch (role) {
    case Qt::DisplayRole:
        return column < rows_[row].size() ? FromUtf8Cut(rows_[row][column]) : QString();
    case FullTextRole:
        return column < rows_[row].size() ? FromUtf8(rows_[row][column]) : QString();
    case MarkedRole:
        // The cast hands QVariant a plain bool, whatever type vector<bool> gives for an element.
        return bool(marked_[row]);
    case Qt::FontRole:
        if (marked_[row]) {
            QFont bold;
            bold.setBold(true);
            return bold;
        }
        return {};
    default:
        return {};
    }
}

QVariant TextRowsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Sections come as bare numbers without an index to check, so the range is tested here.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    const std::string& text = header_[static_cast<std::size_t>(section)];
    switch (role) {
    case Qt::DisplayRole:
        return FromUtf8Cut(text);
    // The length is counted in bytes, so a header with accented letters gets its tooltip at fewer
    // letters than a plain one.
    case Qt::ToolTipRole:
        // Only a header that may not show whole says it again.
        return text.size() > std::size_t{kMostColumnLetters} ? FromUtf8Cut(text, kTipBytes)
                                                             : QVariant();
    case FullTextRole:
        return FromUtf8(text);
    default:
        return {};
    }
}

Qt::ItemFlags TextRowsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace MainF
