/*
 * Tests uploading a slideshow to a local FTP test server. They cover Slideshow_Upload and its
 * UploadResult counts and summary text, the dry-run Upload_Plan, obsolete-image prompts, location
 * stripping in JPEG metadata, cancels, several parallel connections, publish records and UTF-8
 * names. They also cover the UploadJob thread, the access-password rules and the UploadWindowModel
 * states. Most tests start from UploadSetup: a fixture slideshow under the websites folder at
 * site7/slideshow/summer, a server whose root has an empty slideshow folder, and an UploadJobInput
 * aimed at slideshow/summer/. A full successful run returns 14, the 3 system files plus the 11
 * layout files. Expectations come from the server's files on disk and from its command log, read
 * as "port command" pairs.
 */
#include "app/appstate.h"
#include "app/commands.h"
#include "app/navigation.h"
#include "fakeprompter.h"
#include "ftpserver.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "slideshow/open.h"
#include "slideshowfixture.h"
#include "testenv.h"
#include "upload/ftpdata.h"
#include "upload/jpegmeta.h"
#include "upload/publishrecord.h"
#include "upload/upload.h"
#include "upload/uploadaccess.h"
#include "upload/uploadjob.h"
#include "upload/uploadwindow.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

namespace {

using Answer = Prompter::Answer;
// CR LF is the line separator of the result texts and of the FTP settings file the tests write.
const QString kCrLf = QStringLiteral("\r\n");

// File names in a folder, subfolders left out, sorted so comparisons do not depend on listing
// order.
QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

// Takes the list by value so the caller's list stays in its order.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}

// A slideshow of images, a program folder with index.txt and a server whose
// root holds "slideshow/" (empty): the website's login folder.
struct UploadSetup
{
    TestEnv env;
    // The server serves the "remote" folder of the test environment. Expectations read uploaded
    // files straight from that folder.
    TestFtpServer server{env.makeFolder(QStringLiteral("remote"))};
    QString local;
    UploadJobInput input;

