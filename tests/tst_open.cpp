/*
 * Tests opening a slideshow folder. SlideShowProject_Open reads the folder's _jas.js, _jas.php and
 * layout style sheets, and JavaFileList_Load then fills the image list and records from the legend
 * block. Other tests cover the parsers behind them: legend lines, the display interval, and the
 * numbered "[001]" text lines. A Session, built on ShowSession, creates fixture folders and points
 * File1 at one. Its prompter keeps every message so the tests can compare titles, icons and texts.
 * Most tests run in order: create, point, open, then load.
 */
#include "app/appstate.h"
#include "platform/textfile.h"
#include "processrun.h"
#include "showsession.h"
#include "slideshow/open.h"
#include "slideshow/readsystemfiles.h"
#include "slideshow/systemfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <QMap>
#include <QTest>

#include <memory>

namespace {

// Line separator of the slideshow texts; tests split legend blocks on it and append it before
// encoding a style sheet for a byte comparison.
const QString kCrLf = QStringLiteral("\r\n");

// One test's world, counting the layout editor's openings. Its opening keeps
// the messages, which the tests read.
struct Session : ShowSession
{
    // Counts layoutEditorRequested signals; currentSlideshowOpensUnchanged expects none during a
    // plain open.
    int editorShown = 0;

    Session()
    {
        // The session is both sender and context object, so the lambda is dropped with the session
        // and never outlives the test's world.
        QObject::connect(&app->session, &AppSession::layoutEditorRequested, &app->session,
                         [this] { ++editorShown; });
    }

    bool open(const QString& path)
    {
        point(path);
        // Opens from File1's path rather than from the given one, so the folder is reached the way
        // the list shows it, without its trailing "/". Loading runs only if the open succeeded,
        // because && short-circuits.
        return SlideShowProject_Open(*app, app->File1.path()) && JavaFileList_Load(*app);
    }
};

// Exact titles of the two messages a valid open shows; the leading and trailing blanks are part of
// each comparison.
const QString kAnalysingTitle = QStringLiteral(" ANALYSING SYSTEM FILES ! ");
const QString kOkTitle = QStringLiteral(" SYSTEM FILES OK !");

} // namespace

class OpenTest final : public QObject
{
    Q_OBJECT

  private slots:
    void currentSlideshowOpensUnchanged();
    void legendEntry_data();
    void legendEntry();
    void entryWithoutSuffixKeepsOnlyItsLegend();
    void blankLegendBlockGetsDummyLegends();
    void opensTheFolderItIsGiven();
    void missingListKeyFailsAndLeavesFiles();
    void commaTabLineBeforeTheListIsNoEnd();
    void unknownAndInvalidNamesAreLeftOut();
    void folderWithoutImages();
    void displayInterval_data();
    void displayInterval();
    void columnsFromPage();
    void protectionReadFromLineOne_data();
    void protectionReadFromLineOne();
    void taggedText();
    void taggedLine_data();
    void taggedLine();
    void missingStyleSheetIsReported();
};

