/*
 * Tests the project save and the helpers it uses. Legend blocks are built from List1 and the image
 * records, then _jas.js, _jas.php, the style sheet and the index pages are written. Loaded
 * prepares a program folder with templates and a slideshow folder of three time-stamped images,
 * then fills AppState as an open leaves it; each test changes that state and calls
 * SlideShowProject_Save, SaveCommand_Run or JavaScript_Write. Expected bytes are composed from
 * entry() and fixtureBlock(); writeStamped fixes each image's modification time, so the date text
 * inside an entry is known in advance. Outcomes are read from file bytes, the FakePrompter's
 * messages, the info line and SlideshowChanged. The tests also cover refusals, all-or-nothing
 * failure, guards against a second save or a folder change while a box is open, and the replay and
 * interval text transforms.
 */
#include "app/appstate.h"
#include "app/commands.h"
#include "app/navigation.h"
#include "base/statecolours.h"
#include "fakeprompter.h"
#include "platform/textfile.h"
#include "slideshow/open.h"
#include "slideshow/save.h"
#include "slideshow/updatesystemfiles.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTest>

namespace {

const QString kCrLf = QStringLiteral("\r\n");
// The modification time every stamped image gets, so the FileDate_Text in each expected entry does
// not depend on when the test runs.
const QDateTime kStamp(QDate(2021, 3, 4), QTime(5, 6, 7));

QString dateText()
{
    return FileDate_Text(kStamp);
}

// One legend entry as the save writes it. For example, entry("beta.jpg", "legend.") gives
// ["beta.jpg","legend.<br>…font-size:10px…<b>BETA.JPG</b><i>, date</i>…", ""]. The name is
// upper-cased in the info part, and 10 is the font size used when the tests do not set
// FileInfoFontSize.
QString entry(const QString& name, const QString& legend, int fontSize = 10)
{
    return QStringLiteral("[\"%1\",\"%2<br><font style='font-size:%3px'><i>FileInfo: </i><b>%4</b><i>, "
                          "%5</i></font>\", \"\"]")
        .arg(name, legend, QString::number(fontSize), name.toUpper(), dateText());
}

void writeStamped(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
    // Flushed before the time is set, so no buffered write reaches the file afterwards and moves
    // its modification time again.
    QVERIFY(f.flush());
    QVERIFY(f.setFileTime(kStamp, QFileDevice::FileModificationTime));
}

QByteArray fileBytes(const QString& text)
{
    // Expected on-disk form of a written text: the encoded text followed by one CRLF.
    return TextFile_Encode(text) + "\r\n";
}

// The script's left block as an open loads it, with a title line holding a non-ASCII letter; the
// save turns that letter into an HTML entity.
const QString kLeft = QStringLiteral(
    "var jas = {\r\n\ttimeForSlideInSlideshow : 2000,\r\n\ttitle : 'Fjord \u00e6',\r\n\timages : [");
// The right block holds an active stopSlideshow call; the saved file has it commented out.
const QString kRight =
    QStringLiteral("\t],\r\n\tstop : function() {\r\n\t\tthis.stopSlideshow();\r\n\t}\r\n};");

// A loaded slideshow as the open leaves it: three images in the folder, two
// of them and one missing file in the Java file list.
struct Loaded
{
    // Declared before app because app is built with a reference to it and members are initialised
    // in declaration order.
    FakePrompter prompter;
    AppState app{prompter};
    QString folder;

