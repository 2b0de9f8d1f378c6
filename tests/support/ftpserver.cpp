#include "ftpserver.h"

#include <QDeadlineTimer>
#include <QFile>

namespace {

// Prints the port once it listens, then serves until killed.
const char* kServer = R"PY(
import sys, logging
from pyftpdlib.authorizers import DummyAuthorizer
from pyftpdlib.handlers import FTPHandler
from pyftpdlib.servers import FTPServer
root, user, password, mlsd = sys.argv[1], sys.argv[2], sys.argv[3], sys.argv[4] == "1"
logging.basicConfig(stream=sys.stderr, level=logging.DEBUG)
auth = DummyAuthorizer()
auth.add_user(user, password, root, perm="elradfmwMT")
class Handler(FTPHandler):
    pass
Handler.authorizer = auth
Handler.banner = "pelmark test server"
if not mlsd:
    Handler.proto_cmds = {k: v for k, v in FTPHandler.proto_cmds.items() if k not in ("MLSD", "MLST")}
server = FTPServer(("127.0.0.1", 0), Handler)
print(server.address[1], flush=True)
server.serve_forever(timeout=0.5)
)PY";

} // namespace

TestFtpServer::TestFtpServer(const QString& root, bool mlsd) : m_root(root)
{
    // The log goes to a file: a pipe nobody reads during a long synchronous
    // upload would fill up and stall the server.
    m_process.setStandardErrorFile(root + QStringLiteral(".log"));
    // Debian's own python3, which holds python3-pyftpdlib, even when another
    // python3 comes first on the PATH.
    const QString python = QFile::exists(QStringLiteral("/usr/bin/python3"))
                               ? QStringLiteral("/usr/bin/python3")
                               : QStringLiteral("python3");
    m_process.start(python, {QStringLiteral("-u"), QStringLiteral("-c"), QString::fromUtf8(kServer), root,
                             user(), password(), mlsd ? QStringLiteral("1") : QStringLiteral("0")});
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired() && !m_process.canReadLine() && m_process.state() != QProcess::NotRunning)
        m_process.waitForReadyRead(200);
    if (m_process.canReadLine())
        m_port = m_process.readLine().trimmed().toInt();
}

TestFtpServer::~TestFtpServer()
{
    m_process.kill();
    m_process.waitForFinished(5000);
}

QString TestFtpServer::address() const
{
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

QString TestFtpServer::log()
{
    QFile file(m_root + QStringLiteral(".log"));
    return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}
