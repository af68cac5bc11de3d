/*
 * Judges a table on a worker thread and shows the result: a grid of judged rows below an
 * evaluation made of a summary, a confusion table and the recall of each result. A table name
 * arrives through setTable, the collection and its ratings through Refresh, and a difference in
 * either leads to start. The worker runs on copies of the page's state and hands back one Outcome,
 * which the future watcher brings to showOutcome, and from there to showRows and showEvaluation.
 * Two flags steer this: running_ says that an outcome is awaited, current_ that the last judging
 * started matches the inputs. Filters act on the model alone and judge nothing anew.
 */
#include "predictions_page.h"

#include "TableImport.h"
#include "confusion_model.h"
#include "elided_label.h"
#include "file_names.h"
#include "message_text.h"
#include "page_table.h"
#include "predictions_delegates.h"
#include "predictions_model.h"
#include "text_conversion.h"
#include "text_rows_model.h"
#include "window_settings.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSplitter>
#include <QTableView>
#include <QVBoxLayout>
#include <QtConcurrent/QtConcurrentRun>

#include <algorithm>
#include <climits>
#include <new>
#include <utility>

namespace MainF {

namespace {

// The start of a cancelled judging's summary: how far it came, where the table's size is
// known ahead (a pipe's is not), by the share of its bytes read.
QString CancelledText(std::uint64_t size, std::uint64_t reached) {
    // Zero stands for a size not known, and it would be the divisor below.
    if (size == 0) {
        return QStringLiteral("Cancelled, the rows judged until then: ");
    }
    // Rounded down: "about 100 %" only once every byte was read.
    const auto percent = static_cast<std::uint64_t>(static_cast<double>(std::min(reached, size)) *
                                                    100.0 / static_cast<double>(size));
    // With 1000 bytes, 5 reached make 0.5, cut to 0 and worded as less than 1 %, while 999 make
    // 99. The min above holds the share at 100 even if more bytes were read than the size
    // promised.
    return percent == 0
               ? QStringLiteral("Cancelled after less than 1 % of the table, the rows judged "
                                "until then: ")
               : QStringLiteral("Cancelled after about %1 % of the table, the rows judged until "
                                "then: ")
                     .arg(static_cast<qulonglong>(percent));
}

// The rows a person should see below the filter, however small the window.
constexpr int kRowsInView = 3;

// Compares the Rating of each entry by position, so the same ratings in another order count as
// different, and a difference in another field of an entry does not. Refresh judges the table
// again when this is false.
bool SameRatings(const BayesU::TChosens& a, const BayesU::TChosens& b) {
    if (a.size() != b.size()) {
        return false;
    }
    for (std::size_t k = 0; k < a.size(); ++k) {
        if (a[k].Rating != b[k].Rating) {
            return false;
        }
    }
    return true;
}

// As large as its cells, so that the evaluation asks for the room it needs and no more.
void SetUpEvaluationTable(QTableView& table, QAbstractItemModel* model) {
    table.setModel(model);
    SetUpPageTable(table);
    table.setSizeAdjustPolicy(QAbstractScrollArea::AdjustToContents);
    // Maximum makes the size hint an upper bound: the layout may shrink the table but not stretch
    // it, and the hint follows the cells through the adjust policy set above.
    table.setSizePolicy(QSizePolicy::Maximum, QSizePolicy::Maximum);
}

// "actual yes, predicted no" for a cell of the confusion table.
QString CellName(const BayesU::TJudge& judge, const BayesU::TConfusionPlace& cell) {
    const BayesU::TResults& results = judge.Collection().KnowledgeBase.Results;
    const std::vector<std::uint32_t>& distinct = judge.DistinctResults();
    // A place in the confusion table counts distinct results; distinct turns it into an index into
    // the collection's results, where one text may occur several times.
    const auto name = [&](std::size_t k) {
        return ShownOnOneLine(FromUtf8Cut(results[distinct[k]].Name.view(), BayesU::kQuotedBytes));
    };
    // The columns go on past the results: with three distinct ones, 0 to 2 are results, 3 is the
    // tie and anything above it is none. The actual side has no such extra places, so cell.Actual
    // must be below distinct.size().
    const QString predicted = cell.Column < distinct.size()    ? name(cell.Column)
                              : cell.Column == distinct.size() ? QStringLiteral("tie")
                                                               : QStringLiteral("none");
    return QStringLiteral("Actual %1, predicted %2").arg(name(cell.Actual), predicted);
}

} // namespace

// The three create methods make the widgets and models that the tab order, connectControls and
// Clear then use, so they have to run first.
PredictionsPage::PredictionsPage(QWidget* parent) : Page(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(createTableRow());

    // One line each, so that the rows keep their room at the window's first-start size.
    NoticeLabel = new ElidedLabel;
    NoticeLabel->hide();
    QFont bold = NoticeLabel->font();
    bold.setBold(true);
    NoticeLabel->setFont(bold);
    layout->addWidget(NoticeLabel);
    SummaryLabel = new ElidedLabel;
    layout->addWidget(SummaryLabel);

    EvaluationSplitter = new QSplitter(Qt::Vertical);
    // A small window scrolls the evaluation rather than take the rows' room.
    evaluation_ = new QScrollArea;
    evaluation_->setWidget(createEvaluation());
    evaluation_->setWidgetResizable(true);
    evaluation_->setFrameShape(QFrame::NoFrame);
    evaluation_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // About one line of text. placeSplitter takes this minimum as its lower bound too.
    evaluation_->setMinimumHeight(evaluation_->fontMetrics().height() + 4);
    EvaluationSplitter->addWidget(evaluation_);
    EvaluationSplitter->addWidget(createRowsPart());
    // Height gained by the window goes to the rows, and neither part can be dragged shut.
    EvaluationSplitter->setStretchFactor(0, 0);
    EvaluationSplitter->setStretchFactor(1, 1);
    EvaluationSplitter->setChildrenCollapsible(false);
    layout->addWidget(EvaluationSplitter, 1);
    evaluation_->hide();

    // Each call puts its second widget right after its first, so the pairs have to follow the
    // chain from front to back.
    QWidget::setTabOrder(ClassifyButton, CancelButton);
    QWidget::setTabOrder(CancelButton, RunAgainButton);
    QWidget::setTabOrder(RunAgainButton, ConfusionGrid);
    QWidget::setTabOrder(ConfusionGrid, RecallGrid);
    QWidget::setTabOrder(RecallGrid, FilterBox);
    QWidget::setTabOrder(FilterBox, ResultSharesBox);
    QWidget::setTabOrder(ResultSharesBox, PredictionsGrid);
    // Connected before Clear, so that a model reset coming out of Clear already reaches
    // showShownRows.
    connectControls();
    Clear();
}

// The table's name with the buttons that judge it and the progress of a judging.
QHBoxLayout* PredictionsPage::createTableRow() {
    auto* tableRow = new QHBoxLayout;
    ClassifyButton = new QPushButton(QStringLiteral("Classify &Table\u2026"));
    TableLabel = new ElidedLabel;
    ProgressBar = new QProgressBar;
    // The bar at rest. start sets the range 0 to 0, which Qt draws as a busy bar, and showOutcome
    // comes back to 0 to 1 with the value 1, a full bar.
    ProgressBar->setRange(0, 1);
    ProgressBar->setTextVisible(false);
    CancelButton = new QPushButton(QStringLiteral("Ca&ncel"));
    CancelButton->setToolTip(QStringLiteral("Stops the judging (Esc); the rows judged stay"));
    CancelButton->setEnabled(false);
    RunAgainButton = new QPushButton(QStringLiteral("Judge A&gain"));
    RunAgainButton->setEnabled(false);
    tableRow->addWidget(ClassifyButton);
    tableRow->addWidget(TableLabel, 1);
    tableRow->addWidget(ProgressBar);
    tableRow->addWidget(CancelButton);
    tableRow->addWidget(RunAgainButton);
    return tableRow;
}

// The ratings and what the evaluation rests on, above the confusion table beside the recall
// and precision of every result.
QWidget* PredictionsPage::createEvaluation() {
    // Made without a parent: setWidget in the constructor hands it to the scroll area, which then
    // owns it. The models made here belong to the page.
    auto* evaluation = new QWidget;
    auto* column = new QVBoxLayout(evaluation);
    column->setContentsMargins(0, 0, 0, 0);
    RatingsLabel = new ElidedLabel;
    column->addWidget(RatingsLabel);
    DetailLabel = new ElidedLabel;
    column->addWidget(DetailLabel);
    // Cut where the page ends, never wider than it.
    for (QWidget* line :
         {static_cast<QWidget*>(RatingsLabel), static_cast<QWidget*>(DetailLabel)}) {
        line->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
    }
    auto* tables = new QHBoxLayout;
    ConfusionGrid = new QTableView;
    ConfusionData = new ConfusionModel(this);
    SetUpEvaluationTable(*ConfusionGrid, ConfusionData);
    ConfusionGrid->setItemDelegate(new ConfusionShadeDelegate(ConfusionGrid));
    ConfusionGrid->setToolTip(QStringLiteral("Double-click a count to see its rows"));
    RecallGrid = new QTableView;
    RecallData = new TextRowsModel(this);
    SetUpEvaluationTable(*RecallGrid, RecallData);
    tables->addWidget(ConfusionGrid, 0, Qt::AlignTop);
    tables->addWidget(RecallGrid, 0, Qt::AlignTop);
    // Takes the spare width, so that both tables stand together at the left; the stretch below
    // them does the same for the height.
    tables->addStretch(1);
    column->addLayout(tables);
    column->addStretch(1);
    return evaluation;
}

// The filter and the choice of columns above the judged rows.
QWidget* PredictionsPage::createRowsPart() {
    auto* rowsPart = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rowsPart);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("S&how rows:"));
    FilterBox = new QComboBox;
    // These five items hold the indexes 0 to 4. Index 5 is kept for the one item of a confusion
    // cell, and showRows, chooseFilter and showConfusionCell find it by that number, so another
    // fixed item here means changing all three. The filter itself is read from the item's data,
    // not from its index.
    FilterBox->addItem(QStringLiteral("All rows"), static_cast<int>(PredictionFilter::All));
    FilterBox->addItem(QStringLiteral("Wrong"), static_cast<int>(PredictionFilter::Wrong));
    FilterBox->addItem(QStringLiteral("Ties"), static_cast<int>(PredictionFilter::Ties));
    FilterBox->addItem(QStringLiteral("None"), static_cast<int>(PredictionFilter::None));
    FilterBox->addItem(QStringLiteral("Not judged"), static_cast<int>(PredictionFilter::NotJudged));
    FilterBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    filterLabel->setBuddy(FilterBox);
    ShownRowsLabel = new QLabel;
    ShownRowsLabel->setTextFormat(Qt::PlainText);
    ResultSharesBox = new QCheckBox(QStringLiteral("Shares of al&l results"));
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterBox);
    filterRow->addWidget(ShownRowsLabel);
    filterRow->addStretch(1);
    filterRow->addWidget(ResultSharesBox);
    rowsLayout->addLayout(filterRow);
    PredictionsGrid = new QTableView;
    PredictionsData = new PredictionsModel(this);
    PredictionsGrid->setModel(PredictionsData);
    PredictionsCopyMenuItem = SetUpPageTable(*PredictionsGrid);
    PredictionsGrid->setItemDelegate(new PredictionRowDelegate(PredictionsGrid));
    // The table's own order until the person clicks a header.
    PredictionsGrid->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    // Turning sorting on sorts at once by the column the header indicates, which is why the
    // indicator is set first.
    PredictionsGrid->setSortingEnabled(true);
    rowsLayout->addWidget(PredictionsGrid, 1);
    return rowsPart;
}

