// First start: the program folder filled from the installed data without ever
// touching the user's files, and the demo website of a new user.

#include "app/appstate.h"
#include "app/programfolder.h"
#include "fakeprompter.h"
#include "platform/textfile.h"
#include "slideshow/open.h"
#include "slideshow/repair.h"
#include "slideshow/save.h"
#include "slideshow/systemfiles.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTest>

namespace {

// Pages and scripts are split and joined on CRLF; the files end with one, so tests drop the last
// two characters with chopped(2) before splitting.
const QString kCrLf = QStringLiteral("\r\n");

// Every file below folder, as sorted relative paths.
QStringList filesBelow(const QString& folder)
{
    // Folders themselves are not listed, so an empty subfolder never shows here. QDir::Hidden
    // makes a leftover dot-named scratch file count.
    QStringList files;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext())
        files.append(QDir(folder).relativeFilePath(it.next()));
    // Sorted because QDirIterator gives no fixed order. Relative paths make two different roots
    // comparable with QCOMPARE.
    files.sort();
    return files;
}

// Reads a file's bytes and turns them into text through TextFile_Decode, the same decoding the
// program's own reads use in these tests.
QString decoded(const QString& path)
{
    return TextFile_Decode(readBytes(path));
}

QString programFile(const TestEnv& env, const QString& relative)
{
    return env.programFolder() + u'/' + relative;
}

// The order matters: the demo script's entries are checked against these names by index, spring
// first.
const QStringList kPhotos = {QStringLiteral("spring_meadow.jpg"), QStringLiteral("summer_hills.jpg"),
                             QStringLiteral("autumn_valley.jpg"), QStringLiteral("winter_dusk.jpg")};

} // namespace

// Each slot starts from a TestEnv of its own and calls ProgramFolder_Prepare itself when it needs
// the program folder filled.
class TestProgramFolder : public QObject
{
    Q_OBJECT

  private slots:
    void firstStartFillsTheProgramFolder();
    void laterStartsKeepUserFilesAndRestoreMissingOnes();
    void blockedFolderDoesNotStopTheOtherCopies();
    void missingInstalledDataIsReported();
    void plainFtpSampleStaysAwayFromEncipheredSettings_data();
    void plainFtpSampleStaysAwayFromEncipheredSettings();
    void demoWebsiteHasTheExpectedFiles();
    void demoPageIsTheTemplatePageWithItsOwnTexts();
    void demoScriptHoldsTheEntriesASaveWrites();
    void demoSlideshowNeedsNoRepair();
    void demoIsOnlyMadeWithoutAWebsitesFolder();
    void failedDemoLeavesNoWebsitesFolder();
};

void TestProgramFolder::firstStartFillsTheProgramFolder()
{
    TestEnv env;
    // The program folder starts empty, so everything found afterwards came from
    // ProgramFolder_Prepare.
    QVERIFY(filesBelow(env.programFolder()).isEmpty());
    // The error is seeded with text so the check below proves a successful call clears it rather
    // than leaving it alone.
    QString error = QStringLiteral("stale");
    QVERIFY(ProgramFolder_Prepare(&error));
    QVERIFY(error.isEmpty());
    const QStringList installed = filesBelow(TestEnv::installedData());
    // These files are used by other tests. Checking them here keeps the byte comparison below from
    // passing on an empty data folder.
    QVERIFY(installed.contains(QStringLiteral("css/jasphp.txt")));
    QVERIFY(installed.contains(QStringLiteral("demo/favicon.ico")));
    QVERIFY(installed.contains(QStringLiteral("css/ftp_data.txt")));
    // Exactly the installed files, byte for byte, and no scratch file left over.
    QCOMPARE(filesBelow(env.programFolder()), installed);
    for (const QString& relative : installed)
        QVERIFY2(readBytes(programFile(env, relative)) ==
                     readBytes(TestEnv::installedData() + u'/' + relative),
                 qPrintable(relative));
}

