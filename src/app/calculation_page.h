#pragma once

#include "page.h"

#include <cstddef>
#include <memory>
#include <vector>

class QAction;
class QPushButton;
class QTableView;

namespace MainF {

class CalculationGridDelegate;
class ElidedLabel;
class CalculationGridModel;
class GridColumns;

// The Calculation page: for every result the rated factors "rating * count / cases" and their
// product, a factor of 0 marked yellow. Enter or a double-click on a factor asks for the cases
// behind it; on a result or a product, for the cases of that result. While a judged row is
// shown, a line above the grid says which row and what it comes to, with the way back to the
// person's own choices; a row that is not judged has no score to show.
class CalculationPage : public Page {
    Q_OBJECT

  public:
    CalculationPage(int rowHeight, int columnWidth, QWidget* parent = nullptr);

    void Refresh(const PageState& state) override;
    void Clear() override;

    QTableView* CalculationStringGrid = nullptr;
    CalculationGridModel* CalculationGridData = nullptr;
    CalculationGridDelegate* CalculationGridPainter = nullptr;
    // Ctrl+C and the grid's context menu.
    QAction* CalculationCopyMenuItem = nullptr;
    GridColumns* CalculationColumns = nullptr;
    // The judged row shown, and the way back to the person's own choices.
    QWidget* RowBar = nullptr;
    ElidedLabel* RowLabel = nullptr;
    QPushButton* OwnChoicesButton = nullptr;

  private:
    void requestCasesOfCell(int column, int row);

    std::shared_ptr<const BayesU::TLoadedCollection> collection_;
    // The rated value sets, one per factor column, and the choices of the table shown.
    std::vector<std::size_t> columns_;
    std::size_t firstFactor_ = 1; // the column of columns_[0], after the result's and the prior's
    BayesU::TChosens chosens_;
};

} // namespace MainF
