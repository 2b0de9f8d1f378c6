/*
 * Exercises the checks and repairs that opening a slideshow runs on its system files. Each test
 * builds a slideshow folder with chosen faults through SlideshowFixture and opens it through
 * Session. It then checks three things: the message boxes the FakePrompter recorded, the bytes
 * left in the page, style sheets and backups, and the application state afterwards. Session
 * connects its counters in its constructor, so the signals of the opening are only counted if it
 * is built before the open. The cases run from a full upgrade of an old slideshow to the fatal
 * path that asks the program to close.
 */
#include "app/appstate.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "showsession.h"
#include "slideshow/open.h"
#include "slideshow/repair.h"

#include <QDir>
#include <QFile>
#include <QTest>

#include <memory>

namespace {

// Titles of the message boxes the opening shows. They are compared exactly against the prompter's
// recorded titles, so the leading and trailing spaces are part of each value.
const QString kAnalysing = QStringLiteral(" ANALYSING SYSTEM FILES ! ");
const QString kOk = QStringLiteral(" SYSTEM FILES OK !");
const QString kCssCorrected = QStringLiteral(" CSS FILES CORRECTED !");
const QString kPageCorrected = QStringLiteral(" PHP FILE CORRECTED ! ");
const QString kDefault = QStringLiteral(" USING DEFAULT SYSTEM FILES !");

// One test's world, counting the layout editor's openings and the requests
// to end the program. Its opening reads the project only and keeps the
// messages.
struct Session : ShowSession
{
    // Raised by the layoutEditorRequested connection. The tests expect 1 where style sheets were
    // corrected or the default page was used, and 0 otherwise.
    int editorShown = 0;
    // Raised by the closeRequested connection; only the unusable JavaScript case expects it to
    // reach 1.
    int closed = 0;

    Session()
    {
        // Both connections use app->session as their context object, so Qt drops them when that
        // object is destroyed and the lambdas never outlive this Session.
        QObject::connect(&app->session, &AppSession::layoutEditorRequested, &app->session,
                         [this] { ++editorShown; });
        QObject::connect(&app->session, &AppSession::closeRequested, &app->session, [this] { ++closed; });
    }

    QString create(const SlideshowFixture& fixture)
    {
        // The returned folder is used with file names appended directly, as in folder +
        // "_jas.php", so it ends with a separator.
        return ShowSession::create(fixture, QStringLiteral("old"));
    }

    bool open(const QString& path)
    {
        // The open below takes its folder from app->File1.path(), not from path.
        point(path);
        // Keeps only the ok flag of the result; everything else is read afterwards from prompter
        // and app.
        return SlideShowProject_Open(*app, app->File1.path()).ok;
    }

    QStringList texts() const
    {
        // Texts in the order the boxes were shown, so index 0 is the analysing message and index 1
        // the first report after it.
        QStringList t;
        for (const FakePrompter::Message& m : prompter.messages)
            t.append(m.text);
        return t;
    }
};

// The result of TextFile_Read is not checked, so an unreadable page only shows up as a failed
// comparison in the caller.
QString Page_Read(const QString& folder)
{
    QString text;
    TextFile_Read(folder + QStringLiteral("_jas.php"), text);
    return text;
}

} // namespace

class RepairTest final : public QObject
{
    Q_OBJECT

  private slots:
    void oldSlideshowIsBroughtUpToDate();
    void styleSheetTolerance_data();
    void styleSheetTolerance();
    void grdCommentRenamedSilently();
    void missingGradientLinesInserted();
    void charsetForcedToUtf8();
    void pageOfWrongLengthReplacedByDefault();
    void unusableJavaScriptEndsProgram();
};

