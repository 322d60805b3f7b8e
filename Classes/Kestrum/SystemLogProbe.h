#pragma once

#include <chrono>
#include <mutex>
#include <string>

// Whether a log daemon listens on the system log's local socket. The C library's system log opens,
// connects and closes a socket for every line while none listens, so the console hook asks this
// first: it connects once to learn the answer and asks again only after an interval, so that a
// daemon started later is still reached.
class SystemLogProbe
{
public:
    using Clock = std::chrono::steady_clock;

    explicit SystemLogProbe(std::string socketPath = "/dev/log", Clock::duration interval = std::chrono::seconds(1));

    bool IsListening(Clock::time_point now);
    // How often the socket was tried.
    int Probes() const;

private:
    bool Probe() const;

    const std::string m_SocketPath;
    const Clock::duration m_Interval;
    mutable std::mutex m_Lock;
    bool m_Asked = false;
    bool m_Listening = false;
    Clock::time_point m_AskedAt;
    int m_Probes = 0;
};
