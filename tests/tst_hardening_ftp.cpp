// The upload against an FTP server that misbehaves: a refusal on one file, a
// connection dropped in the middle of a transfer, a server that stops
// answering, a listing with hostile names. Each must be reported as what it
// is, nothing may be deleted or overwritten that should not be, and no name
// from a listing may reach a command. Last, the password of an upload must not
// be left anywhere on disk.
//
// The server is pyftpdlib on 127.0.0.1 with a handler that injects the fault
// a test asks for (one server process per test).

#include "platform/textfile.h"
#include "processrun.h"
#include "slideshowfixture.h"
#include "testenv.h"
#include "upload/ftpclient.h"
#include "upload/ftpdata.h"
#include "upload/upload.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QTest>

#include <csignal>
#include <sys/types.h>

namespace {

// argv: root user password refuse drop silent hostile(0/1)
const char* kFaultyServer = R"PY(
import sys, os, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.filesystems import AbstractedFS
from pyftpdlib.servers import FTPServer
root, user, password, refuse, drop, silent, hostile, cut = sys.argv[1:9]
cut_done = []
logging.basicConfig(stream=sys.stderr, level=logging.DEBUG)
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
HOSTILE = ["../x.jpg", "a/b.jpg", "..", ".", "evil\r\nDELE keep.jpg", "nul\0.jpg"]
class DropFile:
    def __init__(self, f):
        self.f = f
    def write(self, data):
        self.f.write(data)
        self.f.flush()
        os._exit(3)  # the server goes away in the middle, both connections with it
    def __getattr__(self, name):
        return getattr(self.f, name)
class DropFS(AbstractedFS):
    def open(self, filename, mode):
        f = AbstractedFS.open(self, filename, mode)
        return DropFile(f) if "w" in mode and os.path.basename(filename) == drop else f
class Handler(FTPHandler):
    abstracted_fs = DropFS
    def ftp_STOR(self, file, mode="w"):
        name = os.path.basename(file)
        if name == refuse:
            self.respond("550 Refused by the test server.")
            return
        if name == silent:
            return  # no answer, ever
        if name == cut and not cut_done:
            cut_done.append(name)
            self.close()  # this connection goes; the server stays for the next login
            return
        return FTPHandler.ftp_STOR(self, file, mode)
    def _hostile(self, line):
        return "".join(line(n) for n in HOSTILE).encode("utf-8", "surrogateescape")
    def ftp_MLSD(self, path):
        if hostile != "1":
            return FTPHandler.ftp_MLSD(self, path)
        real = "".join("type=file;size=%d; %s\r\n" % (os.path.getsize(os.path.join(path, n)), n)
                       for n in os.listdir(path) if os.path.isfile(os.path.join(path, n)))
        data = real.encode() + self._hostile(lambda n: "type=file;size=10; %s\r\n" % n)
        self.push_dtp_data(data, cmd="MLSD")
        return path
    def ftp_NLST(self, path):
        if hostile != "1":
            return FTPHandler.ftp_NLST(self, path)
        real = "".join(n + "\r\n" for n in os.listdir(path))
        self.push_dtp_data(real.encode() + self._hostile(lambda n: n + "\r\n"), cmd="NLST")
        return path
Handler.authorizer = auth
Handler.banner = "pelmark fault server"
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever(timeout=0.5)
)PY";

struct Faults
{
    QString refuse; // STOR of this name gets a 550
    QString drop;   // STOR of this name loses its connection after the first data
    QString silent; // STOR of this name is never answered
    bool hostileListing = false;
    QString cut; // the first STOR of this name loses its connection; the server stays
};

