/*
 * Maps rows between a flat source table and a view of it that is either complete or limited to a
 * sorted list of source rows. The list alone decides the row count and both mappings, while
 * columns pass through unchanged. Each change of list or source happens inside a model reset, so
 * views drop indexes made under the former mapping.
 */
#include "case_filter_model.h"

#include <algorithm>

namespace MainF {

CaseFilterModel::CaseFilterModel(QObject* parent) : QAbstractProxyModel(parent) {}

void CaseFilterModel::setSourceModel(QAbstractItemModel* source) {
    beginResetModel();
    // The former source must be disconnected first, or its resets would still clear the filter of
    // the new one.
    if (sourceModel() != nullptr) {
        disconnect(sourceModel(), nullptr, this, nullptr);
    }
    QAbstractProxyModel::setSourceModel(source);
    // The Collection grid's model only ever resets: a new collection drops the filter.
    connect(source, &QAbstractItemModel::modelAboutToBeReset, this, [this] {
        // The filter goes before the source changes its rows, so old case numbers are never
        // applied to new data; the reset begun here is ended by the modelReset handler below.
        beginResetModel();
        cases_.reset();
    });
    connect(source, &QAbstractItemModel::modelReset, this, [this] { endResetModel(); });
    endResetModel();
}

void CaseFilterModel::setCases(std::optional<std::vector<std::uint32_t>> cases) {
    beginResetModel();
    // mapFromSource searches this list by halves, so it must be ascending, and each number must be
    // a row of the source.
    cases_ = std::move(cases);
    endResetModel();
}

QModelIndex CaseFilterModel::index(int row, int column, const QModelIndex& parent) const {
    if (parent.isValid() || row < 0 || column < 0 || row >= rowCount() || column >= columnCount()) {
        return {};
    }
    return createIndex(row, column);
}

QModelIndex CaseFilterModel::parent(const QModelIndex&) const {
    return {};
}

int CaseFilterModel::rowCount(const QModelIndex& parent) const {
    if (parent.isValid() || sourceModel() == nullptr) {
        return 0;
    }
    return cases_ ? static_cast<int>(cases_->size()) : sourceModel()->rowCount();
}

int CaseFilterModel::columnCount(const QModelIndex& parent) const {
    if (parent.isValid() || sourceModel() == nullptr) {
        return 0;
    }
    return sourceModel()->columnCount();
}

QVariant CaseFilterModel::headerData(int section, Qt::Orientation orientation, int role) const {
    // The header row stays when no case is left to map it through.
    return sourceModel() != nullptr ? sourceModel()->headerData(section, orientation, role)
                                    : QVariant();
}

QModelIndex CaseFilterModel::mapToSource(const QModelIndex& proxyIndex) const {
    if (!proxyIndex.isValid() || sourceModel() == nullptr) {
        return {};
    }
    // With cases {2, 5, 9}, proxy row 1 maps to source row 5.
    const int row = cases_ ? static_cast<int>((*cases_)[static_cast<std::size_t>(proxyIndex.row())])
                           : proxyIndex.row();
    return sourceModel()->index(row, proxyIndex.column());
}

QModelIndex CaseFilterModel::mapFromSource(const QModelIndex& sourceIndex) const {
    if (!sourceIndex.isValid()) {
        return {};
    }
    if (!cases_) {
        return index(sourceIndex.row(), sourceIndex.column());
    }
    const auto at = std::lower_bound(cases_->begin(), cases_->end(),
                                     static_cast<std::uint32_t>(sourceIndex.row()));
    // With cases {2, 5, 9}, source row 5 is found at proxy row 1; for row 6 the search stops at 9,
    // which differs, so a filtered-out row gives an invalid index.
    if (at == cases_->end() || *at != static_cast<std::uint32_t>(sourceIndex.row())) {
        return {};
    }
    return index(static_cast<int>(at - cases_->begin()), sourceIndex.column());
}

} // namespace MainF
