#include "fakeprompter.h"
#include "ftpserver.h"
#include "platform/imagetypes.h"
#include "platform/paths.h"
#include "platform/textfile.h"
#include "processrun.h"
#include "slideshowfixture.h"
#include "sshdaemon.h"
#include "testenv.h"
#include "upload/ftpclient.h"
#include "upload/sshhosts.h"
#include "upload/upload.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QTest>

#include <chrono>
#include <thread>

namespace {

using Answer = Prompter::Answer;

QStringList filesIn(const QString& folder)
{
    QStringList names = QDir(folder).entryList(QDir::Files);
    names.sort();
    return names;
}

// The names of a result's "\tname\r\n" lines.
QStringList namesOf(const QString& lines)
{
    QStringList names;
    for (const QString& line : lines.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts))
        names << line.trimmed();
    names.removeAll(QStringLiteral("None"));
    return names;
}

// The test's own SSH folder (its home's .ssh) with a key the server takes,
// and an SFTP server that knows the key and that known_hosts knows.
struct SftpSetup
{
    TestEnv env;
    QString sshFolder = env.home() + QStringLiteral("/.ssh");
    QString publicKey = SshTestKey_Make(sshFolder + QStringLiteral("/id_ed25519"));
    TestSshDaemon server{env.makeFolder(QStringLiteral("remote")), {publicKey}};
    FtpLogin login;

    explicit SftpSetup(bool known = true)
    {
        login.server = server.address();
        login.user = TestSshDaemon::user();
        login.sshFolder = sshFolder;
        if (known && server.started())
            QVERIFY(SshKnownHosts_Add(sshFolder, server.knownHostsLine()));
    }
    QString knownHosts() const
    {
        return QString::fromUtf8(readBytes(sshFolder + QStringLiteral("/known_hosts")));
    }
};

// A slideshow to upload, into "slideshow/summer/" below the login folder.
struct SlideshowSetup
{
    QString local;
    UploadJobInput input;

    SlideshowSetup(const TestEnv& env, const FtpLogin& login)
    {
        SlideshowFixture fixture;
        local = fixture.create(Paths_WebsitesFolder() + QStringLiteral("/site7/slideshow/summer"));
        SlideshowFixture::installTemplates(env.programFolder());
        input.login = login;
        input.remoteFolder = QStringLiteral("slideshow/summer/");
        input.slideshowFolder = local;
        input.cssFolder = env.programFolder() + QStringLiteral("/css");
        input.javaList = fixture.images;
        input.pause = 0;
        input.recordPath = env.programFolder() + QStringLiteral("/published/test.txt");
    }
};

bool Bytes_Append(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::Append) && f.write(bytes) == bytes.size();
}

} // namespace

class TestSftp : public QObject
{
    Q_OBJECT

  private slots:
    void initTestCase();
    void serverTextNamesTheProtocol_data();
    void serverTextNamesTheProtocol();
    void fingerprintsAndKnownHosts();
    void keyFilesWithAndWithoutPassphrase();
    void clientOperations();
    void unknownHostKeyIsRefusedUntilAccepted();
    void changedHostKeyIsRefused();
    void wrongPasswordAndWrongKeyAreRefused();
    void keyWithPassphrase();
    void keyFromTheAgent();
    void uploadFirstSecondAndChanged();
    void obsoleteImagesAreDeleted();
    void cancelStopsTheRun();
    void stalledServerTimesOutAndCancelStopsATransfer();
    void planEqualsTheRun_data();
    void planEqualsTheRun();
    void commandLineTrustsAHostKeyOnlyWhenTold();
    void commandLineTakesThePassphraseFromTheEnvironment();
};

void TestSftp::initTestCase()
{
    // The developer's own agent never logs the tests in.
    qunsetenv("SSH_AUTH_SOCK");
}

