/*
 * Tests the export of a folder's file list and of a slideshow's legend block through
 * FileList_Save. Each test queues the save-dialog result and any Yes/No answer on the session's
 * prompter, calls the export, and then checks the returned outcome, the written bytes and lines,
 * the remembered save folders, the status line and the messages shown. Legend-block tests load a
 * four-image slideshow whose modification times make every sort order give a different sequence.
 * They verify that the list, the JavaScript file on disk and the sort caption change together, or
 * all stay as they were when the export is refused, cancelled or fails. The helpers that build one
 * file-list line and that choose the dialog's starting folder are tested directly from data
 * tables.
 */
#include "app/appstate.h"
#include "images/thumbnailgrid.h"
#include "legends/fileexport.h"
#include "platform/textfile.h"
#include "showsession.h"
#include "slideshow/javalist.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"
#include "slideshow/save.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QRegularExpression>
#include <QTest>

#include <memory>

namespace {

// Joins the two lines of one expected entry: a name too long for its row pushes the size and date
// onto a second line after CR LF.
const QString kCrLf = QStringLiteral("\r\n");

// Records what would have been started instead of starting it.
class RecordingStarter final : public ProgramStarter
{
  public:
    // Appends the program followed by its arguments and reports success, so the code under test
    // carries on as if the file had been opened.
    bool start(const QString& program, const QStringList& arguments) override
    {
        calls.append(QStringList{program} + arguments);
        return true;
    }
    // One entry per start call, program first. Tests compare it to {"xdg-open", path} after a
    // written export and expect it to stay empty after any refusal, cancel or failure.
    QList<QStringList> calls;
};

// Parses ISO-8601 text such as "2020-01-01T10:00:05". Malformed text gives an invalid QDateTime.
QDateTime At(const char* text)
{
    return QDateTime::fromString(QString::fromLatin1(text), Qt::ISODate);
}

// The file must be open before its time can be set. Short-circuiting means setFileTime is not
// tried when opening fails, and false covers either failure.
bool SetModified(const QString& path, const QDateTime& when)
{
    QFile file(path);
    return file.open(QIODevice::ReadWrite) && file.setFileTime(when, QFileDevice::FileModificationTime);
}

// The size as the user's locale groups it ("1,234" in English).
QString Grouped(const QString& high, const QString& low)
{
    // The separator is read from the system locale, so the expected text matches whatever locale
    // the test runs under. Nesting two calls builds "123,456,789" for the millions row.
    return high + QLocale::system().groupSeparator() + low;
}

// One test's world, with a starter that records what would be opened.
struct Session : ShowSession
{
    // Passed to every FileList_Save call so that launches are recorded instead of run.
    RecordingStarter starter;

    // The save dialog falls back to this folder when nothing usable is remembered.
    Session() { app->ProgramFolder = env.programFolder(); }

    // A slideshow of four images in the order b, a, d, c, dated so that every
    // order gives another sequence; everything selected.
    bool loadShow(const QStringList& legends = {})
    {
        // Dates: b 10:00:01, c 10:00:03, a 10:00:05, d in 2019. So by name the order is a b c d,
        // by date ascending it is d b c a, and unsorted it stays b a d c; all three differ.
        SlideshowFixture fixture;
        fixture.images = {QStringLiteral("b.jpg"), QStringLiteral("a.jpg"), QStringLiteral("d.gif"),
                          QStringLiteral("c.jpg")};
        fixture.legends = legends;
        create(fixture);
        // The files are created first, then dated, then the slideshow is opened. All four
        // SetModified calls must succeed for the result to be true.
        const bool dated = SetModified(folder + QStringLiteral("a.jpg"), At("2020-01-01T10:00:05")) &&
                           SetModified(folder + QStringLiteral("b.jpg"), At("2020-01-01T10:00:01")) &&
                           SetModified(folder + QStringLiteral("c.jpg"), At("2020-01-01T10:00:03")) &&
                           SetModified(folder + QStringLiteral("d.gif"), At("2019-06-01T08:30:00"));
        const bool opened = open(folder);
        // Selecting every entry puts all four images in the block, so no "taken out" warning is
        // expected by default.
        app->List1.selectAll(true);
        // Callers wrap this in QVERIFY, so any dating or opening failure stops the test early.
        return dated && opened;
    }

    QString exportPath(const QString& name = QStringLiteral("block.txt")) const
    {
        // Keeps exports in their own folder, apart from the slideshow folder, so the remembered
        // save folder can be told apart from the folder the slideshow came from.
        return env.makeFolder(QStringLiteral("exports")) + u'/' + name;
    }