    explicit UploadSetup(const QStringList& images = {QStringLiteral("a.jpg"), QStringLiteral("b.jpg"),
                                                      QStringLiteral("c.jpg")})
    {
        SlideshowFixture fixture;
        fixture.images = images;
        // The slideshow is created under the websites folder at site7/slideshow/summer. The upload
        // window tests rely on that path to find the site7 record and the remote folder
        // slideshow/summer/.
        local = fixture.create(Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow/summer"));
        SlideshowFixture::installTemplates(env.programFolder());
        // Only the parent folder exists on the server. The summer folder is left for the upload to
        // create, which Upload_Plan reports as folderMissing.
        QDir().mkpath(server.root() + QStringLiteral("/slideshow"));
        input.login.server = server.address();
        input.login.user = TestFtpServer::user();
        input.login.password = TestFtpServer::password();
        // FtpTls::Try lets the run go ahead over a plain connection when the server offers no TLS.
        input.login.tls = FtpTls::Try;
        input.remoteFolder = QStringLiteral("slideshow/summer/");
        input.slideshowFolder = local;
        input.cssFolder = env.programFolder() + QStringLiteral("/css");
        // The Java list names the pictures the page uses, and so the pictures the run sends and
        // checks.
        input.javaList = images;
        // No pause between status texts, so runs finish quickly. One cancel test sets a pause on
        // purpose.
        input.pause = 0;
    }
    // The run keeps its publish record where the program keeps it.
    void keepRecord()
    {
        // Without recordPath the run keeps no publish record. Tests that rely on skipping
        // unchanged files or on a previously published folder call this first.
        input.recordPath = PublishRecord::pathFor(env.programFolder(), input.login.server, input.login.user,
                                                  input.remoteFolder);
    }
    // Server-side path inside the target folder. With no argument it is the folder itself, ending
    // in a slash.
    QString remote(const QString& relative = {}) const
    {
        return server.root() + QStringLiteral("/slideshow/summer/") + relative;
    }
};

// The eleven files of the _layout folder that a run sends, in sorted order. A full first run
// counts them as its 11 layout files.
const QStringList kLayoutFiles = {QStringLiteral("background_gradient.jpg"),
                                  QStringLiteral("fonts.css"),
                                  QStringLiteral("ie.css"),
                                  QStringLiteral("index.htm"),
                                  QStringLiteral("jas_1-col.css"),
                                  QStringLiteral("jas_2-col.css"),
                                  QStringLiteral("jas_3-col.css"),
                                  QStringLiteral("jas_4-col.css"),
                                  QStringLiteral("jas_5-col.css"),
                                  QStringLiteral("jas_6-col.css"),
                                  QStringLiteral("jas_7-col.css")};

// A camera photo's metadata: an EXIF block whose first directory names the
// camera and points at a GPS block (latitude reference inline, the latitude's
// three rationals out of line), in either byte order, and an XMP packet with
// the same position as attributes and as an element.
QByteArray Exif_WithGps(bool bigEndian)
{
    // Builds a TIFF-style EXIF body in t, then wraps it as an APP1 segment.
    QByteArray t;
    // Writes a 16-bit value in the chosen byte order. Values above 0xFFFF are not expected here.
    const auto u16 = [&t, bigEndian](quint32 v) {
        if (bigEndian)
            t += char(v >> 8), t += char(v & 0xFF);
        else
            t += char(v & 0xFF), t += char(v >> 8);
    };
    // Writes a 32-bit value as two 16-bit halves, high half first in big-endian order and low half
    // first otherwise.
    const auto u32 = [&u16, bigEndian](quint32 v) {
        if (bigEndian)
            u16(v >> 16), u16(v & 0xFFFF);
        else
            u16(v & 0xFFFF), u16(v >> 16);
    };
    // The byte-order mark is followed by the 16-bit header value and the 32-bit offset of the
    // first directory, 8, the size of this header.
    t += bigEndian ? "MM" : "II";
    u16(42);
    u32(8);
    u16(2);                                                // IFD0 at 8: two entries
    u16(0x010F), u16(2), u32(4), t += "Cam", t += char(0); // Make
    // Offset 38 = 8 header bytes + 2 for the entry count + two 12-byte entries + 4 for the
    // next-directory offset.
    u16(0x8825), u16(4), u32(1), u32(38);                  // GPSInfo -> 38
    u32(0);                                                // no next directory
    u16(2);                                                // GPS directory at 38
    // The reference fits in the entry's four value bytes, so "N" is stored inline and padded with
    // zeros to four bytes.
    u16(1), u16(2), u32(2), t += "N", t += char(0), t += char(0), t += char(0);
    // Three rationals take 24 bytes, too many for the entry, so they sit out of line. Offset 68 =
    // 38 + 2 + two 12-byte entries + 4.
    u16(2), u16(5), u32(3), u32(68); // GPSLatitude -> 68
    u32(0);
    // The three latitude rationals as numerator/denominator pairs. The last pair is the one
    // locationRemovalKeepsThePicture searches for after removal.
    for (const quint32 v : {51u, 1u, 30u, 1u, 1234u, 100u})
        u32(v);
    // The EXIF identifier with its two zero bytes comes before the TIFF data, so all offsets above
    // count from the byte-order mark.
    const QByteArray body = QByteArray("Exif\0\0", 6) + t;
    QByteArray segment("\xFF\xE1", 2);
    // The segment length is big-endian and counts its own two bytes, so it is the body size plus
    // 2.
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    return segment + body;
}

QByteArray Xmp_WithGps()
{
    // An XMP packet that gives the position in both forms: latitude and longitude as attributes,
    // using both quote styles and a line break between attributes, and the altitude as an element.
    // A rating attribute is included that location removal must keep.
    const QByteArray body =
        QByteArray("http://ns.adobe.com/xap/1.0/\0", 29) +
        "<x:xmpmeta xmlns:x=\"adobe:ns:meta/\"><rdf:RDF><rdf:Description exif:GPSLatitude=\"51,30.2N\" "
        "xmp:Rating=\"5\"\n exif:GPSLongitude='0,7.5W'><exif:GPSAltitude>12/1</exif:GPSAltitude>"
        "<exif:GPSVersionID/></rdf:Description></rdf:RDF></x:xmpmeta>";
    QByteArray segment("\xFF\xE1", 2);
    segment += char((body.size() + 2) >> 8);
    segment += char((body.size() + 2) & 0xFF);
    return segment + body;
}

// A real JPEG with that metadata right after its start marker.
QByteArray Jpeg_WithGps(const QString& plainJpeg, bool bigEndian = false)
{
    const QByteArray plain = readBytes(plainJpeg);
    // Puts both metadata segments right after the first two bytes of the file, the JPEG start
    // marker, ahead of the picture's own segments.
    return plain.left(2) + Exif_WithGps(bigEndian) + Xmp_WithGps() + plain.mid(2);
}

// Overwrites a file with bytes. QVERIFY returns from this helper on failure, so the calling test
// goes on and fails at a later check.
void Bytes_Put(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Cancels the run (as the window's Cancel does) once it reports a status.
class CancellingReporter final : public UploadReporter
{
  public:
    // Holds a reference to the run's cancel flag, so the flag must outlive the reporter.
    CancellingReporter(std::atomic<bool>& flag, const QString& at) : m_flag(flag), m_at(at) {}
    // Sets the cancel flag when the run reports the chosen status text, as a user pressing Cancel
    // at that moment would.
    void status(const QString& text) override
    {
        if (text == m_at)
            m_flag = true;
    }
    void progress(int) override {}
    // Every question is answered No, so a cancelled run never confirms a deletion.
    Prompter::Answer ask(Prompter::Icon, Prompter::Buttons, int, const QString&, const QString&) override
    {
        return Prompter::Answer::No;
    }
    void wait(double) override {}

  private:
    std::atomic<bool>& m_flag;
    QString m_at;
};

// Every file below folder, by its path there, with its bytes.
QMap<QString, QByteArray> Tree_Of(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    // Hidden files are included, so two trees match only if every file matches, not only the
    // visible ones.
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        tree.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return tree;
}

// The names of count pictures: p00.jpg, p01.jpg...
QStringList Picture_Names(int count = 12)
{
    QStringList names;
    for (int i = 0; i < count; ++i)
        names << QStringLiteral("p%1.jpg").arg(i, 2, 10, QLatin1Char('0'));
    return names;
}

// Two display copies of each picture, and the copies' script.
void Copies_Make(const QString& local, const QStringList& names)
{
    // Each picture gets a t_ and an m_ copy in _jas_img, so n pictures give 2n copies, plus the
    // script written below.
    QDir().mkpath(local + QStringLiteral("_jas_img"));
    for (const QString& name : names)
        for (const QString& prefix : {QStringLiteral("t_"), QStringLiteral("m_")})
            QFile::copy(local + name, local + QStringLiteral("_jas_img/") + prefix + name);
    // The script file is the extra file in _jas_img: 12 pictures give 24 copies and 1 script, the
    // 25 display copies expected later.
    QFile script(local + QStringLiteral("_jas_img/_jas_img.js"));
    if (script.open(QIODevice::WriteOnly))
        script.write("window.jasCopies = {};\r\n");
}

// The commands pyftpdlib received, in the order it handled them, each with
// the client's port ("51234 STOR /a.jpg").
QStringList Commands_Of(const QString& log)
{
    static const QRegularExpression line(QStringLiteral("127\\.0\\.0\\.1:(\\d+)-\\[[^\\]]*\\] <- (.*)$"));
    QStringList commands;
    for (const QString& text : log.split(u'\n')) {
        // Lines are trimmed before matching because of the $ anchor, so a trailing CR from a CR LF
        // log does not stop a match.
        const QRegularExpressionMatch m = line.match(text.trimmed());
        if (m.hasMatch())
            commands << m.captured(1) + u' ' + m.captured(2);
    }
    return commands;
}

} // namespace

class TestUpload : public QObject
{
    Q_OBJECT

  private slots:
    void firstUploadSendsEverythingIntoTheRightFolders();
    void secondRunSendsNoImage();
    void changedImageIsSentAgain();
    void obsoleteImages_data();
    void obsoleteImages();
    void protectedNamesAreNeverTouched();
    void wrongPasswordIsAFailure();
    void freshSiteGetsEveryLevel();
    void loginFolderIsNeverTheTarget_data();
    void loginFolderIsNeverTheTarget();
    void missingFilesWithholdThePage();
    void pageGoesLastUnderATemporaryName();
    void planEqualsTheRun();
    void locationDataOfOriginals_data();
    void locationDataOfOriginals();
    void locationRemovalKeepsThePicture_data();
    void locationRemovalKeepsThePicture();
    void sameSizeChangeIsSentAgain();
    void linkOutOfTheFolderIsNeverSent();
    void cancelledRunKeepsThePageAndALaterRunCompletes();
    void jobRunsOffTheWindowThreadAndAsksThere();
    void checkConnection();
    void accessPassword_data();
    void accessPassword();
    void wrongPasswordsLockTheRun();
    void passwordBox();
    void settingsWithoutRecordAreRefused();
    void twelfthUploadIsBlockedUntilThirdTick();
    void windowRunsUploadWithControlsDisabled();
    void folderChangeWaitsForTheUpload();
    void secondWebsiteNeverGetsTheFirstsSettings_data();
    void secondWebsiteNeverGetsTheFirstsSettings();
    void remoteFolderIsCheckedBeforeConnecting_data();
    void remoteFolderIsCheckedBeforeConnecting();
    void failedSaveStopsTheUpload_data();
    void failedSaveStopsTheUpload();
    void severalConnectionsSendTheSameSiteAndThePageLast();
    void cancelWithSeveralConnectionsEndsCleanly();
    void unchangedSystemAndLayoutFilesAreNotSentAgain();
    void publishedFolderIsListedWithoutEnteringIt();
    void utf8NamesAreAskedForOnlyWhenANameNeedsThem();
};

void TestUpload::firstUploadSendsEverythingIntoTheRightFolders()
{
    UploadSetup s;
    QVERIFY(s.server.started());
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    // 14 = the 3 system files plus the 11 layout files, the count a complete run returns.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.SystemFiles, 3);
    QCOMPARE(result.LayoutFiles, 11);
    QCOMPARE(result.NewImages, 3);
    // The uploaded-images text is one tab-indented line per picture, each ended by CR LF, in
    // Java-list order.
    QCOMPARE(result.UploadedImages, QStringLiteral("\ta.jpg\r\n\tb.jpg\r\n\tc.jpg\r\n"));
    QVERIFY(result.DeletedImages.isEmpty());
    QVERIFY(result.Failed.isEmpty());
    QVERIFY(p.messages.isEmpty());
    QCOMPARE(filesIn(s.remote()),
             (QStringList{QStringLiteral("_jas.js"), QStringLiteral("_jas.php"), QStringLiteral("a.jpg"),
                          QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("index.htm")}));
    QCOMPARE(filesIn(s.remote(QStringLiteral("_layout"))), kLayoutFiles);
    QCOMPARE(readBytes(s.remote(QStringLiteral("b.jpg"))), readBytes(s.local + QStringLiteral("b.jpg")));
    // The remote index.htm is the program's index.txt template, not a file from the slideshow
    // folder.
    QCOMPARE(readBytes(s.remote(QStringLiteral("index.htm"))),
             readBytes(s.input.cssFolder + QStringLiteral("/index.txt")));
    QCOMPARE(readBytes(s.remote(QStringLiteral("_layout/ie.css"))),
             readBytes(s.local + QStringLiteral("_layout/ie.css")));
    QVERIFY(reporter.statuses.contains(QStringLiteral(" Uploading Image File: b.jpg to website...")));
    // The last status is the closing of the connection, so a run ends its session even after a
    // full success.
    QCOMPARE(reporter.statuses.last(), QStringLiteral(" Closing connection to website..."));
}

void TestUpload::secondRunSendsNoImage()
{
    UploadSetup s;
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    // The second run reuses the first run's result object and must reset it: "None" replaces the
    // list of the first run.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tNone\r\n"));
    QCOMPARE(result.NewImages + result.ChangedImages, 0);
    QVERIFY(p.messages.isEmpty());
    const QString log = s.server.log();
    // a.jpg was stored once over both runs, so the second run compared it against the server and
    // skipped it.
    QCOMPARE(log.count(QStringLiteral("STOR /slideshow/summer/a.jpg")), 1);
}

void TestUpload::changedImageIsSentAgain()
{
    UploadSetup s;
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QFile f(s.local + QStringLiteral("b.jpg"));
    QVERIFY(f.open(QIODevice::Append));
    f.write("edited and saved under the same name");
    f.close();
    // Appending data to b.jpg changes its size, and the run must send it again as changed, not as
    // new.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tb.jpg\r\n"));
    QCOMPARE(result.ChangedImages, 1);
    QCOMPARE(result.NewImages, 0);
    QCOMPARE(readBytes(s.remote(QStringLiteral("b.jpg"))), readBytes(s.local + QStringLiteral("b.jpg")));
    // The summary text reports the change in its "new, changed" counts.
    QVERIFY(UploadResult_Text(result).contains(QStringLiteral("0 new, 1 changed")));
}

void TestUpload::obsoleteImages_data()
{
    QTest::addColumn<QList<Answer>>("answers");
    QTest::addColumn<QStringList>("left");
    QTest::addColumn<QString>("deleted");
    QTest::addColumn<int>("questions");
    const QStringList both{QStringLiteral("old1.jpg"), QStringLiteral("old2.jpg")};
    // Each row gives the queued answers, the obsolete files left on the server, the deleted-images
    // text and the number of boxes shown. No to the first box ends the question there.
    QTest::newRow("no to the list") << QList<Answer>{Answer::No} << both << QString() << 1;
    QTest::newRow("no to the last warning")
        << QList<Answer>{Answer::Yes, Answer::No} << both << QString() << 2;
    QTest::newRow("yes to both") << QList<Answer>{Answer::Yes, Answer::Yes} << QStringList()
                                 << QStringLiteral("\told1.jpg\r\n\told2.jpg\r\n") << 2;
    // With no queued answers, FakePrompter gives the box's default, and the default button set up
    // here is No.
    QTest::newRow("defaults: no") << QList<Answer>{} << both << QString() << 1;
}

void TestUpload::obsoleteImages()
{
    QFETCH(QList<Answer>, answers);
    QFETCH(QStringList, left);
    QFETCH(QString, deleted);
    QFETCH(int, questions);
    UploadSetup s;
    // Creates obsolete pictures and display copies that the slideshow does not name. t_a.jpg is
    // the copy of a picture still in the slideshow and must survive.
    QDir().mkpath(s.remote(QStringLiteral("_jas_img")));
    // Opening a QFile for writing creates an empty file. That is enough for the run to list it on
    // the server.
    for (const QString& name :
         {QStringLiteral("old1.jpg"), QStringLiteral("old2.jpg"), QStringLiteral("_jas_img/t_old1.jpg"),
          QStringLiteral("_jas_img/m_old1.jpg"), QStringLiteral("_jas_img/t_a.jpg")})
        QFile(s.remote(name)).open(QIODevice::WriteOnly);
    FakePrompter p;
    for (Answer a : answers)
        p.answers.enqueue(a);
    PrompterReporter reporter(p);
    UploadResult result;
    // The run returns 14 whatever the answers: declining a deletion does not make the upload fail.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.DeletedImages, deleted);
    QCOMPARE(int(p.messages.size()), questions);
    // One question shows every file that would go, display copies counted.
    QCOMPARE(p.messages[0].title, QStringLiteral(" DELETE OBSOLETE IMAGES ?"));
    // Default button 2 is what a question answered with no queued answer falls back to, and the
    // "defaults: no" row shows it is No.
    QCOMPARE(p.messages[0].defaultButton, 2);
    QVERIFY(p.messages[0].text.contains(QStringLiteral("\told1.jpg\r\n\told2.jpg\r\n")));
    // Only old1 has copies (t_ and m_), so the box counts 2 display copies.
    QVERIFY(p.messages[0].text.contains(QStringLiteral("with their 2 display copies")));
    if (questions > 1)
        QCOMPARE(p.messages[1].title, QStringLiteral("CRITICAL WARNING!"));
    QStringList remaining;
    for (const QString& name : filesIn(s.remote()))
        if (name.startsWith(QStringLiteral("old")))
            remaining << name;
    QCOMPARE(remaining, left);
    // An obsolete picture's display copies go with it; the others stay.
    const QStringList copies = filesIn(s.remote(QStringLiteral("_jas_img")));
    // t_old1.jpg goes exactly when old1.jpg goes.
    QCOMPARE(copies.contains(QStringLiteral("t_old1.jpg")), !left.isEmpty());
    QVERIFY(copies.contains(QStringLiteral("t_a.jpg")));
}

void TestUpload::protectedNamesAreNeverTouched()
{
    UploadSetup s;
    QDir().mkpath(s.remote(QStringLiteral("sub")));
    // Names the run must leave alone: a backup name with _JAS_, an HTML page in capitals, a
    // picture name containing .htm, and a subfolder.
    for (const QString& name :
         {QStringLiteral("old_JAS_backup.jpg"), QStringLiteral("page.HTML"), QStringLiteral("x.htm.jpg")})
        QFile(s.remote(name)).open(QIODevice::WriteOnly);
    FakePrompter p;
    // Six Yes answers are queued, so any question would be confirmed. The checks still expect no
    // box at all and no DELE command.
    for (int i = 0; i < 6; ++i)
        p.answers.enqueue(Answer::Yes);
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY(p.messages.isEmpty());
    QVERIFY(QFile::exists(s.remote(QStringLiteral("old_JAS_backup.jpg"))));
    QVERIFY(QFile::exists(s.remote(QStringLiteral("page.HTML"))));
    QVERIFY(QFile::exists(s.remote(QStringLiteral("x.htm.jpg"))));
    QVERIFY(QFileInfo(s.remote(QStringLiteral("sub"))).isDir());
    QVERIFY(!s.server.log().contains(QStringLiteral("DELE")));
}

void TestUpload::wrongPasswordIsAFailure()
{
    UploadSetup s;
    s.input.login.password = QStringLiteral("wrong");
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    // A login failure returns 0, gives a reason and a final error status, and creates no folder on
    // the server.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 0);
    QVERIFY(!result.Reason.isEmpty());
    QCOMPARE(reporter.lastStatus, QStringLiteral(" An ERROR occurred during uploading..."));
    QVERIFY(!QFileInfo::exists(s.remote()));
}

void TestUpload::freshSiteGetsEveryLevel()
{
    UploadSetup s;
    // A first upload to a new site: neither folder exists yet.
    s.input.remoteFolder = QStringLiteral("nowhere/summer/");
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY(result.PagePublished);
    const QString folder = s.server.root() + QStringLiteral("/nowhere/summer/");
    QVERIFY(QFile::exists(folder + QStringLiteral("_jas.js")));
    QVERIFY(QFile::exists(folder + QStringLiteral("a.jpg")));
    QCOMPARE(filesIn(folder + QStringLiteral("_layout")), kLayoutFiles);
    QCOMPARE(filesIn(s.server.root()), QStringList());
}

void TestUpload::loginFolderIsNeverTheTarget_data()
{
    QTest::addColumn<QString>("folder");
    // Rows of remote folders that resolve to the login folder or that cannot name a folder: empty,
    // root, current folder, a path that climbs above the login folder, and a name with a line
    // break.
    QTest::newRow("empty") << QString();
    QTest::newRow("slash") << QStringLiteral("/");
    QTest::newRow("dot") << QStringLiteral("./");
    QTest::newRow("above") << QStringLiteral("slideshow/../../");
    QTest::newRow("line break") << QStringLiteral("slide\nshow/");
}

void TestUpload::loginFolderIsNeverTheTarget()
{
    QFETCH(QString, folder);
    UploadSetup s;
    s.input.remoteFolder = folder;
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    // Slideshow_Upload and Upload_Plan both refuse these folders, so a plan never promises what a
    // run refuses.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 0);
    QVERIFY(!result.Reason.isEmpty());
    UploadPlan plan;
    QVERIFY(!Upload_Plan(s.input, plan));
    // Nothing reached the server at all: the run stopped before logging in.
    QVERIFY(!s.server.log().contains(QStringLiteral("USER ")));
    QCOMPARE(filesIn(s.server.root()), QStringList());
}

void TestUpload::missingFilesWithholdThePage()
{
    UploadSetup s;
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    const QByteArray oldScript = readBytes(s.remote(QStringLiteral("_jas.js")));
    // The page needs its layout; a picture missing here is one the saved page leaves out.
    s.input.javaList << QStringLiteral("missing.jpg");
    QFile::remove(s.local + QStringLiteral("_layout/fonts.css"));
    QFile f(s.local + QStringLiteral("_jas.js"));
    QVERIFY(f.open(QIODevice::Append));
    f.write("// a newer page\r\n");
    f.close();
    // 11 = 10 layout files plus the folder's index page. The two page files are not counted
    // because they were not published.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 11);
    QCOMPARE(result.LayoutFiles, 10);
    QCOMPARE(result.SystemFiles, 1); // the folder's index page, not the page
    QVERIFY(!result.PagePublished);
    // Each failure is reported as its relative path followed by the reason.
    QCOMPARE(sorted(result.Failed),
             (QStringList{QStringLiteral("_layout/fonts.css: missing from the slideshow folder"),
                          QStringLiteral("missing.jpg: missing from the slideshow folder")}));
    // The server keeps the first run's script, so visitors still see a working older page.
    QCOMPARE(readBytes(s.remote(QStringLiteral("_jas.js"))), oldScript);
    const QString text = UploadResult_Text(result);
    QVERIFY(
        text.startsWith(QStringLiteral("THE PAGE WAS NOT PUBLISHED: 1 file(s) it needs could not be sent")));
    // The failed-transfers heading is followed by a blank line before the list.
    QVERIFY(text.contains(QStringLiteral("FAILED TRANSFERS: ") + kCrLf + kCrLf));
    QVERIFY(text.contains(QStringLiteral("UPLOADED LAYOUT FILES: \t10 files")));
}

void TestUpload::pageGoesLastUnderATemporaryName()
{
    UploadSetup s;
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QStringList commands;
    // Keeps the text after the "<- " arrow of each log line, which is the command itself without
    // the client port.
    for (const QString& line : s.server.log().split(u'\n'))
        if (const qsizetype at = line.indexOf(QLatin1String("<- ")); at >= 0)
            commands << line.mid(at + 3).trimmed();
    const auto indexOf = [&commands](const QString& command) { return commands.indexOf(command); };
    // The page files are stored under the temporary _jas_part_ prefix and only then renamed. The
    // script must come before the php page.
    const qsizetype script = indexOf(QStringLiteral("STOR /slideshow/summer/_jas_part__jas.js"));
    const qsizetype page = indexOf(QStringLiteral("STOR /slideshow/summer/_jas_part__jas.php"));
    QVERIFY2(script > 0 && page > script, qPrintable(commands.join(u'|')));
    // The script's STOR is followed at once by RNFR and RNTO to its real name, so the server never
    // has a half-written _jas.js.
    QCOMPARE(commands.at(script + 1), QStringLiteral("RNFR /slideshow/summer/_jas_part__jas.js"));
    QCOMPARE(commands.at(script + 2), QStringLiteral("RNTO /slideshow/summer/_jas.js"));
    // Everything the page names was there before it.
    for (const QString& needed : {QStringLiteral("STOR /slideshow/summer/c.jpg"),
                                  QStringLiteral("RNTO /slideshow/summer/_layout/jas_7-col.css")})
        QVERIFY2(indexOf(needed) >= 0 && indexOf(needed) < script, qPrintable(needed));
    QCOMPARE(filesIn(s.remote()),
             (QStringList{QStringLiteral("_jas.js"), QStringLiteral("_jas.php"), QStringLiteral("a.jpg"),
                          QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("index.htm")}));
}

void TestUpload::planEqualsTheRun()
{
    UploadSetup s;
    UploadPlan plan;
    QVERIFY(Upload_Plan(s.input, plan));
    // The first plan, before any upload, sees that the remote folder is missing and plans to send
    // every picture.
    QVERIFY(plan.folderMissing);
    QCOMPARE(plan.send, s.input.javaList);
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    // After the first run, three changes are made: gone.jpg is added on the server only, c.jpg
    // grows by one byte, and d.jpg is added locally. never-there.jpg is named in the list but has
    // no file.
    QFile(s.remote(QStringLiteral("gone.jpg"))).open(QIODevice::WriteOnly);
    QFile f(s.local + QStringLiteral("c.jpg"));
    QVERIFY(f.open(QIODevice::Append));
    f.write("x");
    f.close();
    QVERIFY(QFile::copy(s.local + QStringLiteral("a.jpg"), s.local + QStringLiteral("d.jpg")));
    s.input.javaList << QStringLiteral("d.jpg") << QStringLiteral("never-there.jpg");
    const qint64 before = QFileInfo(s.remote(QStringLiteral("c.jpg"))).size();
    QVERIFY(Upload_Plan(s.input, plan));
    QVERIFY(!plan.folderMissing);
    // Each file has exactly one entry: new d.jpg to send, grown c.jpg to replace, gone.jpg to
    // remove. The missing file is refused.
    QCOMPARE(plan.send, QStringList{QStringLiteral("d.jpg")});
    QCOMPARE(plan.replace, QStringList{QStringLiteral("c.jpg")});
    QCOMPARE(plan.remove, QStringList{QStringLiteral("gone.jpg")});
    // What the run cannot send is never planned as sent.
    QCOMPARE(plan.refused, QStringList{QStringLiteral("never-there.jpg: missing from the slideshow folder")});
    // a.jpg and b.jpg are unchanged, the two up-to-date pictures.
    QCOMPARE(plan.upToDate, 2);
    // Planning is a dry run: the server's c.jpg keeps its old size and gone.jpg stays.
    QCOMPARE(QFileInfo(s.remote(QStringLiteral("c.jpg"))).size(), before);
    QVERIFY(QFile::exists(s.remote(QStringLiteral("gone.jpg"))));
    // The run then does what the plan said.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tc.jpg\r\n\td.jpg\r\n"));
    QCOMPARE(result.NewImages, 1);
    QCOMPARE(result.ChangedImages, 1);
    QCOMPARE(result.Refused, plan.refused);
}

void TestUpload::locationDataOfOriginals_data()
{
    QTest::addColumn<QString>("setting");
    QTest::addColumn<bool>("onServer");
    QTest::addColumn<bool>("originalSent");
    // Rows give the originals setting, whether the sent a.jpg keeps its location, and whether it
    // is sent. An empty setting means the default, which strips the location.
    QTest::newRow("default: without location") << QString() << false << true;
    QTest::newRow("as they are") << QStringLiteral("as-is") << true << true;
    // Copies-only with no display copies in the folder still sends the original, and sends it
    // without location.
    QTest::newRow("copies only, no copies here: the original goes")
        << QStringLiteral("copies-only") << false << true;
}

void TestUpload::locationDataOfOriginals()
{
    QFETCH(QString, setting);
    QFETCH(bool, onServer);
    QFETCH(bool, originalSent);
    UploadSetup s;
    // The run needs a publish record so that its second run, below, can tell the stripped photo is
    // unchanged.
    s.input.originals = UploadOriginals_Parse(setting);
    s.keepRecord();
    const QString photo = s.local + QStringLiteral("a.jpg");
    // Puts EXIF and XMP location data into a.jpg itself, in front of its own segments.
    Bytes_Put(photo, Jpeg_WithGps(photo));
    const QByteArray local = readBytes(photo);
    QVERIFY(Jpeg_HasLocation(local));
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(QFile::exists(s.remote(QStringLiteral("a.jpg"))), originalSent);
    const QByteArray sent = readBytes(s.remote(QStringLiteral("a.jpg")));
    QCOMPARE(Jpeg_HasLocation(sent), onServer);
    // LocationRemoved counts the photos whose location was stripped on the way out: one for a.jpg,
    // none when it went as it is.
    QCOMPARE(result.LocationRemoved, onServer ? 0 : 1);
    // The local photo is never touched, and the picture data went as it is.
    QCOMPARE(readBytes(photo), local);
    QCOMPARE(sent.size(), local.size());
    // Jpeg_MetadataLength is the byte count from the start through the metadata. Everything after
    // it, the picture data, must arrive unchanged, and the whole file keeps its size.
    const qsizetype scan = Jpeg_MetadataLength(local);
    QCOMPARE(sent.mid(scan), local.mid(scan));
    // An unchanged photo is never sent twice.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tNone\r\n"));
    QCOMPARE(s.server.log().count(QStringLiteral("STOR /slideshow/summer/a.jpg")), 1);
}

void TestUpload::locationRemovalKeepsThePicture_data()
{
    QTest::addColumn<bool>("bigEndian");
    QTest::newRow("Intel byte order") << false;
    QTest::newRow("Motorola byte order") << true;
}

void TestUpload::locationRemovalKeepsThePicture()
{
    QFETCH(bool, bigEndian);
    TestEnv env;
    SlideshowFixture fixture;
    const QString folder = fixture.create(env.makeFolder(QStringLiteral("show")));
    const QByteArray photo = Jpeg_WithGps(folder + QStringLiteral("a.jpg"), bigEndian);
    QByteArray bytes = photo;
    // Removal works in place and keeps the size, so offsets in the rest of the file stay valid.
    QVERIFY(Jpeg_RemoveLocation(bytes));
    QCOMPARE(bytes.size(), photo.size());
    QVERIFY(!Jpeg_HasLocation(bytes));
    // A second removal finds nothing and returns false, as for a file with no location.
    QVERIFY(!Jpeg_RemoveLocation(bytes)); // nothing left to remove
    // Removal must also drop the GPS text from the XMP packet, while the rating and the camera
    // name stay.
    QVERIFY(!bytes.contains("GPS"));
    QVERIFY(bytes.contains("xmp:Rating=\"5\"")); // the rest of the metadata stays
    QVERIFY(bytes.contains(QByteArray("Cam\0", 4)));
    QVERIFY(
        !bytes.contains(QByteArray::fromHex(bigEndian ? "000004d2" : "d2040000"))); // the seconds' rational
    const qsizetype scan = Jpeg_MetadataLength(photo);
    QVERIFY(scan > 0);
    QCOMPARE(bytes.mid(scan), photo.mid(scan));
    // Damaged or cut metadata is never a crash and never a change outside it.
    for (qsizetype cut = 2; cut < scan; cut += 7) {
        QByteArray part = photo.left(cut);
        (void)Jpeg_RemoveLocation(part);
        QCOMPARE(part.size(), cut);
    }
    // Bytes that do not start like a JPEG are refused even though they contain XMP-style location
    // text.
    QByteArray notJpeg("GIF89a exif:GPSLatitude=\"1\"");
    QVERIFY(!Jpeg_RemoveLocation(notJpeg));
}

void TestUpload::sameSizeChangeIsSentAgain()
{
    UploadSetup s;
    s.keepRecord();
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    // Turned or retouched, the picture keeps its size.
    const QString path = s.local + QStringLiteral("b.jpg");
    QByteArray bytes = readBytes(path);
    // Flipping bits in one byte changes the content but not the size. The test then sets the
    // modification time a minute ahead so the file counts as changed.
    bytes[bytes.size() / 2] = char(bytes[bytes.size() / 2] ^ 0x55);
    Bytes_Put(path, bytes);
    QFile file(path);
    QVERIFY(file.open(QIODevice::ReadWrite));
    // The record notices the change, b.jpg is sent once as changed, and a third run sends nothing.
    QVERIFY(file.setFileTime(QDateTime::currentDateTime().addSecs(60), QFileDevice::FileModificationTime));
    file.close();
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tb.jpg\r\n"));
    QCOMPARE(result.ChangedImages, 1);
    QCOMPARE(readBytes(s.remote(QStringLiteral("b.jpg"))), bytes);
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tNone\r\n"));
}

void TestUpload::linkOutOfTheFolderIsNeverSent()
{
    UploadSetup s;
    // A file outside the slideshow, which two links in the slideshow point at.
    const QString secret = s.env.makeFolder(QStringLiteral("private")) + QStringLiteral("/id_ed25519");
    Bytes_Put(secret, "PRIVATE KEY");
    QDir().mkpath(s.local + QStringLiteral("_jas_img"));
    // Links for one display copy and for one Java-list picture lead outside the folder. m_a.jpg is
    // a real copy and is sent.
    QVERIFY(QFile::link(secret, s.local + QStringLiteral("_jas_img/t_a.jpg")));
    QVERIFY(QFile::copy(s.local + QStringLiteral("a.jpg"), s.local + QStringLiteral("_jas_img/m_a.jpg")));
    QVERIFY(QFile::link(secret, s.local + QStringLiteral("d.jpg")));
    s.input.javaList << QStringLiteral("d.jpg");
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    (void)Slideshow_Upload(s.input, reporter, result);
    // Both links are refused with their relative path and a fixed reason. The return value is
    // ignored because only the refusals and the server's files are checked.
    QCOMPARE(sorted(result.Refused),
             (QStringList{QStringLiteral("_jas_img/t_a.jpg: a link that leads out of the slideshow folder"),
                          QStringLiteral("d.jpg: a link that leads out of the slideshow folder")}));
    QVERIFY(!QFile::exists(s.remote(QStringLiteral("_jas_img/t_a.jpg"))));
    QVERIFY(!QFile::exists(s.remote(QStringLiteral("d.jpg"))));
    QVERIFY(QFile::exists(s.remote(QStringLiteral("_jas_img/m_a.jpg"))));
    // The page would name what is missing: it is not published.
    QVERIFY(!result.PagePublished);
    QVERIFY(!QFile::exists(s.remote(QStringLiteral("_jas.js"))));
    // The log never names t_a.jpg, so the refused copy got no STOR, not even a failed one.
    QVERIFY(!s.server.log().contains(QStringLiteral("t_a.jpg")));
}

void TestUpload::cancelledRunKeepsThePageAndALaterRunCompletes()
{
    UploadSetup s;
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    const QByteArray oldScript = readBytes(s.remote(QStringLiteral("_jas.js")));
    // Three new pictures and a longer script, so this run has both pictures and a page to publish.
    for (const QString& name : {QStringLiteral("d.jpg"), QStringLiteral("e.jpg"), QStringLiteral("f.jpg")}) {
        QVERIFY(QFile::copy(s.local + QStringLiteral("a.jpg"), s.local + name));
        s.input.javaList << name;
    }
    QFile f(s.local + QStringLiteral("_jas.js"));
    QVERIFY(f.open(QIODevice::Append));
    f.write("// names d, e and f\r\n");
    f.close();
    // The flag is shared by s.input.cancel and the reporter. It is set to cancel at the start of
    // e.jpg, so d.jpg goes and e.jpg does not.
    std::atomic<bool> cancel{false};
    s.input.cancel = &cancel;
    CancellingReporter cancelling(cancel, QStringLiteral(" Uploading Image File: e.jpg to website..."));
    (void)Slideshow_Upload(s.input, cancelling, result);
    QVERIFY(result.Cancelled);
    QVERIFY(!result.PagePublished);
    // Sent lists only the files that fully arrived. The server keeps the first run's script, since
    // the page is published only after everything it names.
    QCOMPARE(result.Sent, QStringList{QStringLiteral("d.jpg")});
    QCOMPARE(readBytes(s.remote(QStringLiteral("_jas.js"))), oldScript);
    QVERIFY(!QFile::exists(s.remote(QStringLiteral("e.jpg"))));
    QVERIFY(UploadResult_Text(result).startsWith(QStringLiteral("THE UPLOAD WAS CANCELLED")));
    QVERIFY(UploadResult_Text(result).contains(
        QStringLiteral("Before the cancel, the following operations were performed:")));
    QVERIFY(!UploadResult_Text(result).contains(QStringLiteral("Uploading completed!")));
    // The flag has to be cleared, or the next run would cancel at once.
    cancel = false;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    // The later run sends only e and f, which d's earlier transfer made possible, and then
    // publishes the page.
    QCOMPARE(result.UploadedImages, QStringLiteral("\te.jpg\r\n\tf.jpg\r\n"));
    QCOMPARE(readBytes(s.remote(QStringLiteral("_jas.js"))), readBytes(s.local + QStringLiteral("_jas.js")));
}

void TestUpload::jobRunsOffTheWindowThreadAndAsksThere()
{
    UploadSetup s;
    QDir().mkpath(s.remote());
    QFile(s.remote(QStringLiteral("old.jpg"))).open(QIODevice::WriteOnly);
    FakePrompter p;
    for (int i = 0; i < 2; ++i)
        p.answers.enqueue(Answer::Yes);
    // UploadJob runs the upload on its own thread and sends questions back to the prompter in the
    // window's thread. Two Yes answers confirm the old.jpg deletion.
    UploadJob job(p);
    QSignalSpy finished(&job, &UploadJob::uploadFinished);
    QSignalSpy statuses(&job, &UploadJob::status);
    QVERIFY(job.startUpload(s.input));
    QVERIFY(job.running());
    // A start while a run is going returns false and leaves the first run alone.
    QVERIFY(!job.startUpload(s.input)); // never a second run inside the first
    QVERIFY(finished.wait(60000));
    QVERIFY(!job.running());
    // The finished signal carries the run's return value, then the UploadResult.
    QCOMPARE(finished[0][0].toInt(), 14);
    const auto result = finished[0][1].value<UploadResult>();
    QCOMPARE(result.DeletedImages, QStringLiteral("\told.jpg\r\n"));
    // Two boxes: the deletion question and the critical warning, both answered Yes.
    QCOMPARE(int(p.messages.size()), 2);
    QVERIFY(!statuses.isEmpty());
    QVERIFY(!QFile::exists(s.remote(QStringLiteral("old.jpg"))));
}

void TestUpload::checkConnection()
{
    UploadSetup s;
    FakePrompter p;
    PrompterReporter reporter(p);
    // Internet_CheckConnection logs in with the given login and reports whether it worked through
    // the last status text.
    QVERIFY(Internet_CheckConnection(s.input.login, 0, reporter));
    QCOMPARE(reporter.lastStatus, QStringLiteral(" Internet connection is OK!"));
    FtpLogin wrong = s.input.login;
    wrong.password = QStringLiteral("nope");
    QVERIFY(!Internet_CheckConnection(wrong, 0, reporter));
    QCOMPARE(reporter.lastStatus, QStringLiteral(" No internet connection..."));
}

void TestUpload::accessPassword_data()
{
    QTest::addColumn<QString>("entered");
    QTest::addColumn<bool>("accepted");
    // Rows take parts of the access text. Four consecutive characters are accepted and three are
    // not. The preset text, a lower-case part and an empty entry are refused.
    const QString access = QStringLiteral("//70481935//Kvimbo_tql//");
    QTest::newRow("three consecutive characters") << access.mid(4, 3) << false;
    QTest::newRow("four consecutive characters") << access.mid(4, 4) << true;
    QTest::newRow("the whole string") << access << true;
    QTest::newRow("the preset text") << QStringLiteral("PassWord") << false;
    QTest::newRow("letter case counts") << QStringLiteral("kvimbo") << false;
    QTest::newRow("empty") << QString() << false;
}

void TestUpload::accessPassword()
{
    QFETCH(QString, entered);
    QFETCH(bool, accepted);
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QCOMPARE(UploadAccess_Accepts(UploadAccess_String(app), entered), accepted);
    // UploadAccess_Finish gives the same verdict as UploadAccess_Accepts, records it in
    // UploadPasswordAccepted and counts each refusal in FailedPasswordCount.
    QCOMPARE(UploadAccess_Finish(app, entered), accepted);
    QCOMPARE(app.UploadPasswordAccepted, accepted);
    QCOMPARE(app.FailedPasswordCount, accepted ? 0 : 1);
    // Once accepted, the run skips the check.
    if (accepted)
        QVERIFY(UploadAccess_Finish(app, QStringLiteral("x")));
}

void TestUpload::wrongPasswordsLockTheRun()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    // An access string stored in the settings replaces the default one, so a part of the stored
    // text is accepted.
    app.settings.write(QStringLiteral("UploadAccessString"), QStringLiteral("my own access text"));
    QVERIFY(UploadAccess_Finish(app, QStringLiteral("own access")));
    AppState other(p);
    // Three refused entries on another AppState, each with a WRONG PASSWORD box.
    for (int i = 0; i < 3; ++i)
        QVERIFY(!UploadAccess_Finish(other, QStringLiteral("PassWord")));
    QCOMPARE(p.titles().last(), QStringLiteral(" WRONG PASSWORD !"));
    other.List1.setItems({QStringLiteral("a.jpg")});
    p.clear();
    // Once the run has a Java list, beginning an upload after those failures is refused with the
    // too-many-passwords box.
    QVERIFY(!UploadAccess_Begin(other));
    QCOMPARE(p.titles().last(), QStringLiteral(" TOO MANY INCORRECT PASSWORDS !"));
    AppState empty(p);
    p.clear();
    // An app with no Java list is refused before any password question, with the "not loaded" box
    // only.
    QVERIFY(!UploadAccess_Begin(empty));
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" JavaScript not loaded")});
}

