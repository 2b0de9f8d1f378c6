#include "loopback.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

sockaddr_in loopbackAddress(int port)
{
    // Address and port go in network byte order; port 0 lets bind pick any free port.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = htons(quint16(port));
    return a;
}

} // namespace

LoopbackListener::LoopbackListener()
{
    m_fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    sockaddr_in a = loopbackAddress(0);
    socklen_t n = sizeof(a);
    // Each call runs only if the one before succeeded, so any failure leaves m_port at 0;
    // getsockname is needed because bind does not write the chosen port back into a.
    if (::bind(m_fd, reinterpret_cast<sockaddr*>(&a), n) == 0 && ::listen(m_fd, 16) == 0 &&
        ::getsockname(m_fd, reinterpret_cast<sockaddr*>(&a), &n) == 0)
        m_port = ntohs(a.sin_port);
}

LoopbackListener::~LoopbackListener()
{
    ::close(m_fd);
}

int Loopback_FreePort()
{
    // The probe closes its socket on return, so the port is no longer held and another program may
    // take it.
    const LoopbackListener probe;
    return probe.port();
}

QByteArray Loopback_HttpGet(int port, const QByteArray& path)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    const sockaddr_in a = loopbackAddress(port);
    QByteArray answer;
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&a), sizeof(a)) == 0) {
        const QByteArray request = "GET " + path + " HTTP/1.0\r\nHost: 127.0.0.1\r\n\r\n";
        if (::write(fd, request.constData(), size_t(request.size())) == request.size()) {
            char buffer[4096];
            pollfd p{fd, POLLIN, 0};
            // Reading ends on close, on error, or after 5 s without data; the answer keeps the
            // status line and headers.
            while (::poll(&p, 1, 5000) == 1) {
                const ssize_t got = ::read(fd, buffer, sizeof(buffer));
                if (got <= 0)
                    break;
                answer.append(buffer, got);
            }
        }
    }
    ::close(fd);
    return answer;
}
