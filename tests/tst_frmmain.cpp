/*
 * Tests the main window frmMain against a real AppState in throw-away folders. It covers the start
 * state, folder navigation, slideshow import and the menus and controls that follow it, batch
 * mode, the list buttons and pop-up menus, the close and exit questions, and how the window lays
 * out and remembers its size. Every question the window asks goes to a FakePrompter. The prompter
 * records each message title and takes its answers from a queue the test fills beforehand. Each
 * window is made on the heap and deleted by closing, by the test or by the World destructor, so
 * cleanup can require that no frmMain outlives a test.
 */
#include "app/appstate.h"
#include "app/frmMain.h"
#include "app/mainwindowstate.h"
#include "base/helpers.h"
#include "base/settings.h"
#include "base/statecolours.h"
#include "fakeprompter.h"
#include "platform/paths.h"
#include "slideshowfixture.h"
#include "testenv.h"
#include "windowtest.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QListWidget>
#include <QMap>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QTextEdit>

#include <memory>

namespace {

// Counts top-level widgets with the given object name. cleanup uses it to prove that every frmMain
// made by a test is gone.
int windowsNamed(const QString& name)
{
    int n = 0;
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == name)
            ++n;
    return n;
}

// A test's world: its own folders, scripted answers and the program state.
struct World
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app;

    // The state takes the prompter, so every question asked through it is scripted by this World's
    // answers queue.
    World() { app = std::make_unique<AppState>(prompter); }
    // A slideshow folder the window starts in, and a folder for batch work.
    QString slideshow;
    QString batch;
    // Installs the templates in the program folder and turns TextViewer on. It creates a slideshow
    // under the websites folder at site/slideshow/show, and a batch folder, papers, holding
    // letter.txt. Both are stored as the start folders for image and batch mode. The slideshow
    // path is cleaned so it compares equal to the window's folder(). After SlideshowItem(0)
    // imports this slideshow, List1 holds a.jpg, b.jpg and c.jpg.
    void prepareSlideshow()
    {
        SlideshowFixture::installTemplates(env.programFolder());
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
        slideshow = QDir::cleanPath(
            SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
        batch = env.makeFolder(QStringLiteral("papers"));
        env.writeFile(QStringLiteral("papers/letter.txt"), "l");
        app->settings.write(QStringLiteral("OpenPathImg"), slideshow);
        app->settings.write(QStringLiteral("OpenPathBatch"), batch);
    }
    // The windows go before the state they show.
    ~World()
    {
        // Deleting a window deletes its own child windows too: hold them by
        // guarded pointers, not by the list taken before.
        QList<QPointer<QWidget>> windows;
        // Only windows named frmMain are collected. Child windows such as Preferences or the
        // editor go with their parent, and the guarded pointers turn null instead of dangling.
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QStringLiteral("frmMain"))
                windows.append(w);
        for (const QPointer<QWidget>& w : windows)
            delete w.data();
        flushDeletes();
    }
    Q_DISABLE_COPY_MOVE(World)
};

} // namespace

class TestFrmMain : public QObject
{
    Q_OBJECT

  private slots:
    void init();
    void cleanup();
    void loadShowsCaptionSizeAndStartState();
    void loadShowsTheRememberedFolder();
    void aClosedWindowHearsNothing();
    void folderDoubleClickMovesIn();
    void javaListColourFollowsTheState();
    void closeFollowsTheAnswers_data();
    void closeFollowsTheAnswers();
    void exitAsksLikeTheCloseBox();
    void preferencesOpenAndCloseWithTheProgram();
    void slideshowCommandsFollowTheImport();
    void menusSetAgainKeepTheSaveGreyedWhileFilesAreBusy();
    void modeButtonGoesToBatchAndBack();
    void buttonRowMovesAndSorts();
    void layoutPreviewOpensTheEditorOnlyWhenLoaded();
    void popupMenusOpenOnARightClick();
    void validateTitlesButtons();
    void createNewSlideshowOpensOneWindow();
    void aboutWindowClosesOnAClick();
    void exitThroughTheRealFileMenuCloses();
    void controlTablesNameOnlyControlsTheWindowHas();
    void shiftClickSelectsTheWholeRange_data();
    void shiftClickSelectsTheWholeRange();
    void javaListMouseUpCountsTheSelection_data();
    void javaListMouseUpCountsTheSelection();
    void fileListMouseUpEmptiesTheDateLabel();
    void saveWithNothingLoadedSaysSoAndMarksNothing();
    void batchModeSaveWritesWhatImageModeWrites();
    void newSlideshowQuestionKeepsTheLoadedSlideshow_data();
    void newSlideshowQuestionKeepsTheLoadedSlideshow();
    void leavingAChangedSlideshowAsksFirst_data();
    void leavingAChangedSlideshowAsksFirst();
    void doubleClickCountsTheFolderItShows();
    void unsavedQuestionLeavesTheFolderListAsShown();
    void aLargerWindowGivesItsRoomToTheLists_data();
    void aLargerWindowGivesItsRoomToTheLists();
    void sizeAndPlaceAreKeptForTheNextStart();
};

namespace {

// Looks the child up by object name and logs a warning when it is missing, so a failing test names
// the control. The result may be null. The init warning filter matches only the window's own
// "frmMain: no control named" text, not this one.
template <typename T = QWidget> T* child(const QWidget* w, const char* name)
{
    T* found = w->findChild<T*>(QLatin1String(name));
    if (!found)
        qWarning("no child %s", name);
    return found;
}

bool actionEnabled(const QWidget* w, const char* name)
{
    return child<QAction>(w, name)->isEnabled();
}
bool menuEnabled(const QWidget* w, const char* name)
{
    // A menu's enabled and visible states are read from its menuAction, the entry the menu bar
    // shows.
    return child<QMenu>(w, name)->menuAction()->isEnabled();
}
bool menuVisible(const QWidget* w, const char* name)
{
    return child<QMenu>(w, name)->menuAction()->isVisible();
}

} // namespace

void TestFrmMain::init()
{
    // The window reports a control-state row whose control it does not have.
    QTest::failOnWarning(QRegularExpression(QStringLiteral("^frmMain: no control named")));
}

void TestFrmMain::cleanup()
{
    // The World destructor removes windows a test left open, so this count is zero unless a window
    // escaped the World.
    QCOMPARE(windowsNamed(QStringLiteral("frmMain")), 0);
}

void TestFrmMain::aLargerWindowGivesItsRoomToTheLists_data()
{
    QTest::addColumn<bool>("batchMode");
    QTest::newRow("image mode") << false;
    QTest::newRow("batch mode") << true;
}