void TestUpload::passwordBox()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    UploadWindowModel m(UploadWindowServices_Of(app));
    // "a", "b", Backspace, "c" leaves two characters, shown as two asterisks.
    m.passwordKey(QStringLiteral("a"));
    m.passwordKey(QStringLiteral("b"));
    m.passwordBackspace();
    m.passwordKey(QStringLiteral("c"));
    QCOMPARE(m.passwordShown(), QStringLiteral("**"));
    // This paste is refused and clears the box. The paste with spaces below is accepted as the
    // same twelve digits.
    QVERIFY(!m.passwordPaste(QStringLiteral("123456789012")));
    QCOMPARE(m.passwordShown(), QString());
    QVERIFY(m.passwordPaste(QStringLiteral("12345 6789 012")));
    QCOMPARE(m.passwordShown(), QStringLiteral("************"));
    // After the paste the box is locked: a typed key changes nothing.
    QVERIFY(m.passwordLocked());
    m.passwordKey(QStringLiteral("x"));
    QCOMPARE(m.passwordShown().size(), 12);
    // The FTP password is remembered only once the access password has been accepted. A later
    // paste then becomes RememberedFtpPassword.
    QVERIFY(app.RememberedFtpPassword.isEmpty()); // not remembered before the access password
    app.UploadPasswordAccepted = true;
    QVERIFY(m.passwordPaste(QStringLiteral("abcdefghijklmn")));
    QCOMPARE(app.RememberedFtpPassword, QStringLiteral("abcdefghijklmn"));
    // An empty paste is accepted and keeps the fourteen characters already in the box.
    QVERIFY(m.passwordPaste(QString()));
    QCOMPARE(m.passwordShown().size(), 14);
}

