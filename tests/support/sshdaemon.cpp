/*
 * Runs a real OpenSSH sshd for SFTP tests as the current user, from a config, host key and
 * authorized_keys file it writes into a folder beside root. The constructor checks the programs
 * and /run/sshd, makes the first host key, takes a free port and calls startServer, which writes
 * the files, starts sshd in its own session and waits for its listening line. stop, pause and
 * resume signal the server and the sessions it forked; restart stops, can switch to a freshly
 * numbered host key, and starts again on the same port. Server output is gathered into m_log by
 * startServer, log and stop.
 */
#include "sshdaemon.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QTemporaryDir>
#include <QThread>

#include <arpa/inet.h>
#include <csignal>
#include <netinet/in.h>
#include <pwd.h>
#include <sys/socket.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

const QString kSshd = QStringLiteral("/usr/sbin/sshd");
const QString kKeygen = QStringLiteral("/usr/bin/ssh-keygen");

int Port_Free()
{
    // The socket is bound but never listens and is closed before returning, so sshd can bind the
    // port afterwards; 0 means no port was found.
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return 0;
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_port = 0;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t length = sizeof a;
    int port = 0;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), length) == 0 &&
        ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &length) == 0)
        port = ntohs(a.sin_port);
    ::close(fd);
    return port;
}

bool File_Write(const QString& path, const QByteArray& bytes)
{
    QFile f(path);
    return f.open(QIODevice::WriteOnly | QIODevice::Truncate) && f.write(bytes) == bytes.size();
}

QByteArray File_Read(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

bool Keygen(const QStringList& args)
{
    QProcess p;
    p.start(kKeygen, args);
    // True only if ssh-keygen ends within 30 s by itself with exit code 0.
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

// The process and every process below it, from the parent links in /proc
// (sshd's sessions make themselves session leaders).
QList<pid_t> Process_Tree(pid_t top)
{
    // Maps each parent pid to its children from every numeric /proc entry.
    QHash<pid_t, QList<pid_t>> children;
    for (const QString& entry : QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot)) {
        bool ok = false;
        const pid_t pid = pid_t(entry.toInt(&ok));
        if (!ok)
            continue;
        const QByteArray line = File_Read(QStringLiteral("/proc/") + entry + QStringLiteral("/stat"));
        // "pid (name) state ppid ...": the name may hold blanks.
        const QList<QByteArray> fields = line.mid(line.lastIndexOf(')') + 2).split(' ');
        if (fields.size() > 1)
            children[pid_t(fields[1].toInt())].append(pid);
    }
    QList<pid_t> tree{top};
    // tree grows while it is walked, so it ends as a breadth-first list of top and all its
    // descendants, top first.
    for (qsizetype i = 0; i < tree.size(); ++i)
        tree += children.value(tree[i]);
    return tree;
}

} // namespace

QString SshTestKey_Make(const QString& path, const QString& passphrase)
{
    // Both files go first, so ssh-keygen never finds an older key at path.
    QFile::remove(path);
    QFile::remove(path + QStringLiteral(".pub"));
    QDir().mkpath(QFileInfo(path).path());
    if (!Keygen({QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                 passphrase, QStringLiteral("-C"), QStringLiteral("pelmark-test"), QStringLiteral("-f"),
                 path}))
        return QString();
    // The public key line, trimmed; empty when key generation failed.
    return QString::fromUtf8(File_Read(path + QStringLiteral(".pub"))).trimmed();
}

QString TestSshDaemon::user()
{
    // The login name of the real user id; empty when the passwd lookup finds no entry.
    const passwd* pw = ::getpwuid(::getuid());
    return pw ? QString::fromLocal8Bit(pw->pw_name) : QString();
}