void TestProgramFolder::laterStartsKeepUserFilesAndRestoreMissingOnes()
{
    TestEnv env;
    // The first call fills the folder; everything below simulates what a user may have done since.
    QVERIFY(ProgramFolder_Prepare());
    const QByteArray mine("<html>the user's own page</html>\r\n");
    // writeFile paths are relative to env.root(); the program folder is its pelmark subfolder, as
    // the reads through programFile show.
    env.writeFile(QStringLiteral("pelmark/css/jasphp.txt"), mine);
    env.writeFile(QStringLiteral("pelmark/css/jas_3-col.css"), QByteArray());
    // A single deleted file and a whole deleted folder must both come back from the installed
    // data.
    QVERIFY(QFile::remove(programFile(env, QStringLiteral("css/js_left.txt"))));
    QVERIFY(QFile::remove(programFile(env, QStringLiteral("demo/winter_dusk.jpg"))));
    QVERIFY(QDir(programFile(env, QStringLiteral("demo"))).removeRecursively());
    // A file the installed data doesn't have must survive untouched.
    env.writeFile(QStringLiteral("pelmark/css/my_notes.txt"), "notes");

    QString error;
    QVERIFY(ProgramFolder_Prepare(&error));
    QVERIFY(error.isEmpty());
    QCOMPARE(readBytes(programFile(env, QStringLiteral("css/jasphp.txt"))), mine);
    // Even an emptied file is the user's business.
    QCOMPARE(readBytes(programFile(env, QStringLiteral("css/jas_3-col.css"))), QByteArray());
    QCOMPARE(readBytes(programFile(env, QStringLiteral("css/js_left.txt"))),
             readBytes(TestEnv::installedData() + QStringLiteral("/css/js_left.txt")));
    QCOMPARE(readBytes(programFile(env, QStringLiteral("demo/winter_dusk.jpg"))),
             readBytes(TestEnv::installedData() + QStringLiteral("/demo/winter_dusk.jpg")));
    QCOMPARE(readBytes(programFile(env, QStringLiteral("css/my_notes.txt"))), QByteArray("notes"));
    // The final tree is the installed files plus the user's extra file, and nothing more.
    QStringList expected = filesBelow(TestEnv::installedData());
    expected.append(QStringLiteral("css/my_notes.txt"));
    expected.sort();
    QCOMPARE(filesBelow(env.programFolder()), expected);
}

void TestProgramFolder::blockedFolderDoesNotStopTheOtherCopies()
{
    TestEnv env;
    // A file where the css folder should be: that part cannot be filled.
    env.writeFile(QStringLiteral("pelmark/css"), "in the way");
    QString error;
    // The call reports failure, yet the checks below show it still copied the demo photos and left
    // the blocking file as it was.
    QVERIFY(!ProgramFolder_Prepare(&error));
    QVERIFY2(error.contains(QStringLiteral("css")), qPrintable(error));
    QCOMPARE(readBytes(programFile(env, QStringLiteral("css"))), QByteArray("in the way"));
    for (const QString& photo : kPhotos)
        QVERIFY(QFileInfo::exists(programFile(env, QStringLiteral("demo/") + photo)));
}

void TestProgramFolder::missingInstalledDataIsReported()
{
    TestEnv env;
    const QString nowhere = env.root() + QStringLiteral("/not-installed");
    // Points the installed data at a folder that doesn't exist; the error must name that path.
    qputenv("PELMARK_DATA_DIR", QFile::encodeName(nowhere));
    QString error;
    QVERIFY(!ProgramFolder_Prepare(&error));
    QVERIFY2(error.contains(nowhere), qPrintable(error));
    // Nothing at all is copied when the source is missing.
    QVERIFY(filesBelow(env.programFolder()).isEmpty());
}

void TestProgramFolder::plainFtpSampleStaysAwayFromEncipheredSettings_data()
{
    QTest::addColumn<QString>("encipheredFile"); // empty: none
    QTest::addColumn<bool>("sampleBack");
    // Without enciphered settings, the deleted plain sample is restored on the next start.
    QTest::newRow("no enciphered settings") << QString() << true;
    // With an enciphered file in css, the plain sample stays deleted and the enciphered file keeps
    // its bytes.
    QTest::newRow("enciphered settings in css") << QStringLiteral("pelmark/css/ftp_data.enc") << false;
}

void TestProgramFolder::plainFtpSampleStaysAwayFromEncipheredSettings()
{
    // The plain file is read before the enciphered one: a sample restored
    // after the user deleted their plain copy would hide their settings.
    QFETCH(QString, encipheredFile);
    QFETCH(bool, sampleBack);
    TestEnv env;
    QVERIFY(ProgramFolder_Prepare());
    // The user deletes the plain settings file after the first start.
    QVERIFY(QFile::remove(programFile(env, QStringLiteral("css/ftp_data.txt"))));
    if (!encipheredFile.isEmpty())
        env.writeFile(encipheredFile, "0A1B2C\r\n");
    QVERIFY(ProgramFolder_Prepare());
    QCOMPARE(QFileInfo::exists(programFile(env, QStringLiteral("css/ftp_data.txt"))), sampleBack);
    if (!encipheredFile.isEmpty())
        QCOMPARE(readBytes(env.root() + u'/' + encipheredFile), QByteArray("0A1B2C\r\n"));
}

