#pragma once

// The grid of a judged table: a row per table row (its number, the carried columns, the
// prediction, its share, the status, the value sets the row leaves out, the actual result and
// whether the prediction is right, then, when asked for, every result's share), every text
// from the core. A filter shows only the rows of one kind, or those of one cell of the
// confusion table; the rows shown may be sorted by any column. The model keeps the table's rows
// and the numbers of those shown, in the order shown.

#include "BayesU.h"

#include <QAbstractTableModel>

#include <cstddef>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace MainF {

enum class PredictionFilter { All, Wrong, Ties, None, NotJudged, ConfusionCell };

// Whether a judged row is one the filter shows (ConfusionCell: see PredictionsModel).
bool ShownBy(PredictionFilter filter, const BayesU::TJudgement& judgement);

// How a row stands against its actual result, for its colour.
enum class PredictionMark { Unknown, Right, Wrong };
PredictionMark MarkOf(const BayesU::TJudgement& judgement);

// The model answers it with a PredictionMark as an int.
inline constexpr int PredictionMarkRole = Qt::UserRole + 102;

class PredictionsModel : public QAbstractTableModel {
    Q_OBJECT

  public:
    explicit PredictionsModel(QObject* parent = nullptr);

    // Shows the rows of predictions (none: an empty grid) through the filter and in the order
    // set last; a filter on a confusion cell goes, since the cell was another table's.
    void setPredictions(std::shared_ptr<const BayesU::TPredictions> predictions,
                        const QString& decimalSeparator);
    const std::shared_ptr<const BayesU::TPredictions>& predictions() const { return predictions_; }
    void setFilter(PredictionFilter filter);
    // Only the rows in one cell of the confusion table.
    void setConfusionFilter(const BayesU::TConfusionPlace& cell);
    PredictionFilter filter() const { return filter_; }
    // A column per result (each text once) with the row's share of it, after the others.
    void setResultShares(bool shown);
    bool resultShares() const { return resultShares_; }

    // The table's row shown at a grid row, made whole.
    std::optional<BayesU::TPredictionRow> rowAt(int row) const;
    // The rows shown, and the rows of the table.
    std::size_t shownRows() const { return shown_.size(); }
    std::size_t tableRows() const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    // Display: the text, cut where it could outgrow any screen; FullTextRole: the whole text.
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    // Horizontally also ColumnTextsRole: the column's widest texts, for fitting it.
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // Stable, so that rows of one key keep the order they had.
    void sort(int column, Qt::SortOrder order = Qt::AscendingOrder) override;

  private:
    enum class ColumnKind {
        Row,
        Carried,
        Prediction,
        Share,
        Status,
        LeftOut,
        Actual,
        Right,
        ResultShare
    };
    struct Column {
        ColumnKind Kind;
        std::size_t Index = 0; // Carried: which; ResultShare: which distinct result
    };
    Column columnAt(int column) const;
    std::string cellText(const BayesU::TPredictionRow& row, Column column) const;
    QString shownText(const BayesU::TPredictionRow& row, Column column, std::size_t most) const;
    QString headerText(int section, std::size_t most) const;
    QStringList widestTexts(Column column) const;
    void pickShown();
    void applySort();
    void reset(const std::function<void()>& change);

    std::shared_ptr<const BayesU::TPredictions> predictions_;
    std::string decimalSeparator_ = ".";
    PredictionFilter filter_ = PredictionFilter::All;
    BayesU::TConfusionPlace cell_;
    bool resultShares_ = false;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
    // Indexes into predictions_->Rows: four bytes a row of a grid whose rows an int counts.
    std::vector<std::uint32_t> shown_;
    int carried_ = 0;
};

} // namespace MainF
