/*
 * Turns a server setting into a host and port, checks with plain TCP connects whether anything
 * answers there, and through LocalWebServer either uses the server that answers or starts PHP's
 * built-in server on 127.0.0.1. ensure() makes that choice and calls the private start(), which
 * launches PHP and polls until it answers or time runs out. m_process, m_root and m_port describe
 * the server this object started; stop() ends the process and clears all three together, so
 * ensure() can tell whether the running server still matches the settings.
 */
#include "platform/localserver.h"

#include "platform/paths.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// How long PHP may take to answer after it was started, and how long each
// look for an answer waits.
constexpr int kStartTimeoutMs = 8000;
// Used for each probe in start's polling loop, which repeats until kStartTimeoutMs has passed.
constexpr int kProbeTimeoutMs = 250;
// Used by ensure's checks, where one probe has to decide.
constexpr int kAnswerTimeoutMs = 1000;

// One non-blocking connect to one address, bounded by timeoutMs.
bool Socket_Connects(const addrinfo* ai, int timeoutMs)
{
    // SOCK_NONBLOCK makes connect return at once with EINPROGRESS, so poll bounds the wait instead
    // of the system's own connect timeout.
    const int fd = ::socket(ai->ai_family, ai->ai_socktype | SOCK_CLOEXEC | SOCK_NONBLOCK, ai->ai_protocol);
    if (fd < 0)
        return false;
    bool ok = false;
    if (::connect(fd, ai->ai_addr, ai->ai_addrlen) == 0) {
        ok = true;
    } else if (errno == EINPROGRESS) {
        pollfd p{fd, POLLOUT, 0};
        // The socket becomes writable when the connect ends either way, so SO_ERROR tells success
        // from refusal; a timeout or a poll error leaves ok false.
        if (::poll(&p, 1, timeoutMs) == 1) {
            int error = 0;
            socklen_t length = sizeof(error);
            ok = ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &length) == 0 && error == 0;
        }
    }
    ::close(fd);
    return ok;
}

} // namespace

ServerAddress ServerAddress_Parse(const QString& text)
{
    ServerAddress result;
    QString work = text.trimmed();
    if (work.startsWith(QLatin1String("http://"), Qt::CaseInsensitive))
        work = work.mid(7);
    const qsizetype slash = work.indexOf(u'/');
    if (slash >= 0)
        work = work.left(slash);
    if (work.isEmpty())
        return result;

    QString portText;
    // Example: "[::1]:8080" gives host "::1" and port 8080; "[::1]x" has text after the bracket
    // that is not a port, so valid stays false.
    if (work.startsWith(u'[')) { // [::1]:8080
        const qsizetype close = work.indexOf(u']');
        if (close < 0)
            return result;
        result.host = work.mid(1, close - 1);
        const QString after = work.mid(close + 1);
        if (after.startsWith(u':'))
            portText = after.mid(1);
        else if (!after.isEmpty())
            return result;
    } else if (work.count(u':') == 1) {
        const qsizetype colon = work.indexOf(u':');
        result.host = work.left(colon);
        portText = work.mid(colon + 1);
    } else {
        result.host = work;
    }
    if (result.host.isEmpty())
        return result;
    // A null portText means no port was written, so the default 80 stays; a port that fails to
    // parse or falls outside 1 to 65535 returns with valid still false.
    if (!portText.isNull()) {
        bool ok = false;
        const int port = portText.toInt(&ok);
        if (!ok || port < 1 || port > 65535)
            return result;
        result.port = port;
    }
    // Every earlier return leaves valid false, even when host is already set, so callers must
    // check valid.
    result.valid = true;
    return result;
}

bool ServerAddress_IsLocal(const ServerAddress& address)
{
    if (!address.valid)
        return false;
    if (address.host.compare(QLatin1String("localhost"), Qt::CaseInsensitive) == 0)
        return true;
    const QByteArray host = address.host.toLatin1();
    in_addr v4{};
    if (::inet_pton(AF_INET, host.constData(), &v4) == 1)
        return (ntohl(v4.s_addr) >> 24) == 127;
    in6_addr v6{};
    // A host name other than "localhost", even one that resolves to this machine, is not local.
    return ::inet_pton(AF_INET6, host.constData(), &v6) == 1 && IN6_IS_ADDR_LOOPBACK(&v6);
}

bool Server_Answers(const QString& host, int port, int timeoutMs)
{
    if (host.isEmpty() || port < 1 || port > 65535)
        return false;
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    const QByteArray name = host.toUtf8();
    const QByteArray service = QByteArray::number(port);
    // AF_UNSPEC may give both IPv4 and IPv6 addresses; the loop below tries each in turn, so the
    // whole wait can reach timeoutMs for each address.
    if (::getaddrinfo(name.constData(), service.constData(), &hints, &found) != 0 || !found)
        return false;
    bool ok = false;
    for (const addrinfo* ai = found; ai && !ok; ai = ai->ai_next)
        ok = Socket_Connects(ai, timeoutMs);
    ::freeaddrinfo(found);
    return ok;
}

LocalWebServer::LocalWebServer() = default;

LocalWebServer::~LocalWebServer()
{
    // Ends the PHP child so it does not keep the port after this object is gone.
    stop();
}

bool LocalWebServer::running() const
{
    // A process that has exited stays held until stop(), so this reads its state instead of only
    // checking the pointer.
    return m_process && m_process->state() != QProcess::NotRunning;
}

void LocalWebServer::stop()
{
    if (!m_process)
        return;
    if (m_process->state() != QProcess::NotRunning) {
        // terminate asks the process to end; kill follows if it is still running after three
        // seconds.
        m_process->terminate();
        if (!m_process->waitForFinished(3000)) {
            m_process->kill();
            m_process->waitForFinished(1000);
        }
    }
    m_process.reset();
    m_root.clear();
    m_port = 0;
}

