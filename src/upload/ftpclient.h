#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <atomic>

class QIODevice;

// Pelmark's FTP client: one logged-in session on libcurl with exactly the
// operations the upload needs. Remote folders are given relative to the login
// folder; file names are the local names in UTF-8. Passive mode only. Not
// thread-safe: one client belongs to one thread at a time. A server named
// "sftp://host[:port]" is reached over SFTP (SSH) with the same operations.

enum class FtpTls
{
    Try,     // explicit TLS, certificate checked, when the server offers it; plain FTP otherwise
    Require, // explicit TLS or nothing
    Off,     // plain FTP
};
// The setting FtpTls ("try", "require", "off"); anything else reads as Try.
FtpTls FtpTls_Parse(const QString& text);

// How the server is reached: the server text names it ("sftp://host");
// a plain host, "ftp://" and "ftps://" are FTP (with TLS as FtpTls says).
enum class FtpProtocol
{
    Ftp,
    Sftp
};
FtpProtocol FtpServer_Protocol(const QString& server);

struct FtpLogin
{
    QString server; // "host", "host:port", or either after "sftp://" (or "ftp://", "ftps://")
    QString user;
    QString password;
    FtpTls tls = FtpTls::Try;
    int connectTimeoutSeconds = 20;
    // A transfer or answer that stalls this long ends in an error.
    int stallTimeoutSeconds = 30;
    // Benchmark only: libcurl's own request loop, which stalls on reused
    // connections (see FtpClient::Handle::perform).
    bool libcurlLoop = false;
    // The SHA-256 fingerprint ("AB:CD:...") of the certificate the user
    // trusts for this host: that certificate is accepted even when it cannot
    // be verified (self-signed), and no other one is, even a verifiable one.
    QString pinnedCertificate;
    // The host offered TLS before (or its certificate is pinned): the login
    // then requires TLS, whatever tls says, so the password never goes in
    // clear to it...
    bool tlsSeen = false;
    // ...unless the user said so for this login.
    bool allowClearPassword = false;
    // SFTP: the folder of the user's known_hosts and keys; empty: ~/.ssh.
    QString sshFolder;
    // SFTP: the passphrase of the user's key, when it has one (kept in memory only).
    QString keyPassphrase;
};

struct [[nodiscard]] FtpResult
{
    bool ok = false;
    QString error; // why it failed, for the user and the log; never holds the password
    // The cancel flag was set (FtpClient::setCancelFlag).
    bool cancelled = false;
    // The connection broke (dropped, reset, timed out, stalled, closed by the
    // server) rather than the server refusing the request: logging in again
    // and retrying may work.
    bool connectionLost = false;
    // The login stopped at the TLS handshake, before the password was sent:
    // the certificate could not be verified and is not the pinned one...
    bool certificateUntrusted = false;
    // ...or the host has a pinned certificate and showed another one.
    bool certificateChanged = false;
    // The fingerprint of the certificate shown, with either flag above.
    QString certificateFingerprint;
    // A host seen with TLS refused it now; the password was not sent.
    bool tlsRefusedAfterSeen = false;
    // SFTP: the login stopped at the server's host key, before anything was
    // sent: known_hosts does not know the host...
    bool hostKeyUnknown = false;
    // ...or holds another key for it.
    bool hostKeyChanged = false;
    // The key's fingerprint ("SHA256:..."), with either flag above, and the
    // known_hosts line that would trust it.
    QString hostKeyFingerprint;
    QString hostKeyLine;
    // SFTP: the login was refused, and the user's key needs a passphrase
    // that was not given.
    bool passphraseNeeded = false;
    explicit operator bool() const { return ok; }
    static FtpResult success()
    {
        FtpResult r;
        r.ok = true;
        return r;
    }
    static FtpResult failure(const QString& why)
    {
        FtpResult r;
        r.error = why;
        return r;
    }
};

struct FtpEntry
{
    QString name;
    qint64 size = -1;      // -1 when the server did not say
    bool isFolder = false; // known only where the server says so (MLSD, LIST)
};

// The host and port of a server text ("host", "host:port", "[v6]:port", any
// after "sftp://", "ftp://" or "ftps://"); port 21 when none is given, 22 for SFTP.
void FtpServer_Split(const QString& server, QString& host, int& port);
// "host:port" with the host in lower case: one host's key in the trust lists.
QString FtpServer_Key(const QString& server);

// A name from a listing that must never appear in a command: holds "/", a
// control character (CR, LF, NUL, TAB, ESC...), or is "." or "..".
bool FtpName_IsUnsafe(const QString& name);
// text for a terminal or a log line: control characters shown as "\r", "\n",
// "\t" or "\xHH" (and a backslash as "\\"), everything else as it is.
QString Text_Printable(const QString& text);

// The three listing forms. Unsafe names are left out, and so is an entry
// whose name the listing broke over lines (it held a line break).
// MLSD: "type=file;size=1234;modify=...; name".
QList<FtpEntry> FtpListing_Mlsd(const QByteArray& bytes);
// LIST in the Unix "ls -l" form or the DOS form; empty for a listing in
// neither form, where ok (if given) is set false.
QList<FtpEntry> FtpListing_List(const QByteArray& bytes, bool* ok = nullptr);
// NLST: names, or paths below folder (absolute "/a/b/", or as the login
// folder names it, "a/b/"), as some servers answer.
QList<FtpEntry> FtpListing_Names(const QByteArray& bytes, const QString& folder);

