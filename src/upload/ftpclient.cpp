#include "upload/ftpclient.h"

#include "upload/sshhosts.h"

#include <QByteArray>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QIODevice>
#include <QRegularExpression>
#include <QStringList>
#include <QUrl>

#include <cctype>
#include <cstring>
#include <curl/curl.h>
#include <mutex>
#include <openssl/evp.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>
#include <sys/socket.h>

namespace {

void Curl_GlobalInit()
{
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

size_t Ftp_Collect(char* data, size_t size, size_t count, void* target)
{
    static_cast<QByteArray*>(target)->append(data, qsizetype(size * count));
    return size * count;
}

// FTP requests without a body still write made-up headers (the size): they go nowhere.
size_t Ftp_Discard(char*, size_t size, size_t count, void*)
{
    return size * count;
}

size_t Ftp_ReadDevice(char* buffer, size_t size, size_t count, void* source)
{
    const qint64 n = static_cast<QIODevice*>(source)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// One MLSD line: "type=file;size=1234;modify=...; name".
bool Mlsd_Parse(const QString& line, FtpEntry& entry)
{
    const qsizetype blank = line.indexOf(u' ');
    if (blank < 0)
        return false;
    entry.name = line.mid(blank + 1);
    bool typed = false;
    for (const QString& fact : line.left(blank).split(u';', Qt::SkipEmptyParts)) {
        const qsizetype eq = fact.indexOf(u'=');
        if (eq < 0)
            continue;
        const QString key = fact.left(eq).toLower();
        const QString value = fact.mid(eq + 1);
        if (key == QLatin1String("size"))
            entry.size = value.toLongLong();
        else if (key == QLatin1String("type")) {
            entry.isFolder = value.compare(QLatin1String("file"), Qt::CaseInsensitive) != 0;
            typed = true;
        }
    }
    // A line without a type is no MLSD entry (a piece of a broken-up name).
    return typed;
}

// Servers end listing lines in CR LF or in LF alone.
QStringList Lines_Of(const QByteArray& bytes)
{
    QStringList lines = QString::fromUtf8(bytes).split(u'\n');
    for (QString& line : lines)
        if (line.endsWith(u'\r'))
            line.chop(1);
    return lines;
}

// "AB:CD:..." of the DER form of a certificate.
QString Certificate_Fingerprint(X509* cert)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int length = 0;
    if (!cert || !X509_digest(cert, EVP_sha256(), md, &length))
        return QString();
    return QString::fromLatin1(
        QByteArray(reinterpret_cast<const char*>(md), int(length)).toHex(':').toUpper());
}

} // namespace

// What the TLS handshake of the control or a data connection saw.
struct FtpTrustCheck
{
    QString pinned; // upper case, empty for none
    QString seen;   // the last leaf certificate shown
    bool untrusted = false;
    bool changed = false;
};

namespace {

// Replaces OpenSSL's chain check: a pinned certificate is accepted by its
// fingerprint alone and nothing else is; without a pin the usual check
// against the system's certificates decides. Either way the leaf's
// fingerprint is kept for the message.
int Tls_Verify(X509_STORE_CTX* store, void* arg)
{
    auto* check = static_cast<FtpTrustCheck*>(arg);
    check->seen = Certificate_Fingerprint(X509_STORE_CTX_get0_cert(store));
    if (!check->pinned.isEmpty()) {
        if (!check->seen.isEmpty() && check->seen == check->pinned) {
            X509_STORE_CTX_set_error(store, X509_V_OK);
            return 1;
        }
        check->changed = true;
        X509_STORE_CTX_set_error(store, X509_V_ERR_CERT_REJECTED);
        return 0;
    }
    if (X509_verify_cert(store) == 1)
        return 1;
    check->untrusted = true;
    return 0;
}

CURLcode Tls_Context(CURL*, void* context, void* arg)
{
    SSL_CTX_set_cert_verify_callback(static_cast<SSL_CTX*>(context), Tls_Verify, arg);
    return CURLE_OK;
}

// What the SSH handshake saw of the server's host key. Nothing but the key
// exchange has happened when it is checked: a key known_hosts does not
// confirm ends the login before any password or key goes out.
struct SshHostCheck
{
    QByteArray key;
    bool unknown = false;
    bool changed = false;
};

int Ssh_CheckHostKey(CURL*, const curl_khkey*, const curl_khkey* found, curl_khmatch match, void* arg)
{
    auto* check = static_cast<SshHostCheck*>(arg);
    if (found && found->key)
        check->key = found->len > 0 ? QByteArray(found->key, qsizetype(found->len))
                                    : QByteArray::fromBase64(QByteArray(found->key));
    if (match == CURLKHMATCH_OK)
        return CURLKHSTAT_FINE;
    if (match == CURLKHMATCH_MISMATCH)
        check->changed = true;
    else
        check->unknown = true;
    return CURLKHSTAT_REJECT;
}

// A path in an SFTP command, quoted so blanks and quotes in names stay
// part of it.
QByteArray Sftp_Quoted(const QString& path)
{
    QByteArray out = "\"";
    for (const char c : path.toUtf8()) {
        if (c == '"' || c == '\\')
            out += '\\';
        out += c;
    }
    return out + '"';
}

// One server reply, with the command it answers ("" for the greeting).
struct FtpReply
{
    QString command;
    int code = 0;
    QString text;
};

} // namespace

struct FtpClient::Handle
{
    CURL* curl = nullptr;
    CURLM* multi = nullptr; // keeps the logged-in connection between requests
    bool easyPerform = false;
    const std::atomic<bool>* cancel = nullptr;
    char error[CURL_ERROR_SIZE] = {};
    FtpTrustCheck trust;

    // The dialogue on the control connection, from libcurl's trace: the
    // replies of the current request, and what the connection is now.
    QList<FtpReply> replies;
    QString lastCommand;
    QString partial; // a reply's lines before its last
    bool tlsNow = false;
    bool passInClear = false;
    bool passSent = false;
    SshHostCheck host;