    QString lastTitle() const
    {
        // Returns an empty title when nothing was shown, so a comparison fails instead of reading
        // past an empty list.
        return prompter.messages.isEmpty() ? QString() : prompter.messages.last().title;
    }
};

QStringList FileLines(const QString& path)
{
    QStringList lines;
    // On a read failure it returns one marker line, so comparisons fail with visible output
    // instead of passing on two empty lists.
    if (!TextFile_ReadLines(path, lines, false))
        return {QStringLiteral("<unreadable>")};
    return lines;
}

// Every line of the file ends in CR LF, the last one too.
bool EndsEveryLineWithCrLf(const QByteArray& bytes)
{
    // First the file must end in CR LF; then every LF must follow a CR. For example, "a\nb\r\n"
    // passes the ending check but fails at index 1. An LF at index 0 fails because it has no CR
    // before it.
    if (!bytes.endsWith("\r\n"))
        return false;
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes.at(i) == '\n' && (i == 0 || bytes.at(i - 1) != '\r'))
            return false;
    return true;
}

} // namespace

// Slots with a _data partner run once per table row; the others run once each with a fresh Session
// or TestEnv.
class TestFileExport : public QObject
{
    Q_OBJECT

  private slots:
    void sizeAndDateLine_data();
    void sizeAndDateLine();
    void fileList_data();
    void fileList();
    void fileListGetsTxtAndAsksBeforeReplacing();
    void fileListWriteFailureIsReported();
    void initialFolder_data();
    void initialFolder();
    void legendBlockOrders_data();
    void legendBlockOrders();
    void legendBlockEntities_data();
    void legendBlockEntities();
    void oneSelectedImageLeavesTheOthersOut();
    void refusesWithoutSelection();
    void refusesWithoutImageFiles();
    void cancelledDialogChangesNothing();
    void answeringNoChangesNothing();
    void missingImageFileChangesNothing();
    void failedExportWriteKeepsTheOrder();
    void failedJavaScriptWriteRestoresTheOrder();
};

void TestFileExport::sizeAndDateLine_data()
{
    // Layout under test: the position is padded to three digits, then five spaces and the name,
    // with its first letter upper-case and the rest lower-case. The size starts at column 60 and
    // the date at column 74.
    QTest::addColumn<int>("position");
    QTest::addColumn<QString>("name");
    QTest::addColumn<qint64>("size");
    QTest::addColumn<QString>("expected");

    // The date arrives as finished text, so the function only places it and never formats it.
    const QString date = QStringLiteral("01/02/2020 10:00:05");
    // 1 + 47 + 4 = 52 characters. A leading 'X' with lower-case letters after it is left unchanged
    // by the capitalisation, so the expected text can reuse the name as is.
    const QString name52 = u'X' + QString(47, u'x') + QStringLiteral(".jpg");
    const QString name53 = u'X' + QString(48, u'x') + QStringLiteral(".jpg");
    const QString name67 = u'X' + QString(62, u'x') + QStringLiteral(".jpg");

    // "pHOTO.JPG" becomes "Photo.jpg", and 1234 is shown grouped as "1,234" in an English locale.
    QTest::newRow("short name")
        << 1 << QStringLiteral("pHOTO.JPG") << qint64(1234)
        << (QStringLiteral("001     Photo.jpg").leftJustified(60) + Grouped("1", "234")).leftJustified(74) +
               date;
    // With size zero the size column stays blank and the date still starts at column 74.
    QTest::newRow("zero bytes show no size") << 7 << QStringLiteral("empty.jpg") << qint64(0)
                                             << QStringLiteral("007     Empty.jpg").leftJustified(74) + date;
    QTest::newRow("millions grouped")
        << 12 << QStringLiteral("big.bmp") << qint64(123456789)
        << (QStringLiteral("012     Big.bmp").leftJustified(60) + Grouped(Grouped("123", "456"), "789"))
                   .leftJustified(74) +
               date;
    // The prefix "003     " has 8 characters, and 8 + 52 = 60 is exactly the size column, so the
    // "5" follows the name with no gap.
    QTest::newRow("52 characters: size right behind the name")
        << 3 << name52 << qint64(5) << (QStringLiteral("003     ") + name52 + u'5').leftJustified(74) + date;
    // 8 + 53 = 61 runs past column 60, so the name stands alone and the size opens a second line
    // indented by 60 spaces.
    QTest::newRow("53 characters: size on a line of its own")
        << 3 << name53 << qint64(5)
        << QStringLiteral("003     ") + name53 + kCrLf + (QString(60, u' ') + u'5').leftJustified(74) + date;
    // 8 + 67 = 75 runs past the date column too. With no size, the second line holds only 74
    // spaces and the date.
    QTest::newRow("67 characters and no size: date on the new line")
        << 3 << name67 << qint64(0) << QStringLiteral("003     ") + name67 + kCrLf + QString(74, u' ') + date;
    // The position is not cut to three digits: "1000" is followed by the same five spaces and the
    // name, and the size still lands at column 60.
    QTest::newRow("position above 999 keeps all digits")
        << 1000 << QStringLiteral("z.gif") << qint64(1)
        << (QStringLiteral("1000     Z.gif").leftJustified(60) + u'1').leftJustified(74) + date;
}

