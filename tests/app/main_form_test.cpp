/*
 * Drives the main window the way a person does, through menu commands, keys, mouse clicks and
 * dropped files, and compares what its widgets, grid model and choices show afterwards. Qt Test
 * runs init() and cleanup() around each test and each of its data rows, so OpenWindow() and
 * CloseWindow() bracket every run. The usual path is to hand a file to LoadThroughMenu(), then
 * read dialogs for the questions and messages it recorded and form for the resulting state.
 * ExpectSkyWindLoaded() and ExpectRefused() describe the two outcomes of a load, either everything
 * shown or everything cleared.
 */
#include "collection_grid_model.h"
#include "gui_test.h"
#include "main_form.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMimeData>
#include <QSlider>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QWindow>

#include <memory>
#include <new>

#include <sys/resource.h>
#include <unistd.h>

using namespace MainF;

namespace {

// What GridDump() returns once sky-wind.txt is loaded: the header row first, then one row per
// case, with the case number counted from 1 in the first column.
const QList<QStringList> SkyWindGrid{
    {"Entry", "sky", "wind", "Result"},
    {"1", "clear", "calm", "go"},
    {"2", "rain", "calm", "stay"},
    {"3", "clear", "storm", "stay"},
};

// Two value sets: 'Colour' with five values, 'size' with two.
const char* const FiveAndTwo = "{ keep | drop }\n"
                               "Colour = Red\ncolour = Green\ncolour = Blue\n"
                               "colour = White\ncolour = Sunny\n"
                               "size = small\nsize = large\n"
                               "[keep]\ncolour = red\nsize = small\n"
                               "[drop]\ncolour = sunny\nsize = large\n";

// A comparable copy of one entry of the form's Chosens. QCOMPARE on a list of these needs the
// equality operator here and uses toString() below for its failure text.
struct Chosen {
    // Position of the value within its value set, counted from 0 in file order: in FiveAndTwo,
    // 'sunny' is 4 and 'large' is 1.
    int ValueIndex;
    // Position of the rating track bar. The tests see 0 after Home, 2 after End and 1 right after
    // a load.
    int Rating;
    friend bool operator==(const Chosen&, const Chosen&) = default;
};

// Lets a failed comparison show the choices.
[[maybe_unused]] char* toString(const Chosen& chosen) {
    // Qt Test releases the returned text with delete[], so it has to come from qstrdup(). Value
    // index 4 with rating 0 reads "4/0".
    return qstrdup(QByteArray::number(chosen.ValueIndex) + "/" + QByteArray::number(chosen.Rating));
}

// Entries keep the order of the value sets, so position 0 belongs to the first item of the list
// box and position 1 to the second.
QList<Chosen> ChosensOf(const TMainForm& form) {
    QList<Chosen> chosens;
    for (const auto& chosen : form.Chosens) {
        chosens << Chosen{chosen.ValueIndex, chosen.Rating};
    }
    return chosens;
}

// Reads the items from top to bottom, so comparing the result checks their order as well as their
// texts.
QStringList ListItems(const QListWidget& list) {
    QStringList items;
    for (int row = 0; row < list.count(); ++row) {
        items << list.item(row)->text();
    }
    return items;
}

} // namespace

// The item model tester listens to the grid model through each test, so a load that breaks the
// model's signalling rules fails the test even where the final grid content is right.
class MainFormTest : public WindowTest {
    Q_OBJECT

    std::unique_ptr<QAbstractItemModelTester> tester;

    // Returns the raw bytes of an example so that a test can write the same content under another
    // name. A missing example aborts the whole run, as no result could mean anything without it.
    QByteArray Example(const QString& name) {
        QFile file(ExamplePath(name));
        if (!file.open(QIODevice::ReadOnly)) {
            qFatal("example missing");
        }
        return file.readAll();
    }