    void traceOut(const QByteArray& bytes)
    {
        for (QByteArray line : bytes.split('\n')) {
            while (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            // The password never leaves here, not even into this record.
            if (line.startsWith("PASS ") || line == "PASS") {
                passSent = true;
                passInClear = passInClear || !tlsNow;
                lastCommand = QStringLiteral("PASS");
            } else {
                lastCommand = QString::fromUtf8(line);
            }
        }
    }

    void traceIn(const QByteArray& bytes)
    {
        for (QByteArray line : bytes.split('\n')) {
            while (line.endsWith('\r'))
                line.chop(1);
            if (line.isEmpty())
                continue;
            // "123 text" ends a reply; "123-text" and other lines go before it.
            const bool final = line.size() >= 3 && std::isdigit(uchar(line[0])) &&
                               std::isdigit(uchar(line[1])) && std::isdigit(uchar(line[2])) &&
                               (line.size() == 3 || line[3] == ' ');
            if (!final)
                continue;
            FtpReply reply;
            reply.command = lastCommand;
            reply.code = line.left(3).toInt();
            // Shown to the user and printed on terminals: no control
            // characters from the server get through.
            reply.text = Text_Printable(QString::fromUtf8(line));
            if (reply.code == 234 && lastCommand.startsWith(QLatin1String("AUTH"), Qt::CaseInsensitive))
                tlsNow = true;
            replies.append(reply);
        }
    }

    // SFTP: libcurl waits inside its own loops for an SSH server that
    // stopped answering (closing a file, ending the session), where neither
    // its speed limit nor the cancel flag reach it. A connection cut here
    // ends those waits at once; the next request makes a new one.
    bool sftp = false;
    qint64 stallMs = 0;
    bool stalled = false;
    QElapsedTimer quiet;
    curl_off_t lastUp = -1;
    curl_off_t lastDown = -1;

    void cutConnection()
    {
        curl_socket_t socket = CURL_SOCKET_BAD;
        if (curl_easy_getinfo(curl, CURLINFO_ACTIVESOCKET, &socket) == CURLE_OK && socket != CURL_SOCKET_BAD)
            ::shutdown(socket, SHUT_RDWR);
    }

    // Called by libcurl during every request: a set cancel flag ends it, and
    // so does an SFTP request that moved no byte for the stall time.
    static int progress(void* self, curl_off_t, curl_off_t down, curl_off_t, curl_off_t up)
    {
        auto* h = static_cast<Handle*>(self);
        if (h->cancel && h->cancel->load()) {
            if (h->sftp)
                h->cutConnection();
            return 1;
        }
        if (!h->sftp || h->stallMs <= 0)
            return 0;
        if (down != h->lastDown || up != h->lastUp || !h->quiet.isValid()) {
            h->lastDown = down;
            h->lastUp = up;
            h->quiet.start();
        } else if (h->quiet.elapsed() > h->stallMs) {
            h->stalled = true;
            h->cutConnection();
            return 1;
        }
        return 0;
    }

    static int trace(CURL*, curl_infotype type, char* data, size_t size, void* self)
    {
        auto* h = static_cast<Handle*>(self);
        // Only the dialogue: the data of a transfer passes here too, and is
        // not copied.
        if (type == CURLINFO_HEADER_OUT)
            h->traceOut(QByteArray(data, qsizetype(size)));
        else if (type == CURLINFO_HEADER_IN)
            h->traceIn(QByteArray(data, qsizetype(size)));
        else if (type == CURLINFO_TEXT && size >= 13 && memcmp(data, "Connected to ", 13) == 0) {
            // A new control connection (the first, or libcurl's own after
            // one broke): plain until AUTH TLS succeeds on it.
            h->tlsNow = false;
            h->lastCommand.clear();
        }
        return 0;
    }

    // One request. libcurl 7.88's own loop (curl_easy_perform) stalls a full
    // second now and then on a reused connection: when the server answers
    // EPSV at once, the data connection is up before curl polls for it, and
    // curl then sleeps out its one-second poll. Driving the request ourselves
    // with a short poll keeps that wait to a few milliseconds.
    CURLcode perform()
    {
        stalled = false;
        lastUp = lastDown = -1;
        quiet.start();
        if (easyPerform)
            return curl_easy_perform(curl);
        if (!multi)
            multi = curl_multi_init();
        if (!multi || curl_multi_add_handle(multi, curl) != CURLM_OK)
            return curl_easy_perform(curl);
        int running = 1;
        int idle = 0; // turns in a row with no socket to wait on
        while (running) {
            if (curl_multi_perform(multi, &running) != CURLM_OK)
                break;
            if (cancel && cancel->load()) {
                // Taken off mid-request: libcurl closes the connection.
                if (sftp)
                    cutConnection();
                curl_multi_remove_handle(multi, curl);
                return CURLE_ABORTED_BY_CALLBACK;
            }
            if (!running)
                break;
            // After EPSV libcurl makes the data connection only when called
            // again, and waits on no socket meanwhile: a 10 ms poll then cost
            // 10 ms on every file. It is called again at once (then every
            // millisecond); otherwise the poll ends with the socket's news,
            // after 10 ms at most so a cancel is seen.
            int maxfd = -1;
            fd_set readable, writable, failed;
            FD_ZERO(&readable);
            FD_ZERO(&writable);
            FD_ZERO(&failed);
            curl_multi_fdset(multi, &readable, &writable, &failed, &maxfd);
            idle = maxfd < 0 ? idle + 1 : 0;
            if (idle != 1)
                curl_multi_poll(multi, nullptr, 0, idle > 1 ? 1 : 10, nullptr);
        }
        CURLcode code = CURLE_OK;
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left))
            if (msg->msg == CURLMSG_DONE && msg->easy_handle == curl)
                code = msg->data.result;
        curl_multi_remove_handle(multi, curl);
        return code;
    }
};

FtpTls FtpTls_Parse(const QString& text)
{
    const QString t = text.trimmed().toLower();
    if (t == QLatin1String("require"))
        return FtpTls::Require;
    if (t == QLatin1String("off"))
        return FtpTls::Off;
    return FtpTls::Try;
}