void TestFileExport::sizeAndDateLine()
{
    QFETCH(int, position);
    QFETCH(QString, name);
    QFETCH(qint64, size);
    QFETCH(QString, expected);
    QCOMPARE(FileListLine_SizeAndDate(position, name, size, QStringLiteral("01/02/2020 10:00:05")), expected);
}

void TestFileExport::fileList_data()
{
    QTest::addColumn<int>("kind");
    QTest::newRow("name, size and date") << int(FileListKind::SizeAndDate);
    QTest::newRow("names only") << int(FileListKind::NamesOnly);
}

void TestFileExport::fileList()
{
    QFETCH(int, kind);
    Session s;
    // Three files: 1234 bytes, zero bytes, and one byte with a 53-character name, which is one
    // character too long to keep its size on its own line.
    const QString folder = s.env.makeFolder(QStringLiteral("papers"));
    const QString longName = QString(49, u'L') + QStringLiteral(".txt");
    s.env.writeFile(QStringLiteral("papers/apple.TXT"), QByteArray(1234, 'a'));
    s.env.writeFile(QStringLiteral("papers/Zero.txt"), QByteArray());
    s.env.writeFile(QStringLiteral("papers/") + longName, "x");
    const QDateTime when = At("2021-03-04T05:06:07");
    // One shared modification time lets a single date text serve every expected line.
    for (const QString& name : {QStringLiteral("apple.TXT"), QStringLiteral("Zero.txt"), longName})
        QVERIFY(SetModified(folder + u'/' + name, when));
    s.app->File1.setPattern(QStringLiteral("*.*"));
    s.app->File1.setPath(folder);
    // Guards the setup: the listing must see exactly the three files before anything is exported.
    QCOMPARE(s.app->File1.count(), 3);

    const QString target = s.exportPath(QStringLiteral("list.txt"));
    // Each save dialog takes the next queued entry; {target} answers with that one path.
    s.prompter.files.enqueue({target});
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind(kind), LegendOrder::NotSorted, false, s.starter);
    QVERIFY(outcome.written());
    QCOMPARE(outcome.path, target);
    // Nothing remembered yet: the dialog starts in the program folder.
    QCOMPARE(s.prompter.saveDialogPaths,
             QStringList{s.env.programFolder() + QStringLiteral("/_legend_block_normal.txt")});
    // Once the file is written it is handed to xdg-open through the recording starter.
    QCOMPARE(s.starter.calls, (QList<QStringList>{{QStringLiteral("xdg-open"), target}}));

    const QByteArray bytes = readBytes(target);
    QVERIFY(EndsEveryLineWithCrLf(bytes));
    const QStringList lines = FileLines(target);
    // Header: count line, blank, upper-cased folder, blank, then a creation stamp such as "04.
    // March 2021   [05:06:07]", then a blank, with the entries starting at index 6.
    QCOMPARE(lines.mid(0, 4),
             (QStringList{QStringLiteral("All 3 in Folder:"), QString(), folder.toUpper(), QString()}));
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^\d\d\. \S+ \d{4}   \[\d\d:\d\d:\d\d\]$)"))
                 .match(lines.at(4))
                 .hasMatch(),
             qPrintable(lines.at(4)));
    QCOMPARE(lines.at(5), QString());
    // Formats the date the same way the list writes it, so the check does not depend on locale or
    // time zone.
    const QString date = FileDate_Text(when);
    if (FileListKind(kind) == FileListKind::SizeAndDate) {
        // The entries come out as Apple, the long L name, then Zero, despite their mixed case. The
        // long name sits alone, with its size 1 and the date on the next line; the empty Zero.txt
        // shows no size.
        QCOMPARE(lines.mid(6),
                 (QStringList{
                     (QStringLiteral("001     Apple.txt").leftJustified(60) + Grouped("1", "234"))
                             .leftJustified(74) +
                         date,
                     QStringLiteral("002     ") + longName.at(0) + longName.mid(1).toLower(),
                     (QString(60, u' ') + u'1').leftJustified(74) + date,
                     QStringLiteral("003     Zero.txt").leftJustified(74) + date,
                 }));
        // The two kinds keep separate remembered paths: the size-and-date list updates
        // SavePathImg, the names-only list updates SavePathBatch.
        QCOMPARE(s.app->SavePathImg, target);
        QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" List of full file pahts successfully saved."));
    } else {
        QCOMPARE(lines.mid(6),
                 (QStringList{QStringLiteral("Apple.txt"), longName.at(0) + longName.mid(1).toLower(),
                              QStringLiteral("Zero.txt")}));
        QCOMPARE(s.app->SavePathBatch, target);
        QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" List of file names successfully saved."));
    }

    // The next export starts where this one went.
    s.prompter.files.enqueue({QStringList()});
    const ExportOutcome again =
        FileList_Save(*s.app, FileListKind(kind), LegendOrder::NotSorted, false, s.starter);
    QCOMPARE(again.status, ExportOutcome::Status::Cancelled);
    QCOMPARE(s.prompter.saveDialogPaths.last(),
             QFileInfo(target).absolutePath() + QStringLiteral("/_legend_block_normal.txt"));
    // The cancelled export launches nothing, so only the first call remains.
    QCOMPARE(s.starter.calls.size(), 1);
}

