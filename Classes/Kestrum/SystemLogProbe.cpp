/*
 * Tests a local socket by connecting to it and closing at once, and keeps the answer with its time
 * under a mutex. Callers within the interval share that answer.
 */
#include "Classes/Kestrum/SystemLogProbe.h"

#include <cerrno>
#include <cstring>
#include <sys/socket.h>
#include <sys/un.h>
#include <unistd.h>
#include <utility>

namespace
{
bool Connects(const std::string& path, int type)
{
    sockaddr_un address{};
    // The path must leave room for its terminating zero, which the copy below includes.
    if (path.size() >= sizeof(address.sun_path))
        return false;
    address.sun_family = AF_UNIX;
    std::memcpy(address.sun_path, path.c_str(), path.size() + 1);
    const int socketHandle = socket(AF_UNIX, type | SOCK_CLOEXEC, 0);
    if (socketHandle < 0)
        return false;
    const bool connected = connect(socketHandle, reinterpret_cast<const sockaddr*>(&address), sizeof(address)) == 0;
    // close may change errno, and Probe reads the connect error to decide on a second try.
    const int connectError = errno;
    close(socketHandle);
    errno = connectError;
    return connected;
}
}

SystemLogProbe::SystemLogProbe(std::string socketPath, Clock::duration interval)
    : m_SocketPath(std::move(socketPath)),
      m_Interval(interval)
{
}

bool SystemLogProbe::IsListening(Clock::time_point now)
{
    std::lock_guard<std::mutex> lock(m_Lock);
    // With a one-second interval, an answer from 10.0 s still serves at 10.9 s and is renewed at
    // 11.0 s.
    if (!m_Asked || now - m_AskedAt >= m_Interval)
    {
        m_Listening = Probe();
        m_Asked = true;
        m_AskedAt = now;
        ++m_Probes;
    }
    return m_Listening;
}

int SystemLogProbe::Probes() const
{
    std::lock_guard<std::mutex> lock(m_Lock);
    return m_Probes;
}

bool SystemLogProbe::Probe() const
{
    // A daemon listens on a datagram socket or, on some systems, a stream one; the library tries both.
    const int savedErrno = errno;
    // EPROTOTYPE means the socket exists but has another type; after other errors a stream attempt
    // is skipped.
    const bool listening =
        Connects(m_SocketPath, SOCK_DGRAM) || (errno == EPROTOTYPE && Connects(m_SocketPath, SOCK_STREAM));
    errno = savedErrno;
    return listening;
}