    explicit Loaded(const TestEnv& env)
    {
        env.makeFolder(QStringLiteral("pelmark/css"));
        env.writeFile(QStringLiteral("pelmark/css/index.htm"), "<html>index</html>\r\n");
        env.writeFile(QStringLiteral("pelmark/css/index.php"), "<?php // index ?>\r\n");
        // The left template has a blank line before it and leading spaces; JavaScript_Write trims
        // these, as javaScriptWriteUsesTheTemplates expects.
        env.writeFile(QStringLiteral("pelmark/css/js_left.txt"),
                      "\r\n  var jas = {\r\n\ttimeForSlideInSlideshow : 2000,\r\n\timages : [\r\n\r\n");
        // Upper-case THIS is kept in RightBlock, yet the written file has the replay call
        // commented out, since that match ignores case.
        env.writeFile(QStringLiteral("pelmark/css/js_right.txt"),
                      "\t],\r\n\tstop : function() {\r\n\t\tTHIS.stopSlideshow();\r\n\t}\r\n};\r\n");

        folder = env.makeFolder(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show"));
        env.makeFolder(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/_layout"));
        writeStamped(folder + QStringLiteral("/Alpha.JPG"), "a");
        writeStamped(folder + QStringLiteral("/beta.jpg"), "b");
        writeStamped(folder + QStringLiteral("/gamma.gif"), "c");
        env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/_layout/jas_2-col.css"),
                      "body {\tcolor: #000000;}\r\n\r\n");
        // Stays "old page" whenever a save refuses or fails; a successful save replaces it with
        // the program folder's index.htm.
        env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/index.htm"), "old page");

        app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        app.File1.setPath(folder);
        // Each record holds a file name, whether the image is included, and its legend. gamma.gif
        // is excluded and is also absent from List1.
        app.ImageFileRecords = {{QStringLiteral("Alpha.JPG"), true,
                                 QStringLiteral("Sunset at the fjord \u00e6 \u20ac.<BR>Mail @ home!")},
                                {QStringLiteral("beta.jpg"), true, QStringLiteral("legend.")},
                                {QStringLiteral("gamma.gif"), false,
                                 QStringLiteral("This image is NOT included in the Slideshow..!")}};
        // The block follows List1's order, not the records' order. missing.jpg has no file in the
        // folder, so it gives no entry.
        app.List1.setItems(
            {QStringLiteral("beta.jpg"), QStringLiteral("Alpha.JPG"), QStringLiteral("missing.jpg")});
        Slideshow_SetState(app, SlideshowState::Loaded);

        SlideshowProject& ss = app.ss;
        // Every folder path ends with a separator, so file names are appended directly.
        ss.SlideshowFolder = folder + u'/';
        ss.LayoutFolder = ss.SlideshowFolder + QStringLiteral("_layout/");
        ss.jsFile = ss.SlideshowFolder + QStringLiteral("_jas.js");
        ss.phpFile = ss.SlideshowFolder + QStringLiteral("_jas.php");
        ss.jsLeftBlock = kLeft;
        ss.RightBlock = kRight;
        // Differs from the block the save builds, so the tests can see the save replace it.
        ss.jsLegendBlock = QStringLiteral("[\"beta.jpg\",\"legend.\"]");
        ss.PHPtext = QStringLiteral(
            "<html>\r\n<title>Fjord \u00a9 \u00e6</title>\r\n<p>mail@example.com</p>\r\n</html>");
        app.NumberOfColumns = 2;
        // The interval written into timeForSlideInSlideshow; the index is reset only when the
        // interval is empty (see saveDefaultsAnEmptyInterval).
        app.DisplayInterval = QStringLiteral("5000");
        app.DisplayTimePerSlideIndex = 4;
    }

    QString path(const QString& name) const { return folder + u'/' + name; }
};

QString expectedBlock()
{
    // Entries are joined by "," plus CRLF, with no separator after the last one.
    return entry(QStringLiteral("beta.jpg"), QStringLiteral("legend.")) + QStringLiteral(",") + kCrLf +
           entry(QStringLiteral("Alpha.JPG"),
                 QStringLiteral("Sunset at the fjord \u00e6 \u20ac.<BR>Mail @ home!"));
}

// The fixture's list ends with a file that is not in the folder: the entry
// before it keeps its separator, as slideshows have always been written.
QString fixtureBlock()
{
    return expectedBlock() + QStringLiteral(",") + kCrLf;
}

} // namespace

class TestSave : public QObject
{
    Q_OBJECT

