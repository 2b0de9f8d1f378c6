#pragma once

#include <QList>
#include <QProcess>
#include <QString>

// The FTP servers the tests run against: pyftpdlib, vsftpd and pure-ftpd, each
// started by the test on 127.0.0.1 with a configuration written for it into a
// temporary folder (nothing in /etc is read or touched). vsftpd and pure-ftpd
// are run from their unpacked Debian packages (scripts/deps.sh --test puts them
// in build-test/ftpd/; PELMARK_FTPD_DIR points elsewhere).
//
// Every server sits behind a small relay that records what the client sends on
// the control connection: wireLog() shows a command sent in clear text and
// never one sent inside TLS, whatever the server logs by itself. The relay
// keeps its port across stop() and restart(), so a restarted server is the
// same host:port for the client.
enum class FtpDaemonKind
{
    Pyftpdlib,
    Vsftpd,
    PureFtpd
};

struct FtpDaemonOptions
{
    // Explicit TLS (AUTH TLS) offered, not required.
    bool tls = false;
    // PEM file holding the certificate and its key; empty with tls: one is
    // made for the server (FtpDaemon_MakeCertificate).
    QString certificate;
    // pyftpdlib only: false makes it refuse MLSD, as some older servers do.
    bool mlsd = true;
    // pyftpdlib only: RNTO onto an existing file is refused, as some servers
    // (and Windows ones) do.
    bool renameRefusesExisting = false;
};

class TestFtpDaemon final
{
  public:
    TestFtpDaemon(FtpDaemonKind kind, const QString& root, const FtpDaemonOptions& options = {});
    ~TestFtpDaemon();
    TestFtpDaemon(const TestFtpDaemon&) = delete;
    TestFtpDaemon& operator=(const TestFtpDaemon&) = delete;

    // The kinds, for table-driven tests.
    static QList<FtpDaemonKind> kinds();
    static QString nameOf(FtpDaemonKind kind);

    bool started() const { return m_error.isEmpty() && m_relayPort > 0; }
    // Why the server did not start (empty when it did). skippable() tells a
    // missing program or missing rights (QSKIP) from a broken start (failure).
    QString error() const { return m_error; }
    bool skippable() const { return m_skippable; }

    FtpDaemonKind kind() const { return m_kind; }
    QString name() const { return nameOf(m_kind); }
    int port() const { return m_relayPort; }
    // "127.0.0.1:port", as the FTP settings file would name it.
    QString address() const;
    QString root() const { return m_root; }
    QString user() const;
    QString password() const;
    // The server's own log of commands (pyftpdlib and vsftpd; pure-ftpd logs
    // only to syslog, so there it is the wire log).
    QString log() const;
    // Everything the client sent on the control connections, as seen on the
    // wire; commands after AUTH TLS are unreadable here.
    QByteArray wireLog() const;
    // The PEM file of the certificate in use, empty without TLS.
    QString certificate() const { return m_options.tls ? m_certificate : QString(); }

    // Kills the server and every session it started (a server that dies).
    void stop();
    // Starts the server again behind the same address with other options.
    bool restart(const FtpDaemonOptions& options);
    // Freezes and thaws the server and its sessions (a server that stalls).
    void pause();
    void resume();
    // pure-ftpd runs its sessions as an unprivileged user: call after writing
    // files or folders into root() so the server can replace and delete them.
    void grantAccess() const;

  private:
    bool startServer();
    bool startRelay();
    bool waitListening(int port, QProcess& process);

    FtpDaemonKind m_kind;
    QString m_root;
    FtpDaemonOptions m_options;
    QString m_folder; // configuration, logs, certificate
    QString m_certificate;
    QProcess m_server;
    QProcess m_relay;
    int m_serverPort = 0;
    int m_relayPort = 0;
    QString m_error;
    bool m_skippable = false;
};

// Makes a self-signed certificate with its key in folder/name.pem (openssl);
// empty when openssl is missing.
QString FtpDaemon_MakeCertificate(const QString& folder, const QString& name);
// The SHA-256 fingerprint of a PEM certificate, "AB:CD:...".
QString FtpDaemon_Fingerprint(const QString& pemPath);
// The folder holding the unpacked vsftpd and pure-ftpd (usr/sbin/...).
QString FtpDaemon_Folder();

// In a test function: skips when the server cannot run here (program
// missing, not root), fails when it should have started and did not.
#define START_DAEMON(server)                                                                                 \
    do {                                                                                                     \
        if (!(server).started()) {                                                                           \
            if ((server).skippable())                                                                        \
                QSKIP(qPrintable((server).error()));                                                         \
            QFAIL(qPrintable((server).error()));                                                             \
        }                                                                                                    \
    } while (false)