// Combines six faults in one folder. The grd comment is renamed without a message, the style sheet
// gives one CSS message, and the viewport, favicon and charset each give their own page message.
void RepairTest::oldSlideshowIsBroughtUpToDate()
{
    Session s;
    SlideshowFixture fixture;
    fixture.columns = 2;
    fixture.grdComment = true;
    fixture.noViewport = true;
    fixture.noFavicon = true;
    fixture.isoCharset = true;
    fixture.cssSheet = 5;
    // Eleven extra bytes is the smallest excess that counts as damage (see styleSheetTolerance),
    // so sheet 5 triggers the replacement of all seven sheets.
    fixture.cssExtraBytes = 11;
    const QString folder = s.create(fixture);
    // Read before the open so the backup _jas.php_old can be compared byte for byte with the page
    // as it was.
    const QByteArray oldPage = readBytes(folder + QStringLiteral("_jas.php"));

    QVERIFY(s.open(folder));

    QCOMPARE(s.prompter.titles(),
             QStringList({kAnalysing, kCssCorrected, kPageCorrected, kPageCorrected, kPageCorrected, kOk}));
    QCOMPARE(s.texts().at(1),
             QStringLiteral(
                 "One or more of the css files are missing or corrupt.\r\n\r\n - Updating all seven css "
                 "files...\r\n\r\nThe replaced sheets are kept as backups in the _layout folder: "
                 "jas_5-col.css_old.\r\n\r\nAfter updating the current, corrupt css files some editing "
                 "of the slideshow layout may be necessary."));
    QCOMPARE(s.texts().mid(2, 3),
             QStringList({QStringLiteral(" - Adding ViewPort line to _jas.php file."),
                          QStringLiteral(" - Adding favicon line to _jas.php file."),
                          QStringLiteral(" - Changing charset to UT-8 in _jas.php file.")}));
    for (const FakePrompter::Message& m : s.prompter.messages) {
        // Every box of the opening has only an Ok button. Only the closing OK box carries the
        // Warning icon, and each report before it is Information.
        QCOMPARE(m.buttons, Prompter::Buttons::Ok);
        QCOMPARE(m.icon, m.title == kOk ? Prompter::Icon::Warning : Prompter::Icon::Information);
    }

    // The page is exactly the current one again, and was written back.
    SlideshowFixture current;
    current.columns = 2;
    // The repaired page equals a fresh two-column fixture page, written with one trailing CRLF.
    QCOMPARE(Page_Read(folder), current.pageText() + QStringLiteral("\r\n"));
    // The page as it was before the open is kept byte for byte as _jas.php_old.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.php_old")), oldPage);
    QVERIFY(!Page_Read(folder).contains(QStringLiteral("<!--Grd=")));

    // All seven style sheets are the templates again (the one in use cleaned of
    // blank lines at its ends, as every reading writes it).
    const QString templates = TestEnv::installedData() + QStringLiteral("/css/");
    for (int n = 1; n <= 7; ++n) {
        const QString name = QStringLiteral("jas_%1-col.css").arg(n);
        QCOMPARE(readBytes(folder + QStringLiteral("_layout/") + name), readBytes(templates + name));
    }
    // The repairs keep the column count of the old page, so the two-column sheet stays the one in
    // use.
    QCOMPARE(s.app->NumberOfColumns, 2);
    QCOMPARE(s.app->BackgroundGradientJpg, QStringLiteral("background_gradient.jpg"));
    QCOMPARE(s.app->List1.backColor(), QStringLiteral("#FFCACA"));
    QCOMPARE(s.editorShown, 1);
    // Both pending flags are cleared once the opening has issued its one editor request.
    QVERIFY(!s.app->LayoutEditorShowPending);
    QVERIFY(!s.app->SystemFilesCheckPending);
    QCOMPARE(s.closed, 0);
    // Loading the Java file list after the opening changes List1's back colour from the value the
    // repair left.
    QVERIFY(JavaFileList_Load(*s.app));
    QCOMPARE(s.app->List1.backColor(), QStringLiteral("#CFE2F9"));
}

void RepairTest::styleSheetTolerance_data()
{
    QTest::addColumn<int>("extra");
    QTest::addColumn<QByteArray>("lineEnd");
    QTest::addColumn<bool>("repaired");
    // The boundary of the size check: 10 extra bytes pass as the same sheet, 11 are treated as
    // damaged.
    QTest::newRow("10 bytes longer") << 10 << QByteArray("\r\n") << false;
    QTest::newRow("11 bytes longer") << 11 << QByteArray("\r\n") << true;
    // Another editor's line ends make the same sheet, not a damaged one.
    QTest::newRow("LF line ends") << 0 << QByteArray("\n") << false;
    // A sheet of lone CR line ends and no extra bytes is not treated as damaged either.
    QTest::newRow("CR line ends") << 0 << QByteArray("\r") << false;
    QTest::newRow("LF line ends, 10 bytes longer") << 10 << QByteArray("\n") << false;
    // With LF line ends the limit is the same 10/11 bytes as with CRLF, so the number of line-end
    // bytes does not change the size comparison.
    QTest::newRow("LF line ends, 11 bytes longer") << 11 << QByteArray("\n") << true;
}