void TestProgramFolder::demoWebsiteHasTheExpectedFiles()
{
    TestEnv env;
    QVERIFY(ProgramFolder_Prepare());
    // ProgramFolder_Prepare alone makes no websites folder; only DemoWebsite_CreateIfMissing does.
    QVERIFY(!QFileInfo::exists(env.websitesFolder()));
    QString error = QStringLiteral("stale");
    QVERIFY(DemoWebsite_CreateIfMissing(&error));
    QVERIFY(error.isEmpty());
    // The demo slideshow lives at websites/demo-website/slideshow/demo.
    QCOMPARE(DemoSlideshow_Path(), env.websitesFolder() + QStringLiteral("/demo-website/slideshow/demo"));

    // The expected tree has 19 files. There is one favicon, four photos with the two scripts and
    // two index pages, three layout files and seven column sheets.
    QStringList expected = {QStringLiteral("demo-website/_shared/favicon.ico")};
    const QString show = QStringLiteral("demo-website/slideshow/demo/");
    for (const QString& name :
         kPhotos + QStringList{QStringLiteral("_jas.js"), QStringLiteral("_jas.php"),
                               QStringLiteral("index.htm"), QStringLiteral("index.php")})
        expected.append(show + name);
    for (const QString& name :
         {QStringLiteral("ie.css"), QStringLiteral("fonts.css"), QStringLiteral("background_gradient.jpg")})
        expected.append(show + QStringLiteral("_layout/") + name);
    // Column sheets jas_1-col.css through jas_7-col.css.
    for (int n = 1; n <= 7; ++n)
        expected.append(show + QStringLiteral("_layout/jas_%1-col.css").arg(n));
    expected.sort();
    QCOMPARE(filesBelow(env.websitesFolder()), expected);
    // The scratch folder it was built in is gone.
    QCOMPARE(QDir(env.home())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .filter(QStringLiteral("pelmark")),
             QStringList());

    // Copies from the program folder, as a new slideshow gets them.
    const QString site = env.websitesFolder() + u'/';
    // Some layout files are renamed on the way: ie.css comes from ie.txt and fonts.css from
    // fonts.txt.
    const QString css = env.programFolder() + QStringLiteral("/css/");
    QList<std::pair<QString, QString>> same = {
        {site + QStringLiteral("demo-website/_shared/favicon.ico"),
         env.programFolder() + QStringLiteral("/demo/favicon.ico")},
        {site + show + QStringLiteral("_layout/ie.css"), css + QStringLiteral("ie.txt")},
        {site + show + QStringLiteral("_layout/fonts.css"), css + QStringLiteral("fonts.txt")},
        {site + show + QStringLiteral("_layout/background_gradient.jpg"),
         css + QStringLiteral("background_gradient.jpg")},
        {site + show + QStringLiteral("index.htm"), css + QStringLiteral("index.htm")},
        {site + show + QStringLiteral("index.php"), css + QStringLiteral("index.php")}};
    for (int n = 1; n <= 7; ++n) {
        const QString sheet = QStringLiteral("jas_%1-col.css").arg(n);
        same.append({site + show + QStringLiteral("_layout/") + sheet, css + sheet});
    }
    for (const QString& photo : kPhotos)
        same.append({site + show + photo, env.programFolder() + QStringLiteral("/demo/") + photo});
    for (const auto& [made, from] : same) {
        // A source that is not empty keeps an empty copy of an empty file from passing.
        QVERIFY2(!readBytes(from).isEmpty(), qPrintable(from));
        QVERIFY2(readBytes(made) == readBytes(from), qPrintable(made));
    }
}

