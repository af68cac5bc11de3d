#include "shares_page.h"

#include "shares_model.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSignalBlocker>
#include <QTableView>
#include <QVBoxLayout>

namespace MainF {

namespace {

QString FromUtf8(const std::string& text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

} // namespace

SharesPage::SharesPage(QWidget* parent) : QWidget(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);

    SharesGrid = new QTableView;
    SharesData = new SharesModel(this);
    SharesGrid->setModel(SharesData);
    SharesGrid->setItemDelegateForColumn(SharesModel::ShareColumn,
                                         new ShareBarDelegate(SharesGrid));
    SharesGrid->verticalHeader()->hide();
    // Rows as high as the text needs, as in a list.
    SharesGrid->verticalHeader()->setDefaultSectionSize(SharesGrid->fontMetrics().height() + 6);
    SharesGrid->horizontalHeader()->setStretchLastSection(true);
    SharesGrid->setSelectionBehavior(QAbstractItemView::SelectRows);
    SharesGrid->setSelectionMode(QAbstractItemView::SingleSelection);
    SharesGrid->setTabKeyNavigation(false);
    layout->addWidget(SharesGrid, 2);

    VerdictLabel = new QLabel;
    layout->addWidget(VerdictLabel);

    auto* explainRow = new QHBoxLayout;
    ExplainLabel = new QLabel(QStringLiteral("&Explain result:"));
    ResultComboBox = new QComboBox;
    ExplainLabel->setBuddy(ResultComboBox);
    explainRow->addWidget(ExplainLabel);
    explainRow->addWidget(ResultComboBox, 1);
    layout->addLayout(explainRow);

    ExplanationListBox = new QListWidget;
    layout->addWidget(ExplanationListBox, 3);

    connect(ResultComboBox, &QComboBox::currentIndexChanged, this,
            [this] { explainChosenResult(); });
    connect(ExplanationListBox, &QListWidget::activated, this,
            [this](const QModelIndex& index) { requestCasesOfSentence(index.row()); });
    // A double-click on a result's row explains that result.
    connect(SharesGrid, &QTableView::activated, this,
            [this](const QModelIndex& index) { ResultComboBox->setCurrentIndex(index.row()); });
}

void SharesPage::showScores(const BayesU::TKnowledgeBase& knowledgeBase,
                            const BayesU::TValueCollection& collection,
                            const BayesU::TChosens& chosens, const QString& decimalSeparator) {
    knowledgeBase_ = &knowledgeBase;
    chosens_ = chosens;
    decimalSeparator_ = decimalSeparator;
    const std::string separator = decimalSeparator.toStdString();
    BayesU::TResultLists lists;
    if (!BayesU::SelectCaseResults(knowledgeBase, BayesU::ChosenAssigns(collection, chosens),
                                   lists)) {
        clear();
        return;
    }
    table_ = BayesU::BuildScoreTable(lists, collection.ValueSets, chosens, separator);
    BayesU::TShares shares = BayesU::ComputeShares(lists, chosens);
    VerdictLabel->setText(FromUtf8(BayesU::SharesVerdictText(shares, lists, separator)));
    const int top = shares.TopRows.empty() ? 0 : static_cast<int>(shares.TopRows.front());
    SharesData->setShares(table_, std::move(shares), decimalSeparator);
    SharesGrid->resizeColumnsToContents();
    SharesGrid->horizontalHeader()->setStretchLastSection(true);

    // The person's result stays chosen when it is still there; the top one otherwise.
    const int kept = ResultComboBox->currentIndex();
    {
        const QSignalBlocker blocker(ResultComboBox);
        ResultComboBox->clear();
        for (const BayesU::TResultList& list : lists) {
            ResultComboBox->addItem(FromUtf8(std::string(list.Name.view())));
        }
        ResultComboBox->setCurrentIndex(kept >= 0 && kept < ResultComboBox->count() ? kept : top);
    }
    explainChosenResult();
}

void SharesPage::clear() {
    knowledgeBase_ = nullptr;
    table_ = {};
    factors_.clear();
    SharesData->setShares({}, {}, decimalSeparator_);
    VerdictLabel->clear();
    const QSignalBlocker blocker(ResultComboBox);
    ResultComboBox->clear();
    ExplanationListBox->clear();
}

void SharesPage::explainChosenResult() {
    ExplanationListBox->clear();
    const int result = ResultComboBox->currentIndex();
    if (knowledgeBase_ == nullptr || result < 0) {
        factors_.clear();
        return;
    }
    const auto r = static_cast<std::size_t>(result);
    factors_ = BayesU::ExplainResult(*knowledgeBase_, chosens_, r, decimalSeparator_.toStdString());
    for (const BayesU::TFactorExplanation& factor : factors_) {
        auto* item = new QListWidgetItem(FromUtf8(factor.Sentence), ExplanationListBox);
        item->setToolTip(QStringLiteral("Enter or double-click: show these cases"));
    }
    const std::string product =
        r + 1 < table_.RowCount ? table_.cell(table_.ColumnCount - 1, r + 1).Text : std::string();
    new QListWidgetItem(FromUtf8(BayesU::ProductSentence(*knowledgeBase_, r, product)),
                        ExplanationListBox);
}

void SharesPage::requestCasesOfSentence(int line) {
    const int result = ResultComboBox->currentIndex();
    if (knowledgeBase_ == nullptr || result < 0 || line < 0) {
        return;
    }
    BayesU::TCaseFilter filter;
    filter.Result = BayesU::CaseResultCode(*knowledgeBase_, static_cast<std::size_t>(result));
    if (static_cast<std::size_t>(line) < factors_.size()) {
        const BayesU::TFactorExplanation& factor = factors_[static_cast<std::size_t>(line)];
        filter.ValueSet = static_cast<std::uint32_t>(factor.ValueSet);
        filter.Value = factor.Value;
    }
    emit casesRequested(filter);
}

} // namespace MainF
