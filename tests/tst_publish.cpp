// Whole uploads against each of the servers Pelmark meets: pyftpdlib,
// vsftpd and pure-ftpd, started here with their own configuration. A fresh
// site with no folders, a second run that sends nothing again (each server
// names its files its own way), location data that never reaches the server,
// obsolete pictures deleted with their display copies, a changed picture of
// the same size, a server gone just before the page.

#include "app/appstate.h"
#include "fakeprompter.h"
#include "ftpdaemon.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "processrun.h"
#include "slideshowfixture.h"
#include "testenv.h"
#include "upload/ftpdata.h"
#include "upload/ftptrust.h"
#include "upload/jpegmeta.h"
#include "upload/publishrecord.h"
#include "upload/upload.h"
#include "upload/uploadwindow.h"

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QTest>

namespace {

using Answer = Prompter::Answer;

// Builds a JPEG APP1 segment. It is the FF E1 marker followed by a big-endian length that counts
// its own two bytes but not the marker. Example: a 6-byte header and a 92-byte body give 100,
// written 00 64. The length must stay under 65534.
QByteArray App1_Of(const QByteArray& header, const QByteArray& body)
{
    const QByteArray all = header + body;
    QByteArray segment("\xFF\xE1", 2);
    segment += char((all.size() + 2) >> 8);
    segment += char((all.size() + 2) & 0xFF);
    return segment + all;
}

// A photo as phones write it: EXIF (little-endian) with a camera name and a
// GPS block, and the position again in XMP.
QByteArray Photo_WithPosition(const QByteArray& plainJpeg)
{
    const QByteArray tiff =
        QByteArray::fromHex("49492a0008000000"         // II, 42, IFD0 at 8
                            "0200"                     // two entries
                            "0f010200040000004d4e4f00" // Make "MNO"
                            "258804000100000026000000" // GPSInfo -> 38
                            "00000000"                 // no next directory
                            "0200"                     // GPS: two entries
                            "010002000200000053000000" // LatitudeRef "S"
                            "020005000300000044000000" // Latitude -> 68
                            "00000000"
                            "210000000100000012000000010000003930000064000000"); // 33/1 18/1 12345/100
    const QByteArray xmp = "<x:xmpmeta><rdf:RDF><rdf:Description exif:GPSLatitude=\"33,18.1S\" "
                           "exif:GPSLongitude=\"151,12.5E\"/></rdf:RDF></x:xmpmeta>";
    // The first two bytes, the start-of-image marker, stay in front. The EXIF segment and then the
    // XMP segment are put before the rest. The XMP header is 29 bytes including its closing zero
    // byte.
    return plainJpeg.left(2) + App1_Of(QByteArray("Exif\0\0", 6), tiff) +
           App1_Of(QByteArray("http://ns.adobe.com/xap/1.0/\0", 29), xmp) + plainJpeg.mid(2);
}

// Parent folders are made first. A failed open records a test failure but only returns from this
// helper.
void Bytes_Put(const QString& path, const QByteArray& bytes)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    QVERIFY(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QStringList Files_In(const QString& folder)
{
    // Only files, one level deep, sorted.
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

// One site per test, holding its own TestEnv, the local slideshow folder and the upload input that
// make fills in.
struct Site
{
    TestEnv env;
    QString local;
    UploadJobInput input;

    void make(const TestFtpDaemon& server)
    {
        SlideshowFixture fixture;
        // local ends with a slash, since file names are appended to it directly.
        local = fixture.create(env.makeFolder(QStringLiteral("websites/site3/slideshow/summer")));
        SlideshowFixture::installTemplates(env.programFolder());
        // a.jpg is replaced by the same picture carrying a position in both EXIF and XMP.
        Bytes_Put(local + QStringLiteral("a.jpg"),
                  Photo_WithPosition(readBytes(local + QStringLiteral("a.jpg"))));
        // Display copies as a save leaves them.
        for (const QString& name : {QStringLiteral("t_a.jpg"), QStringLiteral("m_a.jpg"),
                                    QStringLiteral("t_b.jpg"), QStringLiteral("m_b.jpg")})
            QVERIFY(
                QFile::copy(local + QStringLiteral("c.jpg"), local + QStringLiteral("_jas_img/") + name) ||
                (QDir().mkpath(local + QStringLiteral("_jas_img")) &&
                 QFile::copy(local + QStringLiteral("c.jpg"), local + QStringLiteral("_jas_img/") + name)));
        // The copies' script is expected on the server, while the .txt manifest must never arrive
        // there.
        Bytes_Put(local + QStringLiteral("_jas_img/_jas_img.js"), "window.jasCopies = {};\r\n");
        Bytes_Put(local + QStringLiteral("_jas_img/_jas_img.txt"), "manifest, never sent\r\n");
        input.login.server = server.address();
        input.login.user = server.user();
        input.login.password = server.password();
        // Plain FTP, with short connect and stall timeouts so a hung server fails the test
        // quickly.
        input.login.tls = FtpTls::Off;
        input.login.connectTimeoutSeconds = 5;
        input.login.stallTimeoutSeconds = 10;
        input.remoteFolder = QStringLiteral("slideshow/summer/");
        input.slideshowFolder = local;
        input.cssFolder = env.programFolder() + QStringLiteral("/css");
        input.javaList = fixture.images;
        // No pause and a single retry keep runs short.
        input.pause = 0;
        input.retries = 1;
        // The publish record is keyed by server, user and remote folder, so a different remote
        // folder gets its own record.
        input.recordPath = PublishRecord::pathFor(env.programFolder(), input.login.server, input.login.user,
                                                  input.remoteFolder);
    }
};

// The upload window's logic for a slideshow of site3 with a settings record
// naming server.
struct WindowSite
{
    TestEnv env;
    FakePrompter prompter;
    AppState app{prompter};
    QString local;

    WindowSite(const QString& address, const QString& user)
    {
        // A zero pause keeps the window's status updates from slowing the test.
        app.settings.write(QStringLiteral("UploadStatusPause"), QStringLiteral("0"));
        QDir().mkpath(FtpData_Folder(app));
        (void)TextFile_Write(FtpData_PlainPath(app), QStringLiteral("\\\\\r\nsite3\r\nwww.site3.net\r\n") +
                                                         address + QStringLiteral("\r\n") + user +
                                                         QStringLiteral("\r\n\u00a7\u00a7"));
        SlideshowFixture::installTemplates(env.programFolder());
        SlideshowFixture fixture;
        local = fixture.create(Paths_WebsitesFolder() + QStringLiteral("/site3/slideshow/show"));
        // The model finds the slideshow through File1's path and List1's items.
        app.File1.setPath(local);
        app.List1.setItems(fixture.images);
    }
};

bool Check_Connection(UploadWindowModel& m, const QString& password)
{
    // The folder set as a property is loaded first, then the password is typed one key at a time.
    // The return value only says the check settled within 30 s, not that it connected.
    m.load(m.property("folder").toString());
    for (const QChar c : password)
        m.passwordKey(QString(c));
    m.checkConnection();
    return QTest::qWaitFor([&m] { return !m.uploading(); }, 30000);
}

// Every file below folder, by its path there, with its bytes.
QMap<QString, QByteArray> Tree_Of(const QString& folder)
{
    QMap<QString, QByteArray> tree;
    QDirIterator it(folder, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // Keyed by relative path, so comparing two maps checks both names and contents.
        tree.insert(QDir(folder).relativeFilePath(path), readBytes(path));
    }
    return tree;
}

// The commands of the control connections in the wire log, in the order
// they reached the server.
QStringList Commands_Of(const QByteArray& wire)
{
    QStringList commands;
    // Lines are split on LF and trimmed, which also drops the CR. The log holds every run against
    // this server, so callers slice off earlier runs.
    for (const QByteArray& line : wire.split('\n'))
        if (!line.trimmed().isEmpty())
            commands << QString::fromUtf8(line.trimmed());
    return commands;
}

int Logins_Of(const QStringList& commands)
{
    // Each login sends one USER command.
    return int(std::count_if(commands.cbegin(), commands.cend(),
                             [](const QString& c) { return c.startsWith(QLatin1String("USER ")); }));
}

} // namespace

class TestPublish final : public QObject
{
    Q_OBJECT

  private slots:
    void everyServer_data();
    void everyServer();
    void serverGoneBeforeThePage_data();
    void serverGoneBeforeThePage();
    void severalConnections_data();
    void severalConnections();
    void certificatesAndTheClearPasswordInTheWindow();
    void certificateTrustedFromTheCommandLine();
};

void TestPublish::everyServer_data()
{
    QTest::addColumn<int>("kind");
    // One row per daemon kind, stored as an int for the data column.
    for (const FtpDaemonKind kind : TestFtpDaemon::kinds())
        QTest::newRow(qPrintable(TestFtpDaemon::nameOf(kind))) << int(kind);
}

void TestPublish::everyServer()
{
    QFETCH(int, kind);
    Site site;
    TestFtpDaemon server(FtpDaemonKind(kind), site.env.makeFolder(QStringLiteral("remote")));
    START_DAEMON(server);
    site.make(server);
    const QString remote = server.root() + QStringLiteral("/slideshow/summer/");
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;

    // A fresh site: not even "slideshow/" exists.
    QCOMPARE(Slideshow_Upload(site.input, reporter, result), 14);
    QVERIFY2(result.Failed.isEmpty(), qPrintable(result.Failed.join(u',')));
    QVERIFY(result.PagePublished);
    QCOMPARE(Files_In(remote),
             (QStringList{QStringLiteral("_jas.js"), QStringLiteral("_jas.php"), QStringLiteral("a.jpg"),
                          QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("index.htm")}));
    // The manifest .txt stays home; the four display copies and their script arrive.
    QCOMPARE(Files_In(remote + QStringLiteral("_jas_img")),
             (QStringList{QStringLiteral("_jas_img.js"), QStringLiteral("m_a.jpg"), QStringLiteral("m_b.jpg"),
                          QStringLiteral("t_a.jpg"), QStringLiteral("t_b.jpg")}));
    QCOMPARE(Files_In(remote + QStringLiteral("_layout")).size(), 11);
    // The position stayed home; the picture went as it is.
    const QByteArray local = readBytes(site.local + QStringLiteral("a.jpg"));
    const QByteArray sent = readBytes(remote + QStringLiteral("a.jpg"));
    QVERIFY(Jpeg_HasLocation(local));
    QVERIFY(!Jpeg_HasLocation(sent));
    QCOMPARE(sent.size(), local.size());
    // The position must be blanked in place. The sent file keeps the local size, and every byte
    // after the metadata is identical.
    QCOMPARE(sent.mid(Jpeg_MetadataLength(local)), local.mid(Jpeg_MetadataLength(local)));

    // Again: the server's names are read as they are, nothing goes twice.
    QCOMPARE(Slideshow_Upload(site.input, reporter, result), 14);
    // The second run sends no picture and only the copies' script. The 3 + 4 up-to-date files are
    // the three pictures and four display copies.
    QCOMPARE(result.UploadedImages, QStringLiteral("\tNone\r\n"));
    QCOMPARE(result.DisplayCopies, 1); // the copies' script only
    QCOMPARE(result.UpToDate, 3 + 4);

    // A picture changed without changing its size, and two obsolete ones
    // with a display copy each.
    QByteArray changed = readBytes(site.local + QStringLiteral("b.jpg"));
    // Flipping the low four bits of one byte near the end changes the content but not the size.
    changed[changed.size() - 10] = char(changed[changed.size() - 10] ^ 0x0F);
    Bytes_Put(site.local + QStringLiteral("b.jpg"), changed);
    QFile touched(site.local + QStringLiteral("b.jpg"));
    QVERIFY(touched.open(QIODevice::ReadWrite));
    // The modification time is pushed two minutes ahead so the file's time differs from the last
    // upload's.
    QVERIFY(
        touched.setFileTime(QDateTime::currentDateTime().addSecs(120), QFileDevice::FileModificationTime));
    touched.close();
    // Planted straight in the server's folder: two obsolete pictures, only old1 with a display
    // copy.
    for (const QString& name :
         {QStringLiteral("old1.jpg"), QStringLiteral("old2.jpg"), QStringLiteral("_jas_img/t_old1.jpg")})
        Bytes_Put(remote + name, "old");
    server.grantAccess();
    // Two Yes answers for the questions this run asks; the first message shown must count one
    // display copy.
    p.answers.enqueue(Answer::Yes);
    p.answers.enqueue(Answer::Yes);
    QCOMPARE(Slideshow_Upload(site.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tb.jpg\r\n"));
    // The changed picture replaces the server's copy even though its size is the same.
    QCOMPARE(readBytes(remote + QStringLiteral("b.jpg")), changed);
    QCOMPARE(result.DeletedImages, QStringLiteral("\told1.jpg\r\n\told2.jpg\r\n"));
    QVERIFY(p.messages.first().text.contains(QStringLiteral("with their 1 display copies")));
    QVERIFY(!QFile::exists(remote + QStringLiteral("old1.jpg")));
    QVERIFY(!QFile::exists(remote + QStringLiteral("_jas_img/t_old1.jpg")));
    QVERIFY(QFile::exists(remote + QStringLiteral("_jas_img/t_a.jpg")));
    // No temporary file is left anywhere.
    for (const QString& folder :
         {remote, remote + QStringLiteral("_jas_img/"), remote + QStringLiteral("_layout/")})
        for (const QString& name : Files_In(folder))
            QVERIFY2(!name.startsWith(QStringLiteral("_jas_part_")), qPrintable(folder + name));
}

void TestPublish::serverGoneBeforeThePage_data()
{
    // The same server rows as everyServer.
    everyServer_data();
}

void TestPublish::serverGoneBeforeThePage()
{
    QFETCH(int, kind);
    Site site;
    TestFtpDaemon server(FtpDaemonKind(kind), site.env.makeFolder(QStringLiteral("remote")));
    START_DAEMON(server);
    site.make(server);
    const QString remote = server.root() + QStringLiteral("/slideshow/summer/");
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(site.input, reporter, result), 14);
    // The script as published by a complete first run.
    const QByteArray published = readBytes(remote + QStringLiteral("_jas.js"));

    // A new page; the server goes away just as it is to travel (pyftpdlib
    // killed in the middle of the script is a test of its own).
    Bytes_Put(site.local + QStringLiteral("_jas.js"),
              readBytes(site.local + QStringLiteral("_jas.js")) + "// new\r\n");
    // A shorter stall timeout makes losing the server end the run sooner.
    site.input.login.stallTimeoutSeconds = 3;
    // A status of " Uploading System Files..." arms the reporter. The next positive progress stops
    // the server once, and the flag is cleared so it isn't stopped again. Every question is
    // answered No and waits return at once.
    struct StopWhenThePageGoes final : UploadReporter
    {
        TestFtpDaemon& server;
        explicit StopWhenThePageGoes(TestFtpDaemon& s) : server(s) {}
        void status(const QString& text) override
        {
            if (text == QLatin1String(" Uploading System Files..."))
                stopping = true;
        }
        void progress(int percent) override
        {
            // After the folder's index page, while the script is under way.
            if (stopping && percent > 0) {
                server.stop();
                stopping = false;
            }
        }
        Prompter::Answer ask(Prompter::Icon, Prompter::Buttons, int, const QString&, const QString&) override
        {
            return Prompter::Answer::No;
        }
        void wait(double) override {}
        bool stopping = false;
    } dying(server);
    QCOMPARE(Slideshow_Upload(site.input, dying, result), 0);
    QVERIFY(!result.PagePublished);
    QVERIFY2(result.Reason.contains(QStringLiteral("connection")), qPrintable(result.Reason));
    // The page visitors get is the old one, whole.
    QCOMPARE(readBytes(remote + QStringLiteral("_jas.js")), published);
}

void TestPublish::severalConnections_data()
{
    everyServer_data();
}

void TestPublish::severalConnections()
{
    QFETCH(int, kind);
    Site site;
    TestFtpDaemon server(FtpDaemonKind(kind), site.env.makeFolder(QStringLiteral("remote")));
    START_DAEMON(server);
    site.make(server);
    // Eight more pictures with c.jpg's bytes, giving the connections more to share.
    for (int i = 0; i < 8; ++i) {
        const QString name = QStringLiteral("more%1.jpg").arg(i);
        QVERIFY(QFile::copy(site.local + QStringLiteral("c.jpg"), site.local + name));
        site.input.javaList << name;
    }
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;

    // One connection to a fresh site: one login, a missing folder or not.
    QCOMPARE(Slideshow_Upload(site.input, reporter, result), 14);
    QVERIFY2(result.Failed.isEmpty(), qPrintable(result.Failed.join(u',')));
    const QStringList one = Commands_Of(server.wireLog());
    QCOMPARE(Logins_Of(one), 1);

    // Four to another fresh folder: the same files, one login each.
    site.input.connections = 4;
    site.input.remoteFolder = QStringLiteral("slideshow/four/");
    site.input.recordPath = PublishRecord::pathFor(site.env.programFolder(), site.input.login.server,
                                                   site.input.login.user, site.input.remoteFolder);
    QCOMPARE(Slideshow_Upload(site.input, reporter, result), 14);
    QVERIFY2(result.Failed.isEmpty(), qPrintable(result.Failed.join(u',')));
    QVERIFY(result.PagePublished);
    // The log still holds the first run's commands, so they are skipped.
    const QStringList four = Commands_Of(server.wireLog()).mid(one.size());
    QCOMPARE(Logins_Of(four), 4);
    const QString summer = server.root() + QStringLiteral("/slideshow/summer/");
    const QString other = server.root() + QStringLiteral("/slideshow/four/");
    QCOMPARE(Tree_Of(other), Tree_Of(summer));
    // That is 30 files: 11 pictures, 3 page files, 5 in _jas_img and 11 in _layout.
    QCOMPARE(Tree_Of(other).size(), 11 + 3 + 5 + 11);
    // The page's script went after every other file had arrived.
    const auto isPage = [](const QString& c) {
        // Page files travel under their _jas_part_ names, so the STOR command names those.
        return c.contains(QLatin1String("_jas_part__jas.js")) ||
               c.contains(QLatin1String("_jas_part__jas.php"));
    };
    // The index of the first STOR of either page file.
    qsizetype page = -1;
    for (qsizetype i = 0; i < four.size(); ++i)
        if (four.at(i).startsWith(QLatin1String("STOR ")) && isPage(four.at(i)) && page < 0)
            page = i;
    // Something was stored before the page, and after it only page files are stored.
    QVERIFY(page > 0);
    for (qsizetype i = page; i < four.size(); ++i)
        QVERIFY2(!four.at(i).startsWith(QLatin1String("STOR ")) || isPage(four.at(i)),
                 qPrintable(four.at(i)));
}

void TestPublish::certificatesAndTheClearPasswordInTheWindow()
{
    TestEnv serverEnv;
    FtpDaemonOptions tls;
    tls.tls = true;
    // vsftpd: Debian's pyftpdlib resets every TLS data connection.
    TestFtpDaemon server(FtpDaemonKind::Vsftpd, serverEnv.makeFolder(QStringLiteral("remote")), tls);
    if (!server.started())
        QSKIP(qPrintable(server.error()));
    const QString fingerprint = FtpDaemon_Fingerprint(server.certificate());
    WindowSite site(server.address(), server.user());
    UploadWindowModel m(UploadWindowServices_Of(site.app));
    // Check_Connection loads whatever folder this property holds.
    m.setProperty("folder", QDir::cleanPath(site.local));

    // A self-signed certificate: refused until the user trusts it by its fingerprint.
    site.prompter.answers.enqueue(Answer::No);
    QVERIFY(Check_Connection(m, server.password()));
    QCOMPARE(site.prompter.titles(),
             (QStringList{QStringLiteral(" UNTRUSTED CERTIFICATE !"),
                          QStringLiteral(" NO SERVER CONNECTION!"), QStringLiteral(" UPLOAD ERROR !")}));
    QVERIFY(site.prompter.messages.first().text.contains(fingerprint));
    QVERIFY(!m.enabled[UploadButton::StartUploading]);
    QVERIFY(!server.wireLog().contains("PASS"));
    site.prompter.messages.clear();
    // The second check answers Yes. Only the trust question appears, uploading is enabled, and the
    // fingerprint is stored under the server address.
    site.prompter.answers.enqueue(Answer::Yes);
    QVERIFY(Check_Connection(m, server.password()));
    QTRY_VERIFY(!m.uploading());
    QVERIFY2(site.prompter.titles() == QStringList{QStringLiteral(" UNTRUSTED CERTIFICATE !")},
             qPrintable(site.prompter.messages.last().text));
    QVERIFY(m.enabled[UploadButton::StartUploading]);
    QCOMPARE(FtpTrust_Fingerprint(site.app.settings, server.address()), fingerprint);
    m.startUploading();
    QTRY_VERIFY_WITH_TIMEOUT(!m.uploading(), 60000);
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
    QVERIFY(!server.wireLog().contains("PASS ")); // inside TLS, never on the wire in clear

    // Another certificate on the same host: refused with a warning.
    FtpDaemonOptions other = tls;
    // A new certificate on the same address.
    other.certificate =
        FtpDaemon_MakeCertificate(serverEnv.makeFolder(QStringLiteral("other")), QStringLiteral("other"));
    QVERIFY(server.restart(other));
    site.prompter.messages.clear();
    site.prompter.answers.enqueue(Answer::No);
    QVERIFY(Check_Connection(m, server.password()));
    QCOMPARE(site.prompter.titles().first(), QStringLiteral(" CERTIFICATE CHANGED !"));
    QVERIFY(!m.enabled[UploadButton::StartUploading]);
    // The refusal keeps the stored fingerprint as it was.
    QCOMPARE(FtpTrust_Fingerprint(site.app.settings, server.address()), fingerprint);

    // The host without encryption now: the password is not sent unless the user says so.
    QVERIFY(server.restart(FtpDaemonOptions()));
    site.prompter.messages.clear();
    site.prompter.answers.enqueue(Answer::No);
    QVERIFY(Check_Connection(m, server.password()));
    QCOMPARE(site.prompter.titles().first(), QStringLiteral(" PASSWORD NOT ENCRYPTED !"));
    QVERIFY(!m.enabled[UploadButton::StartUploading]);
    QVERIFY(!server.wireLog().contains("PASS"));
    site.prompter.messages.clear();
    site.prompter.answers.enqueue(Answer::Yes);
    QVERIFY(Check_Connection(m, server.password()));
    QTRY_VERIFY(!m.uploading());
    QVERIFY(m.enabled[UploadButton::StartUploading]);
    QVERIFY(m.InfoLine.text().contains(QStringLiteral("unencrypted")));
}

void TestPublish::certificateTrustedFromTheCommandLine()
{
    TestEnv env;
    FtpDaemonOptions tls;
    tls.tls = true;
    TestFtpDaemon server(FtpDaemonKind::PureFtpd, env.makeFolder(QStringLiteral("remote")), tls);
    if (!server.started())
        QSKIP(qPrintable(server.error()));
    const QString fingerprint = FtpDaemon_Fingerprint(server.certificate());
    SlideshowFixture::installTemplates(env.programFolder());
    const QString folder =
        SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site3/slideshow/show"));
    // The plain settings file is written straight into the program folder's css.
    QVERIFY(TextFile_Write(env.programFolder() + QStringLiteral("/css/ftp_data.txt"),
                           QStringLiteral("\\\\\r\nsite3\r\nwww.site3.net\r\n") + server.address() +
                               QStringLiteral("\r\n") + server.user() + QStringLiteral("\r\n\u00a7\u00a7")));
    ProcessRunOptions options;
    // The command line takes the password from this environment variable.
    options.environment.insert(QStringLiteral("PELMARK_FTP_PASSWORD"), server.password());
    // The refusal exits with 1 and suggests the --trust-certificate option with this certificate's
    // fingerprint. Nothing is uploaded and no PASS is sent.
    const ProcessRun refused = Cli_Run({QStringLiteral("upload"), folder}, options);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("--trust-certificate=") + fingerprint),
             qPrintable(refused.err));
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
    QVERIFY(!server.wireLog().contains("PASS"));
    // Another fingerprint: its first digit changed, whatever it was.
    const QString other = QString(fingerprint).replace(0, 1, fingerprint.startsWith(u'0') ? u'1' : u'0');
    const ProcessRun wrong =
        Cli_Run({QStringLiteral("upload"), folder, QStringLiteral("--trust-certificate=") + other}, options);
    // A wrong fingerprint is refused the same way.
    QVERIFY2(wrong.exitCode == 1, qPrintable(wrong.out + wrong.err));
    const ProcessRun trusted = Cli_Run(
        {QStringLiteral("upload"), folder, QStringLiteral("--trust-certificate=") + fingerprint}, options);
    // Only the last 600 characters of the error output are shown on failure.
    QVERIFY2(trusted.exitCode == 0, qPrintable(trusted.err.right(600)));
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
    // Remembered: the next run needs no option.
    const ProcessRun again = Cli_Run({QStringLiteral("upload"), folder}, options);
    QVERIFY2(again.exitCode == 0, qPrintable(again.out + again.err));
}

QTEST_GUILESS_MAIN(TestPublish)
#include "tst_publish.moc"
