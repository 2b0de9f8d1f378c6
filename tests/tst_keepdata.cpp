// What opening and saving must never lose: the readable part of a hand-edited
// legend list, the user's backslashes and quotes, the legends of pictures
// that are missing for a while, customised style sheets, earlier versions of
// the system files, and any file Pelmark cannot read or may not write.
#include "app/appstate.h"
#include "legends/legendmain.h"
#include "platform/textfile.h"
#include "processrun.h"
#include "showsession.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"
#include "slideshow/save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTest>

#include <sys/stat.h>

namespace {

// The blocks and templates are joined with CR LF, and unreadLinesCostOnlyThemselves looks for each
// kept line followed by exactly these two bytes in the side file.
const QString kCrLf = QStringLiteral("\r\n");

// Adds three things to ShowSession: opening the way the import does, restarting the program state,
// and looking up one legend by picture name.
struct Session : ShowSession
{
    // Opens as the import does and keeps the messages for the test to read.
    bool openKeep(const QString& path)
    {
        // The open is given app->File1.path() rather than path, so point must run first.
        point(path);
        // The && stops at a failed open, so the list is loaded only for a project that opened.
        return SlideShowProject_Open(*app, app->File1.path()) && JavaFileList_Load(*app);
    }
    // A fresh program state, as after a restart.
    void restart()
    {
        // The whole AppState is replaced, so nothing read by an earlier opening carries over. The
        // same prompter is handed in and then cleared, so later checks on titles see only what the
        // next opening reports.
        app = std::make_unique<AppState>(prompter);
        // Each fresh state gets the same setting and file pattern, so every opening in a test runs
        // under the same options; the pattern covers the .jpg pictures the fixture uses.
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
        app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        prompter.clear();
    }
    QString legend(const QString& name) const
    {
        // A name with no record gives the text "<no record>" instead of an index of -1, so a
        // failing QCOMPARE prints a readable value.
        const int i = ImageFileRecords_IndexOf(*app, name);
        return i < 0 ? QStringLiteral("<no record>") : app->ImageFileRecords.at(i).Legend;
    }
};

// _jas.js with the templates around block, as a save lays it out.
void JavaScript_WriteBlock(const QString& folder, const QString& block)
{
    // Both templates are cleaned with the same flags, so the file written here has the layout a
    // save produces, with the block between them and CR LF after each part.
    const QString left =
        Text_Clean(SlideshowFixture::templateText(QStringLiteral("js_left.txt")), true, true, false, false);
    const QString right =
        Text_Clean(SlideshowFixture::templateText(QStringLiteral("js_right.txt")), true, true, false, false);
    // QVERIFY inside a void helper returns only from the helper, so a failed open here lets the
    // calling test go on.
    QFile f(folder + QStringLiteral("_jas.js"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(TextFile_Encode(left + kCrLf + block + kCrLf + right + kCrLf));
}

// Writes the bytes as given, with no encoding, for files whose exact bytes the test builds itself.
void Bytes_Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(bytes);
}

// The number (from 1) of the first line of the file that holds text.
int File_LineOf(const QString& path, const QString& text)
{
    // Lines are split on '\n' alone, so each keeps its trailing CR; contains() is unaffected. The
    // result counts from 1, and -1 means no line holds the text, which callers check with number >
    // 0.
    const QList<QByteArray> lines = readBytes(path).split('\n');
    for (int i = 0; i < lines.size(); ++i)
        if (lines.at(i).contains(text.toLatin1()))
            return i + 1;
    return -1;
}

ino_t Inode_Of(const QString& path)
{
    // Zero-initialised so st is defined even when stat fails.
    struct stat st
    {
    };
    // A failed stat gives 0, so a zero inode means the file is missing. An unchanged inode across
    // openings shows the file was not removed and created anew.
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? st.st_ino : 0;
}

// Each entry holds a name, a legend and an empty third field. A and B end with a comma, while C,
// the last entry of the list, has none.
const QString kEntryA = QStringLiteral("[\"a.jpg\",\"Legend of a.jpg.\", \"\"],");
const QString kEntryB = QStringLiteral("[\"b.jpg\",\"Legend of b.jpg.\", \"\"],");
const QString kEntryC = QStringLiteral("[\"c.jpg\",\"Legend of c.jpg.\", \"\"]");

} // namespace

// The tests use chmod and stat, so they need a POSIX system.
class TestKeepData final : public QObject
{
    Q_OBJECT