void TestFileExport::fileListGetsTxtAndAsksBeforeReplacing()
{
    Session s;
    s.app->File1.setPattern(QStringLiteral("*.*"));
    s.app->File1.setPath(s.env.makeFolder(QStringLiteral("papers")));
    // A path with no extension; the export is expected to add ".txt".
    const QString base = s.exportPath(QStringLiteral("names"));
    s.prompter.files.enqueue({base});
    QVERIFY(
        FileList_Save(*s.app, FileListKind::NamesOnly, LegendOrder::NotSorted, false, s.starter).written());
    QVERIFY(QFileInfo::exists(base + QStringLiteral(".txt")));
    QVERIFY(!QFileInfo::exists(base));
    // names.txt did not exist yet, so no replace question was asked.
    QVERIFY(s.prompter.messages.isEmpty());

    // The dialog only saw "names": replacing names.txt is asked here.
    const QByteArray before = readBytes(base + QStringLiteral(".txt"));
    s.prompter.files.enqueue({base});
    // Declines the replace question, which must leave the earlier file byte for byte as it was.
    s.prompter.answers.enqueue(Prompter::Answer::No);
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::NamesOnly, LegendOrder::NotSorted, false, s.starter);
    QCOMPARE(outcome.status, ExportOutcome::Status::Cancelled);
    QCOMPARE(s.prompter.messages.size(), 1);
    QVERIFY(s.prompter.messages.first().text.startsWith(QStringLiteral("names.txt already exists.")));
    QCOMPARE(readBytes(base + QStringLiteral(".txt")), before);
}

void TestFileExport::fileListWriteFailureIsReported()
{
    Session s;
    s.app->File1.setPattern(QStringLiteral("*.*"));
    s.app->File1.setPath(s.env.makeFolder(QStringLiteral("papers")));
    // A folder that is a file: nothing can be written below it.
    const QString blocker = s.env.writeFile(QStringLiteral("blocker"), "keep");
    s.prompter.files.enqueue({blocker + QStringLiteral("/list.txt")});
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::SizeAndDate, LegendOrder::NotSorted, false, s.starter);
    // A failed write returns a non-empty reason, shows an error titled " FILE NOT SAVED !",
    // updates the status line, launches nothing and leaves the blocking file untouched.
    QCOMPARE(outcome.status, ExportOutcome::Status::Failed);
    QVERIFY(!outcome.reason.isEmpty());
    QCOMPARE(s.lastTitle(), QStringLiteral(" FILE NOT SAVED !"));
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Error! The file list was not saved..."));
    QVERIFY(s.starter.calls.isEmpty());
    QCOMPARE(readBytes(blocker), QByteArray("keep"));
}

void TestFileExport::initialFolder_data()
{
    // ROOT and PROGRAM are placeholders that the test replaces with real folders. Every expected
    // result ends in a slash.
    QTest::addColumn<QString>("remembered");
    QTest::addColumn<QString>("expected");
    QTest::newRow("nothing remembered") << QString() << QStringLiteral("PROGRAM/");
    QTest::newRow("a file in an existing folder")
        << QStringLiteral("ROOT/lists/old.txt") << QStringLiteral("ROOT/lists/");
    // The file no longer exists, but its folder does, so that folder is still used.
    QTest::newRow("a file that is gone, folder still there")
        << QStringLiteral("ROOT/lists/gone.txt") << QStringLiteral("ROOT/lists/");
    QTest::newRow("an existing folder") << QStringLiteral("ROOT/lists") << QStringLiteral("ROOT/lists/");
    QTest::newRow("an existing folder with a slash")
        << QStringLiteral("ROOT/lists/") << QStringLiteral("ROOT/lists/");
    // No "gone" folder is ever created, so the program folder is used instead.
    QTest::newRow("folder gone") << QStringLiteral("ROOT/gone/old.txt") << QStringLiteral("PROGRAM/");
    QTest::newRow("letter case is kept, not lowered")
        << QStringLiteral("ROOT/Lists Old/x.txt") << QStringLiteral("ROOT/Lists Old/");
    // Backslash paths are expected to fall back to the program folder.
    QTest::newRow("a Windows path from older settings")
        << QStringLiteral("c:\\lists\\x.txt") << QStringLiteral("PROGRAM/");
}