TestSshDaemon::TestSshDaemon(const QString& root, const QStringList& authorizedKeys)
    : m_root(QDir(root).absolutePath()), m_authorized(authorizedKeys)
{
    // Only these two early checks set m_skippable; later failures stay test failures.
    if (!QFileInfo(kSshd).isExecutable() || !QFileInfo(kKeygen).isExecutable()) {
        m_error = QStringLiteral("OpenSSH's sshd is not installed (openssh-server; scripts/deps.sh --test)");
        m_skippable = true;
        return;
    }
    // sshd refuses to start without its privilege separation folder; only
    // root can make it.
    if (!QFileInfo(QStringLiteral("/run/sshd")).isDir()) {
        if (::getuid() != 0 || !QDir().mkpath(QStringLiteral("/run/sshd"))) {
            m_error = QStringLiteral("sshd needs /run/sshd, which only root can make");
            m_skippable = true;
            return;
        }
        ::chmod("/run/sshd", 0755);
    }
    // The work folder sits beside root: root /tmp/x/site gives /tmp/x/sshd-site, with cleanPath
    // removing the "..".
    m_folder = QDir(m_root).absoluteFilePath(QStringLiteral("../sshd-") + QFileInfo(m_root).fileName());
    m_folder = QDir::cleanPath(m_folder);
    QDir().mkpath(m_folder);
    QDir().mkpath(m_root);
    if (!makeHostKey())
        return;
    // The port is chosen once here and reused by every restart, so address() does not change.
    m_port = Port_Free();
    if (m_port <= 0) {
        m_error = QStringLiteral("no free port for sshd");
        return;
    }
    (void)startServer();
}

TestSshDaemon::~TestSshDaemon()
{
    stop();
}

QString TestSshDaemon::address() const
{
    return QStringLiteral("sftp://127.0.0.1:%1").arg(m_port);
}

bool TestSshDaemon::makeHostKey()
{
    // The number grows on each call, so a new key is written as host_key_2 beside the first, and
    // fingerprint and knownHostsLine read whichever number is current.
    ++m_keyNumber;
    const QString key = m_folder + QStringLiteral("/host_key_%1").arg(m_keyNumber);
    if (!Keygen({QStringLiteral("-q"), QStringLiteral("-t"), QStringLiteral("ed25519"), QStringLiteral("-N"),
                 QString(), QStringLiteral("-f"), key})) {
        m_error = QStringLiteral("ssh-keygen could not make a host key");
        return false;
    }
    return true;
}

QString TestSshDaemon::fingerprint() const
{
    QProcess p;
    // SHA-256 fingerprint of the current public host key.
    p.start(kKeygen, {QStringLiteral("-l"), QStringLiteral("-E"), QStringLiteral("sha256"),
                      QStringLiteral("-f"), m_folder + QStringLiteral("/host_key_%1.pub").arg(m_keyNumber)});
    p.waitForFinished(30000);
    // "256 SHA256:xxxx comment (ED25519)"
    return QString::fromUtf8(p.readAllStandardOutput()).section(u' ', 1, 1);
}

QString TestSshDaemon::knownHostsLine() const
{
    const QString pub =
        QString::fromUtf8(File_Read(m_folder + QStringLiteral("/host_key_%1.pub").arg(m_keyNumber)))
            .trimmed();
    return QStringLiteral("[127.0.0.1]:%1 ").arg(m_port) + pub.section(u' ', 0, 1);
}

QString TestSshDaemon::log() const
{
    // What the server wrote so far, waiting a moment for lines on their way.
    while (m_server.state() == QProcess::Running && m_server.waitForReadyRead(200))
        m_log += QString::fromUtf8(m_server.readAll());
    return m_log;
}