void OpenTest::currentSlideshowOpensUnchanged()
{
    Session s;
    SlideshowFixture fixture;
    fixture.legends = {QStringLiteral("Sunset at the bay!"), QStringLiteral("Two<BR>lines."),
                       QStringLiteral("Caf\u00e9 & bar \u00e6\u00f8\u00e5.")};
    const QString folder = s.create(fixture);
    // Taken before opening, so the later comparison covers every file the open might add, remove
    // or rewrite.
    const QMap<QString, QByteArray> before = Folder_Snapshot(folder);

    QVERIFY(s.open(folder));

    QCOMPARE(s.prompter.titles(), QStringList({kAnalysingTitle, kOkTitle}));
    const FakePrompter::Message ok = s.prompter.messages.at(1);
    QCOMPARE(ok.icon, Prompter::Icon::Warning);
    QCOMPARE(ok.text,
             QStringLiteral("The following System Files used to format and run the slideshow :\r\n\r\n\r\n"
                            "         [ _jas.php ]         [ _jas.js ]         [ jas_(1-6)-col.css ]"
                            "\r\n\r\n\r\nwere analysed / updated and appear to be valid."));
    QCOMPARE(s.prompter.messages.at(0).icon, Prompter::Icon::Information);
    QVERIFY(s.prompter.messages.at(0).text.startsWith(
        QStringLiteral("Analysing / Updating slideshow system files...")));

    QMap<QString, QByteArray> after = Folder_Snapshot(folder);
    // take() removes each backup while checking that it holds the pre-open bytes. After both are
    // removed, the key sets must match exactly, so no other file appeared or vanished.
    QCOMPARE(after.take(QStringLiteral("_jas.js_old")), before.value(QStringLiteral("_jas.js")));
    QCOMPARE(after.take(QStringLiteral("_jas.php_old")), before.value(QStringLiteral("_jas.php")));
    QCOMPARE(after.keys(), before.keys());
    for (auto it = before.cbegin(); it != before.cend(); ++it)
        QVERIFY2(after.value(it.key()) == it.value(), qPrintable(it.key()));

    AppState& app = *s.app;
    QCOMPARE(app.List1.items(), fixture.images);
    QCOMPARE(app.List1.backColor(), QStringLiteral("#CFE2F9"));
    QCOMPARE(app.File1.backColor(), QStringLiteral("#FFFFE5"));
    QCOMPARE(app.ImageFileRecords.size(), 3);
    QCOMPARE(app.ImageFileRecords.at(0).Legend, QStringLiteral("Sunset at the bay!"));
    QCOMPARE(app.ImageFileRecords.at(1).Legend, QStringLiteral("Two<BR>lines."));
    QCOMPARE(app.ImageFileRecords.at(2).Legend, QStringLiteral("Caf\u00e9 & bar \u00e6\u00f8\u00e5."));
    QVERIFY(app.ImageFileRecords.at(2).InJavaScript);
    QCOMPARE(app.File1.selectedCount(), 0);
    // Three records, all in the JavaScript, give Total = 3 and Not Included = 0.
    QCOMPARE(app.InfoLine.text(),
             QStringLiteral(" IMAGE FILES: Total = 3    In JavaScript = 3  Not Included = 0"));

    QCOMPARE(app.DisplayInterval, QStringLiteral("2000"));
    QCOMPARE(app.NumberOfColumns, 1);
    QCOMPARE(app.frmPHP.txtReplace[0], QStringLiteral(" Fixture Slideshow"));
    QCOMPARE(app.frmPHP.txtReplace[1], QStringLiteral(" Enter: Slideshow Subtitle"));
    QCOMPARE(app.frmPHP.txtReplace[2], QStringLiteral(" Enter: Copyright Info"));
    QCOMPARE(app.frmPHP.txtReplace[3], QStringLiteral(" jas_1-col.css"));
    QCOMPARE(app.frmPHP.txtReplace[6], QStringLiteral(" UTF-8"));
    QCOMPARE(app.BackgroundGradientImageJpg, QStringLiteral("gradient.jpg"));
    QCOMPARE(app.BackgroundGradientJpg, QStringLiteral("background_gradient.jpg"));
    QCOMPARE(app.frmPHP.SavedGradientJpg, QStringLiteral("background_gradient.jpg"));
    QCOMPARE(app.NavigationColorHexValue, QStringLiteral("#FFFF00"));
    QCOMPARE(app.TitleColorHexValue, QStringLiteral("#0000D2"));
    QCOMPARE(app.LegendColorHexValue, QStringLiteral("#505050"));
    QCOMPARE(app.LegendFontSizeValue, QStringLiteral("10px"));
    QCOMPARE(app.LegendWidthValue, QStringLiteral("710px"));
    QCOMPARE(app.LegendLeftValue, QStringLiteral("172px"));
    QCOMPARE(app.MaximumImageHeight, QStringLiteral("780px"));
    QVERIFY(!app.SlideshowProtected);
    // Opening clears both pending flags yet leaves SlideshowChanged set.
    QVERIFY(!app.SystemFilesCheckPending);
    QVERIFY(!app.LayoutChoicesRefreshPending);
    QVERIFY(app.SlideshowChanged);
    QCOMPARE(s.editorShown, 0);

    // The legend block is held decoded, one entry per line.
    QVERIFY(app.ss.jsLegendBlock.contains(QStringLiteral("Caf\u00e9 & bar \u00e6\u00f8\u00e5.<br>")));
    // Three entries split into three pieces, so the decoded block has no separator after its last
    // entry.
    QCOMPARE(app.ss.jsLegendBlock.split(kCrLf).size(), 3);
    // The fixture folder ends in "/", so the layout folder is formed by plain concatenation.
    QCOMPARE(app.ss.LayoutFolder, folder + QStringLiteral("_layout/"));
}

