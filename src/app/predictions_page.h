#pragma once

#include "page.h"

#include <QFutureWatcher>
#include <QThreadPool>

#include <atomic>
#include <cstdint>
#include <memory>
#include <string>

class QAction;
class QCheckBox;
class QComboBox;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QSplitter;
class QTableView;

namespace MainF {

class ConfusionModel;
class ElidedLabel;
class PredictionsModel;
class TextRowsModel;

// The Predictions page: every row of a table judged with the loaded collection and the
// ratings, on a worker thread with progress and Cancel (Esc); above the rows, when the table
// gives the actual results, how well the collection predicts them, under the ratings used,
// beside the rows by a splitter. The table is judged again when the page is refreshed with
// another collection or other ratings than those of its rows; the rows shown stay until the
// new ones come.
class PredictionsPage : public Page {
    Q_OBJECT

  public:
    explicit PredictionsPage(QWidget* parent = nullptr);
    ~PredictionsPage() override;

    // The table to judge from the next Refresh() on; its rows shown so far go, and the filter
    // shows every row again.
    void setTable(const QString& fileName);
    QString table() const { return table_; }
    // Judges the table unless the rows shown (or being judged) come from this collection and
    // these ratings.
    void Refresh(const PageState& state) override;
    // Cancels the judging and empties the page; the table stays, to be judged again.
    void Clear() override;
    void cancel();
    // Judges the table once more with the collection and ratings of the last Refresh().
    void runAgain();
    bool isRunning() const { return running_; }

    // What the rows shown were judged with: a row's values are indexes into its value sets.
    const std::shared_ptr<const BayesU::TPredictions>& predictions() const { return shown_; }

    // Shows only the rows of one cell of the confusion table, as a double-click on it does.
    void showConfusionCell(const BayesU::TConfusionPlace& cell);

    QPushButton* ClassifyButton = nullptr;
    ElidedLabel* TableLabel = nullptr;
    QProgressBar* ProgressBar = nullptr;
    QPushButton* CancelButton = nullptr;
    QPushButton* RunAgainButton = nullptr;
    // The outcome on one line; when the table and the collection do not meet, a line that
    // says how, above it.
    ElidedLabel* NoticeLabel = nullptr;
    ElidedLabel* SummaryLabel = nullptr;
    QSplitter* EvaluationSplitter = nullptr;
    // Above the evaluation: the ratings of the rows shown, and what the evaluation rests on.
    ElidedLabel* RatingsLabel = nullptr;
    ElidedLabel* DetailLabel = nullptr;
    QTableView* ConfusionGrid = nullptr;
    ConfusionModel* ConfusionData = nullptr;
    QTableView* RecallGrid = nullptr;
    TextRowsModel* RecallData = nullptr;
    QComboBox* FilterBox = nullptr;
    // "5 of 7 rows shown".
    QLabel* ShownRowsLabel = nullptr;
    QCheckBox* ResultSharesBox = nullptr;
    QTableView* PredictionsGrid = nullptr;
    PredictionsModel* PredictionsData = nullptr;
    QAction* PredictionsCopyMenuItem = nullptr;

  signals:
    void classifyRequested();
    // Double-click or Enter on a row of the grid.
    void rowChosen(const BayesU::TPredictionRow& row);
    // The judging ended: done, refused or cancelled.
    void finished();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    QHBoxLayout* createTableRow();
    QWidget* createEvaluation();
    QWidget* createRowsPart();
    void connectControls();
    struct Outcome {
        std::shared_ptr<const BayesU::TPredictions> Predictions;
        std::string Error; // the table could not be read
        // The table's size in bytes where it is known ahead (0 for a pipe), and how far its
        // reading came.
        std::uint64_t Size = 0;
        std::uint64_t Reached = 0;
    };
    void start();
    void showOutcome();
    void showRows(std::shared_ptr<const BayesU::TPredictions> predictions);
    void showEvaluation(const BayesU::TPredictions& predictions, const Outcome& outcome);
    void showShownRows();
    void chooseFilter();
    void chooseRow(const QModelIndex& index);
    void placeSplitter();
    void showEvaluationScrollBar();
    QString count(std::size_t n) const;

    QScrollArea* evaluation_ = nullptr;
    QString table_;
    // The work runs on a pool of its own: Qt converts and scales images on its global pool and
    // waits for them there, so work that held the global pool's only thread (a machine of one
    // processor) would freeze the window until it ended.
    QThreadPool workers_;
    QFutureWatcher<Outcome> watcher_;
    bool running_ = false;
    std::shared_ptr<std::atomic<bool>> cancel_;
    // What the running or last judging was started with.
    std::shared_ptr<const BayesU::TLoadedCollection> collection_;
    BayesU::TChosens chosens_;
    BayesU::TScoreOptions options_; // the prior and smoothing judged with
    QString decimalSeparator_;
    QString groupSeparator_;
    bool current_ = false; // the rows shown or being judged are those of collection_, chosens_
    std::shared_ptr<const BayesU::TPredictions> shown_;
};

} // namespace MainF
