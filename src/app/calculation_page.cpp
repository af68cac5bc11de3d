/*
 * Shows the score of the current choices, or of a judged row, and turns an activated cell into a
 * request for the cases behind it. Refresh takes over the page's state and works out which value
 * set stands behind each factor column; requestCasesOfCell later uses that mapping to build the
 * filter it emits. The mapping, the choices and the table must therefore come from the same state,
 * which is why Refresh and Clear replace them together.
 */
#include "calculation_page.h"

#include "calculation_grid_model.h"
#include "elided_label.h"
#include "grid_delegates.h"
#include "grid_view.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>

namespace MainF {

CalculationPage::CalculationPage(int rowHeight, int columnWidth, QWidget* parent) : Page(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    RowBar = new QWidget;
    auto* rowLayout = new QHBoxLayout(RowBar);
    rowLayout->setContentsMargins(4, 2, 4, 2);
    RowLabel = new ElidedLabel;
    OwnChoicesButton = new QPushButton(QStringLiteral("Back to &Your Choices"));
    rowLayout->addWidget(RowLabel, 1);
    rowLayout->addWidget(OwnChoicesButton);
    RowBar->hide();
    layout->addWidget(RowBar);
    connect(OwnChoicesButton, &QPushButton::clicked, this, [this] { emit ownChoicesRequested(); });
    CalculationStringGrid = new QTableView;
    CalculationGridData = new CalculationGridModel(this);
    CalculationGridPainter = new CalculationGridDelegate;
    SetUpGrid(*CalculationStringGrid, CalculationGridPainter, rowHeight, columnWidth);
    CalculationStringGrid->setModel(CalculationGridData);
    CalculationCopyMenuItem = AddCopyMenu(*CalculationStringGrid);
    CalculationColumns = new GridColumns(*CalculationStringGrid);
    layout->addWidget(CalculationStringGrid);
    connect(CalculationStringGrid, &QTableView::activated, this,
            [this](const QModelIndex& index) { requestCasesOfCell(index.column(), index.row()); });
}

void CalculationPage::Refresh(const PageState& state) {
    collection_ = state.Collection;
    // A shown row brings the choices it was scored with, and these replace the person's own for
    // the column mapping too.
    chosens_ = state.Row ? state.Row->Scored : state.Chosens;
    RowBar->setVisible(state.Row != nullptr);
    RowLabel->setText(state.Row ? state.Row->Why : QString());
    columns_.clear();
    const std::size_t sets = collection_->Definitions.ValueSets.size();
    // A position in columns_ is a factor column's offset from the first one. Ratings 2, 0, 1 give
    // columns_ the values 0 and 2, as an unrated set is skipped.
    for (std::size_t k = 0; k < chosens_.size() && k < sets; ++k) {
        if (chosens_[k].Rating > 0) {
            columns_.push_back(k);
        }
    }
    firstFactor_ = state.Score ? state.Score->Table.FactorColumn : 1;
    // The choices of a row that is not judged would show another row's score.
    const bool scored = !state.Row || state.Row->Judged;
    CalculationGridData->setScore(scored ? state.Score : nullptr, state.DecimalSeparator);
}

void CalculationPage::Clear() {
    // With no collection, activating a cell requests nothing.
    collection_.reset();
    chosens_.clear();
    columns_.clear();
    RowBar->hide();
    CalculationGridData->setScore(nullptr, QString());
}

// Row is the model's row, the result's index.
void CalculationPage::requestCasesOfCell(int column, int row) {
    // The row indexes the results directly, so one outside them is dropped before a result code is
    // looked up.
    if (!collection_ || row < 0 ||
        static_cast<std::size_t>(row) >= collection_->KnowledgeBase.Results.size()) {
        return;
    }
    BayesU::TCaseFilter filter;
    filter.Result =
        BayesU::CaseResultCode(collection_->KnowledgeBase, static_cast<std::size_t>(row));
    // A factor cell names its value set's chosen value; the result, prior and product cells
    // the result alone.
    const auto c = static_cast<std::size_t>(std::max(column, 0));
    // With firstFactor_ 2 and columns_ holding 0 and 2, grid column 3 has offset 1 and names value
    // set 2. The first test keeps the unsigned subtraction from wrapping for the columns before
    // the factors; the second leaves out the product column after them.
    if (c >= firstFactor_ && c - firstFactor_ < columns_.size()) {
        const std::size_t k = columns_[c - firstFactor_];
        filter.ValueSet = static_cast<std::uint32_t>(k);
        filter.Value = static_cast<std::uint32_t>(chosens_[k].ValueIndex);
    }
    emit casesRequested(filter);
}

} // namespace MainF
