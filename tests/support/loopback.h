#pragma once

#include <QByteArray>

// Small helpers for tests that talk to servers on 127.0.0.1.

// A listening socket on 127.0.0.1 and a free port: it stands for the user's
// own web server, since accepting connections is all the preview asks of one.
class LoopbackListener final
{
  public:
    LoopbackListener();
    ~LoopbackListener();
    LoopbackListener(const LoopbackListener&) = delete;
    LoopbackListener& operator=(const LoopbackListener&) = delete;

    int port() const { return m_port; }

  private:
    int m_fd = -1;
    int m_port = 0;
};

// A port nothing listens on (it was free a moment ago).
int Loopback_FreePort();
// One HTTP GET on 127.0.0.1:port; the whole answer, or empty.
QByteArray Loopback_HttpGet(int port, const QByteArray& path);