void PredictionsPage::connectControls() {
    connect(ClassifyButton, &QPushButton::clicked, this, [this] { emit classifyRequested(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Esc counts only while the focus is on the page or a widget in it, so it stays free for the
    // rest of the window.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, this, [this] {
        if (running_) {
            cancel();
        }
    });
    connect(RunAgainButton, &QPushButton::clicked, this, [this] { runAgain(); });
    // Comes for changes made by code as well as by the person, so the methods that change the box
    // themselves block its signals and set the model directly.
    connect(FilterBox, &QComboBox::currentIndexChanged, this, [this] { chooseFilter(); });
    connect(ResultSharesBox, &QCheckBox::toggled, this, [this](bool shown) {
        PredictionsData->setResultShares(shown);
        FitColumns(*PredictionsGrid);
    });
    // The sole caller of showShownRows: whatever changes the rows shown has to reset the model for
    // the count beside the filter to follow.
    connect(PredictionsData, &QAbstractItemModel::modelReset, this, [this] { showShownRows(); });
    // Enter and a double-click alike.
    connect(PredictionsGrid, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { chooseRow(index); });
    connect(ConfusionGrid, &QAbstractItemView::activated, this, [this](const QModelIndex& index) {
        // Places that stand for no cell give no value, and a double-click there does nothing.
        if (const std::optional<BayesU::TConfusionPlace> cell = ConfusionData->placeAt(index)) {
            showConfusionCell(*cell);
        }
    });
    // Comes from dragging the handle, not from setSizes, so a height worked out by placeSplitter
    // is not stored as the person's choice. Parts of 120 and 280 pixels store a share of 0.3.
    connect(EvaluationSplitter, &QSplitter::splitterMoved, this, [this] {
        const QList<int> sizes = EvaluationSplitter->sizes();
        const int room = sizes.value(0) + sizes.value(1);
        if (room > 0) {
            WriteEvaluationShare(static_cast<double>(sizes.value(0)) / room);
        }
        showEvaluationScrollBar();
    });
    connect(&watcher_, &QFutureWatcher<Outcome>::progressValueChanged, this, [this](int rows) {
        // A report still under way when Clear ran must not write over the emptied summary.
        if (running_) {
            SummaryLabel->setText(QStringLiteral("Judging\u2026 %1 rows so far")
                                      .arg(count(static_cast<std::size_t>(rows))));
        }
    });
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { showOutcome(); });
}

