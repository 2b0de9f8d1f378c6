/*
 * Tests the main window's state logic without building a window: which menu items and controls are
 * enabled with and without a loaded slideshow, how the Java list's colour and the loaded check
 * follow the project state, and what switching between image and batch mode does to the file list,
 * the remembered folders and the look handed to the window. It also covers the preview click, the
 * image panel buttons, storing the paths, starting the encoder and the about texts. Session builds
 * a program whose slideshow folder is open, and load() imports that slideshow. Recorder hands
 * ImageMode_Switch callbacks that log each request to the window, so tests can check which
 * requests were made, how often and with what value. FakePrompter collects every message box, so
 * tests count and read them instead of showing them.
 */
#include "app/appstate.h"
#include "app/mainwindowstate.h"
#include "app/navigation.h"
#include "base/statecolours.h"
#include "fakeprompter.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/slideshowmenu.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSet>
#include <QTest>

#include <memory>

namespace {

// Background of the Java list while a slideshow is loaded, the Loaded row of slideshowStates;
// tests compare List1's colour against it.
const QString kLoaded = QStringLiteral("#CFE2F9");

// A program with a slideshow folder and a folder for batch work, no window.
struct Session
{
    TestEnv env;
    FakePrompter prompter;
    // Built in the constructor body, after the templates are installed; as the last member it is
    // destroyed first, before the prompter it was built with and before env.
    std::unique_ptr<AppState> app;
    QString slideshow;
    QString batch;

    Session()
    {
        SlideshowFixture::installTemplates(env.programFolder());
        app = std::make_unique<AppState>(prompter);
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
        app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        // Cleaned so that it compares equal, as a plain string, with File1.path() and OpenPathImg
        // in the tests.
        slideshow = QDir::cleanPath(
            SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site/slideshow/show")));
        batch = env.makeFolder(QStringLiteral("papers"));
        // One file that is not an image and one image with an upper-case extension, so batch
        // listings show that every file appears and that names are left as they are.
        env.writeFile(QStringLiteral("papers/letter.txt"), "l");
        env.writeFile(QStringLiteral("papers/scan.JPG"), "s");
        // The folders each mode returns to, which ImageMode_Switch opens when it switches.
        app->OpenPathImg = slideshow;
        app->OpenPathBatch = batch;
        // Opens the slideshow folder in image mode, so File1 lists its three images while nothing
        // has been imported yet.
        Folder_Change(*app, slideshow);
    }

    void load()
    {
        SlideshowMenu_Import(*app);
        // Drops any messages from the import, so each test counts only the messages its own steps
        // raise.
        prompter.clear();
    }
};

// Records what a switch asked of the window.
struct Recorder
{
    QList<bool> menusSet;
    QList<bool> validateTitles;
    QList<bool> looks;

    // Each callback appends to its own list, so one view can serve several switches in a row; the
    // lambdas capture this, so the Recorder must outlive every switch that uses the view.
    ModeSwitchView view()
    {
        ModeSwitchView v;
        v.showMode = [this](const ModeLook& look) { looks.append(look.imageMode); };
        v.setMenusAndControls = [this](bool loaded) { menusSet.append(loaded); };
        v.enableValidateTitles = [this](bool enabled) { validateTitles.append(enabled); };
        return v;
    }
};

// Linear search that returns the enabled flag of the first row with the given name.
bool enabledIn(const QList<ControlEnabled>& table, const QString& name)
{
    for (const ControlEnabled& row : table)
        if (row.name == name)
            return row.enabled;
    // An unknown name stops the whole run rather than reading as disabled; qFatal does not return,
    // so the false below is never reached.
    qFatal("no row %s", qPrintable(name));
    return false;
}

} // namespace

class TestMainWindowState final : public QObject
{
    Q_OBJECT

