#include "main_form.h"

#include "about_text.h"

#include "TableImport.h"
#include "calculation_page.h"
#include "collection_page.h"
#include "counts_page.h"
#include "file_follower.h"
#include "file_menu.h"
#include "grid_copy.h"
#include "grid_view.h"
#include "handler_guard.h"
#include "import_command.h"
#include "model_menu.h"
#include "predictions_file.h"
#include "predictions_page.h"
#include "self_check_page.h"
#include "shares_page.h"
#include "stale_collection_bar.h"
#include "startup.h"
#include "text_conversion.h"
#include "user_dialogs.h"
#include "value_type_list.h"
#include "values_page.h"
#include "window_settings.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QPushButton>
#include <QScreen>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <algorithm>
#include <new>
#include <utility>

namespace MainF {

namespace {

// The one local file a drag carries, or an empty text when it carries anything else. A
// folder's address may end in "/", which would leave its name empty in a message.
QString DraggedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) {
        return {};
    }
    QString file = urls.first().toLocalFile();
    while (file.size() > 1 && file.endsWith(QLatin1Char('/'))) {
        file.chop(1);
    }
    return file;
}

// A file name as the file system spells it, which need not be UTF-8, for a message.
QString FromFileName(const std::string& name) {
    return QFile::decodeName(name.c_str());
}

// How long a followed file must stay quiet before it is read again.
constexpr int FollowQuietMilliseconds = 300;

} // namespace

TMainForm::TMainForm(UserDialogs* dialogs, QWidget* parent)
    : QMainWindow(parent), dialogs_(dialogs) {
    if (dialogs_ == nullptr) {
        ownDialogs_ = std::make_unique<QtUserDialogs>(this);
        dialogs_ = ownDialogs_.get();
    }
    SetCaption(ApplicationTitle());
    setAcceptDrops(true);
    CreateComponents();
    ConnectHandlers();
    PlaceWindow();
    FormCreate();
}

TMainForm::~TMainForm() = default;

int TMainForm::Scaled(int pixels) const {
    return qRound(pixels * logicalDpiX() / 96.0);
}

void TMainForm::CreateComponents() {
    // The layout was drawn for an 8-point sans-serif face 11 pixels high.
    QFont formFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    formFont.setPixelSize(Scaled(11));
    setFont(formFont);

    CreateMenus();

    // The client area stays the form's colour while the pages are hidden. The pages are in
    // the window from the start, so labels measure their texts in the window's font.
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    StaleCollectionBanner = new StaleCollectionBar;
    layout->addWidget(StaleCollectionBanner);
    PageControl = new QTabWidget;
    layout->addWidget(PageControl);
    HintLabel = new QLabel(
        QStringLiteral("Load a collection with File \u25B8 Load Collection (Ctrl+L), or drop a "
                       "file here"));
    HintLabel->setAlignment(Qt::AlignCenter);
    HintLabel->setWordWrap(true);
    HintLabel->setTextFormat(Qt::PlainText);
    HintLabel->setForegroundRole(QPalette::PlaceholderText);
    layout->addWidget(HintLabel);
    setCentralWidget(client);
    CollectionFileFollower = new FileFollower(FollowQuietMilliseconds, this);
    CreatePages();
}

void TMainForm::CreateMenus() {
    MainMenu = menuBar();
    FileMenuItem = new FileMenu(this);
    MainMenu->addMenu(FileMenuItem);
    ViewMenuItem = MainMenu->addMenu(QStringLiteral("Vie&w"));
    FitColumnsMenuItem = ViewMenuItem->addAction(QStringLiteral("&Fit Columns"));
    FitColumnsMenuItem->setCheckable(true);
    FitColumnsMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F));
    ModelMenuItem = new ModelMenu(this);
    MainMenu->addMenu(ModelMenuItem);
    HelpMenuItem = new QAction(QStringLiteral("&?"), this);
    MainMenu->addAction(HelpMenuItem);
    AboutQtMenuItem = new QAction(QStringLiteral("About &Qt"), this);
    MainMenu->addAction(AboutQtMenuItem);
}

