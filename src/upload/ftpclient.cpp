#include "upload/ftpclient.h"

#include <QByteArray>
#include <QFile>
#include <QIODevice>
#include <QStringList>
#include <QUrl>

#include <curl/curl.h>

#include <mutex>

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
size_t Ftp_Discard(char*, size_t size, size_t count, void*) { return size * count; }

size_t Ftp_ReadFile(char* buffer, size_t size, size_t count, void* source)
{
    const qint64 n = static_cast<QIODevice*>(source)->read(buffer, qint64(size * count));
    return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
}

// Called often during every request: a set cancel flag aborts it.
int Ftp_Progress(void* flag, curl_off_t, curl_off_t, curl_off_t, curl_off_t)
{
    const auto* cancel = static_cast<const std::atomic<bool>*>(flag);
    return cancel && cancel->load() ? 1 : 0;
}

// Failures after which a new login may well succeed: the connection, not the
// server's will, is what failed.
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
    case CURLE_FTP_CANT_GET_HOST:
    case CURLE_FTP_WEIRD_PASV_REPLY:
    case CURLE_FTP_WEIRD_227_FORMAT:
    case CURLE_WEIRD_SERVER_REPLY:
        return true;
    default:
        return false;
    }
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

} // namespace

struct FtpClient::Handle
{
    CURL* curl = nullptr;
    CURLM* multi = nullptr; // keeps the logged-in connection between requests
    bool easyPerform = false;
    char error[CURL_ERROR_SIZE] = {};

    // One request. libcurl 7.88's own loop (curl_easy_perform) stalls a full
    // second now and then on a reused connection: when the server answers
    // EPSV at once, the data connection is up before curl polls for it, and
    // curl then sleeps out its one-second poll. Driving the request ourselves
    // with a short poll keeps that wait to a few milliseconds.
    CURLcode perform()
    {
        if (easyPerform)
            return curl_easy_perform(curl);
        if (!multi)
            multi = curl_multi_init();
        if (!multi || curl_multi_add_handle(multi, curl) != CURLM_OK)
            return curl_easy_perform(curl);
        int running = 1;
        while (running) {
            if (curl_multi_perform(multi, &running) != CURLM_OK)
                break;
            if (running)
                curl_multi_poll(multi, nullptr, 0, 10, nullptr);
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
    return name.isEmpty() || name == QLatin1String(".") || name == QLatin1String("..") || name.contains(u'/') ||
           name.contains(u'\r') || name.contains(u'\n') || name.contains(QChar(0));
}

FtpClient::FtpClient(FtpLogin login) : m_login(std::move(login))
{
    Curl_GlobalInit();
    QString server = m_login.server.trimmed();
    // "host:port"; an IPv6 address needs its brackets for a port.
    const qsizetype colon = server.lastIndexOf(u':');
    if (colon > 0 && server.count(u':') == 1) {
        bool ok = false;
        const int port = server.mid(colon + 1).toInt(&ok);
        if (ok && port > 0 && port < 65536) {
            m_port = port;
            server.truncate(colon);
        }
    } else if (server.startsWith(u'[') && server.contains(QLatin1String("]:"))) {
        const qsizetype close = server.indexOf(QLatin1String("]:"));
        m_port = server.mid(close + 2).toInt();
        server = server.left(close + 1);
    }
    m_host = server;
}

FtpClient::~FtpClient() { close(); }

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
    return path.isEmpty() ? base + u'/' : base + u'/' + path;
}

FtpResult FtpClient::login()
{
    close();
    if (m_host.isEmpty())
        return FtpResult::failure(QStringLiteral("no FTP server given"));
    m_h = new Handle;
    m_h->easyPerform = m_login.libcurlLoop;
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
    long ssl = CURLUSESSL_TRY;
    if (m_login.tls == FtpTls::Require)
        ssl = CURLUSESSL_ALL;
    else if (m_login.tls == FtpTls::Off)
        ssl = CURLUSESSL_NONE;
    curl_easy_setopt(c, CURLOPT_USE_SSL, ssl);
    curl_easy_setopt(c, CURLOPT_FTPSSLAUTH, long(CURLFTPAUTH_TLS));
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Discard);