// Each row pairs a raw list line with the legend LegendEntry_Parse must return. The FileInfo
// suffix from "<br><font style=" on is cut off in any letter case, and a period is added unless
// the legend ends in '!' or '?'. A trailing break is dropped and inner breaks become "<BR>", so
// "Two<br>lines<BR>"+suffix gives "Two<BR>lines.".
void OpenTest::legendEntry_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<QString>("legend");
    const QString suffix =
        QStringLiteral("<br><font style='font-size:10px'><i>FileInfo: </i><b>A.JPG</b><i>, "
                       "01.02.2024 10:11:12</i></font>");
    QTest::newRow("with suffix") << QStringLiteral("[\"a.jpg\",\"Sunset") + suffix +
                                        QStringLiteral("\", \"\"],")
                                 << QStringLiteral("Sunset.");
    QTest::newRow("suffix any case")
        << QStringLiteral("[\"a.jpg\",\"Sunset<BR><FONT STYLE='FONT-SIZE:9px'>x</font>\", \"\"]")
        << QStringLiteral("Sunset.");
    QTest::newRow("without suffix") << QStringLiteral("[\"a.jpg\",\"Sunset\", \"\"],")
                                    << QStringLiteral("Sunset.");
    QTest::newRow("without suffix, last")
        << QStringLiteral("[\"a.jpg\",\"Sunset!\", \"\"]") << QStringLiteral("Sunset!");
    // The dummy entry, written without the third element, yields "legend..", the value
    // blankLegendBlockGetsDummyLegends expects in every record.
    QTest::newRow("dummy entry") << QStringLiteral("[\"a.jpg\",\"legend...\"]") << QStringLiteral("legend..");
    QTest::newRow("question mark") << QStringLiteral("[\"a.jpg\",\"Why?") + suffix +
                                          QStringLiteral("\", \"\"]")
                                   << QStringLiteral("Why?");
    QTest::newRow("trailing break") << QStringLiteral("[\"a.jpg\",\"Two<br>lines<BR>") + suffix +
                                           QStringLiteral("\", \"\"]")
                                    << QStringLiteral("Two<BR>lines.");
    // The not-included placeholder is not kept as a legend, even in lower case; like an empty
    // legend, it becomes "legend.".
    QTest::newRow("not included text") << QStringLiteral("[\"a.jpg\",\"This image is not included in the "
                                                         "Slideshow..!\", \"\"]")
                                       << QStringLiteral("legend.");
    QTest::newRow("empty legend") << QStringLiteral("[\"a.jpg\",\"") + suffix + QStringLiteral("\", \"\"]")
                                  << QStringLiteral("legend.");
    // Whatever the third element holds has no effect on the legend.
    QTest::newRow("third element") << QStringLiteral("[\"a.jpg\",\"Sunset\",\"extra\"]")
                                   << QStringLiteral("Sunset.");
    // Runs of blanks collapse to one, and the period is added afterwards.
    QTest::newRow("runs of blanks") << QStringLiteral("[\"a.jpg\",\"A   wide  view.\", \"\"]")
                                    << QStringLiteral("A wide view.");
}

// Every row must parse, keep the file name, and show no message: normalising a legend never
// prompts.
void OpenTest::legendEntry()
{
    QFETCH(QString, line);
    QFETCH(QString, legend);
    FakePrompter prompter;
    LegendEntry entry;
    QVERIFY(LegendEntry_Parse(prompter, line, entry));
    QCOMPARE(entry.fileName, QStringLiteral("a.jpg"));
    QCOMPARE(entry.legend, legend);
    QVERIFY(prompter.messages.isEmpty());
}

// Without the FileInfo suffix, legends are still normalised: "Sunset" gains a period, while
// "Harbour!" and "Boats." stay as they are.
void OpenTest::entryWithoutSuffixKeepsOnlyItsLegend()
{
    Session s;
    SlideshowFixture fixture;
    fixture.withFileInfo = false;
    fixture.legends = {QStringLiteral("Sunset"), QStringLiteral("Harbour!"), QStringLiteral("Boats.")};
    QVERIFY(s.open(s.create(fixture)));
    QCOMPARE(s.app->ImageFileRecords.at(0).Legend, QStringLiteral("Sunset."));
    QCOMPARE(s.app->ImageFileRecords.at(1).Legend, QStringLiteral("Harbour!"));
    QCOMPARE(s.app->ImageFileRecords.at(2).Legend, QStringLiteral("Boats."));
}

