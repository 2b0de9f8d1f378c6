/*
 * Tests of the program's start and close steps: the splash fade, what loading the main window
 * restores from settings and resets, and how closing saves, prompts and cleans up. Each test
 * builds a TestEnv, seeds settings or files, then drives MainWindow_Load or MainWindow_QueryUnload
 * with a FakePrompter. The FakePrompter hands out queued answers and records every message shown.
 * The shared helpers snapshot a folder tree to prove nothing was written, and set up a loaded
 * slideshow that can really be saved.
 */
#include "app/appstate.h"
#include "app/lifecycle.h"
#include "base/helpers.h"
#include "base/statecolours.h"
#include "fakeprompter.h"
#include "platform/paths.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>

#include <stdexcept>

namespace {

// Line break used inside the expected prompt texts, which join their lines with CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// Every file below root with its bytes, to prove a run wrote nothing.
QMap<QString, QByteArray> snapshot(const QString& root, const QString& except)
{
    // Keyed by full path, so comparing two maps catches added, removed and changed files alike.
    QMap<QString, QByteArray> files;
    // Hidden and system files are included so that a stray dot-file written by a run still shows
    // up.
    QDirIterator it(root, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Anything under the except prefix is left out, such as the cache folder, which may change
        // on its own; an empty prefix keeps every file.
        if (!except.isEmpty() && path.startsWith(except))
            continue;
        files.insert(path, readBytes(path));
    }
    return files;
}

// A slideshow as opening it leaves it: enough for a real save.
void loadProject(const TestEnv& env, AppState& app)
{
    // Template pieces under pelmark/css that a save reads; the js halves end in CR LF just as the
    // blocks set below do.
    env.writeFile(QStringLiteral("pelmark/css/index.htm"), "<html>index</html>\r\n");
    env.writeFile(QStringLiteral("pelmark/css/index.php"), "<?php // index ?>\r\n");
    env.writeFile(QStringLiteral("pelmark/css/js_left.txt"), "var jas = {\r\n\timages : [\r\n");
    env.writeFile(QStringLiteral("pelmark/css/js_right.txt"), "\t]\r\n};\r\n");
    const QString folder = env.makeFolder(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show"));
    env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/a.jpg"), "a");
    env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/_layout/jas_1-col.css"),
                  "body {}\r\n");

    // File list, records and list box all name the single a.jpg, so the saved script carries its
    // legend.
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    app.ImageFileRecords = {{QStringLiteral("a.jpg"), true, QStringLiteral("A legend.")}};
    app.List1.setItems({QStringLiteral("a.jpg")});
    // The state is set before the project fields; the close tests rely on the slideshow counting
    // as loaded.
    Slideshow_SetState(app, SlideshowState::Loaded);
    SlideshowProject& ss = app.ss;
    // The folder paths end in a slash because the file paths are built by plain concatenation onto
    // them.
    ss.SlideshowFolder = folder + u'/';
    ss.LayoutFolder = ss.SlideshowFolder + QStringLiteral("_layout/");
    ss.jsFile = ss.SlideshowFolder + QStringLiteral("_jas.js");
    ss.phpFile = ss.SlideshowFolder + QStringLiteral("_jas.php");
    ss.jsLeftBlock = QStringLiteral("var jas = {\r\n\timages : [");
    ss.RightBlock = QStringLiteral("\t]\r\n};");
    ss.jsLegendBlock = QStringLiteral("[\"a.jpg\",\"A legend.\"]");
    ss.PHPtext = QStringLiteral("<html><title>Show</title></html>");
    app.NumberOfColumns = 1;
}

} // namespace

// Qt Test suite: each private slot is one test, and loadPicksTheFolderShown_data feeds its
// matching test one row at a time.
class TestLifecycle : public QObject
{
    Q_OBJECT

  private slots:
    void fadeRisesInTwentyTicksToFullOpacity();
    void fadeStartsOverAfterFinishing();

    void loadPicksTheFolderShown_data();
    void loadPicksTheFolderShown();
    void loadSetsStartValues();
    void loadRunsWindowStepsInOrderAndSkipsFailures();

    void closeUnsavedAnsweredNoWritesNothing();
    void closeUnsavedAnsweredYesSavesProjectAndPaths();
    void closeUnsavedFailedSaveKeepsRunning();
    void closeAfterBatchRenameCancelKeepsRunning();
    void closeAfterBatchRenameOkCleansUp();
    void closeInBatchModeStoresBatchPaths();
    void closeDeletesPreviewFilesOfTheSlideshowOnly();
};