void TestFrmMain::aLargerWindowGivesItsRoomToTheLists()
{
    QFETCH(bool, batchMode);
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    if (batchMode)
        w->findChild<QPushButton*>(QStringLiteral("cmdImageMode"))->click();
    // Maps each control's top-left corner into window coordinates, so controls inside panels and
    // those placed directly on the window compare in one frame.
    const auto place = [w](const char* name) {
        QWidget* control = w->findChild<QWidget*>(QLatin1String(name));
        return control->mapTo(w, QPoint(0, 0));
    };
    const auto size = [w](const char* name) { return w->findChild<QWidget*>(QLatin1String(name))->size(); };
    const char* const lists[] = {"Dir1", "File1", "List1"};
    const char* const rows[] = {
        "cmdImageMode", "cmdList1Function(0)", "cmdList1Function(6)", "cmdValidateTitles(0)",
        "InfoLine",     "cmdImgThumbnails(1)"};
    QMap<QString, QSize> listSizes;
    QMap<QString, QSize> rowSizes;
    QMap<QString, QPoint> rowPlaces;
    for (const char* name : lists)
        listSizes.insert(QLatin1String(name), size(name));
    for (const char* name : rows) {
        rowSizes.insert(QLatin1String(name), size(name));
        rowPlaces.insert(QLatin1String(name), place(name));
    }

    const QSize before = w->size();
    // The window grows by 200 by 120. QTRY waits because the window system may apply a resize only
    // after events run.
    w->resize(before + QSize(200, 120));
    QTRY_COMPARE(w->size(), before + QSize(200, 120));

    // The folder list gains the height, the file lists share the width.
    QCOMPARE(size("Dir1"), listSizes.value(QStringLiteral("Dir1")) + QSize(0, 120));
    // In batch mode List1 is hidden, so File1 alone takes the 200 extra pixels. In image mode
    // File1 and List1 each take 100, half of the width.
    if (batchMode) {
        QCOMPARE(size("File1"), listSizes.value(QStringLiteral("File1")) + QSize(200, 120));
    } else {
        QCOMPARE(size("File1"), listSizes.value(QStringLiteral("File1")) + QSize(100, 120));
        QCOMPARE(size("List1"), listSizes.value(QStringLiteral("List1")) + QSize(100, 120));
    }
    // The buttons keep their size and move down with the lists' bottom.
    for (const char* name : rows) {
        QCOMPARE(size(name), rowSizes.value(QLatin1String(name)));
        QCOMPARE(place(name).y(), rowPlaces.value(QLatin1String(name)).y() + 120);
    }
    // Nothing stands outside the window or on another visible control's place.
    const QWidget* client = w->centralWidget();
    // Only direct children of the central widget are checked, and hidden ones are skipped. A
    // hidden panel may keep a place that is out of range.
    for (QWidget* control : client->findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) {
        if (!control->isVisible())
            continue;
        QVERIFY2(client->rect().contains(control->geometry()), qPrintable(control->objectName()));
    }

    // Back at the design's size, every control is where the design puts it.
    w->resize(before);
    QTRY_COMPARE(w->size(), before);
    for (const char* name : lists)
        QCOMPARE(size(name), listSizes.value(QLatin1String(name)));
    for (const char* name : rows)
        QCOMPARE(place(name), rowPlaces.value(QLatin1String(name)));
    delete w;
}

void TestFrmMain::sizeAndPlaceAreKeptForTheNextStart()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    // Taller only: the test screen is narrower than the window.
    const QSize larger = w->size() + QSize(0, 40);
    w->resize(larger);
    QTRY_COMPARE(w->size(), larger);
    const QRect fileList = w->findChild<QWidget*>(QStringLiteral("File1"))->geometry();
    QVERIFY(w->close());
    flushDeletes();
    // Closing stores the window's place under MainWindowPlace. Parsing it back must give the
    // resized size, not the design size.
    QCOMPARE(WindowPlace_Parse(world.app->settings.read(QStringLiteral("MainWindowPlace"), QString())).size(),
             larger);

    auto* again = new frmMain(*world.app);
    again->show();
    QCOMPARE(again->size(), larger);
    // The lists take the remembered room from the start.
    QTRY_COMPARE(again->findChild<QWidget*>(QStringLiteral("File1"))->geometry(), fileList);
    // A place the screen cannot show (another monitor, gone now) is brought
    // back onto the screen, title bar first.
    QVERIFY(again->close());
    flushDeletes();
    // A stored place far above and left of any screen area. On show the window is moved so its top
    // and left lie inside the available geometry, and so its title bar can be reached.
    world.app->settings.write(QStringLiteral("MainWindowPlace"), QStringLiteral("-5000,-3000,900,530"));
    auto* moved = new frmMain(*world.app);
    moved->show();
    const QRect area = moved->screen()->availableGeometry();
    QVERIFY2(moved->geometry().top() >= area.top(), qPrintable(WindowPlace_Text(moved->geometry())));
    QVERIFY(moved->geometry().left() >= area.left());
    delete moved;
}

void TestFrmMain::loadShowsCaptionSizeAndStartState()
{
    World world;
    // The home folder holds one picture and one text file. The image list shows only the picture,
    // so it counts one row.
    world.env.writeFile(QStringLiteral("home/a.jpg"), "a");
    world.env.writeFile(QStringLiteral("home/b.txt"), "b");
    auto* w = new frmMain(*world.app);
    w->show();

    QCOMPARE(w->windowTitle(), QStringLiteral("Pelmark   version ") + Version_Text());
    // 13410 / 15 and 7770 / 15 give a window of 894 by 518 pixels.
    QCOMPARE(w->size(), QSize(13410 / 15, 7770 / 15));
    QVERIFY(world.prompter.messages.isEmpty());
    for (const char* name : {"Drive1", "Dir1", "File1", "List1", "InfoLine", "panelImg", "cmdImageMode"})
        QVERIFY2(w->findChild<QWidget*>(QLatin1String(name))->isVisible(), name);
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("panelDateTime"))->isVisible());
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("panelBatch"))->isVisible());
    QCOMPARE(w->findChild<QPushButton*>(QStringLiteral("cmdImageMode"))->text(),
             QStringLiteral("Batch Mode On"));
    QVERIFY(w->findChild<QRadioButton*>(QStringLiteral("optFront(0)"))->isChecked());
    QVERIFY(!w->findChild<QRadioButton*>(QStringLiteral("optFront(1)"))->isChecked());
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("lblHelp"))->text(),
             QStringLiteral(
                 "ADD: numeric counter [# + start value]\r\n\r\nREMOVE: fixed number characters [?'s]"));
    QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("txtNewDate"))->text().isEmpty());
    QVERIFY(!w->findChild<QLineEdit*>(QStringLiteral("txtNewTime"))->text().isEmpty());
    // No remembered folder: the default one, the home folder, and its one picture.
    QCOMPARE(w->folder(), world.env.home());
    QCOMPARE(w->findChild<QListView*>(QStringLiteral("File1"))->model()->rowCount(), 1);
    QCOMPARE(w->findChild<QLabel*>(QStringLiteral("InfoLine"))->text(),
             QStringLiteral(" Folder contains 1 Files"));
    // ImageFileRecords counts two entries here, though the image list shows one row.
    QCOMPARE(world.app->ImageFileRecords.size(), 2);
}

void TestFrmMain::loadShowsTheRememberedFolder()
{
    World world;
    const QString pics = world.env.makeFolder(QStringLiteral("pics"));
    world.env.makeFolder(QStringLiteral("pics/inner"));
    world.env.writeFile(QStringLiteral("pics/x.JPG"), "x");
    world.app->settings.write(QStringLiteral("OpenPathImg"), pics);
    // The stored folder must reach the settings before the window reads OpenPathImg while it is
    // being made.
    world.app->settings.sync();
    auto* w = new frmMain(*world.app);

    QCOMPARE(w->folder(), pics);
    // A folder this deep is checked: its capital image extension was lowered, once.
    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" FILE EXTENSIONS CHANGED!")});
    const auto* dir = w->findChild<QListWidget*>(QStringLiteral("Dir1"));
    QCOMPARE(dir->currentItem()->data(Qt::UserRole).toString(), pics);
    // Dir1 rows carry full paths in Qt::UserRole. The current row is the folder shown, and its
    // subfolders follow it, so the last row is pics/inner.
    QCOMPARE(dir->item(dir->count() - 1)->data(Qt::UserRole).toString(), pics + QStringLiteral("/inner"));
    QCOMPARE(world.app->File1.items(), QStringList{QStringLiteral("x.jpg")});
}

