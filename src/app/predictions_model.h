#pragma once

// The grid of a judged table: a row per table row (its number, the carried columns, the
// prediction, its share, the status, the value sets the row leaves out, the actual result and
// whether the prediction is right), every text from the core. A filter shows only the rows of
// one kind; the model keeps the table's rows and the numbers of those shown.

#include "BayesU.h"

#include <QAbstractTableModel>

#include <memory>
#include <vector>

namespace MainF {

enum class PredictionFilter { All, Wrong, Ties, None, NotJudged };

// Whether a judged row is one the filter shows.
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

    // Shows the rows of predictions (none: an empty grid) through the filter set last.
    void setPredictions(std::shared_ptr<const BayesU::TPredictions> predictions,
                        const QString& decimalSeparator);
    void setFilter(PredictionFilter filter);
    PredictionFilter filter() const { return filter_; }

    // The table's row shown at a grid row.
    const BayesU::TPredictionRow* rowAt(int row) const;

    int rowCount(const QModelIndex& parent = {}) const override;
    int columnCount(const QModelIndex& parent = {}) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;

  private:
    QString cellText(const BayesU::TPredictionRow& row, int column) const;
    void pickShown();

    std::shared_ptr<const BayesU::TPredictions> predictions_;
    std::string decimalSeparator_ = ".";
    PredictionFilter filter_ = PredictionFilter::All;
    std::vector<std::size_t> shown_; // indexes into predictions_->Rows
    int carried_ = 0;
};

} // namespace MainF