  private slots:
    void unreadLinesCostOnlyThemselves_data();
    void unreadLinesCostOnlyThemselves();
    void unreadLinesAreNotAddedTwice();
    void quoteInsideLegendIsKept_data();
    void quoteInsideLegendIsKept();
    void backslashesKeepTheUsersText_data();
    void backslashesKeepTheUsersText();
    void listThatNeverEndsNamesTheLine();
    void missingImagesKeepTheirLegends();
    void imageGoneDuringTheSessionKeepsItsLegend();
    void sheetRepairKeepsBackups();
    void sheetThatIsAFolderGivesOneReport();
    void unusableFilesAreNeverReplaced_data();
    void unusableFilesAreNeverReplaced();
    void readOnlyScriptRefusesTheSave();
    void cliRefusesUnusableFiles();
    void openingRewritesNothingUnchanged();
    void goodVersionSurvivesBadSaveAndOpenings();
    void backupVersionsDropTheOldest();
    void legendBoxNeverChangesTheShownLegend();
};

void TestKeepData::unreadLinesCostOnlyThemselves_data()
{
    // Each row surrounds its bad lines with the entries for a, b and c, and unread lists exactly
    // the lines that must be reported and kept.
    QTest::addColumn<QString>("block");
    QTest::addColumn<QStringList>("unread");
    QTest::newRow("note left by hand")
        << kEntryA + kCrLf + QStringLiteral("old entry removed by hand") + kCrLf + kEntryB + kCrLf + kEntryC
        << QStringList{QStringLiteral("old entry removed by hand")};
    QTest::newRow("legend that never closes")
        << kEntryA + kCrLf + QStringLiteral("[\"x.jpg\",\"broken legend") + kCrLf + kEntryB + kCrLf + kEntryC
        << QStringList{QStringLiteral("[\"x.jpg\",\"broken legend")};
    // Two bad lines in one block: the name without quotes and a free note. Both must appear in a
    // single report.
    QTest::newRow("two bad lines, one unquoted name")
        << QStringLiteral("[x.jpg,\"X.\", \"\"],") + kCrLf + kEntryA + kCrLf + kEntryB + kCrLf +
               QStringLiteral("-- end of my notes --") + kCrLf + kEntryC
        << QStringList{QStringLiteral("[x.jpg,\"X.\", \"\"],"), QStringLiteral("-- end of my notes --")};
    QTest::newRow("character outside ASCII in the bad line")
        << kEntryA + kCrLf + QStringLiteral("Caf\u00e9 entry deleted") + kCrLf + kEntryB + kCrLf + kEntryC
        << QStringList{QStringLiteral("Caf\u00e9 entry deleted")};
}

// Opens once so a good backup exists, writes the edited block, then opens again in a fresh state.
// The good entries must all be read and the bad lines reported and kept aside, while the script
// and its backup stay byte for byte as they were.
void TestKeepData::unreadLinesCostOnlyThemselves()
{
    QFETCH(QString, block);
    QFETCH(QStringList, unread);
    Session s;
    const QString folder = s.create(SlideshowFixture());
    // This first opening creates _jas.js_old, whose bytes must survive the later opening of the
    // edited file.
    QVERIFY(s.open(folder));
    const QByteArray goodBackup = readBytes(folder + QStringLiteral("_jas.js_old"));
    JavaScript_WriteBlock(folder, block);
    const QByteArray edited = readBytes(folder + QStringLiteral("_jas.js"));
    // Without the restart, records from the first opening would still be present, and the second
    // opening would not be tested on its own.
    s.restart();

    QVERIFY(s.openKeep(folder));
    QCOMPARE(s.app->List1.items(),
             (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    QCOMPARE(s.legend(QStringLiteral("b.jpg")), QStringLiteral("Legend of b.jpg."));
    // The user is told which lines, by number and text.
    QCOMPARE(s.prompter.titles().count(QStringLiteral(" LINES NOT READ !")), 1);
    const int at = int(s.prompter.titles().indexOf(QStringLiteral(" LINES NOT READ !")));
    const QString told = s.prompter.messages.at(at).text;
    for (const QString& line : unread) {
        // The first eight characters, such as "old entr", find the bad line in the file. The
        // number found there must be the one named in the message, in the form "Line N: " followed
        // by the line.
        const int number = File_LineOf(folder + QStringLiteral("_jas.js"), line.left(8));
        QVERIFY(number > 0);
        QVERIFY2(told.contains(QStringLiteral("Line %1: ").arg(number) + line), qPrintable(told));
    }
    // The lines are kept word for word (their bytes as in the file), and the
    // backup of the last good version is left alone.
    const QByteArray side = readBytes(folder + QStringLiteral("_jas.js_unread"));
    // Each line is encoded the way files are written, so the row with a character outside ASCII
    // checks that the kept bytes match the file's.
    for (const QString& line : unread)
        QVERIFY2(side.contains(TextFile_Encode(line) + "\r\n"), side.constData());
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old")), goodBackup);
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js")), edited);

    // The save writes the entries that were read; the side file stays.
    QVERIFY(SlideShowProject_Save(*s.app));
    QCOMPARE(s.jsNames(),
             (QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")}));
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_unread")), side);
}

void TestKeepData::unreadLinesAreNotAddedTwice()
{
    // No backup exists before this opening, so the opening must make the edited file itself the
    // first _jas.js_old.
    Session s;
    const QString folder = s.create(SlideshowFixture());
    JavaScript_WriteBlock(folder, kEntryA + kCrLf + QStringLiteral("note one") + kCrLf + kEntryC);
    const QByteArray edited = readBytes(s.jsPath());
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("_jas.js_old")));
    QVERIFY(s.openKeep(folder));
    const QByteArray once = readBytes(folder + QStringLiteral("_jas.js_unread"));
    QVERIFY(once.contains("note one\r\n"));
    QVERIFY2(once.contains(": line 7 of _jas.js"), once.constData());
    // Without an earlier backup, the file as it was becomes the first one.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old")), edited);
    s.restart();
    QVERIFY(s.openKeep(folder));
    // Opening the same file again must leave the side file byte for byte the same, so a line
    // already kept is not appended twice.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_unread")), once);

    // Another bad line later is added; what was kept before stays.
    JavaScript_WriteBlock(folder, kEntryA + kCrLf + QStringLiteral("note two") + kCrLf + kEntryC);
    s.restart();
    QVERIFY(s.openKeep(folder));
    const QByteArray twice = readBytes(folder + QStringLiteral("_jas.js_unread"));
    // The new bad line is appended after what was kept before, so the earlier content stays as the
    // prefix.
    QVERIFY(twice.startsWith(once));
    QVERIFY(twice.contains("note two\r\n"));
}

void TestKeepData::quoteInsideLegendIsKept_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<QString>("legend");
    // As these rows show, reading adds a closing full stop to a legend that lacks one, while a
    // legend ending in "!" stays as it is.
    QTest::newRow("quoted words") << QStringLiteral("[\"a.jpg\",\"the \"valley\" at sunset\", \"\"],")
                                  << QStringLiteral("the \"valley\" at sunset.");
    // The FileInfo markup after the legend is dropped on reading, leaving only the user's text.
    QTest::newRow("quote with the FileInfo suffix")
        << QStringLiteral(
               "[\"a.jpg\",\"the \"valley\"<br><font style='font-size:10px'><i>FileInfo: </i><b>A.JPG</b>"
               "<i>, 01.02.2024 10:11:12</i></font>\", \"\"],")
        << QStringLiteral("the \"valley\".");
    // The file holds one bare quote and one quote escaped with a backslash; both read back as
    // plain quotes.
    QTest::newRow("one quote and an escaped one")
        << QStringLiteral("[\"a.jpg\",\"5\" and 6\\\" wide!\", \"\"],")
        << QStringLiteral("5\" and 6\" wide!");
}

// A quote inside a legend must not end the string early. The line must be read, with no report and
// no side file, and a save followed by reopening must give the same legend.
void TestKeepData::quoteInsideLegendIsKept()
{
    QFETCH(QString, entry);
    QFETCH(QString, legend);
    Session s;
    const QString folder = s.create(SlideshowFixture());
    JavaScript_WriteBlock(folder, entry + kCrLf + kEntryB + kCrLf + kEntryC);
    QVERIFY(s.openKeep(folder));
    QVERIFY(!s.prompter.titles().contains(QStringLiteral(" LINES NOT READ !")));
    QCOMPARE(s.app->List1.count(), 3);
    QCOMPARE(s.legend(QStringLiteral("a.jpg")), legend);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("_jas.js_unread")));