PredictionsPage::~PredictionsPage() {
    // The worker reads nothing of the page, but the pool must not outlive the application
    // with a table that nobody waits for.
    cancel();
    // cancel merely raises the flag; this blocks until the worker has returned.
    watcher_.waitForFinished();
}

QString PredictionsPage::count(std::size_t n) const {
    return FromUtf8(BayesU::CountText(n, groupSeparator_.toStdString()));
}

// Starts no judging itself. With current_ false, the next Refresh finds the inputs changed and
// starts one for the new table.
void PredictionsPage::setTable(const QString& fileName) {
    cancel();
    table_ = fileName;
    current_ = false;
    {
        // Another table's columns: its own order, every row.
        const QSignalBlocker blocker(FilterBox);
        FilterBox->setCurrentIndex(0);
    }
    // The blocked box did not call chooseFilter, so the model is told here. A leftover item for a
    // confusion cell goes in showRows below.
    PredictionsData->setFilter(PredictionFilter::All);
    PredictionsGrid->horizontalHeader()->setSortIndicator(0, Qt::AscendingOrder);
    showRows(nullptr);
    evaluation_->hide();
    NoticeLabel->hide();
    TableLabel->setText(Cut(QFileInfo(fileName).fileName()));
}

void PredictionsPage::Refresh(const PageState& state) {
    const BayesU::TScoreOptions options =
        state.Score ? state.Score->Options : BayesU::TScoreOptions{};
    // Has to be worked out before the members below take the new state. current_ is false after
    // setTable and Clear, which forces a judging even with equal inputs. The separators are left
    // out of the comparison: a new one alone starts no judging.
    const bool same = current_ && collection_ == state.Collection &&
                      SameRatings(chosens_, state.Chosens) && options_ == options;
    collection_ = state.Collection;
    chosens_ = state.Chosens;
    options_ = options;
    decimalSeparator_ = state.DecimalSeparator;
    groupSeparator_ = state.GroupSeparator;
    if (table_.isEmpty()) {
        SummaryLabel->setText(
            QStringLiteral("Classify Table judges every row of a CSV or ARFF table, or every case "
                           "of a collection file, with this collection and its ratings."));
        return;
    }
    if (!same) {
        start();
    }
}