bool FtpName_IsUnsafe(const QString& name)
{
    if (name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/'))
        return true;
    for (const QChar c : name)
        if (c.unicode() < 0x20 || c.unicode() == 0x7f)
            return true;
    return false;
}

QString Text_Printable(const QString& text)
{
    QString out;
    out.reserve(text.size());
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        if (u == u'\\')
            out += QStringLiteral("\\\\");
        else if (u == u'\r')
            out += QStringLiteral("\\r");
        else if (u == u'\n')
            out += QStringLiteral("\\n");
        else if (u == u'\t')
            out += QStringLiteral("\\t");
        else if (u < 0x20 || u == 0x7f || (u >= 0x80 && u < 0xa0))
            out += QStringLiteral("\\x%1").arg(int(u), 2, 16, QLatin1Char('0'));
        else
            out += c;
    }
    return out;
}

QList<FtpEntry> FtpListing_Mlsd(const QByteArray& bytes)
{
    QList<FtpEntry> entries;
    bool previousKept = false;
    for (const QString& line : Lines_Of(bytes)) {
        FtpEntry e;
        if (Mlsd_Parse(line, e)) {
            previousKept = !FtpName_IsUnsafe(e.name);
            if (previousKept)
                entries.append(e);
        } else if (!line.isEmpty() && previousKept) {
            // The rest of a name that held a line break: the entry before it
            // is only the name's first piece.
            entries.removeLast();
            previousKept = false;
        }
    }
    return entries;
}

QList<FtpEntry> FtpListing_List(const QByteArray& bytes, bool* ok)
{
    // "drwxr-xr-x 2 owner group 4096 Dec 14 10:52 name": the size stands
    // before the month, and the name follows the time or year after exactly
    // one blank (the columns are padded before their values), so a name's
    // own leading blanks are kept.
    static const QRegularExpression unixForm(
        QStringLiteral("^([-dlbcps])\\S{9}\\S?\\s.*?\\s(\\d+)\\s+[A-Za-z]{3}\\s+\\d{1,2}\\s+(?:\\d{1,2}:\\d{"
                       "2}|\\d{4}) (.*)$"));
    // "12-14-26  10:52AM       <DIR>          name" or "...      1234 name".
    static const QRegularExpression dosForm(
        QStringLiteral("^\\d{2}-\\d{2}-\\d{2,4}\\s+\\d{1,2}:\\d{2}(?:[AaPp][Mm])?\\s+(<DIR>|\\d+)\\s+(.*)$"));
    QList<FtpEntry> entries;
    bool parsed = false;
    bool previousKept = false;
    bool broken = false;
    for (const QString& line : Lines_Of(bytes)) {
        if (line.isEmpty())
            continue;
        FtpEntry e;
        const QRegularExpressionMatch u = unixForm.match(line);
        const QRegularExpressionMatch d = u.hasMatch() ? QRegularExpressionMatch() : dosForm.match(line);
        if (u.hasMatch()) {
            e.isFolder = u.captured(1) == QLatin1String("d");
            e.size = u.captured(2).toLongLong();
            e.name = u.captured(3);
            if (u.captured(1) == QLatin1String("l")) {
                const qsizetype arrow = e.name.indexOf(QLatin1String(" -> "));
                if (arrow >= 0)
                    e.name.truncate(arrow);
                e.size = -1;
            }
        } else if (d.hasMatch()) {
            e.isFolder = d.captured(1) == QLatin1String("<DIR>");
            e.size = e.isFolder ? -1 : d.captured(1).toLongLong();
            e.name = d.captured(2);
        } else {
            if (line.startsWith(QLatin1String("total ")) && !parsed)
                continue;
            // The rest of a name that held a line break.
            if (previousKept)
                entries.removeLast();
            previousKept = false;
            broken = true;
            continue;
        }
        parsed = true;
        previousKept = !FtpName_IsUnsafe(e.name);
        if (previousKept)
            entries.append(e);
    }
    if (ok)
        *ok = parsed || (!broken);
    return entries;
}

QList<FtpEntry> FtpListing_Names(const QByteArray& bytes, const QString& folder)
{
    QString relative = folder;
    while (relative.startsWith(u'/'))
        relative.remove(0, 1);
    if (!relative.isEmpty() && !relative.endsWith(u'/'))
        relative += u'/';
    const QString absolute = u'/' + relative;
    QList<FtpEntry> entries;
    for (QString name : Lines_Of(bytes)) {
        if (name.isEmpty())
            continue;
        // Some servers answer with paths: the folder asked for, then the name.
        if (name.startsWith(absolute))
            name = name.mid(absolute.size());
        else if (!relative.isEmpty() && name.startsWith(relative))
            name = name.mid(relative.size());
        if (!FtpName_IsUnsafe(name))
            entries.append({name, -1, false});
    }
    return entries;
}

namespace {

// The server text without its protocol and a trailing "/".
QString Server_Bare(const QString& text, FtpProtocol* protocol = nullptr)
{
    QString server = text.trimmed();
    FtpProtocol p = FtpProtocol::Ftp;
    for (const char* scheme : {"sftp://", "ftps://", "ftp://"})
        if (server.startsWith(QLatin1String(scheme), Qt::CaseInsensitive)) {
            if (scheme[0] == 's')
                p = FtpProtocol::Sftp;
            server = server.mid(qsizetype(std::strlen(scheme)));
            break;
        }
    while (server.endsWith(u'/'))
        server.chop(1);
    if (protocol)
        *protocol = p;
    return server;
}

} // namespace

FtpProtocol FtpServer_Protocol(const QString& server)
{
    FtpProtocol p = FtpProtocol::Ftp;
    (void)Server_Bare(server, &p);
    return p;
}

void FtpServer_Split(const QString& text, QString& host, int& port)
{
    FtpProtocol protocol = FtpProtocol::Ftp;
    QString server = Server_Bare(text, &protocol);
    port = protocol == FtpProtocol::Sftp ? 22 : 21;
    // "host:port"; an IPv6 address needs its brackets for a port.
    const qsizetype colon = server.lastIndexOf(u':');
    if (colon > 0 && server.count(u':') == 1) {
        bool ok = false;
        const int p = server.mid(colon + 1).toInt(&ok);
        if (ok && p > 0 && p < 65536) {
            port = p;
            server.truncate(colon);
        }
    } else if (server.startsWith(u'[') && server.contains(QLatin1String("]:"))) {
        const qsizetype close = server.indexOf(QLatin1String("]:"));
        port = server.mid(close + 2).toInt();
        server = server.left(close + 1);
    }
    host = server;
}