void TestSftp::serverTextNamesTheProtocol_data()
{
    QTest::addColumn<QString>("server");
    QTest::addColumn<bool>("sftp");
    QTest::addColumn<QString>("host");
    QTest::addColumn<int>("port");
    QTest::newRow("plain host") << "ftp.site7.net" << false << "ftp.site7.net" << 21;
    QTest::newRow("plain host and port") << "ftp.site7.net:2121" << false << "ftp.site7.net" << 2121;
    QTest::newRow("ftp") << "ftp://ftp.site7.net" << false << "ftp.site7.net" << 21;
    QTest::newRow("ftps") << "ftps://ftp.site7.net:990/" << false << "ftp.site7.net" << 990;
    QTest::newRow("sftp") << "sftp://site7.net" << true << "site7.net" << 22;
    QTest::newRow("sftp, port") << " SFTP://site7.net:2222/ " << true << "site7.net" << 2222;
    QTest::newRow("sftp, v6") << "sftp://[::1]:2222" << true << "[::1]" << 2222;
}

void TestSftp::serverTextNamesTheProtocol()
{
    QFETCH(QString, server);
    QFETCH(bool, sftp);
    QFETCH(QString, host);
    QFETCH(int, port);
    QCOMPARE(FtpServer_Protocol(server) == FtpProtocol::Sftp, sftp);
    QString h;
    int p = 0;
    FtpServer_Split(server, h, p);
    QCOMPARE(h, host);
    QCOMPARE(p, port);
}

void TestSftp::fingerprintsAndKnownHosts()
{
    TestEnv env;
    const QString pub = SshTestKey_Make(env.root() + QStringLiteral("/k"));
    QVERIFY(!pub.isEmpty());
    const QByteArray key = QByteArray::fromBase64(pub.section(u' ', 1, 1).toLatin1());
    // The same fingerprint as OpenSSH shows.
    QProcess keygen;
    keygen.start(QStringLiteral("ssh-keygen"),
                 {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"), QStringLiteral("-f"),
                  env.root() + QStringLiteral("/k.pub")});
    QVERIFY(keygen.waitForFinished());
    const QString shown = QString::fromUtf8(keygen.readAllStandardOutput()).section(u' ', 1, 1);
    QCOMPARE(SshFingerprint_Of(key), shown);
    QCOMPARE(SshFingerprint_Normal(shown.mid(7)), shown);
    QCOMPARE(SshFingerprint_Normal(QStringLiteral(" ") + shown + QStringLiteral(" ")), shown);
    QVERIFY(SshFingerprint_Normal(shown.left(20)).isEmpty());
    QVERIFY(SshFingerprint_Normal(QStringLiteral("AB:CD")).isEmpty());
    QCOMPARE(SshKey_Type(key), QStringLiteral("ssh-ed25519"));
    QVERIFY(SshKey_Type(QByteArray("\xff\xff\xff\xff", 4)).isEmpty());

    QCOMPARE(SshKnownHosts_Line(QStringLiteral("site7.net"), 22, key),
             QStringLiteral("site7.net ") + pub.section(u' ', 0, 1));
    QCOMPARE(SshKnownHosts_Line(QStringLiteral("127.0.0.1"), 2222, key).section(u' ', 0, 0),
             QStringLiteral("[127.0.0.1]:2222"));
    // A host text never brings blanks, patterns or more hosts into the file.
    for (const char* bad : {"a b", "a,b", "*", "a\nb", ""})
        QVERIFY2(SshKnownHosts_Line(QString::fromLatin1(bad), 22, key).isEmpty(), bad);

    // Added lines go after what is there, which stays as it was.
    const QString folder = env.root() + QStringLiteral("/ssh");
    QVERIFY(SshKnownHosts_Add(folder, QStringLiteral("one ssh-ed25519 AAAA")));
    QCOMPARE(QFile::permissions(folder + QStringLiteral("/known_hosts")) & 0x0077,
             QFileDevice::Permissions());
    QVERIFY(Bytes_Append(folder + QStringLiteral("/known_hosts"), "# kept, no line end"));
    QVERIFY(SshKnownHosts_Add(folder, QStringLiteral("two ssh-ed25519 BBBB")));
    QCOMPARE(readBytes(folder + QStringLiteral("/known_hosts")),
             QByteArray("one ssh-ed25519 AAAA\n# kept, no line end\ntwo ssh-ed25519 BBBB\n"));
    QVERIFY(!SshKnownHosts_Add(folder, QStringLiteral("three\nfour")));
}

