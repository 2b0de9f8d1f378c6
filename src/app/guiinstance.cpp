#include "app/guiinstance.h"

#include <QDir>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>

namespace {

// How long a start waits for the running program to take its folder. The
// running program may be inside a question: its event loop still answers.
constexpr int kHandOverMs = 5000;
// A request is one line; anything longer is not ours.
constexpr qint64 kLongestRequest = 64 * 1024;
const QByteArray kTaken = QByteArrayLiteral("ok\n");

} // namespace

SingleInstance::SingleInstance(QObject* parent) : QObject(parent) {}

SingleInstance::~SingleInstance() = default;

QString SingleInstance::serverName()
{
    QString folder = QStandardPaths::writableLocation(QStandardPaths::RuntimeLocation);
    if (folder.isEmpty())
        folder = QDir::tempPath();
    return folder + QStringLiteral("/pelmark.socket");
}

bool SingleInstance::handOver(const QString& folder)
{
    QLocalSocket socket;
    socket.connectToServer(serverName());
    if (!socket.waitForConnected(kHandOverMs))
        return false;
    socket.write(folder.toUtf8() + '\n');
    if (!socket.waitForBytesWritten(kHandOverMs))
        return false;
    // The answer says the folder arrived; without it this start goes on by itself.
    QByteArray answer;
    while (!answer.endsWith('\n') && socket.waitForReadyRead(kHandOverMs))
        answer += socket.readAll();
    return answer == kTaken;
}

bool SingleInstance::listen()
{
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(serverName())) {
        // Nobody answered on it (handOver came first), so the socket is stale.
        QLocalServer::removeServer(serverName());
        if (!m_server->listen(serverName()))
            return false;
    }
    connect(m_server, &QLocalServer::newConnection, this, [this] {
        while (QLocalSocket* socket = m_server->nextPendingConnection()) {
            connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
            connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
                if (!socket->canReadLine()) {
                    if (socket->bytesAvailable() > kLongestRequest)
                        socket->abort();
                    return;
                }
                const QString folder = QString::fromUtf8(socket->readLine()).chopped(1);
                socket->write(kTaken);
                socket->flush();
                socket->disconnectFromServer();
                emit folderRequested(folder);
            });
        }
    });
    return true;
}