bool TestSshDaemon::startServer()
{
    // Cleared first so a successful restart forgets an earlier error.
    m_error.clear();
    const QString keys = m_folder + QStringLiteral("/authorized_keys");
    // authorized_keys is rewritten on every start from m_authorized, one key per line with a final
    // newline.
    if (!File_Write(keys, m_authorized.join(u'\n').toUtf8() + '\n')) {
        m_error = QStringLiteral("cannot write ") + keys;
        return false;
    }
    ::chmod(QFile::encodeName(keys).constData(), 0600);
    const QString config = m_folder + QStringLiteral("/sshd_config");
    const QString text = QStringLiteral("Port %1\n"
                                        "ListenAddress 127.0.0.1\n"
                                        "HostKey %2/host_key_%3\n"
                                        "PidFile none\n"
                                        "AuthorizedKeysFile %4\n"
                                        "StrictModes no\n"
                                        "UsePAM no\n"
                                        "PubkeyAuthentication yes\n"
                                        "PasswordAuthentication yes\n"
                                        "KbdInteractiveAuthentication no\n"
                                        "PermitRootLogin yes\n"
                                        "UseDNS no\n"
                                        "MaxStartups 50\n"
                                        "LogLevel VERBOSE\n"
                                        "Subsystem sftp internal-sftp -d %5\n")
                             .arg(m_port)
                             .arg(m_folder)
                             .arg(m_keyNumber)
                             .arg(keys, m_root);
    if (!File_Write(config, text.toUtf8())) {
        m_error = QStringLiteral("cannot write ") + config;
        return false;
    }
    // sshd -e logs to stderr; merging the channels lets one read loop see those lines.
    m_server.setProcessChannelMode(QProcess::MergedChannels);
    // Its own session: stop() reaches the sessions it forked too.
    m_server.setChildProcessModifier([] { ::setsid(); });
    // -D keeps sshd in the foreground, so m_server is the daemon itself.
    m_server.start(kSshd, {QStringLiteral("-D"), QStringLiteral("-e"), QStringLiteral("-f"), config});
    if (!m_server.waitForStarted(10000)) {
        m_error = QStringLiteral("sshd did not start: ") + m_server.errorString();
        return false;
    }
    QByteArray said;
    const QDeadlineTimer deadline(15000);
    while (!deadline.hasExpired()) {
        m_server.waitForReadyRead(100);
        said += m_server.readAll();
        // Success is reported only once sshd prints its listening line, not when the process
        // starts.
        if (said.contains("Server listening on")) {
            m_log += QString::fromUtf8(said);
            return true;
        }
        if (m_server.state() == QProcess::NotRunning)
            break;
    }
    m_log += QString::fromUtf8(said);
    m_error = QStringLiteral("sshd did not listen: ") + QString::fromUtf8(said);
    // A server that started but did not listen is killed before the error is reported.
    stop();
    return false;
}

void TestSshDaemon::stop()
{
    // Returns at once when nothing runs, so the destructor after a failed start, or a second stop,
    // does nothing.
    if (m_server.state() == QProcess::NotRunning)
        return;
    const qint64 pid = m_server.processId();
    if (pid > 0)
        ::kill(-pid_t(pid), SIGTERM);
    // SIGTERM gets 5 s; after that SIGKILL goes to the same group.
    if (!m_server.waitForFinished(5000)) {
        if (pid > 0)
            ::kill(-pid_t(pid), SIGKILL);
        m_server.waitForFinished(5000);
    }
    // Output left unread is kept in the log.
    m_log += QString::fromUtf8(m_server.readAll());
}

void TestSshDaemon::pause()
{
    if (m_server.processId() > 0)
        for (const pid_t pid : Process_Tree(pid_t(m_server.processId())))
            ::kill(pid, SIGSTOP);
}

void TestSshDaemon::resume()
{
    if (m_server.processId() > 0)
        for (const pid_t pid : Process_Tree(pid_t(m_server.processId())))
            ::kill(pid, SIGCONT);
}

bool TestSshDaemon::restart(bool newHostKey)
{
    // The port, authorized keys and root stay as they were; only a new host key changes what
    // clients see.
    stop();
    if (newHostKey && !makeHostKey())
        return false;
    return startServer();
}
