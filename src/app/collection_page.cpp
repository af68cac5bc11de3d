/*
 * Shows a collection's cases in a grid and can narrow them to those that match a filter. The view
 * reads from a filter model placed over the collection model, so narrowing changes the list of
 * cases and leaves the collection alone. ShowCases sets the list and the bar's text, and
 * ShowAllCases undoes both, whether called from the bar, from Esc or for a new collection.
 */
#include "collection_page.h"

#include "case_filter_model.h"
#include "collection_filter_bar.h"
#include "collection_grid_model.h"
#include "grid_delegates.h"
#include "grid_view.h"
#include "text_conversion.h"

#include <QShortcut>
#include <QTableView>
#include <QVBoxLayout>

#include <utility>

namespace MainF {

CollectionPage::CollectionPage(const QFont& gridFont, int rowHeight, int columnWidth,
                               QWidget* parent)
    : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    CollectionFilter = new CollectionFilterBar;
    layout->addWidget(CollectionFilter);

    CollectionStringGrid = new QTableView;
    CollectionStringGrid->setFont(gridFont);
    CollectionGridData = new CollectionGridModel(this);
    CollectionGridPainter = new CollectionGridDelegate;
    SetUpGrid(*CollectionStringGrid, CollectionGridPainter, rowHeight, columnWidth);
    CollectionFilterData = new CaseFilterModel(this);
    // Rows the view hands out are the filter's rows, which differ from the collection model's
    // while a filter is set.
    CollectionFilterData->setSourceModel(CollectionGridData);
    CollectionStringGrid->setModel(CollectionFilterData);
    CollectionCopyMenuItem = AddCopyMenu(*CollectionStringGrid);
    CollectionColumns = new GridColumns(*CollectionStringGrid);
    layout->addWidget(CollectionStringGrid);

    connect(CollectionFilter, &CollectionFilterBar::showAllRequested, this,
            [this] { ShowAllCases(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc acts only while the focus is on this page or a widget inside it, so it stays free
    // elsewhere in the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { ShowAllCases(); });
}

void CollectionPage::SetCollection(std::shared_ptr<const BayesU::TLoadedCollection> collection) {
    // The page keeps its own share of the collection, as ShowCases needs its codes and names
    // later.
    collection_ = std::move(collection);
    // A new collection drops the filter in the model already; the bar goes too.
    CollectionGridData->setCollection(collection_);
    ShowAllCases();
}

void CollectionPage::ShowCases(const BayesU::TCaseFilter& filter) {
    if (!collection_) {
        return;
    }
    std::vector<std::uint32_t> cases = BayesU::CasesBehind(collection_->Codes, filter);
    // The bar's text needs the number of cases, so it is made before the list is moved away below.
    CollectionFilter->showText(
        FromUtf8Cut(BayesU::CaseFilterText(collection_->KnowledgeBase, filter, cases.size(),
                                           collection_->Codes.CaseCount()),
                    kTipBytes));
    setCases(std::move(cases));
}

void CollectionPage::ShowAllCases() {
    // A list with no cases is still a filter and shows no rows; only an absent list shows them
    // all.
    if (CollectionFilterData->isFiltered()) {
        setCases(std::nullopt);
    }
    CollectionFilter->hide();
}

void CollectionPage::setCases(std::optional<std::vector<std::uint32_t>> cases) {
    // The widths are read before the rows change and put back afterwards, unless the columns are
    // being fitted.
    const QList<int> widths = CollectionColumns->widths();
    CollectionFilterData->setCases(std::move(cases));
    if (!CollectionColumns->fitting()) {
        CollectionColumns->restoreWidths(widths);
    }
}

} // namespace MainF
