#pragma once

#include "page.h"

#include <memory>

class QAction;
class QTableView;

namespace MainF {

class TextRowsModel;

// The Counts page: the counts the scores are made of, the chosen values' rows marked. Enter or
// a double-click on a count asks for the cases behind it.
class CountsPage : public Page {
    Q_OBJECT

  public:
    explicit CountsPage(QWidget* parent = nullptr);

    void Refresh(const PageState& state) override;
    void Clear() override;

    QTableView* CountsGrid = nullptr;
    TextRowsModel* CountsData = nullptr;
    QAction* CountsCopyMenuItem = nullptr;

  private:
    void requestCases(int row, int column);

    std::shared_ptr<const BayesU::TLoadedCollection> collection_;
    BayesU::TCountsTable table_;
};

} // namespace MainF