class FaultyFtpServer final
{
  public:
    FaultyFtpServer(const QString& root, const QString& password, const Faults& faults)
        : m_root(root), m_password(password)
    {
        QDir().mkpath(root);
        // The log lives at "<root>.log", beside the served folder, so no listing shows it;
        // commands() reads it, and passwordIsLeftNowhere's prefix test on server.root() skips it
        // along with the server's files.
        m_process.setStandardErrorFile(root + QStringLiteral(".log"));
        // The arguments after the script must stay in the order the script unpacks from
        // sys.argv[1:9]: root, user, password, refuse, drop, silent, hostile flag, cut. "-u" and
        // the script's flushed print make the port line arrive at once.
        m_process.start(QStringLiteral("/usr/bin/python3"),
                        {QStringLiteral("-u"), QStringLiteral("-c"), QString::fromUtf8(kFaultyServer), root,
                         QStringLiteral("tester"), password, faults.refuse, faults.drop, faults.silent,
                         faults.hostileListing ? QStringLiteral("1") : QStringLiteral("0"), faults.cut});
        // Waits at most 20 s, in 200 ms slices, for the line with the port the system chose for
        // port 0, and stops early if python3 exits first, for instance when pyftpdlib cannot be
        // imported.
        QDeadlineTimer deadline(20000);
        while (!deadline.hasExpired() && !m_process.canReadLine() &&
               m_process.state() != QProcess::NotRunning)
            m_process.waitForReadyRead(200);
        // Without a line m_port stays 0, started() is false, and every test stops at its
        // QVERIFY(server.started()).
        if (m_process.canReadLine())
            m_port = m_process.readLine().trimmed().toInt();
    }
    ~FaultyFtpServer()
    {
        // Killed, not asked to quit; the wait keeps the process from outliving the test's
        // temporary folders.
        m_process.kill();
        m_process.waitForFinished(5000);
    }
    // A real port is always above 0, since the server binds port 0 and reports the one it was
    // given.
    bool started() const { return m_port > 0; }
    QString address() const { return QStringLiteral("127.0.0.1:%1").arg(m_port); }
    QString root() const { return m_root; }
    // The commands the server received, one "<- COMMAND" line each.
    QStringList commands() const
    {
        // The script logs at DEBUG level to standard error, which goes to this file; each received
        // command appears after a "<- " marker.
        QFile f(m_root + QStringLiteral(".log"));
        QStringList received;
        // Before the log exists the list is empty, so the checks that loop over commands pass with
        // nothing to check, and Logins_In gives 0.
        if (!f.open(QIODevice::ReadOnly))
            return received;
        for (const QString& line : QString::fromUtf8(f.readAll()).split(u'\n')) {
            // at + 3 skips the marker and its space: a line ending in "<- USER tester" yields
            // "USER tester". The file is read fresh on each call, so the list holds what was
            // logged up to that moment.
            const qsizetype at = line.indexOf(QLatin1String("<- "));
            if (at >= 0)
                received << line.mid(at + 3);
        }
        return received;
    }
    // stallSeconds bounds how long the client waits on a silent server; the fault tests pass 10 or
    // 3 so that a hang ends well inside their time limits. TLS is off because the handler is plain
    // FTPHandler.
    FtpLogin login(int stallSeconds = 60) const
    {
        FtpLogin l;
        l.server = address();
        l.user = QStringLiteral("tester");
        l.password = m_password;
        l.tls = FtpTls::Off;
        l.connectTimeoutSeconds = 5;
        l.stallTimeoutSeconds = stallSeconds;
        return l;
    }

  private:
    QProcess m_process;
    QString m_root;
    QString m_password;
    int m_port = 0;
};

// Writes size bytes of 'p' and returns the path, so a call can sit inside storeFile or QFile. If
// the file cannot be opened, nothing is written but the path is still returned.
QString File_Make(const QString& path, qint64 size)
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile f(path);
    if (f.open(QIODevice::WriteOnly)) {
        const QByteArray block(65536, 'p');
        // Each pass writes a full 64 KiB block or the rest: 1000 bytes is one write of 1000; 8 MiB
        // is 128 writes of 65536.
        for (qint64 left = size; left > 0; left -= block.size())
            f.write(block.constData(), qMin<qint64>(left, block.size()));
    }
    return path;
}

// The upload of the command-line front end, password on standard input.
using CliRun = ProcessRun;
// Runs "upload" with the given arguments through Cli_Run and feeds the password on standard input.
CliRun Upload_Run(const QStringList& args, const QString& password, const QString& tmpDir = {})
{
    ProcessRunOptions options;
    // With the variable removed, the front end can get the password only from standard input,
    // which is what these runs test; interruptAbortsTheFileInTransfer sets the variable instead.
    options.environment.remove(QStringLiteral("PELMARK_FTP_PASSWORD"));
    // passwordIsLeftNowhere points TMPDIR at a scratch folder inside the test's world, so
    // temporary files the run leaves there are searched too.
    if (!tmpDir.isEmpty())
        options.environment.insert(QStringLiteral("TMPDIR"), tmpDir);
    // The newline ends the line the front end reads.
    options.input = password.toUtf8() + "\n";
    // 180 s, long enough for a run that meets stall timeouts and retries.
    options.timeoutMs = 180000;
    return Cli_Run(QStringList{QStringLiteral("upload")} + args, options);
}