    // Saved as a string JavaScript reads, and read back the same.
    QVERIFY(SlideShowProject_Save(*s.app));
    s.restart();
    QVERIFY(s.openKeep(folder));
    QCOMPARE(s.legend(QStringLiteral("a.jpg")), legend);
}

void TestKeepData::backslashesKeepTheUsersText_data()
{
    QTest::addColumn<QString>("written");
    QTest::addColumn<QString>("legend");
    // Earlier versions wrote the user's backslashes as they were typed.
    QTest::newRow("old: path with \\n and \\u")
        << QStringLiteral("C:\\users\\new") << QStringLiteral("C:\\users\\new.");
    QTest::newRow("old: letter escape JavaScript drops")
        << QStringLiteral("D:\\pictures\\2024 trip") << QStringLiteral("D:\\pictures\\2024 trip.");
    QTest::newRow("old: tab and return letters")
        << QStringLiteral("a\\tb\\rc!") << QStringLiteral("a\\tb\\rc!");
    // Pelmark writes a backslash as two, and characters as \u escapes.
    QTest::newRow("new: escaped backslashes")
        << QStringLiteral("C:\\\\users\\\\new") << QStringLiteral("C:\\users\\new.");
    QTest::newRow("new: unicode escape")
        << QStringLiteral("Caf\\u00e9 \\\\ bar") << QStringLiteral("Caf\u00e9 \\ bar.");
}