    // Names are UTF-8; a server that does not know OPTS UTF8 is fine too.
    curl_slist* quote = curl_slist_append(nullptr, "*OPTS UTF8 ON");
    curl_easy_setopt(c, CURLOPT_QUOTE, quote);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    // The login folder itself: nothing is done there but logging in.
    curl_easy_setopt(c, CURLOPT_URL, url(QString()).toUtf8().constData());
    const CURLcode code = m_h->perform();
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_slist_free_all(quote);
    if (code != CURLE_OK) {
        const FtpResult failed = FtpResult::failure(
            QString::fromUtf8(m_h->error[0] ? m_h->error : curl_easy_strerror(code)));
        close();
        return failed;
    }
    const char* entry = nullptr;
    curl_easy_getinfo(c, CURLINFO_FTP_ENTRY_PATH, &entry);
    m_loginFolder = entry ? QString::fromUtf8(entry) : QStringLiteral("/");
    m_folder.clear();
    m_loggedIn = true;
    return FtpResult::success();
}

FtpResult FtpClient::perform(const QString& path, const char* what)
{
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    if (m_cancel && m_cancel->load()) {
        FtpResult r = FtpResult::failure(QStringLiteral("cancelled"));
        r.cancelled = true;
        return r;
    }
    CURL* c = m_h->curl;
    m_h->error[0] = 0;
    curl_easy_setopt(c, CURLOPT_URL, url(path).toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, Ftp_Progress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, m_cancel);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, m_cancel ? 0L : 1L);
    const CURLcode code = m_h->perform();
    // Back to a plain request for the next call.
    curl_easy_setopt(c, CURLOPT_UPLOAD, 0L);
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 0L);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, nullptr);
    curl_easy_setopt(c, CURLOPT_QUOTE, nullptr);
    curl_easy_setopt(c, CURLOPT_READDATA, nullptr);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Discard);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, nullptr);
    if (code == CURLE_OK)
        return FtpResult::success();
    const QString detail = QString::fromUtf8(m_h->error[0] ? m_h->error : curl_easy_strerror(code));
    FtpResult r = FtpResult::failure(QString::fromLatin1(what) + QStringLiteral(": ") + detail);
    r.cancelled = code == CURLE_ABORTED_BY_CALLBACK;
    r.connectionLost = !r.cancelled && Code_IsConnectionLost(code);
    return r;
}

FtpResult FtpClient::command(const QString& ftpCommand, const char* what)
{
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    const QByteArray line = ftpCommand.toUtf8();
    curl_slist* quote = curl_slist_append(nullptr, line.constData());
    curl_easy_setopt(m_h->curl, CURLOPT_QUOTE, quote);
    curl_easy_setopt(m_h->curl, CURLOPT_NOBODY, 1L);
    const FtpResult r = perform(QString(), what);
    curl_slist_free_all(quote);
    return r;
}

static bool Folder_IsSafe(const QString& folder)
{
    for (const QString& part : folder.split(u'/', Qt::SkipEmptyParts))
        if (FtpName_IsUnsafe(part))
            return false;
    return !folder.contains(u'\r') && !folder.contains(u'\n') && !folder.contains(QChar(0));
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
    const FtpResult r = command(QStringLiteral("CWD /") + absolute(f), "change folder");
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
    return command(QStringLiteral("MKD /") + absolute(f), "make folder");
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
    CURL* c = m_h->curl;
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 0L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, Ftp_ReadFile);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(size));
    const FtpResult r = perform(absolute(m_folder) + name, "store file");
    if (r)
        ++m_transfers;
    return r;
}