void OpenTest::blankLegendBlockGetsDummyLegends()
{
    Session s;
    SlideshowFixture fixture;
    // A blank legend block makes the open itself write one dummy entry per image, in list order,
    // each ending in CRLF.
    fixture.blankLegendBlock = true;
    const QString folder = s.create(fixture);
    s.point(folder);
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    QCOMPARE(s.app->ss.jsLegendBlock,
             QStringLiteral("[\"a.jpg\",\"legend...\"]\r\n[\"b.jpg\",\"legend...\"]\r\n"
                            "[\"c.jpg\",\"legend...\"]\r\n"));
    QVERIFY(JavaFileList_Load(*s.app));

    // value(0) returns an empty string when there is no message, so a missing report fails the
    // comparison instead of going out of range.
    QCOMPARE(s.prompter.titles().value(0), QStringLiteral(" LEGENDS CORRUPT! "));
    QCOMPARE(s.prompter.messages.at(0).icon, Prompter::Icon::Information);
    QCOMPARE(s.prompter.messages.at(0).text,
             QStringLiteral(
                 "Figure legends are corrupt or missing.\r\n\r\nAdding dummy legends to the slideshow..."));
    QCOMPARE(s.app->List1.items(), fixture.images);
    for (const ImageFileRecord& record : s.app->ImageFileRecords) {
        // Every image keeps a dummy legend and stays in the JavaScript; none is marked not
        // included.
        QCOMPARE(record.Legend, QStringLiteral("legend.."));
        QVERIFY(record.InJavaScript);
    }
    QCOMPARE(s.app->List1.backColor(), QStringLiteral("#CFE2F9"));
}

// The caller names the slideshow to open: the image file list may show
// another folder (batch mode, a command line tool), and the slideshow opened
// must be the one named, its files read and backed up there, its blank
// legends standing for its own images, the folder shown left alone.
void OpenTest::opensTheFolderItIsGiven()
{
    Session s;
    SlideshowFixture shown;
    shown.legends = {QStringLiteral("Shown one."), QStringLiteral("Shown two."),
                     QStringLiteral("Shown three.")};
    // Three separate folders: the one File1 shows, the one to open, and one whose real legends
    // must replace the dummies.
    const QString shownFolder = s.create(shown, QStringLiteral("shown"));
    SlideshowFixture named;
    named.images = {QStringLiteral("x.jpg"), QStringLiteral("y.jpg")};
    named.blankLegendBlock = true;
    const QString namedFolder = s.create(named, QStringLiteral("named"));
    SlideshowFixture legends;
    legends.images = named.images;
    legends.legends = {QStringLiteral("Named x."), QStringLiteral("Named y.")};
    const QString legendsFolder = s.create(legends, QStringLiteral("legends"));
    // Snapshot of the shown folder, so any write there during either open is caught.
    const QMap<QString, QByteArray> before = Folder_Snapshot(shownFolder);
    s.point(shownFolder);

    QVERIFY(SlideShowProject_Open(*s.app, namedFolder));
    QCOMPARE(s.app->ss.SlideshowFolder, namedFolder);
    QCOMPARE(s.app->ss.jsFile, namedFolder + QStringLiteral("_jas.js"));
    QCOMPARE(s.app->ss.phpFile, namedFolder + QStringLiteral("_jas.php"));
    QCOMPARE(s.app->ss.LayoutFolder, namedFolder + QStringLiteral("_layout/"));
    // Dummies name x.jpg and y.jpg, the images of the named folder, not the a, b, c of the folder
    // File1 shows.
    QCOMPARE(s.app->ss.jsLegendBlock,
             QStringLiteral("[\"x.jpg\",\"legend...\"]\r\n[\"y.jpg\",\"legend...\"]\r\n"));
    QVERIFY(QFileInfo::exists(namedFolder + QStringLiteral("_jas.js_old")));
    QCOMPARE(Folder_Snapshot(shownFolder), before);
    // File1 still shows the shown folder, and its path is the cleaned form without a trailing "/".
    QCOMPARE(s.app->File1.path(), QDir::cleanPath(shownFolder));

    // Without its trailing "/" the folder is the same slideshow.
    QVERIFY(SlideShowProject_Open(*s.app, QDir::cleanPath(legendsFolder)));
    // The stored folder gains its trailing "/" again, so it equals the string create() returned.
    QCOMPARE(s.app->ss.SlideshowFolder, legendsFolder);
    QVERIFY(s.app->ss.jsLegendBlock.contains(QStringLiteral("Named x.")));
    // The legend block is replaced as a whole; nothing of the earlier slideshow remains.
    QVERIFY(!s.app->ss.jsLegendBlock.contains(QStringLiteral("Shown one.")));
    QCOMPARE(Folder_Snapshot(shownFolder), before);
}