// A slideshow below a website folder and the settings record that sends it
// to server (remote folder slideshow/show/).
QString Slideshow_ForUpload(const TestEnv& env, const FaultyFtpServer& server)
{
    // The templates go into the program folder first, since the fixture's slideshow is built from
    // them.
    SlideshowFixture::installTemplates(env.programFolder());
    const QString folder =
        SlideshowFixture().create(env.websitesFolder() + QStringLiteral("/site9/slideshow/show"));
    // The remote parent folder is made on the server side; the record written next names the
    // server's address and the user "tester", separated by CRLF.
    QDir().mkpath(server.root() + QStringLiteral("/slideshow"));
    (void)TextFile_Write(env.programFolder() + QStringLiteral("/css/ftp_data.txt"),
                         QStringLiteral("\\\\\r\nsite9\r\nwww.site9.net\r\n") + server.address() +
                             QStringLiteral("\r\ntester\r\n\u00a7\u00a7"));
    return folder;
}

// The logic's input for the slideshow Slideshow_ForUpload made.
UploadJobInput Input_For(const TestEnv& env, const FaultyFtpServer& server, const QString& folder)
{
    UploadJobInput input;
    // The default 60 s stall; tests that need a shorter one change input.login afterwards.
    input.login = server.login();
    input.remoteFolder = QStringLiteral("slideshow/show/");
    input.slideshowFolder = folder;
    input.cssFolder = env.programFolder() + QStringLiteral("/css");
    // The picture list matches the files the fixture created; tests that add pictures append to
    // it.
    input.javaList = SlideshowFixture().images;
    // No pause between files, and QuietReporter::wait does nothing, so runs go at full speed.
    input.pause = 0;
    return input;
}

// Answers nothing, records the statuses.
struct QuietReporter final : UploadReporter
{
    // Every status line of a run, in order; droppedConnectionIsResumed looks in it for the retry
    // message.
    QStringList statuses;
    void status(const QString& text) override { statuses << text; }
    void progress(int) override {}
    // Any question the upload asks is answered No, so no run waits for a person.
    Prompter::Answer ask(Prompter::Icon, Prompter::Buttons, int, const QString&, const QString&) override
    {
        return Prompter::Answer::No;
    }
    void wait(double) override {}
};

// Every login, the first and each reconnection, sends one USER command, so counting them counts
// logins.
int Logins_In(const FaultyFtpServer& server)
{
    int logins = 0;
    for (const QString& command : server.commands())
        logins += command.startsWith(QLatin1String("USER ")) ? 1 : 0;
    return logins;
}

} // namespace

class HardeningFtpTest final : public QObject
{
    Q_OBJECT

  private slots:
    void refusalOnOneFileIsReported();
    void droppedConnectionIsAFailure();
    void silentServerTimesOut();
    void refusedPictureKeepsThePublishedPage();
    void refusalOnOneOfSeveralConnectionsWithholdsThePage();
    void serverKilledInTheMiddleOfThePageKeepsTheOldPage();
    void droppedConnectionIsResumed();
    void stalledServerEndsTheRun();
    void interruptAbortsTheFileInTransfer();
    void hostileListingNamesNeverReachACommand();
    void hostileListingDeletesNothingElse();
    void passwordIsLeftNowhere();
};