  private slots:
    void tableRows_data();
    void tableRows();
    void slideshowStates_data();
    void slideshowStates();
    void tableNamesEachItemOnce();
    void updateEnablesBothImportEntries();
    void modeLooks_data();
    void modeLooks();
    void switchThereAndBackKeepsTheSlideshow();
    void switchWithTheRememberedFolderGone();
    void switchWithoutSlideshowLeavesControlsAlone();
    void previewElements_data();
    void previewElements();
    void previewClickNeedsALoadedSlideshow();
    void imagePanelButtonsNeedTheJavaList_data();
    void imagePanelButtonsNeedTheJavaList();
    void removeImagesTakesTheSelectedFiles();
    void notUsedFilesSelectsWhatIsLeftOut();
    void savePathStoresThePaths();
    void encoderStartsOnlyWhenPresent();
    void aboutTexts();
};

// Each row names a control and whether it is enabled before and after a slideshow is loaded; for
// example SlideshowItem(4) is off then on, while m_slideshow stays on in both states.
void TestMainWindowState::tableRows_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("whenNotLoaded");
    QTest::addColumn<bool>("whenLoaded");
    const auto row = [](const char* name, bool off, bool on) {
        QTest::newRow(name) << QString::fromLatin1(name) << off << on;
    };
    row("m_save", false, true);
    row("m_preferences", false, true);
    row("m_slideshow", true, true);
    row("SlideshowItem(0)", true, true);
    row("SlideshowItem(2)", true, true);
    row("SlideshowItem(4)", false, true);
    row("SlideshowItem(6)", false, true);
    row("PopUpJavaItem(0)", true, true);
    row("PopUpJavaItem(2)", true, true);
    row("PopUpJavaItem(9)", false, true);
    row("PopUpJavaItem(14)", false, true);
    row("PopUpFile1Item(0)", true, true);
    row("PopUpFile1Item(11)", false, true);
    row("cmdList1Actions(1)", false, true);
    row("cmdList1Actions(4)", false, true);
    row("cmdList1Actions(5)", true, true);
    row("cmdList1Function(0)", false, true);
    row("cmdList1Function(3)", false, true);
    row("cmdFile1Actions(2)", false, true);
    row("txtJaSLegend", false, true);
    row("ImgGradient_main", true, true);
}

void TestMainWindowState::tableRows()
{
    QFETCH(QString, name);
    QFETCH(bool, whenNotLoaded);
    QFETCH(bool, whenLoaded);
    QCOMPARE(enabledIn(MenusAndControls_Table(false), name), whenNotLoaded);
    QCOMPARE(enabledIn(MenusAndControls_Table(true), name), whenLoaded);
}

void TestMainWindowState::tableNamesEachItemOnce()
{
    // Both tables are built from the loaded flag alone, so they can be compared row by row.
    const QList<ControlEnabled> off = MenusAndControls_Table(false);
    const QList<ControlEnabled> on = MenusAndControls_Table(true);
    QCOMPARE(off.size(), on.size());
    QSet<QString> names;
    for (int i = 0; i < off.size(); ++i) {
        QCOMPARE(off.at(i).name, on.at(i).name); // the same order in both states
        names.insert(off.at(i).name);
        // Loading a slideshow never takes a command away.
        QVERIFY(!off.at(i).enabled || on.at(i).enabled);
    }
    // A name repeated in the table would shrink the set, so equal sizes prove that each name
    // appears once.
    QCOMPARE(names.size(), off.size());
    // That every name is a control of the main window is checked against the
    // window itself (tst_frmmain), where controls join as they are built.
}

// Update with nothing loaded still turns both import entries on, and it returns rows that
// enabledIn can search like the table's.
void TestMainWindowState::updateEnablesBothImportEntries()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    // Both entries start off, so the checks below show that the update switched them on.
    app.frmMain.importEnabled = false;
    app.frmMain.popupImportEnabled = false;
    const QList<ControlEnabled> rows = MenusAndControls_Update(app, false);
    QVERIFY(app.frmMain.importEnabled);
    QVERIFY(app.frmMain.popupImportEnabled);
    QVERIFY(!enabledIn(rows, QStringLiteral("m_save")));
}

// One row per direction from a fresh program; nextCaption is the caption of the button that
// switches to the other mode, and the sizes are compared as given.
void TestMainWindowState::modeLooks_data()
{
    QTest::addColumn<bool>("toBatch");
    QTest::addColumn<bool>("imageMode");
    QTest::addColumn<QString>("label0");
    QTest::addColumn<QString>("nextCaption");
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<int>("fileListWidth");
    QTest::addColumn<int>("fileListHeight");
    QTest::addColumn<int>("folderListHeight");
    QTest::newRow("to batch") << true << false << "File List"
                              << "Image Mode On"
                              << "*.*" << 7000 << 6540 << 2790;
    QTest::newRow("to image") << false << true << "Image Source File List :"
                              << "Batch Mode On"
                              << "*.jpg;*.jpeg;*.gif;*.bmp;*.png" << 3480 << 5295 << 3240;
}

