#pragma once

#include <QString>

#include <memory>

class QProcess;

// The local web server the preview runs through. The user's own server is used
// when one answers at the configured address; otherwise Pelmark starts PHP's
// built-in server on 127.0.0.1 and keeps it for the rest of the run, with
// Pelmark's own router script, which answers 404 for any path with a segment
// starting with "." and for anything outside the websites folder (the
// document root may be the whole home folder).

// Host and port of a server setting such as "localhost:8080" (a leading
// "http://" and anything after the first "/" are ignored; no port means 80).
struct ServerAddress
{
    QString host;
    int port = 80;
    bool valid = false;
};
ServerAddress ServerAddress_Parse(const QString& text);
// True for the loopback names Pelmark may serve itself: localhost, 127.x.x.x, ::1.
bool ServerAddress_IsLocal(const ServerAddress& address);
// True when something accepts a TCP connection at host:port within timeoutMs.
bool Server_Answers(const QString& host, int port, int timeoutMs);

class LocalWebServer final
{
    Q_DISABLE_COPY_MOVE(LocalWebServer)

  public:
    enum class Outcome
    {
        Answering,  // a server answers at the address (the user's or ours)
        Started,    // nothing answered; PHP's server was started and answers now
        NotLocal,   // nothing answers and the address is not this machine's
        PhpMissing, // nothing answers and no php program was found
        Failed      // php was started but does not answer; *detail says why
    };

    LocalWebServer();
    // Stops the server this object started, if it still runs.
    ~LocalWebServer();

    // Makes sure a web server answers at localServer ("host:port") serving
    // documentRoot. A server Pelmark started earlier for another folder or port
    // is stopped first.
    Outcome ensure(const QString& localServer, const QString& documentRoot, QString* detail = nullptr);
    // True while the server this object started is running.
    bool running() const;
    void stop();

    // The PHP program: a name looked up on the PATH, or a path.
    QString phpProgram = QStringLiteral("php");
    // Pelmark's router script for PHP's server; empty: preview_router.php of
    // the installed data. Without it the server is not started.
    QString routerScript;
    // The folder the server may serve below; empty: the websites folder. When
    // the document root does not hold it, the document root itself.
    QString websitesFolder;

  private:
    Outcome start(const ServerAddress& address, const QString& documentRoot, QString* detail);

    std::unique_ptr<QProcess> m_process;
    QString m_root;
    int m_port = 0;
};
