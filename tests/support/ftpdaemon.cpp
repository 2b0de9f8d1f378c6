/*
 * Starts a local FTP server of one of three kinds for tests and puts a Python relay in front of
 * it. Clients connect to the relay's port, and every byte they send is appended to wire.log. The
 * constructor picks a free server port, then runs startServer() and startRelay(); when a daemon
 * needs root or its program is missing, it stops early with m_skippable and m_error set.
 * startServer() writes whatever config or password database the kind needs and waits until the
 * port accepts connections. stop(), pause() and resume() signal the server's process group and
 * every descendant found in /proc. restart() starts the server again with new options, on the same
 * port and behind the same relay.
 */
#include "ftpdaemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRandomGenerator>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Passes the control connection through, appending what the client sends to
// a file. Prints its port once it listens.
const char* kRelay = R"PY(
import socket, sys, threading
target, logpath = int(sys.argv[1]), sys.argv[2]
lock = threading.Lock()
listener = socket.socket()
listener.setsockopt(socket.SOL_SOCKET, socket.SO_REUSEADDR, 1)
listener.bind(("127.0.0.1", 0))
listener.listen(32)
print(listener.getsockname()[1], flush=True)
def pump(source, sink, record):
    try:
        while True:
            data = source.recv(65536)
            if not data:
                break
            if record:
                with lock, open(logpath, "ab") as f:
                    f.write(data)
            sink.sendall(data)
    except OSError:
        pass
    for s in (source, sink):
        try:
            s.shutdown(socket.SHUT_RDWR)
        except OSError:
            pass
def serve(client):
    try:
        server = socket.create_connection(("127.0.0.1", target))
    except OSError:
        client.close()
        return
    threading.Thread(target=pump, args=(client, server, True), daemon=True).start()
    threading.Thread(target=pump, args=(server, client, False), daemon=True).start()
while True:
    client, _ = listener.accept()
    threading.Thread(target=serve, args=(client,), daemon=True).start()
)PY";

// pyftpdlib with optional explicit TLS, on the given ports.
const char* kPyftpd = R"PY(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
import os
root, user, password, port, low, high, mlsd, cert, keep = sys.argv[1:10]
logging.basicConfig(stream=sys.stderr, level=logging.DEBUG)
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
base = FTPHandler
if cert:
    from pyftpdlib.handlers import TLS_FTPHandler
    base = TLS_FTPHandler
class Handler(base):
    def ftp_RNTO(self, path):
        if keep == "1" and os.path.exists(path):
            self.respond("550 Refusing to replace an existing file.")
            return
        return base.ftp_RNTO(self, path)
if cert:
    Handler.certfile = cert
    Handler.tls_control_required = False
    Handler.tls_data_required = False
Handler.authorizer = auth
Handler.banner = "pelmark test server"
Handler.passive_ports = range(int(low), int(high) + 1)
if mlsd != "1":
    Handler.proto_cmds = {k: v for k, v in base.proto_cmds.items() if k not in ("MLSD", "MLST")}
server = FTPServer(("127.0.0.1", int(port)), Handler)
print(server.address[1], flush=True)
server.serve_forever(timeout=0.5)
)PY";

QString Python()
{
    // Debian's own python3, which holds python3-pyftpdlib, even when another
    // python3 comes first on the PATH.
    return QFile::exists(QStringLiteral("/usr/bin/python3")) ? QStringLiteral("/usr/bin/python3")
                                                             : QStringLiteral("python3");
}

// Binds (listen) or connects to 127.0.0.1:port; the port bound, 0 on failure.
int Port_Try(int port, bool connectTo)
{
    // SOCK_CLOEXEC keeps the probe socket out of any child started while it is open.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = htons(quint16(port));
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int result = 0;
    // Connecting tells whether something already listens on port. Binding port 0 lets the kernel
    // choose a free port, which getsockname reads back; binding a given port returns that port
    // when it is free. The socket is closed at once, so a port reported free is free only at that
    // moment.
    if (connectTo) {
        result = ::connect(fd, reinterpret_cast<sockaddr*>(&a), length) == 0 ? port : 0;
    } else if (::bind(fd, reinterpret_cast<sockaddr*>(&a), length) == 0 &&
               ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0) {
        result = ntohs(a.sin_port);
    }
    ::close(fd);
    return result;
}

