/*
 * Presents a loaded collection as a read-only table whose texts are made on request from the
 * shared collection. Grid row 0 becomes the horizontal header, and data shifts its rows by 1 to
 * match. Display texts are cut to a byte limit, while FullTextRole returns the same cell uncut.
 * The header also answers a role of its own, with the list of texts that a column can hold, so the
 * caller need not walk through the cases to learn them.
 */
#include "collection_grid_model.h"

#include "grid_roles.h"
#include "text_conversion.h"

#include <QStringList>

#include <utility>

namespace MainF {

CollectionGridModel::CollectionGridModel(QObject* parent) : QAbstractTableModel(parent) {}

void CollectionGridModel::setCollection(
    std::shared_ptr<const BayesU::TLoadedCollection> collection) {
    beginResetModel();
    collection_ = std::move(collection);
    endResetModel();
}

int CollectionGridModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || !collection_) {
        return 0;
    }
    // The grid's row count includes the header row, which is not a model row.
    return static_cast<int>(BayesU::CollectionGridRowCount(collection_->Cases)) - 1;
}

int CollectionGridModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || !collection_) {
        return 0;
    }
    return static_cast<int>(BayesU::CollectionGridColumnCount(collection_->Cases));
}

QVariant CollectionGridModel::data(const QModelIndex& index, int role) const {
    // The role is tested first, so the many other roles a view asks for cost neither an index
    // check nor a text.
    if ((role != Qt::DisplayRole && role != FullTextRole) ||
        !checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    return FromUtf8Cut(BayesU::CollectionGridText(collection_->Cases,
                                                  static_cast<std::size_t>(index.row()) + 1,
                                                  static_cast<std::size_t>(index.column())),
                       role == FullTextRole ? std::string_view::npos : kShownBytes);
}

QVariant CollectionGridModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // Without a collection columnCount() is 0, so this test also keeps the code below from
    // following a null pointer.
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    // This role has to be answered before the next test, which turns away everything but the two
    // text roles.
    if (role == ColumnTextsRole) {
        return columnTexts(static_cast<std::size_t>(section));
    }
    if (role != Qt::DisplayRole && role != FullTextRole) {
        return {};
    }
    return FromUtf8Cut(
        BayesU::CollectionGridText(collection_->Cases, 0, static_cast<std::size_t>(section)),
        role == FullTextRole ? std::string_view::npos : kShownBytes);
}

// A value or result column shows its value set's values or the results, lower-cased; the Entry
// column's widest number is the last.
QStringList CollectionGridModel::columnTexts(std::size_t column) const {
    const BayesU::TDefinitions& definitions = collection_->Definitions;
    const std::size_t sets = definitions.ValueSets.size();
    QStringList texts;
    // With 3 value sets, column 0 gives the case count, columns 1 to 3 give the values of sets 0
    // to 2, and a later column gives the results.
    if (column == 0) {
        texts << QString::number(collection_->Cases.CaseCount());
    } else if (column <= sets) {
        for (const BayesU::String& value : definitions.ValueSets[column - 1].Values) {
            texts << FromUtf8Cut(value.lowered());
        }
    } else {
        for (const BayesU::String& result : definitions.Results) {
            texts << FromUtf8Cut(result.lowered());
        }
    }
    return texts;
}

Qt::ItemFlags CollectionGridModel::flags(const QModelIndex& index) const {
    if (!index.isValid()) {
        return Qt::NoItemFlags;
    }
    return Qt::ItemIsEnabled | Qt::ItemIsSelectable;
}

} // namespace MainF