void TestFrmMain::folderDoubleClickMovesIn()
{
    World world;
    const QString top = world.env.makeFolder(QStringLiteral("top"));
    world.env.writeFile(QStringLiteral("top/sub/one.jpg"), "1");
    world.env.writeFile(QStringLiteral("top/sub/two.gif"), "2");
    world.app->settings.write(QStringLiteral("OpenPathImg"), top);
    auto* w = new frmMain(*world.app);
    auto* dir = w->findChild<QListWidget*>(QStringLiteral("Dir1"));
    QListWidgetItem* sub = nullptr;
    for (int i = 0; i < dir->count(); ++i)
        if (dir->item(i)->data(Qt::UserRole).toString() == top + QStringLiteral("/sub"))
            sub = dir->item(i);
    QVERIFY(sub);

    // Emitting the signal directly moves into the folder without a mouse. The window is never
    // shown here, so no item geometry is needed.
    emit dir->itemDoubleClicked(sub);
    QCOMPARE(w->folder(), top + QStringLiteral("/sub"));
    // one.jpg and two.gif both count as images, and the move is stored in OpenPathImg for the next
    // start.
    QCOMPARE(world.app->File1.count(), 2);
    QCOMPARE(world.app->OpenPathImg, top + QStringLiteral("/sub"));

    // Up again through the folder's parent line.
    for (int i = 0; i < dir->count(); ++i)
        if (dir->item(i)->data(Qt::UserRole).toString() == top)
            emit dir->itemDoubleClicked(dir->item(i));
    QCOMPARE(w->folder(), top);
    // top holds only the subfolder, so going back up leaves no files in the list.
    QCOMPARE(world.app->File1.count(), 0);
}

void TestFrmMain::javaListColourFollowsTheState()
{
    World world;
    auto* w = new frmMain(*world.app);
    const auto* list = w->findChild<QListView*>(QStringLiteral("List1"));
    // List1's base colour is #FFFFE5 with no slideshow and #CFE2F9 once Slideshow_SetState marks
    // one loaded. The change comes from the state alone, with no call on the window.
    QCOMPARE(list->palette().color(QPalette::Base), QColor(QStringLiteral("#FFFFE5")));
    Slideshow_SetState(*world.app, SlideshowState::Loaded);
    QCOMPARE(list->palette().color(QPalette::Base), QColor(QStringLiteral("#CFE2F9")));
}

void TestFrmMain::aClosedWindowHearsNothing()
{
    World world;
    auto* w = new frmMain(*world.app);
    w->show();
    // The window is deleted while the session lives on. Each signal below must reach no slot of
    // the dead window, and the folder view and address opener it registered must be gone.
    delete w;
    // Operations that outlive the window still emit: nothing of it is called.
    AppSession& session = world.app->session;
    emit session.menusAndControlsChanged();
    emit session.mainWindowChanged();
    emit session.validateTitlesEnabled(true);
    emit session.folderWindowsCloseRequested();
    emit session.layoutChoicesRefreshRequested();
    emit session.layoutEditorRequested();
    emit session.closeRequested();
    QVERIFY(!session.hasFolderView());
    QVERIFY(!session.hasAddressOpener());
    // Runs any queued deliveries of the signals above, so a queued connection to the deleted
    // window would also show here.
    QCoreApplication::processEvents();
}

void TestFrmMain::closeFollowsTheAnswers_data()
{
    QTest::addColumn<bool>("changed");
    QTest::addColumn<bool>("renamed");
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("closes");
    const QString unsaved = QStringLiteral(" CHANGES NOT SAVED !");
    const QString warning = QStringLiteral(" WARNING !");
    // The unsaved question is asked first and the renamed warning second. No to the first still
    // closes, Cancel to the second keeps the window, and a question whose flag is off is never
    // asked.
    QTest::newRow("nothing pending") << false << false << QList<Prompter::Answer>{} << QStringList{} << true;
    QTest::newRow("unsaved, No") << true << false << QList<Prompter::Answer>{Prompter::Answer::No}
                                 << QStringList{unsaved} << true;
    QTest::newRow("renamed, OK") << false << true << QList<Prompter::Answer>{Prompter::Answer::Ok}
                                 << QStringList{warning} << true;
    QTest::newRow("renamed, Cancel") << false << true << QList<Prompter::Answer>{Prompter::Answer::Cancel}
                                     << QStringList{warning} << false;
    QTest::newRow("unsaved No, renamed Cancel")
        << true << true << QList<Prompter::Answer>{Prompter::Answer::No, Prompter::Answer::Cancel}
        << QStringList{unsaved, warning} << false;
}

void TestFrmMain::closeFollowsTheAnswers()
{
    QFETCH(bool, changed);
    QFETCH(bool, renamed);
    QFETCH(QList<Prompter::Answer>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, closes);
    World world;
    QPointer<frmMain> w = new frmMain(*world.app);
    w->show();
    world.app->SlideshowChanged = changed;
    world.app->BatchRenamed = renamed;
    for (Prompter::Answer a : answers)
        world.prompter.answers.enqueue(a);

    // A refused close keeps the temporary data folder. An accepted close deletes the window after
    // flushDeletes and removes that folder, so both checks follow closes.
    QCOMPARE(w->close(), closes);
    flushDeletes();
    QCOMPARE(world.prompter.titles(), titles);
    QCOMPARE(w.isNull(), closes);
    QCOMPARE(QFileInfo::exists(Paths_TmpDataFolder()), !closes);
    if (!closes) {
        QVERIFY(w->isVisible());
        // Still fully alive: a second close with OK goes through.
        world.prompter.answers.enqueue(Prompter::Answer::Ok);
        QVERIFY(w->close());
    }
}

void TestFrmMain::exitAsksLikeTheCloseBox()
{
    World world;
    QPointer<frmMain> w = new frmMain(*world.app);
    w->show();
    world.app->BatchRenamed = true;
    world.prompter.answers.enqueue(Prompter::Answer::Cancel);
    // FileItem(10) is the File menu's Exit... entry. Its ampersand is stripped before the text is
    // compared.
    auto* exit = w->findChild<QAction*>(QStringLiteral("FileItem(10)"));
    QVERIFY(exit);
    QCOMPARE(exit->text().remove(u'&'), QStringLiteral("Exit..."));

    exit->trigger();
    // QTRY waits because the exit can reach the close question only after events are processed.
    // The question title is the same WARNING the close box raises.
    QTRY_COMPARE(world.prompter.titles(), QStringList{QStringLiteral(" WARNING !")});
    flushDeletes();
    QVERIFY(w);
    QVERIFY(w->isVisible());

    world.prompter.answers.enqueue(Prompter::Answer::Ok);
    exit->trigger();
    // With OK queued, the second exit closes the window. The guarded pointer turns null once the
    // deletion runs.
    QTRY_VERIFY(w.isNull());
}