void TestSftp::keyFilesWithAndWithoutPassphrase()
{
    TestEnv env;
    const QString folder = env.root() + QStringLiteral("/ssh");
    bool encrypted = true;
    QVERIFY(SshKey_Find(folder, &encrypted).isEmpty());
    QVERIFY(!SshTestKey_Make(folder + QStringLiteral("/id_rsa"), QStringLiteral("pass phrase")).isEmpty());
    QCOMPARE(SshKey_Find(folder, &encrypted), folder + QStringLiteral("/id_rsa"));
    QVERIFY(encrypted);
    // id_ed25519 comes first.
    QVERIFY(!SshTestKey_Make(folder + QStringLiteral("/id_ed25519")).isEmpty());
    QCOMPARE(SshKey_Find(folder, &encrypted), folder + QStringLiteral("/id_ed25519"));
    QVERIFY(!encrypted);
    QVERIFY(SshKey_IsEncrypted("-----BEGIN RSA PRIVATE KEY-----\nProc-Type: 4,ENCRYPTED\n"));
    QVERIFY(!SshKey_IsEncrypted(
        "-----BEGIN OPENSSH PRIVATE KEY-----\nbroken\n-----END OPENSSH PRIVATE KEY-----\n"));
}

void TestSftp::clientOperations()
{
    SftpSetup s;
    START_SSHD(s.server);
    FtpClient ftp(s.login);
    const FtpResult login = ftp.login();
    QVERIFY2(login, qPrintable(login.error + s.server.log()));
    QCOMPARE(ftp.loginFolder(), s.server.root());
    QVERIFY(!ftp.passwordSentInClear());
    // Every level is made; names with blanks and quotes stay whole.
    const QString folder = QStringLiteral("site \"7\"/it's here/");
    QVERIFY(!ftp.changeFolder(folder));
    QVERIFY(ftp.makeFolderPath(folder));
    QCOMPARE(ftp.currentFolder(), folder);
    QVERIFY(QFileInfo(s.server.root() + QStringLiteral("/site \"7\"/it's here")).isDir());
    QByteArray bytes(70000, 'x');
    QBuffer source(&bytes);
    QVERIFY(source.open(QIODevice::ReadOnly));
    QVERIFY(ftp.storeData(source, bytes.size(), QStringLiteral("a b.jpg")));
    QCOMPARE(readBytes(s.server.root() + QStringLiteral("/site \"7\"/it's here/a b.jpg")), bytes);
    QByteArray other("other");
    QBuffer second(&other);
    QVERIFY(second.open(QIODevice::ReadOnly));
    QVERIFY(ftp.storeData(second, other.size(), QStringLiteral("_jas_part_a b.jpg")));
    // A rename replaces the file there.
    QVERIFY(ftp.rename(QStringLiteral("_jas_part_a b.jpg"), QStringLiteral("a b.jpg")));
    QCOMPARE(readBytes(s.server.root() + QStringLiteral("/site \"7\"/it's here/a b.jpg")), other);
    // A rename of a file that is not there leaves the target alone.
    QVERIFY(!ftp.rename(QStringLiteral("nothing.jpg"), QStringLiteral("a b.jpg")));
    QCOMPARE(readBytes(s.server.root() + QStringLiteral("/site \"7\"/it's here/a b.jpg")), other);
    QList<FtpEntry> entries;
    QVERIFY(ftp.list(entries));
    QCOMPARE(entries.size(), 1);
    QCOMPARE(entries[0].name, QStringLiteral("a b.jpg"));
    QCOMPARE(entries[0].size, qint64(other.size()));
    QVERIFY(ftp.changeFolder(QString()));
    QVERIFY(ftp.list(entries));
    QCOMPARE(entries.size(), 1);
    QVERIFY(entries[0].isFolder);
    QVERIFY(ftp.changeFolder(folder));
    QCOMPARE(ftp.sizeOf(QStringLiteral("a b.jpg")), qint64(other.size()));
    QVERIFY(ftp.remove(QStringLiteral("a b.jpg")));
    QVERIFY(!ftp.remove(QStringLiteral("a b.jpg")));
    QVERIFY(filesIn(s.server.root() + QStringLiteral("/site \"7\"/it's here")).isEmpty());
    // Unsafe names never reach the server.
    QVERIFY(!ftp.storeData(source, 1, QStringLiteral("../x")));
    QVERIFY(!ftp.makeFolderPath(QStringLiteral("a/../../b/")));
    // A set cancel flag stops every call.
    std::atomic<bool> cancel{true};
    ftp.setCancelFlag(&cancel);
    QVERIFY(ftp.list(entries).cancelled);
}

