// The fast read and write paths must not change a byte of what a save
// writes: the slideshow in tests/savebytes/input, saved by pelmark-cli, gives
// exactly the files in tests/savebytes/expected, which were written by the
// version before the read and write paths were made fast (and written again
// when the page template changed; the input stays a slideshow of that earlier
// version, so its page is brought up to date on the way). Plus the pieces
// that path stands on: the FileInfo date text, the one-pass folder reading
// and the one-step selection.
//
// To write the expected files again with another pelmark-cli (only when the
// output is meant to change):
//   PELMARK_SAVEBYTES_WRITE=/path/to/pelmark-cli build/bin/tst_savebytes

#include "app/appstate.h"
#include "base/listmodel.h"
#include "fakeprompter.h"
#include "platform/folderlisting.h"
#include "platform/textfile.h"
#include "slideshow/save.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSignalSpy>
#include <QTest>
#include <QTimeZone>

#include <ctime>

namespace {

const QString kGolden = QStringLiteral(PELMARK_SOURCE_DIR "/tests/savebytes");

// Modification times of the images (seconds since the epoch, UTC), chosen
// around the daylight saving changes of Europe/Oslo: winter, summer, the last
// second before and the first after the spring change, and the hour the
// autumn change shows twice.
struct Stamp
{
    const char* name;
    qint64 secs;
};
const Stamp kStamps[] = {
    {"winter.jpg", 1705322096},               // 2024-01-15 12:34:56 UTC, 13:34:56 in Oslo
    {"Summer \u00e9t\u00e9.JPG", 1721046896}, // 2024-07-15 12:34:56 UTC, 14:34:56 in Oslo
    {"spring_before.jpg", 1711846799},        // 2024-03-31 00:59:59 UTC, 01:59:59 CET
    {"spring_after.jpg", 1711846800},         // 2024-03-31 01:00:00 UTC, 03:00:00 CEST
    {"autumn_first.gif", 1729989000},         // 2024-10-27 00:30:00 UTC, 02:30:00 CEST
    {"autumn_second.bmp", 1729992600},        // 2024-10-27 01:30:00 UTC, 02:30:00 CET
    {"quotes.jpg", 946684799},                // 1999-12-31 23:59:59 UTC
    {"old.jpg", -14182940},                   // 1969-07-20 20:17:40 UTC, before the epoch
    {"entities.jpg", 1700000000},
    {"slashes.jpg", 1700000000}, // the same second as the one before
    {"not_in_show.jpg", 1700000001},
};

// The legends of the input slideshow, as they stand in _jas.js (inside a
// JavaScript string in double quotes), in the order of the block.
const char* const kInputBlock =
    "[\"winter.jpg\",\"Snow on the fjord.<br><font style='font-size:10px'><i>FileInfo: "
    "</i><b>WINTER.JPG</b><i>, "
    "1/2/24 10:11:12 AM</i></font>\", \"\"],\r\n"
    "[\"Summer \\u00e9t\\u00e9.JPG\",\"Caf\xe9 au bord de l'eau<BR>deuxi\xe8me ligne!\", \"\"],\r\n"
    "[\"spring_before.jpg\",\"  Blanks   inside \t and a TAB  .\", \"\"],\r\n"
    "[\"spring_after.jpg\",\"Bl&aring;b&aelig;r &amp; S&oslash;ndre &copy; 2024 &euro; 5 &#64; "
    "&#322;&oacute;d&#x17A;\", \"\"],\r\n"
    "[\"autumn_first.gif\",\"Line one<br>line two<Br>line three<BR>\", \"\"],\r\n"
    "[\"autumn_second.bmp\",\"This image is NOT included in the Slideshow..!\", \"\"],\r\n"
    "[\"quotes.jpg\",\"She said \\\"hello\\\" and 'goodbye'?\", \"\"],\r\n"
    "[\"old.jpg\",\"\", \"\"],\r\n"
    "['entities.jpg','Single-quoted entry with \\u00e6 and \\x41 and |\xa4| mark', ''],\r\n"
    "[\"slashes.jpg\",\"C:\\\\photos\\\\x and a tab\\there and \\u{1F600} smile\", \"\"],\r\n"
    "[\"gone.jpg\",\"The file of this one was deleted.\", \"\"]";

struct CliRun
{
    int exitCode = -1;
    QString output;
};

CliRun Cli_Save(const QString& program, const QString& folder)
{
    QProcess p;
    p.setProgram(program);
    p.setArguments({QStringLiteral("save"), folder});
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("TZ"), QStringLiteral("Europe/Oslo"));
    environment.insert(QStringLiteral("LC_ALL"), QStringLiteral("en_US.UTF-8"));
    environment.insert(QStringLiteral("LANG"), QStringLiteral("en_US.UTF-8"));
    p.setProcessEnvironment(environment);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start();
    CliRun run;
    if (!p.waitForFinished(120000)) {
        p.kill();
        p.waitForFinished();
        return run;
    }
    run.exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    run.output = QString::fromLocal8Bit(p.readAll());
    return run;
}