// A fixture with invalidJavaScript makes the open fail with exactly one critical message.
void OpenTest::missingListKeyFailsAndLeavesFiles()
{
    Session s;
    SlideshowFixture fixture;
    fixture.invalidJavaScript = true;
    const QString folder = s.create(fixture);
    const QMap<QString, QByteArray> before = Folder_Snapshot(folder);
    s.point(folder);

    QVERIFY(!SlideShowProject_Open(*s.app, s.app->File1.path()));

    QCOMPARE(s.prompter.messages.size(), 1);
    QCOMPARE(s.prompter.messages.at(0).icon, Prompter::Icon::Critical);
    QCOMPARE(s.prompter.messages.at(0).title, QStringLiteral(" ERROR!"));
    QCOMPARE(s.prompter.messages.at(0).text, QStringLiteral("Error in Function SlideShowProject_Open "));
    // A JavaScript that cannot be read gets no backup: the backup keeps the
    // last good one. Nothing else is written either.
    QCOMPARE(Folder_Snapshot(folder), before);
    // The page text stays empty, so the open stops before _jas.php is read.
    QVERIFY(s.app->ss.PHPtext.isEmpty());
}

void OpenTest::commaTabLineBeforeTheListIsNoEnd()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    // A hand-edited file whose first "]," + TAB line stands before the list.
    QVERIFY(TextFile_Write(
        folder + QStringLiteral("_jas.js"),
        QStringLiteral("var x = [1],\r\n\tvar y;\r\nimages : [\r\n[\"a.jpg\",\"A\", \"\"]\r\n],\r\n\tz")));
    // Stale content from another slideshow; the startsWith check proves the open replaces it.
    s.app->ss.jsLegendBlock = QStringLiteral("left over from another slideshow");
    s.point(folder);
    // The list is read up to its own closing bracket, wherever else "]," and a
    // TAB stand.
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    QVERIFY(!s.prompter.titles().contains(QStringLiteral(" ERROR!")));
    QVERIFY(s.app->ss.jsLegendBlock.startsWith(QStringLiteral("[\"a.jpg\",\"A\"")));
}

// The legend block is set after the open, so loading meets an image that no longer exists, a name
// with a comma, and an upper-case name for c.jpg.
void OpenTest::unknownAndInvalidNamesAreLeftOut()
{
    Session s;
    SlideshowFixture fixture;
    const QString folder = s.create(fixture);
    QVERIFY(TextFile_Write(folder + QStringLiteral("bad,name.jpg"), QStringLiteral("x")));
    s.point(folder);
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    s.app->ss.jsLegendBlock =
        fixture.legendEntry(0) + QStringLiteral(",\r\n[\"gone.jpg\",\"Gone.\", \"\"],\r\n"
                                                "[\"bad,name.jpg\",\"Bad.\", \"\"],\r\n"
                                                "[\"C.JPG\",\"Upper case.\", \"\"]");
    // Cleared so that only the messages of the load are counted.
    s.prompter.clear();
    QVERIFY(JavaFileList_Load(*s.app));

    // Only entries whose file exists and whose name is valid reach List1, in block order and
    // spelled as in the block. gone.jpg is dropped without a message, since only one title
    // appears.
    QCOMPARE(s.app->List1.items(), QStringList({QStringLiteral("a.jpg"), QStringLiteral("C.JPG")}));
    QCOMPARE(s.prompter.titles(), QStringList({QStringLiteral(" INVALID FILE TITLE !")}));
    QCOMPARE(s.prompter.messages.at(0).text,
             QStringLiteral(
                 "The file title of image file:   bad,name.jpg    contains     \r\n"
                 "one or more invalid characters and will not be included     \r\nin the project.     "));
    const QList<ImageFileRecord>& records = s.app->ImageFileRecords;
    // One record per image file in the folder, whatever the block names; a text file with a .jpg
    // name counts too.
    QCOMPARE(records.size(), 4); // a.jpg, b.jpg, bad,name.jpg, c.jpg
    QCOMPARE(records.at(1).FileName, QStringLiteral("b.jpg"));
    // b.jpg has no entry in the block, so it gets the not-included placeholder and is left out of
    // the JavaScript.
    QCOMPARE(records.at(1).Legend, QStringLiteral("This image is NOT included in the Slideshow..!"));
    QVERIFY(!records.at(1).InJavaScript);
    QCOMPARE(records.at(3).Legend, QStringLiteral("Upper case."));
    // File1 selects the rows not included (b.jpg, bad,name.jpg) and leaves c.jpg, matched through
    // "C.JPG", unselected.
    QVERIFY(s.app->File1.isSelected(1) && s.app->File1.isSelected(2) && !s.app->File1.isSelected(3));
    // Four records: two in the JavaScript (a.jpg, C.JPG) and two not included.
    QCOMPARE(s.app->InfoLine.text(),
             QStringLiteral(" IMAGE FILES: Total = 4    In JavaScript = 2  Not Included = 2"));
}