void TestSftp::unknownHostKeyIsRefusedUntilAccepted()
{
    SftpSetup s(false);
    START_SSHD(s.server);
    s.login.password = QStringLiteral("never sent");
    FtpClient ftp(s.login);
    const FtpResult refused = ftp.login();
    QVERIFY(!refused);
    QVERIFY(refused.hostKeyUnknown);
    QVERIFY(!refused.hostKeyChanged);
    QCOMPARE(refused.hostKeyFingerprint, s.server.fingerprint());
    QVERIFY(refused.error.contains(s.server.fingerprint()));
    QCOMPARE(refused.hostKeyLine, s.server.knownHostsLine());
    // Nothing was tried: no password, no key.
    QVERIFY2(!s.server.log().contains(QStringLiteral("Failed")), qPrintable(s.server.log()));
    QVERIFY(!s.server.log().contains(QStringLiteral("Accepted")));
    // Nothing was added on its own either.
    QVERIFY(!s.knownHosts().contains(s.server.fingerprint()) &&
            !s.knownHosts().contains(QStringLiteral("127.0.0.1")));
    QVERIFY(!ftp.login());
    // Accepted: the line goes into known_hosts, and the login works.
    QVERIFY(SshKnownHosts_Add(s.sshFolder, refused.hostKeyLine));
    QVERIFY(ftp.login());
    QVERIFY(s.knownHosts().contains(s.server.knownHostsLine()));
}

void TestSftp::changedHostKeyIsRefused()
{
    SftpSetup s;
    START_SSHD(s.server);
    QVERIFY(FtpClient(s.login).login());
    const QString before = s.knownHosts();
    QVERIFY(s.server.restart(true));
    s.login.password = QStringLiteral("never sent");
    FtpClient ftp(s.login);
    const FtpResult refused = ftp.login();
    QVERIFY(!refused);
    QVERIFY(refused.hostKeyChanged);
    QVERIFY(!refused.hostKeyUnknown);
    QCOMPARE(refused.hostKeyFingerprint, s.server.fingerprint());
    QVERIFY(refused.error.contains(QStringLiteral("another host key")));
    QCOMPARE(s.knownHosts(), before);
    QVERIFY(!s.server.log().contains(QStringLiteral("Failed password")));
    // The warning the user sees says what it means, and asks nothing.
    const LoginQuestion warning = Login_Question(s.login, refused);
    QCOMPARE(warning.title, QStringLiteral(" HOST KEY CHANGED !"));
    QVERIFY(warning.text.contains(s.server.fingerprint()));
}

void TestSftp::wrongPasswordAndWrongKeyAreRefused()
{
    SftpSetup s;
    START_SSHD(s.server);
    // A key the server does not know.
    QVERIFY(!SshTestKey_Make(s.sshFolder + QStringLiteral("/id_ed25519")).isEmpty());
    FtpResult r = FtpClient(s.login).login();
    QVERIFY(!r);
    QVERIFY(!r.hostKeyUnknown && !r.hostKeyChanged && !r.passphraseNeeded && !r.connectionLost);
    QVERIFY2(r.error.contains(QStringLiteral("refused the login")), qPrintable(r.error));
    // No key at all, a wrong password.
    QFile::remove(s.sshFolder + QStringLiteral("/id_ed25519"));
    s.login.password = QStringLiteral("wrong password");
    r = FtpClient(s.login).login();
    QVERIFY(!r);
    QVERIFY2(r.error.contains(QStringLiteral("refused the login")), qPrintable(r.error));
    QVERIFY2(s.server.log().contains(QStringLiteral("Failed password")), qPrintable(s.server.log()));
    QVERIFY(!s.server.log().contains(QStringLiteral("Accepted")));
}

