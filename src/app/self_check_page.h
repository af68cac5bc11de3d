#pragma once

#include "page.h"

#include <QFutureWatcher>
#include <QThreadPool>

#include <atomic>
#include <memory>
#include <optional>

class QAction;
class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace MainF {

class ElidedLabel;
class TextRowsModel;

// The Self-check page: the leave-one-out over every case, run on a worker thread with a
// progress bar and a Cancel button, then its summary and confusion table, under the ratings the
// check used. Run Again checks once more with the same ratings, after a Cancel too.
class SelfCheckPage : public Page {
    Q_OBJECT

  public:
    explicit SelfCheckPage(QWidget* parent = nullptr);
    ~SelfCheckPage() override;

    // Starts a new check with the current ratings; one still running is cancelled. The worker
    // shares the loaded collection, so a new load cannot pull it away from under it.
    void Refresh(const PageState& state) override;
    // Cancels a check that is running and empties the page.
    void Clear() override;
    void cancel();
    // Starts the check again with the ratings of the last Refresh().
    void runAgain();
    // True from Refresh() until the outcome (or the cancellation) is shown.
    bool isRunning() const;

    QLabel* SummaryLabel = nullptr;
    // The ratings of the check shown or running, by value-set name.
    ElidedLabel* RatingsLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* RunAgainButton = nullptr;
    QTableView* ConfusionGrid = nullptr;
    TextRowsModel* ConfusionData = nullptr;
    QAction* ConfusionCopyMenuItem = nullptr;

  signals:
    void finished();

  private:
    using Outcome = std::optional<BayesU::TSelfCheck>;
    void start();
    void showOutcome();

    // The work runs on a pool of its own: Qt converts and scales images on its global pool and
    // waits for them there, so work that held the global pool's only thread (a machine of one
    // processor) would freeze the window until it ended.
    QThreadPool workers_;
    QFutureWatcher<Outcome> watcher_;
    bool running_ = false; // from the start until the outcome is shown
    std::shared_ptr<std::atomic<bool>> cancel_;
    // The collection of the running check, whose results name the table's rows.
    std::shared_ptr<const BayesU::TLoadedCollection> collection_;
    BayesU::TChosens chosens_;
    BayesU::TScoreOptions options_; // the prior and smoothing of the running check
    QString decimalSeparator_;
};

} // namespace MainF