void TestUpload::settingsWithoutRecordAreRefused()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    QDir().mkpath(FtpData_Folder(app));
    // A settings file whose only record names the site "other", so the slideshow of site7 has no
    // record.
    QVERIFY(TextFile_Write(FtpData_PlainPath(app),
                           QStringLiteral("\\\\\r\nother\r\nwww\r\nftp\r\nuser\r\n\u00a7\u00a7")));
    UploadWindowModel m(UploadWindowServices_Of(app));
    QSignalSpy closing(&m, &UploadWindowModel::closeRequested);
    // Without a site7 record, loading shows "Not available" boxes and the ready text instead of
    // closing the window.
    m.load(Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow"));
    QCOMPARE(closing.size(), 0);
    QCOMPARE(m.box[UploadBox::WebServerIP], QStringLiteral("Not available "));
    QCOMPARE(m.InfoLine.text(), QStringLiteral(" Ready..."));
    p.clear();
    // Checking the connection with those settings shows the settings box and then the upload error
    // box, and Start stays disabled.
    m.checkConnection();
    QCOMPARE(p.titles(),
             (QStringList{QStringLiteral(" INCORRECT SETTINGS!"), QStringLiteral(" UPLOAD ERROR !")}));
    QVERIFY(p.messages[1].text.startsWith(QStringLiteral("Invalid FTP parameters. - Close upload form")));
    QCOMPARE(m.box[UploadBox::WebSiteURL], QStringLiteral("Not available/ "));
    QVERIFY(!m.enabled[UploadButton::StartUploading]);
    // With no settings file at all, loading asks to close the window.
    QFile::remove(FtpData_PlainPath(app));
    m.load(Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow"));
    QCOMPARE(closing.size(), 1);
}

void TestUpload::twelfthUploadIsBlockedUntilThirdTick()
{
    TestEnv env;
    FakePrompter p;
    AppState app(p);
    UploadWindowModel m(UploadWindowServices_Of(app));
    // Ten uploads done. Starting the next one is blocked with a message, a red counter and Timer2
    // running every 60 seconds.
    app.UploadCounter = 11;
    m.enabled[UploadButton::StartUploading] = true;
    m.startUploading();
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" SERVER ACCESS BLOCKED!")});
    QVERIFY(app.UploadBlocked);
    QVERIFY(app.Timer2.active());
    QCOMPARE(app.Timer2.timer().interval(), 60000);
    QCOMPARE(m.counterColor, QStringLiteral("#FF0000"));
    QVERIFY(!m.enabled[UploadButton::StartUploading]);
    QVERIFY(!m.uploading());
    app.Timer2.tick();
    // Each tick adds 17 to the progress bar. The block lasts until the third tick, which resets
    // the counter, stops the timer, enables Start again and sets its colours.
    QCOMPARE(m.progress, 17);
    app.Timer2.tick();
    QCOMPARE(m.progress, 34);
    QVERIFY(app.UploadBlocked);
    app.Timer2.tick();
    QVERIFY(!app.UploadBlocked);
    QCOMPARE(app.UploadCounter, 0);
    QVERIFY(!app.Timer2.active());
    QVERIFY(m.enabled[UploadButton::StartUploading]);
    QCOMPARE(m.startBackColor, QStringLiteral("#D8FAFA"));
    QCOMPARE(m.counterColor, QStringLiteral("#008000"));
    QCOMPARE(m.progress, 0);
}