    // A failed check returns from the function it stands in. Here that ends this helper with the
    // failure recorded, while the calling test continues with its next line.
    void ExpectSkyWindLoaded() {
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [sky-wind]"));
        QVERIFY(form->Loaded());
        QVERIFY(form->PageControl->isVisible());
        QCOMPARE(form->PageControl->currentWidget(), form->CollectionTabSheet);
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionGridData), SkyWindGrid);
    }

    // The state after a refused load, also when a good collection was shown before: pages hidden,
    // caption without a file name, no choices, and neither Collection nor Score left behind.
    void ExpectRefused() {
        QVERIFY(!form->Loaded());
        QVERIFY(!form->PageControl->isVisible());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro"));
        QVERIFY(form->Chosens.empty());
        QVERIFY(!form->Collection);
        QVERIFY(!form->Score);
    }

  private slots:
    void init() {
        QVERIFY(OpenWindow());
        // In QtTest mode a broken model rule is reported as a failure of the running test. The
        // tester is made after the window is open because it needs the form's model.
        tester = std::make_unique<QAbstractItemModelTester>(
            form->CollectionTabSheet->CollectionGridData,
            QAbstractItemModelTester::FailureReportingMode::QtTest);
    }

    void cleanup() {
        // The tester goes before the window is closed, so that it is no longer attached to a model
        // reached through the form while that is taken down.
        tester.reset();
        CloseWindow();
    }

    void startsWithOnlyTheMenu() {
        // Text sizes in pixels depend on the logical resolution, so the pixel figures compared in
        // this class presuppose 96 dots per inch.
        QCOMPARE(form->logicalDpiX(), 96);
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro"));
        QVERIFY(!form->Loaded());
        QVERIFY(!form->PageControl->isVisible());
        // The collection page is already the current one while the page control is hidden, so it
        // is the page in front when a first load makes the control visible.
        QCOMPARE(form->PageControl->currentWidget(), form->CollectionTabSheet);
        QCOMPARE(form->FileMenuItem->LoadCollectionMenuItem->shortcut(),
                 QKeySequence(Qt::CTRL | Qt::Key_L));
        QVERIFY2(form->HelpMenuItem->menu() == nullptr, "'?' acts on click, without a menu");
        QCOMPARE(form->centralWidget()->size(), QSize(589, 228));
    }

    // Ctrl+L is the command's own; Ctrl+O, where most programs have it, does the same.
    void shortcutAsksForACollection_data() {
        // Qt Test calls the function ending in _data first and then runs the test once per row.
        // The key travels as an int and is cast back before use.
        QTest::addColumn<int>("key");
        QTest::newRow("Ctrl+L") << int(Qt::Key_L);
        QTest::newRow("Ctrl+O") << int(Qt::Key_O);
    }
    void shortcutAsksForACollection() {
        QFETCH(int, key);
        // A shortcut is only matched in the active window, so the test waits for activation before
        // it sends the key.
        QApplication::setActiveWindow(form.get());
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        // The answer is queued before the key click, because the question is asked while that
        // click is being handled.
        dialogs->Answers.push_back(ExamplePath("sky-wind.txt"));
        QTest::keyClick(form.get(), static_cast<Qt::Key>(key), Qt::ControlModifier);
        // Exactly one question shows that the key reached the load command and triggered it only
        // once.
        QCOMPARE(dialogs->Questions, 1);
        ExpectSkyWindLoaded();
    }

    void loadShowsTheCollectionAndTheFirstValueSet() {
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        QVERIFY(dialogs->Messages.isEmpty());
        ExpectSkyWindLoaded();
        QCOMPARE(ListItems(*form->ValuesTabSheet->ValueTypeListBox), (QStringList{"sky", "wind"}));
        QCOMPARE(form->ValuesTabSheet->ValueTypeListBox->currentRow(), 0);
        QCOMPARE(form->ValuesTabSheet->ValueTypeListBox
                     ->visualItemRect(form->ValuesTabSheet->ValueTypeListBox->item(1))
                     .height(),
                 13);
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->minimum(), 0);
        // The track bar's range is 0 to the number of values minus one, so the two values of
        // 'sky', clear and rain, give a maximum of 1.
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->maximum(), 1);
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->value(), 0);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("clear"));
        QCOMPARE(form->ValuesTabSheet->RatingTrackBar->value(), 1);
        // One entry per value set, here sky and wind. Each starts at its first value with the
        // middle rating 1.
        QCOMPARE(ChosensOf(*form), (QList<Chosen>{{0, 1}, {0, 1}}));
    }

    void refusedFiles_data() {
        QTest::addColumn<QString>("name");
        // The empty content works as a marker: the test then passes on a path in the folder
        // without writing anything there.
        QTest::addColumn<QByteArray>("content"); // empty: the file is not made
        QTest::addColumn<QString>("message");
        QTest::newRow("syntax failure") << "broken.txt" << QByteArray("{ go | stay }\nsky\n")
                                        << "\"broken.txt\" is not a correct collection file.";
        QTest::newRow("a line break in the name, shown as an escape")
            << "two\nlines.txt" << QByteArray("{ go | stay }\nsky\n")
            << "\"two\\nlines.txt\" is not a correct collection file.";
        QTest::newRow("typed name of a missing file")
            << "missing.txt" << QByteArray() << "\"missing.txt\" is not a correct collection file.";
        QTest::newRow("one result only")
            << "lonely.txt" << QByteArray("{ go | }\nsky = a\nsky = b\n[go]\nsky = a\n")
            << "\"lonely.txt\" does not contain a semantically correct collection.";
        // The only case gives a value for 'sky' and none for 'wind'. The syntax is fine, so the
        // message is the one about meaning.
        QTest::newRow("case without a value set")
            << "gap.txt"
            << QByteArray("{ go | stay }\nsky = a\nsky = b\nwind = c\nwind = d\n[go]\nsky = a\n")
            << "\"gap.txt\" does not contain a semantically correct collection.";
    }

    // Each refusal after a good load: the first collection must not stay on offer.
    void refusedFiles() {
        QFETCH(QString, name);
        QFETCH(QByteArray, content);
        QFETCH(QString, message);
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        const QString path = content.isEmpty() ? folder->filePath(name) : WriteFile(name, content);

        LoadThroughMenu(*form, *dialogs, path);

        // The good load before this must have been silent, since a single message is counted over
        // both loads.
        QCOMPARE(dialogs->Messages.size(), 1);
        const RecordedMessage shown = dialogs->Messages.first();
        QCOMPARE(shown.Kind, QStringLiteral("error"));
        QCOMPARE(shown.Caption, QStringLiteral("Error"));
        QCOMPARE(shown.Text, message);
        // The detail begins with the name unescaped. In the row with the line break it therefore
        // holds a real line break where the message shows a backslash and an "n".
        QVERIFY2(shown.Detail.startsWith(name + ":"), qPrintable(shown.Detail));
        ExpectRefused();
    }

    void aDirectoryIsNotACollection() {
        LoadThroughMenu(*form, *dialogs, folder->path());
        QCOMPARE(dialogs->Messages.size(), 1);
        // The folder is named by its last path component alone, just as a file is named without
        // its path.
        QCOMPARE(dialogs->Messages.first().Text,
                 "\"" + QDir(folder->path()).dirName() + "\" is not a correct collection file.");
        ExpectRefused();
    }

    void cancelKeepsEverything() {
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        ClickTab(*form, QStringLiteral("Values"));
        // End moves 'sky' to its last value, rain, at index 1. The next key moves its rating to 2,
        // which gives the entry {1, 2} checked below. Both differ from the state after a load, so
        // a reset would be noticed.
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_End);
        QTest::keyClick(form->ValuesTabSheet->RatingTrackBar, Qt::Key_End);

        // An empty path is the answer of a cancelled dialog.
        dialogs->Answers.push_back(QString());
        form->FileMenuItem->LoadCollectionMenuItem->trigger();

        // One question comes from the first load and one from the cancelled command.
        QCOMPARE(dialogs->Questions, 2);
        QVERIFY(dialogs->Messages.isEmpty());
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [sky-wind]"));
        QVERIFY(form->PageControl->isVisible());
        QCOMPARE(form->PageControl->currentWidget(), form->ValuesTabSheet);
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionGridData), SkyWindGrid);
        QCOMPARE(ChosensOf(*form), (QList<Chosen>{{1, 2}, {0, 1}}));
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("rain"));
    }

    void secondLoadReplacesEverything() {
        // Leaves the window in a state unlike a fresh one, with the second value set selected, its
        // last value chosen and the other page in front. The second load has to undo all three.
        LoadThroughMenu(*form, *dialogs, ExamplePath("play-tennis.txt"));
        ClickTab(*form, QStringLiteral("Values"));
        QTest::keyClick(form->ValuesTabSheet->ValueTypeListBox, Qt::Key_Down);
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_End);

        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));

        QVERIFY(dialogs->Messages.isEmpty());
        ExpectSkyWindLoaded();
        QCOMPARE(ListItems(*form->ValuesTabSheet->ValueTypeListBox), (QStringList{"sky", "wind"}));
        QCOMPARE(form->ValuesTabSheet->ValueTypeListBox->currentRow(), 0);
        QCOMPARE(ChosensOf(*form), (QList<Chosen>{{0, 1}, {0, 1}}));
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->maximum(), 1);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("clear"));
    }

    void captionNamesTheFileWithoutExtension_data() {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::newRow("two dots") << "weather.coll.txt"
                                  << "Tessaro - [weather.coll]";
        QTest::newRow("no extension") << "weather"
                                      << "Tessaro - [weather]";
        // The extension starts at the last dot: "weather.coll.txt" keeps "weather.coll", "data."
        // loses just its dot, and ".txt" leaves nothing between the brackets.
        QTest::newRow("trailing dot") << "data."
                                      << "Tessaro - [data]";
        QTest::newRow("extension only") << ".txt"
                                        << "Tessaro - []";
        // A window title takes "[*]" for the place of its modified mark.
        QTest::newRow("modified mark in the name") << "odd[*]name.txt"
                                                   << "Tessaro - [odd[*]name]";
        QTest::newRow("two modified marks") << "[*][*]x.txt"
                                            << "Tessaro - [[*][*]x]";
    }
    // The title as the window system is given it.
    void captionNamesTheFileWithoutExtension() {
        QFETCH(QString, name);
        QFETCH(QString, caption);
        LoadThroughMenu(*form, *dialogs, WriteFile(name, Example("sky-wind.txt")));
        QVERIFY(form->Loaded());
        // windowTitle() returns the text as it was set, before Qt has dealt with "[*]". The native
        // window's title has been through that step, so only there does a mark swallowed from the
        // file name show.
        QCOMPARE(form->windowHandle()->title(), caption);
    }

    // However the person clicks, one value set stays selected, and it is the one the track
    // bars act on.
    void theListKeepsItsSelection_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("click below the last item") << "below";
        QTest::newRow("Ctrl+click on the selected item") << "ctrl-click";
        QTest::newRow("Ctrl+Space on the selected item") << "ctrl-space";
    }
    void theListKeepsItsSelection() {
        QFETCH(QString, how);
        LoadThroughMenu(*form, *dialogs, WriteFile("five-two.txt", FiveAndTwo));
        ClickTab(*form, QStringLiteral("Values"));
        QListWidget* list = form->ValuesTabSheet->ValueTypeListBox;
        // Moves to the second item first. With row 0 selected, a selection that was lost and then
        // reset to the first item would look the same as one that was kept.
        QTest::keyClick(list, Qt::Key_Down);
        const QRect last = list->visualItemRect(list->item(1));
        if (how == "below") {
            // The click point, 10 pixels under the last item, must still lie inside the viewport,
            // or the click would not test the empty area.
            QVERIFY(last.bottom() + 10 < list->viewport()->height());
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              QPoint(last.center().x(), last.bottom() + 10));
        } else if (how == "ctrl-click") {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, last.center());
        } else {
            QTest::keyClick(list, Qt::Key_Space, Qt::ControlModifier);
        }
        // Current row and selection are separate in Qt: Ctrl+click can deselect an item that stays
        // current. Hence both are checked.
        QCOMPARE(list->selectedItems(), QList<QListWidgetItem*>{list->item(1)});
        QCOMPARE(list->currentRow(), 1);

        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_End);
        // End acts on 'size' and moves it from 0 to 1. Had the track bar still served 'colour',
        // its entry would have become {4, 1} instead.
        QCOMPARE(ChosensOf(*form), (QList<Chosen>{{0, 1}, {1, 1}}));
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("large"));
    }

    // Texts from the file that look like markup show letter for letter: a rich text shown as
    // such would be narrower than the text with its tags.
    void textsThatLookLikeMarkupShowAsWritten() {
        // Written in lower case although the value set's line in the file has "Bold", because
        // values are shown in lower case, as with 'Sunny' and "sunny" elsewhere.
        const QString value = QStringLiteral("<b>bold</b> text");
        const QString name = QStringLiteral("<i>set</i>");
        LoadThroughMenu(*form, *dialogs,
                        WriteFile("markup.txt", "{ go | stay }\n<i>set</i> = <b>Bold</b> text\n"
                                                "<i>set</i> = plain\n[go]\n<i>set</i> = plain\n"
                                                "[stay]\n<i>set</i> = <b>bold</b> text\n"));
        QVERIFY(form->Loaded());
        ClickTab(*form, QStringLiteral("Values"));
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), value);
        QVERIFY(form->ValuesTabSheet->MeaningLabel->sizeHint().width() >=
                QFontMetrics(form->ValuesTabSheet->MeaningLabel->font()).horizontalAdvance(value));
        QCOMPARE(form->ValuesTabSheet->ValueTypeListBox->item(0)->text(), name);
        // Index 0 is the header, so index 2 is the second case, the one under [stay].
        QCOMPARE(GridDump(*form->CollectionTabSheet->CollectionGridData)[2],
                 (QStringList{"2", value, "stay"}));
    }

    // The person's ways of picking a value set all set up the track bars for it.
    void everySelectionByThePersonIsFollowed_data() {
        QTest::addColumn<QString>("how");
        QTest::newRow("arrow key") << "down";
        QTest::newRow("paging key") << "end";
        QTest::newRow("typing its beginning") << "type";
        QTest::newRow("mouse") << "click";
    }
    void everySelectionByThePersonIsFollowed() {
        QFETCH(QString, how);
        LoadThroughMenu(*form, *dialogs, WriteFile("five-two.txt", FiveAndTwo));
        ClickTab(*form, QStringLiteral("Values"));
        QListWidget* list = form->ValuesTabSheet->ValueTypeListBox;
        // Five values give 4 at the start. The later maximum of 1 can therefore only come from the
        // track bar being set up anew for 'size'.
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->maximum(), 4);
        if (how == "down") {
            QTest::keyClick(list, Qt::Key_Down);
        } else if (how == "end") {
            QTest::keyClick(list, Qt::Key_End);
        } else if (how == "type") {
            // The list searches by the typed beginning, and "si" matches 'size' but not 'colour'.
            QTest::keyClicks(list, "si");
        } else {
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(1)).center());
        }
        QCOMPARE(list->currentRow(), 1);
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->maximum(), 1);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("small"));
    }

    void valuesPageKeepsChoicesAcrossValueSets() {
        LoadThroughMenu(*form, *dialogs, WriteFile("five-two.txt", FiveAndTwo));
        ClickTab(*form, QStringLiteral("Values"));
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_End);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("sunny"));
        // Stores rating 0 for 'colour', so that its entry {4, 0} differs from the start state in
        // both parts.
        QTest::keyClick(form->ValuesTabSheet->RatingTrackBar, Qt::Key_Home);

        // The lower maximum of 'size' pulls the track bar from 4 to 1 on the way.
        QTest::keyClick(form->ValuesTabSheet->ValueTypeListBox, Qt::Key_Down);
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->value(), 0);
        QCOMPARE(form->ValuesTabSheet->RatingTrackBar->value(), 1);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("small"));
        // The entry of 'colour' must still hold 4. If the track bar's forced move from 4 to 1 were
        // taken for a choice, it could overwrite this entry.
        QCOMPARE(ChosensOf(*form), (QList<Chosen>{{4, 0}, {0, 1}}));

        QTest::keyClick(form->ValuesTabSheet->ValueTypeListBox, Qt::Key_Up);
        // The maximum has to be back at 4 for the value 4 to fit. Set in the other order, the
        // value would be cut to 1.
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->maximum(), 4);
        QCOMPARE(form->ValuesTabSheet->ValueTrackBar->value(), 4);
        QCOMPARE(form->ValuesTabSheet->RatingTrackBar->value(), 0);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("sunny"));
        QCOMPARE(ChosensOf(*form), (QList<Chosen>{{4, 0}, {0, 1}}));
    }

    void valuesPageLayout_data() {
        QTest::addColumn<QString>("component");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QSize>("size"); // empty: sized to its text
        QTest::newRow("ValueTypeLabel") << "ValueTypeLabel" << QPoint(8, 16) << QSize();
        QTest::newRow("ValueTypeListBox") << "ValueTypeListBox" << QPoint(8, 32) << QSize(121, 153);
        QTest::newRow("ValueLabel") << "ValueLabel" << QPoint(152, 40) << QSize();
        QTest::newRow("ValueTrackBar") << "ValueTrackBar" << QPoint(144, 56) << QSize(201, 33);
        QTest::newRow("MeaningLabel") << "MeaningLabel" << QPoint(240, 88) << QSize();
        QTest::newRow("RatingLabel") << "RatingLabel" << QPoint(152, 112) << QSize();
        QTest::newRow("RatingTrackBar") << "RatingTrackBar" << QPoint(144, 128) << QSize(201, 33);
        QTest::newRow("Null") << "Null" << QPoint(152, 160) << QSize();
        QTest::newRow("Eins") << "Eins" << QPoint(242, 160) << QSize();
        QTest::newRow("Zwei") << "Zwei" << QPoint(330, 160) << QSize();
    }
    void valuesPageLayout() {
        QFETCH(QString, component);
        QFETCH(QPoint, position);
        QFETCH(QSize, size);
        LoadThroughMenu(*form, *dialogs, WriteFile("five-two.txt", FiveAndTwo));
        const std::map<QString, QWidget*> components{
            {"ValueTypeLabel", form->ValuesTabSheet->ValueTypeLabel},
            {"ValueTypeListBox", form->ValuesTabSheet->ValueTypeListBox},
            {"ValueLabel", form->ValuesTabSheet->ValueLabel},
            {"ValueTrackBar", form->ValuesTabSheet->ValueTrackBar},
            {"MeaningLabel", form->ValuesTabSheet->MeaningLabel},
            {"RatingLabel", form->ValuesTabSheet->RatingLabel},
            {"RatingTrackBar", form->ValuesTabSheet->RatingTrackBar},
            {"Null", form->ValuesTabSheet->Null},
            {"Eins", form->ValuesTabSheet->Eins},
            {"Zwei", form->ValuesTabSheet->Zwei},
        };
        // at() throws for a name that is not in the map, so a new data row needs an entry there
        // too.
        QWidget* widget = components.at(component);
        // pos() is relative to the parent, so the positions in the table mean something only if
        // the parent is the values page itself.
        QCOMPARE(widget->parentWidget(), form->ValuesTabSheet);
        QCOMPARE(widget->pos(), position);
        // A default QSize() counts as empty and selects the widget's own size hint. Labels are
        // thus checked against their text, not against a fixed number.
        QCOMPARE(widget->size(), size.isEmpty() ? widget->sizeHint() : size);
    }

    void meaningLabelFitsItsTextFromAFixedLeftEdge() {
        LoadThroughMenu(*form, *dialogs, WriteFile("five-two.txt", FiveAndTwo));
        ClickTab(*form, QStringLiteral("Values"));
        // The width for 'red', the first value, which the longer 'green' must exceed while the
        // left edge stays at 240.
        const int shortWidth = form->ValuesTabSheet->MeaningLabel->width();
        QTest::keyClick(form->ValuesTabSheet->ValueTrackBar, Qt::Key_Right); // 'green'
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->text(), QStringLiteral("green"));
        QVERIFY(form->ValuesTabSheet->MeaningLabel->width() > shortWidth);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->x(), 240);
        QCOMPARE(form->ValuesTabSheet->MeaningLabel->size(),
                 form->ValuesTabSheet->MeaningLabel->sizeHint());
    }

    void tabOrderOfTheValuesPage() {
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        ClickTab(*form, QStringLiteral("Values"));
        QApplication::setActiveWindow(form.get());
        // focusWidget() is null while the application has no active window, and the key clicks
        // below are sent to what it returns.
        QVERIFY(QTest::qWaitForWindowActive(form.get()));
        form->ValuesTabSheet->ValueTypeListBox->setFocus(Qt::TabFocusReason);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->ValuesTabSheet->ValueTrackBar);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), form->ValuesTabSheet->RatingTrackBar);
    }

    void errorEscapingAHandlerIsShownAndTheProgramGoesOn() {
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        // Throws out of the file question, that is, from inside the menu command's handler. The
        // error is not about a file, so the box has the program's name as caption and the
        // exception's own text.
        dialogs->OnAsk = [] { throw std::bad_alloc(); };
        form->FileMenuItem->LoadCollectionMenuItem->trigger();

        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages.first().Caption, QStringLiteral("Tessaro"));
        QCOMPARE(dialogs->Messages.first().Text, QString::fromUtf8(std::bad_alloc().what()));
        // The error struck before a file was chosen, so the collection loaded earlier stays,
        // unlike after a failed read.
        ExpectSkyWindLoaded();

        // Removes the throwing hook, as the next load asks a question again.
        dialogs->OnAsk = nullptr;
        LoadThroughMenu(*form, *dialogs, WriteFile("five-two.txt", FiveAndTwo));
        QCOMPARE(form->windowTitle(), QStringLiteral("Tessaro - [five-two]"));
    }

    void inputOutputErrorDuringALoadHidesThePages() {
#ifdef Q_OS_LINUX
        // Opens as a regular file, but reading its first bytes fails.
        const QString unreadable = QStringLiteral("/proc/self/mem");
#else
        QSKIP("needs a file that opens but cannot be read");
#endif
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        LoadThroughMenu(*form, *dialogs, unreadable);

        QCOMPARE(dialogs->Messages.size(), 1);
        // A read error is told apart from a faulty file: the caption is "Tessaro" instead of
        // "Error", and the text contains the full path. The pages are cleared in both cases.
        QCOMPARE(dialogs->Messages.first().Caption, QStringLiteral("Tessaro"));
        QVERIFY2(dialogs->Messages.first().Text.contains(unreadable),
                 qPrintable(dialogs->Messages.first().Text));
        ExpectRefused();
    }

    // A file too large for memory: the box names the file and says why, not the allocator's
    // "std::bad_alloc". A few hundred kilobytes of 20,000 results and 20,000 values ask for a
    // count per value and result, 1.6 GB, more than the limit set here allows.
    void aFileTooLargeForMemorySaysSo() {
#if defined(__SANITIZE_ADDRESS__)
        QSKIP("the sanitizer's shadow memory needs more address space than the limit leaves");
#else
        // The results run from r0, written here, to r19999, and the values from v0 to v19999. The
        // file stays small because only their product is large.
        QByteArray file = "{ r0";
        for (int r = 1; r < 20000; ++r) {
            file += " | r" + QByteArray::number(r);
        }
        file += " }\n";
        for (int v = 0; v < 20000; ++v) {
            file += "n = v" + QByteArray::number(v) + "\n";
        }
        file += "[r0]\nn = v0\n[r1]\nn = v1\n";
        const QString path = WriteFile("huge.txt", file);
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));

        QFile statm(QStringLiteral("/proc/self/statm"));
        QVERIFY(statm.open(QIODevice::ReadOnly));
        // The first field of statm is the process's total virtual size in pages, the same quantity
        // that RLIMIT_AS restricts.
        const qint64 pages = statm.readAll().split(' ').first().toLongLong();
        rlimit before{};
        QCOMPARE(::getrlimit(RLIMIT_AS, &before), 0);
        rlimit limited = before;
        // Allows 512 MiB on top of what is already mapped. Only the soft limit changes, and since
        // the hard limit stays, the process may raise it again afterwards.
        limited.rlim_cur =
            static_cast<rlim_t>(pages * ::sysconf(_SC_PAGESIZE)) + (rlim_t{512} << 20);
        QCOMPARE(::setrlimit(RLIMIT_AS, &limited), 0);
        LoadThroughMenu(*form, *dialogs, path);
        // The limit is lifted before the results are compared, because a failing comparison leaves
        // the test at once and the tests after it would run short of memory.
        QCOMPARE(::setrlimit(RLIMIT_AS, &before), 0);

        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages.first().Caption, ErrorCaption());
        QCOMPARE(dialogs->Messages.first().Text,
                 QStringLiteral("\"huge.txt\" could not be loaded: not enough memory."));
        ExpectRefused();
        // Loading again shows that the failed allocation left the form usable.
        LoadThroughMenu(*form, *dialogs, ExamplePath("sky-wind.txt"));
        ExpectSkyWindLoaded();