void TestKeepData::backslashesKeepTheUsersText()
{
    QFETCH(QString, written);
    QFETCH(QString, legend);
    Session s;
    const QString folder = s.create(SlideshowFixture());
    // Only a.jpg's legend varies; b and c keep the block well formed.
    JavaScript_WriteBlock(folder, QStringLiteral("[\"a.jpg\",\"") + written + QStringLiteral("\", \"\"],") +
                                      kCrLf + kEntryB + kCrLf + kEntryC);
    QVERIFY(s.openKeep(folder));
    // Read, save, then reopen: the legend must stay the same through the save's own escaping.
    QCOMPARE(s.legend(QStringLiteral("a.jpg")), legend);
    QVERIFY(SlideShowProject_Save(*s.app));
    s.restart();
    QVERIFY(s.openKeep(folder));
    QCOMPARE(s.legend(QStringLiteral("a.jpg")), legend);
}

void TestKeepData::listThatNeverEndsNamesTheLine()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    // No line begins with "]": the list runs into the end of the file.
    const QString left =
        Text_Clean(SlideshowFixture::templateText(QStringLiteral("js_left.txt")), true, true, false, false);
    // Only the left template and two entries are written, with no right template, so the opening
    // list is never closed.
    Bytes_Write(folder + QStringLiteral("_jas.js"),
                TextFile_Encode(left + kCrLf + kEntryA + kCrLf + kEntryB + kCrLf));
    // The snapshot shows that a failed opening writes nothing, not even a backup.
    const FolderSnapshot before = Folder_Snapshot(folder);
    QVERIFY(!s.openKeep(folder));
    // The error is the only message shown, and it names the line where "images : [" starts.
    QCOMPARE(s.prompter.titles(), QStringList{QStringLiteral(" ERROR!")});
    const int line = File_LineOf(folder + QStringLiteral("_jas.js"), QStringLiteral("images : ["));
    QVERIFY2(
        s.prompter.messages.first().text.contains(QStringLiteral("begins on line %1 never ends").arg(line)),
        qPrintable(s.prompter.messages.first().text));
    QCOMPARE(Folder_Snapshot(folder), before);
}