// Unlike Refresh, judges even when no input has changed, for instance after the file itself was
// rewritten. The worker reads through the collection, and Clear drops it, hence the check.
void PredictionsPage::runAgain() {
    if (collection_ && !table_.isEmpty()) {
        start();
    }
}

// The rows shown stay until the new ones are there: a table that can no longer be read
// leaves them in place.
void PredictionsPage::start() {
    // Stops the run before, if one is still going. It keeps its own flag through the shared
    // pointer it copied, so the new flag made next cannot set it going again, as resetting a
    // common one would.
    cancel();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    // Set at the start rather than at the end, so that a Refresh with the same inputs during the
    // run does not start it over.
    current_ = true;
    SummaryLabel->setText(QStringLiteral("Judging\u2026"));
    // The number of rows is not known before the end: the bar only says that work goes on.
    ProgressBar->setRange(0, 0);
    CancelButton->setEnabled(true);
    RunAgainButton->setEnabled(false);

    // Captures copies alone, so the page may change its members while the worker runs. The shared
    // pointers keep the collection and the cancel flag alive for as long as the worker needs them.
    auto run = [path = QFile::encodeName(table_).toStdString(), collection = collection_,
                chosens = chosens_, score = options_, separator = decimalSeparator_.toStdString(),
                cancel = cancel_](QPromise<Outcome>& promise) {
        // The progress value is a count of rows with no known end, so the range takes in every
        // count an int can hold.
        promise.setProgressRange(0, INT_MAX);
        Outcome outcome;
        try {
            TableImport::TTableToJudge input(TableImport::TTableSource{path, std::nullopt});
            BayesU::TProblem problem;
            TableImport::TTableToJudge::TFault fault = TableImport::TTableToJudge::TFault::None;
            BayesU::TJudgeOptions options;
            const bool headRead = input.ReadHead(collection->Definitions, problem, fault);
            if (headRead) {
                options = input.JudgeOptions(*collection);
            }
            // After the assignment above, which replaces the whole of options and would wipe out a
            // score set earlier.
            options.Score = score;
            BayesU::TJudgeControl control;
            control.Cancel = cancel.get();
            // Called while the table is judged, within the promise's lifetime. Counts beyond an
            // int stay at INT_MAX rather than turn negative.
            control.Progress = [&promise](std::size_t done) {
                promise.setProgressValue(static_cast<int>(std::min<std::size_t>(done, INT_MAX)));
            };
            // A head that cannot be read still gives predictions, holding the problem and no rows,
            // and these replace the rows shown. An exception leaves Predictions null instead, and
            // then showOutcome keeps the earlier rows.
            if (!headRead) {
                BayesU::TPredictions refused;
                refused.Problem = problem;
                outcome.Predictions = std::make_shared<const BayesU::TPredictions>(refused);
            } else {
                outcome.Predictions =
                    std::make_shared<const BayesU::TPredictions>(BayesU::PredictTable(
                        collection, chosens, input.Rows(), std::move(options), control));
            }
            // Read once the judging has ended, by its own end or by a cancel; CancelledText makes
            // its share from the two.
            outcome.Size = input.Size();
            outcome.Reached = input.Reached();
        } catch (const std::bad_alloc&) {
            // A null Predictions is how showOutcome knows a failure, so it is cleared in case the
            // exception came after it was set. This handler stands first because bad_alloc is
            // itself a std::exception.
            outcome.Predictions.reset();
            outcome.Error = "not enough memory";
        } catch (const std::exception& error) {
            outcome.Predictions.reset();
            outcome.Error = error.what();
        }
        promise.addResult(std::move(outcome));
    };
    // The watcher follows one future at a time: a run replaced here ends without calling
    // showOutcome. Its signals were connected in the constructor, so even a very short run is
    // noticed.
    watcher_.setFuture(QtConcurrent::run(&workers_, std::move(run)));
}