QString FtpServer_Key(const QString& server)
{
    QString host;
    int port = 21;
    FtpServer_Split(server, host, port);
    return host.isEmpty() ? QString() : host.toLower() + u':' + QString::number(port);
}

FtpClient::FtpClient(FtpLogin login) : m_login(std::move(login))
{
    Curl_GlobalInit();
    FtpServer_Split(m_login.server, m_host, m_port);
    m_sftp = FtpServer_Protocol(m_login.server) == FtpProtocol::Sftp;
    // known_hosts names hosts in lower case, as ssh looks them up.
    if (m_sftp)
        m_host = m_host.toLower();
}

FtpClient::~FtpClient()
{
    close();
}

bool FtpClient::attemptConnect()
{
    Curl_GlobalInit();
    const curl_version_info_data* info = curl_version_info(CURLVERSION_NOW);
    if (!info || !info->protocols)
        return false;
    for (const char* const* p = info->protocols; *p; ++p)
        if (qstrcmp(*p, "ftp") == 0)
            return true;
    return false;
}

QString FtpClient::url(const QString& path) const
{
    QString host = m_host;
    if (host.contains(u':') && !host.startsWith(u'['))
        host = u'[' + host + u']';
    if (m_sftp) {
        // An SFTP address names the path from the server's root.
        QString u = QStringLiteral("sftp://%1:%2/").arg(host).arg(m_port);
        const QStringList parts = path.split(u'/');
        for (qsizetype i = 0; i < parts.size(); ++i) {
            if (i > 0)
                u += u'/';
            u += QString::fromLatin1(QUrl::toPercentEncoding(parts[i]));
        }
        return u;
    }
    if (path.isNull())
        return QStringLiteral("ftp://%1:%2/").arg(host).arg(m_port);
    // "%2F" first: the path is absolute, so no command depends on the
    // server's idea of a current folder.
    QString u = QStringLiteral("ftp://%1:%2/").arg(host).arg(m_port) + QStringLiteral("%2F");
    const QStringList parts = path.split(u'/');
    for (qsizetype i = 0; i < parts.size(); ++i) {
        if (i > 0)
            u += u'/';
        u += QString::fromLatin1(QUrl::toPercentEncoding(parts[i]));
    }
    return u;
}

QString FtpClient::absolute(const QString& path) const
{
    // Never a null text: a null path stands for the login folder in url().
    QString base = m_loginFolder;
    while (base.endsWith(u'/'))
        base.chop(1);
    base.remove(0, base.startsWith(u'/') ? 1 : 0);
    if (base.isEmpty())
        return path.isNull() ? QStringLiteral("") : path;
    return path.isEmpty() ? QString(base + u'/') : QString(base + u'/' + path);
}

void FtpClient::setCancelFlag(const std::atomic<bool>* flag)
{
    m_cancel = flag;
    if (m_h)
        m_h->cancel = flag;
}

bool FtpClient::passwordSentInClear() const
{
    return m_passwordInClear || (m_h && m_h->passInClear);
}

FtpResult FtpClient::cancelledResult() const
{
    FtpResult r = FtpResult::failure(QStringLiteral("cancelled"));
    r.cancelled = true;
    return r;
}

namespace {

// Whether a failed request means the connection is gone rather than refused.
bool Code_IsConnectionLost(CURLcode code)
{
    switch (code) {
    case CURLE_COULDNT_CONNECT:
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_SEND_ERROR:
    case CURLE_RECV_ERROR:
    case CURLE_GOT_NOTHING:
    case CURLE_PARTIAL_FILE:
    case CURLE_FTP_ACCEPT_TIMEOUT:
    case CURLE_FTP_WEIRD_SERVER_REPLY:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_SSL_CONNECT_ERROR:
    case CURLE_AGAIN:
    case CURLE_SSH: // the SSH session broke
        return true;
    default:
        return false;
    }
}

} // namespace

FtpResult FtpClient::login()
{
    close();
    m_tlsInUse = false;
    m_passwordInClear = false;
    if (m_host.isEmpty())
        return FtpResult::failure(QStringLiteral("no FTP server given"));
    if (cancelled())
        return cancelledResult();
    m_h = new Handle;
    m_h->easyPerform = m_login.libcurlLoop;
    m_h->cancel = m_cancel;
    m_h->curl = curl_easy_init();
    if (!m_h->curl)
        return FtpResult::failure(QStringLiteral("the FTP library could not start"));
    CURL* c = m_h->curl;
    const QByteArray user = m_login.user.toUtf8();
    const QByteArray password = m_login.password.toUtf8();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_h->error);
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(c, CURLOPT_USERAGENT, "pelmark");
    curl_easy_setopt(c, CURLOPT_NOPROXY, "*");
    curl_easy_setopt(c, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(c, CURLOPT_PASSWORD, password.constData());
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, long(m_login.connectTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_SERVER_RESPONSE_TIMEOUT, long(m_login.stallTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, 1L);
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, long(m_login.stallTimeoutSeconds));
    curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_NOCWD));
    curl_easy_setopt(c, CURLOPT_FTP_SKIP_PASV_IP, 1L);
    curl_easy_setopt(c, CURLOPT_TCP_NODELAY, 1L);
    // The trace tells each reply's command and whether the password went in
    // clear; libcurl hands it the commands before they are encrypted.
    curl_easy_setopt(c, CURLOPT_DEBUGFUNCTION, &Handle::trace);
    curl_easy_setopt(c, CURLOPT_DEBUGDATA, m_h);
    curl_easy_setopt(c, CURLOPT_VERBOSE, 1L);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Handle::progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, m_h);

    return m_sftp ? sftpLogin() : ftpLogin();
}

