/*
 * Tests the new-slideshow workflow on a temporary tree. World copies the shipped templates into
 * the program folder, creates the site1 slideshow folder and points File1 at it. Its two
 * connections count close requests and move File1 to whatever folder the workflow asks for. Tests
 * call NewSlideshow_Load first, then NewSlideshow_TitleCheck, NewSlideshow_CreateFolder,
 * NewSlideshow_ImportImages and NewSlideshow_CreateJavaScript in that order. Results are checked
 * in NewSlideshowState, in AppState, in the FakePrompter's messages and in the files written.
 */
#include "app/appstate.h"
#include "fakeprompter.h"
#include "newshow/newshow.h"
#include "platform/textfile.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

class TestNewShow : public QObject
{
    Q_OBJECT

  private slots:
    void checkFolder_data();
    void checkFolder();
    void checkFolderInsideSlideshowText();
    void checkLocationWarnsOnceOutsideWebsites();
    void checkLocationQuietInsideWebsites();
    void websiteID_data();
    void websiteID();
    void load();
    void keyPress_data();
    void keyPress();
    void titleCheckFreeAndInUse();
    void blankTitle();
    void illegalTitleCorrectedThenCreated();
    void correctedTitleLandingOnExistingSlideshow();
    void missingTemplateStopsCreateFolder();
    void threeSteps();
    void importCancelled();
    void createJavaScriptStaysInTheNewFolder();
    void closed();
};

namespace {

// The prompter messages separate their paragraphs with CR LF pairs.
const QString kCrLf = QStringLiteral("\r\n");

// Template markers that must not survive in the generated _jas.php. threeSteps checks for them
// ignoring case.
const char* const kPlaceholders[] = {"ProtectedInfo", "CharacterSet",  "SlideshowTitle",
                                     "ColCssPath",    "GradientImage", "BackgroundGradient",
                                     "PageSubTitle",  "CopyrightInfo", "IEcss"};

// Paths, relative to the new slideshow folder, of the files that a successful
// NewSlideshow_CreateFolder must leave behind.
const char* const kSlideshowFiles[] = {"_jas.php",
                                       "_jas.js",
                                       "_layout/ie.css",
                                       "_layout/fonts.css",
                                       "_layout/background_gradient.jpg",
                                       "_layout/jas_1-col.css",
                                       "_layout/jas_2-col.css",
                                       "_layout/jas_3-col.css",
                                       "_layout/jas_4-col.css",
                                       "_layout/jas_5-col.css",
                                       "_layout/jas_6-col.css",
                                       "_layout/jas_7-col.css"};

// A test's world: the program folder with the shipped templates, and the
// main window showing the slideshow folder of website "site1".
struct World
{
    TestEnv env;
    FakePrompter prompter;
    AppState app{prompter};
    // The site1 slideshow folder, with no trailing slash. NewSlideshow_Load reports it with one
    // added.
    QString parent;
    // Counts newSlideshowWindowCloseRequested signals.
    int closeCalls = 0;

    World()
    {
        const QString css = env.programFolder() + QStringLiteral("/css");
        QDir().mkpath(css);
        const QDir shipped(TestEnv::installedData() + QStringLiteral("/css"));
        // The text templates and the one picture a new slideshow gets (copying
        // every gradient picture would only slow the tests down).
        const QStringList wanted{QStringLiteral("*.txt"), QStringLiteral("*.css"), QStringLiteral("index.*"),
                                 QStringLiteral("background_gradient.jpg")};
        // Only names that match a wanted pattern are copied. QFile::copy does not overwrite, and a
        // failed copy is ignored.
        for (const QString& name : shipped.entryList(wanted, QDir::Files))
            QFile::copy(shipped.filePath(name), css + u'/' + name);
        parent = env.websitesFolder() + QStringLiteral("/site1/slideshow");
        QDir().mkpath(parent);
        app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        app.File1.setPath(parent);
        QObject::connect(&app.session, &AppSession::newSlideshowWindowCloseRequested, &app.session,
                         [this] { ++closeCalls; });
        // File1 follows every folder the workflow asks for, so tests can read from File1 where the
        // main window was sent.
        QObject::connect(&app.session, &AppSession::folderRequested, &app.session,
                         [this](const QString& folder) { app.File1.setPath(folder); });
    }
};

// Checks a whole title in one call. NewSlideshow_TitleKeyPress never runs, so characters it would
// refuse reach the check.
void typeTitle(World& w, NewSlideshowState& state, const QString& title)
{
    NewSlideshow_TitleCheck(w.app, state, title);
}

// Pictures to import, in a folder of their own.
QStringList sourceImages(const World& w, const QStringList& names)
{
    // Each picture holds "JPEG " plus its name, so an imported copy can be traced to its source
    // after a rename.
    QStringList paths;
    for (const QString& name : names)
        paths << w.env.writeFile(QStringLiteral("camera/") + name, "JPEG " + name.toUtf8());
    return paths;
}

} // namespace

