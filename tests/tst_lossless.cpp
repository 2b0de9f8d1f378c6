// Nothing lost, nothing garbled: legend blocks of every shape keep all their
// images and legends, what is written is what the browser shows, a save
// either succeeds completely or changes nothing, and Pelmark never writes
// through a link out of the slideshow folder.

#include "app/appstate.h"
#include "fakeprompter.h"
#include "platform/textfile.h"
#include "processrun.h"
#include "slideshow/legendcodec.h"
#include "slideshow/open.h"
#include "slideshow/save.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QRegularExpression>
#include <QTest>

#include <cerrno>
#include <cstring>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

using Legends = QList<QPair<QString, QString>>;
// Lets a list of name and legend pairs serve as a QTest data column and be compared with QCOMPARE.
Q_DECLARE_METATYPE(Legends)

namespace {

const QString kCrLf = QStringLiteral("\r\n");

// One program folder with templates per test; restart() replaces only the program state, and the
// prompter is kept, so its messages gather across restarts until cleared.
struct Session
{
    TestEnv env;
    FakePrompter prompter;
    std::unique_ptr<AppState> app;

    Session()
    {
        SlideshowFixture::installTemplates(env.programFolder());
        restart();
    }

    // A fresh program state, as after a restart.
    void restart()
    {
        // A new AppState holds nothing from the previous open, so a reopen reads everything from
        // the files on disk.
        app = std::make_unique<AppState>(prompter);
        app->ProgramFolder = env.programFolder();
        app->settings.write(QStringLiteral("TextViewer"), QStringLiteral("true"));
    }

    QString create(const SlideshowFixture& fixture, const QString& base = QString())
    {
        // Slideshows go to site/slideshow/show under the websites folder unless a base such as a
        // mounted disk is given.
        return fixture.create(
            (base.isEmpty() ? env.websitesFolder() + QStringLiteral("/site/slideshow") : base) +
            QStringLiteral("/show"));
    }

    bool open(const QString& folder)
    {
        app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
        app->File1.setPath(folder);
        app->ImageFileRecords = {ImageFileRecord()};
        // Both the project open and the file list load must succeed; the result is false if either
        // fails.
        return SlideShowProject_Open(*app, app->File1.path()) && JavaFileList_Load(*app);
    }

