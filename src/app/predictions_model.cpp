/*
 * Presents judged table rows to a view as a row number, the carried columns and a fixed tail of
 * judgement columns. New predictions and a new filter both rebuild shown_, a list of indexes into
 * the predictions' rows, inside a model reset. Every row a view asks for goes through that list,
 * so a view row is not an index into Rows. Texts are made when asked for, from the shared
 * predictions, which the model keeps alive by holding their pointer.
 */
#include "predictions_model.h"

#include "text_conversion.h"

#include <utility>

namespace MainF {

namespace {

// The columns after the carried ones.
enum Tail { Prediction, Share, Status, LeftOut, Actual, Right, TailCount };

} // namespace

// Wrong goes through MarkOf, so the rows this filter keeps are exactly those marked wrong. A
// filter value without a case lets the row through.
bool ShownBy(PredictionFilter filter, const BayesU::TJudgement& judgement) {
    switch (filter) {
    case PredictionFilter::All:
        return true;
    case PredictionFilter::Wrong:
        return MarkOf(judgement) == PredictionMark::Wrong;
    case PredictionFilter::Ties:
        return judgement.Verdict == BayesU::TVerdict::Tie;
    case PredictionFilter::None:
        return judgement.Verdict == BayesU::TVerdict::None;
    case PredictionFilter::NotJudged:
        return judgement.Verdict == BayesU::TVerdict::NotJudged;
    }
    return true;
}

// The judgement's Right counts only when the verdict is Top and the actual result is Declared; in
// every other case the answer is Unknown, whatever Right holds.
PredictionMark MarkOf(const BayesU::TJudgement& judgement) {
    // A tie or no prediction is not a wrong one: the filter has rows of its own for them.
    if (judgement.Verdict != BayesU::TVerdict::Top ||
        judgement.Actual != BayesU::TActualKind::Declared) {
        return PredictionMark::Unknown;
    }
    return judgement.Right ? PredictionMark::Right : PredictionMark::Wrong;
}

PredictionsModel::PredictionsModel(QObject* parent) : QAbstractTableModel(parent) {}

// A null pointer empties the table. The filter set before stays in force for the new rows. All
// members change between the begin and the end of the reset, so views drop their old indexes and
// never see new rows with an old column count.
void PredictionsModel::setPredictions(std::shared_ptr<const BayesU::TPredictions> predictions,
                                      const QString& decimalSeparator) {
    beginResetModel();
    predictions_ = std::move(predictions);
    decimalSeparator_ = decimalSeparator.toStdString();
    // Kept because all column arithmetic starts from it: column 0 is the row number, 1 to carried_
    // are the carried columns, and the tail follows.
    carried_ = predictions_ && predictions_->Judge
                   ? static_cast<int>(predictions_->Judge->Layout().Carried.size())
                   : 0;
    pickShown();
    endResetModel();
}

void PredictionsModel::setFilter(PredictionFilter filter) {
    beginResetModel();
    filter_ = filter;
    pickShown();
    endResetModel();
}

// Needs predictions_ and filter_ already set, and runs only inside a reset because it changes the
// row count. The rows keep their order: if rows 1 and 4 pass, shown_ is 1, 4 and view row 1 is
// Rows[4].
void PredictionsModel::pickShown() {
    shown_.clear();
    if (!predictions_) {
        return;
    }
    const std::vector<BayesU::TPredictionRow>& rows = predictions_->Rows;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        if (ShownBy(filter_, rows[k].Judgement)) {
            shown_.push_back(k);
        }
    }
}

// Null for a row outside the filtered list. The pointer leads into the shared predictions, so it
// must not be kept past the next setPredictions, which may release them.
const BayesU::TPredictionRow* PredictionsModel::rowAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) {
        return nullptr;
    }
    return &predictions_->Rows[shown_[static_cast<std::size_t>(row)]];
}

int PredictionsModel::rowCount(const QModelIndex& parent) const {
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

// Without predictions or their judge there are no columns, which keeps data and headerData from
// reaching for a missing judge. Two carried columns give 1 + 2 + 6 = 9.
int PredictionsModel::columnCount(const QModelIndex& parent) const {
    return parent.isValid() || !predictions_ || !predictions_->Judge ? 0 : 1 + carried_ + TailCount;
}

QString PredictionsModel::cellText(const BayesU::TPredictionRow& row, int column) const {
    if (column == 0) {
        return QString::number(static_cast<qulonglong>(row.Row));
    }
    if (column <= carried_) {
        return FromUtf8(row.Carried[static_cast<std::size_t>(column - 1)]);
    }
    const BayesU::TJudge& judge = *predictions_->Judge;
    const BayesU::TJudgement& judgement = row.Judgement;
    // Turns the column into a Tail value: with two carried columns, column 3 gives 0, Prediction,
    // and column 8 gives 5, Right. Reordering Tail therefore moves the columns, their texts and
    // their headers together.
    switch (column - 1 - carried_) {
    case Prediction:
        return FromUtf8(BayesU::PredictionText(judge, judgement));
    case Share:
        return FromUtf8(BayesU::PredictionShareText(judgement, decimalSeparator_));
    case Status:
        return FromUtf8(BayesU::StatusText(judgement));
    case LeftOut:
        return FromUtf8(BayesU::LeftOutText(judge, judgement));
    case Actual:
        return FromUtf8(row.ActualText);
    case Right:
        return FromUtf8(BayesU::RightText(judgement));
    default:
        return {};
    }
}

QVariant PredictionsModel::data(const QModelIndex& index, int role) const {
    // Also checks the index against the current row and column counts, so rowAt below cannot
    // return null.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const BayesU::TPredictionRow& row = *rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return cellText(row, index.column());
    // The mark travels as a plain int, so whoever reads this role has to convert it back to
    // PredictionMark.
    case PredictionMarkRole:
        return static_cast<int>(MarkOf(row.Judgement));
    default:
        return {};
    }
}

QVariant PredictionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (role != Qt::DisplayRole || orientation != Qt::Horizontal || section < 0 ||
        section >= columnCount()) {
        return {};
    }
    if (section == 0) {
        return QStringLiteral("Row");
    }
    const BayesU::TTableLayout& layout = predictions_->Judge->Layout();
    if (section <= carried_) {
        // Carried holds positions in Columns, not names: with Carried 0, 3, section 2 is headed by
        // Columns[3].
        return FromUtf8(layout.Columns[layout.Carried[static_cast<std::size_t>(section - 1)]]);
    }
    switch (section - 1 - carried_) {
    case Prediction:
        return QStringLiteral("Prediction");
    case Share:
        return QStringLiteral("Share");
    case Status:
        return QStringLiteral("Status");
    case LeftOut:
        return QStringLiteral("Left out");
    case Actual:
        // kNoColumn stands for a table without an actual column and is no index, so it is tested
        // before Columns is read.
        return layout.ActualColumn != BayesU::TTableLayout::kNoColumn
                   ? QStringLiteral("Actual (%1)")
                         .arg(FromUtf8(layout.Columns[layout.ActualColumn]))
                   : QStringLiteral("Actual");
    case Right:
        return QStringLiteral("Right");
    default:
        return {};
    }
}

Qt::ItemFlags PredictionsModel::flags(const QModelIndex& index) const {
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace MainF