  private slots:
    void legendBlockSkipsMissingFiles();
    void legendBlockKeepsDuplicatesAndFontSize();
    void legendBlockIgnoresWhatTheFileListShows_data();
    void legendBlockIgnoresWhatTheFileListShows();
    void saveWithNothingLoadedChangesNothing_data();
    void saveWithNothingLoadedChangesNothing();
    void saveWritesEveryFileExactly();
    void saveDefaultsAnEmptyInterval();
    void saveTwiceGivesTheSameFiles();
    void saveTakesTheDocumentAndItsServices();
    void saveRefusesAnIncompleteProject_data();
    void saveRefusesAnIncompleteProject();
    void saveRefusesAnEmptyBlock();
    void saveFailureIsReportedAndChangesNothing();
    void secondSaveDuringASaveDoesNotStart();
    void folderChangeDuringASaveDoesNotHappen();
    void javaScriptWriteUsesTheTemplates();
    void javaScriptWriteFailsOnMissingTemplate();
    void openSaveOpenKeepsTheSlideshow();
    void activateReplay_data();
    void activateReplay();
    void setDisplayInterval_data();
    void setDisplayInterval();
};

void TestSave::legendBlockSkipsMissingFiles()
{
    TestEnv env;
    Loaded s(env);
    // For the list beta, Alpha, missing this gives both entries plus the trailing ",\r\n" kept for
    // the missing last file.
    QCOMPARE(LegendBlock_Build(s.app), fixtureBlock());

    // A missing file in the middle of the list leaves no gap.
    s.app.List1.setItems(
        {QStringLiteral("beta.jpg"), QStringLiteral("missing.jpg"), QStringLiteral("Alpha.JPG")});
    // With missing.jpg in the middle, the entries close up, and the last real entry has no
    // separator.
    QCOMPARE(LegendBlock_Build(s.app), expectedBlock());

    s.app.List1.setItems({QStringLiteral("missing.jpg")});
    // A list of only missing files builds an empty block, with no separator at all.
    QCOMPARE(LegendBlock_Build(s.app), QString());
}

void TestSave::legendBlockKeepsDuplicatesAndFontSize()
{
    TestEnv env;
    Loaded s(env);
    s.app.FileInfoFontSize = 14;
    // BETA.JPG is matched to beta.jpg without regard to case, and the duplicate is kept as a
    // second entry.
    s.app.List1.setItems({QStringLiteral("BETA.JPG"), QStringLiteral("beta.jpg")});
    // Both written with the name the file has on disk.
    const QString one = entry(QStringLiteral("beta.jpg"), QStringLiteral("legend."), 14);
    const QString two = entry(QStringLiteral("beta.jpg"), QStringLiteral("legend."), 14);
    QCOMPARE(LegendBlock_Build(s.app), one + QStringLiteral(",") + kCrLf + two);
}

void TestSave::legendBlockIgnoresWhatTheFileListShows_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::addColumn<bool>("otherFolder");
    // Batch mode lists every file, so a file sorted before the images shifts
    // every index of the list against the records.
    QTest::newRow("every file of the slideshow folder") << QStringLiteral("*.*") << false;
    // Batch mode may show any folder; one holding a file of the same name too.
    QTest::newRow("another folder") << QStringLiteral("*.*") << true;
    QTest::newRow("another folder, image pattern") << QStringLiteral("*.jpg;*.gif;*.bmp") << true;
}

void TestSave::legendBlockIgnoresWhatTheFileListShows()
{
    QFETCH(QString, pattern);
    QFETCH(bool, otherFolder);
    TestEnv env;
    Loaded s(env);
    // A save with the image-mode list gives the reference bytes. The file is removed so the later
    // save must write it anew.
    QVERIFY(SlideShowProject_Save(s.app));
    const QByteArray imageModeSave = readBytes(s.path(QStringLiteral("_jas.js")));
    QVERIFY(QFile::remove(s.path(QStringLiteral("_jas.js"))));

    // The '0-' names sort before the images in both folders, shifting positions in the file list.
    env.writeFile(QStringLiteral("home/_WEB_DESIGN/site/slideshow/show/0-notes.txt"), "n");
    const QString other = env.makeFolder(QStringLiteral("papers"));
    // The other folder holds its own beta.jpg with different content.
    writeStamped(other + QStringLiteral("/beta.jpg"), "other b");
    env.writeFile(QStringLiteral("papers/0-list.txt"), "l");
    s.app.File1.setPattern(pattern);
    s.app.File1.setPath(otherFolder ? other : s.folder);

    // The block does not change with File1's pattern or folder; it equals the one built in image
    // mode.
    QCOMPARE(LegendBlock_Build(s.app), fixtureBlock());
    s.app.SlideshowChanged = true;
    QVERIFY(SlideShowProject_Save(s.app));
    QCOMPARE(readBytes(s.path(QStringLiteral("_jas.js"))), imageModeSave);
    // A successful save clears the unsaved flag.
    QVERIFY(!s.app.SlideshowChanged);
}

void TestSave::saveWithNothingLoadedChangesNothing_data()
{
    QTest::addColumn<bool>("opened");
    QTest::newRow("nothing opened since the start") << false;
    // A folder change forgets the slideshow; its files stay in the record.
    QTest::newRow("slideshow forgotten by a folder change") << true;
}

void TestSave::saveWithNothingLoadedChangesNothing()
{
    QFETCH(bool, opened);
    TestEnv env;
    Loaded s(env);
    // Two ways of having nothing loaded: a fresh project record, or the old record with an empty
    // list. Both are then marked NotLoaded.
    if (!opened)
        s.app.ss = SlideshowProject();
    else
        s.app.List1.clear();
    Slideshow_SetState(s.app, SlideshowState::NotLoaded);

    QVERIFY(!SlideShowProject_IsLoaded(s.app));
    // The refusal shows no message box; it is reported only on the info line, and no file is
    // written.
    QVERIFY(!SlideShowProject_Save(s.app));
    QVERIFY(s.prompter.messages.isEmpty());
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" No slideshow is loaded: there is nothing to save..."));
    QVERIFY(!s.app.SlideshowChanged);
    QVERIFY(!QFileInfo::exists(s.path(QStringLiteral("_jas.js"))));
    QCOMPARE(readBytes(s.path(QStringLiteral("index.htm"))), QByteArray("old page"));
}

