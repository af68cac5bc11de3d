#pragma once

#include "page.h"

#include <QFutureWatcher>

#include <atomic>
#include <memory>
#include <optional>

class QLabel;
class QProgressBar;
class QPushButton;
class QTableView;

namespace MainF {

class TextRowsModel;

// The Self-check page: the leave-one-out over every case, run on a worker thread with a
// progress bar and a Cancel button, then its summary and confusion table.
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
    // True from Refresh() until the outcome (or the cancellation) is shown.
    bool isRunning() const;

    QLabel* SummaryLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelButton = nullptr;
    QTableView* ConfusionGrid = nullptr;
    TextRowsModel* ConfusionData = nullptr;

  signals:
    void finished();

  private:
    using Outcome = std::optional<BayesU::TSelfCheck>;
    void showOutcome();

    QFutureWatcher<Outcome> watcher_;
    bool running_ = false; // from the start until the outcome is shown
    std::shared_ptr<std::atomic<bool>> cancel_;
    // The collection of the running check, whose results name the table's rows.
    std::shared_ptr<const BayesU::TLoadedCollection> collection_;
    QString decimalSeparator_;
};

} // namespace MainF