void TestNewShow::checkFolder_data()
{
    // The expected result depends only on where File1 points. The slideshow folder itself passes
    // silently. A folder inside a slideshow is refused, File1 is moved back up and the window is
    // closed. Any other folder asks a question, and Cancel refuses and closes.
    QTest::addColumn<QString>("folder"); // below the websites folder
    QTest::addColumn<QList<Prompter::Answer>>("answers");
    QTest::addColumn<bool>("mayOpen");
    QTest::addColumn<QStringList>("titles");
    QTest::addColumn<QString>("folderAfter");
    QTest::addColumn<int>("closeCalls");

    // Rows that ask nothing queue no answers.
    const QList<Prompter::Answer> none;
    QTest::newRow("slideshow folder") << QStringLiteral("/site1/slideshow") << none << true << QStringList()
                                      << QStringLiteral("/site1/slideshow") << 0;
    QTest::newRow("inside a slideshow") << QStringLiteral("/site1/slideshow/Holiday") << none << false
                                        << QStringList{QStringLiteral(" INVALID SLIDESHOW FOLDER ?")}
                                        << QStringLiteral("/site1/slideshow") << 1;
    QTest::newRow("capital S, OK") << QStringLiteral("/site1/Slideshow") << QList{Prompter::Answer::Ok}
                                   << true << QStringList{QStringLiteral(" IS THIS THE CORRECT FOLDER ?")}
                                   << QStringLiteral("/site1/Slideshow") << 0;
    QTest::newRow("other folder, Cancel")
        << QStringLiteral("/site1/pictures") << QList{Prompter::Answer::Cancel} << false
        << QStringList{QStringLiteral(" IS THIS THE CORRECT FOLDER ?")} << QStringLiteral("/site1/pictures")
        << 1;
}

void TestNewShow::checkFolder()
{
    QFETCH(QString, folder);
    QFETCH(QList<Prompter::Answer>, answers);
    QFETCH(bool, mayOpen);
    QFETCH(QStringList, titles);
    QFETCH(QString, folderAfter);
    QFETCH(int, closeCalls);

    World w;
    const QString websites = w.env.websitesFolder();
    QDir().mkpath(websites + folder);
    w.app.File1.setPath(websites + folder);
    // The prompter hands out the queued answers in order.
    for (const Prompter::Answer a : answers)
        w.prompter.answers.enqueue(a);

    QCOMPARE(NewSlideshow_CheckFolder(w.app), mayOpen);
    QCOMPARE(w.prompter.titles(), titles);
    QCOMPARE(w.app.File1.path(), websites + folderAfter);
    QCOMPARE(w.closeCalls, closeCalls);
    // Every message in these rows is shown as critical.
    for (const FakePrompter::Message& m : w.prompter.messages)
        QCOMPARE(m.icon, Prompter::Icon::Critical);
}