// Returns at once and leaves running_ as it is: the run still ends in showOutcome, which shows the
// rows judged until then. With no run going it merely sets an old flag.
void PredictionsPage::cancel() {
    if (cancel_) {
        cancel_->store(true);
    }
}

// Setting running_ to false is what makes showOutcome pass over a run that ends later. table_
// stays, so the next Refresh judges the same table again.
void PredictionsPage::Clear() {
    cancel();
    running_ = false;
    current_ = false;
    collection_.reset();
    chosens_.clear();
    showRows(nullptr);
    evaluation_->hide();
    NoticeLabel->hide();
    SummaryLabel->setText({});
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    CancelButton->setEnabled(false);
    RunAgainButton->setEnabled(false);
}

void PredictionsPage::showRows(std::shared_ptr<const BayesU::TPredictions> predictions) {
    shown_ = std::move(predictions);
    // A sixth item is the confusion cell. chooseFilter removes it when another filter is picked,
    // so going back to the first item discards no other choice. The signals are blocked because
    // setPredictions below drops the cell's filter on its own.
    if (FilterBox->count() > 5) {
        // The cell of the confusion table of the rows before.
        const QSignalBlocker blocker(FilterBox);
        FilterBox->removeItem(5);
        FilterBox->setCurrentIndex(0);
    }
    PredictionsData->setPredictions(shown_, decimalSeparator_);
    FitColumns(*PredictionsGrid);
    // Without predictions the evaluation is emptied as well. With them, showEvaluation fills it
    // afterwards.
    if (!shown_) {
        ConfusionData->setConfusion(nullptr, nullptr, {});
        RecallData->setRows({}, {});
        RatingsLabel->setText({});
        DetailLabel->setText({});
    }
}

