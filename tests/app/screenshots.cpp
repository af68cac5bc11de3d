// Renders the window's pages with a collection loaded, for the README:
//   tessaro_screenshots [OPTIONS] COLLECTION OUTPUT_FOLDER
//     --dark              a dark palette, as a dark desktop theme gives
//     --first-start       the window at the size it first opens with; otherwise it is made
//                         large enough to show both grids whole, their columns fitted
//     --fit-columns       View > Fit Columns turned on
//     --pages A,B,...     only these of collection, values, calculation, shares, counts,
//                         self-check, collection-filtered, stale, import (the import dialog
//                         on the shipped CSV table), import-choices (the dialog with a binned
//                         column's intervals and a refused value for missing cells), predictions
//                         (the shipped table of more days judged, with the play-tennis example;
//                         another table with --table), why (its sixth row opened on the
//                         Calculation page)
//     --table PATH        the table the predictions page judges, shown at its last rows
//     --suffix TEXT       added to every file name ("calculation-dark.png")
//     --prior             Model > Class Prior turned on
//     --smoothing ALPHA   Model > Smoothing turned on with alpha ALPHA
// The play-tennis example gets the classic question (a sunny, cool, humid and windy day, the
// outlook counted twice); another collection is shown with its first values.
#include "calculation_page.h"
#include "collection_filter_bar.h"
#include "grid_delegates.h"
#include "gui_test.h"
#include "import_dialog.h"
#include "main_form.h"
#include "model_menu.h"
#include "predictions_page.h"
#include "self_check_page.h"
#include "stale_collection_bar.h"

#include <QAction>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSlider>
#include <QStyleFactory>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstdio>
#include <functional>

using namespace MainF;

namespace {

struct Options {
    bool Dark = false;
    bool FirstStart = false;
    bool FitColumns = false;
    QStringList Pages{"collection", "values",         "calculation",         "shares",
                      "counts",     "self-check",     "collection-filtered", "stale",
                      "import",     "import-choices", "predictions",         "why"};
    QString Suffix;
    QString Table;
    bool Prior = false;
    QString Smoothing; // empty: off
    QString Collection;
    QString Folder;
};

bool ParseArguments(const QStringList& arguments, Options& options) {
    QStringList positional;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString& argument = arguments[i];
        if (argument == QStringLiteral("--dark")) {
            options.Dark = true;
        } else if (argument == QStringLiteral("--first-start")) {
            options.FirstStart = true;
        } else if (argument == QStringLiteral("--fit-columns")) {
            options.FitColumns = true;
        } else if (argument == QStringLiteral("--pages") && i + 1 < arguments.size()) {
            options.Pages = arguments[++i].split(QLatin1Char(','));
        } else if (argument == QStringLiteral("--table") && i + 1 < arguments.size()) {
            options.Table = arguments[++i];
        } else if (argument == QStringLiteral("--suffix") && i + 1 < arguments.size()) {
            options.Suffix = arguments[++i];
        } else if (argument == QStringLiteral("--prior")) {
            options.Prior = true;
        } else if (argument == QStringLiteral("--smoothing") && i + 1 < arguments.size()) {
            options.Smoothing = arguments[++i];
        } else if (argument.startsWith(QStringLiteral("--"))) {
            return false;
        } else {
            positional << argument;
        }
    }
    if (positional.size() != 2) {
        return false;
    }
    options.Collection = positional[0];
    options.Folder = positional[1];
    return true;
}

class Renderer {
  public:
    Renderer(TMainForm& form, FakeDialogs& dialogs, const Options& options)
        : form_(form), dialogs_(dialogs), options_(options) {}

    bool Save(const QString& name) {
        const QString path =
            QDir(options_.Folder).filePath(name + options_.Suffix + QStringLiteral(".png"));
        if (!form_.grab().save(path)) {
            std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
            return false;
        }
        return true;
    }

    void Show(int page) {
        QTabBar* tabs = form_.PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    }

    // Picks, in value set valueSet, the value whose text is meaning.
    void Choose(int valueSet, const QString& meaning) {
        QListWidget* list = form_.ValuesTabSheet->ValueTypeListBox;
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(valueSet)).center());
        QSlider* value = form_.ValuesTabSheet->ValueTrackBar;
        QTest::keyClick(value, Qt::Key_Home);
        while (form_.ValuesTabSheet->MeaningLabel->text() != meaning &&
               value->value() < value->maximum()) {
            QTest::keyClick(value, Qt::Key_Right);
        }
    }

    bool Wants(const QString& page) const { return options_.Pages.contains(page); }

    bool Render();
    bool SaveImportDialog(const QString& name, const QString& example,
                          const std::function<void(ImportDialog&)>& change);

  private:
    TMainForm& form_;
    FakeDialogs& dialogs_;
    const Options& options_;
};

// The size of a grid that shows every column and row whole.
QSize WholeGridSize(const QTableView& grid) {
    const QHeaderView& header = *grid.horizontalHeader();
    const int frame = 2 * grid.frameWidth();
    return {header.length() + frame, header.height() + grid.verticalHeader()->length() + frame};
}

