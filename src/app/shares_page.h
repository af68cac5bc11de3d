#pragma once

#include "BayesU.h"

#include <QWidget>

#include <vector>

class QComboBox;
class QLabel;
class QListWidget;
class QTableView;

namespace MainF {

class SharesModel;

// The Shares page: each result's share of the sum of the products, with bars, the top named;
// below, the rated factors of one result in words. Enter or a double-click on a sentence asks
// for the cases behind it.
class SharesPage : public QWidget {
    Q_OBJECT

  public:
    explicit SharesPage(QWidget* parent = nullptr);

    // Recomputes everything for the choices; the data must stay until the next call.
    void showScores(const BayesU::TKnowledgeBase& knowledgeBase,
                    const BayesU::TValueCollection& collection, const BayesU::TChosens& chosens,
                    const QString& decimalSeparator);
    void clear();

    QTableView* SharesGrid = nullptr;
    SharesModel* SharesData = nullptr;
    QLabel* VerdictLabel = nullptr;
    QLabel* ExplainLabel = nullptr;
    QComboBox* ResultComboBox = nullptr;
    QListWidget* ExplanationListBox = nullptr;

  signals:
    void casesRequested(const BayesU::TCaseFilter& filter);

  private:
    void explainChosenResult();
    void requestCasesOfSentence(int line);

    const BayesU::TKnowledgeBase* knowledgeBase_ = nullptr;
    BayesU::TChosens chosens_;
    BayesU::TScoreTable table_;
    std::vector<BayesU::TFactorExplanation> factors_;
    QString decimalSeparator_;
};

} // namespace MainF