class FtpClient final
{
  public:
    explicit FtpClient(FtpLogin login);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Whether a connection can be attempted at all (the library is usable).
    static bool attemptConnect();

    // Connects and logs in; the session stays open for the calls below.
    FtpResult login();
    bool loggedIn() const { return m_loggedIn; }
    // The login folder as the server named it ("/" or "/home/site").
    QString loginFolder() const { return m_loginFolder; }
    // The current folder, relative to the login folder ("" or "slideshow/").
    QString currentFolder() const { return m_folder; }

    // Changes to folder (relative to the login folder; "" is the login folder).
    FtpResult changeFolder(const QString& folder);
    // Creates folder (relative to the login folder), one level.
    FtpResult makeFolder(const QString& folder);
    // Changes to folder (relative to the login folder), first making each
    // level of it that is missing ("slideshow/", then "slideshow/summer/").
    FtpResult makeFolderPath(const QString& folder);
    // Sends a local file in binary mode as name into the current folder.
    FtpResult storeFile(const QString& localPath, const QString& name);
    // Sends size bytes read from source (open for reading) as name into the
    // current folder.
    FtpResult storeData(QIODevice& source, qint64 size, const QString& name);
    // The entries of the current folder; unsafe names are left out. MLSD
    // where the server has it, else LIST (names and sizes), else NLST.
    FtpResult list(QList<FtpEntry>& entries);
    // The entries of folder (relative to the login folder) as list gives
    // them, without moving there: one round trip less than a change of
    // folder and a listing. The current folder stays.
    FtpResult listFolder(const QString& folder, QList<FtpEntry>& entries);
    // Lists folder by its path and, when that works, makes it the current
    // folder: a folder a listing shows is there, so no change of folder is
    // sent. Over FTP only MLSD is trusted for this (some servers answer LIST
    // on a missing folder with an empty listing), and a server refusing the
    // listing of a missing folder may drop the connection: for folders that
    // are most likely there. Fails, and nothing changes, otherwise.
    FtpResult enterListed(const QString& folder, QList<FtpEntry>& entries);
    // The size of name in the current folder, -1 when unknown.
    qint64 sizeOf(const QString& name);
    // Deletes name in the current folder.
    FtpResult remove(const QString& name);
    // Renames from to to in the current folder, replacing a file to.
    FtpResult rename(const QString& from, const QString& to);
    void close();

    // While *flag is true every call fails at once and a transfer under way
    // stops within a fraction of a second; null for none. The flag may be
    // set from another thread.
    void setCancelFlag(const std::atomic<bool>* flag);
    // After login: the control connection is encrypted.
    bool tlsInUse() const { return m_tlsInUse; }
    // After login: the password went to the server unencrypted (a plain FTP
    // server, or TLS off).
    // libcurl's own new connection after one broke counts too.
    bool passwordSentInClear() const;

    // Timings for the benchmark: transfers done and seconds spent in them.
    int transfers() const { return m_transfers; }

  private:
    // The entries of folder by MLSD; a server that does not know MLSD is
    // noted (m_noMlsd) and not asked again.
    FtpResult mlsd(const QString& folder, QList<FtpEntry>& entries);
    FtpResult sftpLogin();
    FtpResult ftpLogin();
    FtpResult listOnce(QList<FtpEntry>& entries);
    // The entries at path by LIST ("ls -l" lines; over SFTP the server's
    // own), else by NLST, the names alone, when the lines are in no form
    // known here.
    FtpResult listLong(const QString& path, QList<FtpEntry>& entries);
    // Asks for UTF-8 names first when path holds a character outside ASCII;
    // false only when that was cancelled.
    bool ensureUtf8(const QString& path);
    bool switchToUtf8();
    struct Handle;
    FtpResult perform(const QString& path, const char* what);
    // The address of an absolute path; a null path is the login folder, where
    // a request does nothing but log in (and run its quoted commands).
    QString url(const QString& path) const;
    QString absolute(const QString& path) const;
    FtpResult command(const QString& ftpCommand, const char* what);
    // Raw commands in one request, each allowed to fail without costing the
    // connection (libcurl drops it after a refused quoted command); the
    // server's reply codes, in order, go to codes (0: no reply), their texts
    // to texts.
    FtpResult commands(const QStringList& lines, const char* what, QList<int>* codes = nullptr,
                       QStringList* texts = nullptr);
    bool cancelled() const { return m_cancel && m_cancel->load(); }
    FtpResult cancelledResult() const;

    FtpLogin m_login;
    Handle* m_h = nullptr;
    QString m_host;
    int m_port = 21;
    bool m_loggedIn = false;
    QString m_loginFolder;
    QString m_folder;
    int m_transfers = 0;
    const std::atomic<bool>* m_cancel = nullptr;
    bool m_tlsInUse = false;
    bool m_passwordInClear = false;
    // MLSD refused once: LIST from then on.
    bool m_noMlsd = false;
    // OPTS UTF8 ON was sent on this connection. Names are UTF-8; the server
    // is asked for UTF-8 names only when a name outside ASCII is about to
    // go (ensureUtf8) or a listing shows one (then read again): ASCII-only
    // sessions, the rule, save the round trip.
    bool m_utf8On = false;
    bool m_sftp = false;

    // SFTP: the same operations by SFTP's own commands.
    FtpResult sftpCommand(const QString& command, const QStringList& paths, const char* what);
    FtpResult sftpList(const QString& folder, QList<FtpEntry>* entries);
    FtpResult sftpMakeFolderPath(const QString& folder);
    FtpResult sftpRename(const QString& from, const QString& to);
};