void TestFrmMain::preferencesOpenAndCloseWithTheProgram()
{
    World world;
    QPointer<frmMain> w = new frmMain(*world.app);
    w->show();
    auto* preferences = w->findChild<QAction*>(QStringLiteral("m_preferences"));
    QVERIFY(preferences);
    // Without a slideshow the menu title is disabled.
    QVERIFY(!preferences->isEnabled());
    Slideshow_SetState(*world.app, SlideshowState::Loaded);
    emit world.app->session.menusAndControlsChanged();
    QVERIFY(preferences->isEnabled());
    preferences->trigger();
    QPointer<QWidget> pref = w->findChild<QWidget*>(QStringLiteral("frmPref"));
    QVERIFY(pref);
    QVERIFY(pref->isVisible());
    preferences->trigger(); // a second click shows the same window
    // Preferences is a child of the main window, so a second trigger must find and raise the
    // existing frmPref rather than add one.
    QCOMPARE(w->findChildren<QWidget*>(QStringLiteral("frmPref")).size(), 1);

    // A cancelled close leaves every window open.
    world.app->BatchRenamed = true;
    world.prompter.answers.enqueue(Prompter::Answer::Cancel);
    // BatchRenamed makes close ask the WARNING question. Cancel keeps both the main window and its
    // Preferences child open.
    QVERIFY(!w->close());
    QVERIFY(pref && pref->isVisible());

    world.prompter.answers.enqueue(Prompter::Answer::Ok);
    QVERIFY(w->close());
    flushDeletes();
    // Closing the main window takes its Preferences child with it. That closing writes the
    // Preferences texts, so ApacheLocalServer exists in the settings afterwards.
    QVERIFY(pref.isNull());
    QVERIFY(w.isNull());
    // Closing the Preferences window stored its texts.
    QVERIFY(world.app->settings.contains(QStringLiteral("ApacheLocalServer")));
    QCOMPARE(windowsNamed(QStringLiteral("frmMain")), 0);
}

void TestFrmMain::slideshowCommandsFollowTheImport()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    QCOMPARE(w->folder(), world.slideshow);

    // Nothing loaded: only what needs no slideshow.
    QVERIFY(!menuEnabled(w, "m_save"));
    QVERIFY(menuEnabled(w, "m_slideshow"));
    QVERIFY(!actionEnabled(w, "m_preferences"));
    QVERIFY(actionEnabled(w, "SlideshowItem(0)"));
    QVERIFY(actionEnabled(w, "SlideshowItem(2)"));
    QVERIFY(!actionEnabled(w, "SlideshowItem(4)"));
    QVERIFY(!actionEnabled(w, "SlideshowItem(6)"));
    QVERIFY(actionEnabled(w, "PopUpJavaItem(2)"));
    QVERIFY(!actionEnabled(w, "PopUpJavaItem(9)"));
    QVERIFY(!actionEnabled(w, "PopUpFile1Item(11)"));
    QVERIFY(child(w, "cmdList1Actions(5)")->isEnabled());
    QVERIFY(!child(w, "cmdList1Actions(4)")->isEnabled());
    QVERIFY(!child(w, "cmdList1Actions(1)")->isEnabled());
    QVERIFY(!child(w, "cmdFile1Actions(2)")->isEnabled());
    QVERIFY(!child(w, "cmdList1Function(0)")->isEnabled());
    QVERIFY(!child(w, "txtJaSLegend")->isEnabled());
    QVERIFY(child(w, "ImgGradient_main")->isEnabled());
    // Visible but not usable until a new slideshow imports its images.
    QVERIFY(child(w, "cmdValidateTitles(0)")->isVisible());
    QVERIFY(!child(w, "cmdValidateTitles(0)")->isEnabled());
    QCOMPARE(child<QLabel>(w, "Label(1)")->text(), QStringLiteral("Java Source File List :"));

    // SlideshowItem(0) imports the slideshow in the current folder. List1 then holds its three
    // images, the label drops "Source", and every command that needs a loaded slideshow turns on.
    child<QAction>(w, "SlideshowItem(0)")->trigger();
    QCOMPARE(world.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QCOMPARE(w->findChild<QListView*>(QStringLiteral("List1"))->model()->rowCount(), 3);
    QCOMPARE(child<QLabel>(w, "Label(1)")->text(), QStringLiteral("Java File List :"));
    QVERIFY(menuEnabled(w, "m_save"));
    QVERIFY(actionEnabled(w, "m_preferences"));
    QVERIFY(actionEnabled(w, "SlideshowItem(4)"));
    QVERIFY(actionEnabled(w, "SlideshowItem(6)"));
    QVERIFY(actionEnabled(w, "PopUpJavaItem(9)"));
    QVERIFY(actionEnabled(w, "PopUpJavaItem(14)"));
    QVERIFY(actionEnabled(w, "PopUpFile1Item(11)"));
    for (const char* name :
         {"cmdList1Actions(1)", "cmdList1Actions(4)", "cmdList1Actions(5)", "cmdFile1Actions(2)",
          "cmdList1Function(0)", "cmdList1Function(3)", "txtJaSLegend"})
        QVERIFY2(child(w, name)->isEnabled(), name);
    // A successful import is not repeated by accident.
    QVERIFY(!actionEnabled(w, "SlideshowItem(0)"));
    QVERIFY(!actionEnabled(w, "PopUpJavaItem(2)"));
    QCOMPARE(child<QListView>(w, "List1")->palette().color(QPalette::Base),
             QColor(QStringLiteral("#CFE2F9")));

    // Moving to another folder forgets the slideshow again.
    auto* dir = child<QListWidget>(w, "Dir1");
    for (int i = 0; i < dir->count(); ++i)
        if (dir->item(i)->data(Qt::UserRole).toString() == world.slideshow + QStringLiteral("/_layout"))
            emit dir->itemDoubleClicked(dir->item(i));
    QCOMPARE(w->folder(), world.slideshow + QStringLiteral("/_layout"));
    QCOMPARE(world.app->List1.count(), 0);
    QVERIFY(!menuEnabled(w, "m_save"));
    QVERIFY(!child(w, "cmdList1Actions(4)")->isEnabled());
    QVERIFY(actionEnabled(w, "SlideshowItem(0)"));
}

// Setting the menus again while an upload or a save holds the slideshow's
// files leaves the save greyed; the end of the hold gives it back.
void TestFrmMain::menusSetAgainKeepTheSaveGreyedWhileFilesAreBusy()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    child<QAction>(w, "SlideshowItem(0)")->trigger();
    QVERIFY(menuEnabled(w, "m_save"));
    for (const QString& what : {QStringLiteral("An upload"), QStringLiteral("A save")}) {
        // tryHold returns a hold that converts to true when it was granted. The loop runs once for
        // an upload and once for a save.
        FileCommandHold hold = world.app->fileCommands.tryHold(what);
        QVERIFY(hold);
        // Only the upload runs as a job that greys the menus itself, and that happens only once
        // the window draws again, hence the QTRY. The save greys nothing until the menus are set
        // again below.
        if (what == QStringLiteral("An upload")) // a job: the window greys once it draws again
            QTRY_VERIFY(!menuEnabled(w, "m_save"));
        // Setting the menus again while the hold is held must not give back Save or the folder
        // list, not even after further events run.
        MenusAndControls_Set(*world.app);
        QVERIFY2(!menuEnabled(w, "m_save"), qPrintable(what));
        QVERIFY2(!child(w, "Dir1")->isEnabled(), qPrintable(what));
        QCoreApplication::processEvents();
        QVERIFY2(!menuEnabled(w, "m_save"), qPrintable(what));
        // Releasing the hold enables Save and Dir1 again at once, with no event processing needed.
        hold.release();
        QVERIFY2(menuEnabled(w, "m_save"), qPrintable(what));
        QVERIFY2(child(w, "Dir1")->isEnabled(), qPrintable(what));
    }
}