void TMainForm::CreatePages() {
    const int rowHeight = Scaled(24);
    const int columnWidth = Scaled(100);
    QFont gridFont = font();
    gridFont.setPixelSize(Scaled(16));
    CollectionTabSheet = new CollectionPage(gridFont, rowHeight, columnWidth);
    PageControl->addTab(CollectionTabSheet, QStringLiteral("&Collection"));
    ValuesTabSheet = new ValuesPage(PageControl);
    PageControl->addTab(ValuesTabSheet, QStringLiteral("&Values"));
    CalculationTabSheet = new CalculationPage(rowHeight, columnWidth);
    AddPage(CalculationTabSheet, QStringLiteral("C&alculation"));
    // The pages that explain the score.
    SharesTabSheet = new SharesPage;
    AddPage(SharesTabSheet, QStringLiteral("&Shares"));
    CountsTabSheet = new CountsPage;
    AddPage(CountsTabSheet, QStringLiteral("C&ounts"));
    SelfCheckTabSheet = new SelfCheckPage;
    AddPage(SelfCheckTabSheet, QStringLiteral("Self-chec&k"));
    PredictionsTabSheet = new PredictionsPage;
    AddPage(PredictionsTabSheet, QStringLiteral("&Predictions"));

    const bool fit = ReadFitColumns();
    FitColumnsMenuItem->setChecked(fit);
    CollectionTabSheet->CollectionColumns->setFitting(fit);
    CalculationTabSheet->CalculationColumns->setFitting(fit);
    // Where a person looks for it when a text is cut: the header of the grid.
    for (QTableView* grid :
         {CollectionTabSheet->CollectionStringGrid, CalculationTabSheet->CalculationStringGrid}) {
        grid->horizontalHeader()->addAction(FitColumnsMenuItem);
        grid->horizontalHeader()->setContextMenuPolicy(Qt::ActionsContextMenu);
    }
}

// A page after Values: refreshed when entered, emptied when a collection comes or goes, and
// its cases shown on the Collection page when it asks for them.
void TMainForm::AddPage(Page* page, const QString& caption) {
    PageControl->addTab(page, caption);
    pages_.push_back(page);
    connect(page, &Page::casesRequested, this,
            [this](const BayesU::TCaseFilter& filter) { ShowCases(filter); });
}

