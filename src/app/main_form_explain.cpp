// The window's pages that explain the score (Shares, Counts, Self-check) and the way from any
// count to the cases behind it on the Collection page.
#include "calculation_grid_model.h"
#include "case_filter_model.h"
#include "collection_filter_bar.h"
#include "collection_grid_model.h"
#include "counts_page.h"
#include "main_form.h"
#include "self_check_page.h"
#include "shares_page.h"

#include <QBoxLayout>
#include <QLocale>
#include <QShortcut>
#include <QSignalBlocker>
#include <QTabWidget>
#include <QTableView>

namespace MainF {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

// Runs after PageControl, CollectionTabSheet, CollectionGridData and CollectionStringGrid exist,
// since it uses all four. The tabs are appended, so the order of the calls here is the order on
// screen.
void TMainForm::CreateExplainingPages() {
    SharesTabSheet = new SharesPage;
    PageControl->addTab(SharesTabSheet, QStringLiteral("&Shares"));
    CountsTabSheet = new CountsPage;
    PageControl->addTab(CountsTabSheet, QStringLiteral("C&ounts"));
    SelfCheckTabSheet = new SelfCheckPage;
    PageControl->addTab(SelfCheckTabSheet, QStringLiteral("Self-chec&k"));

    // From here on the grid shows the filter model, not CollectionGridData itself, so its row
    // numbers are those of the rows left by the filter. A view gets a new selection model from
    // setModel, so anything connected to the old one would no longer hear of changes.
    CollectionFilterData = new CaseFilterModel(this);
    CollectionFilterData->setSourceModel(CollectionGridData);
    CollectionStringGrid->setModel(CollectionFilterData);
    CollectionFilter = new CollectionFilterBar;
    if (auto* layout = qobject_cast<QBoxLayout*>(CollectionTabSheet->layout())) {
        layout->insertWidget(0, CollectionFilter);
    }
}

void TMainForm::ConnectExplainingPages() {
    // The handler counts rows with the header as row 0, as the tool tips do, while the view's
    // first row is 0; hence the added 1.
    connect(CalculationStringGrid, &QTableView::activated, this, [this](const QModelIndex& index) {
        ShowCasesOfCalculationCell(index.column(), index.row() + 1);
    });
    connect(SharesTabSheet, &SharesPage::casesRequested, this,
            [this](const BayesU::TCaseFilter& filter) { ShowCases(filter); });
    connect(CountsTabSheet, &CountsPage::casesRequested, this,
            [this](const BayesU::TCaseFilter& filter) { ShowCases(filter); });
    connect(CollectionFilter, &CollectionFilterBar::showAllRequested, this,
            [this] { ShowAllCases(); });
    // The shortcut works only while the focus is on the Collection page or inside it, so Escape
    // keeps its usual meaning on other pages. ShowCases puts the focus on the grid, which makes
    // Escape work right after a jump.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), CollectionTabSheet);
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] { ShowAllCases(); });
}

// Does nothing until there are case codes to search. The bar's text takes its count from the same
// list that filters the grid, so the two agree; it has to be made before that list is moved into
// the model.
void TMainForm::ShowCases(const BayesU::TCaseFilter& filter) {
    if (!CaseCodes) {
        return;
    }
    std::vector<std::uint32_t> cases = BayesU::CasesBehind(*CaseCodes, filter);
    CollectionFilter->showText(FromUtf8(
        BayesU::CaseFilterText(KnowledgeBase, filter, cases.size(), CaseCodes->CaseCount())));
    CollectionFilterData->setCases(std::move(cases));
    {
        // Changing the page would otherwise emit the tab widget's signals and run the handlers
        // connected to them. Blocking ends with this scope, so later page changes by the person
        // are reported again.
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(CollectionTabSheet);
    }
    CollectionStringGrid->setFocus();
}

void TMainForm::ShowAllCases() {
    // Emptying the collection drops the filter in the model already; the bar goes in any case.
    if (CollectionFilterData->isFiltered()) {
        CollectionFilterData->setCases(std::nullopt);
    }
    CollectionFilter->hide();
}

// Keeps the choices and the column order the tips are made for, which ShowCasesOfCalculationCell
// reads later. Value sets rated 0 get no column: ratings 1, 0, 1 give calculationColumns_ 0, 2
// and, with the result and product columns, 4 columns.
void TMainForm::ExplainCalculationCells() {
    calculationChosens_ = Chosens;
    calculationColumns_.clear();
    for (std::size_t k = 0; k < Chosens.size() && k < Collection.ValueSets.size(); ++k) {
        if (Chosens[k].Rating > 0) {
            calculationColumns_.push_back(k);
        }
    }
    const std::string separator = QLocale().decimalPoint().toStdString();
    const BayesU::TShares shares = BayesU::ComputeShares(ResultLists, Chosens);
    const std::size_t columns = calculationColumns_.size() + 2;
    // One flat list, row after row, with row 0 for the header, whose tips stay empty. With 4
    // columns, the first factor of result 1 is at 2 * 4 + 1 = 9 and its product at 2 * 4 + 3 = 11.
    std::vector<QString> tips((ResultLists.size() + 1) * columns);
    for (std::size_t j = 0; j < ResultLists.size(); ++j) {
        const auto factors = BayesU::ExplainResult(KnowledgeBase, Chosens, j, separator);
        // The second condition keeps a longer list of factors from running into the next row's
        // tips. A text that lands in the last column is replaced by the product's tip below.
        for (std::size_t f = 0; f < factors.size() && f + 1 < columns; ++f) {
            tips[(j + 1) * columns + f + 1] = FromUtf8(factors[f].Short);
        }
        const BayesU::TShareRow& share = shares.Rows[j];
        QString productTip;
        switch (share.Kind) {
        case BayesU::TShareKind::Share:
            productTip = FromUtf8(BayesU::ShareText(share, separator)) +
                         QStringLiteral(" of the sum of the products");
            break;
        case BayesU::TShareKind::NoCases:
            productTip = QStringLiteral("no cases: every factor is left out, the product stays 1");
            break;
        case BayesU::TShareKind::Repeated:
            productTip = QStringLiteral("the same result as a row above");
            break;
        case BayesU::TShareKind::NoSum:
            productTip = QStringLiteral("no result fits: every result has a factor 0");
            break;
        }
        tips[(j + 1) * columns + columns - 1] = productTip;
    }
    CalculationGridData->setToolTips(std::move(tips));
}

// Uses the choices kept by ExplainCalculationCells, not Chosens, so a cell leads to the cases of
// the calculation the tips describe even when the choices have changed since. For row 0 the
// subtraction wraps to a huge number, which the test of row turns away.
void TMainForm::ShowCasesOfCalculationCell(int column, int row) {
    const std::size_t j = static_cast<std::size_t>(row) - 1;
    if (row < 1 || j >= KnowledgeBase.Results.size()) {
        return;
    }
    BayesU::TCaseFilter filter;
    filter.Result = BayesU::CaseResultCode(KnowledgeBase, j);
    // A factor cell names its value set's chosen value; the result and product cells the
    // result alone.
    if (column >= 1 && static_cast<std::size_t>(column) <= calculationColumns_.size()) {
        // Columns skip the value sets rated 0, so the number has to be looked up: with
        // calculationColumns_ 0, 2, column 2 means value set 2, and column 3 is the product.
        const std::size_t k = calculationColumns_[static_cast<std::size_t>(column) - 1];
        filter.ValueSet = static_cast<std::uint32_t>(k);
        filter.Value = static_cast<std::uint32_t>(calculationChosens_[k].ValueIndex);
    }
    ShowCases(filter);
}

} // namespace MainF