int Port_Free()
{
    // Port 0 makes the kernel choose, so the result is a port that could be bound just now, or 0.
    return Port_Try(0, false);
}

// Ten consecutive ports free at the moment, for passive data connections.
QPair<int, int> Ports_FreeRange()
{
    // Tries up to 50 random bases. A range counts as free when each of its ten ports can be bound
    // and nothing accepts a connection on it; a base of 41234 gives 41234..41243. After 50 misses
    // the result is {0, 0}.
    for (int attempt = 0; attempt < 50; ++attempt) {
        // bounded(20000) yields 0..19999, so low runs from 40000 to 59999, and the top of the
        // range is at most 60008.
        const int low = 40000 + int(QRandomGenerator::global()->bounded(20000));
        bool free = true;
        for (int p = low; p < low + 10 && free; ++p)
            free = Port_Try(p, false) == p && Port_Try(p, true) == 0;
        if (free)
            return {low, low + 9};
    }
    return {0, 0};
}

bool File_Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    // True only when the file opened and every byte was written; Truncate drops any earlier
    // content.
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QString Run(const QString& program, const QStringList& args, bool* ok = nullptr)
{
    QProcess p;
    p.start(program, args);
    // Waits at most 30 s. ok is set only for a normal exit with code 0, and the text returned is
    // stdout followed by stderr.
    const bool finished = p.waitForFinished(30000);
    if (ok)
        *ok = finished && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
    return QString::fromUtf8(p.readAllStandardOutput() + p.readAllStandardError());
}

// Every server runs in its own session, so stop() and pause() reach the
// sessions it forked too.
void Process_OwnSession(QProcess& process)
{
    // setsid in the child makes the server the leader of a new session and process group whose id
    // equals its pid; Process_Signal reaches that group with a negative pid.
    process.setChildProcessModifier([] { ::setsid(); });
}

// The process and all it started, also those that made themselves session
// leaders (vsftpd's sessions), from the parent links in /proc.
QList<pid_t> Process_Tree(pid_t top)
{
    // Maps each parent pid to its children from every numeric entry of /proc; entries that cannot
    // be opened, such as processes that have just exited, are skipped.
    QHash<pid_t, QList<pid_t>> children;
    const QStringList entries = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& entry : entries) {
        bool ok = false;
        const pid_t pid = pid_t(entry.toInt(&ok));
        if (!ok)
            continue;
        QFile stat(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        if (!stat.open(QIODevice::ReadOnly))
            continue;
        // "pid (name) state ppid ...": the name may hold blanks.
        const QByteArray line = stat.readAll();
        // The fields after the last ')' and its blank start with the state, so fields[1] is the
        // parent pid. For "42 (a b) S 7 ..." the tail is "S 7 ...", giving parent 7.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[pid_t(fields[1].toInt())].append(pid);
    }
    // tree grows while it is walked, so each pid appended has its own children appended in turn,
    // until the whole subtree below top is listed.
    QList<pid_t> tree{top};
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.value(tree[i]);
    return tree;
}

void Process_Signal(QProcess& process, int signal)
{
    // A process id of 0 would turn the group kill below into kill(0, ...), which reaches this
    // test's own process group.
    if (process.processId() <= 0)
        return;
    ::kill(-pid_t(process.processId()), signal);
    // The group kill reaches the server's session; this walk also reaches descendants that started
    // sessions of their own.
    for (const pid_t pid : Process_Tree(pid_t(process.processId())))
        ::kill(pid, signal);
}

} // namespace