// Without images, the open still succeeds, but the load returns false and leaves List1 empty.
void OpenTest::folderWithoutImages()
{
    Session s;
    SlideshowFixture fixture;
    const QString folder = s.create(fixture);
    for (const QString& image : fixture.images)
        QFile::remove(folder + image);
    s.point(folder);
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    QVERIFY(!JavaFileList_Load(*s.app));
    QCOMPARE(s.app->List1.count(), 0);
}

void OpenTest::displayInterval_data()
{
    QTest::addColumn<QString>("js");
    QTest::addColumn<QString>("interval");
    QTest::newRow("key") << QStringLiteral("a\r\n\ttimeForSlideInSlideshow : 5000,\r\n")
                         << QStringLiteral("5000");
    // The whole number, so that "12000" is not taken for "1200"; the caller
    // replaces what is not 1000 to 9000.
    QTest::newRow("long value") << QStringLiteral("timeForSlideInSlideshow : 123456")
                                << QStringLiteral("123456");
    // With no digits after the key, the result is empty, not "0".
    QTest::newRow("no digits") << QStringLiteral("timeForSlideInSlideshow :  the,") << QString();
    QTest::newRow("no key") << QStringLiteral("abcdefghijklmnopqrstuvwxyz0123456789") << QString();
}

void OpenTest::displayInterval()
{
    QFETCH(QString, js);
    QFETCH(QString, interval);
    QCOMPARE(JavaScript_GetDisplayInterval(js), interval);
}

// The column count and style sheet name come from the page. CSStext plus a final CRLF, once
// encoded, equals the bytes of jas_3-col.css, so CSStext holds that sheet without its last line
// break.
void OpenTest::columnsFromPage()
{
    Session s;
    SlideshowFixture fixture;
    fixture.columns = 3;
    QVERIFY(s.open(s.create(fixture)));
    QCOMPARE(s.app->NumberOfColumns, 3);
    QCOMPARE(s.app->frmPHP.txtReplace[3], QStringLiteral(" jas_3-col.css"));
    const QString layout = s.app->ss.LayoutFolder;
    QCOMPARE(TextFile_Encode(s.app->ss.CSStext + kCrLf), readBytes(layout + QStringLiteral("jas_3-col.css")));
    // The 3- and 1-column sheets differ, so the match above cannot hold for the wrong sheet.
    QVERIFY(readBytes(layout + QStringLiteral("jas_3-col.css")) !=
            readBytes(layout + QStringLiteral("jas_1-col.css")));
}

void OpenTest::protectionReadFromLineOne_data()
{
    QTest::addColumn<bool>("isProtected");
    QTest::newRow("protected") << true;
    QTest::newRow("open") << false;
}