bool Renderer::Render() {
    const bool playTennis =
        form_.ValuesTabSheet->ValueTypeListBox->count() == 4 &&
        form_.ValuesTabSheet->ValueTypeListBox->item(0)->text() == QStringLiteral("outlook");
    Show(1);
    if (playTennis) {
        Choose(3, QStringLiteral("strong"));
        Choose(2, QStringLiteral("high"));
        Choose(1, QStringLiteral("cool"));
        Choose(0, QStringLiteral("sunny"));
        QTest::keyClick(form_.ValuesTabSheet->RatingTrackBar, Qt::Key_End);
    }
    Show(2);
    if (!options_.FirstStart) {
        // Both grids whole, with their columns fitted to their texts.
        QSize grow;
        for (const QTableView* grid : {form_.CollectionTabSheet->CollectionStringGrid,
                                       form_.CalculationTabSheet->CalculationStringGrid}) {
            grow = grow.expandedTo(WholeGridSize(*grid) - grid->size());
        }
        form_.resize(form_.size() + grow);
    }

    bool saved = true;
    const auto save = [this, &saved](const QString& name) { saved = Save(name) && saved; };
    if (Wants(QStringLiteral("collection"))) {
        Show(0);
        save(QStringLiteral("collection"));
    }
    if (Wants(QStringLiteral("values"))) {
        Show(1);
        form_.ValuesTabSheet->ValueTypeListBox->setFocus();
        save(QStringLiteral("values"));
    }
    if (Wants(QStringLiteral("calculation"))) {
        Show(2);
        form_.CalculationTabSheet->CalculationStringGrid->setFocus();
        save(QStringLiteral("calculation"));
    }
    if (Wants(QStringLiteral("shares"))) {
        Show(3);
        save(QStringLiteral("shares"));
    }
    if (Wants(QStringLiteral("counts"))) {
        Show(4);
        save(QStringLiteral("counts"));
    }
    if (Wants(QStringLiteral("self-check"))) {
        Show(5);
        if (!QTest::qWaitFor([this] { return !form_.SelfCheckTabSheet->isRunning(); }, 60000)) {
            std::fprintf(stderr, "the self-check did not finish\n");
            return false;
        }
        save(QStringLiteral("self-check"));
    }
    if (Wants(QStringLiteral("collection-filtered"))) {
        // The cases behind the first result and its first factor, reached from the
        // Calculation page, a few of them selected.
        Show(2);
        QTableView* scores = form_.CalculationTabSheet->CalculationStringGrid;
        const QPoint cell = scores->visualRect(scores->model()->index(0, 1)).center();
        QTest::mouseClick(scores->viewport(), Qt::LeftButton, {}, cell);
        QTest::mouseDClick(scores->viewport(), Qt::LeftButton, {}, cell);
        if (!form_.CollectionTabSheet->CollectionFilter->isVisible()) {
            std::fprintf(stderr, "the cases behind the factor are not shown\n");
            return false;
        }
        QTableView* cases = form_.CollectionTabSheet->CollectionStringGrid;
        cases->selectionModel()->select(
            QItemSelection(cases->model()->index(0, 1), cases->model()->index(1, 2)),
            QItemSelectionModel::ClearAndSelect);
        save(QStringLiteral("collection-filtered"));
        form_.CollectionTabSheet->ShowAllCases();
    }
    if (Wants(QStringLiteral("import"))) {
        // As File > Import Table opens it on the shipped CSV table.
        saved = SaveImportDialog(QStringLiteral("import"), QStringLiteral("play-tennis.csv"),
                                 [](ImportDialog&) {}) &&
                saved;
    }
    if (Wants(QStringLiteral("import-choices"))) {
        // The day binned, with its intervals beside it, and a value for the missing
        // temperature that the column holds already, refused beside its field.
        saved =
            SaveImportDialog(
                QStringLiteral("import-choices"), QStringLiteral("play-tennis-more-days.csv"),
                [](ImportDialog& dialog) {
                    dialog.Columns[0].Role->setCurrentIndex(static_cast<int>(RoleEntry::ValueSet));
                    dialog.Columns[0].Binning->setCurrentIndex(
                        static_cast<int>(BinningEntry::EqualFrequency));
                    dialog.MissingAsValue->setChecked(true);
                    dialog.MissingValue->setText(QStringLiteral("hot"));
                }) &&
            saved;
    }
    if ((playTennis || !options_.Table.isEmpty()) && Wants(QStringLiteral("predictions"))) {
        dialogs_.TableAnswers << (options_.Table.isEmpty()
                                      ? ExamplePath(QStringLiteral("play-tennis-more-days.csv"))
                                      : options_.Table);
        form_.FileMenuItem->ClassifyTableMenuItem->trigger();
        if (!QTest::qWaitFor([this] { return !form_.PredictionsTabSheet->isRunning(); }, 60000)) {
            std::fprintf(stderr, "the table was not judged\n");
            return false;
        }
        QTableView* rows = form_.PredictionsTabSheet->PredictionsGrid;
        rows->setFocus();
        if (options_.Table.isEmpty()) {
            // A wrong prediction among the selected rows shows the selection on a coloured row.
            rows->selectionModel()->select(
                QItemSelection(rows->model()->index(1, 0), rows->model()->index(1, 2)),
                QItemSelectionModel::ClearAndSelect);
        } else {
            // The last rows, whose numbers are the longest.
            QTest::keyClick(rows, Qt::Key_End, Qt::ControlModifier);
        }
        save(QStringLiteral("predictions"));
        if (options_.Table.isEmpty() && Wants(QStringLiteral("why"))) {
            // The wrong row that leaves the temperature out, opened on the Calculation page.
            rows->setCurrentIndex(rows->model()->index(5, 0));
            QTest::keyClick(rows, Qt::Key_Return);
            if (!form_.RowShown) {
                std::fprintf(stderr, "the row's why is not shown\n");
                return false;
            }
            save(QStringLiteral("why"));
            form_.CalculationTabSheet->OwnChoicesButton->click();
        }
    }
    // Last: the broken copy stays loaded.
    if (Wants(QStringLiteral("stale"))) {
        // A copy of the collection, broken as a save in the middle of an edit leaves it.
        const QTemporaryDir folder;
        const QString copy = folder.filePath(QFileInfo(options_.Collection).fileName());
        if (!QFile::copy(options_.Collection, copy)) {
            std::fprintf(stderr, "cannot copy the collection\n");
            return false;
        }
        form_.OpenCollection(copy);
        Show(2);
        QFile broken(copy);
        if (!broken.open(QIODevice::Append) || broken.write("[yes]\noutlook = foggy\n") < 0) {
            std::fprintf(stderr, "cannot break the copy\n");
            return false;
        }
        broken.close();
        form_.FileMenuItem->ReloadMenuItem->trigger();
        if (!form_.StaleCollectionBanner->isVisible()) {
            std::fprintf(stderr, "the broken copy is not reported\n");
            return false;
        }
        save(QStringLiteral("stale"));
    }
    return saved && dialogs_.Messages.isEmpty();
}

