#pragma once

#include "BayesU.h"
#include "text_rows_model.h"

#include <optional>
#include <string_view>
#include <vector>

namespace MainF {

// A count cell answers it with its count's share of the largest count (0 to 1), for its shade.
inline constexpr int ConfusionShadeRole = Qt::UserRole + 103;

// The confusion table of a judged table as its texts, each count cell with the shade of its
// count and the place in the table it stands for, so that a double-click can show its rows.
class ConfusionModel : public TextRowsModel {
    Q_OBJECT

  public:
    explicit ConfusionModel(QObject* parent = nullptr);

    // Nothing empties the table.
    void setConfusion(const BayesU::TSelfCheck* confusion,
                      const BayesU::TKnowledgeBase* knowledgeBase, std::string_view groupSeparator);
    // The cell of the confusion table a count of the grid stands for; nothing for the result
    // names.
    std::optional<BayesU::TConfusionPlace> placeAt(const QModelIndex& index) const;

    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

  private:
    bool byCells_ = false; // a row per cell that holds cases, for many results
    std::vector<BayesU::TConfusionCell> cells_;
    std::size_t columns_ = 0;
    std::size_t most_ = 0; // the largest count
};

} // namespace MainF