void TestLifecycle::fadeRisesInTwentyTicksToFullOpacity()
{
    int opacity = 0;
    QList<int> applied;
    int ticks = 0;
    // Ticks until the step reports finished, keeping every applied value for comparison.
    for (;;) {
        const SplashFadeStep step = SplashFade_Tick(opacity);
        ++ticks;
        QVERIFY(step.applied >= 0 && step.applied <= 255);
        applied.append(step.applied);
        if (step.finished)
            break;
        // Guard so a fade that never finishes fails the test instead of hanging it.
        QVERIFY2(ticks < 100, "the fade never ends");
    }
    QList<int> expected;
    // Opacity climbs by 13 per tick, 13, 26 … 247 after 19 ticks, and the 20th tick applies 255
    // and finishes.
    for (int k = 1; k <= 19; ++k)
        expected.append(13 * k);
    expected.append(255);
    QCOMPARE(applied, expected);
    QCOMPARE(ticks, 20);
    // Finishing puts the caller's opacity back to 0, ready for the next fade.
    QCOMPARE(opacity, 0);
}

void TestLifecycle::fadeStartsOverAfterFinishing()
{
    int opacity = 247;
    // From 247 the step reaches 255 and finishes, and the reset opacity makes the following tick
    // start again at 13.
    QCOMPARE(SplashFade_Tick(opacity).applied, 255);
    const SplashFadeStep next = SplashFade_Tick(opacity);
    QCOMPARE(next.applied, 13);
    QVERIFY(!next.finished);
}

void TestLifecycle::loadPicksTheFolderShown_data()
{
    // Each row names a remembered OpenPathImg and what loading is expected to keep and show.
    QTest::addColumn<QString>("remembered"); // relative to the test root; "" for none stored
    QTest::addColumn<bool>("fallsBack");     // OpenPathImg becomes the program folder
    QTest::addColumn<bool>("showsRemembered");
    QTest::newRow("existing folder") << QStringLiteral("pics") << false << true;
    QTest::newRow("folder gone") << QStringLiteral("gone/away") << true << false;
    // A path to a file is kept as OpenPathImg but not listed; the program folder is shown instead.
    QTest::newRow("names a file") << QStringLiteral("pics/one.jpg") << false << false;
}

void TestLifecycle::loadPicksTheFolderShown()
{
    QFETCH(QString, remembered);
    QFETCH(bool, fallsBack);
    QFETCH(bool, showsRemembered);
    TestEnv env;
    env.writeFile(QStringLiteral("pics/one.jpg"), "1");
    env.writeFile(QStringLiteral("pics/two.GIF"), "2");
    env.writeFile(QStringLiteral("pics/three.bmp"), "3");
    env.writeFile(QStringLiteral("pics/notes.txt"), "t");
    env.writeFile(QStringLiteral("pelmark/logo.jpg"), "l");
    // For the "existing folder" row this is root/pics, which holds three images and one text file.
    const QString path = env.root() + u'/' + remembered;
    {
        SettingsStore store;
        // Makes sure the settings go into the test root, so the test never touches the real user's
        // settings.
        QVERIFY2(store.fileName().startsWith(env.root()), qPrintable(store.fileName()));
        store.write(QStringLiteral("OpenPathImg"), path);
    }

    FakePrompter prompter;
    AppState app(prompter);
    MainWindow_Load(app);

    QVERIFY(prompter.messages.isEmpty());
    QCOMPARE(app.OpenPathImg, fallsBack ? app.ProgramFolder : path);
    const QString shown = showsRemembered ? path : app.ProgramFolder;
    QCOMPARE(app.File1.path(), QDir::cleanPath(shown));
    // The pattern picks up one.jpg, two.GIF and three.bmp (case ignored) but not notes.txt; the
    // program folder case expects one file.
    const int count = showsRemembered ? 3 : 1;
    QCOMPARE(app.File1.count(), count);
    // The records are emptied to one blank entry more than the number of files listed, e.g. 4 for
    // the three pictures.
    QCOMPARE(app.ImageFileRecords.size(), count + 1);
    for (const ImageFileRecord& r : std::as_const(app.ImageFileRecords)) {
        QVERIFY(r.FileName.isEmpty());
        QVERIFY(!r.InJavaScript);
        QVERIFY(r.Legend.isEmpty());
    }
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Folder contains %1 Files").arg(count));
}