namespace {

// The program state an upload window starts from: no pause between status
// texts, the FTP settings file of site7 in plain text, the main window in the
// setup's slideshow with its Java list.
bool UploadApp_Prepare(AppState& app, const UploadSetup& s)
{
    // A pause of 0 so the window's runs do not wait between status texts.
    app.settings.write(QStringLiteral("UploadStatusPause"), QStringLiteral("0"));
    QDir().mkpath(FtpData_Folder(app));
    // A single record for site7: its name, site address, the test server's address and user, then
    // the record's closing line. The password is not stored and is typed in each test.
    if (!TextFile_Write(FtpData_PlainPath(app), QStringLiteral("\\\\\r\nsite7\r\nwww.site7.net\r\n") +
                                                    s.server.address() + kCrLf + TestFtpServer::user() +
                                                    kCrLf + QStringLiteral("\u00a7\u00a7")))
        return false;
    // The main window shows the setup's slideshow and its Java list, which the window's upload
    // takes as input.
    app.File1.setPath(s.local);
    app.List1.setItems(s.input.javaList);
    return true;
}

} // namespace

void TestUpload::windowRunsUploadWithControlsDisabled()
{
    UploadSetup s;
    FakePrompter p;
    AppState app(p);
    QVERIFY(UploadApp_Prepare(app, s));
    UploadWindowModel m(UploadWindowServices_Of(app));
    // The window finds the remote folder from where the slideshow sits under the websites folder,
    // and shows it with a trailing space.
    m.load(QDir::cleanPath(s.local));
    QCOMPARE(m.box[UploadBox::WebServerFolder], QStringLiteral("slideshow/summer/ "));
    for (const QChar c : TestFtpServer::password())
        m.passwordKey(QString(c));
    // The check runs in the background: uploading() is true until it ends, and Exit stays disabled
    // meanwhile.
    m.checkConnection();
    QVERIFY(m.uploading());
    QVERIFY(!m.enabled[UploadButton::Exit]);
    QTRY_VERIFY_WITH_TIMEOUT(!m.uploading(), 30000);
    QVERIFY2(m.enabled[UploadButton::StartUploading], qPrintable(p.titles().join(u',')));
    QVERIFY(!m.enabled[UploadButton::EditSettings]);
    // A successful check enables Start. Starting disables every button except Exit, which reads
    // Cancel.
    m.startUploading();
    QVERIFY(m.uploading());
    // Only Exit stays, as Cancel.
    for (int i = 0; i < UploadButton::Count; ++i)
        QCOMPARE(m.enabled[i], i == UploadButton::Exit);
    QCOMPARE(m.exitCaption, QStringLiteral("Cancel"));
    m.startUploading(); // ignored: a second run never starts inside the first
    QTRY_VERIFY_WITH_TIMEOUT(!m.uploading(), 60000);
    QCOMPARE(p.titles(), QStringList{QStringLiteral(" UPLOAD RESULT !")});
    QCOMPARE(m.exitCaption, QStringLiteral("Exit"));
    // A finished run raises the upload counter. The window shows its result box, the completed
    // info text, and Start disabled again.
    QCOMPARE(app.UploadCounter, 1);
    QCOMPARE(m.counter, 1);
    QCOMPARE(m.InfoLine.text(), QStringLiteral(" Upload process completed..."));
    QVERIFY(m.enabled[UploadButton::EditSettings] && m.enabled[UploadButton::CheckConnection]);
    QVERIFY(!m.enabled[UploadButton::StartUploading]);
    QCOMPARE(filesIn(s.remote(QStringLiteral("_layout"))).size(), 11);
    // The password never reached a file, a setting or the server's log in the clear beyond its login.
    QVERIFY(!readBytes(app.settings.fileName()).contains(TestFtpServer::password().toUtf8()));
}

