// Times the upload of a slideshow of 300 images (100 KB to 2 MB), its 11
// layout files and its page to a local FTP server (pyftpdlib on 127.0.0.1),
// with the status pause at 0, over a line that costs DELAY ms per command:
// a relay in front of the server holds every byte the client sends that
// long before passing it on (the kernel here has no netem), so each command
// waits DELAY for its reply, as on a slow line. For each delay, one
// interleaved run: Pelmark's first upload to an empty folder, lftp's
// "mirror -R --parallel=4" and "mirror -R" over one connection on the same
// data; then the same again with nothing changed (Pelmark keeps its publish
// record between the two, as the window does). Then the same two uploads
// over SFTP to OpenSSH's sshd on 127.0.0.1 (started here, with its own
// configuration and keys; needs openssh-server and root for /run/sshd),
// beside OpenSSH's own sftp client putting the same folder, with no delay.
//
//   ninja -C BUILD bench_upload && BUILD/bin/bench_upload [IMAGES] [DELAYS] [CONNECTIONS]
//
// DELAYS is a comma-separated list of milliseconds (default 0,20,60);
// CONNECTIONS is Pelmark's pool (default 4, the setting's default).
// Needs python3-pyftpdlib (scripts/deps.sh --test) and lftp, which the
// project does not install: "apt-get install lftp" (see bench/README.md).

#include "upload/sshhosts.h"
#include "upload/upload.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRandomGenerator>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <pwd.h>
#include <unistd.h>

namespace {

const char* kServer = R"PY(
import sys
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
auth = DummyAuthorizer()
auth.add_user("bench", "bench", sys.argv[1], perm="elradfmwMT")
FTPHandler.authorizer = auth
server = FTPServer(("127.0.0.1", 0), FTPHandler)
server.max_cons = 256
print(server.address[1], flush=True)
server.serve_forever(timeout=0.5)
)PY";

// The slow line: what the client sends on the control connection reaches
// the server DELAY seconds later, in order; the replies come back at once.
// Data connections go straight to the server (the line's bandwidth is not
// what is measured).
const char* kRelay = R"PY(
import asyncio, sys, time
target, delay = int(sys.argv[1]), float(sys.argv[2])
async def pump(reader, writer, wait):
    queue = asyncio.Queue()
    async def feed():
        try:
            while True:
                data = await reader.read(65536)
                await queue.put((time.monotonic() + wait, data))
                if not data:
                    return
        except OSError:
            await queue.put((0, b""))
    async def drain():
        try:
            while True:
                due, data = await queue.get()
                if not data:
                    break
                left = due - time.monotonic()
                if left > 0:
                    await asyncio.sleep(left)
                writer.write(data)
                await writer.drain()
        except OSError:
            pass
        try:
            writer.close()
        except OSError:
            pass
    await asyncio.gather(feed(), drain())
async def serve(creader, cwriter):
    try:
        sreader, swriter = await asyncio.open_connection("127.0.0.1", target)
    except OSError:
        cwriter.close()
        return
    await asyncio.gather(pump(creader, swriter, delay), pump(sreader, cwriter, 0))
async def main():
    server = await asyncio.start_server(serve, "127.0.0.1", 0)
    print(server.sockets[0].getsockname()[1], flush=True)
    await server.serve_forever()
asyncio.run(main())
)PY";

class Silent final : public UploadReporter
{
  public:
    void status(const QString&) override {}
    void progress(int) override {}
    Prompter::Answer ask(Prompter::Icon, Prompter::Buttons, int, const QString&, const QString&) override
    {
        return Prompter::Answer::No;
    }
    void wait(double) override {}
};

QString Python()
{
    // Debian's own python3, which holds python3-pyftpdlib.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

int Process_Port(QProcess& process, const char* script, const QStringList& args)
{
    process.setStandardErrorFile(QProcess::nullDevice());
    process.start(Python(), QStringList{QStringLiteral("-c"), QString::fromUtf8(script)} + args);
    process.waitForReadyRead(20000);
    return process.readLine().trimmed().toInt();
}

QString LoadAverage()
{
    QFile f(QStringLiteral("/proc/loadavg"));
    return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()).section(u' ', 0, 2) : QString();
}