// The SSH login of login(), on the handle it set up.
FtpResult FtpClient::sftpLogin()
{
    CURL* c = m_h->curl;
    m_h->sftp = true;
    m_h->stallMs = qint64(m_login.stallTimeoutSeconds) * 1000;
    curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "sftp");
    // The host key is checked against the user's known_hosts before
    // anything else happens; the check records what it saw.
    const QString folder = SshFolder_Path(m_login.sshFolder);
    const QByteArray knownHosts = QFile::encodeName(QDir(folder).filePath(QStringLiteral("known_hosts")));
    curl_easy_setopt(c, CURLOPT_SSH_KNOWNHOSTS, knownHosts.constData());
    curl_easy_setopt(c, CURLOPT_SSH_KEYFUNCTION, Ssh_CheckHostKey);
    curl_easy_setopt(c, CURLOPT_SSH_KEYDATA, &m_h->host);
    // The ways in, as the server allows them: the user's key file, the
    // password typed, the keys the running ssh-agent holds.
    long auth = CURLSSH_AUTH_AGENT;
    bool encrypted = false;
    const QString key = SshKey_Find(m_login.sshFolder, &encrypted);
    const bool keyLocked = !key.isEmpty() && encrypted && m_login.keyPassphrase.isEmpty();
    const QByteArray keyPath = QFile::encodeName(key);
    const QString publicKey = key + QStringLiteral(".pub");
    // Without its public half beside it, libssh2 derives it from the key.
    const QByteArray publicPath =
        QFileInfo(publicKey).isFile() ? QFile::encodeName(publicKey) : QByteArray("");
    const QByteArray passphrase = m_login.keyPassphrase.toUtf8();
    if (!key.isEmpty() && !keyLocked) {
        auth |= CURLSSH_AUTH_PUBLICKEY;
        curl_easy_setopt(c, CURLOPT_SSH_PRIVATE_KEYFILE, keyPath.constData());
        curl_easy_setopt(c, CURLOPT_SSH_PUBLIC_KEYFILE, publicPath.constData());
        if (!passphrase.isEmpty())
            curl_easy_setopt(c, CURLOPT_KEYPASSWD, passphrase.constData());
    }
    if (!m_login.password.isEmpty())
        auth |= CURLSSH_AUTH_PASSWORD | CURLSSH_AUTH_KEYBOARD;
    curl_easy_setopt(c, CURLOPT_SSH_AUTH_TYPES, auth);
    // libssh2 sends what each read hands it: bigger pieces keep more of
    // them in flight per round trip.
    curl_easy_setopt(c, CURLOPT_UPLOAD_BUFFERSIZE, long(512 * 1024));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Discard);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_URL, url(QString()).toUtf8().constData());
    const CURLcode code = m_h->perform();
    if (code != CURLE_OK) {
        FtpResult failed =
            FtpResult::failure(QString::fromUtf8(m_h->error[0] ? m_h->error : curl_easy_strerror(code)));
        const SshHostCheck& host = m_h->host;
        if (code == CURLE_ABORTED_BY_CALLBACK && cancelled()) {
            failed = cancelledResult();
        } else if (code == CURLE_ABORTED_BY_CALLBACK && m_h->stalled) {
            failed.error = QStringLiteral("the server stopped answering (nothing moved for %1 s)")
                               .arg(m_login.stallTimeoutSeconds);
            failed.connectionLost = true;
        } else if (host.changed || host.unknown) {
            failed.hostKeyChanged = host.changed;
            failed.hostKeyUnknown = host.unknown;
            failed.hostKeyFingerprint = SshFingerprint_Of(host.key);
            failed.hostKeyLine = SshKnownHosts_Line(m_host, m_port, host.key);
            failed.error = host.changed
                               ? QStringLiteral("the server shows another host key than the one known_hosts "
                                                "holds for it (%1); nothing was sent")
                                     .arg(failed.hostKeyFingerprint)
                               : QStringLiteral("the server's host key is not in known_hosts (%1); nothing "
                                                "was sent")
                                     .arg(failed.hostKeyFingerprint);
        } else if (code == CURLE_LOGIN_DENIED) {
            failed.passphraseNeeded = keyLocked;
            failed.error = keyLocked ? QStringLiteral("the server refused the login; your SSH key needs its "
                                                      "passphrase")
                                     : QStringLiteral("the server refused the login (password or SSH key)");
        } else {
            failed.connectionLost = Code_IsConnectionLost(code);
        }
        close();
        return failed;
    }
    const char* entry = nullptr;
    curl_easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry);
    m_loginFolder = entry && *entry ? QString::fromUtf8(entry) : QStringLiteral("/");
    m_folder.clear();
    m_loggedIn = true;
    return FtpResult::success();
}