void TestSftp::keyWithPassphrase()
{
    TestEnv env;
    const QString folder = env.home() + QStringLiteral("/.ssh");
    const QString pub =
        SshTestKey_Make(folder + QStringLiteral("/id_ed25519"), QStringLiteral("my pass phrase"));
    QFile::remove(folder + QStringLiteral("/id_ed25519.pub"));
    TestSshDaemon server(env.makeFolder(QStringLiteral("remote")), {pub});
    START_SSHD(server);
    QVERIFY(SshKnownHosts_Add(folder, server.knownHostsLine()));
    FtpLogin login;
    login.server = server.address();
    login.user = TestSshDaemon::user();
    login.sshFolder = folder;
    const FtpResult locked = FtpClient(login).login();
    QVERIFY(!locked);
    QVERIFY(locked.passphraseNeeded);
    login.keyPassphrase = QStringLiteral("wrong");
    const FtpResult wrong = FtpClient(login).login();
    QVERIFY(!wrong);
    QVERIFY(!wrong.passphraseNeeded);
    login.keyPassphrase = QStringLiteral("my pass phrase");
    const FtpResult open = FtpClient(login).login();
    QVERIFY2(open, qPrintable(open.error));
}

void TestSftp::keyFromTheAgent()
{
    SftpSetup s;
    START_SSHD(s.server);
    if (QStandardPaths::findExecutable(QStringLiteral("ssh-agent")).isEmpty())
        QSKIP("ssh-agent is not installed (openssh-client)");
    // The key lives in the agent only.
    const QString key = s.env.root() + QStringLiteral("/agent_key");
    QVERIFY(QFile::rename(s.sshFolder + QStringLiteral("/id_ed25519"), key));
    QFile::remove(s.sshFolder + QStringLiteral("/id_ed25519.pub"));
    QVERIFY(!FtpClient(s.login).login());
    const QString socket = s.env.root() + QStringLiteral("/agent.sock");
    QProcess agent;
    agent.start(QStringLiteral("ssh-agent"), {QStringLiteral("-D"), QStringLiteral("-a"), socket});
    QVERIFY(agent.waitForStarted());
    QTRY_VERIFY(QFileInfo::exists(socket));
    qputenv("SSH_AUTH_SOCK", QFile::encodeName(socket));
    QProcess add;
    add.start(QStringLiteral("ssh-add"), {QStringLiteral("-q"), key});
    const bool added = add.waitForFinished() && add.exitCode() == 0;
    const FtpResult r =
        added ? FtpClient(s.login).login() : FtpResult::failure(QStringLiteral("ssh-add failed"));
    qunsetenv("SSH_AUTH_SOCK");
    agent.terminate();
    agent.waitForFinished();
    QVERIFY2(r, qPrintable(r.error));
}

