// File > Reload and following the loaded file: what a person sees while editing the
// collection in an editor beside the window.

#include "calculation_grid_model.h"
#include "collection_filter_bar.h"
#include "collection_grid_model.h"
#include "counts_page.h"
#include "file_follower.h"
#include "gui_test.h"
#include "main_form.h"
#include "self_check_page.h"
#include "stale_collection_bar.h"
#include "text_rows_model.h"

#include <QAction>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QSignalSpy>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

using namespace MainF;

namespace {

const QByteArray FiveAndTwo = "{ keep | drop }\n"
                              "colour = red\ncolour = green\ncolour = blue\n"
                              "colour = white\ncolour = sunny\n"
                              "size = small\nsize = large\n"
                              "[keep]\ncolour = red\nsize = small\n"
                              "[drop]\ncolour = sunny\nsize = large\n";

const QByteArray SkyWind = "{go|stay}\nsky = clear\nsky = rain\nwind = calm\nwind = storm\n"
                           "[go]\nsky = clear\nwind = calm\n[stay]\nsky = rain\nwind = storm\n";

// SkyWind with one more case.
const QByteArray SkyWindMore = SkyWind + "[go]\nsky = rain\nwind = calm\n";

const QByteArray Broken = "{go|stay}\nsky = clear\n[go]\n";

} // namespace

class ReloadTest : public WindowTest {
    Q_OBJECT

    QString Write(const QString& name, const QByteArray& content) {
        return WriteFile(name, content);
    }

    // Saves the way many editors do: a new file renamed over the old one.
    void SaveByRename(const QString& path, const QByteArray& content) {
        const QString written = Write(QStringLiteral(".save.tmp"), content);
        QCOMPARE(std::rename(QFile::encodeName(written).constData(),
                             QFile::encodeName(path).constData()),
                 0);
    }

    int Cases() const { return form->CollectionTabSheet->CollectionGridData->rowCount(); }

    bool BannerShown() const { return form->StaleCollectionBanner->isVisible(); }
    QString BannerMessage() const { return form->StaleCollectionBanner->MessageLabel->text(); }
    QString BannerDetail() const { return form->StaleCollectionBanner->DetailLabel->text(); }

  private slots:
    void init() { QVERIFY(OpenWindow()); }

    void cleanup() { CloseWindow(); }

    void reloadIsOffUntilAFileIsOpened() {
        QVERIFY(!form->FileMenuItem->ReloadMenuItem->isEnabled());
        QCOMPARE(form->FileMenuItem->ReloadMenuItem->shortcut(), QKeySequence(Qt::Key_F5));
        LoadThroughMenu(*form, *dialogs, Write("sky.txt", SkyWind));
        QVERIFY(form->FileMenuItem->ReloadMenuItem->isEnabled());
    }

