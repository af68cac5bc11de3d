#pragma once

#include "page.h"

#include <memory>

class QAction;
class QComboBox;
class QLabel;
class QListWidget;
class QTableView;

namespace MainF {

class ElidedLabel;
class SharesModel;

// The Shares page: each result's share of the sum of the products, with bars, the top named;
// below, the rated factors of one result in words. Enter or a double-click on a sentence asks
// for the cases behind it.
class SharesPage : public Page {
    Q_OBJECT

  public:
    explicit SharesPage(QWidget* parent = nullptr);

    void Refresh(const PageState& state) override;
    void Clear() override;

    QTableView* SharesGrid = nullptr;
    SharesModel* SharesData = nullptr;
    QAction* SharesCopyMenuItem = nullptr;
    ElidedLabel* VerdictLabel = nullptr;
    QLabel* ExplainLabel = nullptr;
    QComboBox* ResultComboBox = nullptr;
    QListWidget* ExplanationListBox = nullptr;

  private:
    void explainChosenResult();
    void requestCasesOfSentence(int line);

    std::shared_ptr<const BayesU::TLoadedCollection> collection_;
    std::shared_ptr<const BayesU::TScore> score_;
};

} // namespace MainF