void TestSave::saveWritesEveryFileExactly()
{
    TestEnv env;
    Loaded s(env);
    QVERIFY(SlideShowProject_Save(s.app));

    // The interval becomes 5000 and the two non-ASCII characters become named entities. The block
    // is followed by CRLF before the right block, and the replay call is commented out.
    const QString js =
        QStringLiteral("var jas = {\r\n\ttimeForSlideInSlideshow : 5000,\r\n\ttitle : 'Fjord &aelig;',\r\n"
                       "\timages : [\r\n") +
        fixtureBlock()
            .replace(QStringLiteral("\u00e6"), QStringLiteral("&aelig;"))
            .replace(QStringLiteral("\u20ac"), QStringLiteral("&euro;")) +
        kCrLf +
        QStringLiteral("\t],\r\n\tstop : function() {\r\n\t\t//this.stopSlideshow();//Disable replay\r\n"
                       "\t}\r\n};");
    QCOMPARE(QString::fromLatin1(readBytes(s.path(QStringLiteral("_jas.js")))),
             QString::fromLatin1(fileBytes(js)));
    // The © and æ of the page become entities, '@' stays as it is, and one CRLF is added at the
    // end.
    QCOMPARE(readBytes(s.path(QStringLiteral("_jas.php"))),
             QByteArray(
                 "<html>\r\n<title>Fjord &copy; &aelig;</title>\r\n<p>mail@example.com</p>\r\n</html>\r\n"));
    // The trailing blank line of the sheet is dropped on writing.
    QCOMPARE(readBytes(s.path(QStringLiteral("_layout/jas_2-col.css"))),
             QByteArray("body {\tcolor: #000000;}\r\n"));
    // Both index pages are copied from the program folder's css templates, replacing "old page".
    QCOMPARE(readBytes(s.path(QStringLiteral("index.htm"))), QByteArray("<html>index</html>\r\n"));
    QCOMPARE(readBytes(s.path(QStringLiteral("index.php"))), QByteArray("<?php // index ?>\r\n"));

    // The project record takes the block the save built, including the separator kept for the
    // missing last file.
    QCOMPARE(s.app.ss.jsLegendBlock, fixtureBlock());
    QVERIFY(!s.app.SlideshowChanged);
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" The slideshow project was successfully saved..."));
    QVERIFY(s.prompter.messages.isEmpty());
}

void TestSave::saveDefaultsAnEmptyInterval()
{
    TestEnv env;
    Loaded s(env);
    s.app.DisplayInterval.clear();
    s.app.DisplayTimePerSlideIndex = 6;
    QVERIFY(SlideShowProject_Save(s.app));
    // An empty interval is written as 2000, and the interval index is reset to 1 whatever it was
    // before.
    QCOMPARE(s.app.DisplayInterval, QStringLiteral("2000"));
    QCOMPARE(s.app.DisplayTimePerSlideIndex, 1);
    QVERIFY(readBytes(s.path(QStringLiteral("_jas.js"))).contains("timeForSlideInSlideshow : 2000,"));
}

void TestSave::saveTwiceGivesTheSameFiles()
{
    TestEnv env;
    Loaded s(env);
    QVERIFY(SlideShowProject_Save(s.app));
    const QStringList names{QStringLiteral("_jas.js"), QStringLiteral("_jas.php"),
                            QStringLiteral("_layout/jas_2-col.css")};
    QList<QByteArray> first;
    for (const QString& name : names)
        first.append(readBytes(s.path(name)));
    // Three more saves give the same bytes, so nothing accumulates across saves, such as an extra
    // CRLF or a doubled replay comment.
    for (int i = 0; i < 3; ++i)
        QVERIFY(SlideShowProject_Save(s.app));
    for (qsizetype i = 0; i < names.size(); ++i)
        QCOMPARE(readBytes(s.path(names[i])), first[i]);
}