void TestProgramFolder::demoPageIsTheTemplatePageWithItsOwnTexts()
{
    TestEnv env;
    QVERIFY(ProgramFolder_Prepare());
    QVERIFY(DemoWebsite_CreateIfMissing());
    const QByteArray bytes = readBytes(DemoSlideshow_Path() + QStringLiteral("/_jas.php"));
    // The page must end with a CRLF after </html>. Dropping it before splitting avoids a trailing
    // empty line, so both files have 43 lines.
    QVERIFY(bytes.endsWith("</html>\r\n"));
    const QStringList page = TextFile_Decode(bytes).chopped(2).split(kCrLf);
    const QStringList model =
        decoded(env.programFolder() + QStringLiteral("/css/jasphp_template.txt")).chopped(2).split(kCrLf);
    QCOMPARE(page.size(), 43);
    QCOMPARE(model.size(), 43);
    QCOMPARE(page.at(5), QStringLiteral("<title>Pelmark demo slideshow</title>"));
    QVERIFY(!page.at(21).isEmpty() && !page.at(21).startsWith(QStringLiteral("Enter:")));
    QVERIFY(!page.at(24).isEmpty() && !page.at(24).startsWith(QStringLiteral("Enter:")));
    // Every other line is the default page's, placeholders filled as for a new slideshow.
    for (int i = 0; i < 43; ++i)
        if (i != 5 && i != 21 && i != 24)
            QCOMPARE(page.at(i), model.at(i));
    // No U+00A7 character may be left anywhere in the page.
    QVERIFY(!TextFile_Decode(bytes).contains(QChar(0x00A7)));
}

void TestProgramFolder::demoScriptHoldsTheEntriesASaveWrites()
{
    TestEnv env;
    QVERIFY(ProgramFolder_Prepare());
    QVERIFY(DemoWebsite_CreateIfMissing());
    const QString show = DemoSlideshow_Path();
    const QString script = decoded(show + QStringLiteral("/_jas.js"));
    const QString left = decoded(env.programFolder() + QStringLiteral("/css/js_left.txt"));
    // The script's tail is compared with js_right.txt after JavaScript_ActivateReplay, not with
    // the raw file.
    const QString right =
        JavaScript_ActivateReplay(decoded(env.programFolder() + QStringLiteral("/css/js_right.txt")));
    QVERIFY(script.startsWith(left + kCrLf));
    QVERIFY(script.endsWith(kCrLf + right + kCrLf));
    // Replay stays enabled: the stop call is present only commented out.
    QVERIFY(script.contains(QStringLiteral("//this.stopSlideshow();//Disable replay")));
    QCOMPARE(JavaScript_GetDisplayInterval(script), QStringLiteral("2000"));

    // "images : [" is 10 characters long, so start points just past the bracket. The next check
    // shows that the left block ends exactly there.
    const qsizetype start = script.indexOf(QStringLiteral("images : ["), 0, Qt::CaseInsensitive) + 10;
    // The first "],\r\n\t" is where the right block begins. The check below ties it to
    // script.size() - right.size() - 2, the 2 being the final CRLF.
    const qsizetype end = script.indexOf(QStringLiteral("],\r\n\t"));
    QCOMPARE(start, left.size());
    QCOMPARE(end, script.size() - right.size() - 2);
    // This trims the CRLF after the bracket and the CRLF before the right block. Example: start
    // 100 and end 300 take characters 102 to 297.
    const QString block = script.mid(start + 2, end - start - 4);
    // Entries are separated by a comma and CRLF, so the split gives one string per photo.
    const QStringList entries = block.split(QStringLiteral(",\r\n"));
    QCOMPARE(entries.size(), kPhotos.size());
    // Captures 1 to 4 hold the file name, the legend, the file name again in upper case, and the
    // date text.
    static const QRegularExpression shape(QStringLiteral(
        "^\\[\"([^\"]+)\",\"([^\"]+)<br><font style='font-size:10px'><i>FileInfo: </i><b>([^<]+)</b>"
        "<i>, ([^<]+)</i></font>\", \"\"\\]$"));
    for (qsizetype i = 0; i < entries.size(); ++i) {
        const auto match = shape.match(entries.at(i));
        QVERIFY2(match.hasMatch(), qPrintable(entries.at(i)));
        const QString name = kPhotos.at(i);
        QCOMPARE(match.captured(1), name);
        QCOMPARE(match.captured(3), name.toUpper());
        // The date is taken from the copied photo's modification time through FileDate_Text.
        QCOMPARE(match.captured(4), FileDate_Text(QFileInfo(show + u'/' + name).lastModified()));
        // A legend that loads back unchanged: it already ends with a full stop.
        QVERIFY(match.captured(2).endsWith(u'.'));
        // A fresh prompter for each entry, so a message raised while parsing one entry is caught
        // for that entry.
        FakePrompter prompter;
        LegendEntry entry;
        // Parsing must give back the same file name and legend without prompting the user.
        QVERIFY(LegendEntry_Parse(prompter, entries.at(i), entry));
        QCOMPARE(entry.fileName, name);
        QCOMPARE(entry.legend, match.captured(2));
        QVERIFY(prompter.messages.isEmpty());
    }
}