void TestMainWindowState::modeLooks()
{
    QFETCH(bool, toBatch);
    QFETCH(bool, imageMode);
    QFETCH(QString, label0);
    QFETCH(QString, nextCaption);
    QFETCH(QString, pattern);
    QFETCH(int, fileListWidth);
    QFETCH(int, fileListHeight);
    QFETCH(int, folderListHeight);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    // An empty view: the switch has to work when no window callbacks are set.
    const ModeLook look = ImageMode_Switch(app, toBatch ? ProgramMode::Batch : ProgramMode::Image, {});
    QCOMPARE(look.imageMode, imageMode);
    QCOMPARE(app.ImageMode, imageMode);
    // The switching flag is cleared again once the switch returns.
    QVERIFY(!app.ModeSwitching);
    QCOMPARE(look.label0, label0);
    QCOMPARE(look.modeButtonCaption, nextCaption);
    QCOMPARE(look.fileListPattern, pattern);
    QCOMPARE(app.File1.pattern(), pattern);
    // Only the width and height of the file list depend on the mode; its left edge is the same in
    // both.
    QCOMPARE(look.fileList.left, 6135);
    QCOMPARE(look.fileList.width, fileListWidth);
    QCOMPARE(look.fileList.height, fileListHeight);
    QCOMPARE(look.folderListHeight, folderListHeight);
    // Every image-only part of the window is shown exactly when the new mode is image mode.
    for (bool shown : {look.javaListVisible, look.imageMenusVisible, look.imagePanel,
                       look.slideshowButtonsVisible, look.validateTitlesVisible})
        QCOMPARE(shown, imageMode);
    // The list of image menus is the same in both rows; only their visibility changes.
    QCOMPARE(look.imageMenus, QStringList({"m_save", "m_legend", "m_slideshow", "m_preferences", "m_help"}));
}

void TestMainWindowState::switchThereAndBackKeepsTheSlideshow()
{
    Session s;
    // Loading first lets the test show that neither switch nor batch navigation touches the
    // imported slideshow.
    s.load();
    QVERIFY(Slideshow_IsLoaded(*s.app));
    const QStringList slides = s.app->List1.items();
    QCOMPARE(slides, QStringList({"a.jpg", "b.jpg", "c.jpg"}));
    QDir(Paths_TmpDataFolder()).removeRecursively(); // the switch to batch mode makes it again
    Recorder recorder;

    // To batch mode: File1 opens the remembered batch folder with its own pattern, and List1 keeps
    // the slides and the loaded colour.
    ImageMode_Switch(*s.app, ProgramMode::Batch, recorder.view());
    QVERIFY(!s.app->ImageMode);
    QVERIFY(!s.app->ModeSwitching);
    QCOMPARE(s.app->File1.path(), s.batch);
    QCOMPARE(s.app->File1.items(), QStringList({"letter.txt", "scan.JPG"})); // batch mode renames nothing
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Folder contains 2 Files"));
    QCOMPARE(s.app->OpenPathBatch, s.batch);
    QCOMPARE(s.app->OpenPathImg, s.slideshow);
    QCOMPARE(s.app->List1.items(), slides);
    QCOMPARE(s.app->List1.backColor(), kLoaded);
    QVERIFY(QFileInfo(Paths_TmpDataFolder()).isDir());
    // Going to batch mode asks the window to set no menus.
    QVERIFY(recorder.menusSet.isEmpty());

    // Navigating in batch mode leaves the slideshow alone too.
    Folder_Change(*s.app, s.env.makeFolder(QStringLiteral("papers/old")));
    QCOMPARE(s.app->List1.items(), slides);

    // Back to image mode: File1 returns to the slideshow folder, and because the slideshow is
    // still loaded, the window is asked once to set menus for the loaded state.
    ImageMode_Switch(*s.app, ProgramMode::Image, recorder.view());
    QVERIFY(s.app->ImageMode);
    QVERIFY(!s.app->ModeSwitching);
    QCOMPARE(s.app->File1.path(), s.slideshow);
    QCOMPARE(s.app->List1.items(), slides);
    QCOMPARE(s.app->List1.backColor(), kLoaded);
    // One look per switch, in order: batch first, then image.
    QCOMPARE(recorder.looks, QList<bool>({false, true}));
    QCOMPARE(recorder.menusSet, QList<bool>{true});
    QCOMPARE(recorder.validateTitles, QList<bool>{false});
    QCOMPARE(s.app->frmMain.Label1, QStringLiteral("Java Source File List :"));
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Folder contains 3 JPG, GIF or BMP Files"));
    // The remembered batch folder followed the navigation into papers/old, so the next batch
    // switch opens it there.
    QCOMPARE(s.app->OpenPathBatch, s.batch + QStringLiteral("/old"));
    QVERIFY(s.prompter.messages.isEmpty());
}