void HardeningFtpTest::refusalOnOneFileIsReported()
{
    TestEnv env;
    // Only STOR of b.jpg is refused; a.jpg and c.jpg go through normally.
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"),
                           Faults{QStringLiteral("b.jpg"), {}, {}, false, {}});
    QVERIFY(server.started());
    // The server already holds a 10-byte b.jpg, read-only for its owner; oldB keeps its bytes so
    // the test can show that the refusal changed nothing.
    QFile(File_Make(server.root() + QStringLiteral("/b.jpg"), 10)).setPermissions(QFile::ReadOwner);
    const QByteArray oldB = readBytes(server.root() + QStringLiteral("/b.jpg"));
    FtpClient client(server.login());
    // Every storeFile below uses this one login.
    QVERIFY(client.login());
    const FtpResult a =
        client.storeFile(File_Make(env.root() + QStringLiteral("/a.jpg"), 1000), QStringLiteral("a.jpg"));
    const FtpResult b =
        client.storeFile(File_Make(env.root() + QStringLiteral("/b.jpg"), 1000), QStringLiteral("b.jpg"));
    const FtpResult c =
        client.storeFile(File_Make(env.root() + QStringLiteral("/c.jpg"), 1000), QStringLiteral("c.jpg"));
    // c.jpg comes after the refusal on the same connection, so its success shows that one refused
    // file does not spoil the connection for the next.
    QVERIFY2(a.ok && c.ok, qPrintable(a.error + c.error));
    QVERIFY(!b.ok);
    // Any of three wordings counts: the reply code, the server's text, or a generic "denied".
    QVERIFY2(b.error.contains(QLatin1String("550")) || b.error.contains(QLatin1String("Refused")) ||
                 b.error.contains(QLatin1String("denied"), Qt::CaseInsensitive),
             qPrintable(b.error));
    QCOMPARE(readBytes(server.root() + QStringLiteral("/b.jpg")), oldB);
    QCOMPARE(readBytes(server.root() + QStringLiteral("/c.jpg")).size(), 1000);
}

// The server process exits the moment it writes the first data of big.jpg, taking the control and
// data connections with it.
void HardeningFtpTest::droppedConnectionIsAFailure()
{
    TestEnv env;
    Faults faults;
    faults.drop = QStringLiteral("big.jpg");
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"), faults);
    QVERIFY(server.started());
    // A 10 s stall timeout, so a hang that goes unnoticed shows up as a long elapsed time rather
    // than a hung test.
    FtpClient client(server.login(10));
    QVERIFY(client.login());
    QElapsedTimer clock;
    clock.start();
    // 8 MiB is large enough that the transfer is still under way when the server exits.
    const FtpResult big = client.storeFile(
        File_Make(env.root() + QStringLiteral("/big.jpg"), 8 * 1024 * 1024), QStringLiteral("big.jpg"));
    // Whatever part arrived is only reported in the failure message; a partial file on the server
    // is allowed.
    const qint64 arrived = QFileInfo(server.root() + QStringLiteral("/big.jpg")).size();
    QVERIFY2(!big.ok,
             qPrintable(QStringLiteral("a transfer cut off after %1 bytes counts as sent").arg(arrived)));
    QVERIFY(!big.error.isEmpty());
    QVERIFY2(clock.elapsed() < 60000, "the dropped connection was noticed late");
    // With the server gone, the next file fails too, and says so.
    const FtpResult next =
        client.storeFile(File_Make(env.root() + QStringLiteral("/n.jpg"), 100), QStringLiteral("n.jpg"));
    // The process is gone, so the next file must fail with an error of its own and not report
    // success.
    QVERIFY(!next.ok);
    QVERIFY(!next.error.isEmpty());
}

void HardeningFtpTest::silentServerTimesOut()
{
    TestEnv env;
    Faults faults;
    faults.silent = QStringLiteral("quiet.jpg");
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"), faults);
    QVERIFY(server.started());
    // A 3 s stall timeout; the 30 s bound below leaves room for connection and retry time but not
    // for an endless wait.
    FtpClient client(server.login(3));
    QVERIFY(client.login());
    QElapsedTimer clock;
    clock.start();
    const FtpResult quiet = client.storeFile(File_Make(env.root() + QStringLiteral("/quiet.jpg"), 1000),
                                             QStringLiteral("quiet.jpg"));
    QVERIFY(!quiet.ok);
    QVERIFY2(clock.elapsed() < 30000, qPrintable(QStringLiteral("waited %1 ms").arg(clock.elapsed())));
}

