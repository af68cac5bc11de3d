#pragma once

#include "BayesU.h"

#include <QWidget>

class QTableView;

namespace MainF {

class TextRowsModel;

// The Counts page: the counts the scores are made of, the chosen values' rows marked. Enter or
// a double-click on a count asks for the cases behind it.
class CountsPage : public QWidget {
    Q_OBJECT

  public:
    explicit CountsPage(QWidget* parent = nullptr);

    void showCounts(const BayesU::TKnowledgeBase& knowledgeBase, const BayesU::TChosens& chosens);
    void clear();

    QTableView* CountsGrid = nullptr;
    TextRowsModel* CountsData = nullptr;

  signals:
    void casesRequested(const BayesU::TCaseFilter& filter);

  private:
    void requestCases(int row, int column);

    const BayesU::TKnowledgeBase* knowledgeBase_ = nullptr;
    BayesU::TCountsTable table_;
};

} // namespace MainF