bool Folder_Copy(const QString& from, const QString& to)
{
    QDir().mkpath(to);
    for (const QFileInfo& info : QDir(from).entryInfoList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot)) {
        const QString target = to + u'/' + info.fileName();
        if (info.isDir() ? !Folder_Copy(info.filePath(), target) : !QFile::copy(info.filePath(), target))
            return false;
    }
    return true;
}

bool File_SetTime(const QString& path, qint64 secs)
{
    QFile f(path);
    return f.open(QIODevice::ReadWrite) &&
           f.setFileTime(QDateTime::fromSecsSinceEpoch(secs, QTimeZone::utc()),
                         QFileDevice::FileModificationTime);
}

// The files a save writes from what it read (the index pages are copies of
// the templates and the backups copies of the input).
const char* const kCompared[] = {"_jas.js", "_jas.php", "_layout/jas_1-col.css"};

// Restores TZ when a test changed it.
class TimeZoneScope
{
  public:
    explicit TimeZoneScope(const QByteArray& zone)
        : m_had(qEnvironmentVariableIsSet("TZ")), m_old(qgetenv("TZ"))
    {
        qputenv("TZ", zone);
        ::tzset();
    }
    ~TimeZoneScope()
    {
        if (m_had)
            qputenv("TZ", m_old);
        else
            qunsetenv("TZ");
        ::tzset();
    }

  private:
    bool m_had;
    QByteArray m_old;
};

} // namespace

class TestSaveBytes : public QObject
{
    Q_OBJECT

  private slots:
    void saveWritesWhatEarlierVersionsWrote();
    void fileDateTextMatchesTheSlowWay_data();
    void fileDateTextMatchesTheSlowWay();
    void folderListingListsWhatTheFolderViewLists_data();
    void folderListingListsWhatTheFolderViewLists();
    void findFilePrefersTheExactName();
    void savedDatesFollowAFileChangedSinceTheListing();
    void selectionGoesToTheListInOneStep();
    void encodeTakesSurrogatesAsOneCharacter();
};

void TestSaveBytes::saveWritesWhatEarlierVersionsWrote()
{
    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    const QString show = env.websitesFolder() + QStringLiteral("/site/slideshow/show");
    const QString writer = qEnvironmentVariable("PELMARK_SAVEBYTES_WRITE");

    if (!writer.isEmpty()) {
        // The input: a fixture slideshow of one column whose legend block is
        // replaced by the tricky one above.
        SlideshowFixture fixture;
        fixture.images.clear();
        for (const Stamp& s : kStamps)
            fixture.images.append(QString::fromUtf8(s.name));
        fixture.create(show);
        QString js;
        QVERIFY(TextFile_Read(show + QStringLiteral("/_jas.js"), js));
        const qsizetype start = js.indexOf(QStringLiteral("images : [")) + 10;
        const qsizetype end = js.indexOf(QStringLiteral("\r\n]"), start);
        QVERIFY(start > 10 && end > start);
        js.replace(start, end - start, QStringLiteral("\r\n") + QString::fromLatin1(kInputBlock));
        QVERIFY(BinaryFile_Write(show + QStringLiteral("/_jas.js"), TextFile_Encode(js) + "\r\n"));
        QDir(kGolden).removeRecursively();
        QVERIFY(Folder_Copy(show, kGolden + QStringLiteral("/input")));
    } else {
        QVERIFY(Folder_Copy(kGolden + QStringLiteral("/input"), show));
    }
    for (const Stamp& s : kStamps)
        QVERIFY2(File_SetTime(show + u'/' + QString::fromUtf8(s.name), s.secs), s.name);

    const QString program = writer.isEmpty() ? QStringLiteral(PELMARK_BIN_DIR "/pelmark-cli") : writer;
    const CliRun run = Cli_Save(program, show);
    QVERIFY2(run.exitCode == 0, qPrintable(run.output));
    QVERIFY2(run.output.contains(QStringLiteral("Images in the slideshow: 10")), qPrintable(run.output));

    for (const char* name : kCompared) {
        const QString written = show + u'/' + QLatin1String(name);
        const QString expected = kGolden + QStringLiteral("/expected/") + QLatin1String(name);
        if (!writer.isEmpty()) {
            QDir().mkpath(QFileInfo(expected).absolutePath());
            QVERIFY(QFile::copy(written, expected));
            continue;
        }
        const QByteArray got = readBytes(written);
        const QByteArray want = readBytes(expected);
        QVERIFY2(!want.isEmpty(), name);
        if (got != want) {
            qsizetype at = 0;
            while (at < got.size() && at < want.size() && got.at(at) == want.at(at))
                ++at;
            QFAIL(qPrintable(QStringLiteral("%1 differs at byte %2: wrote \"%3\", expected \"%4\"")
                                 .arg(QLatin1String(name))
                                 .arg(at)
                                 .arg(QString::fromLatin1(got.mid(std::max<qsizetype>(0, at - 40), 80)),
                                      QString::fromLatin1(want.mid(std::max<qsizetype>(0, at - 40), 80)))));
        }
    }
    if (!writer.isEmpty())
        QSKIP("expected files written");
}