void TestSftp::uploadFirstSecondAndChanged()
{
    SftpSetup s;
    START_SSHD(s.server);
    SlideshowSetup show(s.env, s.login);
    const QString remote = s.server.root() + QStringLiteral("/slideshow/summer/");
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    // A fresh site: every level is made.
    QCOMPARE(Slideshow_Upload(show.input, reporter, result), 14);
    QCOMPARE(result.NewImages, 3);
    QCOMPARE(result.UploadedImages, QStringLiteral("\ta.jpg\r\n\tb.jpg\r\n\tc.jpg\r\n"));
    QVERIFY2(result.Failed.isEmpty(), qPrintable(result.Failed.join(u'\n')));
    QVERIFY(result.PagePublished);
    QCOMPARE(filesIn(remote),
             (QStringList{QStringLiteral("_jas.js"), QStringLiteral("_jas.php"), QStringLiteral("a.jpg"),
                          QStringLiteral("b.jpg"), QStringLiteral("c.jpg"), QStringLiteral("index.htm")}));
    QCOMPARE(filesIn(remote + QStringLiteral("_layout")).size(), 11);
    QCOMPARE(readBytes(remote + QStringLiteral("b.jpg")), readBytes(show.local + QStringLiteral("b.jpg")));
    QCOMPARE(readBytes(remote + QStringLiteral("_jas.js")),
             readBytes(show.local + QStringLiteral("_jas.js")));
    // Again: no picture goes.
    QCOMPARE(Slideshow_Upload(show.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tNone\r\n"));
    QCOMPARE(result.UpToDate, 3);
    // A changed picture goes again, and only it.
    QVERIFY(Bytes_Append(show.local + QStringLiteral("b.jpg"), "edited"));
    QCOMPARE(Slideshow_Upload(show.input, reporter, result), 14);
    QCOMPARE(result.UploadedImages, QStringLiteral("\tb.jpg\r\n"));
    QCOMPARE(result.ChangedImages, 1);
    QCOMPARE(readBytes(remote + QStringLiteral("b.jpg")), readBytes(show.local + QStringLiteral("b.jpg")));
    // No temporary file stays behind.
    for (const QString& name : filesIn(remote) + filesIn(remote + QStringLiteral("_layout")))
        QVERIFY2(!name.startsWith(QStringLiteral("_jas_part_")), qPrintable(name));
    QVERIFY(p.messages.isEmpty());
}

void TestSftp::obsoleteImagesAreDeleted()
{
    SftpSetup s;
    START_SSHD(s.server);
    SlideshowSetup show(s.env, s.login);
    const QString remote = s.server.root() + QStringLiteral("/slideshow/summer/");
    QDir().mkpath(remote + QStringLiteral("_jas_img"));
    for (const QString& name : {QStringLiteral("old1.jpg"), QStringLiteral("old 2.jpg"),
                                QStringLiteral("_jas_img/t_old1.jpg"), QStringLiteral("_jas_img/t_a.jpg")})
        QFile(remote + name).open(QIODevice::WriteOnly);
    FakePrompter p;
    p.answers << Answer::Yes << Answer::Yes;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(show.input, reporter, result), 14);
    QCOMPARE(result.DeletedImages, QStringLiteral("\told 2.jpg\r\n\told1.jpg\r\n"));
    QVERIFY(!QFile::exists(remote + QStringLiteral("old1.jpg")));
    QVERIFY(!QFile::exists(remote + QStringLiteral("old 2.jpg")));
    QCOMPARE(filesIn(remote + QStringLiteral("_jas_img")), QStringList{QStringLiteral("t_a.jpg")});
}

void TestSftp::cancelStopsTheRun()
{
    SftpSetup s;
    START_SSHD(s.server);
    SlideshowSetup show(s.env, s.login);
    std::atomic<bool> cancel{true};
    show.input.cancel = &cancel;
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(show.input, reporter, result), 0);
    QVERIFY(!QFile::exists(s.server.root() + QStringLiteral("/slideshow/summer/_jas.js")));
    UploadPlan plan;
    QVERIFY(!Upload_Plan(show.input, plan));
}

void TestSftp::stalledServerTimesOutAndCancelStopsATransfer()
{
    SftpSetup s;
    START_SSHD(s.server);
    s.login.stallTimeoutSeconds = 2;
    FtpClient ftp(s.login);
    QVERIFY(ftp.login());
    QByteArray bytes(16 << 20, 'x');
    QBuffer source(&bytes);
    QVERIFY(source.open(QIODevice::ReadOnly));
    s.server.pause();
    const FtpResult stalled = ftp.storeData(source, bytes.size(), QStringLiteral("big.jpg"));
    s.server.resume();
    QVERIFY(!stalled);
    QVERIFY2(stalled.connectionLost, qPrintable(stalled.error));
    // The cancel flag, set from another thread, ends a transfer under way.
    std::atomic<bool> cancel{false};
    ftp.setCancelFlag(&cancel);
    s.login.stallTimeoutSeconds = 600;
    FtpClient patient(s.login);
    patient.setCancelFlag(&cancel);
    QVERIFY(patient.login());
    QVERIFY(source.seek(0));
    s.server.pause();
    std::thread stopper([&cancel] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        cancel = true;
    });
    const FtpResult cancelled = patient.storeData(source, bytes.size(), QStringLiteral("big.jpg"));
    stopper.join();
    s.server.resume();
    QVERIFY(cancelled.cancelled);
}

void TestSftp::planEqualsTheRun_data()
{
    QTest::addColumn<bool>("sftp");
    QTest::newRow("ftp") << false;
    QTest::newRow("sftp") << true;
}