void TestFrmMain::modeButtonGoesToBatchAndBack()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    child<QAction>(w, "SlideshowItem(0)")->trigger();
    const QStringList slides = world.app->List1.items();
    auto* mode = child<QPushButton>(w, "cmdImageMode");
    QCOMPARE(mode->text(), QStringLiteral("Batch Mode On"));

    // Batch mode switches to the stored batch folder, shows its one text file, hides the slideshow
    // panels and buttons, and hides all menus but File.
    mode->click();
    QVERIFY(!world.app->ImageMode);
    QCOMPARE(mode->text(), QStringLiteral("Image Mode On"));
    QCOMPARE(w->folder(), world.batch);
    QCOMPARE(world.app->File1.items(), QStringList{QStringLiteral("letter.txt")});
    QCOMPARE(child<QLabel>(w, "Label(0)")->text(), QStringLiteral("File List"));
    QCOMPARE(child<QLabel>(w, "InfoLine")->text(), QStringLiteral(" Folder contains 1 Files"));
    // In batch mode File1 sits at 6135 / 15, 405 / 15, that is 409, 27, and is 7000 / 15 by 6540 /
    // 15, that is 466 by 436, with integer division. Dir1 shrinks to 2790 / 15 = 186.
    QCOMPARE(child(w, "File1")->geometry(), QRect(6135 / 15, 405 / 15, 7000 / 15, 6540 / 15));
    QCOMPARE(child(w, "Dir1")->height(), 2790 / 15);
    for (const char* name :
         {"List1", "txtJaSLegend", "Label(1)", "panelImg", "panelBatch", "cmdList1Function(0)",
          "cmdList1Function(4)", "cmdList1Function(5)", "cmdList1Function(6)", "cmdInsertBreak",
          "cmdValidateTitles(0)", "cmdValidateTitles(1)"})
        QVERIFY2(!child(w, name)->isVisible(), name);
    QVERIFY(child(w, "panelDateTime")->isVisible());
    QVERIFY(menuVisible(w, "m_file"));
    for (const char* name : {"m_save", "m_slideshow", "m_help"})
        QVERIFY2(!menuVisible(w, name), name);
    QVERIFY(!child<QAction>(w, "m_preferences")->isVisible());

    // Back in image mode the window returns to the slideshow folder, and the earlier import is
    // still loaded. List1 keeps its three slides, Save and the slideshow commands stay on, and the
    // layout returns to 232 by 353 for File1 and 216 for Dir1.
    mode->click();
    QVERIFY(world.app->ImageMode);
    QCOMPARE(mode->text(), QStringLiteral("Batch Mode On"));
    QCOMPARE(w->folder(), world.slideshow);
    QCOMPARE(world.app->List1.items(), slides);
    QCOMPARE(child<QLabel>(w, "Label(0)")->text(), QStringLiteral("Image Source File List :"));
    QCOMPARE(child<QLabel>(w, "Label(1)")->text(), QStringLiteral("Java Source File List :"));
    QCOMPARE(child<QLabel>(w, "InfoLine")->text(),
             QStringLiteral(" Folder contains 3 JPG, GIF or BMP Files"));
    QCOMPARE(child(w, "File1")->geometry(), QRect(6135 / 15, 405 / 15, 3480 / 15, 5295 / 15));
    QCOMPARE(child(w, "Dir1")->height(), 3240 / 15);
    for (const char* name :
         {"List1", "txtJaSLegend", "Label(1)", "panelImg", "cmdList1Function(0)", "cmdList1Function(4)",
          "cmdList1Function(6)", "cmdInsertBreak", "cmdValidateTitles(0)"})
        QVERIFY2(child(w, name)->isVisible(), name);
    QVERIFY(!child(w, "panelDateTime")->isVisible());
    QVERIFY(!child(w, "cmdValidateTitles(0)")->isEnabled());
    for (const char* name : {"m_save", "m_slideshow", "m_help"})
        QVERIFY2(menuVisible(w, name) && menuEnabled(w, name), name);
    QVERIFY(child(w, "cmdList1Actions(4)")->isEnabled());
    QVERIFY(actionEnabled(w, "SlideshowItem(4)"));
}

void TestFrmMain::buttonRowMovesAndSorts()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    child<QAction>(w, "SlideshowItem(0)")->trigger();
    world.prompter.clear();

    // With row 0 selected, cmdList1Function(1) turns a, b, c into b, a, c. It marks the slideshow
    // changed, and the view's selection follows a.jpg to row 1.
    world.app->List1.setSelected(0, true);
    child<QPushButton>(w, "cmdList1Function(1)")->click();
    QCOMPARE(world.app->List1.items(), QStringList({"b.jpg", "a.jpg", "c.jpg"}));
    QVERIFY(world.app->SlideshowChanged);
    // The view shows the moved selection.
    QVERIFY(child<QListView>(w, "List1")->selectionModel()->isRowSelected(1, QModelIndex()));

    auto* sort = child<QPushButton>(w, "cmdList1Function(2)");
    QCOMPARE(sort->text(), QStringLiteral("Sort List"));
    // Sorting asks a WARNING first; OK sorts b, a, c into a, b, c. The button then becomes Undo
    // Sort, and a second click restores b, a, c and the original text.
    world.prompter.answers.enqueue(Prompter::Answer::Ok);
    sort->click();
    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" WARNING !")});
    QCOMPARE(world.app->List1.items(), QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QCOMPARE(sort->text(), QStringLiteral("Undo Sort"));
    QCOMPARE(sort->toolTip(), QStringLiteral(" Undo last sorting process "));
    sort->click();
    QCOMPARE(world.app->List1.items(), QStringList({"b.jpg", "a.jpg", "c.jpg"}));
    QCOMPARE(sort->text(), QStringLiteral("Sort List"));

    // From b, a, c, cmdList1Function(3) gives c, a, b.
    child<QPushButton>(w, "cmdList1Function(3)")->click();
    QCOMPARE(world.app->List1.items(), QStringList({"c.jpg", "a.jpg", "b.jpg"}));
}

void TestFrmMain::layoutPreviewOpensTheEditorOnlyWhenLoaded()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    // A click on a preview label with nothing loaded only reports SLIDESHOW NOT LOADED and opens
    // no layout editor.
    QTest::mouseClick(child(w, "lblLegend_main"), Qt::LeftButton);
    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" SLIDESHOW NOT LOADED")});
    QVERIFY(!w->findChild<QWidget*>(QStringLiteral("frmPHP")));

    child<QAction>(w, "SlideshowItem(0)")->trigger();
    world.prompter.clear();
    // Once the slideshow is loaded, another preview label opens the editor frmPHP, as a child of
    // the main window, without any message.
    QTest::mouseClick(child(w, "lblNumColumns_main"), Qt::LeftButton);
    QPointer<QWidget> editor = w->findChild<QWidget*>(QStringLiteral("frmPHP"));
    QVERIFY(editor);
    QVERIFY(editor->isVisible());
    QVERIFY(world.prompter.messages.isEmpty());
    // The preview mirrors the editor's: a changed look shows at once.
    world.app->layoutPreview.look.timeText = QStringLiteral(" 5 sec");
    world.app->layoutPreview.notify();
    QCOMPARE(child<QLabel>(w, "lblTimePerSlide_main")->text(), QStringLiteral(" 5 sec"));

    // A folder change ends the slideshow and closes its editor.
    auto* dir = child<QListWidget>(w, "Dir1");
    for (int i = 0; i < dir->count(); ++i)
        if (dir->item(i)->data(Qt::UserRole).toString() == world.slideshow + QStringLiteral("/_layout"))
            emit dir->itemDoubleClicked(dir->item(i));
    flushDeletes();
    // After the folder change, the editor is either deleted or hidden.
    QVERIFY(editor.isNull() || !editor->isVisible());
}

