// Renders the window's pages with a collection loaded, for the README:
//   tessaro_screenshots COLLECTION OUTPUT_FOLDER
// The window is made large enough to show both grids whole; a person's window starts smaller.
#include "collection_filter_bar.h"
#include "grid_delegates.h"
#include "gui_test.h"
#include "main_form.h"
#include "self_check_page.h"

#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QSlider>
#include <QTabBar>
#include <QTabWidget>
#include <QTableView>

#include <algorithm>
#include <cstdio>

using namespace MainF;

namespace {

bool Save(TMainForm& form, const QString& folder, const QString& name) {
    const QString path = QDir(folder).filePath(name + QStringLiteral(".png"));
    if (!form.grab().save(path)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// Picks, in the selected value set, the value whose text is meaning.
void Choose(TMainForm& form, int valueSet, const QString& meaning) {
    QTest::mouseClick(form.ValuesTabSheet->ValueTypeListBox->viewport(), Qt::LeftButton, {},
                      form.ValuesTabSheet->ValueTypeListBox
                          ->visualItemRect(form.ValuesTabSheet->ValueTypeListBox->item(valueSet))
                          .center());
    QTest::keyClick(form.ValuesTabSheet->ValueTrackBar, Qt::Key_Home);
    while (form.ValuesTabSheet->MeaningLabel->text() != meaning &&
           form.ValuesTabSheet->ValueTrackBar->value() <
               form.ValuesTabSheet->ValueTrackBar->maximum()) {
        QTest::keyClick(form.ValuesTabSheet->ValueTrackBar, Qt::Key_Right);
    }
}

// The size of a grid that shows every column and row whole, with the last column's longest
// text, which runs on past the column's edge.
QSize WholeGridSize(const QTableView& grid) {
    const auto* painter = qobject_cast<const GridDelegate*>(grid.itemDelegate());
    const QAbstractItemModel& model = *grid.model();
    const QHeaderView& header = *grid.horizontalHeader();
    const int last = model.columnCount() - 1;
    int width = header.length();
    for (int row = 0; row <= model.rowCount(); ++row) {
        width = std::max(
            width,
            painter->TextRight(model, last, row, header.sectionPosition(last), grid.font()) + 4);
    }
    const int frame = 2 * grid.frameWidth();
    return {width + frame, header.height() + grid.verticalHeader()->length() + frame};
}

} // namespace

int main(int argc, char* argv[]) {
    const QTemporaryDir settingsFolder;
    PrepareGuiTest(settingsFolder);
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tessaro"));
    if (argc != 3) {
        std::fprintf(stderr, "usage: tessaro_screenshots COLLECTION OUTPUT_FOLDER\n");
        return 2;
    }
    const QString folder = QString::fromLocal8Bit(argv[2]);
    FakeDialogs dialogs;
    TMainForm form(&dialogs);
    form.show();
    if (!QTest::qWaitForWindowExposed(&form)) {
        return 1;
    }
    form.OpenCollection(QString::fromLocal8Bit(argv[1]));
    if (!form.Loaded()) {
        std::fprintf(stderr, "the collection did not load\n");
        return 1;
    }
    const auto show = [&form](int page) {
        QTabBar* tabs = form.PageControl->tabBar();
        QTest::mouseClick(tabs, Qt::LeftButton, {}, tabs->tabRect(page).center());
    };

    show(1);
    // The classic question: a sunny, cool, humid and windy day, with the outlook counted twice.
    Choose(form, 3, QStringLiteral("strong"));
    Choose(form, 2, QStringLiteral("high"));
    Choose(form, 1, QStringLiteral("cool"));
    Choose(form, 0, QStringLiteral("sunny"));
    QTest::keyClick(form.ValuesTabSheet->RatingTrackBar, Qt::Key_End);

    show(2);
    QSize grow;
    for (const QTableView* grid : {form.CollectionTabSheet->CollectionStringGrid,
                                   form.CalculationTabSheet->CalculationStringGrid}) {
        grow = grow.expandedTo(WholeGridSize(*grid) - grid->size());
    }
    form.resize(form.size() + grow);

    show(0);
    bool saved = Save(form, folder, QStringLiteral("collection"));
    show(1);
    form.ValuesTabSheet->ValueTypeListBox->setFocus();
    saved = Save(form, folder, QStringLiteral("values")) && saved;
    show(2);
    form.CalculationTabSheet->CalculationStringGrid->setFocus();
    saved = Save(form, folder, QStringLiteral("calculation")) && saved;

    show(3);
    saved = Save(form, folder, QStringLiteral("shares")) && saved;
    show(4);
    saved = Save(form, folder, QStringLiteral("counts")) && saved;
    show(5);
    if (!QTest::qWaitFor([&form] { return !form.SelfCheckTabSheet->isRunning(); }, 10000)) {
        std::fprintf(stderr, "the self-check did not finish\n");
        return 1;
    }
    saved = Save(form, folder, QStringLiteral("self-check")) && saved;

    // The cases behind "yes" and the sunny outlook, reached from the Calculation page.
    show(2);
    const QModelIndex sunnyYes =
        form.CalculationTabSheet->CalculationStringGrid->model()->index(0, 1);
    const QPoint cell =
        form.CalculationTabSheet->CalculationStringGrid->visualRect(sunnyYes).center();
    QTest::mouseClick(form.CalculationTabSheet->CalculationStringGrid->viewport(), Qt::LeftButton,
                      {}, cell);
    QTest::mouseDClick(form.CalculationTabSheet->CalculationStringGrid->viewport(), Qt::LeftButton,
                       {}, cell);
    if (!form.CollectionTabSheet->CollectionFilter->isVisible()) {
        std::fprintf(stderr, "the cases behind the factor are not shown\n");
        return 1;
    }
    saved = Save(form, folder, QStringLiteral("collection-filtered")) && saved;
    return saved && dialogs.Messages.isEmpty() ? 0 : 1;
}