    void reloadKeepsChoicesTheSelectedValueSetAndThePage() {
        const QString path = Write("shapes.txt", FiveAndTwo);
        LoadThroughMenu(*form, *dialogs, path);
        ClickTab(*form, QStringLiteral("Values"));
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_End); // colour = sunny
        QTest::keyClick(form->ValuesTabSheet->ValueTypeListBox, Qt::Key_Down);
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_End); // size = large
        QTest::keyClick(form->ValuesTabSheet->RatingTrackBar, Qt::Key_End);

        // A new value set in front, the sizes reordered in another letter case, 'sunny' gone.
        Write("shapes.txt", "{ keep | drop }\nweight = light\nweight = heavy\n"
                            "colour = red\ncolour = green\n"
                            "SIZE = Medium\nSIZE = Large\nSIZE = Small\n"
                            "[keep]\nweight = light\ncolour = red\nsize = small\n");
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        QTest::keyClick(form.get(), Qt::Key_F5);

        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(form->Loaded());
        QCOMPARE(form->PageControl->currentWidget(), form->ValuesTabSheet);
        QCOMPARE(form->ValuesTabSheet->ValueTypeListBox->currentItem()->text(),
                 QStringLiteral("SIZE"));
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->maximum(), 2);
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->value(), 1);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("large"));
        QCOMPARE(form->ValuesTabSheet->RatingTrackBar->value(), 2);
        QCOMPARE(form->Chosens.size(), std::size_t(3));
        QCOMPARE(form->Chosens[0].ValueIndex, 0); // weight: new
        QCOMPARE(form->Chosens[0].Rating, 1);
        QCOMPARE(form->Chosens[1].ValueIndex, 0); // colour: 'sunny' is gone
        QCOMPARE(form->Chosens[1].Rating, 1);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [shapes]"));
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionGridData),
                 (QList<QStringList>{{"Entry", "weight", "colour", "SIZE", "Result"},
                                     {"1", "light", "red", "small", "keep"}}));
    }

    void reloadOnTheCalculationPageCalculatesAgain() {
        const QString path = Write("sky.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, path);
        ClickTab(*form, QStringLiteral("Calculation"));
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationGridData)[1],
                 (QStringList{"go", "1 * 1 / 1", "1 * 1 / 1", "1"}));

        Write("sky.txt", SkyWindMore);
        form->FileMenuItem->ReloadMenuItem->trigger();

        QCOMPARE(form->PageControl->currentWidget(), form->CalculationTabSheet);
        QCOMPARE(GridDump(*form->CalculationTabSheet->CalculationGridData)[1],
                 (QStringList{"go", "1 * 1 / 2", "1 * 2 / 2", "0.5"}));
    }

    // The pages that explain the score belong to the collection loaded last: a reload, from the
    // menu or after a save, renews the counts, the cases behind a count and the self-check; a
    // refused one leaves them with the collection still shown.
    void reloadRenewsThePagesThatExplainTheScore() {
        const QString path = Write("sky.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, path);
        ClickTab(*form, QStringLiteral("Counts"));
        const TextRowsModel& counts = *form->CountsTabSheet->CountsData;
        QCOMPARE(GridDump(counts)[1], (QStringList{"Cases", "", "1", "1"}));

        Write("sky.txt", SkyWindMore);
        form->FileMenuItem->ReloadMenuItem->trigger();
        QCOMPARE(form->PageControl->currentWidget(), form->CountsTabSheet);
        QCOMPARE(GridDump(counts)[1], (QStringList{"Cases", "", "2", "1"}));
        // go with sky = rain: only the case that the reload brought.
        const BayesU::TCaseFilter goRain{0, 0, 1};
        const auto showsGoRain = [this] {
            QCOMPARE(form->CollectionTabSheet->CollectionFilter->TextLabel->text(),
                     QStringLiteral("1 of 3 cases: result go, sky = rain"));
            QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionStringGrid->model()),
                     (QList<QStringList>{{"Entry", "sky", "wind", "Result"},
                                         {"3", "rain", "calm", "go"}}));
        };
        form->ShowCases(goRain);
        showsGoRain();
        if (QTest::currentTestFailed()) {
            return;
        }

        Write("sky.txt", Broken);
        form->FileMenuItem->ReloadMenuItem->trigger();
        QVERIFY(BannerShown());
        form->ShowCases(goRain);
        showsGoRain();
        if (QTest::currentTestFailed()) {
            return;
        }

        // Leaving a case out leaves its result without cases or meets a factor 0, every time.
        ClickTab(*form, QStringLiteral("Self-check"));
        QTRY_VERIFY(!form->SelfCheckTabSheet->isRunning());
        QCOMPARE(form->SelfCheckTabSheet->SummaryLabel->text(),
                 QStringLiteral("3 cases: 0 correct (0.0 %), 0 wrong, 0 ties, "
                                "3 without a prediction"));
        SaveByRename(path, SkyWind);
        QTRY_VERIFY(!BannerShown());
        QCOMPARE(form->PageControl->currentWidget(), form->SelfCheckTabSheet);
        QTRY_VERIFY(!form->SelfCheckTabSheet->isRunning());
        QCOMPARE(form->SelfCheckTabSheet->SummaryLabel->text(),
                 QStringLiteral("2 cases: 0 correct (0.0 %), 0 wrong, 0 ties, "
                                "2 without a prediction"));
        QVERIFY(dialogs->Messages.isEmpty());
    }

    // The person is typing in the editor: a refusal is said in the bar above the pages, not in
    // a box, and the collection that loaded last stays.
    void refusedReloadKeepsTheCollectionAndSaysWhy() {
        const QString path = Write("sky.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, path);
        QVERIFY(!BannerShown());

        Write("sky.txt", Broken);
        form->FileMenuItem->ReloadMenuItem->trigger();

        QVERIFY(dialogs->Messages.isEmpty());
        QVERIFY(form->Loaded());
        QVERIFY(form->PageControl->isVisible());
        QCOMPARE(Cases(), 2);
        QVERIFY(BannerShown());
        QCOMPARE(BannerMessage(),
                 QStringLiteral("Not reloaded: \"sky.txt\" is not a correct collection file."));
        QCOMPARE(BannerDetail(), QStringLiteral("sky.txt:3: the last case has no assignment"));

        Write("sky.txt", SkyWindMore);
        form->FileMenuItem->ReloadMenuItem->trigger();
        QVERIFY(!BannerShown());
        QCOMPARE(Cases(), 3);
    }

    void aFileThatWentAwayIsSaidInTheBar() {
        const QString path = Write("sky.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, path);
        QVERIFY(QFile::remove(path));
        form->FileMenuItem->ReloadMenuItem->trigger();
        QVERIFY(dialogs->Messages.isEmpty());
        QCOMPARE(Cases(), 2);
        QCOMPARE(BannerMessage(),
                 QStringLiteral("Not reloaded: \"sky.txt\" is not a correct collection file."));
    }

    // The bar stands above the pages, takes its room from them and not from the screen, reads
    // the file again from its own button, and goes when a load succeeds.
    void theBarReloadsAndGoes() {
        const QString path = Write("sky.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, path);
        const QSize size = form->size();
        const int pagesHeight = form->PageControl->height();
        Write("sky.txt", Broken);
        form->FileMenuItem->ReloadMenuItem->trigger();
        QVERIFY(BannerShown());
        QCOMPARE(form->size(), size);
        QVERIFY(form->StaleCollectionBanner->geometry().bottom() < form->PageControl->y());
        QCOMPARE(form->PageControl->height(), pagesHeight - form->StaleCollectionBanner->height());
        QVERIFY(form->StaleCollectionBanner->ReloadButton->isVisible());

        // Still broken: the bar stays and says so again.
        QTest::mouseClick(form->StaleCollectionBanner->ReloadButton, Qt::LeftButton);
        QVERIFY(BannerShown());
        QCOMPARE(Cases(), 2);
        Write("sky.txt", SkyWindMore);
        QTest::mouseClick(form->StaleCollectionBanner->ReloadButton, Qt::LeftButton);
        QVERIFY(!BannerShown());
        QCOMPARE(Cases(), 3);
        QTRY_COMPARE(form->PageControl->height(), pagesHeight);

        // Opening another file ends the bar of the file followed before.
        Write("sky.txt", Broken);
        form->FileMenuItem->ReloadMenuItem->trigger();
        QVERIFY(BannerShown());
        LoadThroughMenu(*form, *dialogs, Write("other.txt", SkyWind));
        QVERIFY(!BannerShown());
        QVERIFY(dialogs->Messages.isEmpty());
    }

    // A menu load that is refused still ends as it always has, with the box and hidden pages.
    void refusedMenuLoadStillShowsTheBox() {
        LoadThroughMenu(*form, *dialogs, Write("sky.txt", SkyWind));
        LoadThroughMenu(*form, *dialogs, Write("broken.txt", Broken));
        QCOMPARE(dialogs->Messages.size(), 1);
        QVERIFY(!form->Loaded());
        QVERIFY(!form->PageControl->isVisible());
        QVERIFY(!BannerShown());
    }

    void followsSavesThatRenameOverTheFile() {
        const QString path = Write("sky.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, path);
        ClickTab(*form, QStringLiteral("Values"));

        SaveByRename(path, SkyWindMore);
        QTRY_COMPARE(Cases(), 3);
        // The watch must survive the first such save.
        SaveByRename(path, SkyWind);
        QTRY_COMPARE(Cases(), 2);
        Write("sky.txt", SkyWindMore);
        QTRY_COMPARE(Cases(), 3);
        QCOMPARE(form->PageControl->currentWidget(), form->ValuesTabSheet);
        QVERIFY(dialogs->Messages.isEmpty());
    }

    void followsThroughABrokenSave() {
        const QString path = Write("sky.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, path);

        Write("sky.txt", Broken);
        QTRY_VERIFY(BannerShown());
        QVERIFY(BannerDetail().startsWith(QStringLiteral("sky.txt:3:")));
        QCOMPARE(Cases(), 2);
        QVERIFY(form->Loaded());

        SaveByRename(path, SkyWindMore);
        QTRY_VERIFY(!BannerShown());
        QCOMPARE(Cases(), 3);
        QVERIFY(dialogs->Messages.isEmpty());
    }

    void aBurstOfWritesReadsTheFileOnce() {
        const QString path = Write("sky.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, path);
        QSignalSpy changes(form->CollectionFileFollower, &FileFollower::Changed);

        // Truncated, half written, then whole: the way a slow save looks from outside.
        Write("sky.txt", QByteArray());
        Write("sky.txt", SkyWindMore.left(20));
        Write("sky.txt", SkyWindMore);

        QTRY_VERIFY(changes.count() == 1 && !form->CollectionFileFollower->Pending());
        QCOMPARE(changes.count(), 1);
        QCOMPARE(Cases(), 3);
        QVERIFY(!BannerShown());
    }

    // A refused file stays followed, so that mending it in the editor shows it.
    void aRefusedFileLoadsOnceMended() {
        const QString path = Write("draft.txt", Broken);
        LoadThroughMenu(*form, *dialogs, path);
        QCOMPARE(dialogs->Messages.size(), 1);
        QVERIFY(!form->PageControl->isVisible());

        SaveByRename(path, SkyWind);
        QTRY_VERIFY(form->Loaded());
        QVERIFY(form->PageControl->isVisible());
        QCOMPARE(form->PageControl->currentWidget(), form->CollectionTabSheet);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [draft]"));
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("clear"));
        QCOMPARE(dialogs->Messages.size(), 1);
    }

    // Only the file opened last is followed.
    void openingAnotherFileStopsFollowingTheFirst() {
        const QString first = Write("first.txt", SkyWind);
        LoadThroughMenu(*form, *dialogs, first);
        LoadThroughMenu(*form, *dialogs, Write("second.txt", FiveAndTwo));
        QSignalSpy changes(form->CollectionFileFollower, &FileFollower::Changed);

        Write("first.txt", Broken);
        Write("second.txt", SkyWindMore);

        QTRY_COMPARE(Cases(), 3);
        QCOMPARE(changes.count(), 1);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [second]"));
        QVERIFY(!BannerShown());
    }
};

TESSARO_GUI_TEST_MAIN(ReloadTest)
#include "reload_test.moc"
