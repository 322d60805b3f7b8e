#include "Runtime/Networking/PingTime.h"

#include "Platform/RakNet/GetTime.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/NetworkSystemCalls.h"

#include <cstdio>
#include <cstring>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <sys/time.h>
#include <unistd.h>

namespace
{
constexpr uint8_t kEchoRequestIPv4 = 8;
constexpr uint8_t kEchoRequestIPv6 = 128;
constexpr size_t kEchoHeaderSize = 8;
constexpr uint8_t kEchoPayloadByte = 'X';
constexpr int kReceiveBufferBytes = 61440;

// ::ffff:a.b.c.d: ten zero bytes, two 0xFF bytes, then the IPv4 address.
bool IsIPv4Mapped(const addrinfo& result)
{
    if (result.ai_family != AF_INET6)
        return false;
    const uint8_t* bytes = reinterpret_cast<const sockaddr_in6*>(result.ai_addr)->sin6_addr.s6_addr;
    static constexpr uint8_t kMappedPrefix[12] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0xFF, 0xFF};
    return std::memcmp(bytes, kMappedPrefix, sizeof kMappedPrefix) == 0;
}

void BuildEchoRequest(uint8_t (&packet)[kEchoRequestSize], int family)
{
    std::memset(packet, 0, sizeof packet);
    packet[0] = family == AF_INET6 ? kEchoRequestIPv6 : kEchoRequestIPv4;
    std::memset(packet + kEchoHeaderSize, kEchoPayloadByte, sizeof packet - kEchoHeaderSize);
    // The ICMPv6 checksum covers a pseudo-header the system fills in.
    if (family == AF_INET)
    {
        const uint16_t checksum = InternetChecksum(packet, sizeof packet);
        std::memcpy(packet + 2, &checksum, sizeof checksum);
    }
}

void CloseEchoSocket(int socketHandle)
{
    if (close(socketHandle) != 0)
        PrintSystemError("Ping: Error closing socket");
}

// Steps from opening the socket to the stored result; answers whether the record is to be marked
// done, and the measured time through elapsed.
bool MeasureEcho(const addrinfo& target, int32_t& elapsed)
{
    const int protocol =
        target.ai_family == AF_INET6 ? static_cast<int>(IPPROTO_ICMPV6) : static_cast<int>(IPPROTO_ICMP);
    const int socketHandle = socket(target.ai_family, SOCK_DGRAM, protocol);
    if (socketHandle < 0)
    {
        ErrorString("Cannot open socket");
        return false;
    }
    const int receiveBuffer = kReceiveBufferBytes;
    setsockopt(socketHandle, SOL_SOCKET, SO_RCVBUF, &receiveBuffer, sizeof receiveBuffer);
    const timeval timeout{1, 0};
    if (setsockopt(socketHandle, SOL_SOCKET, SO_RCVTIMEO, &timeout, sizeof timeout) != 0)
    {
        ErrorString("Ping: Error setting socket options");
        CloseEchoSocket(socketHandle);
        return false;
    }
    if (connect(socketHandle, target.ai_addr, target.ai_addrlen) != 0)
    {
        PrintSystemError("Ping: Error during connect");
        CloseEchoSocket(socketHandle);
        return true;
    }
    uint8_t packet[kEchoRequestSize];
    BuildEchoRequest(packet, target.ai_family);
    const uint64_t sentAt = raknet::GetTimeMS();
    if (send(socketHandle, packet, sizeof packet, 0) < static_cast<ssize_t>(sizeof packet))
    {
        PrintSystemError("Ping: Error sending ICMP packet");
        CloseEchoSocket(socketHandle);
        return false;
    }
    uint8_t reply[kEchoRequestSize];
    const ssize_t received = recv(socketHandle, reply, sizeof reply, 0);
    if (received == 0)
    {
        std::fprintf(stderr, "Ping: Nothing to receive\n");
        CloseEchoSocket(socketHandle);
        return false;
    }
    if (received < 0)
    {
        PrintSystemError("Ping: Error receiving ICMP packet response. Possibly a timeout.");
        elapsed = -1;
    }
    else
        elapsed = static_cast<int32_t>(raknet::GetTimeMS() - sentAt);
    CloseEchoSocket(socketHandle);
    return true;
}
}

uint16_t InternetChecksum(const uint8_t* bytes, size_t length)
{
    uint32_t sum = 0;
    size_t i = 0;
    for (; i + 1 < length; i += 2)
    {
        uint16_t word;
        std::memcpy(&word, bytes + i, sizeof word);
        sum += word;
    }
    if (i < length)
    {
        // An odd last byte is the first byte of a word whose second byte is zero.
        uint16_t word = 0;
        std::memcpy(&word, bytes + i, 1);
        sum += word;
    }
    while (sum >> 16)
        sum = (sum & 0xFFFFu) + (sum >> 16);
    return static_cast<uint16_t>(~sum);
}

PingTime::PingTime(std::string address) : m_Address(std::move(address)) {}

void PingTime::Retain()
{
    m_ReferenceCount.fetch_add(1, std::memory_order_relaxed);
}

void PingTime::Release()
{
    if (m_ReferenceCount.fetch_sub(1, std::memory_order_acq_rel) == 1)
        delete this;
}

int32_t PingTime::GetTime() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Time;
}

bool PingTime::IsDone() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Done != 0;
}

std::string PingTime::GetAddress() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Address;
}

void PingTime::Finish(int32_t time)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_Time = time;
    m_Done = 1;
}

void PingTime::Run(PingTime* record)
{
    std::string address;
    {
        std::lock_guard<std::mutex> lock(record->m_Mutex);
        record->m_Time = -1;
        record->m_Done = 0;
        address = record->m_Address;
    }
    if (address.empty())
    {
        ErrorString("No IP present in PingTime structure.");
        record->Release();
        return;
    }
    const NetworkSystemCalls& calls = GetNetworkSystemCalls();
    addrinfo hints{};
    hints.ai_family = AF_UNSPEC;
    addrinfo* resolved = nullptr;
    if (calls.resolve(address.c_str(), nullptr, &hints, &resolved) != 0 || resolved == nullptr)
    {
        ErrorString("Incorrectly formatted IP address.");
        record->Release();
        return;
    }
    if (IsIPv4Mapped(*resolved))
        ErrorString("Ping address is IPv4 mapped to IPv6, but we do not handle mapped addresses.");
    else
    {
        int32_t elapsed = -1;
        if (MeasureEcho(*resolved, elapsed))
            record->Finish(elapsed);
    }
    calls.freeResolved(resolved);
    record->Release();
}
