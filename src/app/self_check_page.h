#pragma once

#include "BayesU.h"

#include <QFutureWatcher>
#include <QWidget>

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
class SelfCheckPage : public QWidget {
    Q_OBJECT

  public:
    explicit SelfCheckPage(QWidget* parent = nullptr);
    ~SelfCheckPage() override;

    // Starts a new check with the current ratings; one still running is cancelled. The worker
    // keeps its own copy of the counts and shares the codes, so a new load cannot pull them
    // away from under it.
    void start(const BayesU::TKnowledgeBase& knowledgeBase,
               std::shared_ptr<const BayesU::TCaseCodes> codes, const BayesU::TChosens& chosens,
               const QString& decimalSeparator);
    void cancel();
    void clear();
    // True from start() until the outcome (or the cancellation) is shown.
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
    BayesU::TKnowledgeBase knowledgeBase_; // names for the table of the running check
    QString decimalSeparator_;
};

} // namespace MainF