void TestFrmMain::popupMenusOpenOnARightClick()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    child<QAction>(w, "SlideshowItem(0)")->trigger();

    auto* files = child<QListView>(w, "File1");
    // The point (10, 5) lies on the first row. A right click there opens the file list's pop-up
    // menu as a visible menu of its own.
    QTest::mouseClick(files->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    auto* fileMenu = child<QMenu>(w, "m_popupfile1");
    QVERIFY(fileMenu->isVisible());
    QCOMPARE(fileMenu->title(), QStringLiteral("File List Functions"));
    fileMenu->hide();

    auto* java = child<QListView>(w, "List1");
    QTest::mouseClick(java->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    auto* javaMenu = child<QMenu>(w, "m_popupjava");
    QVERIFY(javaMenu->isVisible());
    javaMenu->hide();
    // Neither is ever a menu of the bar.
    QVERIFY(!w->menuBar()->actions().contains(javaMenu->menuAction()));
    QVERIFY(!w->menuBar()->actions().contains(fileMenu->menuAction()));

    // The first slide is removed before PopUpJavaItem(14) runs. The status line then reports three
    // image files in total, and only the first image row is selected.
    world.app->List1.removeItem(0);
    child<QAction>(w, "PopUpJavaItem(14)")->trigger();
    QVERIFY(child<QLabel>(w, "InfoLine")->text().startsWith(QStringLiteral(" IMAGE FILES: Total = 3")));
    QVERIFY(files->selectionModel()->isRowSelected(0, QModelIndex()));
    QVERIFY(!files->selectionModel()->isRowSelected(1, QModelIndex()));

    // While a new slideshow's list is being built the image list offers no menu.
    world.app->RebuildJavaFileList = true;
    QTest::mouseClick(files->viewport(), Qt::RightButton, {}, QPoint(10, 5));
    QVERIFY(!fileMenu->isVisible());
}

void TestFrmMain::validateTitlesButtons()
{
    World world;
    const QString folder = world.env.makeFolder(QStringLiteral("photos/2024/june"));
    // A deep folder holding a file whose title has parentheses. The correct button, once enabled,
    // renames beach (1).jpg to beach -1-.jpg and shows one message.
    world.env.writeFile(QStringLiteral("photos/2024/june/beach (1).jpg"), "b");
    world.app->settings.write(QStringLiteral("OpenPathImg"), folder);
    auto* w = new frmMain(*world.app);
    w->show();
    auto* correct = child<QPushButton>(w, "cmdValidateTitles(0)");
    QVERIFY(!correct->isEnabled());
    // Both title buttons start disabled and are enabled only through the session's
    // validateTitlesEnabled signal.
    emit world.app->session.validateTitlesEnabled(true);
    QVERIFY(correct->isEnabled());
    QVERIFY(child(w, "cmdValidateTitles(1)")->isEnabled());
    correct->click();
    QCOMPARE(world.app->File1.items(), QStringList{QStringLiteral("beach -1-.jpg")});
    QCOMPARE(world.prompter.messages.size(), 1);
    // A folder change sets the renaming button's tooltip.
    QCOMPARE(child(w, "cmdValidateTitles(1)")->toolTip(),
             QStringLiteral(" Renaming files is NOT possible AFTER the JavaScript is loaded "));
}

void TestFrmMain::createNewSlideshowOpensOneWindow()
{
    World world;
    world.prepareSlideshow();
    // The start folder is the site's slideshow folder, not a slideshow inside it.
    world.app->settings.write(QStringLiteral("OpenPathImg"),
                              world.env.websitesFolder() + QStringLiteral("/site/slideshow"));
    auto* w = new frmMain(*world.app);
    w->show();
    auto* create = child<QAction>(w, "SlideshowItem(2)");
    create->trigger();
    // The second trigger must reuse the open frmNew window, so exactly one child of that name
    // exists.
    create->trigger();
    const QList<QWidget*> windows = w->findChildren<QWidget*>(QStringLiteral("frmNew"));
    QCOMPARE(windows.size(), 1);
    QVERIFY(windows.first()->isVisible());
}

void TestFrmMain::aboutWindowClosesOnAClick()
{
    World world;
    auto* w = new frmMain(*world.app);
    w->show();
    auto* about = child<QAction>(w, "HelpItem(2)");
    QCOMPARE(about->text().remove(u'&'), QStringLiteral("About..."));
    about->trigger();
    QPointer<QWidget> window = w->findChild<QWidget*>(QStringLiteral("frmAbout"));
    QVERIFY(window);
    QVERIFY(window->isVisible());
    // 4755 / 15 by 4695 / 15 gives a 317 by 313 window.
    QCOMPARE(window->size(), QSize(4755 / 15, 4695 / 15));
    QCOMPARE(child<QLabel>(window, "lblOpenInfoTitle")->text(), QStringLiteral("Slideshow Editor"));
    QCOMPARE(child<QLabel>(window, "lblVersion")->text(), QStringLiteral("Version:  ") + Version_Text());
    // A click on the info label closes the About window, and after flushDeletes it is deleted.
    QTest::mouseClick(child(window, "lblOpenInfo"), Qt::LeftButton);
    flushDeletes();
    QVERIFY(window.isNull());
}

void TestFrmMain::exitThroughTheRealFileMenuCloses()
{
    // The window and its menu bar must outlive the click on "Exit...": the
    // menu is still handling that click when the entry's action runs.
    World world;
    QPointer<frmMain> w = new frmMain(*world.app);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QPointer<QMenu> file = child<QMenu>(w, "m_file");
    QMenuBar* bar = w->menuBar();
    // Opens the real File menu by clicking its title on the menu bar, then clicks Exit... inside
    // it, as a user would.
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(file->menuAction()).center());
    QTRY_VERIFY(file->isVisible());
    QAction* exit = child<QAction>(w, "FileItem(10)");
    QTest::mouseClick(file, Qt::LeftButton, {}, file->actionGeometry(exit).center());
    // Still there while the click is being handled ...
    QVERIFY(w);
    // ... and gone once the event loop ran the closing stages.
    QTRY_VERIFY(w.isNull());
    QVERIFY(file.isNull());
    // The deferred close also removes the temporary data folder.
    QVERIFY(!QFileInfo::exists(Paths_TmpDataFolder()));
}

void TestFrmMain::controlTablesNameOnlyControlsTheWindowHas()
{
    World world;
    auto* w = new frmMain(*world.app);
    QStringList names;
    // Gathers every control name the menu and control table uses, loaded or not, and every image
    // menu name for both modes. Each must exist as a child of the window.
    for (bool loaded : {false, true})
        for (const ControlEnabled& row : MenusAndControls_Table(loaded))
            names.append(row.name);
    for (bool imageMode : {false, true})
        names += ModeLook_For(imageMode).imageMenus;
    QStringList missing;
    for (const QString& name : std::as_const(names))
        if (!w->findChild<QObject*>(name))
            missing.append(name);
    // Duplicates are removed, so each missing name appears once in the failure text.
    missing.removeDuplicates();
    QVERIFY2(missing.isEmpty(), qPrintable(missing.join(u' ')));
}

void TestFrmMain::shiftClickSelectsTheWholeRange_data()
{
    QTest::addColumn<int>("first");
    QTest::addColumn<int>("last");
    QTest::newRow("1 to 3") << 1 << 3;
    QTest::newRow("7 to 10") << 7 << 10;
    QTest::newRow("upwards, 6 to 2") << 6 << 2;
    QTest::newRow("neighbours") << 4 << 5;
}

