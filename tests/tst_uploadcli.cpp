/*
 * Runs the command-line upload against a local test FTP server and checks its output, exit code,
 * and the files and command log the server keeps. Each test builds a fresh CliSetup first: a
 * temporary environment, a server rooted in its own "remote" folder, installed templates, a
 * slideshow under site7, and an FTP settings record for site7 in the program folder. The upload
 * helper clears any inherited password variable and then supplies the password either through the
 * environment or on standard input. The tests cover a dry run, a password on standard input,
 * removing obsolete images, a wrong password, a site with no record, and a folder name the upload
 * must refuse.
 */
#include "ftpserver.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "processrun.h"
#include "slideshowfixture.h"
#include "testenv.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTest>

namespace {

using Run = ProcessRun;

// pelmark-cli upload in the test's own home and program folder; the
// password arrives as the user chose: environment or standard input.
Run upload(const QStringList& args, const QString& envPassword, const QByteArray& stdinText = {})
{
    ProcessRunOptions options;
    // Cleared first so a password set in the runner's own environment cannot reach the
    // standard-input tests; an empty envPassword leaves the variable unset.
    options.environment.remove(QStringLiteral("PELMARK_FTP_PASSWORD"));
    if (!envPassword.isEmpty())
        options.environment.insert(QStringLiteral("PELMARK_FTP_PASSWORD"), envPassword);
    // Empty by default, so the program sees standard input end at once.
    options.input = stdinText;
    return Cli_Run(QStringList{QStringLiteral("upload")} + args, options);
}

// Members are built in declaration order, so env exists before the server takes its root folder
// from env.makeFolder.
struct CliSetup
{
    TestEnv env;
    TestFtpServer server{env.makeFolder(QStringLiteral("remote"))};
    QString folder;

    CliSetup()
    {
        SlideshowFixture::installTemplates(env.programFolder());
        // The site7 segment of this path ties the slideshow to the settings record written below.
        folder = SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site7/slideshow/show"));
        QDir().mkpath(server.root() + QStringLiteral("/slideshow"));
        // Lines are CRLF-separated and name site7, the test server's address and its user. A
        // failed write is recorded as a test failure and leaves the constructor early.
        QVERIFY(TextFile_Write(env.programFolder() + QStringLiteral("/css/ftp_data.txt"),
                               QStringLiteral("\\\\\r\nsite7\r\nwww.site7.net\r\n") + server.address() +
                                   QStringLiteral("\r\n") + TestFtpServer::user() +
                                   QStringLiteral("\r\n\u00a7\u00a7")));
    }
    QString remote(const QString& name = {}) const
    {
        // With no name this gives the remote show folder itself, with a trailing slash.
        return server.root() + QStringLiteral("/slideshow/show/") + name;
    }
};

} // namespace

class TestUploadCli : public QObject
{
    Q_OBJECT

  private slots:
    void dryRunSendsNothing();
    void uploadWithPasswordFromStandardInput();
    void obsoleteImagesOnlyWithDeleteOption();
    void wrongPasswordFails();
    void noSettingsRecord();
    void unsafeRemoteFolderIsRefused();
};

void TestUploadCli::dryRunSendsNothing()
{
    CliSetup s;
    QVERIFY(s.server.started());
    const Run r = upload({s.folder, QStringLiteral("--dry-run")}, TestFtpServer::password());
    QCOMPARE(r.exitCode, 0);
    QVERIFY2(r.out.contains(QStringLiteral("Images to send (3):\n\ta.jpg\n\tb.jpg\n\tc.jpg\n")),
             qPrintable(r.out + r.err));
    QVERIFY(r.out.contains(QStringLiteral("Dry run: nothing was sent.")));
    // Nothing arrived: the show folder was never created and the server log holds no STOR command.
    QVERIFY(!QFileInfo::exists(s.remote()));
    QVERIFY(!s.server.log().contains(QStringLiteral("STOR")));
}

void TestUploadCli::uploadWithPasswordFromStandardInput()
{
    CliSetup s;
    // No environment password, so the only source is the line on standard input.
    const Run r = upload({s.folder}, QString(), TestFtpServer::password().toUtf8() + "\n");
    QVERIFY2(r.exitCode == 0, qPrintable(r.out + r.err));
    QVERIFY(r.out.contains(QStringLiteral("UPLOADED SYSTEM FILES: \t03 files")));
    QVERIFY(r.out.contains(QStringLiteral("UPLOADED LAYOUT FILES: \t11 files")));
    QVERIFY(QFile::exists(s.remote(QStringLiteral("b.jpg"))));
    // The password must not be echoed on either stream.
    QVERIFY(!r.out.contains(TestFtpServer::password()));
    QVERIFY(!r.err.contains(TestFtpServer::password()));
    // A second dry run lists no images, which shows that the images just sent are recognised as
    // already on the server.
    const Run again = upload({s.folder, QStringLiteral("--dry-run")}, TestFtpServer::password());
    QVERIFY(again.out.contains(QStringLiteral("Images to send (0):")));
}

void TestUploadCli::obsoleteImagesOnlyWithDeleteOption()
{
    CliSetup s;
    QDir().mkpath(s.remote());
    // An empty image on the server that the local slideshow does not have.
    QFile(s.remote(QStringLiteral("old.jpg"))).open(QIODevice::WriteOnly);
    Run r = upload({s.folder}, TestFtpServer::password());
    QCOMPARE(r.exitCode, 0);
    // A plain upload leaves extra remote images in place.
    QVERIFY(QFile::exists(s.remote(QStringLiteral("old.jpg"))));
    r = upload({s.folder, QStringLiteral("--delete-obsolete")}, TestFtpServer::password());
    QCOMPARE(r.exitCode, 0);
    QVERIFY(!QFile::exists(s.remote(QStringLiteral("old.jpg"))));
    // The deleted image is listed on its own tab-indented line.
    QVERIFY(r.out.contains(QStringLiteral("\told.jpg\n")));
}

void TestUploadCli::wrongPasswordFails()
{
    CliSetup s;
    const Run r = upload({s.folder}, QStringLiteral("not the password"));
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(QStringLiteral("Uploading System and/or Image files failed.")));
    // The failure happens before the remote show folder is created.
    QVERIFY(!QFileInfo::exists(s.remote()));
}

void TestUploadCli::noSettingsRecord()
{
    CliSetup s;
    // site8 has no settings record, so the program must stop before connecting.
    const QString other =
        SlideshowFixture().create(s.env.websitesFolder() + QStringLiteral("/site8/slideshow/show"));
    const Run r = upload({other}, TestFtpServer::password());
    QCOMPARE(r.exitCode, 1);
    QVERIFY(r.err.contains(QStringLiteral("no FTP settings record")));
}

void TestUploadCli::unsafeRemoteFolderIsRefused()
{
    CliSetup s;
    QVERIFY(s.server.started());
    // A folder name with a control character would reach the server as part
    // of a command: refused before any connection.
    const QString odd =
        SlideshowFixture().create(s.env.websitesFolder() + QStringLiteral("/site7/slide\x1bshow"));
    // An unchanged log afterwards proves that no command reached the server.
    const QString before = s.server.log();
    const Run r = upload({odd}, TestFtpServer::password());
    QCOMPARE(r.exitCode, 1);
    QVERIFY2(r.err.contains(QStringLiteral("control character")), qPrintable(r.out + r.err));
    // The output shows no sign that the program reached the server.
    QVERIFY(!r.out.contains(QStringLiteral("Server:")));
    QCOMPARE(s.server.log(), before);
}

QTEST_MAIN(TestUploadCli)
#include "tst_uploadcli.moc"