void TestSaveBytes::fileDateTextMatchesTheSlowWay_data()
{
    QTest::addColumn<QByteArray>("zone");
    QTest::addColumn<qint64>("secs");
    QTest::addColumn<int>("msecs");
    for (const Stamp& s : kStamps)
        QTest::addRow("Oslo %s", s.name) << QByteArray("Europe/Oslo") << s.secs << 0;
    QTest::newRow("Oslo with milliseconds") << QByteArray("Europe/Oslo") << qint64(1721046896) << 999;
    QTest::newRow("New York summer") << QByteArray("America/New_York") << qint64(1721046896) << 0;
    QTest::newRow("New York winter") << QByteArray("America/New_York") << qint64(1705322096) << 0;
    QTest::newRow("Lord Howe half-hour change")
        << QByteArray("Australia/Lord_Howe") << qint64(1712415600) << 0;
    QTest::newRow("UTC") << QByteArray("UTC") << qint64(1705322096) << 0;
    QTest::newRow("the epoch") << QByteArray("Europe/Oslo") << qint64(0) << 0;
}

void TestSaveBytes::fileDateTextMatchesTheSlowWay()
{
    QFETCH(QByteArray, zone);
    QFETCH(qint64, secs);
    QFETCH(int, msecs);
    const TimeZoneScope scope(zone);
    FileDateText dates;
    const QString slow = FileDate_Text(QDateTime::fromMSecsSinceEpoch(secs * 1000 + msecs));
    QCOMPARE(dates.text(secs, msecs), slow);
    // Asked again (the one-entry memory), and after another time.
    QCOMPARE(dates.text(secs, msecs), slow);
    dates.text(secs + 86400 * 180, 0);
    QCOMPARE(dates.text(secs, msecs), slow);
}

void TestSaveBytes::folderListingListsWhatTheFolderViewLists_data()
{
    QTest::addColumn<QString>("pattern");
    QTest::newRow("images") << QStringLiteral("*.jpg;*.gif;*.bmp");
    QTest::newRow("everything") << QStringLiteral("*.*");
    QTest::newRow("question mark") << QStringLiteral("?.jpg");
    QTest::newRow("character class") << QStringLiteral("[ab]*.JPG");
    QTest::newRow("no pattern") << QString();
}

void TestSaveBytes::folderListingListsWhatTheFolderViewLists()
{
    QFETCH(QString, pattern);
    TestEnv env;
    const QString folder = env.makeFolder(QStringLiteral("listing"));
    for (const char* name : {"a.jpg", "B.JPG", "b.jpg", "c.Gif", "d.bmp.txt", ".hidden.jpg", "noextension",
                             "\xc3\xa9t\xc3\xa9.jpg", "x.jpgx", "ab.jpg"})
        env.writeFile(QStringLiteral("listing/") + QString::fromUtf8(name), "x");
    QDir().mkpath(folder + QStringLiteral("/folder.jpg"));
    QVERIFY(QFile::link(folder + QStringLiteral("/a.jpg"), folder + QStringLiteral("/link.jpg")));
    QVERIFY(QFile::link(folder + QStringLiteral("/missing.jpg"), folder + QStringLiteral("/broken.jpg")));

    QDir dir(folder);
    dir.setNameFilters(pattern.split(u';', Qt::SkipEmptyParts));
    dir.setFilter(QDir::Files);
    QStringList expected = dir.entryList();
    std::sort(expected.begin(), expected.end(), [](const QString& a, const QString& b) {
        const int c = a.compare(b, Qt::CaseInsensitive);
        return c != 0 ? c < 0 : a < b;
    });
    const FolderListing listing(folder);
    QVERIFY(listing.isValid());
    QCOMPARE(listing.visibleFiles(pattern), expected);
}