void TMainForm::ConnectHandlers() {
    const auto runWithPagesShown = [this](void (TMainForm::*handler)()) {
        return [this, handler] {
            RunHandler(
                *dialogs_, [this, handler] { (this->*handler)(); },
                [this] { ShowPagesIfLoaded(); });
        };
    };
    const auto run = [this](void (TMainForm::*handler)()) {
        return [this, handler] { Run(handler); };
    };
    connect(FileMenuItem->LoadCollectionMenuItem, &QAction::triggered, this,
            runWithPagesShown(&TMainForm::LoadCollectionMenuItemClick));
    connect(FileMenuItem->ImportTableMenuItem, &QAction::triggered, this,
            runWithPagesShown(&TMainForm::ImportTableMenuItemClick));
    connect(FileMenuItem->ClassifyTableMenuItem, &QAction::triggered, this,
            run(&TMainForm::ClassifyTableMenuItemClick));
    connect(PredictionsTabSheet, &PredictionsPage::classifyRequested, this,
            run(&TMainForm::ClassifyTableMenuItemClick));
    connect(PredictionsTabSheet, &PredictionsPage::rowChosen, this,
            [this](const BayesU::TPredictionRow& row) {
                RunHandler(*dialogs_, [this, &row] { PredictionsTabSheetRowChosen(row); });
            });
    connect(PredictionsTabSheet, &PredictionsPage::finished, this,
            [this] { EnableSavePredictions(); });
    connect(FileMenuItem->SavePredictionsMenuItem, &QAction::triggered, this,
            run(&TMainForm::SavePredictionsMenuItemClick));
    connect(CalculationTabSheet, &Page::ownChoicesRequested, this,
            run(&TMainForm::OwnChoicesClick));
    connect(ValuesTabSheet->OwnChoicesButton, &QPushButton::clicked, this,
            run(&TMainForm::OwnChoicesClick));
    connect(FileMenuItem->ReloadMenuItem, &QAction::triggered, this,
            run(&TMainForm::ReloadMenuItemClick));
    connect(FileMenuItem->QuitMenuItem, &QAction::triggered, this,
            run(&TMainForm::QuitMenuItemClick));
    connect(FileMenuItem, &FileMenu::openRequested, this,
            [this](const QString& fileName) { OpenCollection(fileName); });
    connect(CollectionFileFollower, &FileFollower::Changed, this,
            run(&TMainForm::CollectionFileFollowerChange));
    connect(StaleCollectionBanner, &StaleCollectionBar::reloadRequested, this,
            run(&TMainForm::ReloadMenuItemClick));
    connect(FitColumnsMenuItem, &QAction::triggered, this,
            run(&TMainForm::FitColumnsMenuItemClick));
    connect(ModelMenuItem, &ModelMenu::changed, this, run(&TMainForm::ModelMenuItemChange));
    connect(ModelMenuItem->SmoothingAlphaMenuItem, &QAction::triggered, this,
            run(&TMainForm::SmoothingAlphaMenuItemClick));
    connect(HelpMenuItem, &QAction::triggered, this, run(&TMainForm::HelpMenuItemClick));
    connect(AboutQtMenuItem, &QAction::triggered, this, run(&TMainForm::AboutQtMenuItemClick));
    // The program selects with signals blocked, so these run for the person's changes only.
    connect(PageControl, &QTabWidget::currentChanged, this, run(&TMainForm::PageControlChange));
    connect(ValuesTabSheet->ValueTypeListBox, &QListWidget::currentRowChanged, this,
            run(&TMainForm::ValueTypeListBoxClick));
    // Track bars report every change of position, also the program's.
    connect(ValuesTabSheet->ValueTrackBar, &QSlider::valueChanged, this,
            run(&TMainForm::ValueTrackBarChange));
    connect(ValuesTabSheet->RatingTrackBar, &QSlider::valueChanged, this,
            run(&TMainForm::RatingTrackBarChange));
    // Only a move of the person's own says that the choices no longer come from a table's row.
    for (QSlider* trackBar : {ValuesTabSheet->ValueTrackBar, ValuesTabSheet->RatingTrackBar}) {
        connect(trackBar, &QSlider::actionTriggered, this, [this] { LeaveShownRow(); });
    }
    // Copy acts on the grid's selected cells, in every grid of every page that offers it.
    for (QTableView* grid : PageControl->findChildren<QTableView*>()) {
        if (QAction* copy = CopyMenuItemOf(*grid)) {
            connect(copy, &QAction::triggered, this, [this, grid] {
                RunHandler(*dialogs_, [grid] {
                    QGuiApplication::clipboard()->setMimeData(CellsMimeData(SelectedCells(*grid)));
                });
            });
        }
    }
}

void TMainForm::Run(void (TMainForm::*handler)()) {
    RunHandler(*dialogs_, [this, handler] { (this->*handler)(); });
}

void TMainForm::PlaceWindow() {
    if (restoreGeometry(ReadWindowGeometry())) {
        return;
    }
    const QSize clientSize(Scaled(589), Scaled(228) + MainMenu->sizeHint().height());
    const QScreen* where = screen();
    if (where == nullptr) {
        resize(clientSize);
        return;
    }
    setGeometry(QStyle::alignedRect(Qt::LeftToRight, Qt::AlignCenter, clientSize,
                                    where->availableGeometry()));
}

void TMainForm::FormCreate() {
    ShowCollectionPageIfLoaded();
}

void TMainForm::OpenCollection(const QString& fileName) {
    dialogs_->rememberCollectionFile(fileName);
    RunHandler(
        *dialogs_, [this, &fileName] { LoadCollectionFile(fileName); },
        [this] { ShowPagesIfLoaded(); });
}

void TMainForm::LoadCollectionMenuItemClick() {
    const std::optional<QString> fileName = dialogs_->askCollectionFile();
    if (!fileName) {
        return;
    }
    LoadCollectionFile(*fileName);
}