// When the remembered folder of the target mode is gone, File1 stays in the folder it shows and
// only takes the new mode's pattern.
void TestMainWindowState::switchWithTheRememberedFolderGone()
{
    Session s;
    // A batch folder that does not exist, so the switch below keeps File1 in the slideshow folder
    // but lists it with the batch pattern.
    s.app->OpenPathBatch = s.env.root() + QStringLiteral("/gone");
    ImageMode_Switch(*s.app, ProgramMode::Batch, {});
    QVERIFY(!s.app->ImageMode);
    QCOMPARE(s.app->File1.path(), s.slideshow);
    QCOMPARE(s.app->File1.pattern(), QStringLiteral("*.*"));
    QVERIFY(s.app->File1.count() > 3); // the system files show too

    QDir(s.batch).removeRecursively();
    // Now the image folder points at a removed folder, so the switch back keeps the slideshow
    // folder and its three images.
    s.app->OpenPathImg = s.batch;
    ImageMode_Switch(*s.app, ProgramMode::Image, {});
    QVERIFY(s.app->ImageMode);
    QCOMPARE(s.app->File1.path(), s.slideshow);
    QCOMPARE(s.app->File1.count(), 3);
}

// With no slideshow loaded, neither switch asks the window to set menus and controls.
void TestMainWindowState::switchWithoutSlideshowLeavesControlsAlone()
{
    Session s;
    Recorder recorder;
    ImageMode_Switch(*s.app, ProgramMode::Batch, recorder.view());
    ImageMode_Switch(*s.app, ProgramMode::Image, recorder.view());
    QVERIFY(recorder.menusSet.isEmpty());
    QVERIFY(!Slideshow_IsLoaded(*s.app));
}

// Each preview element maps to the layout list it edits; lists are compared by LayoutList_Index,
// so a row holds an int.
void TestMainWindowState::previewElements_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("list");
    const auto row = [](const char* name, LayoutList list) {
        QTest::newRow(name) << QString::fromLatin1(name) << LayoutList_Index(list);
    };
    row("lblLegend_main", LayoutList::LegendWidth);
    row("lblNumColumns_main", LayoutList::NumColumns);
    row("lblauto_main", LayoutList::NavigationColor);
    row("lblTimePerSlide_main", LayoutList::DisplayTimePerSlide);
    row("lblSubTitle_main", LayoutList::TitleColor);
    row("lblHeight_dummy", LayoutList::MaximumImgHeight);
    row("lblWidth_dummy", LayoutList::MaximumImgWidth);
    row("ImgGradient_main", LayoutList::BackgroundGradient);
}

void TestMainWindowState::previewElements()
{
    QFETCH(QString, name);
    QFETCH(int, list);
    const std::optional<LayoutList> found = PreviewElement_List(name);
    QVERIFY(found);
    QCOMPARE(LayoutList_Index(*found), list);
    QVERIFY(PreviewElement_Names().contains(name));
    // Exactly the eight names of the data rows are known to the preview.
    QCOMPARE(PreviewElement_Names().size(), 8);
    // A name outside the table yields an empty optional.
    QVERIFY(!PreviewElement_List(QStringLiteral("Label2")));
}

void TestMainWindowState::previewClickNeedsALoadedSlideshow()
{
    Session s;
    // Nothing is imported yet, so the click is refused with one information message.
    QVERIFY(!LayoutPreview_Click(*s.app));
    QCOMPARE(s.prompter.messages.size(), 1);
    const FakePrompter::Message& m = s.prompter.messages.first();
    QCOMPARE(m.icon, Prompter::Icon::Information);
    QCOMPARE(m.title, QStringLiteral(" SLIDESHOW NOT LOADED"));
    QCOMPARE(m.text,
             QStringLiteral("Please complete loading a slideshow before opening the Layout Editor..."));

    // The erased colour is no loaded slideshow either.
    Slideshow_SetState(*s.app, SlideshowState::Erased);
    QVERIFY(!LayoutPreview_Click(*s.app));

    // load() imports the slideshow and clears the messages, so the successful click must add none.
    s.load();
    QVERIFY(LayoutPreview_Click(*s.app));
    QVERIFY(s.prompter.messages.isEmpty());
}