void TestNewShow::checkFolderInsideSlideshowText()
{
    World w;
    // The message shows this path with a slash added.
    const QString holiday = w.parent + QStringLiteral("/Holiday");
    QDir().mkpath(holiday);
    w.app.File1.setPath(holiday);
    NewSlideshow_CheckFolder(w.app);
    QCOMPARE(w.prompter.messages.size(), 1);
    QCOMPARE(
        w.prompter.messages[0].text,
        QStringLiteral("Warning! You are trying to create the new slideshow INSIDE the EXISTING slideshow:") +
            kCrLf + kCrLf + holiday + u'/' + kCrLf + kCrLf +
            QStringLiteral("This is NOT allowed !! Please click OK and try again. ") + kCrLf + kCrLf +
            QStringLiteral(
                "If the problem persists manually navigate to the /slideshow/ folder BEFORE creating "
                "a Subfolder (i.e., a Title) for the new slideshow."));
}

// Outside the websites folder the location warning appears on the first call only. The second call
// stays silent although the first was answered with Cancel.
void TestNewShow::checkLocationWarnsOnceOutsideWebsites()
{
    World w;
    w.app.File1.setPath(w.env.makeFolder(QStringLiteral("elsewhere")));
    w.prompter.answers.enqueue(Prompter::Answer::Cancel);
    NewSlideshow_CheckLocation(w.app);
    QCOMPARE(w.prompter.titles(), QStringList{QStringLiteral(" NOT STANDARD SLIDESHOW LOCATION !")});
    const FakePrompter::Message& m = w.prompter.messages[0];
    QCOMPARE(m.icon, Prompter::Icon::Critical);
    QCOMPARE(m.buttons, Prompter::Buttons::OkCancel);
    QCOMPARE(
        m.text,
        QStringLiteral("The slideshows for this website are NOT located in the standard slideshow folder:") +
            kCrLf + kCrLf +
            QStringLiteral("~/websites folder/website id/slideshow/slideshow title/_jas.php") + kCrLf +
            kCrLf + QStringLiteral("Therefore be careful when selecting the folder for new slideshows..."));
    NewSlideshow_CheckLocation(w.app);
    QCOMPARE(w.prompter.messages.size(), 1);
}

// Inside the websites folder nothing is shown, but the location is still marked as checked.
void TestNewShow::checkLocationQuietInsideWebsites()
{
    World w;
    NewSlideshow_CheckLocation(w.app);
    QVERIFY(w.prompter.messages.isEmpty());
    QVERIFY(w.app.NewSlideshowLocationChecked);
}

void TestNewShow::websiteID_data()
{
    // The website ID is the folder directly below _WEB_DESIGN in the home folder. A trailing slash
    // makes no difference. The websites folder itself, paths outside it and a folder whose name
    // merely starts with _WEB_DESIGN all give an empty ID.
    QTest::addColumn<QString>("below"); // path below the home folder
    QTest::addColumn<QString>("id");
    QTest::newRow("slideshow folder")
        << QStringLiteral("_WEB_DESIGN/site1/slideshow") << QStringLiteral("site1");
    QTest::newRow("website folder") << QStringLiteral("_WEB_DESIGN/site2/") << QStringLiteral("site2");
    QTest::newRow("websites folder") << QStringLiteral("_WEB_DESIGN") << QString();
    QTest::newRow("outside") << QStringLiteral("pictures/site1/slideshow") << QString();
    QTest::newRow("look-alike") << QStringLiteral("_WEB_DESIGN_OLD/site1") << QString();
}

void TestNewShow::websiteID()
{
    QFETCH(QString, below);
    QFETCH(QString, id);
    TestEnv env;
    QCOMPARE(NewSlideshow_WebsiteID(env.home() + u'/' + below), id);
}

// NewSlideshow_Load takes the parent folder from File1 and adds a slash, derives the website ID
// from it, and enables only the first of the three steps.
void TestNewShow::load()
{
    World w;
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    QVERIFY(w.app.NewSlideshowWindowOpen);
    QCOMPARE(state.ParentFolder, w.parent + u'/');
    QCOMPARE(state.WebsiteID, QStringLiteral("site1"));
    QCOMPARE(state.lblFolderPath0, QStringLiteral("Slideshow Folder for Website with ID = site1 :"));
    QCOMPARE(state.lblSlideshowFolder0, w.parent + u'/');
    QCOMPARE(state.InfoLine.text(), QStringLiteral(" Ready..."));
    QVERIFY(state.createFolderEnabled);
    QVERIFY(!state.importImagesEnabled);
    QVERIFY(!state.createJavaScriptEnabled);
}