// The save of a document reads nothing of the windows: the main window
// showing another folder, with the image file list's reading not held, the
// files still go to the slideshow's folder, and the outcome reaches the
// status reporter given, not the main window's status line.
void TestSave::saveTakesTheDocumentAndItsServices()
{
    TestEnv env;
    Loaded shown(env);
    // A save of an identical Loaded in the same TestEnv gives the reference bytes. The file is
    // then removed so the next save must write it again.
    QVERIFY(SlideShowProject_Save(shown.app));
    const QByteArray expected = readBytes(shown.path(QStringLiteral("_jas.js")));
    QVERIFY(QFile::remove(shown.path(QStringLiteral("_jas.js"))));

    Loaded s(env);
    // File1 now shows another folder, yet the save writes into ss.SlideshowFolder.
    s.app.File1.setPath(env.makeFolder(QStringLiteral("elsewhere")));
    s.app.SlideshowChanged = true;
    QStringList status;
    // The services replace what the save would read from the application: the prompter, the
    // program folder with its templates, the loaded state, and a status callback that receives the
    // outcome text.
    SaveServices with{s.prompter};
    with.programFolder = s.app.ProgramFolder;
    with.loaded = true;
    with.status = [&status](const QString& text) { status.append(text); };
    QVERIFY(SlideShowProject_Save(s.app.document, with));

    QCOMPARE(readBytes(s.path(QStringLiteral("_jas.js"))), expected);
    QCOMPARE(s.app.ss.jsLegendBlock, fixtureBlock());
    QVERIFY(!s.app.SlideshowChanged);
    QCOMPARE(status, QStringList{QStringLiteral(" The slideshow project was successfully saved...")});
    // The info line is left untouched, since the text went to the callback.
    QVERIFY(s.app.InfoLine.text().isEmpty());

    // Not opened: nothing to save, said through the reporter.
    with.loaded = false;
    status.clear();
    QVERIFY(!SlideShowProject_Save(s.app.document, with));
    QCOMPARE(status, QStringList{QStringLiteral(" No slideshow is loaded: there is nothing to save...")});
}

void TestSave::saveRefusesAnIncompleteProject_data()
{
    QTest::addColumn<QString>("what");
    QTest::newRow("no php text") << QStringLiteral("php");
    QTest::newRow("empty java list") << QStringLiteral("list");
    QTest::newRow("missing style sheet") << QStringLiteral("css");
    QTest::newRow("no left block") << QStringLiteral("left");
}

void TestSave::saveRefusesAnIncompleteProject()
{
    QFETCH(QString, what);
    TestEnv env;
    Loaded s(env);
    const QString cssPath = s.path(QStringLiteral("_layout/jas_2-col.css"));
    // Each row empties exactly one input; the css row removes the sheet file from the disk.
    if (what == QStringLiteral("php"))
        s.app.ss.PHPtext.clear();
    else if (what == QStringLiteral("list"))
        s.app.List1.clear();
    else if (what == QStringLiteral("left"))
        s.app.ss.jsLeftBlock.clear();
    else
        QVERIFY(QFile::remove(cssPath));
    s.app.SlideshowChanged = true;

    QVERIFY(!SlideShowProject_Save(s.app));
    const auto& m = s.prompter.messages.last();
    QCOMPARE(m.title, QStringLiteral(" FATAL ERROR !"));
    QCOMPARE(m.icon, Prompter::Icon::Critical);
    QCOMPARE(m.buttons, Prompter::Buttons::OkCancel);
    const SlideshowProject& ss = s.app.ss;
    // The message lists the size of each part at the moment of refusal. For the php row item 4
    // shows 0; for the css row item 5 shows 0 because the file no longer exists.
    const QString expected =
        QStringLiteral(
            "FATAL ERROR: One or more of the slideshow data files:\r\n\r\n1. ss.jsLeftBlock = %1\r\n"
            "2. ss.jsLegendBlock = %2\r\n3. ss.RightBlock = %3\r\n4. ss.PHPtext php file = %4\r\n"
            "5. ss.CSStext css file = %5\r\n6. Java File List = %6 files\r\nare missing or empty\r\n\r\n"
            "The slideshow cannot be saved when system files are missing or no files are included in "
            "the Java File list.\r\n\r\nBefore you try to save the slideshow again please check the "
            "content of the _jas.js, _jas.php and the jas_N-col.css files with theDebug tools found "
            "under the Debug menu.")
            .arg(ss.jsLeftBlock.size())
            .arg(ss.jsLegendBlock.size())
            .arg(ss.RightBlock.size())
            .arg(ss.PHPtext.size())
            .arg(QFile::exists(cssPath) ? readBytes(cssPath).size() : 0)
            .arg(s.app.List1.count());
    QCOMPARE(m.text, expected);
    // Nothing written, the work in memory still marked unsaved, the program
    // still running.
    QVERIFY(!QFile::exists(s.path(QStringLiteral("_jas.js"))));
    QVERIFY(!QFile::exists(s.path(QStringLiteral("_jas.php"))));
    QCOMPARE(readBytes(s.path(QStringLiteral("index.htm"))), QByteArray("old page"));
    QVERIFY(s.app.SlideshowChanged);
    QVERIFY(!s.app.ProgramEnding);
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" Error! The slideshow project was not saved..."));
}