// The FTP login of login(), on the handle it set up.
FtpResult FtpClient::ftpLogin()
{
    CURL* c = m_h->curl;
    // A host seen with TLS (or with a trusted certificate) gets the password
    // only through TLS, unless the user allowed clear text this time.
    const QString pinned = m_login.pinnedCertificate.trimmed().toUpper();
    const bool seen = (m_login.tlsSeen || !pinned.isEmpty()) && !m_login.allowClearPassword;
    long ssl = CURLUSESSL_TRY;
    if (m_login.tls == FtpTls::Require || seen)
        ssl = CURLUSESSL_ALL;
    else if (m_login.tls == FtpTls::Off)
        ssl = CURLUSESSL_NONE;
    curl_easy_setopt(c, CURLOPT_USE_SSL, ssl);
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    m_h->trust.pinned = pinned;
    curl_easy_setopt(c, CURLOPT_SSL_CTX_FUNCTION, Tls_Context);
    curl_easy_setopt(c, CURLOPT_SSL_CTX_DATA, &m_h->trust);
    // A pinned certificate stands for the host itself: its name is not
    // checked against it (a self-signed certificate rarely names the host).
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, pinned.isEmpty() ? 2L : 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Discard);

    // Names are UTF-8: the server is asked for them when the first name
    // outside ASCII comes up (ensureUtf8), not here.
    m_utf8On = false;
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    // The login folder itself: nothing is done there but logging in.
    curl_easy_setopt(c, CURLOPT_URL, url(QString()).toUtf8().constData());
    const CURLcode code = m_h->perform();
    m_passwordInClear = m_h->passInClear;
    if (code != CURLE_OK) {
        FtpResult failed =
            FtpResult::failure(QString::fromUtf8(m_h->error[0] ? m_h->error : curl_easy_strerror(code)));
        const FtpTrustCheck& trust = m_h->trust;
        if (code == CURLE_ABORTED_BY_CALLBACK && cancelled()) {
            failed = cancelledResult();
        } else if (trust.changed) {
            failed.certificateChanged = true;
            failed.certificateFingerprint = trust.seen;
            failed.error = QStringLiteral("the server shows another certificate than the one trusted for it "
                                          "(SHA-256 %1); the password was not sent")
                               .arg(trust.seen);
        } else if (trust.untrusted || (code == CURLE_PEER_FAILED_VERIFICATION && !trust.seen.isEmpty())) {
            failed.certificateUntrusted = true;
            failed.certificateFingerprint = trust.seen;
            failed.error = QStringLiteral("the server's certificate cannot be verified (SHA-256 %1); "
                                          "the password was not sent")
                               .arg(trust.seen);
        } else if (code == CURLE_USE_SSL_FAILED && seen && m_login.tls != FtpTls::Require) {
            failed.tlsRefusedAfterSeen = true;
            failed.error = QStringLiteral("the server no longer offers encryption (it did before); "
                                          "the password was not sent");
        } else if (code == CURLE_USE_SSL_FAILED) {
            failed.error = QStringLiteral("the server offers no encryption; the password was not sent");
        }
        close();
        return failed;
    }
    const char* entry = nullptr;
    curl_easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry);
    m_loginFolder = entry ? QString::fromUtf8(entry) : QStringLiteral("/");
    m_folder.clear();
    m_tlsInUse = m_h->tlsNow;
    m_loggedIn = true;
    return FtpResult::success();
}

FtpResult FtpClient::perform(const QString& path, const char* what)
{
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    CURL* c = m_h->curl;
    m_h->error[0] = 0;
    m_h->replies.clear();
    FtpResult r;
    if (cancelled()) {
        r = cancelledResult();
    } else {
        curl_easy_setopt(c, CURLOPT_URL, url(path).toUtf8().constData());
        const CURLcode code = m_h->perform();
        if (code == CURLE_OK) {
            r = FtpResult::success();
        } else if (code == CURLE_ABORTED_BY_CALLBACK && cancelled()) {
            r = cancelledResult();
        } else if (code == CURLE_ABORTED_BY_CALLBACK && m_h->stalled) {
            r = FtpResult::failure(QString::fromLatin1(what) +
                                   QStringLiteral(": the server stopped answering (nothing moved for %1 s)")
                                       .arg(m_login.stallTimeoutSeconds));
            r.connectionLost = true;
        } else {
            QString detail = QString::fromUtf8(m_h->error[0] ? m_h->error : curl_easy_strerror(code));
            // The server's own words say more than libcurl's summary.
            if (!m_h->replies.isEmpty() && m_h->replies.last().code >= 400 && !Code_IsConnectionLost(code))
                detail = m_h->replies.last().text;
            r = FtpResult::failure(QString::fromLatin1(what) + QStringLiteral(": ") + detail);
            r.connectionLost = Code_IsConnectionLost(code);
        }
    }
    // Back to a plain request for the next call.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Discard);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    return r;
}

FtpResult FtpClient::commands(const QStringList& lines, const char* what, QList<int>* codes,
                              QStringList* texts)
{
    if (codes)
        codes->clear();
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    if (!ensureUtf8(lines.join(u'\n')))
        return cancelledResult();
    // "*": a refused command does not fail the request, so libcurl keeps the
    // connection; the replies in the trace tell what happened.
    curl_slist* quote = nullptr;
    QList<QByteArray> sent;
    for (const QString& line : lines) {
        sent.append(line.toUtf8());
        quote = curl_slist_append(quote, QByteArray('*' + sent.last()).constData());
    }
    curl_easy_setopt(m_h->curl, CURLOPT_QUOTE, quote);
    curl_easy_setopt(m_h->curl, CURLOPT_NOBODY, 1L);
    FtpResult r = perform(QString(), what);
    curl_slist_free_all(quote);
    // Each command's reply, in order; on a connection libcurl made anew the
    // login's replies come first and answer other commands.
    QList<int> found;
    QStringList said;
    QString refusal;
    qsizetype from = 0;
    for (const QString& line : lines) {
        int code = 0;
        QString text;
        for (qsizetype i = from; i < m_h->replies.size(); ++i)
            if (m_h->replies[i].command == line) {
                code = m_h->replies[i].code;
                text = m_h->replies[i].text;
                if (code >= 400 && refusal.isEmpty())
                    refusal = text;
                from = i + 1;
                break;
            }
        found.append(code);
        said.append(text);
    }
    if (codes)
        *codes = found;
    if (texts)
        *texts = said;
    if (!r)
        return r;
    if (found.isEmpty() || found.last() < 200 || found.last() >= 400) {
        r = FtpResult::failure(QString::fromLatin1(what) + QStringLiteral(": ") +
                               (refusal.isEmpty() ? QStringLiteral("no answer from the server") : refusal));
        // 421: the server is closing the connection.
        r.connectionLost = found.contains(421);
    }
    return r;
}

FtpResult FtpClient::command(const QString& ftpCommand, const char* what)
{
    return commands({ftpCommand}, what);
}

static bool Folder_IsSafe(const QString& folder)
{
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts))
        if (FtpName_IsUnsafe(part))
            return false;
    return true;
}

static QString Folder_Normal(const QString& folder)
{
    const QStringList parts = folder.split(u'/', Qt::SkipEmptyParts);
    return parts.isEmpty() ? QString() : parts.join(u'/') + u'/';
}

FtpResult FtpClient::changeFolder(const QString& folder)
{
    if (!Folder_IsSafe(folder))
        return FtpResult::failure(QStringLiteral("unsafe folder name"));
    const QString f = Folder_Normal(folder);
    const FtpResult r =
        m_sftp ? sftpList(f, nullptr) : command(QStringLiteral("CWD /") + absolute(f), "change folder");
    if (r)
        m_folder = f;
    return r;
}