std::shared_ptr<const BayesU::TLoadedCollection>
TMainForm::ReadCollectionFile(const std::string& path, Refusal& refusal) {
    BayesU::TLoadResult load;
    try {
        load = BayesU::LoadCheckCount(path);
    } catch (const std::bad_alloc&) {
        // The message says which file did not fit, not the allocator's name for it.
        refusal.Message = FromUtf8(BayesU::QuotedText(BayesU::FileNamePart(path)) +
                                   " could not be loaded: not enough memory.");
        refusal.Detail.clear();
        return nullptr;
    }
    switch (load.Outcome) {
    case BayesU::TLoadOutcome::NotCorrectFile:
        refusal.Message = FromUtf8(BayesU::NotCorrectCollectionMessage(path));
        break;
    case BayesU::TLoadOutcome::NotSemanticallyCorrect:
        refusal.Message = FromUtf8(BayesU::NotSemanticallyCorrectMessage(path));
        break;
    case BayesU::TLoadOutcome::Loaded:
        return std::move(load.Collection);
    }
    refusal.Detail = FromFileName(BayesU::FormatProblem(BayesU::FileNamePart(path), load.Problem));
    return nullptr;
}

void TMainForm::ImportTableMenuItemClick() {
    // The saved collection is loaded like any other file, so reloading it works as well.
    if (const std::optional<QString> fileName = ImportTable(*dialogs_)) {
        dialogs_->rememberCollectionFile(*fileName);
        LoadCollectionFile(*fileName);
    }
}

void TMainForm::ClassifyTableMenuItemClick() {
    if (!Collection) {
        return;
    }
    const QString followed = CollectionFileFollower->FileName();
    const std::optional<QString> fileName = dialogs_->askTableToClassify(
        followed.isEmpty() ? QString() : QFileInfo(followed).absolutePath());
    if (!fileName) {
        return;
    }
    PredictionsTabSheet->setTable(*fileName);
    EnableSavePredictions();
    {
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(PredictionsTabSheet);
    }
    PageControlChange();
}

namespace {

bool SameRatings(const BayesU::TChosens& a, const BayesU::TChosens& b) {
    return std::equal(
        a.begin(), a.end(), b.begin(), b.end(),
        [](const BayesU::TChosen& x, const BayesU::TChosen& y) { return x.Rating == y.Rating; });
}

// "; temperature left out: not in the row", or nothing.
QString LeftOutClause(const BayesU::TJudge& judge, const BayesU::TJudgement& judgement) {
    if (judgement.LeftOut.empty()) {
        return {};
    }
    return QStringLiteral("; ") + FromUtf8Cut(BayesU::LeftOutText(judge, judgement)) +
           QStringLiteral(" left out: not in the row");
}

// What a judged row comes to, on one line: "Row 6 of days.csv: no (63.3 %); temperature left
// out: not in the row".
QString RowWhy(const BayesU::TJudge& judge, const BayesU::TPredictionRow& row, const QString& table,
               const QString& decimalSeparator) {
    const BayesU::TJudgement& judgement = row.Judgement;
    const QString which = QStringLiteral("Row %1 of %2").arg(row.Row).arg(table);
    const QString share =
        FromUtf8(BayesU::PredictionShareText(judgement, decimalSeparator.toStdString()));
    const QString prediction = FromUtf8Cut(BayesU::PredictionText(judge, judgement));
    switch (judgement.Verdict) {
    case BayesU::TVerdict::Top:
        return which + QStringLiteral(": %1 (%2)").arg(prediction, share) +
               LeftOutClause(judge, judgement);
    case BayesU::TVerdict::Tie:
        return which + QStringLiteral(": a tie of %1 (%2 each)").arg(prediction, share) +
               LeftOutClause(judge, judgement);
    case BayesU::TVerdict::None:
        return which + QStringLiteral(": no result fits, every product is 0") +
               LeftOutClause(judge, judgement);
    case BayesU::TVerdict::NotJudged:
        break;
    }
    return which + QStringLiteral(" is not judged: ") + FromUtf8Cut(judgement.Reason);
}

} // namespace