void TestLifecycle::loadSetsStartValues()
{
    TestEnv env;
    {
        SettingsStore store;
        store.write(QStringLiteral("FileInfoFontSize"), QStringLiteral("14"));
        store.write(QStringLiteral("NumberOfColumns"), QStringLiteral("3"));
    }
    // A stale scratch file from an earlier run is emptied out.
    QVERIFY(QDir().mkpath(Paths_TmpDataFolder()));
    // writeFile takes a path relative to the test root, so the scratch file path is converted
    // first.
    env.writeFile(QDir(env.root()).relativeFilePath(Paths_TmpDataFolder() + QStringLiteral("/old.txt")), "x");

    FakePrompter prompter;
    AppState app(prompter);
    // Dirty values from an earlier session, each of which loading must put back to its start
    // value.
    app.ImageMode = false;
    app.SlideshowChanged = true;
    app.BatchRenamed = true;
    app.UndoHistory = {QStringList(), QStringList{QStringLiteral("a")}};
    app.FailedPasswordCount = 3;
    app.UploadPasswordAccepted = true;
    app.RememberedFtpPassword = QStringLiteral("secret");
    MainWindow_Load(app);

    QVERIFY(app.ImageMode);
    QVERIFY(!app.SlideshowChanged);
    QVERIFY(!app.BatchRenamed);
    QVERIFY(!app.MainWindowLoading);
    // The undo history is reset to one empty entry, not emptied.
    QCOMPARE(app.UndoHistory.size(), 1);
    QVERIFY(app.UndoHistory.first().isEmpty());
    QCOMPARE(app.FailedPasswordCount, 0);
    QVERIFY(!app.UploadPasswordAccepted);
    QVERIFY(app.RememberedFtpPassword.isEmpty());
    // Settings are stored as text; loading turns "14" and "3" into numbers.
    QCOMPARE(app.FileInfoFontSize, 14);
    QCOMPARE(app.NumberOfColumns, 3);
    // The loaded pattern adds jpeg and png to the three types a slideshow uses.
    QCOMPARE(app.File1.pattern(), QStringLiteral("*.jpg;*.jpeg;*.gif;*.bmp;*.png"));
    QVERIFY(QFileInfo(Paths_TmpDataFolder()).isDir());
    QVERIFY(QDir(Paths_TmpDataFolder()).entryList(QDir::Files).isEmpty());
    QVERIFY(prompter.messages.isEmpty());
}

void TestLifecycle::loadRunsWindowStepsInOrderAndSkipsFailures()
{
    TestEnv env;
    const QString pics = env.makeFolder(QStringLiteral("pics"));
    {
        SettingsStore store;
        store.write(QStringLiteral("OpenPathImg"), pics);
    }
    FakePrompter prompter;
    AppState app(prompter);
    QStringList steps;
    bool loadingThroughout = true;
    // Each callback records its name and checks that MainWindowLoading was set for its whole run.
    auto record = [&](const QString& name) {
        steps.append(name);
        loadingThroughout = loadingThroughout && app.MainWindowLoading;
    };
    MainWindowLoadView view;
    // Throwing here and in setFolder shows a failing step is skipped and the rest still run in
    // order.
    view.setSizeAndCaption = [&] {
        record(QStringLiteral("caption"));
        throw std::runtime_error("no screen");
    };
    view.showFolderLists = [&] { record(QStringLiteral("lists")); };
    view.setDateAndTime = [&] { record(QStringLiteral("date")); };
    view.selectModifyFromLeft = [&] { record(QStringLiteral("left")); };
    view.setDrive = [&](const QString& p) { record(QStringLiteral("drive ") + p); };
    view.setFolder = [&](const QString& p) {
        record(QStringLiteral("folder ") + p);
        throw std::runtime_error("folder list failed");
    };
    view.showImagePanel = [&] { record(QStringLiteral("panel")); };
    view.setBatchHelp = [&](const QString& text) {
        QCOMPARE(text, QStringLiteral("ADD: numeric counter [# + start value]\r\n\r\n"
                                      "REMOVE: fixed number characters [?'s]"));
        record(QStringLiteral("help"));
    };
    view.switchMode = [&] { record(QStringLiteral("mode")); };
    // Gets whether a slideshow is loaded; none is here, so "menus off" is expected.
    view.setMenusAndControls = [&](bool loaded) {
        record(loaded ? QStringLiteral("menus on") : QStringLiteral("menus off"));
    };
    MainWindow_Load(app, view);

    QCOMPARE(steps,
             (QStringList{QStringLiteral("caption"), QStringLiteral("lists"), QStringLiteral("date"),
                          QStringLiteral("left"), QStringLiteral("drive ") + pics,
                          QStringLiteral("folder ") + pics, QStringLiteral("panel"), QStringLiteral("help"),
                          QStringLiteral("mode"), QStringLiteral("menus off")}));
    QVERIFY(loadingThroughout);
    QVERIFY(!app.MainWindowLoading);
    // The remembered pics folder exists but is empty, hence 0 files.
    QCOMPARE(app.InfoLine.text(), QStringLiteral(" Folder contains 0 Files"));
    QCOMPARE(MainWindow_Caption(), QStringLiteral("Pelmark   version ") + Version_Text());
}

