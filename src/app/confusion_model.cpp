/*
 * Turns a confusion result into text rows and gives each count cell its shade. setConfusion stores
 * the cells, the layout and the largest count together with the texts. Afterwards data asks
 * placeAt which place a grid index stands for and looks that place up in the stored cells, so
 * these fields must come from the same confusion as the rows.
 */
#include "confusion_model.h"

#include <algorithm>

namespace MainF {

namespace {
// In the table by cells, the column of the count.
constexpr int kCasesColumn = 2;
} // namespace

ConfusionModel::ConfusionModel(QObject* parent) : TextRowsModel(parent) {}

void ConfusionModel::setConfusion(const BayesU::TSelfCheck* confusion,
                                  const BayesU::TKnowledgeBase* knowledgeBase,
                                  std::string_view groupSeparator) {
    // Emptied before the null test, so the early return leaves neither old cells nor an old
    // largest count behind.
    cells_.clear();
    most_ = 0;
    if (confusion == nullptr || knowledgeBase == nullptr) {
        setRows({}, {});
        return;
    }
    cells_ = confusion->Cells;
    columns_ = confusion->ColumnCount();
    byCells_ = confusion->Results.size() > BayesU::kMostResultsInConfusionTable;
    for (const BayesU::TConfusionCell& cell : cells_) {
        most_ = std::max(most_, cell.Count);
    }
    std::vector<std::vector<std::string>> rows =
        BayesU::ConfusionRows(*confusion, *knowledgeBase, groupSeparator);
    // The first row holds the column titles. Once it is erased, grid row 0 is the first data row,
    // which placeAt relies on.
    std::vector<std::string> header = std::move(rows.front());
    rows.erase(rows.begin());
    setRows(std::move(header), std::move(rows));
}

std::optional<BayesU::TConfusionPlace> ConfusionModel::placeAt(const QModelIndex& index) const {
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return std::nullopt;
    }
    const auto row = static_cast<std::size_t>(index.row());
    if (byCells_) {
        if (row >= cells_.size()) {
            return std::nullopt;
        }
        return BayesU::TConfusionPlace{cells_[row].Actual, cells_[row].Column};
    }
    // Column 0 holds the result names. With columns_ at 3, grid columns 1 to 3 become places 0 to
    // 2, and column 4 is refused.
    if (index.column() < 1 || static_cast<std::size_t>(index.column()) > columns_) {
        return std::nullopt;
    }
    return BayesU::TConfusionPlace{row, static_cast<std::size_t>(index.column()) - 1};
}

QVariant ConfusionModel::data(const QModelIndex& index, int role) const {
    if (role != ConfusionShadeRole) {
        return TextRowsModel::data(index, role);
    }
    // A largest count of 0 stops here, which also keeps the division below from dividing by zero.
    if (most_ == 0 || (byCells_ && index.column() != kCasesColumn)) {
        return {};
    }
    const std::optional<BayesU::TConfusionPlace> place = placeAt(index);
    if (!place) {
        return {};
    }
    // The cells come by row, then column.
    const auto at = std::lower_bound(
        cells_.begin(), cells_.end(), *place,
        [](const BayesU::TConfusionCell& cell, const BayesU::TConfusionPlace& wanted) {
            return cell.Actual != wanted.Actual ? cell.Actual < wanted.Actual
                                                : cell.Column < wanted.Column;
        });
    // lower_bound may stop at the next cell instead, so both parts are compared again. A place
    // without a stored cell counts 0.
    const std::size_t count =
        at != cells_.end() && at->Actual == place->Actual && at->Column == place->Column ? at->Count
                                                                                         : 0;
    // A count of 3 with a largest count of 12 gives 0.25.
    return static_cast<double>(count) / static_cast<double>(most_);
}

} // namespace MainF