void TestSave::saveRefusesAnEmptyBlock()
{
    TestEnv env;
    Loaded s(env);
    // Every listed file is missing, so the block comes out empty. That gives its own single
    // warning rather than the FATAL ERROR box.
    s.app.List1.setItems({QStringLiteral("missing.jpg"), QStringLiteral("gone.gif")});
    QVERIFY(!SlideShowProject_Save(s.app));
    QCOMPARE(s.prompter.messages.size(), 1);
    QCOMPARE(s.prompter.messages[0].title, QStringLiteral(" EMPTY JAVA TEXT BLOCK !"));
    QCOMPARE(s.prompter.messages[0].text,
             QStringLiteral("WARNING: The Java legend text block is empty!     \r\n\r\n"
                            "Unable to save a slideshow without content.     "));
    QVERIFY(!QFile::exists(s.path(QStringLiteral("_jas.js"))));
    QVERIFY(s.app.SlideshowChanged);
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" Error! The slideshow project was not saved..."));
}

void TestSave::saveFailureIsReportedAndChangesNothing()
{
    TestEnv env;
    Loaded s(env);
    // A folder where the page should be: the page cannot be written.
    QVERIFY(QDir().mkpath(s.path(QStringLiteral("_jas.php"))));
    QVERIFY(!SlideShowProject_Save(s.app));
    // All files or none: the script that could be written is not written either.
    QVERIFY(!QFileInfo::exists(s.path(QStringLiteral("_jas.js"))));
    QCOMPARE(readBytes(s.path(QStringLiteral("index.htm"))), QByteArray("old page"));
    // Listing hidden files too shows that no temporary or partly written file is left in the
    // folder.
    QCOMPARE(QDir(s.folder).entryList(QDir::Files | QDir::Hidden),
             QStringList({QStringLiteral("Alpha.JPG"), QStringLiteral("beta.jpg"),
                          QStringLiteral("gamma.gif"), QStringLiteral("index.htm")}));
    QCOMPARE(s.prompter.titles(), QStringList{QStringLiteral(" SAVE ERROR !")});
    // The error text names the path that could not be written.
    QVERIFY(s.prompter.messages.first().text.contains(s.path(QStringLiteral("_jas.php"))));
    QVERIFY(s.app.SlideshowChanged);
    QCOMPARE(s.app.InfoLine.text(), QStringLiteral(" Error! The slideshow project was not saved..."));
}

// A message box in the middle of a save is where the user could ask for a
// save again: that one does not start, and once the first has ended the
// next does.
void TestSave::secondSaveDuringASaveDoesNotStart()
{
    TestEnv env;
    Loaded s(env);
    s.app.List1.setItems({QStringLiteral("missing.jpg")});
    // Starts true, so a false value proves the nested call ran and was refused.
    bool secondSaved = true;
    QString status;
    s.prompter.onMessage = [&s, &secondSaved, &status] {
        // Cleared first so the boxes of the nested run do not call this hook again.
        s.prompter.onMessage = nullptr;
        secondSaved = SaveCommand_Run(s.app);
        status = s.app.InfoLine.text();
    };
    // The outer save fails on the empty block; its one box is where the nested attempt is made.
    QVERIFY(!SaveCommand_Run(s.app));
    QVERIFY(!secondSaved);
    QCOMPARE(status, QStringLiteral(" A save is running: the save waits until it has ended..."));
    // Only the outer save's box appears: the refused save showed none.
    QCOMPARE(s.prompter.titles(), QStringList{QStringLiteral(" EMPTY JAVA TEXT BLOCK !")});
    // The busy mark is released once the outer save has ended, even though it failed.
    QVERIFY(!s.app.fileCommands.busy());

    // The refused save left the block it built (empty) behind; the list
    // change that follows rebuilds it, as the main window's list does.
    s.app.List1.setItems({QStringLiteral("beta.jpg"), QStringLiteral("Alpha.JPG")});
    s.app.ss.jsLegendBlock = LegendBlock_Build(s.app);
    // With a rebuilt block and no save running, the command now writes the script.
    QVERIFY(SaveCommand_Run(s.app));
    QVERIFY(QFile::exists(s.path(QStringLiteral("_jas.js"))));
    QVERIFY(!s.app.fileCommands.busy());
}