void TestSftp::planEqualsTheRun()
{
    QFETCH(bool, sftp);
    SftpSetup s;
    TestFtpServer ftpServer(s.env.makeFolder(QStringLiteral("ftp")));
    if (sftp) {
        START_SSHD(s.server);
    } else {
        QVERIFY(ftpServer.started());
        s.login = FtpLogin();
        s.login.server = ftpServer.address();
        s.login.user = TestFtpServer::user();
        s.login.password = TestFtpServer::password();
    }
    const QString root = sftp ? s.server.root() : ftpServer.root();
    SlideshowSetup show(s.env, s.login);
    const QString remote = root + QStringLiteral("/slideshow/summer/");
    FakePrompter p;
    PrompterReporter reporter(p);
    UploadResult result;
    QCOMPARE(Slideshow_Upload(show.input, reporter, result), 14);

    // Since: a picture changed, one new, one gone from the slideshow, and
    // display copies to send.
    QVERIFY(Bytes_Append(show.local + QStringLiteral("c.jpg"), "x"));
    QVERIFY(QFile::copy(show.local + QStringLiteral("a.jpg"), show.local + QStringLiteral("d.jpg")));
    QFile(remote + QStringLiteral("gone.jpg")).open(QIODevice::WriteOnly);
    QDir().mkpath(show.local + QStringLiteral("_jas_img"));
    QVERIFY(
        QFile::copy(show.local + QStringLiteral("a.jpg"), show.local + QStringLiteral("_jas_img/t_a.jpg")));
    show.input.javaList << QStringLiteral("d.jpg");
    QVERIFY(Bytes_Append(show.local + QStringLiteral("_jas.js"), "// d.jpg\r\n"));

    UploadPlan plan;
    QVERIFY(Upload_Plan(show.input, plan));
    QCOMPARE(plan.send, QStringList{QStringLiteral("d.jpg")});
    QCOMPARE(plan.replace, QStringList{QStringLiteral("c.jpg")});
    QCOMPARE(plan.copies, QStringList{QStringLiteral("_jas_img/t_a.jpg")});
    QCOMPARE(plan.remove, QStringList{QStringLiteral("gone.jpg")});
    QCOMPARE(plan.sizes.value(QStringLiteral("d.jpg")),
             QFileInfo(show.local + QStringLiteral("d.jpg")).size());
    QCOMPARE(plan.sizes.value(QStringLiteral("c.jpg")),
             QFileInfo(show.local + QStringLiteral("c.jpg")).size());
    // The plan wrote nothing.
    QVERIFY(!QFile::exists(remote + QStringLiteral("d.jpg")));
    QVERIFY(!QFile::exists(remote + QStringLiteral("_jas_img")));

    p.answers << Answer::Yes << Answer::Yes;
    QCOMPARE(Slideshow_Upload(show.input, reporter, result), 14);
    QStringList sentImages = namesOf(result.UploadedImages);
    sentImages.sort();
    QStringList planned = plan.send + plan.replace;
    planned.sort();
    QCOMPARE(sentImages, planned);
    QCOMPARE(result.NewImages, int(plan.send.size()));
    QCOMPARE(result.ChangedImages, int(plan.replace.size()));
    QStringList sentCopies;
    for (const QString& name : result.Sent)
        if (name.startsWith(QStringLiteral("_jas_img/")))
            sentCopies << name;
    QCOMPARE(sentCopies, plan.copies);
    // The script changed with the new picture; the layout did not.
    QCOMPARE(plan.pageFiles, QStringList{QStringLiteral("_jas.js")});
    QStringList sentPage;
    for (const QString& name : result.Sent)
        if (!name.startsWith(QStringLiteral("_jas_img/")) && !ImageFile_Is(name))
            sentPage << name;
    sentPage.sort();
    QStringList plannedPage = plan.pageFiles;
    plannedPage.sort();
    QCOMPARE(sentPage, plannedPage);
    QCOMPARE(namesOf(result.DeletedImages), plan.remove);
    QVERIFY(result.Failed.isEmpty());
}