// The files an upload sends must stay what they were until it ends: a folder
// change asked for meanwhile does not happen, the save does not start, and
// both work again once the upload is over.
void TestUpload::folderChangeWaitsForTheUpload()
{
    UploadSetup s;
    FakePrompter p;
    AppState app(p);
    QVERIFY(UploadApp_Prepare(app, s));
    // The parent folder of the slideshow, used as the target of the folder change.
    const QString elsewhere = QDir(s.local).filePath(QStringLiteral(".."));
    UploadWindowModel m(UploadWindowServices_Of(app));
    m.load(QDir::cleanPath(s.local));
    for (const QChar c : TestFtpServer::password())
        m.passwordKey(QString(c));
    m.checkConnection();
    QTRY_VERIFY_WITH_TIMEOUT(!m.uploading(), 30000);
    QVERIFY(!app.fileCommands.busy());
    m.startUploading();
    QVERIFY(m.uploading());
    // While the upload runs, the file commands report busy. That is what holds back the folder
    // change and the save.
    QVERIFY(app.fileCommands.busy());

    // Both ways of changing folder leave File1 where it was and say why in the info line.
    FolderList_Move(app, elsewhere);
    QCOMPARE(QDir::cleanPath(app.File1.path()), QDir::cleanPath(s.local));
    QCOMPARE(app.InfoLine.text(),
             QStringLiteral(" An upload is running: the folder change waits until it has ended..."));
    Folder_Change(app, elsewhere);
    QCOMPARE(QDir::cleanPath(app.File1.path()), QDir::cleanPath(s.local));
    // The save returns false and tells the user it waits for the upload.
    QVERIFY(!SaveCommand_Run(app));
    QCOMPARE(app.InfoLine.text(),
             QStringLiteral(" An upload is running: the save waits until it has ended..."));

    // After the upload has ended, the same folder move goes through.
    QTRY_VERIFY_WITH_TIMEOUT(!m.uploading(), 60000);
    QVERIFY(!app.fileCommands.busy());
    FolderList_Move(app, elsewhere);
    QCOMPARE(QDir::cleanPath(app.File1.path()), QDir::cleanPath(elsewhere));
}

namespace {

// The settings file of the upload setup: one record, for site7.
void Settings_WriteFor(AppState& app, const UploadSetup& s)
{
    QDir().mkpath(FtpData_Folder(app));
    // QVERIFY returns only from this helper on failure. The test goes on and fails at a later
    // check.
    QVERIFY(TextFile_Write(FtpData_PlainPath(app), QStringLiteral("\\\\\r\nsite7\r\nwww.site7.net\r\n") +
                                                       s.server.address() + kCrLf + TestFtpServer::user() +
                                                       kCrLf + QStringLiteral("\u00a7\u00a7")));
}

// Types the server's password one key at a time, as a user would.
void Password_Type(UploadWindowModel& m)
{
    for (const QChar c : TestFtpServer::password())
        m.passwordKey(QString(c));
}

} // namespace

void TestUpload::secondWebsiteNeverGetsTheFirstsSettings_data()
{
    // "W:" puts the second slideshow under the websites folder and "H:" under the home folder. The
    // rest after the two-character prefix is the relative path.
    QTest::addColumn<QString>("second"); // the second slideshow's folder: W: websites folder, H: home
    QTest::newRow("a website without record") << QStringLiteral("W:site8/slideshow/winter");
    QTest::newRow("outside the websites folder") << QStringLiteral("H:shows/site7/slideshow/winter");
    QTest::newRow("the website folder itself") << QStringLiteral("W:site9");
}

void TestUpload::secondWebsiteNeverGetsTheFirstsSettings()
{
    QFETCH(QString, second);
    UploadSetup s;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("UploadStatusPause"), QStringLiteral("0"));
    Settings_WriteFor(app, s);
    app.File1.setPath(s.local);
    app.List1.setItems(s.input.javaList);
    {
        // The first website's upload of the run.
        UploadWindowModel m(UploadWindowServices_Of(app));
        m.load(QDir::cleanPath(s.local));
        Password_Type(m);
        m.checkConnection();
        QTRY_VERIFY_WITH_TIMEOUT(!m.uploading(), 30000);
        QVERIFY2(m.enabled[UploadButton::StartUploading], qPrintable(p.titles().join(u',')));
        m.startUploading();
        QTRY_VERIFY_WITH_TIMEOUT(!m.uploading(), 60000);
        QCOMPARE(p.titles(), QStringList{QStringLiteral(" UPLOAD RESULT !")});
    }
    const QString serverLog = s.server.log();
    QVERIFY(serverLog.contains(QStringLiteral("STOR")));

    // Another slideshow, which the settings file does not name: the window
    // shows "Not available" and refuses, nothing goes to the first site.
    SlideshowFixture fixture;
    // mid(2) drops the "W:" or "H:" prefix, so the fixture lands at the folder the row describes.
    const QString other = fixture.create(
        (second.startsWith(u'W') ? Paths_WebsitesFolder() : QDir::homePath()) + u'/' + second.mid(2));
    app.File1.setPath(other);
    app.List1.setItems(fixture.images);
    p.clear();
    UploadWindowModel m(UploadWindowServices_Of(app));
    QSignalSpy closing(&m, &UploadWindowModel::closeRequested);
    // None of these folders has a record in the site7 settings file, so the window must not reuse
    // the first site's values.
    m.load(QDir::cleanPath(other));
    QCOMPARE(closing.size(), 0);
    QCOMPARE(m.box[UploadBox::WebServerIP], QStringLiteral("Not available "));
    QCOMPARE(m.box[UploadBox::UserName], QStringLiteral("Not available "));
    QCOMPARE(m.box[UploadBox::WebServerFolder], QStringLiteral("Not available "));
    // The folder ID box holds only its trailing space when there is no record.
    QCOMPARE(m.box[UploadBox::FolderID], QStringLiteral(" "));
    Password_Type(m);
    p.clear();
    m.checkConnection();
    QVERIFY(!m.uploading());
    QCOMPARE(p.titles(),
             (QStringList{QStringLiteral(" INCORRECT SETTINGS!"), QStringLiteral(" UPLOAD ERROR !")}));
    QVERIFY(!m.enabled[UploadButton::StartUploading]);
    m.startUploading(); // not enabled: nothing happens
    QVERIFY(!m.uploading());
    // The unchanged log shows that nothing reached the first site's server after the refusal.
    QCOMPARE(s.server.log(), serverLog);
}

