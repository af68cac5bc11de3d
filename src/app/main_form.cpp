#include "main_form.h"

#include "about_text.h"
#include "calculation_grid_model.h"
#include "case_filter_model.h"
#include "collection_filter_bar.h"
#include "collection_grid_model.h"
#include "counts_page.h"
#include "grid_view.h"
#include "handler_guard.h"
#include "self_check_page.h"
#include "shares_page.h"
#include "startup.h"
#include "user_dialogs.h"

#include <QAction>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontDatabase>
#include <QLabel>
#include <QListWidget>
#include <QLocale>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QScreen>
#include <QShortcut>
#include <QSignalBlocker>
#include <QSlider>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QVBoxLayout>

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
    setWindowTitle(ApplicationTitle());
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
    FileMenuItem = MainMenu->addMenu(QStringLiteral("&File"));
    LoadCollectionMenuItem = FileMenuItem->addAction(QStringLiteral("&Load Collection"));
    LoadCollectionMenuItem->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    HelpMenuItem = new QAction(QStringLiteral("&?"), this);
    MainMenu->addAction(HelpMenuItem);

    // The client area stays the form's colour while the pages are hidden. The pages are in
    // the window from the start, so labels measure their texts in the window's font.
    auto* client = new QWidget;
    auto* layout = new QVBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    PageControl = new QTabWidget;
    layout->addWidget(PageControl);
    setCentralWidget(client);
    const int rowHeight = Scaled(24);
    const int columnWidth = Scaled(100);

    CollectionStringGrid = new QTableView;
    QFont gridFont = formFont;
    gridFont.setPixelSize(Scaled(16));
    CollectionStringGrid->setFont(gridFont);
    CollectionGridData = new CollectionGridModel(this);
    SetUpGrid(
        *CollectionStringGrid,
        [this](QPainter* painter, int column, int row, const QRect& rect) {
            CollectionStringGridDrawCell(painter, column, row, rect);
        },
        rowHeight, columnWidth);
    CollectionStringGrid->setModel(CollectionGridData);
    CollectionTabSheet = FilledPage(CollectionStringGrid);
    PageControl->addTab(CollectionTabSheet, QStringLiteral("&Collection"));

    CreateValuesPage();
    PageControl->addTab(ValuesTabSheet, QStringLiteral("&Values"));

    CalculationStringGrid = new QTableView;
    CalculationGridData = new CalculationGridModel(this);
    SetUpGrid(
        *CalculationStringGrid,
        [this](QPainter* painter, int column, int row, const QRect& rect) {
            CalculationStringGridDrawCell(painter, column, row, rect);
        },
        rowHeight, columnWidth);
    CalculationStringGrid->setModel(CalculationGridData);
    CalculationTabSheet = FilledPage(CalculationStringGrid);
    PageControl->addTab(CalculationTabSheet, QStringLiteral("C&alculation"));
    CreateExplainingPages();
}

void TMainForm::CreateValuesPage() {
    ValuesTabSheet = new QWidget(PageControl);
    const auto place = [this](QWidget* widget, int x, int y) {
        widget->move(Scaled(x), Scaled(y));
    };
    const auto label = [this, &place](const QString& text, int x, int y) {
        auto* created = new QLabel(text, ValuesTabSheet);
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

    ValueTypeListBox = new QListWidget(ValuesTabSheet);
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
            *dialogs_, [this] { LoadCollectionMenuItemClick(); },
            [this] { HidePagesUnlessLoaded(); });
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
    {
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(CollectionTabSheet);
    }
    PageControl->setVisible(Loaded);
}

void TMainForm::OpenCollection(const QString& fileName) {
    dialogs_->rememberCollectionFile(fileName);
    RunHandler(
        *dialogs_, [this, &fileName] { LoadCollectionFile(fileName); },
        [this] { HidePagesUnlessLoaded(); });
}

void TMainForm::LoadCollectionMenuItemClick() {
    const std::optional<QString> fileName = dialogs_->askCollectionFile();
    if (!fileName) {
        return;
    }
    LoadCollectionFile(*fileName);
}

void TMainForm::LoadCollectionFile(const QString& fileName) {
    Loaded = false;
    setWindowTitle(ApplicationTitle());
    EmptyWorkingData();

    // The name as the file system spells it, which need not be UTF-8.
    const std::string path = QFile::encodeName(fileName).toStdString();
    BayesU::TProblem problem;
    const auto refuse = [this, &path, &problem](const std::string& message) {
        dialogs_->showError(
            ErrorCaption(), QFile::decodeName(message.c_str()),
            QFile::decodeName(BayesU::FormatProblem(BayesU::FileNamePart(path), problem).c_str()));
    };
    if (!BayesU::LoadCollection(path, Collection, &problem)) {
        refuse(BayesU::NotCorrectCollectionMessage(path));
    } else if (!BayesU::CheckCollection(Collection, &problem)) {
        refuse(BayesU::NotSemanticallyCorrectMessage(path));
    } else {
        BayesU::TKnowledgeBase counted;
        BayesU::BuildKnowledgeBase(Collection, counted);
        KnowledgeBase = std::move(counted);
        CaseCodes = std::make_shared<const BayesU::TCaseCodes>(BayesU::EncodeCases(Collection));
        Chosens = BayesU::DefaultChosens(KnowledgeBase);
        FillPages(path);
    }
    ShowLoadedPages();
}