void TestNewShow::keyPress_data()
{
    // Non-ASCII letters, & and / are refused, and InfoLine then names the character in quotes.
    // Accepted keys, the blank included, clear InfoLine.
    QTest::addColumn<QString>("key");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("status");
    const QString refused = QStringLiteral(" This character is NOT allowed in a slideshow Title : ");
    QTest::newRow("ø") << QStringLiteral("ø") << false << refused + QStringLiteral("\" ø \"");
    QTest::newRow("&") << QStringLiteral("&") << false << refused + QStringLiteral("\" & \"");
    QTest::newRow("slash") << QStringLiteral("/") << false << refused + QStringLiteral("\" / \"");
    QTest::newRow("a") << QStringLiteral("a") << true << QString();
    QTest::newRow("blank") << QStringLiteral(" ") << true << QString();
}

void TestNewShow::keyPress()
{
    QFETCH(QString, key);
    QFETCH(bool, accepted);
    QFETCH(QString, status);
    NewSlideshowState state;
    state.InfoLine.setText(QStringLiteral("before"));
    // Only the first character of the row is passed, as a single QChar.
    QCOMPARE(NewSlideshow_TitleKeyPress(state, key.at(0)), accepted);
    QCOMPARE(state.InfoLine.text(), status);
}

// "summer" is refused because "Summer" exists, so the in-use check ignores case. " Winter " is
// trimmed before the target folder is built.
void TestNewShow::titleCheckFreeAndInUse()
{
    World w;
    QDir().mkpath(w.parent + QStringLiteral("/Summer"));
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);

    typeTitle(w, state, QStringLiteral("summer"));
    QVERIFY(state.TitleInUse);
    QVERIFY(!state.createFolderEnabled);
    QVERIFY(state.TargetFolder.isEmpty());
    QCOMPARE(state.lblSlideshowFolder1, QStringLiteral("This Slideshow Title Is Already In Use !"));
    QCOMPARE(state.lblSlideshowFolder1Colour, QStringLiteral("#960000"));

    typeTitle(w, state, QStringLiteral(" Winter "));
    const QString path = w.parent + QStringLiteral("/Winter/");
    QVERIFY(!state.TitleInUse);
    QVERIFY(state.createFolderEnabled);
    QCOMPARE(state.SlideshowTitle, QStringLiteral("Winter"));
    QCOMPARE(state.TargetFolder, path);
    QCOMPARE(state.lblSlideshowFolder1Colour, QStringLiteral("#154280"));
    // The label shows the path shortened from the front. For a path of 60 characters, start is 20,
    // and the label is "..." followed by path.mid(19), the last 41 characters.
    const qsizetype start = qRound(double(path.size()) / 3.0);
    QCOMPARE(state.lblSlideshowFolder1, QStringLiteral("...") + path.mid(start - 1));
    // The title check also points the AppState's slideshow folders at the target.
    QCOMPARE(w.app.ss.SlideshowFolder, path);
    QCOMPARE(w.app.ss.LayoutFolder, path + QStringLiteral("_layout/"));
}