void RepairTest::styleSheetTolerance()
{
    QFETCH(int, extra);
    QFETCH(QByteArray, lineEnd);
    QFETCH(bool, repaired);
    Session s;
    SlideshowFixture fixture;
    fixture.cssSheet = 7;
    fixture.cssExtraBytes = extra;
    const QString folder = s.create(fixture);
    const QString sheet = folder + QStringLiteral("_layout/jas_7-col.css");
    QByteArray before = readBytes(sheet);
    // Guards the replace below: without CRLF in the fixture sheet, the LF and CR rows would test
    // nothing.
    QVERIFY(before.contains("\r\n"));
    before.replace("\r\n", lineEnd);
    // Written as raw bytes so the chosen line ends reach the disk unchanged.
    QVERIFY(BinaryFile_Write(sheet, before));

    QVERIFY(s.open(folder));

    QCOMPARE(s.prompter.titles().contains(kCssCorrected), repaired);
    QCOMPARE(s.editorShown, repaired ? 1 : 0);
    // An accepted sheet is left untouched byte for byte; a repaired one is rewritten from the
    // template.
    QCOMPARE(readBytes(sheet) == before, !repaired);
    // List1's back colour shows which path the opening took: one value after a CSS repair, another
    // when no repair was needed.
    QCOMPARE(s.app->List1.backColor(), repaired ? QStringLiteral("#FFCACA") : QStringLiteral("#E8FFD9"));
}

void RepairTest::grdCommentRenamedSilently()
{
    Session s;
    SlideshowFixture fixture;
    fixture.grdComment = true;
    const QString folder = s.create(fixture);
    // Precondition: the fixture page carries the old Grd comment the open must rename.
    QVERIFY(Page_Read(folder).contains(QStringLiteral("<!--Grd=background_gradient.jpg-->")));

    QVERIFY(s.open(folder));

    // Only the analysing and OK boxes appear: the rename produces no report of its own.
    QCOMPARE(s.prompter.titles(), QStringList({kAnalysing, kOk}));
    // After the rename the page equals a default fixture page, so the Grd line has become the
    // current form.
    QCOMPARE(Page_Read(folder), SlideshowFixture().pageText() + QStringLiteral("\r\n"));
    QCOMPARE(s.app->List1.backColor(), QStringLiteral("#E8FFD9"));
    QCOMPARE(s.editorShown, 0);
}

void RepairTest::missingGradientLinesInserted()
{
    Session s;
    SlideshowFixture fixture;
    const QString folder = s.create(fixture);
    QString page = fixture.pageText();
    // Both gradient lines are removed together with their CRLF, so the page has neither line nor a
    // blank line in their place.
    page.remove(QStringLiteral("<!--Img=gradient.jpg-->\r\n"));
    page.remove(QStringLiteral("<!--Bgr=background_gradient.jpg-->\r\n"));
    QVERIFY(TextFile_Write(folder + QStringLiteral("_jas.php"), page));

    QVERIFY(s.open(folder));

    // The two missing lines give a single report, not one per line.
    QCOMPARE(s.prompter.titles(), QStringList({kAnalysing, kPageCorrected, kOk}));
    QCOMPARE(s.texts().at(1), QStringLiteral(" - Adding gradient information to _jas.php file."));
    // The lines are put back at their places: the page equals the untouched fixture page again.
    QCOMPARE(Page_Read(folder), fixture.pageText() + QStringLiteral("\r\n"));
    // The image name comes from the reinserted Img line.
    QCOMPARE(s.app->BackgroundGradientImageJpg, QStringLiteral("gradient.jpg"));
}

void RepairTest::charsetForcedToUtf8()
{
    Session s;
    SlideshowFixture fixture;
    fixture.isoCharset = true;
    const QString folder = s.create(fixture);
    // Precondition: the old page declares the ISO charset.
    QVERIFY(Page_Read(folder).contains(QStringLiteral("charset=ISO-8859-1\">")));

    QVERIFY(s.open(folder));

    const QString page = Page_Read(folder);
    QVERIFY(page.contains(QStringLiteral("charset=UTF-8\">")));
    QVERIFY(!page.contains(QStringLiteral("ISO-8859-1")));
    // Apart from the charset nothing else changed: the page equals a default fixture page.
    QCOMPARE(page, SlideshowFixture().pageText() + QStringLiteral("\r\n"));
}