void PredictionsPage::showOutcome() {
    if (!running_) {
        return; // cleared while it ran
    }
    running_ = false;
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(1);
    CancelButton->setEnabled(false);
    RunAgainButton->setEnabled(true);
    const QFuture<Outcome> future = watcher_.future();
    // A run may end without having added a result. The empty Outcome then has neither predictions
    // nor an error, and the message below says "cancelled".
    const Outcome outcome = future.resultCount() > 0 ? future.result() : Outcome{};
    const std::string path = QFile::encodeName(table_).toStdString();
    const QString name = QFile::decodeName(BayesU::QuotedText(BayesU::FileNamePart(path)).c_str());
    // Returns before showRows, so the rows, the notice and the evaluation of the last good judging
    // stay as they were.
    if (!outcome.Predictions) {
        QString text = QStringLiteral("The table %1 cannot be read: %2")
                           .arg(name, ShownOnOneLine(FromUtf8Cut(
                                          outcome.Error.empty() ? "cancelled" : outcome.Error)));
        if (shown_) {
            text += QStringLiteral(" The rows shown were judged before.");
        }
        SummaryLabel->setText(text);
        emit finished();
        return;
    }
    const BayesU::TPredictions& predictions = *outcome.Predictions;
    showRows(outcome.Predictions);
    const QString mismatch = FromUtf8(BayesU::MismatchText(predictions));
    // Hidden when there is no mismatch, so that an empty line takes no height from the rows.
    NoticeLabel->setText(mismatch);
    NoticeLabel->setVisible(!mismatch.isEmpty());
    if (predictions.Outcome == BayesU::TJudgeOutcome::Refused) {
        SummaryLabel->setText(QStringLiteral("The table %1 cannot be judged: %2")
                                  .arg(name, ShownOnOneLine(QFile::decodeName(
                                                 BayesU::FormatProblem(BayesU::FileNamePart(path),
                                                                       predictions.Problem)
                                                     .c_str()))));
        evaluation_->hide();
    } else {
        showEvaluation(predictions, outcome);
    }
    emit finished();
}