void TestKeepData::missingImagesKeepTheirLegends()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    // x.jpg has no file in the folder, so only a, b and c are listed, while its legend must be
    // kept.
    JavaScript_WriteBlock(folder, kEntryA + kCrLf +
                                      QStringLiteral("[\"x.jpg\",\"Legend of the lost x.\", \"\"],") + kCrLf +
                                      kEntryB + kCrLf + kEntryC);
    QVERIFY(s.openKeep(folder));
    QCOMPARE(s.app->List1.count(), 3);
    // The save leaves x.jpg out of the script, moves its legend to _jas.js_missing and reports the
    // count on the info line.
    QVERIFY(SlideShowProject_Save(*s.app));
    QVERIFY2(
        s.app->InfoLine.text().contains(QStringLiteral("1 legend of missing images kept in _jas.js_missing")),
        qPrintable(s.app->InfoLine.text()));
    QVERIFY(!s.jsNames().contains(QStringLiteral("x.jpg")));
    QVERIFY(s.file(QStringLiteral("_jas.js_missing")).contains(QStringLiteral("Legend of the lost x.")));

    // Two more openings and saves while the picture is away keep it.
    for (int round = 0; round < 2; ++round) {
        s.restart();
        QVERIFY(s.openKeep(folder));
        QVERIFY(SlideShowProject_Save(*s.app));
        QVERIFY(s.file(QStringLiteral("_jas.js_missing")).contains(QStringLiteral("Legend of the lost x.")));
    }

    // The picture is back: it is in the slideshow again with its legend.
    QFile::copy(folder + QStringLiteral("a.jpg"), folder + QStringLiteral("x.jpg"));
    s.restart();
    QVERIFY(s.openKeep(folder));
    QVERIFY(s.app->List1.items().contains(QStringLiteral("x.jpg")));
    QCOMPARE(s.legend(QStringLiteral("x.jpg")), QStringLiteral("Legend of the lost x."));
    // Once the legend is back in the script, the save removes _jas.js_missing and the info line no
    // longer mentions missing legends.
    QVERIFY(SlideShowProject_Save(*s.app));
    QVERIFY(s.jsNames().contains(QStringLiteral("x.jpg")));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("_jas.js_missing")));
    QVERIFY(!s.app->InfoLine.text().contains(QStringLiteral("missing")));
}

void TestKeepData::imageGoneDuringTheSessionKeepsItsLegend()
{
    Session s;
    SlideshowFixture fixture;
    // The legend of b.jpg exists only in the project, so the save is the only place it can be
    // kept.
    fixture.legends = {QStringLiteral("A."), QStringLiteral("The only copy of this text."),
                       QStringLiteral("C.")};
    const QString folder = s.create(fixture);
    QVERIFY(s.openKeep(folder));
    // The picture is removed after the opening and before the save, so its record is still in
    // memory when the save runs.
    QVERIFY(QFile::remove(folder + QStringLiteral("b.jpg")));
    QVERIFY(SlideShowProject_Save(*s.app));
    QVERIFY(
        s.file(QStringLiteral("_jas.js_missing")).contains(QStringLiteral("The only copy of this text.")));
    QVERIFY(s.app->InfoLine.text().contains(QStringLiteral("1 legend of missing images kept")));
}

void TestKeepData::sheetRepairKeepsBackups()
{
    Session s;
    SlideshowFixture fixture;
    // With these fixture settings, jas_1-col.css differs from its template, and the opening treats
    // it as customised: it corrects the sheet and keeps the earlier bytes in _old.
    fixture.cssSheet = 1;
    fixture.cssExtraBytes = 40;
    const QString folder = s.create(fixture);
    const QString sheet = folder + QStringLiteral("_layout/jas_1-col.css");
    const QByteArray customised = readBytes(sheet);
    QVERIFY(s.openKeep(folder));
    QCOMPARE(readBytes(sheet + QStringLiteral("_old")), customised);
    const int at = int(s.prompter.titles().indexOf(QStringLiteral(" CSS FILES CORRECTED !")));
    QVERIFY(at >= 0);
    QVERIFY(s.prompter.messages.at(at).text.contains(QStringLiteral("jas_1-col.css_old")));
    // Sheets that were the template already get no backup.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("_layout/jas_2-col.css_old")));

    // Customised again: the earlier backup is not overwritten.
    const QByteArray second = customised + "/* mine again */\r\n";
    Bytes_Write(sheet, second);
    s.restart();
    QVERIFY(s.openKeep(folder));
    QCOMPARE(readBytes(sheet + QStringLiteral("_old")), customised);
    QCOMPARE(readBytes(sheet + QStringLiteral("_old2")), second);
}

void TestKeepData::sheetThatIsAFolderGivesOneReport()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    const QString sheet = folder + QStringLiteral("_layout/jas_7-col.css");
    // A folder now stands where the sheet was, so the sheet can be neither read nor replaced.
    QVERIFY(QFile::remove(sheet));
    QVERIFY(QDir().mkpath(sheet));
    QVERIFY(s.openKeep(folder));
    const QStringList titles = s.prompter.titles();
    // Only the report of sheets not corrected appears; neither the corrected report nor the all-OK
    // report may be shown as well.
    QVERIFY2(titles.contains(QStringLiteral(" CSS FILES NOT CORRECTED !")), qPrintable(titles.join(u'|')));
    QVERIFY2(!titles.contains(QStringLiteral(" CSS FILES CORRECTED !")), qPrintable(titles.join(u'|')));
    QVERIFY2(!titles.contains(QStringLiteral(" SYSTEM FILES OK !")), qPrintable(titles.join(u'|')));
}