// A title of blanks trims to nothing. CreateFolder then refuses through InfoLine, not the
// prompter, disables its button and creates no entry.
void TestNewShow::blankTitle()
{
    World w;
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    typeTitle(w, state, QStringLiteral("   "));
    QVERIFY(!NewSlideshow_CreateFolder(w.app, state));
    QCOMPARE(state.InfoLine.text(), QStringLiteral(" You have not yet entered a Title for the slideshow!"));
    QVERIFY(!state.createFolderEnabled);
    QVERIFY(w.prompter.messages.isEmpty());
    QCOMPARE(QDir(w.parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());
}

// The first CreateFolder only corrects the title and refuses. In "Rå (1)" the å becomes "aa", each
// parenthesis becomes "-" and the blank stays. Nothing is created until the second call.
void TestNewShow::illegalTitleCorrectedThenCreated()
{
    World w;
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    typeTitle(w, state, QStringLiteral("Rå (1)")); // pasted: the key filter never saw it

    QVERIFY(!NewSlideshow_CreateFolder(w.app, state));
    QCOMPARE(w.prompter.titles(), QStringList{QStringLiteral(" ILLEGAL CHARACTERS IN NAME !")});
    QCOMPARE(w.prompter.messages[0].text,
             QStringLiteral("The name of the slideshow contains illegal chracters:") + kCrLf + kCrLf +
                 QStringLiteral("Original Slideshow Name: Rå (1)") + kCrLf +
                 QStringLiteral("Edited Slideshow Name: Raa -1-") + kCrLf + kCrLf +
                 QStringLiteral("Please change the Slideshow Name avoiding illegal characters."));
    QCOMPARE(state.txtSubFolder, QStringLiteral("Raa -1-"));
    QCOMPARE(state.SlideshowTitle, QStringLiteral("Raa -1-"));
    QCOMPARE(state.TargetFolder, w.parent + QStringLiteral("/Raa -1-/"));
    QCOMPARE(state.InfoLine.text(),
             QStringLiteral(" Illegal characters in Slideshow Title have been replaced..."));
    QCOMPARE(QDir(w.parent).entryList(QDir::AllEntries | QDir::NoDotAndDotDot), QStringList());

    w.prompter.clear();
    QVERIFY(NewSlideshow_CreateFolder(w.app, state));
    const QString folder = w.parent + QStringLiteral("/Raa -1-/");
    QCOMPARE(w.prompter.titles(), QStringList{QStringLiteral(" SUCCESS !")});
    const QString q = QStringLiteral("\"");
    QCOMPARE(w.prompter.messages[0].text,
             QStringLiteral("An empty slideshow:  ") + q + QStringLiteral("Raa -1-") + q +
                 QStringLiteral("  successfully created...     ") + kCrLf + kCrLf +
                 QStringLiteral("Proceed as follows:") + kCrLf + kCrLf +
                 QStringLiteral("A. Add image files to the new folder:  ") + q + QStringLiteral("Raa -1-") +
                 q + QStringLiteral(".     ") + kCrLf + kCrLf +
                 QStringLiteral("B. Edit the names of the imported files (optional).     ") + kCrLf + kCrLf +
                 QStringLiteral("C. Create the JavaScript controlling the slideshow.     ") + kCrLf + kCrLf +
                 QStringLiteral("D. Customise the JavaScript.     ") + kCrLf + kCrLf +
                 QStringLiteral("E. Run the slideshow.     "));
    // Every template file must exist in the new folder, and the column style sheet must be a
    // byte-for-byte copy of the one in the program folder's css folder.
    for (const char* file : kSlideshowFiles)
        QVERIFY2(QFileInfo::exists(folder + QLatin1String(file)), file);
    QCOMPARE(readBytes(folder + QStringLiteral("_layout/jas_4-col.css")),
             readBytes(w.env.programFolder() + QStringLiteral("/css/jas_4-col.css")));
    QCOMPARE(w.app.ss.phpFile, folder + QStringLiteral("_jas.php"));
    QCOMPARE(w.app.ss.jsFile, folder + QStringLiteral("_jas.js"));
    QCOMPARE(w.app.ss.LayoutFolder, folder + QStringLiteral("_layout/"));
}

void TestNewShow::correctedTitleLandingOnExistingSlideshow()
{
    // "Rå" becomes "Raa", the name of a slideshow that exists: its files must
    // not be replaced by the templates.
    World w;
    const QString existing = w.parent + QStringLiteral("/Raa/");
    // writeFile paths are relative to the test root, where home/_WEB_DESIGN is the websites
    // folder.
    w.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site1/slideshow/Raa/_jas.php"), "my page");
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    typeTitle(w, state, QStringLiteral("Rå"));

    // The first call corrects "Rå" to "Raa", finds that name in use and disables creation. The
    // second call then reports an error. Either way the existing page keeps its content and no
    // _layout folder is added.
    QVERIFY(!NewSlideshow_CreateFolder(w.app, state));
    QVERIFY(state.TitleInUse);
    QVERIFY(!state.createFolderEnabled);
    w.prompter.clear();
    QVERIFY(!NewSlideshow_CreateFolder(w.app, state));
    QCOMPARE(w.prompter.titles(), QStringList{QStringLiteral(" ERROR !")});
    QCOMPARE(w.prompter.messages[0].text, QStringLiteral("The new slideshow folder name is invalid!     ") +
                                              kCrLf + QStringLiteral("- or is already in use..."));
    QCOMPARE(readBytes(existing + QStringLiteral("_jas.php")), QByteArray("my page"));
    QVERIFY(!QFileInfo::exists(existing + QStringLiteral("_layout")));
}

void TestNewShow::missingTemplateStopsCreateFolder()
{
    World w;
    // With one template missing, CreateFolder fails without any message and does not go on to the
    // import step.
    QFile::remove(w.env.programFolder() + QStringLiteral("/css/fonts.txt"));
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    typeTitle(w, state, QStringLiteral("Autumn"));
    QVERIFY(!NewSlideshow_CreateFolder(w.app, state));
    QVERIFY(w.prompter.messages.isEmpty());
    QVERIFY(!state.importImagesEnabled);
    QVERIFY(!w.app.RebuildJavaFileList);
    // Nothing half-made is left: no folder that a second try would refuse as
    // "in use", and no scratch folder beside it.
    QVERIFY(!QFileInfo::exists(w.parent + QStringLiteral("/Autumn")));
    // The filter is a case-sensitive substring match over every entry, hidden ones included, so
    // any leftover named after the title would show up.
    QCOMPARE(QDir(w.parent)
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .filter(QStringLiteral("Autumn")),
             QStringList());
    // Once the template is back, the same title works.
    QFile::copy(TestEnv::installedData() + QStringLiteral("/css/fonts.txt"),
                w.env.programFolder() + QStringLiteral("/css/fonts.txt"));
    // The title is checked again before the retry.
    NewSlideshow_TitleCheck(w.app, state, QStringLiteral("Autumn"));
    QVERIFY(NewSlideshow_CreateFolder(w.app, state));
    QVERIFY(QFileInfo::exists(w.parent + QStringLiteral("/Autumn/_layout/ie.css")));
    // The rights of a folder the user made, not the scratch folder's 0700.
    const mode_t mask = ::umask(0);
    ::umask(mask);
    struct stat st
    {
    };
    QCOMPARE(::stat(QFile::encodeName(w.parent + QStringLiteral("/Autumn")).constData(), &st), 0);
    QCOMPARE(st.st_mode & 0777, 0777 & ~mask);
}

void TestNewShow::threeSteps()
{
    World w;
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    typeTitle(w, state, QStringLiteral("Holiday"));
    const QString folder = w.parent + QStringLiteral("/Holiday/");

    // 1. Create Folder
    QVERIFY(NewSlideshow_CreateFolder(w.app, state));
    // folderRequested moved File1 into the new folder, given without a trailing slash.
    QCOMPARE(w.app.File1.path(), w.parent + QStringLiteral("/Holiday"));
    QVERIFY(!state.createFolderEnabled);
    QVERIFY(state.importImagesEnabled);
    QVERIFY(!state.createJavaScriptEnabled);
    QVERIFY(state.titleLocked);
    QVERIFY(w.app.RebuildJavaFileList);
    QVERIFY(w.app.SlideshowChanged);
    QCOMPARE(state.InfoLine.text(), QStringLiteral(" New slideshow folder successfully created..."));

    // 2. Import Images
    const QStringList files =
        sourceImages(w, {QStringLiteral("Æble(2).JPG"), QStringLiteral("b.jpg"), QStringLiteral("c.gif")});
    w.prompter.clear();
    // One queued list answers the file dialog with all three pictures.
    w.prompter.files.enqueue(files);
    bool validateEnabled = false;
    // Tracks the last value sent: true after the import and false again after CreateJavaScript.
    QObject::connect(&w.app.session, &AppSession::validateTitlesEnabled, &w.app.session,
                     [&validateEnabled](bool on) { validateEnabled = on; });
    QVERIFY(NewSlideshow_ImportImages(w.app, state));
    QCOMPARE(w.prompter.titles(),
             (QStringList{QStringLiteral(" FILENAMES CORRECTED"), QStringLiteral(" IMPORT IMAGE FILES !")}));
    QCOMPARE(w.prompter.messages[0].text,
             QStringLiteral("Illegal characters were corrected in 1  Filenames."));
    QCOMPARE(w.app.File1.items(),
             (QStringList{QStringLiteral("AEble-2-.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.gif")}));
    QCOMPARE(readBytes(folder + QStringLiteral("AEble-2-.jpg")), QByteArray("JPEG Æble(2).JPG"));
    // The source folder is remembered with a trailing slash.
    QCOMPARE(w.app.settings.read(QStringLiteral("ImportNewImageFilesFolder"), QString()),
             w.env.root() + QStringLiteral("/camera/"));
    QVERIFY(validateEnabled);
    QVERIFY(!state.importImagesEnabled);
    QVERIFY(state.createJavaScriptEnabled);
    QCOMPARE(state.InfoLine.text(), QStringLiteral(" Image filenames can be edited now..."));

    // 3. Create JavaScript
    w.prompter.clear();
    QVERIFY(NewSlideshow_CreateJavaScript(w.app, state));
    QVERIFY(w.prompter.messages.isEmpty());
    QVERIFY(!validateEnabled);
    // A new slideshow has a valid interval and nothing to say about it.
    QVERIFY2(!w.app.InfoLine.text().contains(QStringLiteral("display interval")),
             qPrintable(w.app.InfoLine.text()));
    QCOMPARE(w.app.DisplayInterval, QStringLiteral("2000"));

    QString page;
    QVERIFY(TextFile_Read(folder + QStringLiteral("_jas.php"), page));
    for (const char* marker : kPlaceholders)
        QVERIFY2(!page.contains(QLatin1String(marker), Qt::CaseInsensitive), marker);
    QVERIFY(!page.contains(u'§'));
    QStringList lines;
    QVERIFY(TextFile_ReadLines(folder + QStringLiteral("_jas.php"), lines, false));
    // The indices below are zero-based positions in the page's lines.
    QCOMPARE(lines.size(), 43);
    QCOMPARE(lines.at(5), QStringLiteral("<title>Enter: Slideshow Title</title>"));
    QVERIFY(lines.at(8).contains(QStringLiteral("\"_layout/jas_1-col.css\"")));
    QCOMPARE(lines.at(16), QStringLiteral("<!--Img=gradient.jpg-->"));
    QCOMPARE(lines.at(17), QStringLiteral("<!--Bgr=background_gradient.jpg-->"));
    QCOMPARE(lines.at(21), QStringLiteral("Enter: Slideshow Subtitle"));
    QCOMPARE(lines.at(24), QStringLiteral("Enter: Copyright Info"));
    QVERIFY(page.contains(QStringLiteral("charset=UTF-8")));
    QVERIFY(page.contains(QStringLiteral("href=\"_layout/ie.css\"")));
    QVERIFY(page.endsWith(QStringLiteral("</html>\r\n")));
    QVERIFY(w.app.ss.PHPtext.startsWith(QStringLiteral("<!DOCTYPE html>\r\n")));

    QString js;
    QVERIFY(TextFile_Read(folder + QStringLiteral("_jas.js"), js));
    // The first entry follows "images : [" and a CR LF. It holds the file name, the legend and a
    // FileInfo part with the name in capitals.
    const QString entry =
        QStringLiteral("[\"AEble-2-.jpg\",\"legend<br><font style='font-size:10px'><i>FileInfo: "
                       "</i><b>AEBLE-2-.JPG</b><i>, ");
    QVERIFY2(js.contains(QStringLiteral("images : [") + kCrLf + entry), qPrintable(js.left(600)));
    QVERIFY(js.contains(QStringLiteral("[\"b.jpg\",\"legend<br>")));
    QVERIFY(js.contains(QStringLiteral("[\"c.gif\",\"legend<br>")));
    // The last entry ends with an empty string, and the list is closed with "]," on its own line.
    QVERIFY(js.contains(QStringLiteral("</font>\", \"\"]") + kCrLf + QStringLiteral("],") + kCrLf + u'\t'));

    QCOMPARE(w.app.List1.items(),
             (QStringList{QStringLiteral("AEble-2-.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.gif")}));
    QCOMPARE(w.app.ImageFileRecords.size(), 3);
    for (const ImageFileRecord& r : std::as_const(w.app.ImageFileRecords)) {
        QCOMPARE(r.Legend, QStringLiteral("legend."));
        QVERIFY(r.InJavaScript);
    }
    QCOMPARE(w.app.List1.backColor(), QStringLiteral("#CFE2F9"));
    QVERIFY(!w.app.RebuildJavaFileList);
    QVERIFY(!w.app.NoImageFiles);
    QVERIFY(w.app.SlideshowChanged);
    // The dialog ends by asking to close, with all three step buttons disabled.
    QVERIFY(state.closeRequested);
    QVERIFY(!state.createFolderEnabled && !state.importImagesEnabled && !state.createJavaScriptEnabled);
}

// With no file list queued, the file dialog counts as cancelled. The import returns false, stays
// enabled, and keeps the remembered folder unchanged.
void TestNewShow::importCancelled()
{
    World w;
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    typeTitle(w, state, QStringLiteral("Spring"));
    QVERIFY(NewSlideshow_CreateFolder(w.app, state));
    w.prompter.clear();
    const QString key = QStringLiteral("ImportNewImageFilesFolder");
    w.app.settings.write(key, QStringLiteral("/before/"));

    QVERIFY(!NewSlideshow_ImportImages(w.app, state)); // no files queued: the dialog was cancelled
    QVERIFY(w.prompter.messages.isEmpty());
    QVERIFY(state.importImagesEnabled);
    QVERIFY(!state.createJavaScriptEnabled);
    QCOMPARE(w.app.settings.read(key, QString()), QStringLiteral("/before/"));
}

void TestNewShow::createJavaScriptStaysInTheNewFolder()
{
    // Between the import and "Create JavaScript" the user browses to another
    // folder: the new slideshow must still get its own images, and the other
    // folder must not be touched.
    World w;
    const QString other = w.env.makeFolder(QStringLiteral("home/_WEB_DESIGN/site1/slideshow/Other"));
    w.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site1/slideshow/Other/x.jpg"), "x");
    w.env.writeFile(QStringLiteral("home/_WEB_DESIGN/site1/slideshow/Other/_jas.js"), "keep");
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    typeTitle(w, state, QStringLiteral("Mine"));
    QVERIFY(NewSlideshow_CreateFolder(w.app, state));
    w.prompter.files.enqueue(sourceImages(w, {QStringLiteral("m.jpg")}));
    QVERIFY(NewSlideshow_ImportImages(w.app, state));

    // Both the file list and the AppState's script path are moved to the other slideshow before
    // the last step.
    w.app.File1.setPath(other);
    w.app.ss.jsFile = other + QStringLiteral("/_jas.js");
    QVERIFY(NewSlideshow_CreateJavaScript(w.app, state));
    QCOMPARE(w.app.List1.items(), QStringList{QStringLiteral("m.jpg")});
    QCOMPARE(readBytes(other + QStringLiteral("/_jas.js")), QByteArray("keep"));
    QString js;
    QVERIFY(TextFile_Read(w.parent + QStringLiteral("/Mine/_jas.js"), js));
    QVERIFY(js.contains(QStringLiteral("[\"m.jpg\",")));
    QVERIFY(!js.contains(QStringLiteral("x.jpg")));
}

// Closing the window clears NewSlideshowWindowOpen and sets SlideshowChanged, even though the test
// cleared it just before.
void TestNewShow::closed()
{
    World w;
    NewSlideshowState state;
    NewSlideshow_Load(w.app, state);
    w.app.SlideshowChanged = false;
    NewSlideshow_Closed(w.app);
    QVERIFY(!w.app.NewSlideshowWindowOpen);
    QVERIFY(w.app.SlideshowChanged);
}

// Creates a QCoreApplication without a GUI and runs every private slot.
QTEST_GUILESS_MAIN(TestNewShow)
#include "tst_newshow.moc"