// Needs predictions with a Judge, which is dereferenced unchecked; showOutcome calls it for
// outcomes other than Refused. A table without actual results has nothing to compare, so its
// detail line and both grids are hidden and the ratings line remains.
void PredictionsPage::showEvaluation(const BayesU::TPredictions& predictions,
                                     const Outcome& outcome) {
    const BayesU::TEvaluation& evaluation = predictions.Evaluation;
    const BayesU::TJudge& judge = *predictions.Judge;
    const BayesU::TTableLayout& layout = judge.Layout();
    const std::string separator = decimalSeparator_.toStdString();
    const std::string group = groupSeparator_.toStdString();
    const QString fileName = Cut(QFileInfo(table_).fileName());
    const bool actual = layout.ActualColumn != BayesU::TTableLayout::kNoColumn;
    // What the rows were judged with besides the ratings, when the Model menu adds anything.
    const std::string options = BayesU::ScoreOptionsText(judge.Options().Score, separator);
    TableLabel->setText((actual
                             ? fileName + QStringLiteral(": actual results in ") +
                                   FromUtf8(BayesU::QuotedText(layout.Columns[layout.ActualColumn]))
                             : fileName + QStringLiteral(": no actual results")) +
                        (options.empty() ? QString() : QStringLiteral("; ") + FromUtf8(options)));
    RatingsLabel->setText(FromUtf8Cut(
        BayesU::RatingsText(judge.Collection().Definitions, judge.Chosens()), kTipBytes));
    QString summary;
    if (predictions.Outcome == BayesU::TJudgeOutcome::Cancelled) {
        // Ends in a colon, and the counts added below complete the sentence.
        summary = CancelledText(outcome.Size, outcome.Reached);
    }
    if (!actual) {
        summary += QStringLiteral("%1 rows, %2 not judged.")
                       .arg(count(evaluation.Rows), count(evaluation.NotJudged));
        SummaryLabel->setText(summary);
        DetailLabel->hide();
        ConfusionGrid->hide();
        RecallGrid->hide();
    } else {
        SummaryLabel->setText(
            summary + FromUtf8(BayesU::SelfCheckSummary(evaluation.Confusion, separator, group)));
        DetailLabel->setText(
            ShownOnOneLine(FromUtf8(BayesU::EvaluationRowsText(evaluation, group))));
        DetailLabel->show();
        const BayesU::TKnowledgeBase& knowledgeBase = judge.Collection().KnowledgeBase;
        // The confusion table lies inside the predictions, which shown_ has kept alive since
        // showRows, beyond the end of this call.
        ConfusionData->setConfusion(&evaluation.Confusion, &knowledgeBase, group);
        std::vector<std::vector<std::string>> recall =
            BayesU::RecallPrecisionRows(evaluation, knowledgeBase, separator, group);
        // The first row holds the headings. It is moved out before the erase drops its place, and
        // front needs at least that one row to be there.
        std::vector<std::string> header = std::move(recall.front());
        recall.erase(recall.begin());
        RecallData->setRows(std::move(header), std::move(recall));
        // The columns are fitted after the models are filled and before placeSplitter, since the
        // tables' size goes into the height the evaluation asks for.
        FitColumns(*ConfusionGrid);
        FitColumns(*RecallGrid);
        ConfusionGrid->show();
        RecallGrid->show();
    }
    // Shown first, because placeSplitter returns at once for a hidden evaluation.
    evaluation_->show();
    placeSplitter();
}