void TestFileExport::initialFolder()
{
    QFETCH(QString, remembered);
    QFETCH(QString, expected);
    // Creates lists/old.txt, the "Lists Old" folder and the program folder, and nothing else,
    // which is why the "gone" entries do not resolve.
    TestEnv env;
    env.writeFile(QStringLiteral("lists/old.txt"), "x");
    env.makeFolder(QStringLiteral("Lists Old"));
    const QString program = env.makeFolder(QStringLiteral("program"));
    // Takes its text by value, so replace works on a copy. It is applied to both the remembered
    // input and the expected output.
    const auto expand = [&](QString text) {
        return text.replace(QStringLiteral("ROOT"), env.root()).replace(QStringLiteral("PROGRAM"), program);
    };
    QCOMPARE(SaveDialog_InitialFolder(expand(remembered), program), expand(expected));
}

void TestFileExport::legendBlockOrders_data()
{
    // The order number is cast straight to LegendOrder: 0 unsorted, 1 and 2 by name, 3 and 4 by
    // date.
    QTest::addColumn<int>("order");
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("sortLine");
    QTest::addColumn<QString>("warningNames");

    // Unsorted keeps the load order b a d c.
    QTest::newRow("0 not sorted") << 0 << QStringList{"b.jpg", "a.jpg", "d.gif", "c.jpg"}
                                  << QStringLiteral(
                                         "List not sorted. Files are in Original JavaScript order.")
                                  << QStringLiteral("in their current order");
    QTest::newRow("1 name ascending")
        << 1 << QStringList{"a.jpg", "b.jpg", "c.jpg", "d.gif"}
        << QStringLiteral("List sorted according to Ascending Name of image files.")
        << QStringLiteral("file NAME, ascending");
    QTest::newRow("2 name descending")
        << 2 << QStringList{"d.gif", "c.jpg", "b.jpg", "a.jpg"}
        << QStringLiteral("List sorted according to Descending Name of image files.")
        << QStringLiteral("file NAME, descending");
    // Files of the same minute order by their seconds.
    QTest::newRow("3 date ascending") << 3 << QStringList{"d.gif", "b.jpg", "c.jpg", "a.jpg"} << QString()
                                      << QStringLiteral("file DATE and TIME, ascending");
    // Descending date is the exact reverse: a (:05), c (:03), b (:01), then d from 2019.
    QTest::newRow("4 date descending") << 4 << QStringList{"a.jpg", "c.jpg", "b.jpg", "d.gif"} << QString()
                                       << QStringLiteral("file DATE and TIME, descending");
}

