#include "predictions_page.h"

#include "TableImport.h"
#include "elided_label.h"
#include "file_names.h"
#include "message_text.h"
#include "page_table.h"
#include "palette_colours.h"
#include "predictions_model.h"
#include "text_conversion.h"
#include "text_rows_model.h"

#include <QComboBox>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QProgressBar>
#include <QPromise>
#include <QPushButton>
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

// Right and wrong predictions on a ground of their own; other rows as the palette has them.
class PredictionRowDelegate : public QStyledItemDelegate {
  public:
    using QStyledItemDelegate::QStyledItemDelegate;

  protected:
    void initStyleOption(QStyleOptionViewItem* option, const QModelIndex& index) const override {
        QStyledItemDelegate::initStyleOption(option, index);
        const auto mark = static_cast<PredictionMark>(index.data(PredictionMarkRole).toInt());
        if (mark == PredictionMark::Unknown) {
            return;
        }
        const QPalette& palette =
            option->widget != nullptr ? option->widget->palette() : option->palette;
        option->backgroundBrush = PredictionMarkColour(palette, mark == PredictionMark::Right);
    }
};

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

QTableView* NewPageTable(TextRowsModel*& model, QObject* owner) {
    auto* table = new QTableView;
    model = new TextRowsModel(owner);
    table->setModel(model);
    SetUpPageTable(*table);
    return table;
}

void ShowRows(TextRowsModel& model, std::vector<std::vector<std::string>> rows) {
    if (rows.empty()) {
        model.setRows({}, {});
        return;
    }
    std::vector<std::string> header = std::move(rows.front());
    rows.erase(rows.begin());
    model.setRows(std::move(header), std::move(rows));
}

} // namespace

PredictionsPage::PredictionsPage(QWidget* parent) : Page(parent) {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addLayout(createTableRow());

    // One line each, so that the rows keep their room at the window's first-start size.
    SummaryLabel = new ElidedLabel;
    layout->addWidget(SummaryLabel);
    DetailLabel = new ElidedLabel;
    DetailLabel->hide();
    layout->addWidget(DetailLabel);

    splitter_ = new QSplitter(Qt::Vertical);
    QWidget* evaluation = createEvaluation();
    splitter_->addWidget(evaluation);
    splitter_->addWidget(createRowsPart());
    splitter_->setStretchFactor(0, 1);
    splitter_->setStretchFactor(1, 3);
    splitter_->setChildrenCollapsible(false);
    layout->addWidget(splitter_, 1);
    evaluation->hide();

    QWidget::setTabOrder(ClassifyButton, CancelButton);
    QWidget::setTabOrder(CancelButton, RunAgainButton);
    QWidget::setTabOrder(RunAgainButton, ConfusionGrid);
    QWidget::setTabOrder(ConfusionGrid, RecallGrid);
    QWidget::setTabOrder(RecallGrid, FilterBox);
    QWidget::setTabOrder(FilterBox, PredictionsGrid);
    connectControls();
    Clear();
}