void TestUpload::remoteFolderIsCheckedBeforeConnecting_data()
{
    QTest::addColumn<QString>("folder");
    QTest::addColumn<bool>("atStart"); // changed after a good check, refused by Start Uploading
    // Folders the window must refuse: empty, root, current folder, above the login folder, an
    // absolute path with a doubled slash, and a name with a control character. Each is tried once
    // in the box before a check and once in the stored settings after a good check.
    const QStringList folders{QString(),
                              QStringLiteral("/"),
                              QStringLiteral("."),
                              QStringLiteral("../"),
                              QStringLiteral("slideshow/../../"),
                              QStringLiteral("//var/www/"),
                              QStringLiteral("slide\x1bshow/")};
    for (const QString& folder : folders) {
        // Two rows per folder, named by where the folder is checked.
        QTest::addRow("check, \"%s\"", qPrintable(folder)) << folder << false;
        QTest::addRow("start, \"%s\"", qPrintable(folder)) << folder << true;
    }
}

void TestUpload::remoteFolderIsCheckedBeforeConnecting()
{
    QFETCH(QString, folder);
    QFETCH(bool, atStart);
    UploadSetup s;
    FakePrompter p;
    AppState app(p);
    app.settings.write(QStringLiteral("UploadStatusPause"), QStringLiteral("0"));
    Settings_WriteFor(app, s);
    app.File1.setPath(s.local);
    app.List1.setItems(s.input.javaList);
    UploadWindowModel m(UploadWindowServices_Of(app));
    m.load(QDir::cleanPath(s.local));
    Password_Type(m);
    // The start rows pass a good check first and then change the stored folder, so Start Uploading
    // itself must check the folder again.
    if (atStart) {
        m.checkConnection();
        QTRY_VERIFY_WITH_TIMEOUT(!m.uploading(), 30000);
        QVERIFY(m.enabled[UploadButton::StartUploading]);
        app.UploadSettings.WebServerFolder = folder;
    } else {
        // The check rows put the folder in the box before the connection check.
        m.setBox(UploadBox::WebServerFolder, folder);
    }
    const QString serverLog = s.server.log();
    p.clear();
    if (atStart)
        m.startUploading();
    else
        m.checkConnection();
    QVERIFY(!m.uploading());
    QCOMPARE(p.titles(),
             (QStringList{QStringLiteral(" INCORRECT SETTINGS!"), QStringLiteral(" UPLOAD ERROR !")}));
    QVERIFY2(p.messages[0].text.contains(QStringLiteral("Web Server Folder")),
             qPrintable(p.messages[0].text));
    QVERIFY(p.messages[1].text.startsWith(QStringLiteral("Invalid FTP parameters.")));
    QCOMPARE(m.InfoLine.text(), QStringLiteral(" Upload process failed..."));
    QVERIFY(!m.enabled[UploadButton::StartUploading]);
    QVERIFY(m.enabled[UploadButton::CheckConnection] && m.enabled[UploadButton::EditSettings]);
    // Not even a login: the server heard nothing more.
    QCOMPARE(s.server.log(), serverLog);
    QCOMPARE(filesIn(s.server.root()), QStringList());
}

void TestUpload::failedSaveStopsTheUpload_data()
{
    QTest::addColumn<QString>("fault");
    QTest::addColumn<QString>("box");
    QTest::newRow("a template cannot be read")
        << QStringLiteral("template") << QStringLiteral(" SAVE ERROR !");
    QTest::newRow("a system file links out of the slideshow")
        << QStringLiteral("link") << QStringLiteral(" LINK LEADS OUT OF THE SLIDESHOW !");
}

void TestUpload::failedSaveStopsTheUpload()
{
    QFETCH(QString, fault);
    QFETCH(QString, box);
    UploadSetup s;
    FakePrompter p;
    AppState app(p);
    app.ProgramFolder = s.env.programFolder();
    app.File1.setPattern(QStringLiteral("*.jpg;*.gif;*.bmp"));
    app.File1.setPath(s.local);
    // One empty image record, so the project can be opened and saved before the upload.
    app.ImageFileRecords = {ImageFileRecord()};
    // Opens the setup's slideshow as a project and loads its Java list, so UploadAccess_Begin will
    // save it before asking for the password.
    QVERIFY(SlideShowProject_Open(app, app.File1.path()) && JavaFileList_Load(app));
    p.clear();
    if (fault == QLatin1String("template")) {
        // Putting a folder where the index.htm template was makes the template unreadable, so the
        // save fails.
        const QString index = s.env.programFolder() + QStringLiteral("/css/index.htm");
        QVERIFY(QFile::remove(index));
        QVERIFY(QDir().mkpath(index));
    } else {
        // The second fault replaces _jas.php with a link to a file outside the slideshow.
        const QString outside = s.env.writeFile(QStringLiteral("outside/page.php"), "not the slideshow's");
        QVERIFY(QFile::remove(s.local + QStringLiteral("_jas.php")));
        QVERIFY(QFile::link(outside, s.local + QStringLiteral("_jas.php")));
    }
    // The failed save stops the upload before the password window: only the save's box,
    // SlideshowChanged still set, a "not started" note, and no failed password counted.
    QVERIFY(!UploadAccess_Begin(app));
    // The save's own box told why; the upload adds no second one and the
    // password window is not shown.
    QCOMPARE(p.titles(), QStringList{box});
    QVERIFY(app.SlideshowChanged);
    QVERIFY2(app.InfoLine.text().contains(QStringLiteral("The upload was not started")),
             qPrintable(app.InfoLine.text()));
    QCOMPARE(app.FailedPasswordCount, 0);
}

void TestUpload::severalConnectionsSendTheSameSiteAndThePageLast()
{
    // Twelve pictures with display copies, sent over four connections.
    UploadSetup s(Picture_Names());
    Copies_Make(s.local, s.input.javaList);
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    s.input.connections = 4;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY2(result.Failed.isEmpty(), qPrintable(result.Failed.join(u',')));
    QVERIFY(result.PagePublished);
    QCOMPARE(result.NewImages, 12);
    // 12 pictures × 2 copies = 24, plus the _jas_img.js script: 25 display copies.
    QCOMPARE(result.DisplayCopies, 25);
    // The summary lists the pictures in slideshow order, whichever arrived first.
    QVERIFY(result.UploadedImages.startsWith(QStringLiteral("\tp00.jpg\r\n\tp01.jpg\r\n\tp02.jpg\r\n")));
    QVERIFY(result.UploadedImages.endsWith(QStringLiteral("\tp11.jpg\r\n")));
    const QStringList four = Commands_Of(s.server.log());

    // The same slideshow over one connection, to a folder of its own.
    s.input.connections = 1;
    s.input.remoteFolder = QStringLiteral("slideshow/one/");
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    // The second run's commands are the log lines after those of the first run.
    const QStringList one = Commands_Of(s.server.log()).mid(four.size());
    QCOMPARE(Tree_Of(s.remote()), Tree_Of(s.server.root() + QStringLiteral("/slideshow/one/")));
    // 51 files in the tree: 12 pictures, 3 system files, 25 files in _jas_img and 11 layout files.
    // Both uploads must produce the same tree.
    QCOMPARE(Tree_Of(s.remote()).size(), 12 + 3 + 25 + 11);

    // Four logins, one for each connection, and no more: nothing logs in
    // again per file or after a missing folder; one login for one connection.
    const auto logins = [](const QStringList& commands) {
        return int(std::count_if(commands.cbegin(), commands.cend(), [](const QString& c) {
            return c.section(u' ', 1).startsWith(QLatin1String("USER "));
        }));
    };
    QCOMPARE(logins(four), 4);
    QCOMPARE(logins(one), 1);
    // Collects the ports that stored files. At least two show that the pictures were spread over
    // several connections.
    QSet<QString> sending;
    for (const QString& c : four)
        if (c.section(u' ', 1).startsWith(QLatin1String("STOR ")))
            sending.insert(c.section(u' ', 0, 0));
    QVERIFY2(sending.size() >= 2, "the files went over one connection");
    // The page and its script go after everything else has arrived, over one
    // connection, each renamed into place.
    const qsizetype script =
        four.indexOf(QRegularExpression(QStringLiteral(".* STOR /slideshow/summer/_jas_part__jas.js")));
    QVERIFY(script > 0);
    const QString pageLink = four.at(script).section(u' ', 0, 0);
    for (qsizetype i = 0; i < script; ++i)
        QVERIFY2(!four.at(i).contains(QLatin1String("_jas.js")) &&
                     !four.at(i).contains(QLatin1String("_jas.php")),
                 qPrintable(four.at(i)));
    // After the script, the only STOR is the temporary php page. Every STOR and rename goes over
    // the same connection as the script.
    for (qsizetype i = script + 1; i < four.size(); ++i) {
        const QString command = four.at(i).section(u' ', 1);
        QVERIFY2(!command.startsWith(QLatin1String("STOR ")) ||
                     command.contains(QLatin1String("_jas_part__jas.php")),
                 qPrintable(four.at(i)));
        if (command.startsWith(QLatin1String("STOR ")) || command.startsWith(QLatin1String("RN")))
            QCOMPARE(four.at(i).section(u' ', 0, 0), pageLink);
    }
    QVERIFY(four.contains(pageLink + QStringLiteral(" RNTO /slideshow/summer/_jas.js")));
}