void TMainForm::PredictionsTabSheetRowChosen(const BayesU::TPredictionRow& row) {
    // The row's values are indexes into the value sets of the collection it was judged with,
    // and its score is that of the ratings it was judged with: rows shown while the table is
    // judged again for other ratings have no why of theirs to show.
    const std::shared_ptr<const BayesU::TPredictions>& predictions =
        PredictionsTabSheet->predictions();
    if (!Collection || !predictions || !predictions->Judge ||
        &predictions->Judge->Collection() != Collection.get() ||
        !SameRatings(predictions->Judge->Chosens(), Chosens) ||
        predictions->Judge->Options().Score != ModelMenuItem->options()) {
        return;
    }
    const BayesU::TJudge& judge = *predictions->Judge;
    if (!OwnChosens) {
        OwnChosens = Chosens;
    }
    const QString table = ShownOnOneLine(Cut(QFileInfo(PredictionsTabSheet->table()).fileName()));
    auto shown = std::make_shared<ShownRow>();
    shown->Table = table;
    shown->Row = row.Row;
    shown->Judged = row.Judgement.Verdict != BayesU::TVerdict::NotJudged;
    shown->Scored = BayesU::RowChosens(judge, row.Judgement, *OwnChosens);
    shown->Why = ShownOnOneLine(RowWhy(judge, row, table, QLocale().decimalPoint()));
    for (std::size_t s = 0; s < Chosens.size() && s < shown->Scored.size(); ++s) {
        Chosens[s].ValueIndex = shown->Scored[s].ValueIndex;
    }
    RowShown = shown;
    ValueTypeListBoxClick();
    ValuesTabSheet->ShowChoicesSource(
        shown->Judged
            ? ShownOnOneLine(QStringLiteral("Values of row %1 of %2").arg(row.Row).arg(table) +
                             LeftOutClause(judge, row.Judgement))
            : shown->Why,
        true);
    QWidget* page = shown->Judged ? static_cast<QWidget*>(CalculationTabSheet) : ValuesTabSheet;
    {
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(page);
    }
    PageControlChange();
    if (shown->Judged) {
        CalculationTabSheet->CalculationStringGrid->setFocus();
    } else {
        ValuesTabSheet->ValueTypeListBox->setFocus();
    }
}

void TMainForm::LeaveShownRow() {
    if (!RowShown) {
        return;
    }
    const QString source = QStringLiteral("Changed from the values of row %1 of %2")
                               .arg(RowShown->Row)
                               .arg(RowShown->Table);
    RowShown.reset();
    ValuesTabSheet->ShowChoicesSource(source, OwnChosens.has_value());
}

void TMainForm::OwnChoicesClick() {
    if (!OwnChosens) {
        return;
    }
    Chosens = std::move(*OwnChosens);
    OwnChosens.reset();
    RowShown.reset();
    ValueTypeListBoxClick();
    ValuesTabSheet->ShowChoicesSource({});
    PageControlChange();
}

void TMainForm::EnableSavePredictions() {
    const std::shared_ptr<const BayesU::TPredictions>& predictions =
        PredictionsTabSheet->predictions();
    FileMenuItem->SavePredictionsMenuItem->setEnabled(predictions && predictions->Judge);
}

void TMainForm::SavePredictionsMenuItemClick() {
    // The rows shown, whatever happens to the page while they are written.
    const std::shared_ptr<const BayesU::TPredictions> predictions =
        PredictionsTabSheet->predictions();
    if (!predictions || !predictions->Judge) {
        return;
    }
    const QFileInfo table(PredictionsTabSheet->table());
    const std::optional<UserDialogs::PredictionsFile> file = dialogs_->askPredictionsSaveFile(
        table.absolutePath() + QStringLiteral("/") + table.completeBaseName() +
        QStringLiteral("-predictions.csv"));
    if (!file) {
        return;
    }
    const std::string path = QFile::encodeName(file->FileName).toStdString();
    const std::uint64_t rows = predictions->Rows.size();
    dialogs_->runWithProgress(QStringLiteral("Saving %1\u2026")
                                  .arg(ShownOnOneLine(Cut(QFileInfo(file->FileName).fileName()))),
                              [&](TableImport::TProgress& progress) {
                                  SavePredictionsCsv(
                                      *predictions, file->Products, path, [&](std::size_t written) {
                                          return !progress.Report || progress.Report(written, rows);
                                      });
                              });
}