// The table's name with the buttons that judge it and the progress of a judging.
QHBoxLayout* PredictionsPage::createTableRow() {
    auto* tableRow = new QHBoxLayout;
    ClassifyButton = new QPushButton(QStringLiteral("Classify &Table\u2026"));
    TableLabel = new ElidedLabel;
    ProgressBar = new QProgressBar;
    ProgressBar->setRange(0, 1);
    ProgressBar->setTextVisible(false);
    CancelButton = new QPushButton(QStringLiteral("Cancel"));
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

// The confusion table beside the recall and precision of every result.
QWidget* PredictionsPage::createEvaluation() {
    auto* evaluation = new QWidget;
    auto* evaluationRow = new QHBoxLayout(evaluation);
    evaluationRow->setContentsMargins(0, 0, 0, 0);
    ConfusionGrid = NewPageTable(ConfusionData, this);
    RecallGrid = NewPageTable(RecallData, this);
    evaluationRow->addWidget(ConfusionGrid, 3);
    evaluationRow->addWidget(RecallGrid, 2);
    return evaluation;
}

// The filter above the judged rows.
QWidget* PredictionsPage::createRowsPart() {
    auto* rowsPart = new QWidget;
    auto* rowsLayout = new QVBoxLayout(rowsPart);
    rowsLayout->setContentsMargins(0, 0, 0, 0);
    auto* filterRow = new QHBoxLayout;
    auto* filterLabel = new QLabel(QStringLiteral("S&how rows:"));
    FilterBox = new QComboBox;
    FilterBox->addItem(QStringLiteral("All rows"), static_cast<int>(PredictionFilter::All));
    FilterBox->addItem(QStringLiteral("Wrong"), static_cast<int>(PredictionFilter::Wrong));
    FilterBox->addItem(QStringLiteral("Ties"), static_cast<int>(PredictionFilter::Ties));
    FilterBox->addItem(QStringLiteral("None"), static_cast<int>(PredictionFilter::None));
    FilterBox->addItem(QStringLiteral("Not judged"), static_cast<int>(PredictionFilter::NotJudged));
    filterLabel->setBuddy(FilterBox);
    filterRow->addWidget(filterLabel);
    filterRow->addWidget(FilterBox);
    filterRow->addStretch(1);
    rowsLayout->addLayout(filterRow);
    PredictionsGrid = new QTableView;
    PredictionsData = new PredictionsModel(this);
    PredictionsGrid->setModel(PredictionsData);
    PredictionsCopyMenuItem = SetUpPageTable(*PredictionsGrid);
    PredictionsGrid->setItemDelegate(new PredictionRowDelegate(PredictionsGrid));
    rowsLayout->addWidget(PredictionsGrid, 1);
    return rowsPart;
}

void PredictionsPage::connectControls() {
    connect(ClassifyButton, &QPushButton::clicked, this, [this] { emit classifyRequested(); });
    connect(CancelButton, &QPushButton::clicked, this, [this] { cancel(); });
    connect(RunAgainButton, &QPushButton::clicked, this, [this] { runAgain(); });
    connect(FilterBox, &QComboBox::currentIndexChanged, this, [this] {
        PredictionsData->setFilter(static_cast<PredictionFilter>(FilterBox->currentData().toInt()));
    });
    // Enter and a double-click alike.
    connect(PredictionsGrid, &QAbstractItemView::activated, this,
            [this](const QModelIndex& index) { chooseRow(index); });
    connect(&watcher_, &QFutureWatcher<Outcome>::progressValueChanged, this, [this](int rows) {
        if (running_) {
            showSummary(QStringLiteral("Judging\u2026 %1 rows so far").arg(rows));
        }
    });
    connect(&watcher_, &QFutureWatcher<Outcome>::finished, this, [this] { showOutcome(); });
}

PredictionsPage::~PredictionsPage() {
    // The worker reads nothing of the page, but the pool must not outlive the application
    // with a table that nobody waits for.
    cancel();
    watcher_.waitForFinished();
}

void PredictionsPage::setTable(const QString& fileName) {
    cancel();
    table_ = fileName;
    current_ = false;
    shown_.reset();
    PredictionsData->setPredictions(nullptr, decimalSeparator_);
    TableLabel->setText(QFileInfo(fileName).fileName());
}

void PredictionsPage::Refresh(const PageState& state) {
    const bool same =
        current_ && collection_ == state.Collection && SameRatings(chosens_, state.Chosens);
    collection_ = state.Collection;
    chosens_ = state.Chosens;
    decimalSeparator_ = state.DecimalSeparator;
    if (table_.isEmpty()) {
        showSummary(
            QStringLiteral("Classify Table judges every row of a CSV or ARFF table, or every case "
                           "of a collection file, with this collection and its ratings."));
        return;
    }
    if (!same) {
        start();
    }
}

void PredictionsPage::runAgain() {
    if (collection_ && !table_.isEmpty()) {
        start();
    }
}

void PredictionsPage::start() {
    cancel();
    cancel_ = std::make_shared<std::atomic<bool>>(false);
    running_ = true;
    current_ = true;
    shown_.reset();
    PredictionsData->setPredictions(nullptr, decimalSeparator_);
    ConfusionData->setRows({}, {});
    RecallData->setRows({}, {});
    ConfusionGrid->parentWidget()->hide();
    showSummary(QStringLiteral("Judging\u2026"));
    // The number of rows is not known before the end: the bar only says that work goes on.
    ProgressBar->setRange(0, 0);
    CancelButton->setEnabled(true);
    RunAgainButton->setEnabled(false);

    auto run = [path = QFile::encodeName(table_).toStdString(), collection = collection_,
                chosens = chosens_, separator = decimalSeparator_.toStdString(),
                cancel = cancel_](QPromise<Outcome>& promise) {
        promise.setProgressRange(0, INT_MAX);
        Outcome outcome;
        try {
            TableImport::TTableToJudge input(TableImport::TTableSource{path, std::nullopt});
            BayesU::TProblem problem;
            TableImport::TTableToJudge::TFault fault = TableImport::TTableToJudge::TFault::None;
            BayesU::TJudgeOptions options;
            const bool headRead = input.ReadHead(collection->Definitions, problem, fault);
            if (headRead) {
                options = input.JudgeOptions(collection->Definitions);
            }
            options.DecimalSeparator = separator;
            BayesU::TJudgeControl control;
            control.Cancel = cancel.get();
            control.Progress = [&promise](std::size_t done) {
                promise.setProgressValue(static_cast<int>(std::min<std::size_t>(done, INT_MAX)));
            };
            if (!headRead) {
                BayesU::TPredictions refused;
                refused.Problem = problem;
                outcome.Predictions = std::make_shared<const BayesU::TPredictions>(refused);
            } else {
                outcome.Predictions =
                    std::make_shared<const BayesU::TPredictions>(BayesU::PredictTable(
                        collection, chosens, input.Rows(), std::move(options), control));
            }
        } catch (const std::bad_alloc&) {
            outcome.Predictions.reset();
            outcome.Error = "not enough memory";
        } catch (const std::exception& error) {
            outcome.Predictions.reset();
            outcome.Error = error.what();
        }
        promise.addResult(std::move(outcome));
    };
    watcher_.setFuture(QtConcurrent::run(&workers_, std::move(run)));
}

void PredictionsPage::cancel() {
    if (cancel_) {
        cancel_->store(true);
    }
}

void PredictionsPage::Clear() {
    cancel();
    running_ = false;
    current_ = false;
    collection_.reset();
    chosens_.clear();
    shown_.reset();
    PredictionsData->setPredictions(nullptr, decimalSeparator_);
    ConfusionData->setRows({}, {});
    RecallData->setRows({}, {});
    ConfusionGrid->parentWidget()->hide();
    showSummary({});
    ProgressBar->setRange(0, 1);
    ProgressBar->setValue(0);
    CancelButton->setEnabled(false);
    RunAgainButton->setEnabled(false);
}

void PredictionsPage::showSummary(const QString& text) {
    const qsizetype end = text.indexOf(QLatin1Char('\n'));
    SummaryLabel->setText(end < 0 ? text : text.left(end));
    DetailLabel->setText(end < 0 ? QString() : text.mid(end + 1));
    DetailLabel->setVisible(end >= 0);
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
    const Outcome outcome = future.resultCount() > 0 ? future.result() : Outcome{};
    const std::string path = QFile::encodeName(table_).toStdString();
    const std::string name = BayesU::FileNamePart(path);
    if (!outcome.Predictions) {
        showSummary(QStringLiteral("The table %1 cannot be read: %2")
                        .arg(QFile::decodeName(BayesU::QuotedText(name).c_str()),
                             ShownOnOneLine(
                                 FromUtf8(outcome.Error.empty() ? "cancelled" : outcome.Error))));
        emit finished();
        return;
    }
    const BayesU::TPredictions& predictions = *outcome.Predictions;
    if (predictions.Outcome == BayesU::TJudgeOutcome::Refused) {
        showSummary(QStringLiteral("The table %1 cannot be judged.\n%2")
                        .arg(QFile::decodeName(BayesU::QuotedText(name).c_str()),
                             ShownOnOneLine(QFile::decodeName(
                                 BayesU::FormatProblem(name, predictions.Problem).c_str()))));
    }
    shown_ = outcome.Predictions;
    PredictionsData->setPredictions(shown_, decimalSeparator_);
    PredictionsGrid->resizeColumnsToContents();
    if (predictions.Outcome != BayesU::TJudgeOutcome::Refused) {
        showEvaluation(predictions);
    }
    emit finished();
}

void PredictionsPage::showEvaluation(const BayesU::TPredictions& predictions) {
    const BayesU::TEvaluation& evaluation = predictions.Evaluation;
    const BayesU::TTableLayout& layout = predictions.Judge->Layout();
    const std::string separator = decimalSeparator_.toStdString();
    QString summary;
    if (predictions.Outcome == BayesU::TJudgeOutcome::Cancelled) {
        summary = QStringLiteral("Cancelled, the rows judged until then: ");
    }
    TableLabel->setText(
        layout.ActualColumn == BayesU::TTableLayout::kNoColumn
            ? QFileInfo(table_).fileName() + QStringLiteral(": no actual results")
            : QFileInfo(table_).fileName() + QStringLiteral(": actual results in ") +
                  FromUtf8(BayesU::QuotedText(layout.Columns[layout.ActualColumn])));
    if (layout.ActualColumn == BayesU::TTableLayout::kNoColumn) {
        summary += QStringLiteral("%1 rows, %2 not judged.")
                       .arg(static_cast<qulonglong>(evaluation.Rows))
                       .arg(static_cast<qulonglong>(evaluation.NotJudged));
        showSummary(summary);
        return;
    }
    summary += FromUtf8(BayesU::SelfCheckSummary(evaluation.Confusion, separator)) +
               QLatin1Char('\n') + ShownOnOneLine(FromUtf8(BayesU::EvaluationRowsText(evaluation)));
    showSummary(summary);
    const BayesU::TKnowledgeBase& knowledgeBase = predictions.Judge->Collection().KnowledgeBase;
    ShowRows(*ConfusionData, BayesU::ConfusionRows(evaluation.Confusion, knowledgeBase));
    ShowRows(*RecallData, BayesU::RecallPrecisionRows(evaluation, knowledgeBase, separator));
    ConfusionGrid->parentWidget()->show();
    ConfusionGrid->resizeColumnsToContents();
    RecallGrid->resizeColumnsToContents();
    // The evaluation as high as its tables, up to half the room; the rows get the rest.
    int wanted = 0;
    for (const QTableView* table : {ConfusionGrid, RecallGrid}) {
        wanted = std::max(wanted, table->horizontalHeader()->sizeHint().height() +
                                      table->verticalHeader()->length() + 2 * table->frameWidth());
    }
    const int room = splitter_->height();
    const int evaluationHeight = std::min(wanted, room / 2);
    splitter_->setSizes({evaluationHeight, room - evaluationHeight});
}

void PredictionsPage::chooseRow(const QModelIndex& index) {
    if (const BayesU::TPredictionRow* row = PredictionsData->rowAt(index.row())) {
        emit rowChosen(*row);
    }
}

} // namespace MainF