void TestSftp::commandLineTrustsAHostKeyOnlyWhenTold()
{
    SftpSetup s(false);
    START_SSHD(s.server);
    SlideshowFixture::installTemplates(s.env.programFolder());
    const QString folder =
        SlideshowFixture().create(s.env.websitesFolder() + QStringLiteral("/site7/slideshow/show"));
    QVERIFY(TextFile_Write(s.env.programFolder() + QStringLiteral("/css/ftp_data.txt"),
                           QStringLiteral("\\\\\r\nsite7\r\nwww.site7.net\r\n") + s.server.address() +
                               QStringLiteral("\r\n") + TestSshDaemon::user() +
                               QStringLiteral("\r\n\u00a7\u00a7")));
    ProcessRunOptions options;
    options.environment.remove(QStringLiteral("SSH_AUTH_SOCK"));
    options.environment.insert(QStringLiteral("HOME"), s.env.home());
    // No password: the key logs in (standard input gives an empty line).
    options.environment.remove(QStringLiteral("PELMARK_FTP_PASSWORD"));
    const QString fingerprint = s.server.fingerprint();
    const ProcessRun refused =
        Cli_Run({QStringLiteral("upload"), folder, QStringLiteral("--dry-run")}, options);
    QCOMPARE(refused.exitCode, 1);
    QVERIFY2(refused.err.contains(QStringLiteral("--trust-host-key=") + fingerprint),
             qPrintable(refused.err));
    QVERIFY(s.knownHosts().isEmpty());
    // Another fingerprint than the one shown is no permission.
    QString other = fingerprint;
    other[10] = other[10] == u'A' ? u'B' : u'A';
    const ProcessRun wrong =
        Cli_Run({QStringLiteral("upload"), folder, QStringLiteral("--trust-host-key=") + other}, options);
    QCOMPARE(wrong.exitCode, 1);
    QVERIFY(s.knownHosts().isEmpty());
    const ProcessRun dry = Cli_Run({QStringLiteral("upload"), folder, QStringLiteral("--dry-run"),
                                    QStringLiteral("--trust-host-key=") + fingerprint},
                                   options);
    QVERIFY2(dry.exitCode == 0, qPrintable(dry.out + dry.err));
    QVERIFY(dry.out.contains(QStringLiteral("Images to send (3):")));
    QVERIFY(s.knownHosts().contains(s.server.knownHostsLine()));
    QVERIFY(!QFile::exists(s.server.root() + QStringLiteral("/slideshow/show")));
    const ProcessRun run = Cli_Run({QStringLiteral("upload"), folder}, options);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(QFile::exists(s.server.root() + QStringLiteral("/slideshow/show/_jas.js")));
}

void TestSftp::commandLineTakesThePassphraseFromTheEnvironment()
{
    TestEnv env;
    const QString ssh = env.home() + QStringLiteral("/.ssh");
    const QString pub = SshTestKey_Make(ssh + QStringLiteral("/id_ed25519"), QStringLiteral("cli phrase"));
    TestSshDaemon server(env.makeFolder(QStringLiteral("remote")), {pub});
    START_SSHD(server);
    QVERIFY(SshKnownHosts_Add(ssh, server.knownHostsLine()));
    SlideshowFixture::installTemplates(env.programFolder());
    const QString folder =
        SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site7/slideshow/show"));
    QVERIFY(TextFile_Write(env.programFolder() + QStringLiteral("/css/ftp_data.txt"),
                           QStringLiteral("\\\\\r\nsite7\r\nwww.site7.net\r\n") + server.address() +
                               QStringLiteral("\r\n") + TestSshDaemon::user() +
                               QStringLiteral("\r\n\u00a7\u00a7")));
    ProcessRunOptions options;
    options.environment.remove(QStringLiteral("SSH_AUTH_SOCK"));
    options.environment.remove(QStringLiteral("PELMARK_FTP_PASSWORD"));
    options.environment.insert(QStringLiteral("HOME"), env.home());
    const QStringList args{QStringLiteral("upload"), folder, QStringLiteral("--dry-run")};
    // Without a terminal or the variable, no passphrase: the login is refused and says why.
    const ProcessRun locked = Cli_Run(args, options);
    QCOMPARE(locked.exitCode, 1);
    QVERIFY2(locked.err.contains(QStringLiteral("passphrase")), qPrintable(locked.err));
    options.environment.insert(QStringLiteral("PELMARK_SSH_PASSPHRASE"), QStringLiteral("cli phrase"));
    const ProcessRun open = Cli_Run(args, options);
    QVERIFY2(open.exitCode == 0, qPrintable(open.out + open.err));
    QVERIFY(open.out.contains(QStringLiteral("Images to send (3):")));
}

QTEST_MAIN(TestSftp)
#include "tst_sftp.moc"