void TMainForm::EmptyWorkingData() {
    // The grid must not read the collection while it is emptied and read anew.
    CollectionGridData->setCollection(nullptr);
    Assigns = {};
    Chosens = {};
    Collection = {};
    KnowledgeBase = {};
    ResultLists = {};
    CaseCodes.reset();
    ShowAllCases();
    SharesTabSheet->clear();
    CountsTabSheet->clear();
    SelfCheckTabSheet->clear();
}

void TMainForm::FillPages(const std::string& path) {
    CollectionGridData->setCollection(&Collection);
    {
        const QSignalBlocker blocker(ValueTypeListBox);
        ValueTypeListBox->clear();
        const QSize itemSize(ValueTypeListBox->viewport()->width(), Scaled(13));
        for (const BayesU::TValueSet& valueSet : Collection.ValueSets) {
            auto* item = new QListWidgetItem(FromUtf8(valueSet.Name.view()), ValueTypeListBox);
            item->setSizeHint(itemSize);
        }
        ValueTypeListBox->setCurrentRow(0);
    }
    ValueTypeListBoxClick();
    Loaded = true;
    setWindowTitle(windowTitle() + QStringLiteral(" - [") +
                   QFile::decodeName(BayesU::FileNameWithoutExtension(path).c_str()) +
                   QStringLiteral("]"));
}

void TMainForm::ShowLoadedPages() {
    {
        const QSignalBlocker blocker(PageControl);
        PageControl->setCurrentWidget(CollectionTabSheet);
    }
    PageControl->setVisible(Loaded);
}

void TMainForm::HidePagesUnlessLoaded() {
    PageControl->setVisible(Loaded);
}

void TMainForm::ValueTypeListBoxClick() {
    const int i = ValueTypeListBox->currentRow();
    // After a failed load the list keeps its items while Chosens is empty; the pages are
    // hidden then, so only a stray call can come here.
    if (i < 0 || static_cast<std::size_t>(i) >= Chosens.size()) {
        return;
    }
    const std::int32_t v = Chosens[i].ValueIndex;
    // A lower maximum may pull the position down, which runs ValueTrackBarChange and
    // overwrites the choice: restore it.
    ValueTrackBar->setMaximum(static_cast<int>(Collection.ValueSets[i].Values.size()) - 1);
    Chosens[i].ValueIndex = v;
    RatingTrackBar->setValue(Chosens[i].Rating);
    ValueTrackBar->setValue(Chosens[i].ValueIndex);
    ShowMeaning(i, ValueTrackBar->value());
}

void TMainForm::ValueTrackBarChange() {
    const int i = ValueTypeListBox->currentRow();
    if (i < 0 || static_cast<std::size_t>(i) >= Chosens.size()) {
        return;
    }
    Chosens[i].ValueIndex = ValueTrackBar->value();
    ShowMeaning(i, ValueTrackBar->value());
}

void TMainForm::RatingTrackBarChange() {
    const int i = ValueTypeListBox->currentRow();
    if (i < 0 || static_cast<std::size_t>(i) >= Chosens.size()) {
        return;
    }
    Chosens[i].Rating = static_cast<std::uint8_t>(RatingTrackBar->value());
}

void TMainForm::ShowMeaning(int valueSet, int valueIndex) {
    const BayesU::String& value = Collection.ValueSets[valueSet].Values[valueIndex];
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
    Assigns = BayesU::ChosenAssigns(Collection, Chosens);
    ResultLists = {};
    if (!BayesU::SelectCaseResults(KnowledgeBase, Assigns, ResultLists)) {
        dialogs_->showError(ErrorCaption(), QStringLiteral("Error while selecting case results."),
                            QString());
        return;
    }
    CalculationGridData->setScoreTable(BayesU::BuildScoreTable(
        ResultLists, Collection.ValueSets, Chosens, QLocale().decimalPoint().toStdString()));
    ExplainCalculationCells();
}

void TMainForm::CollectionStringGridDrawCell(QPainter* painter, int column, int row,
                                             const QRect& rect) {
    PaintCell(*painter, rect, GridCell(*CollectionFilterData, column, row).toString(),
              CollectionCellStyle(column, CollectionGridData->columnCount()),
              CollectionStringGrid->font(), palette());
}

void TMainForm::CalculationStringGridDrawCell(QPainter* painter, int column, int row,
                                              const QRect& rect) {
    const QVariant weight =
        GridCell(*CalculationGridData, column, row, CalculationGridModel::WeightRole);
    const std::optional<std::int64_t> known =
        weight.isValid() ? std::optional<std::int64_t>(weight.toLongLong()) : std::nullopt;
    PaintCell(*painter, rect, GridCell(*CalculationGridData, column, row).toString(),
              CalculationCellStyle(column, row, CalculationGridData->columnCount(), known),
              CalculationStringGrid->font(), palette());
}

void TMainForm::HelpMenuItemClick() {
    dialogs_->showInformation(InformationCaption(), AboutText());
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
