#pragma once

#include <QList>
#include <QString>

#include <atomic>

class QIODevice;

// Pelmark's FTP client: one logged-in session on libcurl with exactly the
// operations the upload needs. Remote folders are given relative to the login
// folder; file names are the local names in UTF-8. Passive mode only. Not
// thread-safe: one client belongs to one thread at a time.

enum class FtpTls {
    Try,     // explicit TLS, certificate checked, when the server offers it; plain FTP otherwise
    Require, // explicit TLS or nothing
    Off,     // plain FTP
};
// The setting FtpTls ("try", "require", "off"); anything else reads as Try.
FtpTls FtpTls_Parse(const QString& text);

struct FtpLogin
{
    QString server; // "host" or "host:port"
    QString user;
    QString password;
    FtpTls tls = FtpTls::Try;
    int connectTimeoutSeconds = 20;
    // A transfer or answer that stalls this long ends in an error.
    int stallTimeoutSeconds = 30;
    // Benchmark only: libcurl's own request loop, which stalls on reused
    // connections (see FtpClient::Handle::perform).
    bool libcurlLoop = false;
};

struct [[nodiscard]] FtpResult
{
    bool ok = false;
    QString error; // why it failed, for the user and the log; never holds the password
    // The connection went away (dropped, reset, timed out, stalled): logging in
    // again may help, unlike a refusal by the server.
    bool connectionLost = false;
    bool cancelled = false; // the caller's cancel flag stopped it
    explicit operator bool() const { return ok; }
    static FtpResult success() { return {true, {}}; }
    static FtpResult failure(const QString& why) { return {false, why}; }
};

struct FtpEntry
{
    QString name;
    qint64 size = -1;      // -1 when the server did not say
    bool isFolder = false; // known only where the server says so (MLSD)
};

// A name from a listing that must never appear in a command: holds "/", CR, LF
// or NUL, or is "." or "..".
bool FtpName_IsUnsafe(const QString& name);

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
    // Changes to folder, making each missing level first ("slideshow/", then
    // "slideshow/summer/").
    FtpResult makeFolderPath(const QString& folder);
    // Sends a local file in binary mode as name into the current folder.
    FtpResult storeFile(const QString& localPath, const QString& name);
    // Sends size bytes read from source as name into the current folder.
    FtpResult storeData(QIODevice& source, qint64 size, const QString& name);
    // Renames from to to in the current folder, replacing an existing to.
    FtpResult rename(const QString& from, const QString& to);
    // While *flag is set every call fails at once and a transfer under way is
    // aborted. The flag must outlive the client.
    void setCancelFlag(const std::atomic<bool>* flag) { m_cancel = flag; }
    // The entries of the current folder; unsafe names are left out.
    FtpResult list(QList<FtpEntry>& entries);
    // The size of name in the current folder, -1 when unknown.
    qint64 sizeOf(const QString& name);
    // Deletes name in the current folder.
    FtpResult remove(const QString& name);
    void close();

    // Timings for the benchmark: transfers done and seconds spent in them.
    int transfers() const { return m_transfers; }

private:
    struct Handle;
    FtpResult perform(const QString& path, const char* what);
    // The address of an absolute path; a null path is the login folder, where
    // a request does nothing but log in (and run its quoted commands).
    QString url(const QString& path) const;
    QString absolute(const QString& path) const;
    FtpResult command(const QString& ftpCommand, const char* what);

    FtpLogin m_login;
    Handle* m_h = nullptr;
    QString m_host;
    int m_port = 21;
    bool m_loggedIn = false;
    QString m_loginFolder;
    QString m_folder;
    int m_transfers = 0;
    const std::atomic<bool>* m_cancel = nullptr;
};