// The import dialog on a shipped table, after Change.
bool Renderer::SaveImportDialog(const QString& name, const QString& example,
                                const std::function<void(ImportDialog&)>& change) {
    const std::string table = QFile::encodeName(ExamplePath(example)).toStdString();
    const TableImport::TOpenedTable opened(TableImport::TTableSource{table, std::nullopt}, true);
    TableImport::TImportPlan plan;
    TableImport::TProblem problem;
    if (!TableImport::ProposePlan(opened, {}, plan, problem)) {
        std::fprintf(stderr, "the example table has no plan\n");
        return false;
    }
    ImportDialog dialog(example, plan, {}, &form_);
    change(dialog);
    dialog.show();
    if (!QTest::qWaitForWindowExposed(&dialog)) {
        return false;
    }
    const QString path =
        QDir(options_.Folder).filePath(name + options_.Suffix + QStringLiteral(".png"));
    if (!dialog.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

} // namespace

int main(int argc, char* argv[]) {
    const QTemporaryDir settingsFolder;
    PrepareGuiTest(settingsFolder);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaro"));
    Options options;
    if (!ParseArguments(QApplication::arguments(), options)) {
        std::fprintf(stderr, "usage: tessaro_screenshots [--dark] [--first-start] "
                             "[--fit-columns] [--pages A,B] [--table PATH] [--suffix TEXT] "
                             "[--prior] [--smoothing ALPHA] COLLECTION OUTPUT_FOLDER\n");
        return 2;
    }
    QApplication::setStyle(QStyleFactory::create(QStringLiteral("Fusion")));
    if (options.Dark) {
        QApplication::setPalette(DarkPalette());
    }
    FakeDialogs dialogs;
    TMainForm form(&dialogs);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }
    if (options.FitColumns || !options.FirstStart) {
        form.FitColumnsMenuItem->trigger();
    }
    if (options.Prior) {
        form.ModelMenuItem->PriorMenuItem->trigger();
    }
    if (!options.Smoothing.isEmpty()) {
        // Asked for as the person types it.
        dialogs.AlphaAnswers << options.Smoothing;
        form.ModelMenuItem->SmoothingAlphaMenuItem->trigger();
        if (!form.ModelMenuItem->SmoothingMenuItem->isChecked() || !dialogs.Messages.isEmpty()) {
            std::fprintf(stderr, "the smoothing was not taken\n");
            return 2;
        }
    }
    form.OpenCollection(options.Collection);
    if (!form.Loaded()) {
        std::fprintf(stderr, "the collection did not load\n");
        return 1;
    }
    Renderer renderer(form, dialogs, options);
    return renderer.Render() ? 0 : 1;
}