void RepairTest::pageOfWrongLengthReplacedByDefault()
{
    Session s;
    SlideshowFixture fixture;
    fixture.extraPageLine = true;
    fixture.columns = 4;
    const QString folder = s.create(fixture);
    // The extra line makes the page 44 lines long when split on CRLF. A page of this length is
    // replaced by the default page rather than repaired.
    QCOMPARE(fixture.pageText().split(QStringLiteral("\r\n")).size(), 44);

    QVERIFY(s.open(folder));

    // Only the analysing box and the default-files box appear: no OK box follows.
    QCOMPARE(s.prompter.titles(), QStringList({kAnalysing, kDefault}));
    QCOMPARE(s.prompter.messages.at(1).icon, Prompter::Icon::Warning);
    QCOMPARE(s.texts().at(1),
             QStringLiteral(
                 "The system files are invalid and cannot be repaired. Using default system files "
                 "instead.\r\n\r\n - Replacing the original _jas.php file with a default _jas.php\r\n - "
                 "Keeping the original _jas.js file..."));
    // The page becomes the canonical text of jasphp_template.txt plus one trailing CRLF.
    QCOMPARE(Page_Read(folder),
             SlideshowFixture::canonicalPage(QStringLiteral("jasphp_template.txt")) + QStringLiteral("\r\n"));
    // The first replace field is read from the default page's title line.
    QCOMPARE(s.app->frmPHP.txtReplace[0], QStringLiteral(" Enter: Slideshow Title"));
    // The default page links the one-column sheet: that sheet is what is read
    // and written now, and the four-column sheet keeps its own layout.
    QCOMPARE(s.app->NumberOfColumns, 1);
    const QString templates = TestEnv::installedData() + QStringLiteral("/css/");
    QCOMPARE(readBytes(folder + QStringLiteral("_layout/jas_4-col.css")),
             readBytes(templates + QStringLiteral("jas_4-col.css")));
    QCOMPARE(readBytes(folder + QStringLiteral("_layout/jas_1-col.css")),
             readBytes(templates + QStringLiteral("jas_1-col.css")));
    QCOMPARE(s.editorShown, 1);

    // The default page is shown in the text viewer through a scratch copy.
    const QStringList scratch =
        QDir(Paths_DebugFolder()).entryList({QStringLiteral("DUMMY_*.TXT")}, QDir::Files);
    // Exactly one DUMMY_*.TXT scratch file is left in the debug folder; its content is the default
    // page.
    QCOMPARE(scratch.size(), 1);
    QVERIFY(readBytes(Paths_DebugFolder() + u'/' + scratch.first())
                .contains("<title>Enter: Slideshow Title</title>"));
}

void RepairTest::unusableJavaScriptEndsProgram()
{
    Session s;
    SlideshowFixture fixture;
    // An empty legend block with no images makes the JavaScript unusable. The legends check
    // reports it before the analysis even starts.
    fixture.blankLegendBlock = true;
    fixture.images.clear();
    const QString folder = s.create(fixture);
    const QByteArray page = readBytes(folder + QStringLiteral("_jas.php"));
    // Set beforehand so the test can see the fatal path clear it.
    s.app->SlideshowChanged = true;

    // The open reports failure instead of going on to the repairs.
    QVERIFY(!s.open(folder));

    QCOMPARE(s.prompter.titles(), QStringList({QStringLiteral(" LEGENDS CORRUPT! "), kAnalysing,
                                               QStringLiteral(" FATAL ERROR(S): INVALID JAVASCRIPT !"),
                                               QStringLiteral(" FATAL ERRORS - UNABLE TO REPAIR !")}));
    // The invalid-JavaScript report uses the Critical icon.
    QCOMPARE(s.prompter.messages.at(2).icon, Prompter::Icon::Critical);
    QCOMPARE(s.texts().at(2),
             QStringLiteral(
                 "The following errors were detected:\r\n\r\nThe Image Legend block is empty.\r\n\r\nThe "
                 "Debug options of the slideshow program may help you identify the possible cause(s) of "
                 "the javascript failure..."));
    QVERIFY(s.texts().at(3).startsWith(
        QStringLiteral("Unable to repair the slideshow! Please create a new "
                       "slideshow:\r\n\r\nTerminating the slidshow program now...")));
    QVERIFY(
        s.texts().at(3).endsWith(QStringLiteral("\r\n5. Delete the old slideshow and change the old link to "
                                                "your slideshow in the html code...")));
    // Exactly one close request; no editor request is issued on this path.
    QCOMPARE(s.closed, 1);
    QVERIFY(s.app->ProgramEnding);
    QVERIFY(!s.app->SlideshowChanged);
    QCOMPARE(s.editorShown, 0);
    // Nothing more of the opening ran: the page is as it was.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.php")), page);
    // The info line keeps the text set when the repair attempt began, since nothing later replaced
    // it.
    QCOMPARE(s.app->InfoLine.text(),
             QStringLiteral(" Attempting to repair corrupt/outdated system files..."));
}

QTEST_GUILESS_MAIN(RepairTest)
#include "tst_repair.moc"