#endif
    }

    void aboutBox() {
        form->HelpMenuItem->trigger();
        QCOMPARE(dialogs->Messages.size(), 1);
        const RecordedMessage about = dialogs->Messages.first();
        QCOMPARE(about.Kind, QStringLiteral("information"));
        QCOMPARE(about.Caption, QStringLiteral("Information"));
        // The text is split at "\r\n", so a bare "\n" within it would not separate lines and the
        // count of 11 would be missed.
        const QStringList lines = about.Text.split(QStringLiteral("\r\n"));
        QCOMPARE(lines.size(), 11);
        QCOMPARE(lines[0], QStringLiteral("//(*"));
        // The version macro is a string literal that the compiler joins to the text before it.
        QCOMPARE(lines[1], QStringLiteral("//  Tessaro " TESSARO_TEST_VERSION));
        QCOMPARE(lines[2], QStringLiteral("//"));
        QCOMPARE(lines[7], QStringLiteral("//"));
        QCOMPARE(lines[10], QStringLiteral("//*)"));
        // The six lines of free text are checked for their comment prefix only, so their wording
        // can change without touching the test. Their number cannot.
        for (int credit : {3, 4, 5, 6, 8, 9}) {
            QVERIFY2(lines[credit].startsWith(QStringLiteral("//  ")), qPrintable(lines[credit]));
        }
    }

    // A folder's address may end in "/": the message names the folder all the same.
    // "?" shows the about box on a click and has no items, so About Qt stands beside it.
    void aboutQtBesideTheQuestionMark() {
        QStringList bar;
        for (const QAction* item : form->MainMenu->actions()) {
            bar << item->text();
        }
        // The ampersands are part of an action's text and mark the letter that opens it from the
        // keyboard.
        QCOMPARE(bar, (QStringList{"&File", "Vie&w", "&Model", "&?", "About &Qt"}));
        QVERIFY(form->AboutQtMenuItem->menu() == nullptr);
        form->AboutQtMenuItem->trigger();
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages.first().Kind, QStringLiteral("about-qt"));
    }

    void aDroppedFolderIsNamedInTheMessage() {
        QMimeData data;
        // With the slash added, nothing follows the last separator, so a name simply cut off there
        // would be empty.
        data.setUrls({QUrl::fromLocalFile(folder->path() + QLatin1Char('/'))});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &enter);
        // In a real drag Qt delivers a drop only after the window has accepted the drag, so the
        // test checks that before it sends the drop by hand.
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &drop);
        QCOMPARE(dialogs->Messages.size(), 1);
        QCOMPARE(dialogs->Messages.first().Text,
                 "\"" + QDir(folder->path()).dirName() + "\" is not a correct collection file.");
        ExpectRefused();
    }

    void droppingOneFileLoadsIt() {
        const QString path = ExamplePath("sky-wind.txt");
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(path)});
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &enter);
        QVERIFY(enter.isAccepted());
        QDropEvent drop(QPointF(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        QApplication::sendEvent(form.get(), &drop);

        // A drop already carries its path, so the file question must not appear.
        QCOMPARE(dialogs->Questions, 0);
        ExpectSkyWindLoaded();
        // The dropped file is recorded once, with its full path, even though no question was
        // asked.
        QCOMPARE(dialogs->Remembered, QStringList{path});
    }

    void dragsOfOtherThingsAreRefused_data() {
        QTest::addColumn<QList<QUrl>>("urls");
        // Three ways to miss the condition of exactly one local file: too many, not local, and
        // none.
        QTest::newRow("two files") << QList<QUrl>{QUrl::fromLocalFile(ExamplePath("a.txt")),
                                                  QUrl::fromLocalFile(ExamplePath("b.txt"))};
        QTest::newRow("web address") << QList<QUrl>{QUrl("https://example.org/c.txt")};
        QTest::newRow("no file") << QList<QUrl>{};
    }
    void dragsOfOtherThingsAreRefused() {
        QFETCH(QList<QUrl>, urls);
        QMimeData data;
        data.setUrls(urls);
        QDragEnterEvent enter(QPoint(50, 50), Qt::CopyAction, &data, Qt::LeftButton, {});
        // Starts the event as refused, so that an acceptance seen afterwards can only come from
        // handling it.
        enter.setAccepted(false);
        QApplication::sendEvent(form.get(), &enter);
        QVERIFY(!enter.isAccepted());
    }
};

// The .moc include after this line holds the generated code for the Q_OBJECT class above. As the
// class is defined in a .cpp file, the include must come after it.
TESSARO_GUI_TEST_MAIN(MainFormTest)
#include "main_form_test.moc"