void TestFrmMain::shiftClickSelectsTheWholeRange()
{
    QFETCH(int, first);
    QFETCH(int, last);
    World world;
    auto* w = new frmMain(*world.app);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    QStringList names;
    // Twelve names, image00.jpg to image11.jpg, from arg(i, 2, 10, '0'), so every data row lies
    // within the list.
    for (int i = 0; i < 12; ++i)
        names.append(QStringLiteral("image%1.jpg").arg(i, 2, 10, QLatin1Char('0')));
    world.app->List1.setItems(names);
    auto* view = child<QListView>(w, "List1");
    const auto centre = [view](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };

    // A plain click on one row, then a shift-click on another, must select every row between them,
    // inclusive, in either direction. For 6 to 2 that is rows 2 to 6.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {}, centre(first));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ShiftModifier, centre(last));

    for (int i = 0; i < names.size(); ++i) {
        const bool inRange = i >= std::min(first, last) && i <= std::max(first, last);
        QVERIFY2(view->selectionModel()->isRowSelected(i, QModelIndex()) == inRange, qPrintable(names.at(i)));
        // The selection must match both in the view and in the list model List1 the window
        // mirrors.
        QVERIFY2(world.app->List1.isSelected(i) == inRange, qPrintable(names.at(i)));
    }
}

void TestFrmMain::javaListMouseUpCountsTheSelection_data()
{
    QTest::addColumn<bool>("noImageFiles");
    QTest::addColumn<QString>("status");
    // Rows 0 and 1 are selected, then row 3 is ctrl-clicked, so three rows are selected. With
    // NoImageFiles set, the mouse-up leaves the status line as it was.
    QTest::newRow("image files") << false << QStringLiteral(" 3 JavaScript files selected...");
    QTest::newRow("no image files: ignored") << true << QStringLiteral("before");
}

void TestFrmMain::javaListMouseUpCountsTheSelection()
{
    QFETCH(bool, noImageFiles);
    QFETCH(QString, status);
    World world;
    auto* w = new frmMain(*world.app);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    world.app->List1.setItems(
        {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("d.jpg")});
    world.app->NoImageFiles = noImageFiles;
    auto* view = child<QListView>(w, "List1");
    const auto centre = [view](int row) { return view->visualRect(view->model()->index(row, 0)).center(); };
    world.app->List1.setSelected(0, true);
    world.app->List1.setSelected(1, true);
    world.app->InfoLine.setText(QStringLiteral("before"));
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::ControlModifier, centre(3));
    QCOMPARE(world.app->InfoLine.text(), status);
}

void TestFrmMain::fileListMouseUpEmptiesTheDateLabel()
{
    World world;
    auto* w = new frmMain(*world.app);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* date = child<QLabel>(w, "lblCurrentDateTime");
    date->setText(QStringLiteral("01/02/24 10:11"));
    auto* files = child<QListView>(w, "File1");
    // Below the last entry: no file is clicked, so nothing shows a date.
    QTest::mouseClick(files->viewport(), Qt::LeftButton, {}, QPoint(5, files->viewport()->height() - 3));
    QCOMPARE(date->text(), QString());
}

void TestFrmMain::saveWithNothingLoadedSaysSoAndMarksNothing()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    // FileItem(1) is Save. With nothing loaded it only writes to the status line, and it does not
    // mark the slideshow changed.
    child<QAction>(w, "FileItem(1)")->trigger();
    QVERIFY(world.prompter.messages.isEmpty());
    QCOMPARE(child<QLabel>(w, "InfoLine")->text(),
             QStringLiteral(" No slideshow is loaded: there is nothing to save..."));
    QVERIFY(!world.app->SlideshowChanged);

    // Nothing unsaved, so the folder list asks nothing either.
    QTest::mousePress(child<QListWidget>(w, "Dir1")->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
    QVERIFY(world.prompter.messages.isEmpty());
}

void TestFrmMain::batchModeSaveWritesWhatImageModeWrites()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    child<QAction>(w, "SlideshowItem(0)")->trigger();
    QCOMPARE(world.app->List1.count(), 3);
    world.prompter.clear();
    auto* save = child<QAction>(w, "FileItem(1)");
    save->trigger();
    const QString js = world.slideshow + QStringLiteral("/_jas.js");
    const QByteArray imageMode = readBytes(js);
    QVERIFY(!imageMode.isEmpty());
    // The saved file is deleted, so the batch-mode save must write it anew for the byte comparison
    // to mean anything.
    QVERIFY(QFile::remove(js));

    child<QPushButton>(w, "cmdImageMode")->click();
    QVERIFY(!world.app->ImageMode);
    // The batch folder lists a file of its own, sorted before the images.
    QCOMPARE(world.app->File1.items(), QStringList{QStringLiteral("letter.txt")});
    QVERIFY(save->isVisible() && save->isEnabled());
    // In batch mode Save still saves the loaded slideshow. It writes the same bytes as in image
    // mode and reports success without a message.
    save->trigger();
    QCOMPARE(child<QLabel>(w, "InfoLine")->text(),
             QStringLiteral(" The slideshow project was successfully saved..."));
    QCOMPARE(readBytes(js), imageMode);
    QVERIFY(world.prompter.messages.isEmpty());
}

void TestFrmMain::newSlideshowQuestionKeepsTheLoadedSlideshow_data()
{
    QTest::addColumn<Prompter::Answer>("answer");
    QTest::newRow("OK") << Prompter::Answer::Ok;
    QTest::newRow("Cancel") << Prompter::Answer::Cancel;
}

void TestFrmMain::newSlideshowQuestionKeepsTheLoadedSlideshow()
{
    QFETCH(Prompter::Answer, answer);
    World world;
    world.prepareSlideshow();
    // A slideshow outside any folder named "slideshow": creating a new one
    // here takes the " IS THIS THE CORRECT FOLDER ?" question.
    const QString shows = QDir::cleanPath(
        SlideshowFixture().create(world.env.websitesFolder() + QStringLiteral("/site/shows/trip")));
    world.app->settings.write(QStringLiteral("OpenPathImg"), shows);
    auto* w = new frmMain(*world.app);
    w->show();
    child<QAction>(w, "SlideshowItem(0)")->trigger();
    const QStringList slides = world.app->List1.items();
    QCOMPARE(slides.size(), 3);
    world.app->SlideshowChanged = true;
    world.prompter.clear();

    // Either answer keeps the loaded slideshow, its list colour and its changed flag. Only OK
    // opens the new-slideshow window.
    world.prompter.answers.enqueue(answer);
    child<QAction>(w, "SlideshowItem(2)")->trigger();
    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" IS THIS THE CORRECT FOLDER ?")});
    QCOMPARE(w->folder(), shows);
    QCOMPARE(world.app->List1.items(), slides);
    QCOMPARE(world.app->List1.backColor(), QStringLiteral("#CFE2F9"));
    QVERIFY(world.app->SlideshowChanged);
    const QWidget* created = w->findChild<QWidget*>(QStringLiteral("frmNew"));
    QCOMPARE(created && created->isVisible(), answer == Prompter::Answer::Ok);
}