QString FtpDaemon_Folder()
{
    // The environment variable wins over the build-time macro. With neither, the folder is empty,
    // and the daemon paths built from it become plain system paths such as /usr/sbin/vsftpd.
    const QByteArray env = qgetenv("PELMARK_FTPD_DIR");
    if (!env.isEmpty())
        return QString::fromLocal8Bit(env);
#ifdef PELMARK_FTPD_DIR
    return QStringLiteral(PELMARK_FTPD_DIR);
#else
    return QString();
#endif
}

// Makes a self-signed P-256 certificate with an unencrypted key, valid for two days, then joins
// certificate and key into one name.pem, the single file the servers are given. Returns an empty
// string on any failure.
QString FtpDaemon_MakeCertificate(const QString& folder, const QString& name)
{
    const QString key = folder + u'/' + name + QStringLiteral(".key");
    const QString cert = folder + u'/' + name + QStringLiteral(".crt");
    bool ok = false;
    Run(QStringLiteral("openssl"),
        {QStringLiteral("req"), QStringLiteral("-x509"), QStringLiteral("-newkey"), QStringLiteral("ec"),
         QStringLiteral("-pkeyopt"), QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes"),
         QStringLiteral("-keyout"), key, QStringLiteral("-out"), cert, QStringLiteral("-days"),
         QStringLiteral("2"), QStringLiteral("-subj"), QStringLiteral("/CN=") + name},
        &ok);
    if (!ok)
        return QString();
    QFile c(cert), k(key);
    if (!c.open(QIODevice::ReadOnly) || !k.open(QIODevice::ReadOnly))
        return QString();
    const QString pem = folder + u'/' + name + QStringLiteral(".pem");
    return File_Write(pem, c.readAll() + k.readAll()) ? pem : QString();
}

QString FtpDaemon_Fingerprint(const QString& pemPath)
{
    bool ok = false;
    const QString out = Run(QStringLiteral("openssl"),
                            {QStringLiteral("x509"), QStringLiteral("-in"), pemPath, QStringLiteral("-noout"),
                             QStringLiteral("-fingerprint"), QStringLiteral("-sha256")},
                            &ok);
    const qsizetype eq = out.indexOf(u'=');
    // Run mixes stdout and stderr, so the fingerprint is the text after the first '=', trimmed and
    // upper-cased; it is empty when openssl failed or printed no '='.
    return ok && eq > 0 ? out.mid(eq + 1).trimmed().toUpper() : QString();
}

QList<FtpDaemonKind> TestFtpDaemon::kinds()
{
    return {FtpDaemonKind::Pyftpdlib, FtpDaemonKind::Vsftpd, FtpDaemonKind::PureFtpd};
}

QString TestFtpDaemon::nameOf(FtpDaemonKind kind)
{
    switch (kind) {
    case FtpDaemonKind::Pyftpdlib:
        return QStringLiteral("pyftpdlib");
    case FtpDaemonKind::Vsftpd:
        return QStringLiteral("vsftpd");
    case FtpDaemonKind::PureFtpd:
        return QStringLiteral("pure-ftpd");
    }
    return QString();
}

TestFtpDaemon::TestFtpDaemon(FtpDaemonKind kind, const QString& root, const FtpDaemonOptions& options)
    : m_kind(kind), m_root(QDir(root).absolutePath()), m_options(options)
{
    // The server's own files (logs, config, password database, certificate) go in a sibling folder
    // named after root and the kind, so the served tree never holds them; "/tmp/t/site" gives
    // "/tmp/t/site.vsftpd".
    m_folder = m_root + QStringLiteral(".") + name();
    QDir().mkpath(m_folder);
    // vsftpd and pure-ftpd need root for their sessions; pyftpdlib does not.
    if (m_kind != FtpDaemonKind::Pyftpdlib) {
        if (::geteuid() != 0) {
            m_skippable = true;
            m_error = name() + QStringLiteral(" needs root to start its sessions");
            return;
        }
        const QString program =
            FtpDaemon_Folder() + (m_kind == FtpDaemonKind::Vsftpd ? QStringLiteral("/usr/sbin/vsftpd")
                                                                  : QStringLiteral("/usr/sbin/pure-ftpd"));
        if (!QFileInfo(program).isExecutable()) {
            m_skippable = true;
            m_error = name() + QStringLiteral(" is not unpacked in ") + FtpDaemon_Folder() +
                      QStringLiteral(" (scripts/deps.sh --test)");
            return;
        }
    }
    // When startServer or startRelay fails, m_error tells why, and the relay port stays unset.
    m_serverPort = Port_Free();
    if (!startServer() || !startRelay())
        return;
}

