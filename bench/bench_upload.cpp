// Times the upload of a slideshow of 300 images (100 KB to 2 MB) to a local
// FTP server (pyftpdlib on 127.0.0.1) with the status pause at 0: first to an
// empty remote folder, then again (nothing to send), beside lftp's
// "mirror -R" over one connection on the same data in the same run. The
// same two uploads over SFTP to OpenSSH's sshd on 127.0.0.1 (started here,
// with its own configuration and keys; needs openssh-server and root for
// /run/sshd), beside OpenSSH's own sftp client putting the same folder.
//
//   ninja -C BUILD bench && BUILD/bin/bench_upload [IMAGES] [ROUNDS]
//
// Needs python3-pyftpdlib and lftp. For added round-trip time, run it after
// "tc qdisc add dev lo root netem delay 10ms" (and "tc qdisc del dev lo root").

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
print(server.address[1], flush=True)
server.serve_forever(timeout=0.5)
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

double uploadOnce(const UploadJobInput& input, int* sent)
{
    Silent silent;
    UploadResult result;
    QElapsedTimer t;
    t.start();
    *sent = Slideshow_Upload(input, silent, result);
    const double s = t.nsecsElapsed() / 1e9;
    if (!result.Failed.isEmpty())
        std::fprintf(stderr, "failed transfers: %d\n", int(result.Failed.size()));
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

double lftpOnce(int port, const QString& local, const QString& remote)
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
             QStringLiteral("set ftp:ssl-allow no; set net:max-retries 2; set net:timeout 30; mirror -R --parallel=1 %1 %2; quit")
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
    const int rounds = argc > 2 ? std::atoi(argv[2]) : 1;
    QTemporaryDir dir;
    const QString local = dir.filePath(QStringLiteral("site7/slideshow/show"));
    const QString css = dir.filePath(QStringLiteral("css"));
    const QString remoteRoot = dir.filePath(QStringLiteral("remote"));
    QDir().mkpath(local + QStringLiteral("/_layout"));
    QDir().mkpath(css);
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
    // pyftpdlib logs every command: into a pipe nobody reads it would stall.
    server.setStandardErrorFile(QProcess::nullDevice());
    server.start(QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                                  : QStringLiteral("python3"),
                 {QStringLiteral("-c"), QString::fromUtf8(kServer), remoteRoot});
    QDir().mkpath(remoteRoot);
    server.waitForReadyRead(20000);
    const int port = server.readLine().trimmed().toInt();
    if (port <= 0) {
        std::fprintf(stderr, "the FTP server did not start (python3-pyftpdlib?)\n");
        return 1;
    }
    std::printf("%d images, %.1f MB, server on port %d\n", images, bytes / 1048576.0, port);
    std::fflush(stdout);

    for (int round = 0; round < rounds; ++round) {
        const QString ours = QStringLiteral("ours%1").arg(round);
        const QString theirs = QStringLiteral("lftp%1").arg(round);
        QDir().mkpath(remoteRoot + u'/' + ours);
        UploadJobInput input;
        input.login.server = QStringLiteral("127.0.0.1:%1").arg(port);
        input.login.user = QStringLiteral("bench");
        input.login.password = QStringLiteral("bench");
        input.login.tls = FtpTls::Off;
        input.remoteFolder = ours + QStringLiteral("/show/");
        input.slideshowFolder = local;
        input.cssFolder = css;
        input.javaList = names;
        input.pause = 0;
        int sent = 0;
        const double first = uploadOnce(input, &sent);
        const double lftpFirst = lftpOnce(port, local, QStringLiteral("/") + theirs);
        const double second = uploadOnce(input, &sent);
        const double lftpSecond = lftpOnce(port, local, QStringLiteral("/") + theirs);
        // The same first upload through libcurl's own request loop.
        UploadJobInput easy = input;
        easy.login.libcurlLoop = true;
        easy.remoteFolder = QStringLiteral("easy%1/show/").arg(round);
        QDir().mkpath(remoteRoot + QStringLiteral("/easy%1").arg(round));
        const double easyFirst = uploadOnce(easy, &sent);
        QDir(remoteRoot + QStringLiteral("/easy%1").arg(round)).removeRecursively();
        std::printf("round %d  libcurl's own loop, first: %.2f s (ratio to lftp %.2f)\n", round + 1, easyFirst,
                    easyFirst / lftpFirst);
        std::printf("round %d  first: Pelmark %.2f s, lftp %.2f s, ratio %.2f   second: Pelmark %.2f s, lftp %.2f s, "
                    "ratio %.2f   (%d system and layout files)\n",
                    round + 1, first, lftpFirst, first / lftpFirst, second, lftpSecond, second / lftpSecond, sent);
        std::fflush(stdout);
        QDir(remoteRoot + u'/' + ours).removeRecursively();
        QDir(remoteRoot + u'/' + theirs).removeRecursively();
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
    for (int round = 0; round < rounds; ++round) {
        const QString ours = QStringLiteral("sftp%1").arg(round);
        const QString theirs = QStringLiteral("openssh%1").arg(round);
        UploadJobInput input;
        input.login.server = QStringLiteral("sftp://127.0.0.1:%1").arg(sshPort);
        input.login.user = pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
        input.login.sshFolder = sshdFolder + QStringLiteral("/ssh");
        input.remoteFolder = ours + QStringLiteral("/show/");
        input.slideshowFolder = local;
        input.cssFolder = css;
        input.javaList = names;
        input.pause = 0;
        int sent = 0;
        const double first = uploadOnce(input, &sent);
        const double sftpFirst = sftpOnce(sshPort, input.login.sshFolder, local, remoteRoot + u'/' + theirs);
        const double second = uploadOnce(input, &sent);
        std::printf("round %d  SFTP first: Pelmark %.2f s, OpenSSH sftp %.2f s, ratio %.2f   second (nothing "
                    "changed): Pelmark %.2f s   (%d system and layout files)\n",
                    round + 1, first, sftpFirst, first / sftpFirst, second, sent);
        std::fflush(stdout);
        QDir(remoteRoot + u'/' + ours).removeRecursively();
        QDir(remoteRoot + u'/' + theirs).removeRecursively();
    }
    sshd.kill();
    sshd.waitForFinished();
    return 0;
}
