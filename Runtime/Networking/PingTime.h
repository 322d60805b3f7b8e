#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <mutex>
#include <string>

// One echo-time measurement, shared by whoever asked for it and the thread that measures it. The
// time is -1 until measured (and after a failed receive); done becomes 1 once the measurement has
// ended, though some failures end it without setting done. Both sides hold a reference; the last
// release frees the record.
class PingTime
{
public:
    // A record holding one reference.
    explicit PingTime(std::string address);
    PingTime(const PingTime&) = delete;
    PingTime& operator=(const PingTime&) = delete;

    void Retain();
    void Release();

    int32_t GetTime() const;
    bool IsDone() const;
    std::string GetAddress() const;

    // Measures one echo (a datagram ICMP socket, so no privilege is needed where the system
    // allows unprivileged echo) and ends with one release of the record.
    static void Run(PingTime* record);

private:
    ~PingTime() = default;
    void Finish(int32_t time);

    mutable std::mutex m_Mutex;
    int32_t m_Time = -1;
    int32_t m_Done = 0;
    std::string m_Address;
    std::atomic<int32_t> m_ReferenceCount{1};
};

// The length of an echo request.
constexpr size_t kEchoRequestSize = 64;
// The Internet checksum: the 16-bit words in memory order summed with end-around carry, then
// complemented. The answer is stored as it comes into the packet's checksum field.
uint16_t InternetChecksum(const uint8_t* bytes, size_t length);