void TestSaveBytes::findFilePrefersTheExactName()
{
    TestEnv env;
    const QString folder = env.makeFolder(QStringLiteral("find"));
    env.writeFile(QStringLiteral("find/Photo.jpg"), "12345");
    env.writeFile(QStringLiteral("find/photo.JPG"), "1");
    QDir().mkpath(folder + QStringLiteral("/dir.jpg"));
    const FolderListing listing(folder);
    QVERIFY(listing.findFile(QStringLiteral("Photo.jpg")));
    QCOMPARE(listing.findFile(QStringLiteral("Photo.jpg"))->size, qint64(5));
    QCOMPARE(listing.findFile(QStringLiteral("photo.JPG"))->size, qint64(1));
    QVERIFY(listing.findFile(QStringLiteral("PHOTO.jpg")));
    QVERIFY(!listing.findFile(QStringLiteral("dir.jpg")));
    QVERIFY(!listing.findFile(QStringLiteral("none.jpg")));
    QVERIFY(!FolderListing(folder + QStringLiteral("/nowhere")).isValid());
}

void TestSaveBytes::savedDatesFollowAFileChangedSinceTheListing()
{
    // In the window the folder is not held: a picture changed by another
    // program after the list was read shows its new date in the next save.
    TestEnv env;
    SlideshowFixture::installTemplates(env.programFolder());
    SlideshowFixture fixture;
    const QString show = fixture.create(env.websitesFolder() + QStringLiteral("/site/slideshow/show"));
    QVERIFY(File_SetTime(show + QStringLiteral("a.jpg"), 1705322096));
    FakePrompter prompter;
    AppState app(prompter);
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(show);
    app.ss.SlideshowFolder = show;
    app.List1.setItems(fixture.images);
    QVERIFY(File_SetTime(show + QStringLiteral("a.jpg"), 1721046896));
    const QString changed = FileDate_Text(QDateTime::fromSecsSinceEpoch(1721046896));
    QVERIFY(LegendBlock_Build(app).contains(changed));
    // Held (a command that reads the folder once), the listing stands.
    app.File1.refresh();
    app.File1.setListingHeld(true);
    app.File1.refresh();
    QVERIFY(File_SetTime(show + QStringLiteral("a.jpg"), 1705322096));
    QVERIFY(LegendBlock_Build(app).contains(changed));
}

void TestSaveBytes::selectionGoesToTheListInOneStep()
{
    ListModel list;
    list.setItems({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c")});
    QSignalSpy changes(&list, &ListModel::selectionChanged);
    list.setSelection({true, false, true});
    QCOMPARE(changes.count(), 1);
    QCOMPARE(list.selectedRows(), (QList<int>{0, 2}));
    list.setSelection({true, false, true});
    QCOMPARE(changes.count(), 1); // nothing changed, nothing said
    list.setSelection({false});
    QCOMPARE(list.selectedCount(), 0);
}

void TestSaveBytes::encodeTakesSurrogatesAsOneCharacter()
{
    QCOMPARE(TextFile_Encode(QStringLiteral("a\U0001F600b")), QByteArray("a&#128512;b"));
    QString lone = QStringLiteral("x");
    lone.append(QChar(0xD800));
    lone.append(u'y');
    QCOMPARE(TextFile_Encode(lone), QByteArray("x&#65533;y"));
    QCOMPARE(TextFile_Encode(QStringLiteral("\u00e9\u20ac\u0142")), QByteArray("\xe9\x80&#322;"));
    QCOMPARE(TextFile_EncodeLine(QStringLiteral("ab")), QByteArray("ab\r\n"));
}

QTEST_GUILESS_MAIN(TestSaveBytes)
#include "tst_savebytes.moc"