// A question the save asks gives the user a moment in its middle: the folder
// it writes stays the file list's folder until the save has ended.
void TestSave::folderChangeDuringASaveDoesNotHappen()
{
    TestEnv env;
    Loaded s(env);
    s.app.List1.setItems({QStringLiteral("missing.jpg")});
    const QString elsewhere = env.makeFolder(QStringLiteral("elsewhere"));
    QString during;
    QString status;
    s.prompter.onMessage = [&] {
        s.prompter.onMessage = nullptr;
        // Both the folder list move and the folder change are attempted while the save's box is
        // open.
        FolderList_Move(s.app, elsewhere);
        Folder_Change(s.app, elsewhere);
        during = s.app.File1.path();
        status = s.app.InfoLine.text();
    };
    QVERIFY(!SaveCommand_Run(s.app));
    // The folder stays the slideshow's folder; cleanPath removes the trailing separator
    // difference.
    QCOMPARE(QDir::cleanPath(during), QDir::cleanPath(s.folder));
    QCOMPARE(status, QStringLiteral(" A save is running: the folder change waits until it has ended..."));
    QVERIFY(!s.app.fileCommands.busy());
    // Once the save has ended, the same folder change goes through.
    Folder_Change(s.app, elsewhere);
    QCOMPARE(QDir::cleanPath(s.app.File1.path()), QDir::cleanPath(elsewhere));
}

void TestSave::javaScriptWriteUsesTheTemplates()
{
    TestEnv env;
    Loaded s(env);
    s.app.SlideshowChanged = true;
    // The left and right blocks are reloaded from the program folder's templates, with surrounding
    // whitespace trimmed. The title line of kLeft is therefore gone.
    QVERIFY(JavaScript_Write(s.app));
    QCOMPARE(s.app.ss.jsLeftBlock,
             QStringLiteral("var jas = {\r\n\ttimeForSlideInSlideshow : 2000,\r\n\timages : ["));
    QCOMPARE(s.app.ss.RightBlock,
             QStringLiteral("\t],\r\n\tstop : function() {\r\n\t\tTHIS.stopSlideshow();\r\n\t}\r\n};"));
    const QString block = fixtureBlock()
                              .replace(QStringLiteral("\u00e6"), QStringLiteral("&aelig;"))
                              .replace(QStringLiteral("\u20ac"), QStringLiteral("&euro;"));
    const QString js =
        QStringLiteral("var jas = {\r\n\ttimeForSlideInSlideshow : 5000,\r\n\timages : [\r\n") + block +
        QStringLiteral("\r\n\t],\r\n\tstop : function() {\r\n\t\t//this.stopSlideshow();//Disable replay\r\n"
                       "\t}\r\n};");
    QCOMPARE(QString::fromLatin1(readBytes(s.path(QStringLiteral("_jas.js")))),
             QString::fromLatin1(fileBytes(js)));
    // Writing only the script leaves the unsaved flag set; only the full save clears it.
    QVERIFY(s.app.SlideshowChanged);
    // Only the JavaScript: the page and the index pages are left alone.
    QVERIFY(!QFile::exists(s.path(QStringLiteral("_jas.php"))));
    QCOMPARE(readBytes(s.path(QStringLiteral("index.htm"))), QByteArray("old page"));
}

void TestSave::javaScriptWriteFailsOnMissingTemplate()
{
    TestEnv env;
    Loaded s(env);
    QVERIFY(QFile::remove(env.programFolder() + QStringLiteral("/css/js_right.txt")));
    // An existing script shows that a failed write leaves it as it was.
    writeStamped(s.path(QStringLiteral("_jas.js")), "old");
    const Result<> written = JavaScript_Write(s.app);
    QVERIFY(!written);
    QCOMPARE(written.reason, QStringLiteral("Error: Unable to find js_right.txt"));
    QCOMPARE(readBytes(s.path(QStringLiteral("_jas.js"))), QByteArray("old"));
    // RightBlock keeps its loaded value when the template cannot be read.
    QCOMPARE(s.app.ss.RightBlock, kRight);
}

// Opens the fixture slideshow of folder as the import command does.
static bool openSlideshow(AppState& app, const QString& folder)
{
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(folder);
    // The records are reset to a single empty record before the open fills them.
    app.ImageFileRecords = {ImageFileRecord()};
    // Both the open and the loading of the Java file list must succeed.
    return SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app);
}