void HardeningFtpTest::refusedPictureKeepsThePublishedPage()
{
    TestEnv env;
    // The server will refuse new.jpg, a name the first upload does not contain.
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"),
                           Faults{QStringLiteral("new.jpg"), {}, {}, false, {}});
    QVERIFY(server.started());
    const QString folder = Slideshow_ForUpload(env, server);
    UploadJobInput input = Input_For(env, server, folder);
    QuietReporter reporter;
    UploadResult result;
    // A first upload without faults must return 14, the same value droppedConnectionIsResumed
    // expects from its complete run.
    QCOMPARE(Slideshow_Upload(input, reporter, result), 14);
    const QString remote = server.root() + QStringLiteral("/slideshow/show/");
    // The page visitors have now, kept to compare against after the failed runs.
    const QByteArray published = readBytes(remote + QStringLiteral("_jas.js"));
    // A new picture the server refuses (a full quota, say), and a page naming it.
    SlideshowFixture grown;
    grown.images << QStringLiteral("new.jpg");
    QCOMPARE(grown.create(folder), folder);
    QVERIFY(readBytes(folder + QStringLiteral("_jas.js")) != published);
    // First through the front end, which must fail with exit code 1 and say that the page stayed
    // back.
    const CliRun run = Upload_Run({folder}, QStringLiteral("pw"));
    QCOMPARE(run.exitCode, 1);
    QVERIFY2(run.out.contains(QStringLiteral("THE PAGE WAS NOT PUBLISHED")), qPrintable(run.out + run.err));
    // Then through the logic directly, so the result fields can be checked.
    input.javaList << QStringLiteral("new.jpg");
    (void)Slideshow_Upload(input, reporter, result);
    QVERIFY(!result.PagePublished);
    // new.jpg is the only failure; every older picture still counts as fine.
    QCOMPARE(result.Failed, QStringList{QStringLiteral("new.jpg")});
    // Visitors keep the old page, which names only pictures the server has.
    QCOMPARE(readBytes(remote + QStringLiteral("_jas.js")), published);
    QVERIFY(!QFile::exists(remote + QStringLiteral("new.jpg")));
}

