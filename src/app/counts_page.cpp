/*
 * Shows a table of counts and turns an activated count into a filter for the cases behind it.
 * Refresh keeps the collection and the table it builds from it, and requestCases reads both later,
 * when a cell is activated. The grid's rows and the table's rows must therefore stay in the same
 * order.
 */
#include "counts_page.h"

#include "page_table.h"
#include "text_conversion.h"
#include "text_rows_model.h"

#include <QTableView>
#include <QVBoxLayout>

namespace MainF {

namespace {

// The first two columns name the value set and the value; the counts follow.
constexpr int kFirstCountColumn = 2;

} // namespace

CountsPage::CountsPage(QWidget* parent) : Page(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CountsGrid = new QTableView;
    CountsData = new TextRowsModel(this);
    CountsGrid->setModel(CountsData);
    CountsCopyMenuItem = SetUpPageTable(*CountsGrid);
    layout->addWidget(CountsGrid);
    connect(CountsGrid, &QTableView::activated, this,
            [this](const QModelIndex& index) { requestCases(index.row(), index.column()); });
}

void CountsPage::Refresh(const PageState& state) {
    // The shared pointer keeps the collection alive for requestCases, which runs after Refresh has
    // returned.
    collection_ = state.Collection;
    table_ = BayesU::BuildCountsTable(collection_->KnowledgeBase, state.Chosens);
    std::vector<std::vector<std::string>> rows;
    std::vector<bool> marked;
    // The grid's texts as far as a tooltip shows them: a name may be megabytes long.
    for (const BayesU::TCountsRow& row : table_.Rows) {
        std::vector<std::string>& cells = rows.emplace_back();
        for (const std::string& cell : row.Cells) {
            cells.emplace_back(BayesU::CutAtCharacter(cell, kTipBytes));
        }
        marked.push_back(row.Chosen);
    }
    // Grid row n shows table_.Rows[n], because the loop above adds one row for each and skips
    // none.
    CountsData->setRows(table_.Header, std::move(rows), std::move(marked));
    FitColumns(*CountsGrid);
}

void CountsPage::Clear() {
    collection_.reset();
    table_ = {};
    CountsData->setRows({}, {});
}

void CountsPage::requestCases(int row, int column) {
    // After Clear there is no collection, so nothing is asked. The two name columns ask for
    // nothing either.
    if (!collection_ || row < 0 || column < kFirstCountColumn ||
        static_cast<std::size_t>(row) >= table_.Rows.size()) {
        return;
    }
    const BayesU::TCountsRow& counts = table_.Rows[static_cast<std::size_t>(row)];
    BayesU::TCaseFilter filter;
    // Grid column 2 is result 0, and column 4 is result 2.
    filter.Result = BayesU::CaseResultCode(collection_->KnowledgeBase,
                                           static_cast<std::size_t>(column - kFirstCountColumn));
    // The set and value come from the table's row, as the grid's texts may be shortened.
    filter.ValueSet = counts.ValueSet;
    filter.Value = counts.Value;
    emit casesRequested(filter);
}

} // namespace MainF