// The evaluation as high as it needs, but the rows keep at least half the room and room for
// a few rows; a share the person gave it by moving the splitter holds instead.
void PredictionsPage::placeSplitter() {
    const int room = EvaluationSplitter->height() - EvaluationSplitter->handleWidth();
    // Before the page has been laid out there is no height to divide; resizeEvent calls again once
    // there is.
    if (room <= 0 || evaluation_->isHidden()) {
        return;
    }
    int height = 0;
    if (const std::optional<double> share = ReadEvaluationShare()) {
        // A share of 0.3 in a room of 400 pixels gives 120.
        height = static_cast<int>(*share * room);
    } else {
        const int wanted = evaluation_->widget()->sizeHint().height();
        const int rowHeight = PredictionsGrid->verticalHeader()->defaultSectionSize();
        // Wide rows take a scroll bar's height of their room as well.
        const int rowsNeed = PredictionsGrid->horizontalHeader()->sizeHint().height() +
                             kRowsInView * rowHeight + 2 * PredictionsGrid->frameWidth() +
                             PredictionsGrid->horizontalScrollBar()->sizeHint().height() +
                             FilterBox->sizeHint().height() + 6;
        // With 300 wanted, a room of 400 and 150 needed by the rows, the bounds are 300, 200 and
        // 250, so the evaluation gets 200.
        height = std::min({wanted, room / 2, room - rowsNeed});
        if (height < wanted) {
            // Whole lines of the evaluation; what is left of one goes to the rows.
            const int line =
                RatingsLabel->sizeHint().height() + evaluation_->widget()->layout()->spacing();
            // With lines of 22 pixels, 200 becomes 198, nine whole lines. In a very small window
            // room - rowsNeed is negative, and the max then lifts the height to one line.
            height = std::max(line, height - height % line);
        }
    }
    // Applies to a stored share too: even a share of 0 leaves the evaluation its minimum height.
    height = std::clamp(height, evaluation_->minimumHeight(), room);
    EvaluationSplitter->setSizes({height, room - height});
    // Called directly, since setSizes emits no splitterMoved that would do it.
    showEvaluationScrollBar();
}

// Only when the evaluation does not fit: the scroll area would show a bar with nothing to
// scroll for a widget as high as itself.
void PredictionsPage::showEvaluationScrollBar() {
    const bool fits =
        EvaluationSplitter->sizes().value(0) >= evaluation_->widget()->sizeHint().height();
    evaluation_->setVerticalScrollBarPolicy(fits ? Qt::ScrollBarAlwaysOff : Qt::ScrollBarAsNeeded);
}

void PredictionsPage::resizeEvent(QResizeEvent* event) {
    Page::resizeEvent(event);
    // The half-room bound and a stored share both depend on the height, so every new size divides
    // it afresh.
    placeSplitter();
}

void PredictionsPage::showShownRows() {
    const std::size_t all = PredictionsData->tableRows();
    // Goes away when there are no predictions at all; a judged table without rows still says 0 of
    // 0.
    ShownRowsLabel->setVisible(PredictionsData->predictions() != nullptr);
    ShownRowsLabel->setText(
        QStringLiteral("%1 of %2 rows shown").arg(count(PredictionsData->shownRows()), count(all)));
}

void PredictionsPage::chooseFilter() {
    const auto filter = static_cast<PredictionFilter>(FilterBox->currentData().toInt());
    if (filter == PredictionFilter::ConfusionCell) {
        return; // set with its cell by showConfusionCell
    }
    // Another filter was picked, so the confusion cell is no longer on offer. Its item stands
    // after the chosen one, whose index therefore does not move.
    if (FilterBox->count() > 5) {
        const QSignalBlocker blocker(FilterBox);
        FilterBox->removeItem(5);
    }
    PredictionsData->setFilter(filter);
}

void PredictionsPage::showConfusionCell(const BayesU::TConfusionPlace& cell) {
    if (!shown_ || !shown_->Judge) {
        return;
    }
    {
        const QSignalBlocker blocker(FilterBox);
        // An earlier cell's item goes first, so that the new one lands at index 5 again. Blocked
        // signals keep chooseFilter from setting some other filter while the box passes through
        // these states.
        if (FilterBox->count() > 5) {
            FilterBox->removeItem(5);
        }
        FilterBox->addItem(CellName(*shown_->Judge, cell),
                           static_cast<int>(PredictionFilter::ConfusionCell));
        FilterBox->setCurrentIndex(5);
    }
    // The item carries just the kind of filter, not the cell, so the model gets the cell here.
    PredictionsData->setConfusionFilter(cell);
    PredictionsGrid->setFocus();
}

void PredictionsPage::chooseRow(const QModelIndex& index) {
    // The index counts rows as filtered and sorted; rowAt finds the table's row behind it and
    // gives none where there is no such row.
    if (const std::optional<BayesU::TPredictionRow> row = PredictionsData->rowAt(index.row())) {
        emit rowChosen(*row);
    }
}

} // namespace MainF