void TestKeepData::unusableFilesAreNeverReplaced_data()
{
    QTest::addColumn<QString>("file");
    // Mode 0 makes the file unreadable and 0444 makes it read-only; reason is the wording the
    // message must hold for each case.
    QTest::addColumn<int>("mode");
    QTest::addColumn<QString>("reason");
    QTest::newRow("page nobody may read")
        << QStringLiteral("_jas.php") << 0 << QStringLiteral("cannot be read");
    QTest::newRow("script nobody may read")
        << QStringLiteral("_jas.js") << 0 << QStringLiteral("cannot be read");
    QTest::newRow("sheet nobody may read")
        << QStringLiteral("_layout/jas_1-col.css") << 0 << QStringLiteral("cannot be read");
    QTest::newRow("other sheet nobody may read")
        << QStringLiteral("_layout/jas_5-col.css") << 0 << QStringLiteral("cannot be read");
    QTest::newRow("read-only page") << QStringLiteral("_jas.php") << 0444 << QStringLiteral("read-only");
    QTest::newRow("read-only script") << QStringLiteral("_jas.js") << 0444 << QStringLiteral("read-only");
}

void TestKeepData::unusableFilesAreNeverReplaced()
{
    QFETCH(QString, file);
    QFETCH(int, mode);
    QFETCH(QString, reason);
    Session s;
    SlideshowFixture fixture;
    fixture.noViewport = true; // the page would be repaired and rewritten
    const QString folder = s.create(fixture);
    const FolderSnapshot before = Folder_Snapshot(folder);
    // The snapshot is taken before the mode changes, and the comparison after the mode is
    // restored, so only the contents count.
    QVERIFY(::chmod(QFile::encodeName(folder + file).constData(), mode_t(mode)) == 0);
    const bool opened = s.openKeep(folder);
    ::chmod(QFile::encodeName(folder + file).constData(), 0644);
    // The mode goes back to 0644 before any check, since a failing QVERIFY returns at once and
    // would otherwise leave an unreadable file in the test folder.
    QVERIFY(!opened);
    // This report is the only message, so no other step ran and showed anything after the file was
    // found unusable.
    QCOMPARE(s.prompter.titles(), QStringList{QStringLiteral(" SYSTEM FILE NOT USABLE !")});
    const QString text = s.prompter.messages.first().text;
    QVERIFY2(text.contains(QFileInfo(folder + file).filePath()) && text.contains(reason), qPrintable(text));
    // The folder is unchanged, so a refused opening writes no repair and no backup.
    QCOMPARE(Folder_Snapshot(folder), before);
}

void TestKeepData::readOnlyScriptRefusesTheSave()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QVERIFY(s.openKeep(folder));
    // The snapshot is taken after the opening, so only writes made by the refused save would show
    // up.
    const FolderSnapshot before = Folder_Snapshot(folder);
    QVERIFY(::chmod(QFile::encodeName(s.jsPath()).constData(), 0444) == 0);
    s.prompter.clear();
    const bool saved = SlideShowProject_Save(*s.app).ok;
    ::chmod(QFile::encodeName(s.jsPath()).constData(), 0644);
    QVERIFY(!saved);
    QVERIFY(s.prompter.titles().contains(QStringLiteral(" SYSTEM FILE NOT USABLE !")));
    QCOMPARE(Folder_Snapshot(folder), before);
    // The changed flag stays set after the refused save, so the slideshow is not taken as saved.
    QVERIFY(s.app->SlideshowChanged);
}

void TestKeepData::cliRefusesUnusableFiles()
{
    Session s;
    SlideshowFixture fixture;
    fixture.noViewport = true;
    const QString folder = s.create(fixture);
    const FolderSnapshot before = Folder_Snapshot(folder);
    QVERIFY(::chmod(QFile::encodeName(folder + QStringLiteral("_jas.php")).constData(), 0) == 0);
    // Runs the command-line save with --yes on a folder whose page is unreadable; it must end with
    // exit code 1 and name the file and the reason.
    const ProcessRun run = Cli_Run({QStringLiteral("save"), folder, QStringLiteral("--yes")});
    ::chmod(QFile::encodeName(folder + QStringLiteral("_jas.php")).constData(), 0644);
    QCOMPARE(run.exitCode, 1);
    const QString output = run.out + run.err;
    QVERIFY2(output.contains(QStringLiteral("_jas.php")) && output.contains(QStringLiteral("cannot be read")),
             qPrintable(output));
    QCOMPARE(Folder_Snapshot(folder), before);
}