void writeRandom(const QString& path, qint64 size)
{
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly))
        return;
    QByteArray block(64 * 1024, Qt::Uninitialized);
    QRandomGenerator rng{quint32(size)};
    for (qint64 left = size; left > 0; left -= block.size()) {
        for (qsizetype i = 0; i < block.size(); i += 4)
            *reinterpret_cast<quint32*>(block.data() + i) = rng.generate();
        f.write(block.constData(), std::min<qint64>(left, block.size()));
    }
}

double uploadOnce(const UploadJobInput& input, int* files)
{
    Silent silent;
    UploadResult result;
    QElapsedTimer t;
    t.start();
    *files = Slideshow_Upload(input, silent, result);
    const double s = t.nsecsElapsed() / 1e9;
    if (!result.Failed.isEmpty() || !result.PagePublished)
        std::fprintf(stderr, "Pelmark: %d failed transfers, page %s\n", int(result.Failed.size()),
                     result.PagePublished ? "published" : "withheld");
    return s;
}

// OpenSSH's sshd on a free port, serving SFTP from root, logging in the
// user running the benchmark with a key made for it in folder/ssh (whose
// known_hosts then knows the server). Its port; 0 when it cannot run here.
int Sshd_Start(QProcess& sshd, const QString& folder, const QString& root)
{
    const QString ssh = folder + QStringLiteral("/ssh");
    QDir().mkpath(ssh);
    QDir().mkpath(QStringLiteral("/run/sshd"));
    const auto keygen = [](const QString& path) {
        return QProcess::execute(QStringLiteral("ssh-keygen"),
                                 {QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"),
                                  QStringLiteral("-N"), QString(), QStringLiteral("-f"), path}) == 0;
    };
    if (!QFile::exists(QStringLiteral("/usr/sbin/sshd")) || !QFileInfo(QStringLiteral("/run/sshd")).isDir() ||
        !keygen(folder + QStringLiteral("/host_key")) || !keygen(ssh + QStringLiteral("/id_ed25519")))
        return 0;
    QFile::copy(ssh + QStringLiteral("/id_ed25519.pub"), folder + QStringLiteral("/authorized_keys"));
    for (int attempt = 0; attempt < 5; ++attempt) {
        const int port = 20000 + int(QRandomGenerator::global()->bounded(30000));
        QFile config(folder + QStringLiteral("/sshd_config"));
        if (!config.open(QIODevice::WriteOnly | QIODevice::Truncate))
            return 0;
        config.write(QStringLiteral("Port %1\nListenAddress 127.0.0.1\nHostKey %2/host_key\nPidFile none\n"
                                    "AuthorizedKeysFile %2/authorized_keys\nStrictModes no\nUsePAM no\n"
                                    "PermitRootLogin yes\nUseDNS no\nSubsystem sftp internal-sftp -d %3\n")
                         .arg(port)
                         .arg(folder, root)
                         .toUtf8());
        config.close();
        sshd.setProcessChannelMode(QProcess::MergedChannels);
        sshd.start(QStringLiteral("/usr/sbin/sshd"),
                   {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config.fileName()});
        QByteArray said;
        while (sshd.waitForReadyRead(10000)) {
            said += sshd.readAll();
            if (said.contains("Server listening"))
                break;
        }
        if (said.contains("Server listening")) {
            const QString hostKey = QString::fromUtf8([&] {
                QFile f(folder + QStringLiteral("/host_key.pub"));
                return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
            }());
            (void)SshKnownHosts_Add(ssh, QStringLiteral("[127.0.0.1]:%1 ").arg(port) +
                                             hostKey.section(u' ', 0, 1));
            return port;
        }
        sshd.kill();
        sshd.waitForFinished();
    }
    return 0;
}