// file1Button picks File1Actions_Click over List1Actions_Click, and index is the button's position
// among its buttons.
void TestMainWindowState::imagePanelButtonsNeedTheJavaList_data()
{
    QTest::addColumn<bool>("file1Button");
    QTest::addColumn<int>("index");
    QTest::newRow("Remove Images") << false << 1;
    QTest::newRow("Preview Slideshow") << false << 4;
    QTest::newRow("Not Used Files") << true << 2;
    QTest::newRow("Add New Files") << true << 0;
    QTest::newRow("Detete Files") << true << 1;
}

void TestMainWindowState::imagePanelButtonsNeedTheJavaList()
{
    QFETCH(bool, file1Button);
    QFETCH(int, index);
    Session s;
    // Session imports nothing, so each of these buttons is handled by showing the critical
    // message.
    const bool handled = file1Button ? File1Actions_Click(*s.app, index) : List1Actions_Click(*s.app, index);
    QVERIFY(handled);
    QCOMPARE(s.prompter.messages.size(), 1);
    QCOMPARE(s.prompter.messages.first().icon, Prompter::Icon::Critical);
    QCOMPARE(s.prompter.messages.first().title, QStringLiteral(" JavaScript not loaded"));
    QCOMPARE(s.prompter.messages.first().text, QStringLiteral("JavaScript is not loaded!"));
    // Operations this program does not have are not pretended.
    for (int other : {0, 2, 3})
        QVERIFY(!List1Actions_Click(*s.app, other));
    for (int other : {-1, 3})
        QVERIFY(!File1Actions_Click(*s.app, other));
    // The unhandled indexes raised no message, so the count is still the one from the handled
    // click.
    QCOMPARE(s.prompter.messages.size(), 1);
}

void TestMainWindowState::removeImagesTakesTheSelectedFiles()
{
    Session s;
    s.load();
    // Selects b.jpg, the second of the three slides, which button 1 then removes.
    s.app->List1.setSelected(1, true);
    QVERIFY(List1Actions_Click(*s.app, 1));
    QCOMPARE(s.app->List1.items(), QStringList({"a.jpg", "c.jpg"}));
    QString js;
    // The removal is written back to the slideshow's script file, not only to the list.
    QVERIFY(TextFile_Read(s.slideshow + QStringLiteral("/_jas.js"), js));
    QVERIFY(js.contains(QStringLiteral("a.jpg")));
    QVERIFY(!js.contains(QStringLiteral("b.jpg")));
}

void TestMainWindowState::notUsedFilesSelectsWhatIsLeftOut()
{
    Session s;
    s.load();
    // Drops a.jpg from the list, so it becomes the one image the slideshow leaves out.
    s.app->List1.removeItem(0);
    QVERIFY(File1Actions_Click(*s.app, 2));
    // Button 2 selects in File1 only the file missing from List1: the first file is selected, the
    // other two are not.
    QVERIFY(s.app->File1.isSelected(0));
    QVERIFY(!s.app->File1.isSelected(1));
    QVERIFY(!s.app->File1.isSelected(2));
    QVERIFY(s.app->InfoLine.text().startsWith(QStringLiteral(" IMAGE FILES: Total = 3")));
    // The legend block follows the list.
    QVERIFY(!s.app->ss.jsLegendBlock.contains(QStringLiteral("a.jpg")));
    QVERIFY(s.app->ss.jsLegendBlock.contains(QStringLiteral("c.jpg")));
}

// Button 5 works without a loaded slideshow and stores the image folder in the settings, where it
// was absent before.
void TestMainWindowState::savePathStoresThePaths()
{
    Session s; // nothing loaded: storing the paths needs no slideshow
    QVERIFY(!s.app->settings.contains(QStringLiteral("OpenPathImg")));
    QVERIFY(List1Actions_Click(*s.app, 5));
    QVERIFY(s.prompter.messages.isEmpty());
    QCOMPARE(s.app->settings.read(QStringLiteral("OpenPathImg"), QString()), s.slideshow);
}