void TestProgramFolder::demoSlideshowNeedsNoRepair()
{
    TestEnv env;
    QVERIFY(ProgramFolder_Prepare());
    QVERIFY(DemoWebsite_CreateIfMissing());
    const QString show = DemoSlideshow_Path() + u'/';
    // The layout's column sheets must match the program folder's css sources.
    QVERIFY(!ColumnCssFiles_NeedRepair(show + QStringLiteral("_layout/"),
                                       env.programFolder() + QStringLiteral("/css/")));

    FakePrompter prompter;
    // The app state is filled by hand from the demo's files, so SystemFiles_Repair sees the demo
    // as loaded.
    AppState app(prompter);
    app.ss.SlideshowFolder = show;
    app.ss.LayoutFolder = show + QStringLiteral("_layout/");
    app.ss.jsFile = show + QStringLiteral("_jas.js");
    app.ss.phpFile = show + QStringLiteral("_jas.php");
    const QString script = decoded(app.ss.jsFile);
    app.ss.jsText = script;
    app.ss.jsLeftBlock = decoded(env.programFolder() + QStringLiteral("/css/js_left.txt"));
    app.ss.RightBlock = decoded(env.programFolder() + QStringLiteral("/css/js_right.txt"));
    const qsizetype end = script.indexOf(QStringLiteral("],\r\n\t"));
    // This is the same slicing as in the script test, with the left block's length as the start.
    app.ss.jsLegendBlock = script.mid(app.ss.jsLeftBlock.size() + 2, end - app.ss.jsLeftBlock.size() - 4);
    QVERIFY(app.ss.jsLegendBlock.startsWith(QStringLiteral("[\"spring_meadow.jpg\"")));
    // One column, with the matching sheet as the CSS text.
    app.NumberOfColumns = 1;
    app.ss.CSStext = decoded(app.ss.LayoutFolder + QStringLiteral("jas_1-col.css"));
    const QString page = decoded(app.ss.phpFile).chopped(2);
    // Repair must return the page unchanged, want no layout editor and no program end, and report
    // the files as fine.
    QCOMPARE(SystemFiles_Repair(app, page), page);
    QVERIFY(!app.LayoutEditorShowPending);
    QVERIFY(!app.ProgramEnding);
    QVERIFY2(prompter.titles().contains(QStringLiteral(" SYSTEM FILES OK !")),
             qPrintable(prompter.titles().join(u'|')));
}

void TestProgramFolder::demoIsOnlyMadeWithoutAWebsitesFolder()
{
    TestEnv env;
    QVERIFY(ProgramFolder_Prepare());
    // With home/_WEB_DESIGN already there, the call succeeds but adds nothing.
    env.makeFolder(QStringLiteral("home/_WEB_DESIGN"));
    QString error;
    QVERIFY(DemoWebsite_CreateIfMissing(&error));
    QVERIFY(error.isEmpty());
    QVERIFY(filesBelow(env.websitesFolder()).isEmpty());
    // This also counts subfolders, which filesBelow skips, so even an empty demo folder fails.
    QVERIFY(QDir(env.websitesFolder()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot).isEmpty());
}

void TestProgramFolder::failedDemoLeavesNoWebsitesFolder()
{
    TestEnv env;
    // Neither the program folder nor the installed data hold the templates.
    qputenv("PELMARK_DATA_DIR", QFile::encodeName(env.makeFolder(QStringLiteral("empty-data"))));
    QString error;
    QVERIFY(!DemoWebsite_CreateIfMissing(&error));
    QVERIFY(!error.isEmpty());
    // The failure leaves neither a websites folder nor a scratch folder in home.
    QVERIFY(!QFileInfo::exists(env.websitesFolder()));
    QCOMPARE(QDir(env.home())
                 .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                 .filter(QStringLiteral("pelmark")),
             QStringList());

    // The next start, with its data back, makes it.
    qputenv("PELMARK_DATA_DIR", QFile::encodeName(TestEnv::installedData()));
    QVERIFY(ProgramFolder_Prepare());
    QVERIFY(DemoWebsite_CreateIfMissing(&error));
    QVERIFY(QFileInfo::exists(DemoSlideshow_Path() + QStringLiteral("/_jas.js")));
}

// Runs the slots without a GUI application.
QTEST_GUILESS_MAIN(TestProgramFolder)
#include "tst_programfolder.moc"
