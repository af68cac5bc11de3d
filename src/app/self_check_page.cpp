/*
 * Runs the leave-one-out check on a worker thread and shows its result. Refresh() stores the
 * inputs and start() copies them into a task, so the worker touches no page member. Progress and
 * the end of the run come back through watcher_, and showOutcome() then fills the summary and
 * table on the page's own thread. Cancelling only sets a flag shared with the worker; the page
 * leaves its running state when the watcher reports the end.
 */
#include "self_check_page.h"

#include "elided_label.h"
#include "page_table.h"
#include "text_conversion.h"
#include "text_rows_model.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QStringList>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>

namespace MainF {

namespace {

constexpr int kProgressSteps = 1000;

} // namespace

SelfCheckPage::SelfCheckPage(QWidget* parent) : Page(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    SummaryLabel = new QLabel;
    SummaryLabel->setTextFormat(Qt::PlainText);
    SummaryLabel->setWordWrap(true);
    layout->addWidget(SummaryLabel);

    auto* progressRow = new QHBoxLayout;
    ProgressBar = new QProgressBar;
    ProgressBar->setRange(0, kProgressSteps);
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
    CancelButton->setEnabled(false);
    RunAgainButton = new QPushButton(QStringLiteral("R&un Again"));
    RunAgainButton->setEnabled(false);
    progressRow->addWidget(ProgressBar, 1);
    progressRow->addWidget(CancelButton);
    progressRow->addWidget(RunAgainButton);
    layout->addLayout(progressRow);

    RatingsLabel = new ElidedLabel;
    layout->addWidget(RatingsLabel);
    ConfusionGrid = new QTableView;
    ConfusionData = new TextRowsModel(this);
    ConfusionGrid->setModel(ConfusionData);
    ConfusionCopyMenuItem = SetUpPageTable(*ConfusionGrid);
    layout->addWidget(ConfusionGrid, 1);

    connect(CancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(RunAgainButton, &QPushButton::clicked, this, [this] { runAgain(); });
    // The bar and the promise share the range 0 to kProgressSteps, so reported values go to the
    // bar unscaled.
    connect(&watcher_, &QFutureWatcher<Outcome>::progressValueChanged, ProgressBar,
            &QProgressBar::setValue);
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { showOutcome(); });
}

SelfCheckPage::~SelfCheckPage() {
    // The worker reads nothing of the page, but the pool must not outlive the application
    // with a check that nobody waits for.
    if (cancel_) {
        cancel_->store(true);
    }
    watcher_.waitForFinished();
}

// The state must carry a collection, since start() reads its definitions without a check. Without
// a score, default options are used.
void SelfCheckPage::Refresh(const PageState& state) {
    collection_ = state.Collection;
    chosens_ = state.Chosens;
    options_ = state.Score ? state.Score->Options : BayesU::TScoreOptions{};
    decimalSeparator_ = state.DecimalSeparator;
    start();
}

void SelfCheckPage::runAgain() {
    if (collection_) {
        start();
    }
}

void SelfCheckPage::start() {
    cancel();
    // Each run gets a flag of its own. Setting the old one back to false could let a cancelled
    // worker that has not yet seen it carry on.
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    SummaryLabel->setText(QStringLiteral("Checking every case against the others\u2026"));
    RatingsLabel->setText(
        FromUtf8Cut(BayesU::RatingsText(collection_->Definitions, chosens_, options_,
                                        decimalSeparator_.toStdString()),
                    kTipBytes));
    ConfusionData->setRows({}, {});
    ProgressBar->setValue(0);
    CancelButton->setEnabled(true);
    RunAgainButton->setEnabled(false);
    running_ = true;

    // The captured shared pointers keep the collection and the flag alive until the task ends,
    // even if the page has moved on; control.Cancel is only a raw pointer into that flag.
    auto run = [collection = collection_, chosens = chosens_, options = options_,
                cancel = cancel_](QPromise<Outcome>& promise) {
        promise.setProgressRange(0, kProgressSteps);
        BayesU::TSelfCheckControl control;
        control.Cancel = cancel.get();
        control.Progress = [&promise](std::size_t done, std::size_t total) {
            // Scales to whole steps, rounding down: 7 of 20 cases gives 7 * 1000 / 20 = 350. With
            // no cases the bar goes straight to full, which also avoids dividing by zero.
            promise.setProgressValue(
                total == 0 ? kProgressSteps
                           : static_cast<int>(done * std::size_t{kProgressSteps} / total));
        };
        promise.addResult(BayesU::RunSelfCheck(collection->KnowledgeBase, collection->Codes,
                                               chosens, options, control));
    };
    watcher_.setFuture(QtConcurrent::run(&workers_, std::move(run)));
}

void SelfCheckPage::cancel() {
    // There is no flag until the first start().
    if (cancel_) {
        cancel_->store(true);
    }
}

void SelfCheckPage::Clear() {
    // A run stopped here still reaches showOutcome(), where the set flag makes it return before it
    // uses the collection dropped below.
    cancel();
    collection_.reset();
    chosens_.clear();
    SummaryLabel->clear();
    RatingsLabel->clear();
    ProgressBar->setValue(0);
    CancelButton->setEnabled(false);
    RunAgainButton->setEnabled(false);
    ConfusionData->setRows({}, {});
}

bool SelfCheckPage::isRunning() const {
    return running_;
}

void SelfCheckPage::showOutcome() {
    // Reset before finished() is emitted, so its listeners already see isRunning() as false.
    running_ = false;
    CancelButton->setEnabled(false);
    RunAgainButton->setEnabled(collection_ != nullptr);
    const QFuture<Outcome> future = watcher_.future();
    // The flag outranks the result: a check that completed just as Cancel was pressed still counts
    // as cancelled.
    const bool stopped = cancel_ && cancel_->load();
    // A copy: the future hands its result out by value.
    const Outcome outcome =
        !stopped && future.resultCount() > 0 ? future.result() : Outcome(std::nullopt);
    if (!outcome) {
        SummaryLabel->setText(QStringLiteral("Self-check cancelled."));
        emit finished();
        return;
    }
    const BayesU::TSelfCheck& check = *outcome;
    SummaryLabel->setText(
        FromUtf8(BayesU::SelfCheckSummary(check, decimalSeparator_.toStdString())));
    // collection_ is still the one checked, because replacing or dropping it also sets the old
    // run's flag. The first row holds the column titles and is moved out before the rest become
    // the table's body.
    auto rows = BayesU::ConfusionRows(check, collection_->KnowledgeBase);
    std::vector<std::string> header = std::move(rows.front());
    rows.erase(rows.begin());
    ConfusionData->setRows(std::move(header), std::move(rows));
    FitColumns(*ConfusionGrid);
    // Leaves the bar full whatever step the last report reached.
    ProgressBar->setValue(kProgressSteps);
    emit finished();
}

} // namespace MainF