// With PATH holding only an empty folder and no tool in the program folder, no encoder is found
// and the start fails; a script placed in the program folder is then found and started.
void TestMainWindowState::encoderStartsOnlyWhenPresent()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    app.ProgramFolder = env.programFolder();
    QDir().mkpath(app.ProgramFolder);
    const QByteArray path = qgetenv("PATH");
    // Restores PATH when the test leaves, even when a check fails and returns early.
    const auto restorePath = qScopeGuard([&path] { qputenv("PATH", path); });
    qputenv("PATH", QFile::encodeName(env.makeFolder(QStringLiteral("bin"))));
    QVERIFY(TextToJpgEncoder_Program(app).isEmpty());
    QVERIFY(!TextToJpgEncoder_Start(app));

    // The tool in the program folder starts, in that folder.
    const QString tool = app.ProgramFolder + QStringLiteral("/pelmark-glyphor");
    const QString marker = env.root() + QStringLiteral("/started");
    env.writeFile(QStringLiteral("pelmark/pelmark-glyphor"),
                  QByteArray("#!/bin/sh\npwd > '") + QFile::encodeName(marker) + "'\n");
    // Without the execute bit the script could not be started.
    QFile::setPermissions(tool, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QCOMPARE(TextToJpgEncoder_Program(app), tool);
    QVERIFY(TextToJpgEncoder_Start(app));
    // The script runs as a separate process, so the test waits until its line has been written.
    QTRY_VERIFY(readBytes(marker).endsWith('\n'));
    QCOMPARE(readBytes(marker).trimmed(), QFile::encodeName(app.ProgramFolder));
}

void TestMainWindowState::aboutTexts()
{
    QCOMPARE(About_Title(), QStringLiteral("Slideshow Editor"));
    // The about text separates its paragraphs with a blank line in CR LF form; splitting on it
    // must give four.
    const QStringList paragraphs = About_InfoText().split(QStringLiteral("\r\n\r\n"));
    QCOMPARE(paragraphs.size(), 4);
    QCOMPARE(paragraphs.at(0),
             QStringLiteral("The slideshow editor is included in the PELMARK to facilitate building "
                            "slideshows for webpages using the JavaScript JaS"));
    QCOMPARE(paragraphs.at(2),
             QStringLiteral("The various options available when the Batch Mode On is selected are "
                            "designed to batch edit file names by various criteria. Be warned "
                            "that these functions should be used with care!"));
    QVERIFY(About_VersionText().startsWith(QStringLiteral("Version:  ")));
}

// Builds only a core application, since none of these tests creates a widget.
QTEST_GUILESS_MAIN(TestMainWindowState)
// Each state of the project has its colour on the Java list, and whether a
// slideshow counts as loaded follows the state, not the colour: a saved file
// list leaves the slideshow loaded, as the import's warning always held.
void TestMainWindowState::slideshowStates_data()
{
    QTest::addColumn<int>("state");
    QTest::addColumn<QString>("colour");
    QTest::addColumn<bool>("loaded");
    QTest::newRow("nothing loaded") << int(SlideshowState::NotLoaded) << "#FFFFE5" << false;
    QTest::newRow("loaded") << int(SlideshowState::Loaded) << "#CFE2F9" << true;
    QTest::newRow("repaired") << int(SlideshowState::Repaired) << "#FFCACA" << false;
    QTest::newRow("examined") << int(SlideshowState::Examined) << "#E8FFD9" << false;
    QTest::newRow("erased") << int(SlideshowState::Erased) << "#FFFFC0" << false;
    QTest::newRow("file list saved stays loaded") << int(SlideshowState::ListSaved) << "#DAFCA5" << true;
}

void TestMainWindowState::slideshowStates()
{
    QFETCH(int, state);
    QFETCH(QString, colour);
    QFETCH(bool, loaded);
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    // A fresh program starts with the not-loaded colour.
    QCOMPARE(app.List1.backColor(), QStringLiteral("#FFFFE5"));
    Slideshow_SetState(app, SlideshowState(state));
    QCOMPARE(app.List1.backColor(), colour);
    QCOMPARE(Slideshow_IsLoaded(app), loaded);
    // The colour alone decides nothing: painted loaded, the state still rules.
    app.List1.setBackColor(QStringLiteral("#CFE2F9"));
    QCOMPARE(Slideshow_IsLoaded(app), loaded);
}

#include "tst_mainwindowstate.moc"