// OpenSSH's sftp putting the folder local into remote (made first), one connection.
double sftpOnce(int port, const QString& ssh, const QString& local, const QString& remote)
{
    QProcess p;
    p.setStandardOutputFile(QProcess::nullDevice());
    QTemporaryDir dir;
    QFile batch(dir.filePath(QStringLiteral("batch")));
    if (!batch.open(QIODevice::WriteOnly))
        return 0;
    batch.write(QStringLiteral("-mkdir %1\nput -r %2/* %1/\n").arg(remote, local).toUtf8());
    batch.close();
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("sftp"),
            {QStringLiteral("-q"), QStringLiteral("-b"), batch.fileName(), QStringLiteral("-P"),
             QString::number(port), QStringLiteral("-i"), ssh + QStringLiteral("/id_ed25519"),
             QStringLiteral("-o"),
             QStringLiteral("UserKnownHostsFile=") + ssh + QStringLiteral("/known_hosts"),
             QStringLiteral("-o"), QStringLiteral("IdentityAgent=none"), QStringLiteral("127.0.0.1")});
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (p.exitCode() != 0)
        std::fprintf(stderr, "sftp: %s\n", p.readAllStandardError().constData());
    return s;
}

double lftpOnce(int port, int parallel, const QString& local, const QString& remote)
{
    QProcess p;
    // lftp waits on a terminal it is given: none here.
    p.setStandardInputFile(QProcess::nullDevice());
    p.setStandardOutputFile(QProcess::nullDevice());
    QElapsedTimer t;
    t.start();
    p.start(QStringLiteral("lftp"),
            {QStringLiteral("-u"), QStringLiteral("bench,bench"), QStringLiteral("-p"), QString::number(port),
             QStringLiteral("-e"),
             QStringLiteral("set ftp:ssl-allow no; set net:max-retries 2; set net:timeout 30; "
                            "mirror -R --parallel=%1 %2 %3; quit")
                 .arg(parallel)
                 .arg(local, remote),
             QStringLiteral("127.0.0.1")});
    p.waitForFinished(-1);
    const double s = t.nsecsElapsed() / 1e9;
    if (p.exitCode() != 0)
        std::fprintf(stderr, "lftp: %s\n", p.readAllStandardError().constData());
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    const int images = argc > 1 ? std::atoi(argv[1]) : 300;
    QList<int> delays{0, 20, 60};
    if (argc > 2) {
        delays.clear();
        for (const QString& d : QString::fromLocal8Bit(argv[2]).split(u',', Qt::SkipEmptyParts))
            delays << d.toInt();
    }
    const int connections = argc > 3 ? std::atoi(argv[3]) : 4;
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("site7/slideshow/show"));
    const QString css = dir.filePath(QStringLiteral("css"));
    const QString remoteRoot = dir.filePath(QStringLiteral("remote"));
    QDir().mkpath(local + QStringLiteral("/_layout"));
    QDir().mkpath(css);
    QDir().mkpath(remoteRoot);
    QStringList names;
    qint64 bytes = 0;
    QRandomGenerator sizes(13);
    for (int i = 0; i < images; ++i) {
        const QString name = QStringLiteral("image_%1.jpg").arg(i, 3, 10, QLatin1Char('0'));
        const qint64 size = 100 * 1024 + qint64(sizes.bounded(1900 * 1024));
        writeRandom(local + u'/' + name, size);
        names << name;
        bytes += size;
    }
    for (const char* f : {"_jas.js", "_jas.php"})
        writeRandom(local + u'/' + QString::fromLatin1(f), 8000);
    for (int i = 1; i <= 7; ++i)
        writeRandom(local + QStringLiteral("/_layout/jas_%1-col.css").arg(i), 3000);
    for (const char* f : {"background_gradient.jpg", "fonts.css", "ie.css"})
        writeRandom(local + QStringLiteral("/_layout/") + QString::fromLatin1(f), 3000);
    writeRandom(css + QStringLiteral("/index.txt"), 300);

    QProcess server;
    const int port = Process_Port(server, kServer, {remoteRoot});
    if (port <= 0) {
        std::fprintf(stderr, "the FTP server did not start (python3-pyftpdlib?)\n");
        return 1;
    }
    std::printf("%d images, %.1f MB; Pelmark over %d connections; load average %s\n", images,
                bytes / 1048576.0, connections, qPrintable(LoadAverage()));
    std::printf("%-6s | %-34s | %-34s\n", "delay", "first upload: Pelmark, lftp -P4, lftp -P1",
                "second (nothing changed): the same");
    std::fflush(stdout);

    int round = 0;
    for (const int delay : delays) {
        QProcess relay;
        const int relayPort =
            Process_Port(relay, kRelay, {QString::number(port), QString::number(delay / 1000.0)});
        if (relayPort <= 0) {
            std::fprintf(stderr, "the delaying relay did not start\n");
            return 1;
        }
        ++round;
        const QString ours = QStringLiteral("ours%1").arg(round);
        const QString four = QStringLiteral("/lftp4_%1").arg(round);
        const QString one = QStringLiteral("/lftp1_%1").arg(round);
        QDir().mkpath(remoteRoot + u'/' + ours);
        UploadJobInput input;
        input.login.server = QStringLiteral("127.0.0.1:%1").arg(relayPort);
        input.login.user = QStringLiteral("bench");
        input.login.password = QStringLiteral("bench");
        input.login.tls = FtpTls::Off;
        input.remoteFolder = ours + QStringLiteral("/show/");
        input.slideshowFolder = local;
        input.cssFolder = css;
        input.javaList = names;
        input.pause = 0;
        input.connections = connections;
        input.recordPath = dir.filePath(QStringLiteral("record%1.txt").arg(round));
        int files = 0;
        const double first = uploadOnce(input, &files);
        const double lftp4First = lftpOnce(relayPort, 4, local, four);
        const double lftp1First = lftpOnce(relayPort, 1, local, one);
        const double second = uploadOnce(input, &files);
        const double lftp4Second = lftpOnce(relayPort, 4, local, four);
        const double lftp1Second = lftpOnce(relayPort, 1, local, one);
        std::printf("%3d ms | %6.2f s %6.2f s %6.2f s  %.2fx | %6.3f s %6.3f s %6.3f s  %.2fx   (load %s)\n",
                    delay, first, lftp4First, lftp1First, first / lftp4First, second, lftp4Second,
                    lftp1Second, second / lftp4Second, qPrintable(LoadAverage()));
        std::fflush(stdout);
        for (const QString& folder : {ours, four, one})
            QDir(remoteRoot + u'/' + folder).removeRecursively();
        relay.kill();
        relay.waitForFinished();
    }
    server.kill();
    server.waitForFinished();

    // The same over SFTP.
    qunsetenv("SSH_AUTH_SOCK");
    QProcess sshd;
    const QString sshdFolder = dir.filePath(QStringLiteral("sshd"));
    const int sshPort = Sshd_Start(sshd, sshdFolder, remoteRoot);
    if (sshPort <= 0) {
        std::printf("SFTP: sshd could not run here (openssh-server, root for /run/sshd): no SFTP rows\n");
        return 0;
    }
    const passwd* pw = ::getpwuid(::getuid());
    {
        const QString ours = QStringLiteral("sftp");
        const QString theirs = QStringLiteral("openssh");
        UploadJobInput input;
        input.login.server = QStringLiteral("sftp://127.0.0.1:%1").arg(sshPort);
        input.login.user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
        input.login.sshFolder = sshdFolder + QStringLiteral("/ssh");
        input.remoteFolder = ours + QStringLiteral("/show/");
        input.slideshowFolder = local;
        input.cssFolder = css;
        input.javaList = names;
        input.pause = 0;
        input.connections = connections;
        input.recordPath = dir.filePath(QStringLiteral("sftp-record.txt"));
        int sent = 0;
        const double first = uploadOnce(input, &sent);
        const double sftpFirst = sftpOnce(sshPort, input.login.sshFolder, local, remoteRoot + u'/' + theirs);
        const double second = uploadOnce(input, &sent);
        std::printf("SFTP   | first: Pelmark %.2f s, OpenSSH sftp %.2f s, %.2fx | second (nothing changed): "
                    "Pelmark %.3f s   (load %s)\n",
                    first, sftpFirst, first / sftpFirst, second, qPrintable(LoadAverage()));
        std::fflush(stdout);
        QDir(remoteRoot + u'/' + ours).removeRecursively();
        QDir(remoteRoot + u'/' + theirs).removeRecursively();
    }
    sshd.kill();
    sshd.waitForFinished();
    return 0;
}
