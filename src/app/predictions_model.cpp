/*
 * Presents a judged table to Qt's views: the row number, the carried columns, six fixed columns
 * and, when switched on, a share column per distinct result. The judged rows stay untouched in
 * predictions_; shown_ lists the indexes of those that pass the filter, in the order of the sort.
 * The setters and sort go through reset, which makes the change and then rebuilds shown_, so
 * filter and order always apply together. For reading, rowAt turns a view row into a table row and
 * columnAt a column number into a kind, from which cellText and headerText make the words.
 */
#include "predictions_model.h"

#include "grid_roles.h"
#include "text_conversion.h"

#include <algorithm>
#include <charconv>
#include <cstdint>
#include <numeric>
#include <string_view>
#include <utility>

namespace MainF {

namespace {

// The columns after the carried ones.
enum Tail { Prediction, Share, Status, LeftOut, Actual, Right, TailCount };

// How many of a column's longest texts are measured to fit it: the longest in bytes need not
// be the widest on screen, but one of the few longest is.
constexpr std::size_t kWidestTexts = 4;

// The whole trimmed text has to be a number: "10" and "2.5" are, while an empty text, "10 kg" and
// "1,5" are not. from_chars reads a decimal point whatever the locale, and a value too large for a
// double counts as text.
bool AsNumber(std::string_view text, double& number) {
    const std::string_view trimmed = BayesU::Trim(text);
    if (trimmed.empty()) {
        return false;
    }
    const char* end = trimmed.data() + trimmed.size();
    const auto [at, error] = std::from_chars(trimmed.data(), end, number);
    return error == std::errc() && at == end;
}

// Numbers by their value and before texts, texts by their letters with case aside, then by
// their bytes: "9" before "10", "apple" before "Banana".
int CompareTexts(std::string_view a, std::string_view b) {
    double x = 0;
    double y = 0;
    const bool aNumber = AsNumber(a, x);
    const bool bNumber = AsNumber(b, y);
    // Equal numbers written differently go on to the text comparison, so that they still have a
    // fixed order: "1" comes before "1.0" because it is shorter.
    if (aNumber && bNumber && x != y) {
        return x < y ? -1 : 1;
    }
    if (aNumber != bNumber) {
        return aNumber ? -1 : 1;
    }
    const auto lower = [](char c) {
        // Folds the ASCII letters alone; the bytes of other UTF-8 characters are compared as they
        // are.
        return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
    };
    const std::size_t n = std::min(a.size(), b.size());
    for (std::size_t k = 0; k < n; ++k) {
        const char p = lower(a[k]);
        const char q = lower(b[k]);
        if (p != q) {
            // Compared as unsigned, so that bytes above 127 come after ASCII whether or not char
            // is signed.
            return static_cast<unsigned char>(p) < static_cast<unsigned char>(q) ? -1 : 1;
        }
    }
    if (a.size() != b.size()) {
        return a.size() < b.size() ? -1 : 1;
    }
    // Here the texts differ in case at most. The bytes decide, "Apple" before "apple", and 0 is
    // left for identical texts.
    return a.compare(b) < 0 ? -1 : a.compare(b) > 0 ? 1 : 0;
}

// The indexes of the few largest of Lengths, largest first.
std::vector<std::size_t> Longest(const std::vector<std::size_t>& lengths) {
    std::vector<std::size_t> order(lengths.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    // With fewer than four rows all of them are kept, and with none the answer is empty.
    const std::size_t kept = std::min(kWidestTexts, order.size());
    std::partial_sort(order.begin(), order.begin() + static_cast<std::ptrdiff_t>(kept), order.end(),
                      [&](std::size_t a, std::size_t b) { return lengths[a] > lengths[b]; });
    order.resize(kept);
    return order;
}

// A row judged with the whole share: its share text is the widest a share column shows.
BayesU::TJudgement Whole() {
    BayesU::TJudgement judgement;
    judgement.Verdict = BayesU::TVerdict::Top;
    // Counted in tenths of a percent, so 1000 is 100 percent.
    judgement.ShareTenths = 1000;
    return judgement;
}

} // namespace

// Decides from the judgement alone, without the judge or the model's state, which is why it cannot
// test for a confusion cell.
bool ShownBy(PredictionFilter filter, const BayesU::TJudgement& judgement) {
    switch (filter) {
    case PredictionFilter::All:
    // Lets the row through; pickShown compares the cell itself and does not ask here.
    case PredictionFilter::ConfusionCell:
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

// Right or wrong needs both a single top result and an actual value that is declared. A top result
// beside an actual value of another kind is Unknown, whatever Right holds.
PredictionMark MarkOf(const BayesU::TJudgement& judgement) {
    // A tie or no prediction is not a wrong one: the filter has rows of its own for them.
    if (judgement.Verdict != BayesU::TVerdict::Top ||
        judgement.Actual != BayesU::TActualKind::Declared) {
        return PredictionMark::Unknown;
    }
    return judgement.Right ? PredictionMark::Right : PredictionMark::Wrong;
}

PredictionsModel::PredictionsModel(QObject* parent) : QAbstractTableModel(parent) {}

// The order matters: the change comes first because both steps read the new state, and applySort
// reorders what pickShown has collected. A reset makes the views drop their selection and indexes,
// so a caller that wants to keep a selection must restore it. The change must not call another
// setter, which would nest one reset in another.
void PredictionsModel::reset(const std::function<void()>& change) {
    beginResetModel();
    change();
    pickShown();
    applySort();
    endResetModel();
}

void PredictionsModel::setPredictions(std::shared_ptr<const BayesU::TPredictions> predictions,
                                      const QString& decimalSeparator) {
    reset([&] {
        predictions_ = std::move(predictions);
        decimalSeparator_ = decimalSeparator.toStdString();
        // Set before the sort column is checked, because columnCount counts with it.
        carried_ = predictions_ && predictions_->Judge
                       ? static_cast<int>(predictions_->Judge->Layout().Carried.size())
                       : 0;
        // The chosen cell belongs to the confusion table of the former predictions, so the filter
        // falls back to all rows.
        if (filter_ == PredictionFilter::ConfusionCell) {
            filter_ = PredictionFilter::All;
        }
        // The new table may have fewer columns. With one carried column and no result shares there
        // are 1 + 1 + 6 = 8, so a sort by column 9 goes back to the table's own order.
        if (sortColumn_ >= columnCount()) {
            sortColumn_ = 0;
            sortOrder_ = Qt::AscendingOrder;
        }
    });
}

void PredictionsModel::setFilter(PredictionFilter filter) {
    reset([&] { filter_ = filter; });
}

void PredictionsModel::setConfusionFilter(const BayesU::TConfusionPlace& cell) {
    reset([&] {
        // Filter and cell change inside one reset, since pickShown reads them together.
        filter_ = PredictionFilter::ConfusionCell;
        cell_ = cell;
    });
}

void PredictionsModel::setResultShares(bool shown) {
    reset([&] {
        resultShares_ = shown;
        // Hiding the result shares can take away the column sorted by, as they are the last ones.
        if (sortColumn_ >= columnCount()) {
            sortColumn_ = 0;
            sortOrder_ = Qt::AscendingOrder;
        }
    });
}

// Walks the table from first to last, so shown_ comes out in ascending order. applySort relies on
// that, both for its early return and for the order of equal rows. Without predictions or a judge
// nothing is shown.
void PredictionsModel::pickShown() {
    shown_.clear();
    if (!predictions_ || !predictions_->Judge) {
        return;
    }
    const BayesU::TJudge& judge = *predictions_->Judge;
    const BayesU::TPredictionRows& rows = predictions_->Rows;
    BayesU::TJudgement judgement;
    for (std::size_t k = 0; k < rows.size(); ++k) {
        // Fills the same judgement again for each row, which spares building a whole row just to
        // filter it.
        rows.JudgementOf(k, judgement);
        if (filter_ == PredictionFilter::ConfusionCell) {
            if (BayesU::ConfusionPlaceOf(judge, judgement) == cell_) {
                shown_.push_back(static_cast<std::uint32_t>(k));
            }
        } else if (ShownBy(filter_, judgement)) {
            shown_.push_back(static_cast<std::uint32_t>(k));
        }
    }
}

void PredictionsModel::sort(int column, Qt::SortOrder order) {
    // A column outside the table, such as -1, leaves the present order alone.
    if (column < 0 || column >= columnCount()) {
        return;
    }
    reset([&] {
        sortColumn_ = column;
        sortOrder_ = order;
    });
}

// The rows shown, in the table's order, put in the order of the sort column.
void PredictionsModel::applySort() {
    // An empty list also covers missing predictions, which are dereferenced below. Ascending by
    // row number is the order pickShown already left.
    if (shown_.empty() || (sortColumn_ == 0 && sortOrder_ == Qt::AscendingOrder)) {
        return;
    }
    const BayesU::TPredictionRows& rows = predictions_->Rows;
    const Column column = columnAt(sortColumn_);
    BayesU::TJudgement judgement;
    // The sort keys, at the same positions as in shown_. One kind of key is filled per column, and
    // the comparison below finds it by which of them is not empty: numbers, then fractions,
    // otherwise views. texts merely owns the strings that some views point into.
    std::vector<std::int64_t> numbers;
    std::vector<long double> fractions;
    std::vector<std::string> texts;
    std::vector<std::string_view> views;
    const std::size_t n = shown_.size();
    switch (column.Kind) {
    case ColumnKind::Row:
        // A table index orders rows just as their row number does.
        numbers.assign(shown_.begin(), shown_.end());
        break;
    case ColumnKind::Share:
        for (const std::size_t k : shown_) {
            rows.JudgementOf(k, judgement);
            const bool shared = judgement.Verdict == BayesU::TVerdict::Top ||
                                judgement.Verdict == BayesU::TVerdict::Tie;
            // A row without a top result or a tie gets -1, below a real share of 0, so ascending
            // order puts it first and descending order last.
            numbers.push_back(shared ? static_cast<std::int64_t>(judgement.ShareTenths) : -1);
        }
        break;
    case ColumnKind::ResultShare: {
        const BayesU::TJudge& judge = *predictions_->Judge;
        // The column counts distinct results, the shares are listed by result. If the distinct
        // results were 0 and 2, column index 1 would read share 2.
        const std::size_t result = judge.DistinctResults()[column.Index];
        // The exact shares of a million rows take seconds; their floating-point fractions
        // order the rows alike.
        for (const std::size_t k : shown_) {
            rows.JudgementOf(k, judgement);
            fractions.push_back(BayesU::RowShareFractions(judge, judgement)[result]);
        }
        break;
    }
    case ColumnKind::Right:
        for (const std::size_t k : shown_) {
            rows.JudgementOf(k, judgement);
            const PredictionMark mark = MarkOf(judgement);
            // Ascending order gives the rows without a mark, then the right ones, then the wrong
            // ones.
            numbers.push_back(mark == PredictionMark::Unknown ? 0
                              : mark == PredictionMark::Right ? 1
                                                              : 2);
        }
        break;
    case ColumnKind::Carried:
        for (const std::size_t k : shown_) {
            views.push_back(rows.Carried(k, column.Index));
        }
        break;
    case ColumnKind::Actual:
        for (const std::size_t k : shown_) {
            views.push_back(rows.ActualText(k));
        }
        break;
    case ColumnKind::Prediction:
    case ColumnKind::Status:
    case ColumnKind::LeftOut:
        for (const std::size_t k : shown_) {
            texts.push_back(cellText(rows[k], column));
        }
        // Taken after the last text is in, because a growing vector moves its strings and would
        // leave earlier views dangling.
        views.assign(texts.begin(), texts.end());
        break;
    }
    // Holds positions in shown_, not table indexes, because the keys are found by position.
    std::vector<std::size_t> order(n);
    std::iota(order.begin(), order.end(), std::size_t{0});
    const bool descending = sortOrder_ == Qt::DescendingOrder;
    const auto before = [&](std::size_t a, std::size_t b) {
        if (!numbers.empty()) {
            // Descending swaps the two sides instead of reversing the result, so equal rows
            // compare as equal both ways and the stable sort keeps them in table order.
            return descending ? numbers[b] < numbers[a] : numbers[a] < numbers[b];
        }
        if (!fractions.empty()) {
            return descending ? fractions[b] < fractions[a] : fractions[a] < fractions[b];
        }
        const int compared = CompareTexts(views[a], views[b]);
        return descending ? compared > 0 : compared < 0;
    };
    std::stable_sort(order.begin(), order.end(), before);
    std::vector<std::uint32_t> sorted;
    sorted.reserve(n);
    for (const std::size_t k : order) {
        // Turns the sorted positions back into table indexes.
        sorted.push_back(shown_[k]);
    }
    shown_ = std::move(sorted);
}

// Takes a row as the view counts it and gives the table's row behind it, or nothing when the
// number is out of range, as when the filter shows no rows.
std::optional<BayesU::TPredictionRow> PredictionsModel::rowAt(int row) const {
    if (row < 0 || static_cast<std::size_t>(row) >= shown_.size()) {
        return std::nullopt;
    }
    return predictions_->Rows[shown_[static_cast<std::size_t>(row)]];
}

// Counts the whole table, whatever the filter hides.
std::size_t PredictionsModel::tableRows() const {
    return predictions_ ? predictions_->Rows.size() : 0;
}

int PredictionsModel::rowCount(const QModelIndex& parent) const {
    // A flat table: a cell has no rows beneath it.
    return parent.isValid() ? 0 : static_cast<int>(shown_.size());
}

int PredictionsModel::columnCount(const QModelIndex& parent) const {
    // Without a judge there are no columns. sort and headerData check their column against this
    // count and so stop before they reach for the judge.
    if (parent.isValid() || !predictions_ || !predictions_->Judge) {
        return 0;
    }
    const int shares =
        resultShares_ ? static_cast<int>(predictions_->Judge->DistinctResults().size()) : 0;
    // Two carried columns and shares for three results make 1 + 2 + 6 + 3 = 12.
    return 1 + carried_ + TailCount + shares;
}

// Undoes the layout that columnCount adds up, for a column within that count. With two carried
// columns, column 0 is the row number, 2 the second carried one, 3 has tail 0 and is the
// prediction, and 9 has tail 6 and is the first result share.
PredictionsModel::Column PredictionsModel::columnAt(int column) const {
    if (column == 0) {
        return {ColumnKind::Row};
    }
    if (column <= carried_) {
        return {ColumnKind::Carried, static_cast<std::size_t>(column - 1)};
    }
    const int tail = column - 1 - carried_;
    switch (tail) {
    case Prediction:
        return {ColumnKind::Prediction};
    case Share:
        return {ColumnKind::Share};
    case Status:
        return {ColumnKind::Status};
    case LeftOut:
        return {ColumnKind::LeftOut};
    case Actual:
        return {ColumnKind::Actual};
    case Right:
        return {ColumnKind::Right};
    default:
        return {ColumnKind::ResultShare, static_cast<std::size_t>(tail - TailCount)};
    }
}

// Makes a cell's text in full; shownText does the cutting. Texts that depend on a number use the
// decimal separator handed in with the predictions.
std::string PredictionsModel::cellText(const BayesU::TPredictionRow& row, Column column) const {
    const BayesU::TJudge& judge = *predictions_->Judge;
    const BayesU::TJudgement& judgement = row.Judgement;
    switch (column.Kind) {
    case ColumnKind::Row:
        return std::to_string(row.Row);
    case ColumnKind::Carried:
        return row.Carried[column.Index];
    case ColumnKind::Prediction:
        return BayesU::PredictionText(judge, judgement);
    case ColumnKind::Share:
        return BayesU::PredictionShareText(judgement, decimalSeparator_);
    case ColumnKind::Status:
        return BayesU::StatusText(judgement);
    case ColumnKind::LeftOut:
        return BayesU::LeftOutText(judge, judgement);
    case ColumnKind::Actual:
        return row.ActualText;
    case ColumnKind::Right:
        return BayesU::RightText(judgement);
    case ColumnKind::ResultShare: {
        const BayesU::TShares shares = BayesU::RowShares(judge, judgement);
        const std::size_t result = judge.DistinctResults()[column.Index];
        // The judgement may come with fewer shares than there are results; the cell is then empty.
        return result < shares.Rows.size()
                   ? BayesU::ShareText(shares.Rows[result], decimalSeparator_)
                   : std::string();
    }
    }
    return {};
}

// A text of the file is cut where it lies; only the core's own texts are made whole first.
QString PredictionsModel::shownText(const BayesU::TPredictionRow& row, Column column,
                                    std::size_t most) const {
    switch (column.Kind) {
    case ColumnKind::Carried:
        return FromUtf8Cut(row.Carried[column.Index], most);
    case ColumnKind::Actual:
        return FromUtf8Cut(row.ActualText, most);
    default:
        return FromUtf8Cut(cellText(row, column), most);
    }
}

QVariant PredictionsModel::data(const QModelIndex& index, int role) const {
    // Also checks that the row and column lie within the model, so rowAt below has a row to give.
    if (!checkIndex(index, CheckIndexOption::IndexIsValid)) {
        return {};
    }
    const BayesU::TPredictionRow row = *rowAt(index.row());
    switch (role) {
    case Qt::DisplayRole:
        return shownText(row, columnAt(index.column()), kShownBytes);
    case FullTextRole:
        // Without a limit, for the tooltip of a cell whose text is cut.
        return shownText(row, columnAt(index.column()), std::string_view::npos);
    case PredictionMarkRole:
        return static_cast<int>(MarkOf(row.Judgement));
    default:
        return {};
    }
}

// Needs predictions with a judge, which headerData has made sure of through columnCount.
QString PredictionsModel::headerText(int section, std::size_t most) const {
    const BayesU::TTableLayout& layout = predictions_->Judge->Layout();
    const Column column = columnAt(section);
    switch (column.Kind) {
    case ColumnKind::Row:
        return QStringLiteral("Row");
    case ColumnKind::Carried:
        // Two steps: the column's index picks a place in Carried, and that place names the column
        // of the file.
        return FromUtf8Cut(layout.Columns[layout.Carried[column.Index]], most);
    case ColumnKind::Prediction:
        return QStringLiteral("Prediction");
    case ColumnKind::Share:
        return QStringLiteral("Share");
    case ColumnKind::Status:
        return QStringLiteral("Status");
    case ColumnKind::LeftOut:
        return QStringLiteral("Left out");
    case ColumnKind::Actual:
        return layout.ActualColumn != BayesU::TTableLayout::kNoColumn
                   ? QStringLiteral("Actual (%1)")
                         .arg(FromUtf8Cut(layout.Columns[layout.ActualColumn], most))
                   : QStringLiteral("Actual");
    case ColumnKind::Right:
        return QStringLiteral("Right");
    case ColumnKind::ResultShare: {
        const BayesU::TJudge& judge = *predictions_->Judge;
        const std::size_t result = judge.DistinctResults()[column.Index];
        return QStringLiteral("Share ") +
               FromUtf8Cut(judge.Collection().KnowledgeBase.Results[result].Name.view(), most);
    }
    }
    return {};
}

QVariant PredictionsModel::headerData(int section, Qt::Orientation orientation, int role) const {
    if (orientation != Qt::Horizontal || section < 0 || section >= columnCount()) {
        return {};
    }
    switch (role) {
    case Qt::DisplayRole:
        return headerText(section, kShownBytes);
    case Qt::ToolTipRole:
        return headerText(section, kTipBytes);
    case FullTextRole:
        return headerText(section, std::string_view::npos);
    case ColumnTextsRole:
        // FitColumns asks for these to set a width that suits rows not on screen.
        return widestTexts(columnAt(section));
    default:
        return {};
    }
}

// Over every row of the table, not only those shown: a column keeps its width whatever the
// filter and the order.
QStringList PredictionsModel::widestTexts(Column column) const {
    const BayesU::TPredictionRows& rows = predictions_->Rows;
    QStringList texts;
    // Length(k) of every row, read from the kept rows without making them whole.
    BayesU::TJudgement judgement;
    // Takes a length for each row, cheaply, and builds the text of just the few longest. For a
    // million rows that is four whole rows instead of a million.
    const auto measured = [&](auto length) {
        std::vector<std::size_t> lengths;
        lengths.reserve(rows.size());
        for (std::size_t k = 0; k < rows.size(); ++k) {
            lengths.push_back(length(k));
        }
        for (const std::size_t k : Longest(lengths)) {
            texts << shownText(rows[k], column, kShownBytes);
        }
    };
    switch (column.Kind) {
    case ColumnKind::Row:
        if (!rows.empty()) {
            // The last row has the highest number and so the most digits: 1200 rows are measured
            // by "1200".
            texts << QString::number(static_cast<qulonglong>(rows.size()));
        }
        break;
    case ColumnKind::Share:
        texts << FromUtf8(BayesU::PredictionShareText(Whole(), decimalSeparator_));
        break;
    case ColumnKind::ResultShare:
        // Besides the widest share, the words such a cell can hold in place of a number.
        texts << FromUtf8(BayesU::PredictionShareText(Whole(), decimalSeparator_))
              << QStringLiteral("no cases") << QStringLiteral("no share");
        break;
    case ColumnKind::Right:
        texts << QStringLiteral("right") << QStringLiteral("wrong");
        break;
    case ColumnKind::Carried:
        measured([&](std::size_t k) { return rows.Carried(k, column.Index).size(); });
        break;
    case ColumnKind::Actual:
        measured([&](std::size_t k) { return rows.ActualText(k).size(); });
        break;
    case ColumnKind::Prediction: {
        const BayesU::TResults& results = predictions_->Judge->Collection().KnowledgeBase.Results;
        measured([&](std::size_t k) {
            rows.JudgementOf(k, judgement);
            std::size_t length = 0;
            for (const std::uint32_t r : judgement.Top) {
                // An estimate that serves to rank the rows; the text itself is built later. Two
                // tied results with names of 3 and 2 bytes count as 5 + 4 = 9.
                length += results[r].Name.view().size() + 2;
            }
            return length;
        });
        break;
    }
    case ColumnKind::Status:
        measured([&](std::size_t k) {
            rows.JudgementOf(k, judgement);
            // A row that was not judged counts its reason plus 12, so it outranks the flat 6 of
            // the others even with an empty reason.
            return judgement.Verdict == BayesU::TVerdict::NotJudged ? judgement.Reason.size() + 12
                                                                    : std::size_t{6};
        });
        break;
    case ColumnKind::LeftOut: {
        const BayesU::TValueSets& sets = predictions_->Judge->Collection().Definitions.ValueSets;
        measured([&](std::size_t k) {
            rows.JudgementOf(k, judgement);
            std::size_t length = 0;
            for (const std::uint32_t s : judgement.LeftOut) {
                // Ranked by the same estimate as the predictions; a row that leaves nothing out
                // counts 0.
                length += sets[s].Name.view().size() + 2;
            }
            return length;
        });
        break;
    }
    }
    return texts;
}

Qt::ItemFlags PredictionsModel::flags(const QModelIndex& index) const {
    // Cells can be selected and copied but not edited.
    return index.isValid() ? Qt::ItemIsEnabled | Qt::ItemIsSelectable : Qt::NoItemFlags;
}

} // namespace MainF
