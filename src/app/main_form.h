#pragma once

// The program's one window. File > Load Collection reads, checks and counts a collection file
// (BayesU) into the working data below and fills the Collection page and the value-set list;
// the Values page records a value and a rating per value set in Chosens; entering the
// Calculation page turns Chosens into Assigns, gathers ResultLists and shows the score table.
// The window does no arithmetic itself: every text in the grids comes from the core.
// After Calculation come the pages that explain the score (main_form_explain.cpp): Shares,
// Counts and Self-check; a double-click on a factor, a count or a sentence shows the cases
// behind it on the Collection page.
//
// The file opened last is followed: File > Reload, and every save of the file, read it again
// and keep the choices of the value sets and values that are still there. A refused reload
// keeps the collection shown and says why in the status line.
//
// Components and working data are public, like the published fields of a form, so the tests
// can drive and inspect the window as a person would see it.

#include "BayesU.h"
#include "value_type_list.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QSlider;
class QTabWidget;
class QTableView;

namespace MainF {

class CalculationGridDelegate;
class CalculationGridModel;
class CaseFilterModel;
class CollectionFilterBar;
class CollectionGridDelegate;
class CollectionGridModel;
class CountsPage;
class FileFollower;
class SelfCheckPage;
class SharesPage;
class UserDialogs;

class TMainForm : public QMainWindow {
    Q_OBJECT

  public:
    // Without dialogs the window asks and tells through the platform's own dialogs.
    explicit TMainForm(UserDialogs* dialogs = nullptr, QWidget* parent = nullptr);
    ~TMainForm() override;

    // Loads a file as if the person had chosen it in the open-file dialog.
    void OpenCollection(const QString& fileName);

    // Components, in declaration order.
    QMenuBar* MainMenu = nullptr;
    QMenu* FileMenuItem = nullptr;
    QAction* LoadCollectionMenuItem = nullptr;
    QMenu* OpenRecentMenuItem = nullptr;
    QMenu* ExamplesMenuItem = nullptr;
    QAction* ReloadMenuItem = nullptr;
    QAction* QuitMenuItem = nullptr;
    QAction* ImportTableMenuItem = nullptr;
    QAction* HelpMenuItem = nullptr;
    QTabWidget* PageControl = nullptr;
    QWidget* CollectionTabSheet = nullptr;
    QTableView* CollectionStringGrid = nullptr;
    QWidget* ValuesTabSheet = nullptr;
    ValueTypeList* ValueTypeListBox = nullptr;
    QLabel* ValueTypeLabel = nullptr;
    QSlider* ValueTrackBar = nullptr;
    QLabel* MeaningLabel = nullptr;
    QLabel* ValueLabel = nullptr;
    QLabel* RatingLabel = nullptr;
    QSlider* RatingTrackBar = nullptr;
    QLabel* Null = nullptr;
    QLabel* Eins = nullptr;
    QLabel* Zwei = nullptr;
    QWidget* CalculationTabSheet = nullptr;
    QTableView* CalculationStringGrid = nullptr;
    CollectionGridModel* CollectionGridData = nullptr;
    CalculationGridModel* CalculationGridData = nullptr;
    CollectionGridDelegate* CollectionGridPainter = nullptr;
    CalculationGridDelegate* CalculationGridPainter = nullptr;
    // Ctrl+C and the grids' context menus.
    QAction* CollectionCopyMenuItem = nullptr;
    QAction* CalculationCopyMenuItem = nullptr;
    // Says how to begin, in the empty client area, until a collection has loaded.
    QLabel* HintLabel = nullptr;
    // Why the last reload of the followed file was refused.
    QLabel* StatusLabel = nullptr;
    FileFollower* CollectionFileFollower = nullptr;
    // The pages that explain the score, after Calculation, and the line above the Collection
    // grid while it shows only the cases behind a number.
    SharesPage* SharesTabSheet = nullptr;
    CountsPage* CountsTabSheet = nullptr;
    SelfCheckPage* SelfCheckTabSheet = nullptr;
    CollectionFilterBar* CollectionFilter = nullptr;
    CaseFilterModel* CollectionFilterData = nullptr;

    // Working data.
    BayesU::TValueAssigns Assigns;
    BayesU::TChosens Chosens;
    // Value sets and results; the cases stay in Cases, compact, and the grid reads them there.
    BayesU::TValueCollection Collection;
    BayesU::TCompactCollection Cases;
    BayesU::TKnowledgeBase KnowledgeBase;
    bool Loaded = false;
    BayesU::TResultLists ResultLists;
    // The cases as numbers, made once per successful load; the self-check shares them.
    std::shared_ptr<const BayesU::TCaseCodes> CaseCodes;

    // Shows on the Collection page only the cases behind a count, with the bar that says so.
    void ShowCases(const BayesU::TCaseFilter& filter);
    void ShowAllCases();

    // Handlers. The connections run each inside RunHandler; calling one directly lets its
    // errors through to the caller.
    void FormCreate();
    void LoadCollectionMenuItemClick();
    void ReloadMenuItemClick();
    void QuitMenuItemClick();
    void CollectionFileFollowerChange();
    void ImportTableMenuItemClick();
    void ValueTypeListBoxClick();
    void ValueTrackBarChange();
    void RatingTrackBarChange();
    void PageControlChange();
    void CollectionStringGridDrawCell(QPainter* painter, int column, int row, const QRect& rect);
    void CalculationStringGridDrawCell(QPainter* painter, int column, int row, const QRect& rect);
    void CollectionCopyMenuItemClick();
    void CalculationCopyMenuItemClick();
    void HelpMenuItemClick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    int Scaled(int pixels) const;
    void CreateComponents();
    void CreateFileMenu();
    void CreateValuesPage();
    void CreateExplainingPages();
    void ConnectExplainingPages();
    void ShowCasesOfCalculationCell(int column, int row);
    void ExplainCalculationCells();
    void ConnectHandlers();
    void PlaceWindow();
    void FillRecentMenu();

    // Why a file was refused: the message and the detail line under it.
    struct Refusal {
        QString Message;
        QString Detail;
    };
    // The one place that reads, checks and counts a collection file, and numbers its cases.
    bool ReadCollectionFile(const std::string& path, BayesU::TCompactCollection& cases,
                            BayesU::TValueCollection& collection,
                            BayesU::TKnowledgeBase& knowledgeBase,
                            std::shared_ptr<const BayesU::TCaseCodes>& caseCodes, Refusal& refusal);
    void LoadCollectionFile(const QString& fileName);
    void ReloadCollectionFile();
    void EmptyWorkingData();
    void FillPages(const std::string& path, int selectedValueSet);
    void ShowCollectionPageIfLoaded();
    void ShowPagesIfLoaded();
    void ShowReloadRefusal(const Refusal& refusal);
    void SetCaption(const QString& caption);
    // The value set the Values page acts on, unless the list and the choices disagree.
    std::optional<std::size_t> SelectedValueSet() const;
    void ShowMeaning(std::size_t valueSet, int valueIndex);
    void Run(void (TMainForm::*handler)());

    // The rated value sets and the choices of the last calculation, for its cells' cases.
    std::vector<std::size_t> calculationColumns_;
    BayesU::TChosens calculationChosens_;
    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs* dialogs_;
    bool everLoaded_ = false;
};

} // namespace MainF
