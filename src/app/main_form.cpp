#include "main_form.h"

#include "about_text.h"
#include "calculation_grid_model.h"
#include "case_filter_model.h"
#include "collection_filter_bar.h"
#include "collection_grid_model.h"
#include "counts_page.h"
#include "example_files.h"
#include "file_follower.h"
#include "grid_copy.h"
#include "grid_delegates.h"
#include "grid_view.h"
#include "handler_guard.h"
#include "import_command.h"
#include "long_text_tip.h"
#include "self_check_page.h"
#include "shares_page.h"
#include "startup.h"
#include "user_dialogs.h"
#include "value_type_list.h"
#include "window_settings.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QLabel>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStatusBar>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

#include <new>
#include <string_view>

namespace MainF {

namespace {

QString FromUtf8(std::string_view text) {
    return QString::fromUtf8(text.data(), static_cast<qsizetype>(text.size()));
}

// The one local file a drag carries, or an empty text when it carries anything else.
QString DraggedFile(const QMimeData* data) {
    if (data == nullptr || !data->hasUrls()) {
        return {};
    }
    const QList<QUrl> urls = data->urls();
    if (urls.size() != 1 || !urls.first().isLocalFile()) {
        return {};
    }
    return urls.first().toLocalFile();
}

// A file name as a menu item's text: an "&" there would mark an accelerator.
QString MenuText(QString name) {
    return name.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Ctrl+C and the context menu's Copy for a grid, acting on its selected cells.
QAction* AddCopyMenu(QTableView& grid) {
    auto* copy = new QAction(QStringLiteral("&Copy"), &grid);
    copy->setShortcut(QKeySequence::Copy);
    copy->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    auto* selectAll = new QAction(QStringLiteral("Select &All"), &grid);
    selectAll->setShortcut(QKeySequence::SelectAll);
    selectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    QObject::connect(selectAll, &QAction::triggered, &grid, &QTableView::selectAll);
    grid.addActions({copy, selectAll});
    grid.setContextMenuPolicy(Qt::ActionsContextMenu);
    return copy;
}

// How long a followed file must stay quiet before it is read again.
constexpr int FollowQuietMilliseconds = 300;

QWidget* FilledPage(QWidget* content) {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(content);
    return page;
}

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

TMainForm::~TMainForm() {
    // The grid model reads Collection; let it go before the collection does.
    CollectionGridData->setCollection(nullptr);
}

int TMainForm::Scaled(int pixels) const {
    return qRound(pixels * logicalDpiX() / 96.0);
}

void TMainForm::CreateComponents() {
    // The layout was drawn for an 8-point sans-serif face 11 pixels high.
    QFont formFont = QFontDatabase::systemFont(QFontDatabase::GeneralFont);
    formFont.setPixelSize(Scaled(11));
    setFont(formFont);

    MainMenu = menuBar();
    CreateFileMenu();
    HelpMenuItem = new QAction(QStringLiteral("&?"), this);
    MainMenu->addAction(HelpMenuItem);

    // The client area stays the form's colour while the pages are hidden. The pages are in
    // the window from the start, so labels measure their texts in the window's font.
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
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

    StatusLabel = new QLabel;
    StatusLabel->setTextFormat(Qt::PlainText);
    statusBar()->addWidget(StatusLabel, 1);
    statusBar()->hide();
    CollectionFileFollower = new FileFollower(FollowQuietMilliseconds, this);
    const int rowHeight = Scaled(24);
    const int columnWidth = Scaled(100);

    CollectionStringGrid = new QTableView;
    QFont gridFont = formFont;
    gridFont.setPixelSize(Scaled(16));
    CollectionStringGrid->setFont(gridFont);
    CollectionGridData = new CollectionGridModel(this);
    CollectionGridPainter = new CollectionGridDelegate;
    SetUpGrid(*CollectionStringGrid, CollectionGridPainter, rowHeight, columnWidth);
    CollectionStringGrid->setModel(CollectionGridData);
    CollectionCopyMenuItem = AddCopyMenu(*CollectionStringGrid);
    CollectionTabSheet = FilledPage(CollectionStringGrid);
    PageControl->addTab(CollectionTabSheet, QStringLiteral("&Collection"));

    CreateValuesPage();
    PageControl->addTab(ValuesTabSheet, QStringLiteral("&Values"));

    CalculationStringGrid = new QTableView;
    CalculationGridData = new CalculationGridModel(this);
    CalculationGridPainter = new CalculationGridDelegate;
    SetUpGrid(*CalculationStringGrid, CalculationGridPainter, rowHeight, columnWidth);
    CalculationStringGrid->setModel(CalculationGridData);
    CalculationCopyMenuItem = AddCopyMenu(*CalculationStringGrid);
    CalculationTabSheet = FilledPage(CalculationStringGrid);
    PageControl->addTab(CalculationTabSheet, QStringLiteral("C&alculation"));
    CreateExplainingPages();
}

// Every item of the File menu, in order.
void TMainForm::CreateFileMenu() {
    FileMenuItem = MainMenu->addMenu(QStringLiteral("&File"));
    LoadCollectionMenuItem = FileMenuItem->addAction(QStringLiteral("&Load Collection"));
    LoadCollectionMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    ImportTableMenuItem = FileMenuItem->addAction(QStringLiteral("&Import Table..."));
    OpenRecentMenuItem = FileMenuItem->addMenu(QStringLiteral("Open Re&cent"));
    OpenRecentMenuItem->setToolTipsVisible(true);
    FillRecentMenu();
    ExamplesMenuItem = FileMenuItem->addMenu(QStringLiteral("&Examples"));
    for (const QString& example :
         ExampleFiles(ExampleFolders(QCoreApplication::applicationDirPath()))) {
        QAction* item = ExamplesMenuItem->addAction(MenuText(QFileInfo(example).fileName()));
        connect(item, &QAction::triggered, this, [this, example] { OpenCollection(example); });
    }
    ExamplesMenuItem->setEnabled(!ExamplesMenuItem->isEmpty());
    ReloadMenuItem = FileMenuItem->addAction(QStringLiteral("&Reload"));
    ReloadMenuItem->setShortcut(QKeySequence(Qt::Key_F5));
    ReloadMenuItem->setEnabled(false);
    FileMenuItem->addSeparator();
    QuitMenuItem = FileMenuItem->addAction(QStringLiteral("&Quit"));
    QuitMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Q));
}

void TMainForm::FillRecentMenu() {
    // The item that opened a file may be the one whose click is running now.
    for (QAction* old : OpenRecentMenuItem->actions()) {
        OpenRecentMenuItem->removeAction(old);
        old->deleteLater();
    }
    const QStringList files = ReadRecentFiles();
    for (int i = 0; i < files.size(); ++i) {
        const QString& file = files[i];
        QAction* item = OpenRecentMenuItem->addAction(
            QStringLiteral("&%1 %2").arg(i + 1).arg(MenuText(QFileInfo(file).fileName())));
        item->setToolTip(PlainTip(QDir::toNativeSeparators(file)));
        connect(item, &QAction::triggered, this, [this, file] { OpenCollection(file); });
    }
    OpenRecentMenuItem->setEnabled(!files.isEmpty());
}

void TMainForm::CreateValuesPage() {
    ValuesTabSheet = new QWidget(PageControl);
    const auto place = [this](QWidget* widget, int x, int y) {
        widget->move(Scaled(x), Scaled(y));
    };
    const auto label = [this, &place](const QString& text, int x, int y) {
        auto* created = new QLabel(text, ValuesTabSheet);
        // Texts from a file are shown letter for letter, never as markup.
        created->setTextFormat(Qt::PlainText);
        created->adjustSize();
        place(created, x, y);
        return created;
    };
    const auto trackBar = [this](int x, int y, int maximum) {
        auto* created = new QSlider(Qt::Horizontal, ValuesTabSheet);
        created->setRange(0, maximum);
        created->setTickPosition(QSlider::TicksBelow);
        created->setTickInterval(1);
        created->setPageStep(1);
        created->setFocusPolicy(Qt::StrongFocus);
        created->setGeometry(Scaled(x), Scaled(y), Scaled(201), Scaled(33));
        return created;
    };

    ValueTypeListBox = new ValueTypeList(ValuesTabSheet);
    ValueTypeListBox->setGeometry(Scaled(8), Scaled(32), Scaled(121), Scaled(153));
    ValueTypeListBox->setUniformItemSizes(true);
    ValueTypeListBox->setSelectionMode(QAbstractItemView::SingleSelection);
    ValueTypeLabel = label(QStringLiteral("Value Type:"), 8, 16);
    ValueTypeLabel->setBuddy(ValueTypeListBox);
    ValueTrackBar = trackBar(144, 56, 1);
    MeaningLabel = label(QStringLiteral("..."), 240, 88);
    MeaningLabel->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    ValueLabel = label(QStringLiteral("Value:"), 152, 40);
    RatingLabel = label(QStringLiteral("Rating:"), 152, 112);
    RatingTrackBar = trackBar(144, 128, 2);
    Null = label(QStringLiteral("0"), 152, 160);
    Eins = label(QStringLiteral("1"), 242, 160);
    Zwei = label(QStringLiteral("2"), 330, 160);

    QWidget::setTabOrder(ValueTypeListBox, ValueTrackBar);
    QWidget::setTabOrder(ValueTrackBar, RatingTrackBar);
}

void TMainForm::ConnectHandlers() {
    ConnectExplainingPages();
    connect(LoadCollectionMenuItem, &QAction::triggered, this, [this] {
        RunHandler(
            *dialogs_, [this] { LoadCollectionMenuItemClick(); }, [this] { ShowPagesIfLoaded(); });
    });
    connect(ReloadMenuItem, &QAction::triggered, this,
            [this] { Run(&TMainForm::ReloadMenuItemClick); });
    connect(QuitMenuItem, &QAction::triggered, this,
            [this] { Run(&TMainForm::QuitMenuItemClick); });
    connect(CollectionFileFollower, &FileFollower::Changed, this,
            [this] { Run(&TMainForm::CollectionFileFollowerChange); });
    connect(CollectionCopyMenuItem, &QAction::triggered, this,
            [this] { Run(&TMainForm::CollectionCopyMenuItemClick); });
    connect(CalculationCopyMenuItem, &QAction::triggered, this,
            [this] { Run(&TMainForm::CalculationCopyMenuItemClick); });
    connect(ImportTableMenuItem, &QAction::triggered, this, [this] {
        RunHandler(
            *dialogs_, [this] { ImportTableMenuItemClick(); }, [this] { ShowPagesIfLoaded(); });
    });
    connect(HelpMenuItem, &QAction::triggered, this,
            [this] { Run(&TMainForm::HelpMenuItemClick); });
    // The program selects with signals blocked, so these run for the person's changes only.
    connect(PageControl, &QTabWidget::currentChanged, this,
            [this] { Run(&TMainForm::PageControlChange); });
    connect(ValueTypeListBox, &QListWidget::currentRowChanged, this,
            [this] { Run(&TMainForm::ValueTypeListBoxClick); });
    // Track bars report every change of position, also the program's.
    connect(ValueTrackBar, &QSlider::valueChanged, this,
            [this] { Run(&TMainForm::ValueTrackBarChange); });
    connect(RatingTrackBar, &QSlider::valueChanged, this,
            [this] { Run(&TMainForm::RatingTrackBarChange); });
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
    Loaded = false;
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

bool TMainForm::ReadCollectionFile(const std::string& path, BayesU::TCompactCollection& cases,
                                   BayesU::TValueCollection& collection,
                                   BayesU::TKnowledgeBase& knowledgeBase,
                                   std::shared_ptr<const BayesU::TCaseCodes>& caseCodes,
                                   Refusal& refusal) {
    BayesU::TProblem problem;
    const auto refuse = [&path, &problem, &refusal](const std::string& message) {
        refusal.Message = QFile::decodeName(message.c_str());
        refusal.Detail =
            QFile::decodeName(BayesU::FormatProblem(BayesU::FileNamePart(path), problem).c_str());
        return false;
    };
    try {
        switch (BayesU::LoadCheckCount(path, cases, collection, knowledgeBase, &problem)) {
        case BayesU::TLoadOutcome::NotCorrectFile:
            return refuse(BayesU::NotCorrectCollectionMessage(path));
        case BayesU::TLoadOutcome::NotSemanticallyCorrect:
            return refuse(BayesU::NotSemanticallyCorrectMessage(path));
        case BayesU::TLoadOutcome::Loaded:
            break;
        }
        // The pages that explain the score work on the cases as numbers, read through the rows
        // of the compact cases; every load that is accepted, by the menu, a reload or a save of
        // the followed file, encodes them anew.
        caseCodes = std::make_shared<const BayesU::TCaseCodes>(BayesU::EncodeCases(cases));
    } catch (const std::bad_alloc&) {
        // Whatever was made of the file goes, and the message says which file did not fit.
        cases = {};
        collection = {};
        knowledgeBase = {};
        refusal.Message = QStringLiteral("\"%1\" could not be loaded: not enough memory.")
                              .arg(QFile::decodeName(BayesU::FileNamePart(path).c_str()));
        refusal.Detail.clear();
        return false;
    }
    return true;
}

void TMainForm::ImportTableMenuItemClick() {
    // The saved collection is loaded like any other file, so reloading it works as well.
    if (const std::optional<QString> fileName = ImportTable(*dialogs_)) {
        dialogs_->rememberCollectionFile(*fileName);
        LoadCollectionFile(*fileName);
    }
}

void TMainForm::LoadCollectionFile(const QString& fileName) {
    // Followed from now on, also when refused: the person may be about to mend it.
    CollectionFileFollower->Follow(fileName);
    ReloadMenuItem->setEnabled(true);
    ShowReloadRefusal({});
    Loaded = false;
    SetCaption(ApplicationTitle());
    EmptyWorkingData();

    // The name as the file system spells it, which need not be UTF-8.
    const std::string path = QFile::encodeName(fileName).toStdString();
    Refusal refusal;
    if (!ReadCollectionFile(path, Cases, Collection, KnowledgeBase, CaseCodes, refusal)) {
        dialogs_->showError(ErrorCaption(), refusal.Message, refusal.Detail);
    } else {
        Chosens = BayesU::DefaultChosens(KnowledgeBase);
        FillPages(path, 0);
        WriteRecentFiles(WithRecentFile(ReadRecentFiles(), QFileInfo(fileName).absoluteFilePath()));
        FillRecentMenu();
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
    BayesU::TCompactCollection cases;
    BayesU::TValueCollection collection;
    BayesU::TKnowledgeBase knowledgeBase;
    std::shared_ptr<const BayesU::TCaseCodes> caseCodes;
    Refusal refusal;
    bool accepted = false;
    try {
        accepted = ReadCollectionFile(path, cases, collection, knowledgeBase, caseCodes, refusal);
    } catch (const std::exception& error) {
        refusal = {QString::fromUtf8(error.what()), QString()};
    }
    if (!accepted) {
        ShowReloadRefusal(refusal);
        return;
    }
    ShowReloadRefusal({});

    const bool wasLoaded = Loaded;
    BayesU::TChosens chosens = wasLoaded ? BayesU::CarriedChosens(Collection, Chosens, collection)
                                         : BayesU::DefaultChosens(knowledgeBase);
    int selected = 0;
    if (const std::optional<std::size_t> before = SelectedValueSet()) {
        const BayesU::String& name = Collection.ValueSets[*before].Name;
        for (std::size_t i = 0; i < collection.ValueSets.size(); ++i) {
            if (BayesU::SameText(collection.ValueSets[i].Name, name)) {
                selected = static_cast<int>(i);
                break;
            }
        }
    }
    EmptyWorkingData();
    Cases = std::move(cases);
    Collection = std::move(collection);
    KnowledgeBase = std::move(knowledgeBase);
    CaseCodes = std::move(caseCodes);
    Chosens = std::move(chosens);
    FillPages(path, selected);
    if (wasLoaded) {
        // The page shown stays; a calculation shown is one of the new collection.
        PageControlChange();
    } else {
        ShowCollectionPageIfLoaded();
    }
}

void TMainForm::EmptyWorkingData() {
    // The grid must not read the collection while it is emptied and read anew.
    CollectionGridData->setCollection(nullptr);
    Assigns = {};
    Chosens = {};
    Collection = {};
    Cases = BayesU::TCompactCollection();
    KnowledgeBase = {};
    ResultLists = {};
    CaseCodes.reset();
    ShowAllCases();
    SharesTabSheet->clear();
    CountsTabSheet->clear();
    SelfCheckTabSheet->clear();
}

void TMainForm::FillPages(const std::string& path, int selectedValueSet) {
    CollectionGridData->setCollection(&Cases);
    QStringList names;
    names.reserve(static_cast<qsizetype>(Collection.ValueSets.size()));
    for (const BayesU::TValueSet& valueSet : Collection.ValueSets) {
        names << FromUtf8(valueSet.Name.view());
    }
    {
        const QSignalBlocker blocker(ValueTypeListBox);
        ValueTypeListBox->SetNames(names, Scaled(13));
        ValueTypeListBox->setCurrentRow(selectedValueSet);
    }
    ValueTypeListBoxClick();
    Loaded = true;
    everLoaded_ = true;
    SetCaption(ApplicationTitle() + QStringLiteral(" - [") +
               QFile::decodeName(BayesU::FileNameWithoutExtension(path).c_str()) +
               QStringLiteral("]"));
}

void TMainForm::ShowCollectionPageIfLoaded() {
    {
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(CollectionTabSheet);
    }
    ShowPagesIfLoaded();
}

void TMainForm::ShowPagesIfLoaded() {
    PageControl->setVisible(Loaded);
    HintLabel->setVisible(!Loaded && !everLoaded_);
}

void TMainForm::ShowReloadRefusal(const Refusal& refusal) {
    if (refusal.Message.isEmpty()) {
        StatusLabel->clear();
        statusBar()->hide();
        return;
    }
    StatusLabel->setText(refusal.Detail.isEmpty()
                             ? refusal.Message
                             : refusal.Message + QStringLiteral("  ") + refusal.Detail);
    statusBar()->show();
}

void TMainForm::SetCaption(const QString& caption) {
    // A window title takes "[*]" for the place of its modified mark and shows "[*][*]" as
    // "[*]"; a file name is shown as it is.
    QString title = caption;
    title.replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
    setWindowTitle(title);
}

std::optional<std::size_t> TMainForm::SelectedValueSet() const {
    const int i = ValueTypeListBox->currentRow();
    // After a failed load the list keeps its items while Chosens is empty; the pages are
    // hidden then, so only a stray call can come here.
    if (i < 0 || static_cast<std::size_t>(i) >= Chosens.size() ||
        static_cast<std::size_t>(i) >= Collection.ValueSets.size()) {
        return std::nullopt;
    }
    return static_cast<std::size_t>(i);
}

void TMainForm::ValueTypeListBoxClick() {
    const std::optional<std::size_t> i = SelectedValueSet();
    if (!i) {
        return;
    }
    const std::int32_t v = Chosens[*i].ValueIndex;
    // A lower maximum may pull the position down, which runs ValueTrackBarChange and
    // overwrites the choice: restore it.
    ValueTrackBar->setMaximum(static_cast<int>(Collection.ValueSets[*i].Values.size()) - 1);
    Chosens[*i].ValueIndex = v;
    RatingTrackBar->setValue(Chosens[*i].Rating);
    ValueTrackBar->setValue(Chosens[*i].ValueIndex);
    ShowMeaning(*i, ValueTrackBar->value());
}

void TMainForm::ValueTrackBarChange() {
    const std::optional<std::size_t> i = SelectedValueSet();
    if (!i) {
        return;
    }
    Chosens[*i].ValueIndex = ValueTrackBar->value();
    ShowMeaning(*i, ValueTrackBar->value());
}

void TMainForm::RatingTrackBarChange() {
    const std::optional<std::size_t> i = SelectedValueSet();
    if (!i) {
        return;
    }
    Chosens[*i].Rating = static_cast<std::uint8_t>(RatingTrackBar->value());
}

void TMainForm::ShowMeaning(std::size_t valueSet, int valueIndex) {
    const BayesU::String& value =
        Collection.ValueSets[valueSet].Values[static_cast<std::size_t>(valueIndex)];
    MeaningLabel->setText(FromUtf8(value.lowered()));
    // The label grows and shrinks to its text with its left edge where it is.
    MeaningLabel->adjustSize();
}

void TMainForm::PageControlChange() {
    const QString decimalSeparator = QLocale().decimalPoint();
    if (PageControl->currentWidget() == SharesTabSheet) {
        SharesTabSheet->showScores(KnowledgeBase, Collection, Chosens, decimalSeparator);
        return;
    }
    if (PageControl->currentWidget() == CountsTabSheet) {
        CountsTabSheet->showCounts(KnowledgeBase, Chosens);
        return;
    }
    if (PageControl->currentWidget() == SelfCheckTabSheet) {
        if (CaseCodes) {
            SelfCheckTabSheet->start(KnowledgeBase, CaseCodes, Chosens, decimalSeparator);
        }
        return;
    }
    if (PageControl->currentWidget() != CalculationTabSheet) {
        return;
    }
    BayesU::TScoreTable table;
    if (!BayesU::ScoreChoices(Collection, KnowledgeBase, Chosens,
                              QLocale().decimalPoint().toStdString(), Assigns, ResultLists,
                              table)) {
        dialogs_->showError(ErrorCaption(), QStringLiteral("Error while selecting case results."),
                            QString());
        return;
    }
    CalculationGridData->setScoreTable(std::move(table));
    ExplainCalculationCells();
}

void TMainForm::CollectionStringGridDrawCell(QPainter* painter, int column, int row,
                                             const QRect& rect) {
    CollectionGridPainter->DrawCell(*painter, *CollectionFilterData, column, row, rect,
                                    CollectionStringGrid->font(), CollectionStringGrid->palette());
}

void TMainForm::CalculationStringGridDrawCell(QPainter* painter, int column, int row,
                                              const QRect& rect) {
    CalculationGridPainter->DrawCell(*painter, *CalculationGridData, column, row, rect,
                                     CalculationStringGrid->font(),
                                     CalculationStringGrid->palette());
}

void TMainForm::CollectionCopyMenuItemClick() {
    QGuiApplication::clipboard()->setMimeData(CellsMimeData(SelectedCells(*CollectionStringGrid)));
}

void TMainForm::CalculationCopyMenuItemClick() {
    QGuiApplication::clipboard()->setMimeData(CellsMimeData(SelectedCells(*CalculationStringGrid)));
}

void TMainForm::HelpMenuItemClick() {
    dialogs_->showInformation(InformationCaption(), AboutText());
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