LocalWebServer::Outcome LocalWebServer::ensure(const QString& localServer, const QString& documentRoot,
                                               QString* detail)
{
    const ServerAddress address = ServerAddress_Parse(localServer);
    const QString root = QDir::cleanPath(documentRoot);

    // Our own server still answers the old folder or port after the settings
    // changed: it must not be taken for the server the new settings mean.
    if (running() && (m_port != address.port || m_root != root || !ServerAddress_IsLocal(address)))
        stop();
    // A server this object started that no longer answers is stopped, so the probe below fails and
    // start() launches a fresh one.
    if (running() && !Server_Answers(address.host, address.port, kAnswerTimeoutMs))
        stop();

    // Whatever answers, whether the user's server or ours, is accepted without checking what it
    // serves.
    if (Server_Answers(address.host, address.port, kAnswerTimeoutMs))
        return Outcome::Answering;
    if (!ServerAddress_IsLocal(address))
        return Outcome::NotLocal;
    return start(address, root, detail);
}

LocalWebServer::Outcome LocalWebServer::start(const ServerAddress& address, const QString& documentRoot,
                                              QString* detail)
{
    // Stopping first means start() always begins with no process; ensure has already stopped any
    // server that does not match.
    stop();
    // A value containing "/" is a path, used only if it is executable; otherwise the name is
    // looked up on the PATH. Either failure gives an empty string and PhpMissing.
    const QString php = phpProgram.contains(u'/')
                            ? (QFileInfo(phpProgram).isExecutable() ? phpProgram : QString())
                            : QStandardPaths::findExecutable(phpProgram);
    if (php.isEmpty())
        return Outcome::PhpMissing;
    if (!QFileInfo(documentRoot).isDir()) {
        if (detail)
            *detail = QStringLiteral("The document root folder does not exist: ") + documentRoot;
        return Outcome::Failed;
    }

    const QString router = routerScript.isEmpty()
                               ? Paths_InstalledDataFolder() + QStringLiteral("/preview_router.php")
                               : routerScript;
    if (!QFileInfo(router).isFile()) {
        if (detail)
            *detail = QStringLiteral("Pelmark's router script for the preview server is missing: ") + router;
        return Outcome::Failed;
    }
    // What may be served: the websites folder when the document root holds it
    // (a root such as the home folder would show settings and keys), else the
    // document root itself.
    const QString rootReal = QFileInfo(documentRoot).canonicalFilePath();
    const QString websites =
        QFileInfo(websitesFolder.isEmpty() ? Paths_WebsitesFolder() : websitesFolder).canonicalFilePath();
    // Example: root "/home/u" with websites "/home/u/web" allows "/home/u/web". A root inside the
    // websites folder, or a websites folder that does not exist (empty canonical path), allows the
    // root itself. Adding "/" keeps "/home/u2" from counting as inside "/home/u".
    const QString allowed = !websites.isEmpty() && websites.startsWith(rootReal + u'/') ? websites : rootReal;

    m_process = std::make_unique<QProcess>();
    m_process->setProgram(php);
    // Only this machine may reach the server, whatever the setting's host name.
    m_process->setArguments({QStringLiteral("-S"), QStringLiteral("127.0.0.1:%1").arg(address.port),
                             QStringLiteral("-t"), documentRoot, router});
    m_process->setWorkingDirectory(documentRoot);
    // One process only: PHP's extra workers (PHP_CLI_SERVER_WORKERS) outlive
    // their parent when it is stopped, and would keep the port after Pelmark ends.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.remove(QStringLiteral("PHP_CLI_SERVER_WORKERS"));
    // The router script reads the allowed folder from this variable.
    environment.insert(QStringLiteral("PELMARK_PREVIEW_ALLOWED"), allowed);
    m_process->setProcessEnvironment(environment);
    // Merging the channels lets the loop collect PHP's error messages in output for *detail.
    m_process->setProcessChannelMode(QProcess::MergedChannels);
    m_process->start(QIODevice::ReadOnly);
    // Fails when php cannot be run at all; errorString then holds the system's reason.
    if (!m_process->waitForStarted(3000)) {
        if (detail)
            *detail = m_process->errorString();
        m_process.reset();
        return Outcome::Failed;
    }

    QByteArray output;
    QElapsedTimer clock;
    clock.start();
    // Each round probes for up to 250 ms and then waits up to 50 ms for output, until 8000 ms have
    // passed or PHP exits.
    while (clock.elapsed() < kStartTimeoutMs) {
        if (Server_Answers(QStringLiteral("127.0.0.1"), address.port, kProbeTimeoutMs)) {
            // PHP logs every request; the log is read and dropped so it never
            // piles up in memory over a long run.
            QProcess* process = m_process.get();
            QObject::connect(process, &QProcess::readyRead, process, [process] { process->readAll(); });
            process->readAll();
            // Stores the cleaned path ensure passed, the same form ensure compares against later.
            m_root = documentRoot;
            m_port = address.port;
            return Outcome::Started;
        }
        // PHP exits early, for example when the port is taken, so the loop stops waiting and
        // reports what it printed.
        if (m_process->state() == QProcess::NotRunning)
            break;
        m_process->waitForReadyRead(50);
        output += m_process->readAll();
    }
    output += m_process->readAll();
    if (detail)
        *detail = QString::fromLocal8Bit(output).trimmed();
    if (detail && detail->isEmpty())
        *detail = QStringLiteral("The PHP server did not answer at 127.0.0.1:%1.").arg(address.port);
    // Ends a PHP process that is still running but never answered, and resets the stored state.
    stop();
    return Outcome::Failed;
}