void TestUpload::cancelWithSeveralConnectionsEndsCleanly()
{
    UploadSetup s(Picture_Names());
    s.input.connections = 4;
    // Each picture's status stays a moment: the cancel comes while pictures travel.
    s.input.pause = 0.2;
    FakePrompter p;
    UploadJob job(p);
    QSignalSpy finished(&job, &UploadJob::uploadFinished);
    // The cancel is made from the status signal, in the thread that receives the job's signals.
    connect(&job, &UploadJob::status, &job, [&job](const QString& text) {
        if (text == QLatin1String(" Uploading Image File: p05.jpg to website..."))
            job.cancel();
    });
    QVERIFY(job.startUpload(s.input));
    QVERIFY(finished.wait(60000));
    const auto result = finished[0][1].value<UploadResult>();
    QVERIFY(result.Cancelled);
    QVERIFY(!result.PagePublished);
    QVERIFY(UploadResult_Text(result).startsWith(QStringLiteral("THE UPLOAD WAS CANCELLED")));
    QVERIFY(!QFile::exists(s.remote(QStringLiteral("_jas.js"))));
    // The run never reached the last picture, and each file it lists as sent matches the local
    // file byte for byte.
    QVERIFY(!result.Sent.contains(QStringLiteral("p11.jpg")));
    // What the run says it sent arrived whole.
    for (const QString& name : result.Sent)
        QCOMPARE(readBytes(s.remote(name)), readBytes(s.local + name));
    // A later run sends the rest and publishes the page.
    PrompterReporter reporter(p);
    UploadResult again;
    // The later run drops the pause, sends the rest and publishes the page.
    s.input.pause = 0;
    QCOMPARE(Slideshow_Upload(s.input, reporter, again), 14);
    QVERIFY(again.PagePublished);
    for (const QString& name : s.input.javaList)
        QCOMPARE(readBytes(s.remote(name)), readBytes(s.local + name));
}

void TestUpload::unchangedSystemAndLayoutFilesAreNotSentAgain()
{
    UploadSetup s;
    s.input.connections = 4;
    s.keepRecord();
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    // On the first run nothing was up to date yet, and the system count shows with two digits: 03.
    QCOMPARE(result.SystemUpToDate + result.LayoutUpToDate, 0);
    QVERIFY(UploadResult_Text(result).contains(QStringLiteral("UPLOADED SYSTEM FILES: \t03 files\r\n")));

    // Nothing changed: nothing goes, and the page counts as published.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY(result.PagePublished);
    QCOMPARE(result.Sent, QStringList());
    QCOMPARE(result.SystemFiles, 3);
    QCOMPARE(result.SystemUpToDate, 3);
    QCOMPARE(result.LayoutFiles, 11);
    QCOMPARE(result.LayoutUpToDate, 11);
    const QString text = UploadResult_Text(result);
    QVERIFY2(
        text.contains(QStringLiteral("UPLOADED SYSTEM FILES: \t03 files (0 sent, 3 already up to date)\r\n")),
        qPrintable(text));
    QVERIFY(text.contains(
        QStringLiteral("UPLOADED LAYOUT FILES: \t11 files (0 sent, 11 already up to date)\r\n")));
    // The script and ie.css were each stored once over both runs, under their temporary names.
    QCOMPARE(s.server.log().count(QStringLiteral("STOR /slideshow/summer/_jas_part__jas.js")), 1);
    QCOMPARE(s.server.log().count(QStringLiteral("STOR /slideshow/summer/_layout/_jas_part_ie.css")), 1);

    // A style sheet changed without changing its size and the page grew:
    // those two go, the rest stays.
    QByteArray sheet = readBytes(s.local + QStringLiteral("_layout/ie.css"));
    // Changes the first byte of ie.css without changing its size, so only its content tells that
    // it changed.
    sheet[0] = sheet[0] == 'x' ? 'y' : 'x';
    Bytes_Put(s.local + QStringLiteral("_layout/ie.css"), sheet);
    QFile page(s.local + QStringLiteral("_jas.js"));
    QVERIFY(page.open(QIODevice::Append));
    page.write("// one more picture\r\n");
    page.close();
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY(result.PagePublished);
    QCOMPARE(sorted(result.Sent), (QStringList{QStringLiteral("_jas.js"), QStringLiteral("_layout/ie.css")}));
    // Two system files and ten layout files stay up to date. Only the changed sheet and the longer
    // script go.
    QCOMPARE(result.SystemUpToDate, 2);
    QCOMPARE(result.LayoutUpToDate, 10);
    QCOMPARE(readBytes(s.remote(QStringLiteral("_layout/ie.css"))), sheet);
    QCOMPARE(readBytes(s.remote(QStringLiteral("_jas.js"))), readBytes(s.local + QStringLiteral("_jas.js")));
    QVERIFY(UploadResult_Text(result).contains(
        QStringLiteral("UPLOADED LAYOUT FILES: \t11 files (1 sent, 10 already up to date)")));

    // One style sheet removed on the server by hand: it goes again, though
    // the publish record says it was sent.
    QVERIFY(QFile::remove(s.remote(QStringLiteral("_layout/fonts.css"))));
    // The file removed from the server goes again, though the record lists it as sent: the run
    // checks the server's listing, not only the record.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QCOMPARE(result.Sent, QStringList{QStringLiteral("_layout/fonts.css")});
    QCOMPARE(result.LayoutUpToDate, 10);
    QCOMPARE(filesIn(s.remote(QStringLiteral("_layout"))), kLayoutFiles);

    // The page gone from the server, and the layout folder with it: they go again.
    QVERIFY(QFile::remove(s.remote(QStringLiteral("_jas.php"))));
    // With the layout folder gone, all 11 layout files go again. The php page goes again and the
    // other two system files stay up to date.
    QVERIFY(QDir(s.remote(QStringLiteral("_layout"))).removeRecursively());
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY(result.PagePublished);
    QCOMPARE(result.LayoutUpToDate, 0);
    QCOMPARE(result.SystemUpToDate, 2);
    QVERIFY(result.Sent.contains(QStringLiteral("_jas.php")));
    QCOMPARE(filesIn(s.remote(QStringLiteral("_layout"))), kLayoutFiles);
    QCOMPARE(readBytes(s.remote(QStringLiteral("_jas.php"))),
             readBytes(s.local + QStringLiteral("_jas.php")));
}

void TestUpload::publishedFolderIsListedWithoutEnteringIt()
{
    UploadSetup s;
    s.keepRecord();
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    // Number of commands from the first run, used to separate the second run's commands.
    const qsizetype firstRun = Commands_Of(s.server.log()).size();

    // Published before: the folder's listing is the first thing asked after
    // the login, with no change of folder, and nothing goes.
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY(result.PagePublished);
    QCOMPARE(result.Sent, QStringList());
    const QStringList second = Commands_Of(s.server.log()).mid(firstRun);
    QStringList asked;
    for (const QString& command : second)
        asked << command.section(u' ', 1);
    // The listing request is found after the login. The check below makes sure no CWD or MKD came
    // before it.
    const qsizetype listing = asked.indexOf(QStringLiteral("MLSD /slideshow/summer"));
    QVERIFY2(listing > 0, qPrintable(asked.join(u'\n')));
    for (const QString& command : asked.mid(0, listing))
        QVERIFY2(!command.startsWith(QStringLiteral("CWD")) && !command.startsWith(QStringLiteral("MKD")),
                 qPrintable(command));

    // The folder removed on the server by hand, the record still saying it
    // was published: the listing fails, the folder is made again and
    // everything goes.
    QVERIFY(QDir(s.remote()).removeRecursively());
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY(result.PagePublished);
    QVERIFY(result.Failed.isEmpty());
    QCOMPARE(result.NewImages, 3);
    QCOMPARE(filesIn(s.remote()),
             (QStringList{QStringLiteral("_jas.js"), QStringLiteral("_jas.php"), QStringLiteral("a.jpg"),
                          QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("index.htm")}));
    QCOMPARE(filesIn(s.remote(QStringLiteral("_layout"))), kLayoutFiles);
}

void TestUpload::utf8NamesAreAskedForOnlyWhenANameNeedsThem()
{
    // Names in ASCII: the server is never asked for UTF-8 names.
    {
        UploadSetup s;
        FakePrompter p;
        PrompterReporter reporter(p);
        UploadResult result;
        QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
        QVERIFY(!s.server.log().contains(QStringLiteral("OPTS")));
    }
    // A picture named outside ASCII: asked for first, on the connection
    // that sends the picture, which arrives under its name.
    const QString cafe = QStringLiteral("caf\u00e9 cr\u00e8me.jpg");
    UploadSetup s({QStringLiteral("a.jpg"), cafe});
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(s.input, reporter, result), 14);
    QVERIFY(result.Failed.isEmpty());
    QCOMPARE(readBytes(s.remote(cafe)), readBytes(s.local + cafe));
    const QStringList commands = Commands_Of(s.server.log());
    // The last STOR line that ends with the café name. Its port gives the connection that sent the
    // picture.
    qsizetype store = -1;
    for (qsizetype i = 0; i < commands.size(); ++i)
        if (commands[i].endsWith(u'/' + cafe) && commands[i].contains(QStringLiteral(" STOR ")))
            store = i;
    QVERIFY2(store >= 0, qPrintable(commands.join(u'\n')));
    const QString port = commands[store].section(u' ', 0, 0);
    bool asked = false;
    // An OPTS UTF8 ON from that same connection must come before the picture's STOR.
    for (qsizetype i = 0; i < store; ++i)
        asked = asked || commands[i] == port + QStringLiteral(" OPTS UTF8 ON");
    QVERIFY2(asked, qPrintable(commands.join(u'\n')));

    // A name outside ASCII found on the server by a run that sends none:
    // the listing is read again in UTF-8, and the obsolete picture is named
    // as it is (and can be deleted).
    UploadSetup plain;
    QVERIFY(QDir().mkpath(plain.remote()));
    Bytes_Put(plain.remote(cafe), "old");
    FakePrompter asks;
    // Two Yes answers: one for the deletion list and one for the critical warning, so the obsolete
    // picture is deleted.
    asks.answers.enqueue(Answer::Yes);
    asks.answers.enqueue(Answer::Yes);
    PrompterReporter answering(asks);
    QCOMPARE(Slideshow_Upload(plain.input, answering, result), 14);
    QCOMPARE(result.DeletedImages, QStringLiteral("\t") + cafe + QStringLiteral("\r\n"));
    QVERIFY(!QFile::exists(plain.remote(cafe)));
}

QTEST_MAIN(TestUpload)
#include "tst_upload.moc"
