#pragma once

#include <QProcess>
#include <QString>

// A real FTP server for the tests: pyftpdlib on 127.0.0.1 and a port the
// system picked, serving root for one user. Stops when destroyed.
class TestFtpServer final
{
  public:
    // mlsd = false makes the server refuse MLSD, as some older servers do.
    explicit TestFtpServer(const QString& root, bool mlsd = true);
    ~TestFtpServer();
    TestFtpServer(const TestFtpServer&) = delete;
    TestFtpServer& operator=(const TestFtpServer&) = delete;

    bool started() const { return m_port > 0; }
    int port() const { return m_port; }
    // "127.0.0.1:port", as the FTP settings file would name it.
    QString address() const;
    QString root() const { return m_root; }
    static QString user() { return QStringLiteral("tester"); }
    static QString password() { return QStringLiteral("Secret pass 1"); }
    // Everything the server logged (commands it received); the log lies
    // beside root, as root + ".log".
    QString log();

  private:
    QProcess m_process;
    QString m_root;
    int m_port = 0;
};