void TMainForm::LoadCollectionFile(const QString& fileName) {
    // Followed from now on, also when refused: the person may be about to mend it.
    CollectionFileFollower->Follow(fileName);
    FileMenuItem->ReloadMenuItem->setEnabled(true);
    ShowReloadRefusal({});
    SetCaption(ApplicationTitle());
    // Every load that is not cancelled empties the working data, also one that fails.
    Install(nullptr, {}, 0, {});

    // The name as the file system spells it, which need not be UTF-8.
    const std::string path = QFile::encodeName(fileName).toStdString();
    Refusal refusal;
    if (auto collection = ReadCollectionFile(path, refusal)) {
        BayesU::TChosens chosens = BayesU::DefaultChosens(collection->KnowledgeBase);
        Install(std::move(collection), std::move(chosens), 0, path);
        WriteRecentFiles(WithRecentFile(ReadRecentFiles(), QFileInfo(fileName).absoluteFilePath()));
        FileMenuItem->FillRecentMenu();
    } else {
        dialogs_->showError(ErrorCaption(), refusal.Message, refusal.Detail);
    }
    ShowCollectionPageIfLoaded();
}

void TMainForm::ReloadMenuItemClick() {
    ReloadCollectionFile();
}

void TMainForm::CollectionFileFollowerChange() {
    ReloadCollectionFile();
}

void TMainForm::QuitMenuItemClick() {
    close();
}

// Reads the followed file again. Until it is read and accepted nothing changes; then the
// choices, the selected value set and the page shown carry over to the new collection.
void TMainForm::ReloadCollectionFile() {
    const QString fileName = CollectionFileFollower->FileName();
    if (fileName.isEmpty()) {
        return;
    }
    const std::string path = QFile::encodeName(fileName).toStdString();
    Refusal refusal;
    std::shared_ptr<const BayesU::TLoadedCollection> collection;
    try {
        collection = ReadCollectionFile(path, refusal);
    } catch (const std::exception& error) {
        refusal = {FromUtf8(error.what()), QString()};
    }
    if (!collection) {
        ShowReloadRefusal(refusal);
        return;
    }
    ShowReloadRefusal({});

    const bool wasLoaded = Loaded();
    // The person's own choices carry over, not a judged row's.
    BayesU::TChosens chosens =
        wasLoaded
            ? BayesU::CarriedChosens(Collection->Definitions, OwnChosens ? *OwnChosens : Chosens,
                                     collection->Definitions)
            : BayesU::DefaultChosens(collection->KnowledgeBase);
    int selected = 0;
    if (const std::optional<std::size_t> before = SelectedValueSet()) {
        const BayesU::String& name = Collection->Definitions.ValueSets[*before].Name;
        const BayesU::TValueSets& sets = collection->Definitions.ValueSets;
        for (std::size_t i = 0; i < sets.size(); ++i) {
            if (BayesU::SameText(sets[i].Name, name)) {
                selected = static_cast<int>(i);
                break;
            }
        }
    }
    Install(std::move(collection), std::move(chosens), selected, path);
    if (wasLoaded) {
        // The page shown stays; a calculation shown is one of the new collection.
        PageControlChange();
    } else {
        ShowCollectionPageIfLoaded();
    }
}