FtpResult FtpClient::makeFolder(const QString& folder)
{
    if (!Folder_IsSafe(folder))
        return FtpResult::failure(QStringLiteral("unsafe folder name"));
    QString f = Folder_Normal(folder);
    f.chop(1);
    if (m_sftp)
        return sftpCommand(QStringLiteral("mkdir"), {absolute(f)}, "make folder");
    return command(QStringLiteral("MKD /") + absolute(f), "make folder");
}

FtpResult FtpClient::makeFolderPath(const QString& folder)
{
    if (!Folder_IsSafe(folder))
        return FtpResult::failure(QStringLiteral("unsafe folder name"));
    const QString f = Folder_Normal(folder);
    if (const FtpResult there = changeFolder(f);
        there || there.cancelled || there.connectionLost || f.isEmpty())
        return there;
    if (m_sftp)
        return sftpMakeFolderPath(f);
    // Each level from the top, made where missing, then entered: one
    // request, and a level that exists only answers its MKD with a refusal.
    const QStringList parts = f.split(u'/', Qt::SkipEmptyParts);
    QStringList lines;
    QString path;
    for (const QString& part : parts) {
        path += part + u'/';
        QString level = absolute(path);
        level.chop(1);
        lines << QStringLiteral("CWD /") + level << QStringLiteral("MKD /") + level;
    }
    lines << QStringLiteral("CWD /") + absolute(f);
    QList<int> codes;
    QStringList texts;
    FtpResult r = commands(lines, "make folder", &codes, &texts);
    if (r) {
        m_folder = f;
        return r;
    }
    // Say which level could not be made, in the server's words.
    for (qsizetype i = 0; i + 1 < codes.size(); i += 2)
        if ((codes[i] < 200 || codes[i] >= 400) && (codes[i + 1] < 200 || codes[i + 1] >= 400)) {
            r.error = QStringLiteral("make folder: cannot make ") + parts.mid(0, i / 2 + 1).join(u'/') +
                      u'/' +
                      (texts[i + 1].isEmpty() ? QString() : QStringLiteral(" (") + texts[i + 1] + u')');
            break;
        }
    return r;
}

FtpResult FtpClient::storeFile(const QString& localPath, const QString& name)
{
    if (FtpName_IsUnsafe(name))
        return FtpResult::failure(QStringLiteral("unsafe file name"));
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    QFile file(localPath);
    if (!file.open(QIODevice::ReadOnly))
        return FtpResult::failure(QStringLiteral("cannot read ") + localPath + QStringLiteral(": ") +
                                  file.errorString());
    return storeData(file, file.size(), name);
}

FtpResult FtpClient::storeData(QIODevice& source, qint64 size, const QString& name)
{
    if (FtpName_IsUnsafe(name))
        return FtpResult::failure(QStringLiteral("unsafe file name"));
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    if (!source.isReadable())
        return FtpResult::failure(QStringLiteral("store file: the data cannot be read"));
    if (!ensureUtf8(m_folder + name))
        return cancelledResult();
    CURL* c = m_h->curl;
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, Ftp_ReadDevice);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    const FtpResult r = perform(absolute(m_folder) + name, "store file");
    if (r)
        ++m_transfers;
    return r;
}

static bool Text_HasNonAscii(const QString& text)
{
    for (const QChar ch : text)
        if (ch.unicode() > 0x7f)
            return true;
    return false;
}

static bool Entries_HaveNonAscii(const QList<FtpEntry>& entries)
{
    return std::any_of(entries.cbegin(), entries.cend(),
                       [](const FtpEntry& e) { return Text_HasNonAscii(e.name); });
}

bool FtpClient::ensureUtf8(const QString& path)
{
    return m_utf8On || !Text_HasNonAscii(path) || switchToUtf8();
}

bool FtpClient::switchToUtf8()
{
    if (m_sftp || m_utf8On || !m_loggedIn)
        return true;
    m_utf8On = true;
    // A server that does not know OPTS UTF8 is fine too: only a cancel counts.
    return !commands({QStringLiteral("OPTS UTF8 ON")}, "switch to UTF-8 names").cancelled;
}

FtpResult FtpClient::list(QList<FtpEntry>& entries)
{
    FtpResult r = listOnce(entries);
    if (!r || m_sftp || m_utf8On || !Entries_HaveNonAscii(entries))
        return r;
    // A name outside ASCII, read before the server was asked for UTF-8
    // names: it may have come in another encoding.
    if (!switchToUtf8())
        return cancelledResult();
    return listOnce(entries);
}

FtpResult FtpClient::listOnce(QList<FtpEntry>& entries)
{
    entries.clear();
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    if (m_sftp)
        return sftpList(m_folder, &entries);
    // MLSD says which entries are files and how big they are.
    if (!m_noMlsd) {
        const FtpResult r = mlsd(m_folder, entries);
        if (r || !m_noMlsd)
            return r;
    }
    // LIST gives sizes too, in the "ls -l" form nearly every server uses.
    if (!ensureUtf8(m_folder))
        return cancelledResult();
    return listLong(absolute(m_folder), entries);
}

FtpResult FtpClient::listLong(const QString& path, QList<FtpEntry>& entries)
{
    CURL* c = m_h->curl;
    QByteArray bytes;
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &bytes);
    FtpResult r = perform(path, "list folder");
    if (!r)
        return r;
    bool known = false;
    entries = FtpListing_List(bytes, &known);
    if (known)
        return r;
    // A server whose lines are in no form known here: the names alone, and
    // each size asked when it matters (sizeOf).
    bytes.clear();
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &bytes);
    r = perform(path, "list folder");
    if (r)
        entries = FtpListing_Names(bytes, path);
    return r;
}

FtpResult FtpClient::mlsd(const QString& folder, QList<FtpEntry>& entries)
{
    if (!ensureUtf8(folder))
        return cancelledResult();
    CURL* c = m_h->curl;
    QByteArray bytes;
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &bytes);
    const FtpResult r = perform(absolute(folder), "list folder");
    if (r) {
        entries = FtpListing_Mlsd(bytes);
        return r;
    }
    // Refused as unknown (500, 502, 504): not asked again in this session.
    if (!r.cancelled && !r.connectionLost && !m_h->replies.isEmpty()) {
        const int code = m_h->replies.last().code;
        if (code == 500 || code == 502 || code == 504)
            m_noMlsd = true;
    }
    return r;
}