void TestFileExport::legendBlockOrders()
{
    QFETCH(int, order);
    QFETCH(QStringList, names);
    QFETCH(QString, sortLine);
    QFETCH(QString, warningNames);

    Session s;
    QVERIFY(s.loadShow());
    const QStringList before = s.app->List1.items();
    QCOMPARE(before, (QStringList{"b.jpg", "a.jpg", "d.gif", "c.jpg"}));
    // Makes the slideshow folder the remembered script folder, so the dialog must start there.
    s.app->SaveScriptPath = s.folder;
    const QString target = s.exportPath();
    s.prompter.files.enqueue({target});
    // Agrees to the sort-order warning, which the legend block always asks about.
    s.prompter.answers.enqueue(Prompter::Answer::Yes);

    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder(order), true, s.starter);
    QVERIFY2(outcome.written(), qPrintable(outcome.reason));
    // With entities on, the dialog proposes _legend_block_utf8.txt; legendBlockEntities shows that
    // _legend_block_normal.txt is proposed otherwise.
    QCOMPARE(s.prompter.saveDialogPaths, QStringList{s.folder + QStringLiteral("_legend_block_utf8.txt")});
    // After a write, the remembered folder moves to where the block went.
    QCOMPARE(s.app->SaveScriptPath, QFileInfo(target).absolutePath());

    // The question names the order chosen, and nothing is left out.
    QCOMPARE(s.prompter.messages.size(), 1);
    const FakePrompter::Message& question = s.prompter.messages.first();
    QCOMPARE(question.title, QStringLiteral(" WARNING FILE SORTORDER !"));
    QCOMPARE(question.icon, Prompter::Icon::Warning);
    QCOMPARE(question.buttons, Prompter::Buttons::YesNo);
    QVERIFY2(question.text.contains(warningNames), qPrintable(question.text));
    QVERIFY(!question.text.contains(QStringLiteral("taken out")));
    if (order == 1 || order == 2)
        QVERIFY(!question.text.contains(QStringLiteral("DATE")));

    // The file.
    QVERIFY(EndsEveryLineWithCrLf(readBytes(target)));
    const QStringList lines = FileLines(target);
    // cleanPath drops the trailing slash of the slideshow folder before upper-casing, so the
    // header shows it without one.
    QCOMPARE(lines.mid(0, 4), (QStringList{QStringLiteral("List includes 4 selected image files in:"),
                                           QString(), QDir::cleanPath(s.folder).toUpper(), QString()}));
    QVERIFY2(QRegularExpression(QStringLiteral(R"(^List created on: \d\d\. \S+ \d{4}   \[\d\d:\d\d:\d\d\]$)"))
                 .match(lines.at(4))
                 .hasMatch(),
             qPrintable(lines.at(4)));
    // Date orders write no sort line: the empty line follows directly.
    const QStringList sortPart =
        sortLine.isEmpty() ? QStringList{QString()} : QStringList{sortLine, QString()};
    QCOMPARE(lines.mid(5, sortPart.size()), sortPart);
    // Each entry has the form ["name","legend<br><font …>FileInfo: NAME, date</font>", ""], with a
    // comma after every entry but the last. Date orders print the time as yyyy-MM-dd hh:mm:ss; the
    // other orders use FileDate_Text.
    QStringList expected;
    for (int i = 0; i < names.size(); ++i) {
        const QString& name = names.at(i);
        const QDateTime modified = QFileInfo(s.folder + name).lastModified();
        const QString date =
            order >= 3 ? modified.toString(QStringLiteral("yyyy-MM-dd hh:mm:ss")) : FileDate_Text(modified);
        expected.append(QStringLiteral("[\"%1\",\"Legend of %1.<br><font style='font-size:10px'><i>FileInfo: "
                                       "</i><b>%2</b><i>, %3</i></font>\", \"\"]")
                            .arg(name, name.toUpper(), date) +
                        (i < names.size() - 1 ? QStringLiteral(",") : QString()));
    }
    QCOMPARE(lines.mid(5 + sortPart.size()), expected);

    // The slideshow takes the order, on disk too, and says so.
    QCOMPARE(s.app->List1.items(), names);
    QCOMPARE(s.jsNames(), names);
    // The list's background colour changes after a successful export.
    QCOMPARE(s.app->List1.backColor(), QStringLiteral("#DAFCA5"));
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" The legend block was successfully saved..."));
    QCOMPARE(s.starter.calls, (QList<QStringList>{{QStringLiteral("xdg-open"), target}}));

    // "Undo Sort" takes it back like any sort.
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Undo Sort"));
    // Function 2 is the undo: the list returns to b a d c and the caption goes back to "Sort
    // List".
    List1Function_Click(*s.app, 2);
    QCOMPARE(s.app->List1.items(), before);
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Sort List"));
}

void TestFileExport::legendBlockEntities_data()
{
    QTest::addColumn<bool>("entities");
    QTest::addColumn<QString>("legend");
    // With entities, ø and æ become named entities, while the "&amp;" already in the legend is
    // kept as written and not encoded a second time.
    QTest::newRow("entities") << true << QStringLiteral("Sm&oslash;rrebr&oslash;d &amp; &aelig;ble.");
    QTest::newRow("characters") << false << QStringLiteral("Smørrebrød &amp; æble.");
}

void TestFileExport::legendBlockEntities()
{
    QFETCH(bool, entities);
    QFETCH(QString, legend);
    Session s;
    QVERIFY(s.loadShow({QStringLiteral("Smørrebrød &amp; æble")}));
    const QString target = s.exportPath();
    s.prompter.files.enqueue({target});
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    QVERIFY(FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::NotSorted, entities, s.starter)
                .written());
    // section(u'/', -1) keeps just the file name of the dialog's starting path.
    QCOMPARE(s.prompter.saveDialogPaths.first().section(u'/', -1),
             entities ? QStringLiteral("_legend_block_utf8.txt")
                      : QStringLiteral("_legend_block_normal.txt"));
    const QStringList lines = FileLines(target);
    // Index 7 is the first entry: five header lines, the "not sorted" line and a blank come before
    // it, and b.jpg leads the unsorted order.
    QVERIFY2(lines.at(7).startsWith(QStringLiteral("[\"b.jpg\",\"") + legend + QStringLiteral("<br>")),
             qPrintable(lines.at(7)));
}