void TMainForm::Install(std::shared_ptr<const BayesU::TLoadedCollection> collection,
                        BayesU::TChosens chosens, int selectedValueSet, const std::string& path) {
    Collection = std::move(collection);
    Chosens = std::move(chosens);
    Score.reset();
    RowShown.reset();
    OwnChosens.reset();
    FileMenuItem->ClassifyTableMenuItem->setEnabled(Collection != nullptr);
    FileMenuItem->SavePredictionsMenuItem->setEnabled(false);
    ValuesTabSheet->ShowChoicesSource({});
    CollectionTabSheet->SetCollection(Collection);
    for (Page* page : pages_) {
        page->Clear();
    }
    if (!Collection) {
        return;
    }
    QStringList names;
    names.reserve(static_cast<qsizetype>(Collection->Definitions.ValueSets.size()));
    for (const BayesU::TValueSet& valueSet : Collection->Definitions.ValueSets) {
        names << FromUtf8Cut(valueSet.Name.view());
    }
    ValuesTabSheet->ShowValueSets(names, selectedValueSet);
    ValueTypeListBoxClick();
    everLoaded_ = true;
    SetCaption(ApplicationTitle() + QStringLiteral(" - [") +
               FromFileName(BayesU::FileNameWithoutExtension(path)) + QStringLiteral("]"));
}

void TMainForm::ShowCollectionPageIfLoaded() {
    {
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(CollectionTabSheet);
    }
    ShowPagesIfLoaded();
}

void TMainForm::ShowPagesIfLoaded() {
    // What goes away goes first: for a moment both would ask the window for their room.
    const bool hint = !Loaded() && !everLoaded_;
    if (!hint) {
        HintLabel->hide();
    }
    PageControl->setVisible(Loaded());
    HintLabel->setVisible(hint);
}

void TMainForm::ShowReloadRefusal(const Refusal& refusal) {
    if (refusal.Message.isEmpty()) {
        StaleCollectionBanner->hide();
        return;
    }
    // After a refused first load nothing is shown that could be out of date.
    const QString what =
        Loaded() ? QStringLiteral("Not reloaded: ") : QStringLiteral("Not loaded: ");
    StaleCollectionBanner->showProblem(what + refusal.Message, refusal.Detail);
}