void HardeningFtpTest::refusalOnOneOfSeveralConnectionsWithholdsThePage()
{
    TestEnv env;
    // x5.jpg is refused, one of ten copies spread over four connections.
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"),
                           Faults{QStringLiteral("x5.jpg"), {}, {}, false, {}});
    QVERIFY(server.started());
    const QString folder = Slideshow_ForUpload(env, server);
    const QString remote = server.root() + QStringLiteral("/slideshow/show/");
    QDir().mkpath(remote);
    // A page already on the server, written directly, stands for the one visitors see.
    const QByteArray published = "var old = 'the page visitors see';\r\n";
    QFile old(remote + QStringLiteral("_jas.js"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(published);
    old.close();
    UploadJobInput input = Input_For(env, server, folder);
    // Four connections share the pictures, so the refusal happens on one of several.
    input.connections = 4;
    // Adds ten copies of a.jpg, x0.jpg to x9.jpg, to the upload.
    for (int i = 0; i < 10; ++i) {
        const QString name = QStringLiteral("x%1.jpg").arg(i);
        QVERIFY(QFile::copy(folder + QStringLiteral("a.jpg"), folder + name));
        input.javaList << name;
    }
    QuietReporter reporter;
    UploadResult result;
    (void)Slideshow_Upload(input, reporter, result);
    // One connection's refusal holds the page back; the others' pictures arrived.
    QVERIFY(!result.PagePublished);
    QCOMPARE(result.Failed, QStringList{QStringLiteral("x5.jpg")});
    // The withheld message counts the missing files; with one refusal it reads "1 file(s) it
    // needs".
    QVERIFY2(result.PageWithheld.contains(QStringLiteral("1 file(s) it needs")),
             qPrintable(result.PageWithheld));
    QCOMPARE(readBytes(remote + QStringLiteral("_jas.js")), published);
    QVERIFY(!QFile::exists(remote + QStringLiteral("_jas.php")));
    // Every other copy arrived intact; the login count after this loop must be 4, one per
    // connection, since a refusal does not cause a new login.
    for (const QString& name : input.javaList)
        if (name != QLatin1String("x5.jpg"))
            QCOMPARE(readBytes(remote + name), readBytes(folder + name));
    // A refusal is no lost connection: nobody logged in again.
    QCOMPARE(Logins_In(server), 4);
}

void HardeningFtpTest::serverKilledInTheMiddleOfThePageKeepsTheOldPage()
{
    TestEnv env;
    Faults faults;
    // The drop matches the temporary name the page is uploaded under, so the server dies while
    // receiving the new page and before it could replace _jas.js.
    faults.drop = UploadTemp_Name(QStringLiteral("_jas.js"));
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"), faults);
    QVERIFY(server.started());
    const QString folder = Slideshow_ForUpload(env, server);
    const QString remote = server.root() + QStringLiteral("/slideshow/show/");
    QDir().mkpath(remote);
    // 2000 copies of a 36-byte line make a 72000-byte page, so any partial overwrite would change
    // its bytes.
    const QByteArray oldPage = QByteArray("var old = 'the page visitors see';\r\n").repeated(2000);
    QFile old(remote + QStringLiteral("_jas.js"));
    QVERIFY(old.open(QIODevice::WriteOnly));
    old.write(oldPage);
    old.close();
    UploadJobInput input = Input_For(env, server, folder);
    // A single retry keeps the run short once the server is gone for good.
    input.retries = 1;
    QuietReporter reporter;
    UploadResult result;
    // Return value 0 with a Reason naming the connection is how the run reports that the server
    // went away.
    QCOMPARE(Slideshow_Upload(input, reporter, result), 0);
    QVERIFY2(result.Reason.contains(QStringLiteral("connection")), qPrintable(result.Reason));
    QVERIFY(!result.PagePublished);
    // The old page is byte-identical: the dropped transfer only touched the temporary name.
    QCOMPARE(readBytes(remote + QStringLiteral("_jas.js")), oldPage);
    // The pictures it needs had arrived before.
    QVERIFY(QFile::exists(remote + QStringLiteral("c.jpg")));
}

void HardeningFtpTest::droppedConnectionIsResumed()
{
    TestEnv env;
    Faults faults;
    // Only the first STOR of b.jpg loses its connection; the server keeps running and accepts the
    // next login.
    faults.cut = QStringLiteral("b.jpg");
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"), faults);
    QVERIFY(server.started());
    const QString folder = Slideshow_ForUpload(env, server);
    const UploadJobInput input = Input_For(env, server, folder);
    QuietReporter reporter;
    UploadResult result;
    // Despite the cut, the run completes with the same 14 a run without faults returns.
    QCOMPARE(Slideshow_Upload(input, reporter, result), 14);
    QVERIFY2(result.Failed.isEmpty(), qPrintable(result.Failed.join(u',')));
    QVERIFY(result.PagePublished);
    QVERIFY(reporter.statuses.contains(QStringLiteral(" Connection lost, trying again...")));
    // Two logins: the first one and the reconnection after the cut.
    QCOMPARE(Logins_In(server), 2);
    const QString remote = server.root() + QStringLiteral("/slideshow/show/");
    QCOMPARE(readBytes(remote + QStringLiteral("b.jpg")), readBytes(folder + QStringLiteral("b.jpg")));
    // After the run, the remote folder holds 6 files, so no stray file is left beside the
    // slideshow's own.
    QCOMPARE(QDir(remote).entryList(QDir::Files).size(), 6);
}

void HardeningFtpTest::stalledServerEndsTheRun()
{
    TestEnv env;
    Faults faults;
    // b.jpg is never answered, and with a 1 s stall each attempt on it ends quickly.
    faults.silent = QStringLiteral("b.jpg");
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"), faults);
    QVERIFY(server.started());
    const QString folder = Slideshow_ForUpload(env, server);
    UploadJobInput input = Input_For(env, server, folder);
    input.login.stallTimeoutSeconds = 1;
    input.retries = 2;
    // Twenty extra pictures after the fixture's own, so a run that waited on every file would take
    // far longer than one that gives up.
    for (int i = 0; i < 20; ++i) {
        const QString name = QStringLiteral("x%1.jpg").arg(i);
        QVERIFY(QFile::copy(folder + QStringLiteral("a.jpg"), folder + name));
        input.javaList << name;
    }
    QuietReporter reporter;
    UploadResult result;
    // A server that stops answering costs a few tries on one file, not a wait on every file.
    QCOMPARE(Slideshow_Upload(input, reporter, result), 0);
    QVERIFY2(result.Reason.contains(QStringLiteral("connection")), qPrintable(result.Reason));
    // With 2 retries, exactly 3 logins: the first and one per retry, all spent on b.jpg.
    QCOMPARE(Logins_In(server), 1 + input.retries);
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
    // The run stopped before it sent the whole list: at most one of the first and last extra
    // pictures reached the server.
    QVERIFY(!result.Sent.contains(QStringLiteral("x0.jpg")) ||
            !result.Sent.contains(QStringLiteral("x19.jpg")));
}

void HardeningFtpTest::interruptAbortsTheFileInTransfer()
{
    TestEnv env;
    Faults faults;
    // b.jpg is never answered, so the run is sure to be in its transfer when the signal comes.
    faults.silent = QStringLiteral("b.jpg");
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"), faults);
    QVERIFY(server.started());
    const QString folder = Slideshow_ForUpload(env, server);
    QProcess cli;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Here the password comes from the environment, so nothing has to be written to the process's
    // standard input.
    environment.insert(QStringLiteral("PELMARK_FTP_PASSWORD"), QStringLiteral("pw"));
    cli.setProcessEnvironment(environment);
    cli.start(QStringLiteral(PELMARK_BIN_DIR "/pelmark-cli"), {QStringLiteral("upload"), folder});
    QVERIFY(cli.waitForStarted());
    QByteArray out;
    // The server never answers the transfer of b.jpg: the run hangs in it.
    QDeadlineTimer deadline(60000);
    // Collects standard output until the run announces b.jpg, the process ends, or 60 s pass.
    while (!out.contains("Uploading Image File: b.jpg") && !deadline.hasExpired() &&
           cli.state() == QProcess::Running) {
        cli.waitForReadyRead(200);
        out += cli.readAllStandardOutput();
    }
    QVERIFY2(out.contains("Uploading Image File: b.jpg"), out.constData());
    ::kill(pid_t(cli.processId()), SIGINT);
    // SIGINT is sent like a Ctrl+C; the run must end by itself within 20 s, with a normal exit,
    // code 1, and the cancellation named on both outputs.
    QVERIFY2(cli.waitForFinished(20000), "Ctrl+C did not stop the transfer under way");
    out += cli.readAllStandardOutput();
    const QByteArray err = cli.readAllStandardError();
    QCOMPARE(cli.exitStatus(), QProcess::NormalExit);
    QCOMPARE(cli.exitCode(), 1);
    QVERIFY2(out.contains("THE UPLOAD WAS CANCELLED"), out.constData());
    QVERIFY2(err.contains("cancelled"), err.constData());
    // A cancelled run publishes no page.
    QVERIFY(!QFile::exists(server.root() + QStringLiteral("/slideshow/show/_jas.js")));
}

void HardeningFtpTest::hostileListingNamesNeverReachACommand()
{
    TestEnv env;
    Faults faults;
    // Listings now carry, after the real files, names with path parts, CR LF with a second
    // command, and a NUL byte.
    faults.hostileListing = true;
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"), faults);
    QVERIFY(server.started());
    // One real file, which must survive the filtering of the listing.
    File_Make(server.root() + QStringLiteral("/real.jpg"), 10);
    FtpClient client(server.login());
    QVERIFY(client.login());
    QList<FtpEntry> entries;
    QVERIFY(client.list(entries));
    QStringList names;
    for (const FtpEntry& e : entries) {
        // Each entry list() returns must pass FtpName_IsUnsafe, and sizeOf sends a command for
        // each one that does, so a dangerous name that slipped through would show up in the
        // server's log.
        QVERIFY2(!FtpName_IsUnsafe(e.name), qPrintable(e.name));
        names << e.name;
        (void)client.sizeOf(e.name);
    }
    QVERIFY2(names.contains(QStringLiteral("real.jpg")), qPrintable(names.join(u'|')));
    // No received command may carry a path climb, the injected text, or a DELE.
    for (const QString& command : server.commands()) {
        QVERIFY2(!command.contains(QLatin1String("..")) && !command.contains(QLatin1String("evil")) &&
                     !command.contains(QLatin1String("DELE")),
                 qPrintable(command));
    }
}

void HardeningFtpTest::hostileListingDeletesNothingElse()
{
    TestEnv env;
    Faults faults;
    faults.hostileListing = true;
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), QStringLiteral("pw"), faults);
    QVERIFY(server.started());
    const QString folder = Slideshow_ForUpload(env, server);
    // Beside the slideshow's remote folder: never the upload's business.
    File_Make(server.root() + QStringLiteral("/slideshow/x.jpg"), 10);
    // keep.jpg and old.jpg are real files the slideshow does not use, so --delete-obsolete may
    // delete them; keep.jpg is also the target of the injected DELE.
    File_Make(server.root() + QStringLiteral("/slideshow/show/keep.jpg"), 10);
    File_Make(server.root() + QStringLiteral("/slideshow/show/old.jpg"), 10);

    // --delete-obsolete makes the run remove remote files the slideshow no longer uses, the step
    // in which listed names lead to commands.
    const CliRun run = Upload_Run({folder, QStringLiteral("--delete-obsolete")}, QStringLiteral("pw"));
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/slideshow/x.jpg")));
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/slideshow/show/a.jpg")));
    int deletes = 0;
    for (const QString& command : server.commands()) {
        deletes += command.startsWith(QLatin1String("DELE ")) ? 1 : 0;
        // No command may carry a climb, the injected text, a name with a slash from the listing,
        // or a NUL.
        QVERIFY2(!command.contains(QLatin1String("../")) && !command.contains(QLatin1String("evil")) &&
                     !command.contains(QLatin1String("a/b.jpg")) && !command.contains(QChar(0)),
                 qPrintable(command));
        // A DELE is accepted only for old.jpg or keep.jpg, by bare name or with a path in front.
        if (command.startsWith(QLatin1String("DELE ")))
            QVERIFY2(command == QLatin1String("DELE old.jpg") || command == QLatin1String("DELE keep.jpg") ||
                         command.endsWith(QLatin1String("/old.jpg")) ||
                         command.endsWith(QLatin1String("/keep.jpg")),
                     qPrintable(command));
    }
    // Exactly two DELE commands, so the hostile names added no deletions of their own.
    QVERIFY2(deletes == 2 && !QFile::exists(server.root() + QStringLiteral("/slideshow/show/old.jpg")),
             qPrintable(run.out));
}