void TestSave::openSaveOpenKeepsTheSlideshow()
{
    TestEnv env;
    // Installs the templates into the program folder so the open and saves find them.
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    fixture.columns = 3;
    // The first legend holds an existing entity, non-ASCII letters and <BR>; it must come back
    // from the round trip unchanged.
    fixture.legends = QStringList{QStringLiteral("Bl\u00e5b\u00e6r &amp; \u00a9 me.<BR>Line two @ home!"),
                                  QStringLiteral("Second?"), QStringLiteral("Third.")};
    const QString folder = fixture.create(env.root() + QStringLiteral("/show"));

    FakePrompter p1;
    AppState first(p1);
    QVERIFY(openSlideshow(first, folder));
    // The layout editor's "Save && Close", then the project save.
    first.frmPHP.txtReplace[0] = QStringLiteral(" A new title \u00f8");
    // The page update writes the new title, with ø turned into &oslash; as the check below shows.
    QVERIFY(SystemFiles_Update(first).ok);
    QVERIFY(SlideShowProject_Save(first));
    const QByteArray js = readBytes(folder + QStringLiteral("_jas.js"));
    const QByteArray php = readBytes(folder + QStringLiteral("_jas.php"));
    const QByteArray css = readBytes(folder + QStringLiteral("_layout/jas_3-col.css"));
    QVERIFY(php.contains("<title>A new title &oslash;</title>\r\n"));

    FakePrompter p2;
    AppState second(p2);
    QVERIFY(openSlideshow(second, folder));
    QCOMPARE(second.List1.items(), first.List1.items());
    QCOMPARE(second.ImageFileRecords.size(), first.ImageFileRecords.size());
    for (qsizetype i = 0; i < first.ImageFileRecords.size(); ++i)
        QCOMPARE(second.ImageFileRecords[i].Legend, first.ImageFileRecords[i].Legend);
    QCOMPARE(second.ImageFileRecords[0].Legend,
             QStringLiteral("Bl\u00e5b\u00e6r &amp; \u00a9 me.<BR>Line two @ home!"));
    QCOMPARE(second.frmPHP.txtReplace[0], QStringLiteral(" A new title \u00f8"));
    QCOMPARE(second.NumberOfColumns, 3);
    // Opened without repairs, and saved again to the same bytes.
    QCOMPARE(p2.messages.size(), 2);
    QCOMPARE(p2.messages[1].title, QStringLiteral(" SYSTEM FILES OK !"));
    QVERIFY(SlideShowProject_Save(second));
    // The second save writes the same bytes as the first for all three files.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js")), js);
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.php")), php);
    QCOMPARE(readBytes(folder + QStringLiteral("_layout/jas_3-col.css")), css);
}

void TestSave::activateReplay_data()
{
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    const QString on = QStringLiteral("//this.stopSlideshow();//Disable replay");
    QTest::newRow("active call") << QStringLiteral("a;\r\nthis.stopSlideshow();\r\nb")
                                 << QStringLiteral("a;\r\n") + on + QStringLiteral("\r\nb");
    // Matches without regard to case; the result is always the fixed comment text.
    QTest::newRow("any case") << QStringLiteral("THIS.StopSlideShow();") << on;
    // Only the first active call is commented out.
    QTest::newRow("only the first") << QStringLiteral("this.stopSlideshow(); this.stopSlideshow();")
                                    << on + QStringLiteral(" this.stopSlideshow();");
    // An already commented call is left alone, and so is the active call after it.
    QTest::newRow("already on") << on + QStringLiteral(" this.stopSlideshow();")
                                << on + QStringLiteral(" this.stopSlideshow();");
    QTest::newRow("no call") << QStringLiteral("var x;") << QStringLiteral("var x;");
}

void TestSave::activateReplay()
{
    QFETCH(QString, in);
    QFETCH(QString, out);
    QCOMPARE(JavaScript_ActivateReplay(in), out);
    // Applying it twice gives the same text as applying it once.
    QCOMPARE(JavaScript_ActivateReplay(JavaScript_ActivateReplay(in)), out);
}

void TestSave::setDisplayInterval_data()
{
    QTest::addColumn<QString>("interval");
    QTest::addColumn<QString>("in");
    QTest::addColumn<QString>("out");
    QTest::newRow("set") << QStringLiteral("7000") << QStringLiteral("x timeForSlideInSlideshow : 2000, y")
                         << QStringLiteral("x timeForSlideInSlideshow : 7000, y");
    // Both occurrences of the key are set to the new value.
    QTest::newRow("every same value")
        << QStringLiteral("3000")
        << QStringLiteral("timeForSlideInSlideshow : 2000 timeForSlideInSlideshow : 2000")
        << QStringLiteral("timeForSlideInSlideshow : 3000 timeForSlideInSlideshow : 3000");
    // An empty interval writes 2000, as SlideShowProject_Save does.
    QTest::newRow("empty means two seconds") << QString() << QStringLiteral("timeForSlideInSlideshow : 9000")
                                             << QStringLiteral("timeForSlideInSlideshow : 2000");
    // The key is matched with its exact case; a lower-case key is left unchanged.
    QTest::newRow("no key") << QStringLiteral("3000") << QStringLiteral("timeforslideinslideshow : 2000")
                            << QStringLiteral("timeforslideinslideshow : 2000");
}

void TestSave::setDisplayInterval()
{
    QFETCH(QString, interval);
    QFETCH(QString, in);
    QFETCH(QString, out);
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    app.DisplayInterval = interval;
    // The interval is taken from app.DisplayInterval, and the changed text is returned.
    QCOMPARE(JavaScript_SetDisplayInterval(app, in), out);
}

QTEST_APPLESS_MAIN(TestSave)
#include "tst_save.moc"