// The relay is killed on its own because it was not started in the server's session.
TestFtpDaemon::~TestFtpDaemon()
{
    stop();
    m_relay.kill();
    m_relay.waitForFinished(5000);
}

QString TestFtpDaemon::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_relayPort);
}

QString TestFtpDaemon::user() const
{
    // vsftpd is set up for anonymous logins only, so it alone uses "anonymous".
    return m_kind == FtpDaemonKind::Vsftpd ? QStringLiteral("anonymous") : QStringLiteral("tester");
}

QString TestFtpDaemon::password() const
{
    return QStringLiteral("Secret pass 1");
}

QString TestFtpDaemon::log() const
{
    // pure-ftpd writes no log file here, so its log is what the relay recorded from the client.
    if (m_kind == FtpDaemonKind::PureFtpd)
        return QString::fromUtf8(wireLog());
    QFile file(m_folder + QStringLiteral("/server.log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

QByteArray TestFtpDaemon::wireLog() const
{
    QFile file(m_folder + QStringLiteral("/wire.log"));
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool TestFtpDaemon::waitListening(int port, QProcess& process)
{
    // Checks for up to 20 s whether the port accepts a connection. waitForFinished(50) both paces
    // the loop and notices an early exit, which ends the wait at once with false.
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        if (process.state() == QProcess::NotRunning)
            return false;
        if (Port_Try(port, true) == port)
            return true;
        process.waitForFinished(50);
    }
    return false;
}

bool TestFtpDaemon::startServer()
{
    m_error.clear();
    // A certificate given in the options is used as it is; otherwise one is made in m_folder.
    // Failing to make one is marked skippable, like a missing daemon.
    if (m_options.tls) {
        m_certificate = m_options.certificate;
        if (m_certificate.isEmpty())
            m_certificate = FtpDaemon_MakeCertificate(m_folder, QStringLiteral("server"));
        if (m_certificate.isEmpty()) {
            m_skippable = true;
            m_error = QStringLiteral("openssl could not make a certificate");
            return false;
        }
    }
    // A fresh passive range is picked on every start, so a restart may use other data ports; when
    // none is found it is {0, 0}.
    const QPair<int, int> passive = Ports_FreeRange();
    const QString log = m_folder + QStringLiteral("/server.log");
    Process_OwnSession(m_server);
    // server.out collects both output channels of vsftpd and pure-ftpd, appended across restarts,
    // and is read into m_error when a start fails.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    m_server.setStandardOutputFile(m_folder + QStringLiteral("/server.out"), QIODevice::Append);
    const QString tls = m_options.tls ? m_certificate : QString();
    switch (m_kind) {
    case FtpDaemonKind::Pyftpdlib:
        // The log goes to a file: a pipe nobody reads during a long
        // synchronous upload would fill up and stall the server.
        m_server.setStandardOutputFile(QProcess::nullDevice());
        m_server.setProcessChannelMode(QProcess::SeparateChannels);
        m_server.setStandardErrorFile(log, QIODevice::Append);
        // The arguments follow the order in which the script unpacks them: root, user, password,
        // port, the passive bounds, the MLSD flag, the certificate (empty without TLS), then the
        // rename flag.
        m_server.start(Python(),
                       {QStringLiteral("-u"), QStringLiteral("-c"), QString::fromUtf8(kPyftpd), m_root,
                        user(), password(), QString::number(m_serverPort), QString::number(passive.first),
                        QString::number(passive.second),
                        m_options.mlsd ? QStringLiteral("1") : QStringLiteral("0"), tls,
                        m_options.renameRefusesExisting ? QStringLiteral("1") : QStringLiteral("0")});
        break;
    case FtpDaemonKind::Vsftpd: {
        // Anonymous sessions with write rights, run as the launching user:
        // vsftpd then needs no system user and no chroot, and its login
        // folder is root itself (a login folder other than "/", as on many
        // hosting servers).
        QDir().mkpath(m_folder + QStringLiteral("/empty"));
        QString conf =
            QStringLiteral(
                "listen=YES\nlisten_ipv6=NO\nlisten_address=127.0.0.1\nbackground=NO\n"
                "listen_port=%1\npasv_min_port=%2\npasv_max_port=%3\n"
                "anonymous_enable=YES\nlocal_enable=NO\nwrite_enable=YES\n"
                "anon_root=%4\nanon_upload_enable=YES\nanon_mkdir_write_enable=YES\n"
                "anon_other_write_enable=YES\nanon_umask=022\nno_anon_password=NO\n"
                "run_as_launching_user=YES\nftp_username=daemon\nsecure_chroot_dir=%5\nseccomp_sandbox=NO\n"
                "utf8_filesystem=YES\nlog_ftp_protocol=YES\nxferlog_enable=YES\n"
                "xferlog_std_format=NO\nvsftpd_log_file=%6\n")
                .arg(m_serverPort)
                .arg(passive.first)
                .arg(passive.second)
                .arg(m_root, m_folder + QStringLiteral("/empty"), log);
        // TLS is offered to anonymous logins but forced on neither control nor data, so one server
        // serves both plain and explicit-TLS clients.
        if (m_options.tls)
            conf += QStringLiteral("ssl_enable=YES\nallow_anon_ssl=YES\nforce_anon_logins_ssl=NO\n"
                                   "force_anon_data_ssl=NO\nrequire_ssl_reuse=NO\nssl_ciphers=HIGH\n"
                                   "rsa_cert_file=%1\n")
                        .arg(m_certificate);
        const QString confPath = m_folder + QStringLiteral("/vsftpd.conf");
        File_Write(confPath, conf.toUtf8());
        m_server.start(FtpDaemon_Folder() + QStringLiteral("/usr/sbin/vsftpd"), {confPath});
        break;
    }
    case FtpDaemonKind::PureFtpd: {
        // A virtual user in a password database of its own; pure-ftpd runs
        // its sessions as "daemon" (it refuses root), chrooted to root.
        bool ok = false;
        // A fixed salt makes the same password always give the same SHA-512 crypt hash ("-6").
        const QString hash = Run(QStringLiteral("openssl"),
                                 {QStringLiteral("passwd"), QStringLiteral("-6"), QStringLiteral("-salt"),
                                  QStringLiteral("pelmarkt"), password()},
                                 &ok)
                                 .trimmed();
        const QString passwd = m_folder + QStringLiteral("/pureftpd.passwd");
        const QString db = m_folder + QStringLiteral("/pureftpd.pdb");
        // The line holds the user, the hash, uid and gid 1, then the home folder; the "/./" after
        // root marks where pure-ftpd chroots the user.
        File_Write(passwd, (user() + u':' + hash + QStringLiteral(":1:1::") + m_root +
                            QStringLiteral("/./::::::::::::\n"))
                               .toUtf8());
        // mkdb turns the text file into the database that "-l puredb:" names below.
        Run(FtpDaemon_Folder() + QStringLiteral("/usr/bin/pure-pw"),
            {QStringLiteral("mkdb"), db, QStringLiteral("-f"), passwd}, &ok);
        if (!ok) {
            m_error = QStringLiteral("pure-pw could not make the password database");
            return false;
        }
        ::chmod(QFile::encodeName(m_root).constData(), 0777);
        // The session user owns nothing here, so root is opened to everyone above, and grantAccess
        // does the same for every entry below it.
        grantAccess();
        QStringList args{QStringLiteral("-S"),
                         QStringLiteral("127.0.0.1,%1").arg(m_serverPort),
                         QStringLiteral("-l"),
                         QStringLiteral("puredb:") + db,
                         QStringLiteral("-p"),
                         QStringLiteral("%1:%2").arg(passive.first).arg(passive.second),
                         QStringLiteral("-E"),
                         QStringLiteral("-H"),
                         QStringLiteral("-u"),
                         QStringLiteral("1"),
                         QStringLiteral("-0"),
                         QStringLiteral("-c"),
                         QStringLiteral("50"),
                         QStringLiteral("-C"),
                         QStringLiteral("50"),
                         QStringLiteral("-Y"),
                         m_options.tls ? QStringLiteral("1") : QStringLiteral("0")};
        // With TLS on, the combined certificate-and-key file from above is passed after -2.
        if (m_options.tls)
            args << QStringLiteral("-2") << m_certificate;
        m_server.start(FtpDaemon_Folder() + QStringLiteral("/usr/sbin/pure-ftpd"), args);
        break;
    }
    }
    // m_error takes server.out's content, where vsftpd and pure-ftpd print their errors;
    // pyftpdlib's errors go to server.log instead.
    if (!m_server.waitForStarted(10000) || !waitListening(m_serverPort, m_server)) {
        QFile out(m_folder + QStringLiteral("/server.out"));
        m_error = name() + QStringLiteral(" did not start: ") +
                  (out.open(QIODevice::ReadOnly) ? QString::fromUtf8(out.readAll()) : QString());
        return false;
    }
    return true;
}

bool TestFtpDaemon::startRelay()
{
    m_relay.setStandardErrorFile(QProcess::nullDevice());
    // The script gets the server port to forward to and the log file; it prints the port it chose
    // itself on its first line.
    m_relay.start(Python(), {QStringLiteral("-u"), QStringLiteral("-c"), QString::fromUtf8(kRelay),
                             QString::number(m_serverPort), m_folder + QStringLiteral("/wire.log")});
    QDeadlineTimer deadline(20000);
    // Waits up to 20 s for that line, stopping early if the relay exits.
    while (!deadline.hasExpired() && !m_relay.canReadLine() && m_relay.state() != QProcess::NotRunning)
        m_relay.waitForReadyRead(200);
    if (m_relay.canReadLine())
        m_relayPort = m_relay.readLine().trimmed().toInt();
    // A missing line or one that is not a number leaves the port at 0 or below, which counts as
    // failure.
    if (m_relayPort <= 0)
        m_error = QStringLiteral("the relay in front of ") + name() + QStringLiteral(" did not start");
    return m_relayPort > 0;
}

void TestFtpDaemon::stop()
{
    if (m_server.state() == QProcess::NotRunning)
        return;
    // Each signal goes to the server's process group and to each pid found below it in /proc at
    // that moment; a tree frozen by pause() is first continued, then killed.
    Process_Signal(m_server, SIGCONT);
    Process_Signal(m_server, SIGKILL);
    m_server.waitForFinished(5000);
}

bool TestFtpDaemon::restart(const FtpDaemonOptions& options)
{
    // Only the options change; the server port, the relay and root stay as they were.
    stop();
    m_options = options;
    return startServer();
}

void TestFtpDaemon::pause()
{
    // SIGSTOP freezes the server and its sessions while the relay keeps running; resume() sends
    // SIGCONT to the same tree.
    Process_Signal(m_server, SIGSTOP);
}

void TestFtpDaemon::resume()
{
    Process_Signal(m_server, SIGCONT);
}

void TestFtpDaemon::grantAccess() const
{
    if (m_kind != FtpDaemonKind::PureFtpd)
        return;
    // Only pure-ftpd needs this. Directories get 0777 and other entries get 0666, so the session
    // user can read and write files and create entries in folders.
    QDirIterator it(m_root, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                    QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString path = it.next();
        const QFileInfo info(path);
        ::chmod(QFile::encodeName(path).constData(), info.isDir() && !info.isSymLink() ? 0777 : 0666);
    }
}