FtpResult FtpClient::rename(const QString& from, const QString& to)
{
    if (FtpName_IsUnsafe(from) || FtpName_IsUnsafe(to))
        return FtpResult::failure(QStringLiteral("unsafe file name"));
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    const QString folder = QStringLiteral("/") + absolute(m_folder);
    const auto attempt = [&] {
        curl_slist* quote = curl_slist_append(nullptr, (QStringLiteral("RNFR ") + folder + from).toUtf8().constData());
        quote = curl_slist_append(quote, (QStringLiteral("RNTO ") + folder + to).toUtf8().constData());
        curl_easy_setopt(m_h->curl, CURLOPT_QUOTE, quote);
        curl_easy_setopt(m_h->curl, CURLOPT_NOBODY, 1L);
        const FtpResult r = perform(QString(), "rename file");
        curl_slist_free_all(quote);
        return r;
    };
    FtpResult r = attempt();
    if (r || r.cancelled || r.connectionLost)
        return r;
    // Some servers will not rename onto an existing file: the old one goes first.
    if (!command(QStringLiteral("DELE ") + folder + to, "delete file"))
        return r;
    return attempt();
}

FtpResult FtpClient::makeFolderPath(const QString& folder)
{
    if (!Folder_IsSafe(folder))
        return FtpResult::failure(QStringLiteral("unsafe folder name"));
    const QString f = Folder_Normal(folder);
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    // Each level made where missing ("*": a folder that exists already is no
    // failure), then into the whole path, all in one request.
    curl_slist* quote = nullptr;
    QString level;
    for (const QString& part : f.split(u'/', Qt::SkipEmptyParts)) {
        level += part + u'/';
        QString made = absolute(level);
        made.chop(1);
        quote = curl_slist_append(quote, (QStringLiteral("*MKD /") + made).toUtf8().constData());
    }
    quote = curl_slist_append(quote, (QStringLiteral("CWD /") + absolute(f)).toUtf8().constData());
    curl_easy_setopt(m_h->curl, CURLOPT_QUOTE, quote);
    curl_easy_setopt(m_h->curl, CURLOPT_NOBODY, 1L);
    const FtpResult r = perform(QString(), "make folder");
    curl_slist_free_all(quote);
    if (r)
        m_folder = f;
    return r;
}

FtpResult FtpClient::list(QList<FtpEntry>& entries)
{
    entries.clear();
    if (!m_loggedIn)
        return FtpResult::failure(QStringLiteral("not logged in"));
    CURL* c = m_h->curl;
    QByteArray bytes;
    // MLSD says which entries are files and how big they are.
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_CUSTOMREQUEST, "MLSD");
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &bytes);
    if (perform(absolute(m_folder), "list folder")) {
        bool previousKept = false;
        for (const QString& line : Lines_Of(bytes)) {
            FtpEntry e;
            if (Mlsd_Parse(line, e)) {
                previousKept = !FtpName_IsUnsafe(e.name);
                if (previousKept)
                    entries.append(e);
            } else if (!line.isEmpty() && previousKept) {
                // The rest of a name that held a line break: the entry
                // before it is only the name's first piece.
                entries.removeLast();
                previousKept = false;
            }
        }
        return FtpResult::success();
    }
    // A server without MLSD: names only.
    bytes.clear();
    curl_easy_setopt(c, CURLOPT_NOBODY, 0L);
    curl_easy_setopt(c, CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, Ftp_Collect);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &bytes);
    const FtpResult r = perform(absolute(m_folder), "list folder");
    if (!r)
        return r;
    for (QString name : Lines_Of(bytes)) {
        if (name.isEmpty())
            continue;
        // Some servers answer NLST with paths.
        if (!m_folder.isEmpty() && name.startsWith(absolute(m_folder)))
            name = name.mid(absolute(m_folder).size());
        if (!FtpName_IsUnsafe(name))
            entries.append({name, -1, false});
    }
    return FtpResult::success();
}

qint64 FtpClient::sizeOf(const QString& name)
{
    if (FtpName_IsUnsafe(name) || !m_loggedIn)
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
    return command(QStringLiteral("DELE /") + absolute(m_folder) + name, "delete file");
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