void TestLifecycle::closeUnsavedAnsweredNoWritesNothing()
{
    TestEnv env;
    FakePrompter prompter;
    QMap<QString, QByteArray> before;
    QString settingsFile;
    {
        AppState app(prompter);
        loadProject(env, app);
        // OpenPathImg is set so that a close which stored paths would have something to write.
        app.OpenPathImg = env.root() + QStringLiteral("/elsewhere");
        app.SlideshowChanged = true;
        settingsFile = app.settings.fileName();
        before = snapshot(env.root(), Paths_CacheFolder());
        prompter.answers.enqueue(Prompter::Answer::No);
        bool unloaded = false;
        // Answering No still allows closing: the callback runs and the call returns true.
        QVERIFY(MainWindow_QueryUnload(app, [&] { unloaded = true; }));
        QVERIFY(unloaded);
    }
    QCOMPARE(prompter.messages.size(), 1);
    const FakePrompter::Message& m = prompter.messages.first();
    QCOMPARE(m.icon, Prompter::Icon::Information);
    QCOMPARE(m.buttons, Prompter::Buttons::YesNo);
    QCOMPARE(m.title, QStringLiteral(" CHANGES NOT SAVED !"));
    QCOMPARE(m.text, QStringLiteral("The modifications to this slideshow have not been saved!     ") + kCrLf +
                         kCrLf + QStringLiteral("Do you want to save them now?"));
    // Neither the project files nor the settings file were written, before or after the AppState
    // was destroyed.
    QVERIFY(!QFile::exists(settingsFile));
    QCOMPARE(snapshot(env.root(), Paths_CacheFolder()), before);
}

void TestLifecycle::closeUnsavedAnsweredYesSavesProjectAndPaths()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    loadProject(env, app);
    app.OpenPathImg = app.ss.SlideshowFolder;
    app.SlideshowChanged = true;
    prompter.answers.enqueue(Prompter::Answer::Yes);

    // With no callback given, the call is only expected to report that closing may go on.
    QVERIFY(MainWindow_QueryUnload(app));
    QVERIFY(!app.SlideshowChanged);
    // The save wrote the script with the record's legend and the PHP page.
    QVERIFY(readBytes(app.ss.jsFile).contains("A legend."));
    QVERIFY(QFile::exists(app.ss.phpFile));
    SettingsStore stored;
    // The paths and column count are stored on close only after the save succeeded.
    QCOMPARE(stored.read(QStringLiteral("OpenPathImg"), QString()), app.ss.SlideshowFolder);
    QCOMPARE(stored.read(QStringLiteral("NumberOfColumns"), QString()), QStringLiteral("1"));
}

void TestLifecycle::closeUnsavedFailedSaveKeepsRunning()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    loadProject(env, app);
    // A folder where _jas.js belongs: the save fails, and closing would lose the changes.
    QVERIFY(QDir().mkdir(app.ss.jsFile));
    app.SlideshowChanged = true;
    // The scratch folder is made so the test can show it is kept when closing is refused.
    QVERIFY(TmpFolder_Create());
    prompter.answers.enqueue(Prompter::Answer::Yes);
    bool unloaded = false;

    // A failed save refuses the close: no callback, the changes stay marked, and no settings are
    // written.
    QVERIFY(!MainWindow_QueryUnload(app, [&] { unloaded = true; }));
    QVERIFY(!unloaded);
    QVERIFY(app.SlideshowChanged);
    QVERIFY(QFileInfo(Paths_TmpDataFolder()).isDir());
    QVERIFY(!QFile::exists(app.settings.fileName()));
}

void TestLifecycle::closeAfterBatchRenameCancelKeepsRunning()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    // Batch mode with a rename done: closing warns that undo will be lost.
    app.ImageMode = false;
    app.BatchRenamed = true;
    QVERIFY(TmpFolder_Create());
    const QString scratch = Paths_TmpDataFolder() + QStringLiteral("/list.txt");
    QFile f(scratch);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.close();
    // Cancel keeps both the scratch list and the renamed flag, so undo stays possible.
    prompter.answers.enqueue(Prompter::Answer::Cancel);
    bool unloaded = false;

    QVERIFY(!MainWindow_QueryUnload(app, [&] { unloaded = true; }));
    QVERIFY(!unloaded);
    QVERIFY(QFile::exists(scratch));
    QVERIFY(app.BatchRenamed);
    QCOMPARE(prompter.messages.size(), 1);
    const FakePrompter::Message& m = prompter.messages.first();
    QCOMPARE(m.icon, Prompter::Icon::Warning);
    QCOMPARE(m.buttons, Prompter::Buttons::OkCancel);
    QCOMPARE(m.title, QStringLiteral(" WARNING !"));
    // The expected warning text, whose first line ends in padding spaces followed by CR LF.
    QCOMPARE(m.text, QStringLiteral("If you close the program now, you will NOT be able to use      ") +
                         kCrLf + QStringLiteral("the undo function to cancel the changes later."));
}

