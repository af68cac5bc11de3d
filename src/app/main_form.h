#pragma once

// The program's one window. File > Load Collection reads, checks and counts a collection file
// (BayesU::LoadCheckCount) into one loaded value, Collection, which the window installs: the
// Collection page shows its cases, the Values page its value sets, and Chosens starts at the
// first value of every value set, rated 1. The Values page records a value and a rating per
// value set in Chosens. Entering any page after Values scores the choices once
// (BayesU::ScoreChoices) and refreshes that page from the collection, the choices and the
// score: Calculation, then the pages that explain the score (Shares, Counts, Self-check), and
// Predictions, which judges every row of a table (File > Classify Table). A
// double-click on a factor, a count or a sentence shows the cases behind it on the Collection
// page. The window does no arithmetic itself: every text it shows comes from the core.
//
// The file opened last is followed: File > Reload, and every save of the file, read it again
// and keep the choices of the value sets and values that are still there. A refused reload
// keeps the collection shown and says why in a bar across the top, which offers Reload.
//
// The Model menu's options (the class prior, the smoothing) go into every score; turning one
// on or off refreshes the page shown.
//
// View > Fit Columns widens the two string grids' columns to their texts, from then on and in
// later runs; otherwise they keep their first-start width.
//
// Components and working data are public, like the published fields of a form, so the tests
// can drive and inspect the window as a person would see it.

#include "BayesU.h"
#include "page.h"

#include <QMainWindow>

#include <memory>
#include <optional>
#include <string>
#include <vector>

class QAction;
class QLabel;
class QMenu;
class QMenuBar;
class QTabWidget;

namespace MainF {

class CalculationPage;
class CollectionPage;
class CountsPage;
class FileFollower;
class FileMenu;
class ModelMenu;
class Page;
class PredictionsPage;
class SelfCheckPage;
class SharesPage;
class StaleCollectionBar;
class UserDialogs;
class ValuesPage;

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
    FileMenu* FileMenuItem = nullptr;
    QMenu* ViewMenuItem = nullptr;
    QAction* FitColumnsMenuItem = nullptr;
    ModelMenu* ModelMenuItem = nullptr;
    QAction* HelpMenuItem = nullptr;
    // Beside "?", which shows the program's own about box on a click and has no items.
    QAction* AboutQtMenuItem = nullptr;
    QTabWidget* PageControl = nullptr;
    CollectionPage* CollectionTabSheet = nullptr;
    ValuesPage* ValuesTabSheet = nullptr;
    CalculationPage* CalculationTabSheet = nullptr;
    SharesPage* SharesTabSheet = nullptr;
    CountsPage* CountsTabSheet = nullptr;
    SelfCheckPage* SelfCheckTabSheet = nullptr;
    PredictionsPage* PredictionsTabSheet = nullptr;
    // Says how to begin, in the empty client area, until a collection has loaded.
    QLabel* HintLabel = nullptr;
    // Why the last reload of the followed file was refused, above the pages.
    StaleCollectionBar* StaleCollectionBanner = nullptr;
    FileFollower* CollectionFileFollower = nullptr;

    // Working data: the loaded collection (none while nothing is loaded), the choice per
    // value set, and the score of the choices the page shown was last refreshed with.
    std::shared_ptr<const BayesU::TLoadedCollection> Collection;
    BayesU::TChosens Chosens;
    std::shared_ptr<const BayesU::TScore> Score;
    // While the pages show a judged row: the row (its values are then in Chosens, the person's
    // ratings stay, its score is that of the row), and the person's own choices to go back to.
    // The choices stay offered after the person moves on from the row's values by hand.
    std::shared_ptr<const ShownRow> RowShown;
    std::optional<BayesU::TChosens> OwnChosens;
    // True while a collection that passed the check is loaded.
    bool Loaded() const { return Collection != nullptr; }

    // Shows on the Collection page only the cases behind a count, with the bar that says so.
    void ShowCases(const BayesU::TCaseFilter& filter);

    // Handlers. The connections run each inside RunHandler; calling one directly lets its
    // errors through to the caller.
    void FormCreate();
    void LoadCollectionMenuItemClick();
    void ReloadMenuItemClick();
    void QuitMenuItemClick();
    void CollectionFileFollowerChange();
    void ImportTableMenuItemClick();
    void ClassifyTableMenuItemClick();
    void SavePredictionsMenuItemClick();
    // Shows why a judged row comes to what it does: its values in the choices, its score (the
    // value sets it leaves out counted as rated 0) on the Calculation page; a row that is not
    // judged on the Values page, which says which cell is no value.
    void PredictionsTabSheetRowChosen(const BayesU::TPredictionRow& row);
    // Puts back the person's own choices after a judged row.
    void OwnChoicesClick();
    void ValueTypeListBoxClick();
    void ValueTrackBarChange();
    void RatingTrackBarChange();
    void PageControlChange();
    void FitColumnsMenuItemClick();
    // A Model option turned on or off: the page shown follows at once.
    void ModelMenuItemChange();
    void SmoothingAlphaMenuItemClick();
    void HelpMenuItemClick();
    void AboutQtMenuItemClick();

  protected:
    void closeEvent(QCloseEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dropEvent(QDropEvent* event) override;

  private:
    int Scaled(int pixels) const;
    void CreateComponents();
    void CreateMenus();
    void CreatePages();
    void AddPage(Page* page, const QString& caption);
    void ConnectHandlers();
    void PlaceWindow();

    // Why a file was refused: the message and the detail line under it.
    struct Refusal {
        QString Message;
        QString Detail;
    };
    // Reads, checks and counts a collection file; nothing, and why, when it is refused.
    std::shared_ptr<const BayesU::TLoadedCollection> ReadCollectionFile(const std::string& path,
                                                                        Refusal& refusal);
    void LoadCollectionFile(const QString& fileName);
    void ReloadCollectionFile();
    // The one step that puts a collection in place, for a load and a reload alike; nothing
    // empties the working data.
    void Install(std::shared_ptr<const BayesU::TLoadedCollection> collection,
                 BayesU::TChosens chosens, int selectedValueSet, const std::string& path);
    void ShowCollectionPageIfLoaded();
    void ShowPagesIfLoaded();
    void ShowReloadRefusal(const Refusal& refusal);
    void SetCaption(const QString& caption);
    // The value set the Values page acts on, unless the list and the choices disagree.
    std::optional<std::size_t> SelectedValueSet() const;
    void ShowMeaning(std::size_t valueSet, int valueIndex);
    // The person changed a choice by hand: the choices are no longer a row's.
    void LeaveShownRow();
    void EnableSavePredictions();
    void Run(void (TMainForm::*handler)());

    // The pages refreshed from the working data, in the order of their tabs.
    std::vector<Page*> pages_;
    std::unique_ptr<UserDialogs> ownDialogs_;
    UserDialogs* dialogs_;
    bool everLoaded_ = false;
};

} // namespace MainF