void TestKeepData::openingRewritesNothingUnchanged()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QVERIFY(s.openKeep(folder));
    const QString page = folder + QStringLiteral("_jas.php");
    const QString sheet = folder + QStringLiteral("_layout/jas_1-col.css");
    const QString backup = folder + QStringLiteral("_jas.js_old");
    // The inodes are taken after the first opening, which may have repaired files and written the
    // backup, so later openings of unchanged files must keep them all.
    const ino_t pageInode = Inode_Of(page);
    const ino_t sheetInode = Inode_Of(sheet);
    const ino_t backupInode = Inode_Of(backup);
    QVERIFY(pageInode && sheetInode && backupInode);
    for (int round = 0; round < 2; ++round) {
        s.restart();
        QVERIFY(s.openKeep(folder));
        QCOMPARE(Inode_Of(page), pageInode);
        QCOMPARE(Inode_Of(sheet), sheetInode);
        QCOMPARE(Inode_Of(backup), backupInode);
    }
    // Reopening an unchanged script adds no second backup.
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("_jas.js_old2")));
}

void TestKeepData::goodVersionSurvivesBadSaveAndOpenings()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QVERIFY(s.openKeep(folder));
    const QByteArray good = readBytes(s.jsPath());
    const QByteArray goodPage = readBytes(folder + QStringLiteral("_jas.php"));
    // A bad save: one legend only.
    JavaScript_WriteBlock(folder, kEntryA);
    QString page = s.file(QStringLiteral("_jas.php"));
    page.replace(QStringLiteral("Fixture Slideshow"), QStringLiteral("Broken"));
    Bytes_Write(folder + QStringLiteral("_jas.php"), TextFile_Encode(page));
    // The first reopening puts the bad version in _old and moves the good one to _old2. The second
    // opens the same bad file and adds nothing, so no _old3 appears.
    for (int round = 0; round < 2; ++round) {
        s.restart();
        QVERIFY(s.openKeep(folder));
    }
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old2")), good);
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.php_old2")), goodPage);
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("_jas.js_old3")));
}

void TestKeepData::backupVersionsDropTheOldest()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QList<QByteArray> versions;
    // Six versions are each written and then opened. _old holds the newest, version 5, down to
    // _old4 holding version 2, while versions 0 and 1 are dropped, so at most four backups remain.
    for (int v = 0; v < 6; ++v) {
        JavaScript_WriteBlock(folder, QStringLiteral("[\"a.jpg\",\"Version %1.\", \"\"]").arg(v));
        versions.append(readBytes(s.jsPath()));
        s.restart();
        QVERIFY(s.openKeep(folder));
    }
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old")), versions.at(5));
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old2")), versions.at(4));
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old3")), versions.at(3));
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old4")), versions.at(2));
    QVERIFY(!QFileInfo::exists(folder + QStringLiteral("_jas.js_old5")));
}

void TestKeepData::legendBoxNeverChangesTheShownLegend()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QVERIFY(s.openKeep(folder));
    // Cleared after opening, so any change the legend box makes would show in the flag.
    s.app->SlideshowChanged = false;
    // The box shows b.jpg's legend; the user types a default text string.
    (void)JavaList_DblClick(*s.app, 1);
    QCOMPARE(s.app->frmMain.legendFile, QStringLiteral("b.jpg"));
    // Typing in the box must not change the record's legend or mark the slideshow as changed, and
    // the legend must stay the same through a save and a reopening.
    LegendBox_Edited(*s.app, QStringLiteral("Photo: Anna"));
    QCOMPARE(s.legend(QStringLiteral("b.jpg")), QStringLiteral("Legend of b.jpg."));
    QVERIFY(!s.app->SlideshowChanged);
    QVERIFY(SlideShowProject_Save(*s.app));
    s.restart();
    QVERIFY(s.openKeep(folder));
    QCOMPARE(s.legend(QStringLiteral("b.jpg")), QStringLiteral("Legend of b.jpg."));
}

QTEST_MAIN(TestKeepData)
#include "tst_keepdata.moc"