void TestFrmMain::leavingAChangedSlideshowAsksFirst_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<bool>("saveFails");
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<bool>("leaves");
    const QString warning = QStringLiteral(" WARNING !");
    const QString invalid = QStringLiteral(" INVALID SLIDESHOW FOLDER ?");
    using A = Prompter::Answer;
    // For a folder move the press on Dir1 asks first. A failed save leaves the change pending, so
    // the double click asks again, which is why the failing rows show the warning twice. For
    // "new", the folder question comes before the unsaved warning.
    QTest::newRow("folder list, No") << "folder" << false << QList<A>{A::No} << QStringList{warning} << true;
    QTest::newRow("folder list, Yes and saved")
        << "folder" << false << QList<A>{A::Yes} << QStringList{warning} << true;
    // A failed save names the file and the reason in a box of its own.
    const QString saveError = QStringLiteral(" SAVE ERROR !");
    QTest::newRow("folder list, Yes but the save fails, then No")
        << "folder" << true << QList<A>{A::Yes, A::Ok, A::No} << QStringList{warning, saveError, warning}
        << true;
    QTest::newRow("folder list, Yes but the save fails twice")
        << "folder" << true << QList<A>{A::Yes, A::Ok, A::Yes, A::Ok}
        << QStringList{warning, saveError, warning, saveError} << false;
    QTest::newRow("new slideshow inside it, No")
        << "new" << false << QList<A>{A::Ok, A::No} << QStringList{invalid, warning} << true;
    QTest::newRow("new slideshow inside it, Yes but the save fails")
        << "new" << true << QList<A>{A::Ok, A::Yes, A::Ok} << QStringList{invalid, warning, saveError}
        << false;
}

void TestFrmMain::leavingAChangedSlideshowAsksFirst()
{
    QFETCH(QString, how);
    QFETCH(bool, saveFails);
    QFETCH(QList<Prompter::Answer>, answers);
    QFETCH(QStringList, titles);
    QFETCH(bool, leaves);
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    child<QAction>(w, "SlideshowItem(0)")->trigger();
    const QStringList slides = world.app->List1.items();
    QCOMPARE(slides.size(), 3);
    world.app->SlideshowChanged = true;
    world.prompter.clear();
    const QString js = world.slideshow + QStringLiteral("/_jas.js");
    if (saveFails) {
        // A folder where the file should be: the write cannot replace it.
        QVERIFY(QFile::remove(js));
        QVERIFY(QDir().mkdir(js));
    }
    for (Prompter::Answer a : answers)
        world.prompter.answers.enqueue(a);

    // parent is the folder holding the slideshow. A new slideshow made from inside it moves there.
    const QString parent = QFileInfo(world.slideshow).path();
    QString target;
    if (how == QStringLiteral("folder")) {
        target = world.slideshow + QStringLiteral("/_layout");
        auto* dir = child<QListWidget>(w, "Dir1");
        // The press and release at (10, 5) hit the first row. The press is where the unsaved
        // question comes; the double click on _layout then moves, or asks again if the change is
        // still pending.
        QTest::mousePress(dir->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        QTest::mouseRelease(dir->viewport(), Qt::LeftButton, {}, QPoint(10, 5));
        for (int i = 0; i < dir->count(); ++i)
            if (dir->item(i)->data(Qt::UserRole).toString() == target)
                emit dir->itemDoubleClicked(dir->item(i));
    } else {
        target = parent;
        child<QAction>(w, "SlideshowItem(2)")->trigger();
    }

    QVERIFY2(world.prompter.titles() == titles, qPrintable(world.prompter.titles().join(u"|")));
    // Leaving clears the list and the changed flag. Staying keeps the slides, the loaded colour
    // and the flag, and the status line reports that the save failed.
    if (leaves) {
        QCOMPARE(w->folder(), target);
        QCOMPARE(world.app->List1.count(), 0);
        QVERIFY(!world.app->SlideshowChanged);
    } else {
        QCOMPARE(w->folder(), world.slideshow);
        QCOMPARE(world.app->List1.items(), slides);
        QCOMPARE(world.app->List1.backColor(), QStringLiteral("#CFE2F9"));
        QVERIFY(world.app->SlideshowChanged);
        QCOMPARE(child<QLabel>(w, "InfoLine")->text(),
                 QStringLiteral(" Error! The slideshow project was not saved..."));
    }
}

void TestFrmMain::doubleClickCountsTheFolderItShows()
{
    World world;
    // The websites folder holds two folders; the website folder one.
    world.env.makeFolder(QStringLiteral("home/_WEB_DESIGN/site/slideshow"));
    world.env.makeFolder(QStringLiteral("home/_WEB_DESIGN/other"));
    world.app->settings.write(QStringLiteral("OpenPathImg"), world.env.websitesFolder());
    auto* w = new frmMain(*world.app);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    auto* dir = child<QListWidget>(w, "Dir1");
    QListWidgetItem* site = nullptr;
    for (int i = 0; i < dir->count(); ++i)
        if (dir->item(i)->data(Qt::UserRole).toString() ==
            world.env.websitesFolder() + QStringLiteral("/site"))
            site = dir->item(i);
    QVERIFY(site);

    // A double click as the mouse makes it: a click, then the second press.
    const QPoint at = dir->visualItemRect(site).center();
    // A single click before the double click, as a real mouse sends it. The press must not stop
    // the move, since nothing is unsaved.
    QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, at);
    QTest::mouseDClick(dir->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w->folder(), world.env.websitesFolder() + QStringLiteral("/site"));
    QCOMPARE(child<QLabel>(w, "InfoLine")->text(),
             QStringLiteral(" Folder contains 0 Files and 1 Sub-folders"));
}

void TestFrmMain::unsavedQuestionLeavesTheFolderListAsShown()
{
    World world;
    world.prepareSlideshow();
    auto* w = new frmMain(*world.app);
    w->show();
    QVERIFY(QTest::qWaitForWindowExposed(w));
    child<QAction>(w, "SlideshowItem(0)")->trigger();
    QCOMPARE(world.app->List1.count(), 3);
    world.app->SlideshowChanged = true;
    world.prompter.clear();
    world.prompter.answers.enqueue(Prompter::Answer::No);
    auto* dir = child<QListWidget>(w, "Dir1");
    const QString shown = w->folder();
    QStringList rows;
    for (int i = 0; i < dir->count(); ++i)
        rows << dir->item(i)->data(Qt::UserRole).toString();
    // A press on the parent folder: the question comes, and the answer is No.
    const int parent = int(rows.indexOf(QFileInfo(shown).absolutePath()));
    QVERIFY(parent >= 0);
    // A press on the parent row asks about the unsaved change. No discards it, clearing
    // SlideshowChanged, but does not move.
    QTest::mousePress(dir->viewport(), Qt::LeftButton, {}, dir->visualItemRect(dir->item(parent)).center());
    QCOMPARE(world.prompter.titles(), QStringList{QStringLiteral(" WARNING !")});
    QVERIFY(!world.app->SlideshowChanged);
    // The highlight stays on the folder shown, whose children the list shows.
    QCOMPARE(w->folder(), shown);
    QCOMPARE(dir->currentItem()->data(Qt::UserRole).toString(), shown);
    QStringList after;
    for (int i = 0; i < dir->count(); ++i)
        after << dir->item(i)->data(Qt::UserRole).toString();
    // The current row and all rows stay those of the folder shown, so the list does not show a
    // folder the window is not in.
    QCOMPARE(after, rows);
    // A double click then moves, without asking again.
    world.prompter.clear();
    const QPoint at = dir->visualItemRect(dir->item(parent)).center();
    QTest::mouseClick(dir->viewport(), Qt::LeftButton, {}, at);
    // With the change already discarded, the double click on the parent moves there without
    // another question.
    QTest::mouseDClick(dir->viewport(), Qt::LeftButton, {}, at);
    QCOMPARE(w->folder(), QFileInfo(shown).absolutePath());
    QVERIFY(world.prompter.messages.isEmpty());
}

QTEST_MAIN(TestFrmMain)
#include "tst_frmmain.moc"