void TestLifecycle::closeAfterBatchRenameOkCleansUp()
{
    TestEnv env;
    FakePrompter prompter;
    AppState app(prompter);
    app.BatchRenamed = true;
    QVERIFY(TmpFolder_Create());
    env.writeFile(QDir(env.root()).relativeFilePath(Paths_TmpDataFolder() + QStringLiteral("/x.txt")), "x");
    // Ok accepts losing undo; closing then deletes the whole scratch folder, not just its files.
    prompter.answers.enqueue(Prompter::Answer::Ok);
    bool unloaded = false;

    QVERIFY(MainWindow_QueryUnload(app, [&] { unloaded = true; }));
    QVERIFY(unloaded);
    QVERIFY(!QFileInfo::exists(Paths_TmpDataFolder()));
}

void TestLifecycle::closeInBatchModeStoresBatchPaths()
{
    TestEnv env;
    FakePrompter prompter;
    {
        AppState app(prompter);
        app.ImageMode = false;
        // The unsaved slideshow is ignored in batch mode, so no prompt is shown and no answer is
        // queued.
        app.SlideshowChanged = true; // only asked about in image mode
        app.OpenPathBatch = env.root() + QStringLiteral("/batch");
        app.SavePathBatch = env.root() + QStringLiteral("/lists/names.txt");
        app.OpenPathImg = env.root() + QStringLiteral("/not-stored");
        QVERIFY(MainWindow_QueryUnload(app));
    }
    QVERIFY(prompter.messages.isEmpty());
    SettingsStore stored;
    // Batch mode stores its own two paths and leaves OpenPathImg out of the settings.
    QCOMPARE(stored.read(QStringLiteral("OpenPathBatch"), QString()), env.root() + QStringLiteral("/batch"));
    QCOMPARE(stored.read(QStringLiteral("SavePathBatch"), QString()),
             env.root() + QStringLiteral("/lists/names.txt"));
    QVERIFY(!stored.contains(QStringLiteral("OpenPathImg")));
}

void TestLifecycle::closeDeletesPreviewFilesOfTheSlideshowOnly()
{
    TestEnv env;
    const QString show = env.makeFolder(QStringLiteral("show"));
    env.writeFile(QStringLiteral("show/_tmp_url.htm"), "p");
    env.writeFile(QStringLiteral("show/_TMP_URL.PHP"), "p");
    env.writeFile(QStringLiteral("show/_jas.js"), "keep");
    // With no slideshow loaded the working folder must not be touched.
    const QString work = env.makeFolder(QStringLiteral("work"));
    env.writeFile(QStringLiteral("work/_tmp_url.htm"), "w");
    const QString savedCurrent = QDir::currentPath();
    // The working folder is moved to one holding a preview file, to catch deletion against an
    // empty folder path.
    QVERIFY(QDir::setCurrent(work));

    FakePrompter prompter;
    AppState app(prompter);
    // With no SlideshowFolder set, the preview file in the working folder must survive.
    QVERIFY(MainWindow_QueryUnload(app));
    QVERIFY(QFile::exists(work + QStringLiteral("/_tmp_url.htm")));

    app.ss.SlideshowFolder = show + u'/';
    // Now the preview files _tmp_url.* go, whatever their case, while _jas.js stays.
    QVERIFY(MainWindow_QueryUnload(app));
    // The working folder is put back before the checks so later tests run from where they started.
    QDir::setCurrent(savedCurrent);
    QVERIFY(!QFile::exists(show + QStringLiteral("/_tmp_url.htm")));
    QVERIFY(!QFile::exists(show + QStringLiteral("/_TMP_URL.PHP")));
    QVERIFY(QFile::exists(show + QStringLiteral("/_jas.js")));
    QVERIFY(QFile::exists(work + QStringLiteral("/_tmp_url.htm")));
}

// Runs the suite without a GUI application object; the moc include below is needed because the
// class with Q_OBJECT is declared in this .cpp.
QTEST_GUILESS_MAIN(TestLifecycle)
#include "tst_lifecycle.moc"