    Legends legends() const
    {
        // Ordered as the program's list shows the images, each paired with the legend of the
        // record found by that name.
        Legends out;
        for (const QString& name : app->List1.items())
            out.append({name, app->ImageFileRecords.at(ImageFileRecords_IndexOf(*app, name)).Legend});
        return out;
    }
};

// _jas.js of folder with block as its image list, between the templates.
void JavaScript_WriteBlock(const QString& folder, const QString& block)
{
    // The block goes between the two template halves, each line joined with CR LF and the whole
    // encoded as the program encodes text files.
    const QString left =
        Text_Clean(SlideshowFixture::templateText(QStringLiteral("js_left.txt")), true, true, false, false);
    const QString right =
        Text_Clean(SlideshowFixture::templateText(QStringLiteral("js_right.txt")), true, true, false, false);
    QFile f(folder + QStringLiteral("_jas.js"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(TextFile_Encode(left + kCrLf + block + kCrLf + right + kCrLf));
}

bool Ascii_Only(const QByteArray& bytes)
{
    // Any byte of 0x80 or above is outside ASCII; an empty array counts as ASCII only.
    for (const char c : bytes)
        if (static_cast<unsigned char>(c) >= 0x80)
            return false;
    return true;
}

bool Command_Run(const QString& program, const QStringList& args)
{
    QProcess p;
    p.start(program, args);
    // False also when the program cannot start, since waitForFinished then returns false.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

} // namespace

class TestLossless final : public QObject
{
    Q_OBJECT

  private slots:
    void blockShapesKeepEveryImage_data();
    void blockShapesKeepEveryImage();
    void blockWithStrayQuotesOpensWhole();
    void roundTrip_data();
    void roundTrip();
    void savingTwiceGivesTheSameBytes();
    void olderSlideshowSavesUnchanged();
    void displayInterval_data();
    void displayInterval();
    void utf8PageIsReadAsUtf8();
    void fileDateHasNoZone();
    void fullDiskChangesNothing();
    void linksOutOfTheFolderAreRefused_data();
    void linksOutOfTheFolderAreRefused();
    void failedOpenKeepsTheScriptBackup();
    void defaultPageKeepsThePageBackup();
    void styleSheetLineEnds_data();
    void styleSheetLineEnds();
    void styleSheetReportsAreTrue();
    void missingStyleSheetLinkIsRepaired();
    void fileModesAreKept();
};

void TestLossless::blockShapesKeepEveryImage_data()
{
    QTest::addColumn<QStringList>("images");
    QTest::addColumn<QString>("block");
    QTest::addColumn<Legends>("expected");
    const QStringList abc{QStringLiteral("a.jpg"), QStringLiteral("b.jpg"), QStringLiteral("c.jpg")};
    const Legends plain{{QStringLiteral("a.jpg"), QStringLiteral("A.")},
                        {QStringLiteral("b.jpg"), QStringLiteral("B.")},
                        {QStringLiteral("c.jpg"), QStringLiteral("C.")}};
    // Each expected legend that lacks a final full stop gets one, as "A" becoming "A." shows,
    // while legends already ending in one are kept as they are.
    QTest::newRow("entries indented with a TAB")
        << abc
        << QStringLiteral(
               "\t[\"a.jpg\",\"A\", \"\"],\r\n\t[\"b.jpg\",\"B\", \"\"],\r\n\t[\"c.jpg\",\"C\", \"\"]")
        << plain;
    QTest::newRow("several entries on one line")
        << abc << QStringLiteral("[\"a.jpg\",\"A\", \"\"], [\"b.jpg\",\"B\", \"\"], [\"c.jpg\",\"C\", \"\"]")
        << plain;
    // A lone CR or LF inside a legend is dropped, not kept as a break: "B", CR, "B" reads as
    // "BB.".
    QTest::newRow("legend with a lone CR")
        << abc
        << QStringLiteral(
               "[\"a.jpg\",\"A\", \"\"],\r\n[\"b.jpg\",\"B\rB\", \"\"],\r\n[\"c.jpg\",\"C\", \"\"]")
        << Legends{plain.at(0), {QStringLiteral("b.jpg"), QStringLiteral("BB.")}, plain.at(2)};
    QTest::newRow("legend with a lone LF")
        << abc
        << QStringLiteral(
               "[\"a.jpg\",\"A\", \"\"],\r\n[\"b.jpg\",\"B\nB\", \"\"],\r\n[\"c.jpg\",\"C\", \"\"]")
        << Legends{plain.at(0), {QStringLiteral("b.jpg"), QStringLiteral("BB.")}, plain.at(2)};
    QTest::newRow("names with brackets and two blanks")
        << QStringList{QStringLiteral("autumn[1].jpg"), QStringLiteral("autumn  valley.jpg")}
        << QStringLiteral("[\"autumn[1].jpg\",\"One\", \"\"],\r\n[\"autumn  valley.jpg\",\"Two\", \"\"]")
        << Legends{{QStringLiteral("autumn[1].jpg"), QStringLiteral("One.")},
                   {QStringLiteral("autumn  valley.jpg"), QStringLiteral("Two.")}};
    // Brackets inside a legend must not end the entry, and backslash-escaped quotes read as plain
    // quotes.
    QTest::newRow("legends with brackets and quotes")
        << QStringList{QStringLiteral("a.jpg"), QStringLiteral("b.jpg")}
        << QStringLiteral("[\"a.jpg\",\"See [1] and [note].\", \"\"],\r\n[\"b.jpg\",\"He said \\\"hi\\\" "
                          "there.\", \"\"]")
        << Legends{{QStringLiteral("a.jpg"), QStringLiteral("See [1] and [note].")},
                   {QStringLiteral("b.jpg"), QStringLiteral("He said \"hi\" there.")}};
}

void TestLossless::blockShapesKeepEveryImage()
{
    QFETCH(QStringList, images);
    QFETCH(QString, block);
    QFETCH(Legends, expected);
    Session s;
    SlideshowFixture fixture;
    fixture.images = images;
    const QString folder = s.create(fixture);
    JavaScript_WriteBlock(folder, block);

    QVERIFY(s.open(folder));
    QCOMPARE(s.legends(), expected);
    // The second open after a save and restart checks that the written block, not only the
    // hand-made one, keeps every image and legend.
    QVERIFY(SlideShowProject_Save(*s.app));

    // What was saved opens again with every image and legend.
    s.restart();
    QVERIFY(s.open(folder));
    QCOMPARE(s.legends(), expected);
}

void TestLossless::blockWithStrayQuotesOpensWhole()
{
    // A legend with quotes nobody escaped, which still ends as an entry, is
    // read with its quotes; the backups before it stay as they were.
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QVERIFY(s.open(folder));
    // The first open leaves a copy of the script in _jas.js_old; it is kept to check where it ends
    // up after the next open.
    const QByteArray backup = readBytes(folder + QStringLiteral("_jas.js_old"));
    JavaScript_WriteBlock(
        folder, QStringLiteral("[\"a.jpg\",\"He said \"hi\" there.\", \"\"],\r\n[\"b.jpg\",\"B\"]"));
    const QByteArray edited = readBytes(folder + QStringLiteral("_jas.js"));
    s.prompter.clear();
    s.restart();
    QVERIFY(s.open(folder));
    QCOMPARE(s.legends().value(0).second, QStringLiteral("He said \"hi\" there."));
    // Opening leaves the script itself untouched; the backups shift, so the edited script becomes
    // _jas.js_old and the earlier backup moves to _jas.js_old2.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js")), edited);
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old")), edited);
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old2")), backup);
}

void TestLossless::roundTrip_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("legend");
    QTest::newRow("brackets") << QStringLiteral("a.jpg") << QStringLiteral("See [1] and [note].");
    QTest::newRow("double quotes") << QStringLiteral("a.jpg") << QStringLiteral("He said \"hi\" there.");
    QTest::newRow("backslashes") << QStringLiteral("a.jpg") << QStringLiteral("C:\\users\\x.");
    QTest::newRow("end of script") << QStringLiteral("a.jpg") << QStringLiteral("Before</script>after.");
    // Characters outside that code page and outside the BMP check that the written files stay
    // ASCII while the text reads back unchanged.
    QTest::newRow("outside Windows-1252")
        << QStringLiteral("a.jpg")
        << QStringLiteral("Anna M\u00fcller \u2013 caf\u00e9 \u0142\u00f3d\u017a.");
    QTest::newRow("table entities") << QStringLiteral("a.jpg")
                                    << QStringLiteral("\u00c6r\u00f8 \u00a9 \u20ac.");
    QTest::newRow("beyond the BMP") << QStringLiteral("a.jpg")
                                    << QString::fromUtf8("Smile \xF0\x9F\x98\x80.");
    QTest::newRow("name outside ASCII")
        << QStringLiteral("\u00c9t\u00e9 \u00e0 Paris.jpg") << QStringLiteral("Paris.");
    QTest::newRow("name with mixed-case extension")
        << QStringLiteral("Autumn.Valley.Jpg") << QStringLiteral("Autumn.");
    QTest::newRow("name with brackets") << QStringLiteral("autumn[1].jpg") << QStringLiteral("One.");
}

void TestLossless::roundTrip()
{
    QFETCH(QString, name);
    QFETCH(QString, legend);
    Session s;
    SlideshowFixture fixture;
    // A second image named z.jpg checks that the tested name still sorts first.
    fixture.images = {name, QStringLiteral("z.jpg")};
    const QString folder = s.create(fixture);
    QVERIFY(s.open(folder));
    QCOMPARE(s.app->List1.items().first(), name);
    s.app->ImageFileRecords[ImageFileRecords_IndexOf(*s.app, name)].Legend = legend;
    QVERIFY(SlideShowProject_Save(*s.app));

    const QByteArray js = readBytes(folder + QStringLiteral("_jas.js"));
    // Plain ASCII: the browser reads it alike in any code page.
    QVERIFY(Ascii_Only(js));
    QVERIFY(Ascii_Only(readBytes(folder + QStringLiteral("_jas.php"))));
    // The name as on disk, characters outside ASCII as \uXXXX escapes.
    QString written;
    for (const QChar c : name)
        written += c.unicode() < 0x80
                       ? QString(c)
                       : QStringLiteral("\\u%1").arg(int(c.unicode()), 4, 16, QLatin1Char('0'));
    QVERIFY2(js.contains("[\"" + written.toLatin1() + "\","), js.constData());

    s.restart();
    QVERIFY(s.open(folder));
    QCOMPARE(s.app->List1.items().first(), name);
    QCOMPARE(s.app->ImageFileRecords.at(ImageFileRecords_IndexOf(*s.app, name)).Legend, legend);
    // The edit form shows the characters themselves.
    QVERIFY(!Legend_ConvertBreaks(s.app->ImageFileRecords.at(ImageFileRecords_IndexOf(*s.app, name)).Legend,
                                  false)
                 .contains(QStringLiteral("&#")));
}

void TestLossless::savingTwiceGivesTheSameBytes()
{
    Session s;
    SlideshowFixture fixture;
    fixture.images = {QStringLiteral("\u00c9t\u00e9 \u00e0 Paris.jpg"), QStringLiteral("Autumn.Valley.Jpg")};
    // Legends start out in the stored form, with numeric references and doubled backslashes, so
    // the first save already writes the canonical form.
    fixture.legends = {QStringLiteral("Anna M&#252;ller &#8211; caf&#233;."),
                       QStringLiteral("C:\\\\users\\\\x.")};
    const QString folder = s.create(fixture);
    QVERIFY(s.open(folder));
    QVERIFY(SlideShowProject_Save(*s.app));
    QMap<QString, QByteArray> first = Folder_Snapshot(folder);
    s.restart();
    QVERIFY(s.open(folder));
    QVERIFY(SlideShowProject_Save(*s.app));
    QMap<QString, QByteArray> second = Folder_Snapshot(folder);
    // The script is compared first for a clear message; the full comparison follows once the
    // backups are left out.
    QCOMPARE(second.value(QStringLiteral("_jas.js")), first.value(QStringLiteral("_jas.js")));
    // The backups hold what each open found, so they differ; nothing else does.
    for (QMap<QString, QByteArray>* files : {&first, &second}) {
        for (const QString& name : {QStringLiteral("_jas.js_old"), QStringLiteral("_jas.php_old"),
                                    QStringLiteral("_jas.js_old2"), QStringLiteral("_jas.php_old2")})
            files->remove(name);
    }
    QCOMPARE(second, first);
}

void TestLossless::olderSlideshowSavesUnchanged()
{
    // As earlier versions wrote it: Windows-1252, only the table's entities,
    // lower-case extensions, the FileInfo date of the files.
    Session s;
    SlideshowFixture fixture;
    fixture.legends = {QStringLiteral("Fjord \u00e6 and \u00a9 2020."), QStringLiteral("Plain."),
                       QStringLiteral("Mail me&#64;home.")};
    const QString folder = s.create(fixture);
    QByteArray js = readBytes(folder + QStringLiteral("_jas.js"));
    // The fixture's fixed date text after each upper-cased name is replaced by the files' real
    // modification date as FileDate_Text writes it, so a save that rewrites the dates finds
    // nothing to change.
    for (const QString& image : fixture.images)
        js.replace(QStringLiteral("%1</b><i>, 01.02.2024 10:11:12").arg(image.toUpper()).toLatin1(),
                   (image.toUpper() + QStringLiteral("</b><i>, ") +
                    FileDate_Text(QFileInfo(folder + image).lastModified()))
                       .toLatin1());
    // Saved before: replay is on.
    js = JavaScript_ActivateReplay(QString::fromLatin1(js)).toLatin1();
    QFile f(folder + QStringLiteral("_jas.js"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(js);
    f.close();
    // Snapshot of the older slideshow, with replay on, before any open.
    const QMap<QString, QByteArray> before = Folder_Snapshot(folder);

    QVERIFY(s.open(folder));
    QVERIFY(SlideShowProject_Save(*s.app));
    QMap<QString, QByteArray> after = Folder_Snapshot(folder);
    // The "&#64;" of old files is read as "@" and written as "@".
    js.replace("me&#64;home", "me@home");
    // Compared as lists of CR LF lines, so a mismatch shows which line differs.
    QCOMPARE(QString::fromLatin1(after.value(QStringLiteral("_jas.js"))).split(QStringLiteral("\r\n")),
             QString::fromLatin1(js).split(QStringLiteral("\r\n")));
    // Drops what the open and save add or rewrite; the final comparison holds only if every other
    // file is unchanged and no other file was added.
    for (const QString& added :
         {QStringLiteral("_jas.js_old"), QStringLiteral("_jas.php_old"), QStringLiteral("index.htm"),
          QStringLiteral("index.php"), QStringLiteral("_jas.js")})
        after.remove(added);
    QMap<QString, QByteArray> rest = before;
    rest.remove(QStringLiteral("_jas.js"));
    QCOMPARE(after, rest);
}

void TestLossless::displayInterval_data()
{
    QTest::addColumn<QString>("scriptValue");
    QTest::addColumn<QString>("opened");
    QTest::addColumn<QString>("setting");
    QTest::addColumn<QString>("written");
    // Columns: the value written after the key in the script, the interval shown after the open,
    // an interval set before saving and the value expected in the saved script. Damaged, too
    // short, too long or missing values open as 2000, and a bad interval set before saving is
    // written as 2000.
    QTest::newRow("valid") << QStringLiteral("5000,") << QStringLiteral("5000") << QString()
                           << QStringLiteral("5000,");
    QTest::newRow("damaged text") << QStringLiteral(" the,") << QStringLiteral("2000") << QString()
                                  << QStringLiteral("2000,");
    QTest::newRow("too short") << QStringLiteral("500,") << QStringLiteral("2000") << QString()
                               << QStringLiteral("2000,");
    QTest::newRow("too long") << QStringLiteral("12000,") << QStringLiteral("2000") << QString()
                              << QStringLiteral("2000,");
    QTest::newRow("missing key") << QString() << QStringLiteral("2000") << QString()
                                 << QStringLiteral("2000,");
    QTest::newRow("damaged setting") << QStringLiteral("3000,") << QStringLiteral("3000")
                                     << QStringLiteral("500") << QStringLiteral("2000,");
}

void TestLossless::displayInterval()
{
    QFETCH(QString, scriptValue);
    QFETCH(QString, opened);
    QFETCH(QString, setting);
    QFETCH(QString, written);
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QString js = TextFile_Decode(readBytes(folder + QStringLiteral("_jas.js")));
    const QString key = QStringLiteral("timeForSlideInSlideshow : ");
    if (scriptValue.isEmpty())
        js.replace(key + QStringLiteral("2000,"), QStringLiteral("pause : 1,"));
    else
        js.replace(key + QStringLiteral("2000,"), key + scriptValue);
    QVERIFY(TextFile_Write(folder + QStringLiteral("_jas.js"), js.chopped(2)));

    s.app->File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    s.app->File1.setPath(folder);
    s.app->ImageFileRecords = {ImageFileRecord()};
    // Opened without loading the file list, so the interval and the info line are read straight
    // after the open.
    QVERIFY(SlideShowProject_Open(*s.app, s.app->File1.path()));
    QCOMPARE(s.app->DisplayInterval, opened);
    // Whenever the open did not keep the script's value, the info line must say that 2000 was used
    // instead.
    if (opened + u',' != scriptValue)
        QVERIFY2(s.app->InfoLine.text().contains(QStringLiteral("2000")), qPrintable(s.app->InfoLine.text()));
    QVERIFY(JavaFileList_Load(*s.app));
    if (!setting.isEmpty())
        s.app->DisplayInterval = setting;
    QVERIFY(SlideShowProject_Save(*s.app));
    const QString saved = TextFile_Decode(readBytes(folder + QStringLiteral("_jas.js")));
    // On failure, 40 characters from the key show what was written instead.
    QVERIFY2(saved.contains(key + written + kCrLf), qPrintable(saved.mid(saved.indexOf(key), 40)));
}

void TestLossless::utf8PageIsReadAsUtf8()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QString page = TextFile_Decode(readBytes(folder + QStringLiteral("_jas.php")));
    page.replace(QStringLiteral("Enter: Copyright Info"), QStringLiteral("\u00a9 2024 Anna M\u00fcller"));
    QFile f(folder + QStringLiteral("_jas.php"));
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    // Written as raw UTF-8, not as the program encodes its text files, to check that the open
    // recognises UTF-8.
    f.write(page.toUtf8());
    f.close();

    QVERIFY(s.open(folder));
    // The replaced text keeps the space that stands before it in the page.
    QCOMPARE(s.app->frmPHP.txtReplace[2], QStringLiteral(" \u00a9 2024 Anna M\u00fcller"));
    QVERIFY(SlideShowProject_Save(*s.app));
    const QByteArray saved = readBytes(folder + QStringLiteral("_jas.php"));
    // The save writes © as a named entity and ü as a numeric one, leaving the page all ASCII.
    QVERIFY(saved.contains("&copy; 2024 Anna M&#252;ller"));
    QVERIFY(Ascii_Only(saved));
}

void TestLossless::fileDateHasNoZone()
{
    const QString text = FileDate_Text(QDateTime(QDate(2024, 2, 1), QTime(11, 46, 30)));
    // The time must end the text, with at most an AM or PM mark after it, so no time zone name or
    // offset may follow.
    QVERIFY2(QRegularExpression(QStringLiteral("11:46:30( ?[AaPp][Mm])?$")).match(text).hasMatch(),
             qPrintable(text));
}

void TestLossless::fullDiskChangesNothing()
{
    // Mounting a tmpfs needs root; without it the test skips.
    if (::geteuid() != 0)
        QSKIP("Needs root to mount a small file system (CI runs as root); not tested here.");
    Session s;
    const QString disk = s.env.makeFolder(QStringLiteral("disk"));
    if (!Command_Run(QStringLiteral("mount"),
                     {QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                      QStringLiteral("size=256k"), QStringLiteral("tmpfs"), disk}))
        QSKIP("mount -t tmpfs is not allowed here.");
    // The destructor unmounts the disk however the test ends, including early returns from a
    // failed QVERIFY.
    struct Unmount
    {
        QString path;
        ~Unmount() { Command_Run(QStringLiteral("umount"), {path}); }
    } unmount{disk};

    SlideshowFixture fixture;
    const QString folder = s.create(fixture, disk);
    // A first save onto the small disk makes the files and backups exist, so the failing save
    // below differs only by its longer legend.
    QVERIFY(s.open(folder));
    QVERIFY(SlideShowProject_Save(*s.app));
    const QMap<QString, QByteArray> before = Folder_Snapshot(folder);
    // Fill the disk to the last byte.
    {
        QFile filler(disk + QStringLiteral("/filler"));
        // Unbuffered, so each write reaches the file system and a short write shows the disk is
        // full at once.
        QVERIFY(filler.open(QIODevice::WriteOnly | QIODevice::Unbuffered));
        const QByteArray chunk(1024, 'x');
        while (filler.write(chunk) == chunk.size()) {
        }
        const QByteArray one(1, 'x');
        // After the last full 1024-byte chunk fails, single bytes use up what remains, so not even
        // a short file can be written.
        while (filler.write(one) == 1) {
        }
    }
    // More than 300 extra characters, so the new script cannot fit where the old one was.
    s.app->ImageFileRecords[0].Legend =
        QStringLiteral("A much longer legend than before, ") + QString(300, u'x');
    s.prompter.clear();
    // The failed save must keep the slideshow marked as changed, report no success and show
    // exactly one prompt naming the script and the system's no-space message.
    QVERIFY(!SlideShowProject_Save(*s.app));
    QVERIFY(s.app->SlideshowChanged);
    QVERIFY(!s.app->InfoLine.text().contains(QStringLiteral("successfully")));
    QCOMPARE(s.prompter.titles(), QStringList{QStringLiteral(" SAVE ERROR !")});
    QVERIFY(s.prompter.messages.first().text.contains(folder + QStringLiteral("_jas.js")));
    QVERIFY(s.prompter.messages.first().text.contains(QString::fromLocal8Bit(std::strerror(ENOSPC))));
    // Old files, no scratch file left behind.
    QCOMPARE(Folder_Snapshot(folder), before);
}

void TestLossless::linksOutOfTheFolderAreRefused_data()
{
    QTest::addColumn<QString>("entry");
    QTest::addColumn<bool>("dangling");
    // Each row moves one entry out of the folder and puts a symbolic link to it in its place; the
    // dangling row deletes the target as well.
    QTest::newRow("_jas.php link out") << QStringLiteral("_jas.php") << false;
    QTest::newRow("dangling _jas.php link") << QStringLiteral("_jas.php") << true;
    QTest::newRow("_jas.js link out") << QStringLiteral("_jas.js") << false;
    QTest::newRow("_layout link out") << QStringLiteral("_layout") << false;
    QTest::newRow("style sheet link out") << QStringLiteral("_layout/jas_1-col.css") << false;
}

void TestLossless::linksOutOfTheFolderAreRefused()
{
    QFETCH(QString, entry);
    QFETCH(bool, dangling);
    Session s;
    const QString folder = s.create(SlideshowFixture());
    const QString outside = s.env.makeFolder(QStringLiteral("outside"));
    // Only the file name is kept, so the style sheet row moves jas_1-col.css to the outside folder
    // while its link stays inside _layout.
    const QString target = outside + u'/' + QFileInfo(entry).fileName();
    QVERIFY(QFile::rename(folder + entry, target));
    if (dangling)
        QVERIFY(QFile::remove(target));
    QVERIFY(QFile::link(target, folder + entry));
    const QMap<QString, QByteArray> outsideBefore = Folder_Snapshot(outside);
    const QMap<QString, QByteArray> before = Folder_Snapshot(folder);

    // The open must fail with exactly one prompt naming the link and must write nothing on either
    // side of it.
    QVERIFY(!s.open(folder));
    QCOMPARE(s.prompter.titles(), QStringList{QStringLiteral(" LINK LEADS OUT OF THE SLIDESHOW !")});
    QVERIFY(s.prompter.messages.first().text.contains(folder + entry));
    QCOMPARE(Folder_Snapshot(outside), outsideBefore);
    QCOMPARE(Folder_Snapshot(folder), before);
    // A dangling target must still be absent afterwards, so the open did not create a file through
    // the link.
    QCOMPARE(QFileInfo::exists(target), !dangling);
}

void TestLossless::failedOpenKeepsTheScriptBackup()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QVERIFY(s.open(folder));
    const QByteArray good = readBytes(folder + QStringLiteral("_jas.js"));
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old")), good);
    // Truncated to zero bytes, the script can no longer be opened.
    QFile(folder + QStringLiteral("_jas.js")).resize(0);
    s.restart();
    QVERIFY(!s.open(folder));
    // The failed open must not move the empty script into the backup, unlike a successful open,
    // which does.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.js_old")), good);
}

void TestLossless::defaultPageKeepsThePageBackup()
{
    Session s;
    SlideshowFixture fixture;
    fixture.title = QStringLiteral("My own title");
    // The extra line makes the open replace the page with the default one, after backing up the
    // user's page.
    fixture.extraPageLine = true; // replaced by the default page at the open
    const QString folder = s.create(fixture);
    const QByteArray own = readBytes(folder + QStringLiteral("_jas.php"));
    QVERIFY(s.open(folder));
    QVERIFY(s.prompter.titles().contains(QStringLiteral(" USING DEFAULT SYSTEM FILES !")));
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.php_old")), own);
    s.restart();
    QVERIFY(s.open(folder));
    // A second open, which finds the default page, must still leave the user's page in the backup.
    QCOMPARE(readBytes(folder + QStringLiteral("_jas.php_old")), own);
}

void TestLossless::styleSheetLineEnds_data()
{
    QTest::addColumn<QString>("lineEnd");
    QTest::newRow("LF") << QStringLiteral("\n");
    QTest::newRow("LF CR") << QStringLiteral("\n\r");
    QTest::newRow("CR") << QStringLiteral("\r");
}

void TestLossless::styleSheetLineEnds()
{
    QFETCH(QString, lineEnd);
    Session s;
    const QString folder = s.create(SlideshowFixture());
    const QString path = folder + QStringLiteral("_layout/jas_1-col.css");
    QString css = TextFile_Decode(readBytes(path));
    // The count of CR LF line ends before the rewrite, which the normalised file must have again.
    const int lines = int(css.count(kCrLf));
    // The user's own colour, same length as the template's.
    QVERIFY(css.contains(QStringLiteral("#505050")));
    // A new colour of the same length keeps the line lengths, so the expected bytes differ from
    // the template's only in the colour.
    css.replace(QStringLiteral("#505050"), QStringLiteral("#123456"));
    // The expected file: the edited style sheet with CR LF line ends, encoded as the program
    // encodes it.
    const QByteArray crlfBytes = TextFile_Encode(css);
    css.replace(kCrLf, lineEnd);
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(TextFile_Encode(css));
    f.close();

    // The first round must turn the foreign line ends into CR LF without reporting a correction;
    // the second checks that a file already in that form stays the same.
    for (int round = 0; round < 2; ++round) {
        s.restart();
        s.prompter.clear();
        QVERIFY(s.open(folder));
        QVERIFY2(!s.prompter.titles().contains(QStringLiteral(" CSS FILES CORRECTED !")),
                 qPrintable(s.prompter.titles().join(u'|')));
        QCOMPARE(s.app->LegendColorHexValue, QStringLiteral("#123456"));
        const QByteArray now = readBytes(path);
        QCOMPARE(int(now.count("\r\n")), lines);
        QCOMPARE(now, crlfBytes);
    }
}

void TestLossless::styleSheetReportsAreTrue()
{
    {
        Session s;
        const QString folder = s.create(SlideshowFixture());
        QVERIFY(QDir(folder + QStringLiteral("_layout")).removeRecursively());
        // The open's result is not checked here; only its reports are. With _layout removed,
        // nothing can be corrected, and only the not-corrected report may appear.
        s.open(folder);
        QVERIFY(!s.prompter.titles().contains(QStringLiteral(" CSS FILES CORRECTED !")));
        QVERIFY(s.prompter.titles().contains(QStringLiteral(" CSS FILES NOT CORRECTED !")));
    }
    {
        Session s;
        const QString folder = s.create(SlideshowFixture());
        QVERIFY(QFile::remove(folder + QStringLiteral("_layout/jas_7-col.css")));
        // A folder with the style sheet's name cannot be written as a file, so that one style
        // sheet stays uncorrected and must be named.
        QVERIFY(QDir().mkpath(folder + QStringLiteral("_layout/jas_7-col.css")));
        s.open(folder);
        QVERIFY(s.prompter.titles().contains(QStringLiteral(" CSS FILES NOT CORRECTED !")));
        // Titles and messages run in parallel, so a title's index gives its message.
        const auto notCorrected =
            s.prompter.messages.at(s.prompter.titles().indexOf(QStringLiteral(" CSS FILES NOT CORRECTED !")));
        QVERIFY(notCorrected.text.contains(QStringLiteral("jas_7-col.css")));
    }
}

void TestLossless::missingStyleSheetLinkIsRepaired()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QString page = TextFile_Decode(readBytes(folder + QStringLiteral("_jas.php")));
    // The page now links a style sheet that does not exist; the open must correct the page back to
    // the 1-column style sheet.
    page.replace(QStringLiteral("_layout/jas_1-col.css"), QStringLiteral("_layout/jas_a-col.css"));
    QVERIFY(TextFile_Write(folder + QStringLiteral("_jas.php"), page.chopped(2)));
    s.prompter.clear();
    QVERIFY(s.open(folder));
    QVERIFY(s.prompter.titles().contains(QStringLiteral(" PHP FILE CORRECTED ! ")));
    const QString saved = TextFile_Decode(readBytes(folder + QStringLiteral("_jas.php")));
    QVERIFY(saved.contains(QStringLiteral("_layout/jas_1-col.css")));
    QVERIFY(!saved.contains(QStringLiteral("jas_a-col.css")));
}

void TestLossless::fileModesAreKept()
{
    Session s;
    const QString folder = s.create(SlideshowFixture());
    QVERIFY(s.open(folder));
    // A first save makes every file exist, so the next save rewrites existing files and writes
    // index.php again.
    QVERIFY(SlideShowProject_Save(*s.app));
    QVERIFY(::chmod(QFile::encodeName(folder + QStringLiteral("index.htm")).constData(), 0660) == 0);
    QVERIFY(::chmod(QFile::encodeName(folder + QStringLiteral("_jas.js")).constData(), 0604) == 0);
    QVERIFY(QFile::remove(folder + QStringLiteral("index.php")));
    // umask 027 applies to files the save creates; it is restored before the check so a failure
    // cannot leave it set for the tests that follow.
    const mode_t old = ::umask(027);
    const bool saved = SlideShowProject_Save(*s.app).ok;
    ::umask(old);
    QVERIFY(saved);
    const auto mode = [&folder](const char* name) {
        // Zero-initialised, so a failed stat gives mode 0 and fails the comparison.
        struct stat st
        {
        };
        ::stat(QFile::encodeName(folder + QLatin1String(name)).constData(), &st);
        return int(st.st_mode & 0777);
    };
    // Rewritten files keep their modes; the new index.php gets 0666 masked by 027, that is 0640.
    QCOMPARE(mode("index.htm"), 0660);
    QCOMPARE(mode("_jas.js"), 0604);
    QCOMPARE(mode("index.php"), 0640);
}

QTEST_GUILESS_MAIN(TestLossless)
#include "tst_lossless.moc"
