#pragma once

#include <QObject>
#include <QString>

class QLocalServer;

// One Pelmark per user: the first program listens on a local socket in the
// user's runtime folder, and a second start hands it the folder it was given
// and ends, so two windows never write one settings file at once.
class SingleInstance final : public QObject
{
    Q_OBJECT
    Q_DISABLE_COPY_MOVE(SingleInstance)

  public:
    explicit SingleInstance(QObject* parent = nullptr);
    ~SingleInstance() override;

    // The socket's path: pelmark.socket in the user's runtime folder.
    static QString serverName();
    // Hands folder (an absolute path, or empty to bring the window forward)
    // to a Pelmark that is running. True when one took it.
    static bool handOver(const QString& folder);

    // Starts listening; a socket left behind by a program that ended without
    // removing it is replaced. False when the socket cannot be made: the
    // program then runs on alone.
    bool listen();

  signals:
    // A second start asked for folder (empty: only the window).
    void folderRequested(const QString& folder);

  private:
    QLocalServer* m_server = nullptr;
};