void HardeningFtpTest::passwordIsLeftNowhere()
{
    TestEnv env;
    // The time in milliseconds makes a password that appears nowhere by chance, so any match found
    // on disk comes from the runs.
    const QString password = QStringLiteral("Unique-pw-%1").arg(QDateTime::currentMSecsSinceEpoch());
    // No faults: a plain server.
    FaultyFtpServer server(env.root() + QStringLiteral("/remote"), password, {});
    QVERIFY(server.started());
    const QString folder = Slideshow_ForUpload(env, server);
    // The scratch folder becomes TMPDIR for both runs, so their temporary files fall inside the
    // search below.
    const QString scratch = env.makeFolder(QStringLiteral("tmp"));

    const CliRun run = Upload_Run({folder}, password, scratch);
    QVERIFY2(run.exitCode == 0, qPrintable(run.out + run.err));
    QVERIFY(QFile::exists(server.root() + QStringLiteral("/slideshow/show/a.jpg")));
    // A failed login says why, without the password either.
    const CliRun wrong = Upload_Run({folder}, password + QStringLiteral("x"), scratch);
    QVERIFY(wrong.exitCode != 0);

    // The forms a careless program would keep it in.
    const QByteArray plain = password.toUtf8();
    // The password as plain UTF-8, Base64, lower- and upper-case hex, raw UTF-16 in host byte
    // order, and the form FtpData_Encrypt gives with the default key.
    const QList<QByteArray> forms{
        plain,
        plain.toBase64(),
        plain.toHex(),
        plain.toHex().toUpper(),
        QByteArray(reinterpret_cast<const char*>(password.utf16()), password.size() * 2),
        FtpData_Encrypt(password, FtpData_DefaultKey()).toLatin1()};
    // Neither run may print any of the forms on standard output or standard error.
    for (const CliRun& r : {run, wrong}) {
        for (const QByteArray& form : forms)
            QVERIFY2(!r.out.toUtf8().contains(form) && !r.err.toUtf8().contains(form),
                     qPrintable(r.out + r.err));
    }
    // Settings store, program folder, cache and data folders, the slideshow,
    // the scratch folder the runs were given: everything of the test's world
    // but the server's own files.
    int searched = 0;
    // Hidden and system files are searched too, in every subfolder of the test's root.
    QDirIterator it(env.root(), QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        // The server's files and its log share the root prefix and are skipped, since they are not
        // the program's.
        if (path.startsWith(server.root()))
            continue;
        const QByteArray bytes = readBytes(path);
        ++searched;
        for (const QByteArray& form : forms)
            QVERIFY2(!bytes.contains(form), qPrintable(path + QStringLiteral(" holds the password")));
    }
    // More than 20 files searched, so an empty or misdirected walk cannot pass.
    QVERIFY(searched > 20);
}

// Runs the tests with a core application only, no GUI.
QTEST_GUILESS_MAIN(HardeningFtpTest)
#include "tst_hardening_ftp.moc"
