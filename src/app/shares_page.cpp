/*
 * Shows one score as a table of shares, a verdict line and a list of sentences about the chosen
 * result. Refresh takes shared hold of the collection and the score, refills the table and the
 * combo box, then has the sentences written. One index ties the parts together: a table row, a
 * combo box entry and an element of the score's Factors with the same number mean the same result.
 * Activating a table row moves the combo box, whose signal rewrites the sentences; activating a
 * sentence emits casesRequested with a filter built from the same score.
 */
#include "shares_page.h"

#include "elided_label.h"
#include "page_table.h"
#include "shares_model.h"
#include "text_conversion.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace MainF {

SharesPage::SharesPage(QWidget* parent) : Page(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    SharesGrid = new QTableView;
    SharesData = new SharesModel(this);
    SharesGrid->setModel(SharesData);
    SharesCopyMenuItem = SetUpPageTable(*SharesGrid);
    // The view does not take ownership of a delegate, so the grid is made its parent to have it
    // deleted.
    SharesGrid->setItemDelegateForColumn(SharesModel::ShareColumn,
                                         new ShareBarDelegate(SharesGrid));
    SharesGrid->horizontalHeader()->setStretchLastSection(true);
    // As high as its rows, when the page has the room: the sentences below take the rest.
    SharesGrid->setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    SharesGrid->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Maximum);
    layout->addWidget(SharesGrid);

    VerdictLabel = new ElidedLabel;
    layout->addWidget(VerdictLabel);

    auto* explainRow = new QHBoxLayout;
    ExplainLabel = new QLabel(QStringLiteral("&Explain result:"));
    ResultComboBox = new QComboBox;
    // As wide as the row leaves it, whatever the results are called.
    ResultComboBox->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    ResultComboBox->setMinimumContentsLength(8);
    ExplainLabel->setBuddy(ResultComboBox);
    explainRow->addWidget(ExplainLabel);
    explainRow->addWidget(ResultComboBox, 1);
    layout->addLayout(explainRow);

    ExplanationListBox = new QListWidget;
    ExplanationListBox->setMinimumHeight(SharesGrid->minimumHeight());
    layout->addWidget(ExplanationListBox, 1);

    // This signal also fires when code changes the index, which is why Refresh and Clear block it
    // while they refill or empty the box.
    connect(ResultComboBox, &QComboBox::currentIndexChanged, this,
            [this] { explainChosenResult(); });
    connect(ExplanationListBox, &QListWidget::activated, this,
            [this](const QModelIndex& index) { requestCasesOfSentence(index.row()); });
    // A double-click on a result's row explains that result.
    connect(SharesGrid, &QTableView::activated, this,
            [this](const QModelIndex& index) { ResultComboBox->setCurrentIndex(index.row()); });
}

// The state must carry a score, which is dereferenced at once, and a collection, which the
// sentences need. Both are kept because a sentence may be activated long after this call returns.
void SharesPage::Refresh(const PageState& state) {
    collection_ = state.Collection;
    score_ = state.Score;
    const BayesU::TScore& score = *score_;
    VerdictLabel->setText(FromUtf8Cut(score.Verdict, kTipBytes));
    // Several results may share the top; the first of them is chosen, or row 0 when none is named.
    const int top =
        score.Shares.TopRows.empty() ? 0 : static_cast<int>(score.Shares.TopRows.front());
    SharesData->setShares(score.Table, score.Shares, state.DecimalSeparator);
    FitColumns(*SharesGrid);
    SharesGrid->horizontalHeader()->setStretchLastSection(true);

    // The person's result stays chosen when it is still there; the top one otherwise.
    const int kept = ResultComboBox->currentIndex();
    {
        // Clearing the box and adding its first entry both change the current index, and each
        // change would rewrite the sentences from a half-filled box. They are written once, after
        // the block.
        const QSignalBlocker blocker(ResultComboBox);
        ResultComboBox->clear();
        for (const BayesU::TResultList& list : score.ResultLists) {
            ResultComboBox->addItem(FromUtf8Cut(list.Name.view()));
        }
        // The choice is held by position: index 2 stays when the new score has three results, and
        // gives way to the top one when it has two. After Clear the box was empty, so kept is -1
        // and the top one is taken.
        ResultComboBox->setCurrentIndex(kept >= 0 && kept < ResultComboBox->count() ? kept : top);
    }
    explainChosenResult();
}

void SharesPage::Clear() {
    collection_.reset();
    score_.reset();
    SharesData->setShares({}, {}, QString());
    VerdictLabel->clear();
    // With the signal blocked nothing empties the sentences in answer, so the list is cleared by
    // hand below.
    const QSignalBlocker blocker(ResultComboBox);
    ResultComboBox->clear();
    ExplanationListBox->clear();
}

// Writes one line per factor, in the order of Factors, and the product's sentence last.
// requestCasesOfSentence reads a line's number back by this order, so a line put in between would
// ask for the wrong cases.
void SharesPage::explainChosenResult() {
    ExplanationListBox->clear();
    const int result = ResultComboBox->currentIndex();
    // The index is -1 while the box is empty, and there is no score after Clear.
    if (!score_ || result < 0 || static_cast<std::size_t>(result) >= score_->Factors.size()) {
        return;
    }
    const auto r = static_cast<std::size_t>(result);
    for (const BayesU::TFactorExplanation& factor : score_->Factors[r]) {
        auto* item =
            new QListWidgetItem(FromUtf8Cut(factor.Sentence, kTipBytes), ExplanationListBox);
        item->setToolTip(QStringLiteral("Enter or double-click: show these cases"));
    }
    const BayesU::TScoreTable& table = score_->Table;
    // The product stands in the last column, one row down because of the table's head row; it is
    // empty when the table has no such row.
    const std::string product =
        r + 1 < table.RowCount ? table.cell(table.ColumnCount - 1, r + 1).Text : std::string();
    // An item made with the list as its parent is appended to it and owned by it, so clear() frees
    // it.
    new QListWidgetItem(FromUtf8Cut(BayesU::ProductSentence(collection_->KnowledgeBase, r, product,
                                                            score_->Options),
                                    kTipBytes),
                        ExplanationListBox);
}

void SharesPage::requestCasesOfSentence(int line) {
    const int result = ResultComboBox->currentIndex();
    if (!score_ || result < 0 || static_cast<std::size_t>(result) >= score_->Factors.size() ||
        line < 0) {
        return;
    }
    const auto r = static_cast<std::size_t>(result);
    BayesU::TCaseFilter filter;
    filter.Result = BayesU::CaseResultCode(collection_->KnowledgeBase, r);
    const std::vector<BayesU::TFactorExplanation>& factors = score_->Factors[r];
    if (static_cast<std::size_t>(line) < factors.size()) {
        // The prior's cases are the result's own.
        const BayesU::TFactorExplanation& factor = factors[static_cast<std::size_t>(line)];
        if (!factor.Prior) {
            filter.ValueSet = static_cast<std::uint32_t>(factor.ValueSet);
            filter.Value = factor.Value;
        }
    }
    emit casesRequested(filter);
}

} // namespace MainF
