#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>

// The SSH server the SFTP tests run against: OpenSSH's sshd (Debian's
// openssh-server, scripts/deps.sh --test), started by the test on 127.0.0.1
// on a free port with a configuration, host key and authorized keys written
// into a temporary folder (nothing in /etc is read or touched; no system
// sshd need run). Its SFTP sessions start in root(), which is then the login
// folder. The login is the user running the tests: by key (the keys given);
// password logins are offered, though only a wrong password can be tried
// without creating a user.
class TestSshDaemon final
{
  public:
    // authorizedKeys: public key lines ("ssh-ed25519 AAAA...") that may log in.
    TestSshDaemon(const QString& root, const QStringList& authorizedKeys);
    ~TestSshDaemon();
    TestSshDaemon(const TestSshDaemon&) = delete;
    TestSshDaemon& operator=(const TestSshDaemon&) = delete;

    bool started() const { return m_error.isEmpty() && m_port > 0; }
    QString error() const { return m_error; }
    // A missing sshd, or no rights to run it: the test is skipped.
    bool skippable() const { return m_skippable; }

    int port() const { return m_port; }
    // "sftp://127.0.0.1:port", as the FTP settings file names it.
    QString address() const;
    QString root() const { return m_root; }
    // The user the tests log in as (the one running them).
    static QString user();
    // The host key's fingerprint ("SHA256:...") and its known_hosts line.
    QString fingerprint() const;
    QString knownHostsLine() const;
    // What the server logged.
    QString log() const;

    // Stops the server and its sessions.
    void stop();
    // Freezes and thaws the server and its sessions (a server that stalls).
    void pause();
    void resume();
    // Starts it again on the same port; with newHostKey under another host
    // key (a server replaced, or someone in between).
    bool restart(bool newHostKey);

  private:
    bool makeHostKey();
    bool startServer();

    QString m_root;
    QString m_folder; // configuration, keys, log
    QStringList m_authorized;
    mutable QProcess m_server;
    mutable QString m_log;
    int m_port = 0;
    int m_keyNumber = 0;
    QString m_error;
    bool m_skippable = false;
};

// Makes an ed25519 key pair at path and path.pub (ssh-keygen), with a
// passphrase when given. The public key line; empty when it failed.
QString SshTestKey_Make(const QString& path, const QString& passphrase = QString());

// In a test function: skips when sshd cannot run here, fails when it should
// have started and did not.
#define START_SSHD(server)                                                                                   \
    do {                                                                                                     \
        if (!(server).started()) {                                                                           \
            if ((server).skippable())                                                                        \
                QSKIP(qPrintable((server).error()));                                                         \
            QFAIL(qPrintable((server).error()));                                                             \
        }                                                                                                    \
    } while (false)