FtpResult FtpClient::enterListed(const QString& folder, QList<FtpEntry>& entries)
{
    entries.clear();
    if (!Folder_IsSafe(folder))
        return FtpResult::failure(QStringLiteral("unsafe folder name"));
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    const QString f = Folder_Normal(folder);
    if (!m_sftp && m_noMlsd)
        return FtpResult::failure(QStringLiteral("list folder: the server has no MLSD"));
    FtpResult r = m_sftp ? sftpList(f, &entries) : mlsd(f, entries);
    if (r && !m_sftp && !m_utf8On && Entries_HaveNonAscii(entries))
        // As in list: read again once the server was asked for UTF-8 names.
        r = switchToUtf8() ? mlsd(f, entries) : cancelledResult();
    if (r)
        m_folder = f;
    else
        entries.clear();
    return r;
}

FtpResult FtpClient::listFolder(const QString& folder, QList<FtpEntry>& entries)
{
    entries.clear();
    if (!Folder_IsSafe(folder))
        return FtpResult::failure(QStringLiteral("unsafe folder name"));
    // Every request names its whole path (no CWD on the wire), so the
    // listing needs only the folder it names.
    const QString current = m_folder;
    m_folder = Folder_Normal(folder);
    const FtpResult r = list(entries);
    m_folder = current;
    return r;
}

qint64 FtpClient::sizeOf(const QString& name)
{
    if (FtpName_IsUnsafe(name) || !m_loggedIn || !ensureUtf8(m_folder + name))
        return -1;
    curl_easy_setopt(m_h->curl, CURLOPT_NOBODY, 1L);
    if (!perform(absolute(m_folder) + name, "size"))
        return -1;
    curl_off_t size = -1;
    curl_easy_getinfo(m_h->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &size);
    return qint64(size);
}

FtpResult FtpClient::remove(const QString& name)
{
    if (FtpName_IsUnsafe(name))
        return FtpResult::failure(QStringLiteral("unsafe file name"));
    if (m_sftp)
        return sftpCommand(QStringLiteral("rm"), {absolute(m_folder) + name}, "delete file");
    return command(QStringLiteral("DELE /") + absolute(m_folder) + name, "delete file");
}

FtpResult FtpClient::rename(const QString& from, const QString& to)
{
    if (FtpName_IsUnsafe(from) || FtpName_IsUnsafe(to))
        return FtpResult::failure(QStringLiteral("unsafe file name"));
    if (m_sftp)
        return sftpRename(from, to);
    const QString folder = QStringLiteral("/") + absolute(m_folder);
    const QStringList pair{QStringLiteral("RNFR ") + folder + from, QStringLiteral("RNTO ") + folder + to};
    QList<int> codes;
    FtpResult r = commands(pair, "rename file", &codes);
    if (r || r.cancelled || r.connectionLost || codes.value(0) != 350)
        return r;
    // The source is there but the server would not replace to: delete it,
    // then rename.
    if (const FtpResult gone = remove(to); !gone)
        return r;
    return commands(pair, "rename file");
}

void FtpClient::close()
{
    if (m_h) {
        if (m_h->curl)
            curl_easy_cleanup(m_h->curl);
        if (m_h->multi)
            curl_multi_cleanup(m_h->multi);
        delete m_h;
        m_h = nullptr;
    }
    m_loggedIn = false;
}

FtpResult FtpClient::sftpCommand(const QString& command, const QStringList& paths, const char* what)
{
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    QByteArray line = command.toLatin1();
    for (const QString& path : paths)
        line += ' ' + Sftp_Quoted(u'/' + path);
    curl_slist* quote = curl_slist_append(nullptr, line.constData());
    curl_easy_setopt(m_h->curl, CURLOPT_QUOTE, quote);
    curl_easy_setopt(m_h->curl, CURLOPT_NOBODY, 1L);
    FtpResult r = perform(QString(), what);
    curl_slist_free_all(quote);
    return r;
}

FtpResult FtpClient::sftpList(const QString& folder, QList<FtpEntry>* entries)
{
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    // Reading the folder tells whether it is there; the server's own
    // "ls -l" lines give names and sizes.
    if (entries)
        return listLong(absolute(folder), *entries);
    CURL* c = m_h->curl;
    QByteArray bytes;
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &bytes);
    return perform(absolute(folder), "change folder");
}

FtpResult FtpClient::sftpMakeFolderPath(const QString& f)
{
    // Each level from the top, made where missing.
    const QStringList parts = f.split(u'/', Qt::SkipEmptyParts);
    QString path;
    for (const QString& part : parts) {
        path += part + u'/';
        const FtpResult there = sftpList(path, nullptr);
        if (there)
            continue;
        if (there.cancelled || there.connectionLost)
            return there;
        QString level = absolute(path);
        level.chop(1);
        FtpResult made = sftpCommand(QStringLiteral("mkdir"), {level}, "make folder");
        if (!made) {
            if (!made.cancelled && !made.connectionLost)
                made.error = QStringLiteral("make folder: cannot make ") + path + QStringLiteral(" (") +
                             made.error + u')';
            return made;
        }
    }
    m_folder = f;
    return FtpResult::success();
}

FtpResult FtpClient::sftpRename(const QString& from, const QString& to)
{
    const QString folder = absolute(m_folder);
    FtpResult r = sftpCommand(QStringLiteral("rename"), {folder + from, folder + to}, "rename file");
    if (r || r.cancelled || r.connectionLost)
        return r;
    // SFTP servers refuse to rename onto an existing file: when the source
    // is there, the old file goes first.
    curl_easy_setopt(m_h->curl, CURLOPT_NOBODY, 1L);
    if (!perform(folder + from, "rename file"))
        return r;
    if (const FtpResult gone = remove(to); !gone)
        return r;
    return sftpCommand(QStringLiteral("rename"), {folder + from, folder + to}, "rename file");
}