// Runs once protected and once open; line one of the page decides, and the editor state must
// mirror it.
void OpenTest::protectionReadFromLineOne()
{
    QFETCH(bool, isProtected);
    Session s;
    SlideshowFixture fixture;
    fixture.protectedPage = isProtected;
    const QString folder = s.create(fixture);
    const QByteArray page = readBytes(folder + QStringLiteral("_jas.php"));
    QVERIFY(s.open(folder));

    const LayoutEditorState& editor = s.app->frmPHP;
    QCOMPARE(s.app->SlideshowProtected, isProtected);
    QCOMPARE(editor.txtReplace[7],
             isProtected ? QStringLiteral(" Slideshow is protected (DoubleClick to change)")
                         : QStringLiteral(" Slideshow is not protected (DoubleClick to change)"));
    // Red shows protected and black open; only the opposite action is enabled.
    QCOMPARE(editor.protectionColour, isProtected ? QStringLiteral("#960000") : QStringLiteral("#000000"));
    QCOMPARE(editor.protectEnabled, !isProtected);
    QCOMPARE(editor.unprotectEnabled, isProtected);
    QCOMPARE(s.prompter.titles(), QStringList({kAnalysingTitle, kOkTitle}));
    // Reading neither adds nor removes an include.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.php")), page);
    // The protected fixture page contains login.txt exactly once, the open one not at all.
    QCOMPARE(page.count("login.txt"), isProtected ? 1 : 0);
}

void OpenTest::taggedText()
{
    // Each line is trimmed at both ends and tagged from [001]. The input's final CRLF yields an
    // empty [004] line.
    QCOMPARE(TaggedText_Build(QStringLiteral("  <html>\r\n\r\n<head>  \r\n")),
             QStringLiteral("[001]<html>\r\n[002]\r\n[003]<head>\r\n[004]"));
    QStringList lines;
    // 43 lines check that numbering stays three digits wide and runs to the last line without
    // gaps.
    for (int i = 1; i <= 43; ++i)
        lines.append(QStringLiteral("line %1").arg(i));
    const QString tagged = TaggedText_Build(lines.join(kCrLf));
    QVERIFY(tagged.startsWith(QStringLiteral("[001]line 1\r\n[002]line 2\r\n")));
    QVERIFY(tagged.endsWith(QStringLiteral("[043]line 43")));
}

void OpenTest::taggedLine_data()
{
    QTest::addColumn<QString>("tagged");
    QTest::addColumn<int>("n");
    QTest::addColumn<bool>("decode");
    QTest::addColumn<QString>("value");
    // Tagged text whose second line holds a named and a numeric HTML entity, so raw and decoded
    // reads differ.
    const QString t = QStringLiteral("[001]first\r\n[002]&aelig; &#64; x\r\n[003]last");
    QTest::newRow("first") << t << 1 << true << QStringLiteral("first");
    QTest::newRow("decoded") << t << 2 << true << QStringLiteral("\u00e6 @ x");
    QTest::newRow("raw") << t << 2 << false << QStringLiteral("&aelig; &#64; x");
    QTest::newRow("last line") << t << 3 << false << QStringLiteral("last");
    // A line number past the end yields a null string.
    QTest::newRow("no such line") << t << 9 << false << QString();
    QTest::newRow("not tagged") << QStringLiteral("first\r\n[002]x") << 2 << false << QString();
    QTest::newRow("empty") << QString() << 1 << false << QString();
}

void OpenTest::taggedLine()
{
    QFETCH(QString, tagged);
    QFETCH(int, n);
    QFETCH(bool, decode);
    QFETCH(QString, value);
    QCOMPARE(TaggedLine_Get(tagged, n, decode), value);
}

// A missing column sheet is reported by path. The open still returns true, the sheet is written
// back, and the legend width is still read as 710px.
void OpenTest::missingStyleSheetIsReported()
{
    Session s;
    SlideshowFixture fixture;
    fixture.columns = 2;
    const QString folder = s.create(fixture);
    QDir(folder + QStringLiteral("_layout")).remove(QStringLiteral("jas_2-col.css"));
    s.point(folder);
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    // The FATAL ERROR message comes first, before the analysis messages.
    QCOMPARE(s.prompter.titles().value(0), QStringLiteral(" FATAL ERROR !"));
    QCOMPARE(s.prompter.messages.at(0).text, QStringLiteral("Unable to locate the: \r\n\r\n") + folder +
                                                 QStringLiteral("_layout/jas_2-col.css"));
    // The analysis finds the sheet missing and puts all seven back.
    QVERIFY(QFileInfo::exists(folder + QStringLiteral("_layout/jas_2-col.css")));
    QVERIFY(s.prompter.titles().contains(QStringLiteral(" CSS FILES CORRECTED !")));
    QCOMPARE(s.app->LegendWidthValue, QStringLiteral("710px"));
}

// Runs the tests under a QCoreApplication; none of them needs a GUI.
QTEST_GUILESS_MAIN(OpenTest)
#include "tst_open.moc"