void TMainForm::SetCaption(const QString& caption) {
    // A window title takes "[*]" for the place of its modified mark and shows "[*][*]" as
    // "[*]"; a file name is shown as it is.
    QString title = caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

std::optional<std::size_t> TMainForm::SelectedValueSet() const {
    const int i = ValuesTabSheet->ValueTypeListBox->currentRow();
    // After a failed load the list keeps its items while nothing is loaded; the pages are
    // hidden then, so only a stray call can come here.
    if (!Collection || i < 0 || static_cast<std::size_t>(i) >= Chosens.size() ||
        static_cast<std::size_t>(i) >= Collection->Definitions.ValueSets.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(i);
}

void TMainForm::ValueTypeListBoxClick() {
    const std::optional<std::size_t> i = SelectedValueSet();
    if (!i) {
        return;
    }
    QSlider* valueTrackBar = ValuesTabSheet->ValueTrackBar;
    const std::int32_t v = Chosens[*i].ValueIndex;
    // A lower maximum may pull the position down, which runs ValueTrackBarChange and
    // overwrites the choice: restore it.
    valueTrackBar->setMaximum(
        static_cast<int>(Collection->Definitions.ValueSets[*i].Values.size()) - 1);
    Chosens[*i].ValueIndex = v;
    ValuesTabSheet->RatingTrackBar->setValue(Chosens[*i].Rating);
    valueTrackBar->setValue(Chosens[*i].ValueIndex);
    ShowMeaning(*i, valueTrackBar->value());
}

void TMainForm::ValueTrackBarChange() {
    const std::optional<std::size_t> i = SelectedValueSet();
    if (!i) {
        return;
    }
    Chosens[*i].ValueIndex = ValuesTabSheet->ValueTrackBar->value();
    ShowMeaning(*i, ValuesTabSheet->ValueTrackBar->value());
}

void TMainForm::RatingTrackBarChange() {
    const std::optional<std::size_t> i = SelectedValueSet();
    if (!i) {
        return;
    }
    Chosens[*i].Rating = static_cast<std::uint8_t>(ValuesTabSheet->RatingTrackBar->value());
}

void TMainForm::ShowMeaning(std::size_t valueSet, int valueIndex) {
    const BayesU::String& value =
        Collection->Definitions.ValueSets[valueSet].Values[static_cast<std::size_t>(valueIndex)];
    // As much as its tooltip shows: the label measures only what fits a screen.
    ValuesTabSheet->ShowMeaning(FromUtf8Cut(value.lowered(), kTipBytes));
}

// Every page after Values is shown from the collection, the choices and their score, computed
// here once; a selection that fails leaves the page as it was, whichever page it is.
void TMainForm::PageControlChange() {
    auto* page = qobject_cast<Page*>(PageControl->currentWidget());
    if (page == nullptr || !Collection) {
        return;
    }
    const QString decimalSeparator = QLocale().decimalPoint();
    // A judged row's score leaves out what the row leaves out.
    std::optional<BayesU::TScore> score = BayesU::ScoreChoices(
        Collection->Definitions, Collection->KnowledgeBase, RowShown ? RowShown->Scored : Chosens,
        decimalSeparator.toStdString(), ModelMenuItem->options());
    if (!score) {
        dialogs_->showError(ErrorCaption(), QStringLiteral("Error while selecting case results."),
                            QString());
        return;
    }
    Score = std::make_shared<const BayesU::TScore>(std::move(*score));
    page->Refresh(
        {Collection, Chosens, Score, decimalSeparator, QLocale().groupSeparator(), RowShown});
}

void TMainForm::ShowCases(const BayesU::TCaseFilter& filter) {
    if (!Collection) {
        return;
    }
    CollectionTabSheet->ShowCases(filter);
    {
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(CollectionTabSheet);
    }
    CollectionTabSheet->CollectionStringGrid->setFocus();
}

void TMainForm::FitColumnsMenuItemClick() {
    const bool fit = FitColumnsMenuItem->isChecked();
    CollectionTabSheet->CollectionColumns->setFitting(fit);
    CalculationTabSheet->CalculationColumns->setFitting(fit);
    WriteFitColumns(fit);
}

void TMainForm::ModelMenuItemChange() {
    PageControlChange();
}

void TMainForm::SmoothingAlphaMenuItemClick() {
    const std::string separator = QLocale().decimalPoint().toStdString();
    const std::optional<QString> answer = dialogs_->askSmoothingAlpha(
        FromUtf8(BayesU::SmoothingText(ModelMenuItem->alpha(), separator)));
    if (!answer) {
        return;
    }
    // Typed with the locale's decimal separator or with a point.
    std::string text = answer->trimmed().toStdString();
    if (separator != ".") {
        for (std::size_t at = text.find(separator); at != std::string::npos;
             at = text.find(separator, at + 1)) {
            text.replace(at, separator.size(), ".");
        }
    }
    std::string error;
    const std::optional<BayesU::TSmoothing> alpha = BayesU::ParseSmoothing(text, error);
    if (!alpha) {
        dialogs_->showError(
            ErrorCaption(), QStringLiteral("The smoothing was not changed."),
            FromUtf8(BayesU::QuotedText(answer->toStdString())) +
                QStringLiteral(" is not a decimal from 0 to 1000 with at most 6 digits after "
                               "the decimal separator."));
        return;
    }
    ModelMenuItem->setSmoothing(*alpha);
}

void TMainForm::HelpMenuItemClick() {
    dialogs_->showInformation(InformationCaption(), AboutText());
}

void TMainForm::AboutQtMenuItemClick() {
    dialogs_->showAboutQt();
}

void TMainForm::closeEvent(QCloseEvent* event) {
    WriteWindowGeometry(saveGeometry());
    QMainWindow::closeEvent(event);
}

void TMainForm::dragEnterEvent(QDragEnterEvent* event) {
    if (!DraggedFile(event->mimeData()).isEmpty()) {
        event->acceptProposedAction();
    }
}

void TMainForm::dropEvent(QDropEvent* event) {
    const QString fileName = DraggedFile(event->mimeData());
    if (fileName.isEmpty()) {
        return;
    }
    event->acceptProposedAction();
    OpenCollection(fileName);
}

} // namespace MainF