void TestFileExport::oneSelectedImageLeavesTheOthersOut()
{
    Session s;
    QVERIFY(s.loadShow());
    s.app->List1.selectAll(false);
    // Index 3 of b a d c is c.jpg, the only image kept.
    s.app->List1.setSelected(3, true); // c.jpg
    const QString target = s.exportPath();
    s.prompter.files.enqueue({target});
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    QVERIFY(
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::NotSorted, true, s.starter).written());
    // The warning counts the three unselected images that will be left out.
    QVERIFY(s.prompter.messages.first().text.contains(QStringLiteral("3 image file(s)")));
    const QStringList lines = FileLines(target);
    QCOMPARE(lines.first(), QStringLiteral("List includes 1 selected image files in:"));
    QVERIFY(lines.last().startsWith(QStringLiteral("[\"c.jpg\"")));
    // As the only entry, the line ends with "" and ] and has no trailing comma.
    QVERIFY(lines.last().endsWith(QStringLiteral("\"\"]")));
    QCOMPARE(s.app->List1.items(), QStringList{"c.jpg"});
    QCOMPARE(s.jsNames(), QStringList{"c.jpg"});
    // The others are out of the slideshow but keep their legends.
    QVERIFY(!s.app->ImageFileRecords.at(ImageFileList_IndexOf(*s.app, QStringLiteral("a.jpg"))).InJavaScript);
    QCOMPARE(Legend_Get(*s.app, QStringLiteral("a.jpg")), QStringLiteral("Legend of a.jpg."));
    // Undo brings back all four images in their original order, not just c.jpg.
    List1Function_Click(*s.app, 2);
    QCOMPARE(s.app->List1.items(), (QStringList{"b.jpg", "a.jpg", "d.gif", "c.jpg"}));
}

void TestFileExport::refusesWithoutSelection()
{
    Session s;
    QVERIFY(s.loadShow());
    s.app->List1.selectAll(false);
    const QByteArray js = readBytes(s.jsPath());
    // A dialog answer is queued, but the refusal comes before any dialog, so it is never used and
    // no starting path is recorded.
    s.prompter.files.enqueue({s.exportPath()});
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::NameAscending, true, s.starter);
    QCOMPARE(outcome.status, ExportOutcome::Status::Refused);
    QCOMPARE(s.prompter.messages.size(), 1);
    QCOMPARE(s.lastTitle(), QStringLiteral(" SELECT FILES ?"));
    QCOMPARE(s.prompter.messages.first().text,
             QStringLiteral("You have not selected any files for the JavaScript!     "));
    QVERIFY(s.prompter.saveDialogPaths.isEmpty());
    QCOMPARE(readBytes(s.jsPath()), js);
    QVERIFY(s.starter.calls.isEmpty());
}

void TestFileExport::refusesWithoutImageFiles()
{
    Session s;
    QVERIFY(s.loadShow());
    // Replaces the list so that only notes.png, a name the slideshow never loaded, is selected.
    s.app->List1.setItems({QStringLiteral("b.jpg"), QStringLiteral("notes.png"), QStringLiteral("a.jpg")});
    s.app->List1.setSelected(1, true);
    const QString target = s.exportPath();
    s.prompter.files.enqueue({target});
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::NotSorted, true, s.starter);
    QCOMPARE(outcome.status, ExportOutcome::Status::Refused);
    QCOMPARE(s.prompter.messages.size(), 1);
    QCOMPARE(s.prompter.messages.first().title, QStringLiteral("Pelmark"));
    QCOMPARE(s.prompter.messages.first().icon, Prompter::Icon::None);
    QCOMPARE(s.prompter.messages.first().text,
             QStringLiteral("None of the JavaScript files were selected     "));
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Error! The legend block was not saved..."));
    QVERIFY(!QFileInfo::exists(target));
    // The refused export leaves the replaced three-entry list as it was.
    QCOMPARE(s.app->List1.count(), 3);
}

void TestFileExport::cancelledDialogChangesNothing()
{
    Session s;
    QVERIFY(s.loadShow());
    const QByteArray js = readBytes(s.jsPath());
    const QString remembered = s.app->SaveScriptPath;
    // The dialog is cancelled before the order question, so no message of any kind is shown.
    s.prompter.files.enqueue({QStringList()});
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::DateAscending, true, s.starter);
    QCOMPARE(outcome.status, ExportOutcome::Status::Cancelled);
    QVERIFY(s.prompter.messages.isEmpty()); // not even the order question
    // Date ascending would reorder the list to d b c a; it must still read b a d c.
    QCOMPARE(s.app->List1.items(), (QStringList{"b.jpg", "a.jpg", "d.gif", "c.jpg"}));
    QCOMPARE(readBytes(s.jsPath()), js);
    QCOMPARE(s.app->SaveScriptPath, remembered);
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Sort List"));
    QVERIFY(s.starter.calls.isEmpty());
}

void TestFileExport::answeringNoChangesNothing()
{
    Session s;
    QVERIFY(s.loadShow());
    const QByteArray js = readBytes(s.jsPath());
    const QString target = s.exportPath();
    s.prompter.files.enqueue({target});
    // Declines the sort-order warning. Nothing is written, and the list, the JavaScript file and
    // the caption keep their state.
    s.prompter.answers.enqueue(Prompter::Answer::No);
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::DateDescending, true, s.starter);
    QCOMPARE(outcome.status, ExportOutcome::Status::Cancelled);
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Sorting javascript images was cancelled..."));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(s.app->List1.items(), (QStringList{"b.jpg", "a.jpg", "d.gif", "c.jpg"}));
    QCOMPARE(readBytes(s.jsPath()), js);
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Sort List"));
}

void TestFileExport::missingImageFileChangesNothing()
{
    Session s;
    QVERIFY(s.loadShow());
    // Deletes an image after loading, so the slideshow still lists d.gif but the file is gone.
    QVERIFY(QFile::remove(s.folder + QStringLiteral("d.gif")));
    const QByteArray js = readBytes(s.jsPath());
    const QString target = s.exportPath();
    s.prompter.files.enqueue({target});
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::NameAscending, true, s.starter);
    // Refused with a " FILE NOT FOUND !" message naming d.gif; the block is not written and the
    // order is not applied.
    QCOMPARE(outcome.status, ExportOutcome::Status::Refused);
    QCOMPARE(s.lastTitle(), QStringLiteral(" FILE NOT FOUND !"));
    QVERIFY(s.prompter.messages.last().text.contains(QStringLiteral("d.gif")));
    QVERIFY(!QFileInfo::exists(target));
    QCOMPARE(s.app->List1.items(), (QStringList{"b.jpg", "a.jpg", "d.gif", "c.jpg"}));
    QCOMPARE(readBytes(s.jsPath()), js);
}

void TestFileExport::failedExportWriteKeepsTheOrder()
{
    Session s;
    QVERIFY(s.loadShow());
    const QByteArray js = readBytes(s.jsPath());
    const QString blocker = s.env.writeFile(QStringLiteral("blocker"), "keep");
    // The block's path lies under a plain file, so writing it fails even though the order question
    // was answered Yes.
    s.prompter.files.enqueue({blocker + QStringLiteral("/block.txt")});
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::NameAscending, true, s.starter);
    QCOMPARE(outcome.status, ExportOutcome::Status::Failed);
    QCOMPARE(s.lastTitle(), QStringLiteral(" FILE NOT SAVED !"));
    QCOMPARE(s.app->InfoLine.text(), QStringLiteral(" Error! The legend block was not saved..."));
    // The name order is not kept when the block cannot be written: list, JavaScript file and
    // caption are unchanged.
    QCOMPARE(s.app->List1.items(), (QStringList{"b.jpg", "a.jpg", "d.gif", "c.jpg"}));
    QCOMPARE(readBytes(s.jsPath()), js);
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Sort List"));
    QVERIFY(s.starter.calls.isEmpty());
}

void TestFileExport::failedJavaScriptWriteRestoresTheOrder()
{
    Session s;
    QVERIFY(s.loadShow());
    const QByteArray js = readBytes(s.jsPath());
    // _jas.js cannot be replaced: its name is taken by a folder meanwhile.
    s.app->ss.jsFile = s.env.writeFile(QStringLiteral("blocker"), "x") + QStringLiteral("/_jas.js");
    const QString target = s.exportPath();
    s.prompter.files.enqueue({target});
    s.prompter.answers.enqueue(Prompter::Answer::Yes);
    const ExportOutcome outcome =
        FileList_Save(*s.app, FileListKind::LegendBlock, LegendOrder::NameDescending, true, s.starter);
    QCOMPARE(outcome.status, ExportOutcome::Status::Failed);
    QCOMPARE(s.lastTitle(), QStringLiteral(" FILE NOT SAVED !"));
    QVERIFY(s.prompter.messages.last().text.contains(QStringLiteral("_jas.js")));
    // The list goes back to b a d c and the caption to "Sort List", even though name descending
    // had been accepted.
    QCOMPARE(s.app->List1.items(), (QStringList{"b.jpg", "a.jpg", "d.gif", "c.jpg"}));
    QCOMPARE(s.app->frmMain.sortCaption, QStringLiteral("Sort List"));
    QCOMPARE(readBytes(s.jsPath()), js);
    QVERIFY(s.starter.calls.isEmpty());
    // The exported file itself is complete.
    QCOMPARE(FileLines(target).size(), 11);
}

// Runs the slots with a QCoreApplication only; no GUI is created.
QTEST_GUILESS_MAIN(TestFileExport)
#include "tst_fileexport.moc"
