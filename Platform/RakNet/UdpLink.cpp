#include "Platform/RakNet/UdpLink.h"

#include "Platform/RakNet/GetTime.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace raknet
{
namespace
{
// The first byte of every datagram.
enum DatagramKind : uint8_t
{
    // u64 GUID, then the password's bytes.
    kConnectRequest = 0,
    // u8 answer (a connection message ID), u64 GUID.
    kConnectReply = 1,
    // u32 number, u8 reliability asked for, then the message.
    kData = 2,
    // u32 number of the message received.
    kAcknowledgement = 3,
    // The kind byte alone. It is neither acknowledged nor repeated, so a lost one goes unnoticed
    // until a message to the closed side stays unanswered.
    kDisconnect = 4,
};

constexpr size_t kMaxDatagram = 65507;

// Most significant byte first: 0x01020304 is appended as 01 02 03 04, whatever the host's byte
// order.
void PutU32(std::vector<uint8_t>& bytes, uint32_t value)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        bytes.push_back(static_cast<uint8_t>(value >> shift));
}

// The caller must have checked that 4 bytes are there. Widening comes before the shift because a
// byte would otherwise become a signed int, which 0x80 << 24 does not fit.
uint32_t GetU32(const uint8_t* data)
{
    return uint32_t(data[0]) << 24 | uint32_t(data[1]) << 16 | uint32_t(data[2]) << 8 | data[3];
}

void PutU64(std::vector<uint8_t>& bytes, uint64_t value)
{
    PutU32(bytes, static_cast<uint32_t>(value >> 32));
    PutU32(bytes, static_cast<uint32_t>(value));
}

uint64_t GetU64(const uint8_t* data)
{
    return uint64_t(GetU32(data)) << 32 | GetU32(data + 4);
}

sockaddr_in LoopbackAddress(uint16_t port)
{
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(kLoopbackAddress);
    return address;
}
}

std::unique_ptr<UdpLink> UdpLink::Bind(uint16_t maxConnections, uint16_t port, const RakNetGUID& guid)
{
    const int handle = socket(AF_INET, SOCK_DGRAM, IPPROTO_UDP);
    if (handle < 0)
        return nullptr;
    sockaddr_in address = LoopbackAddress(port);
    socklen_t length = sizeof address;
    // Non-blocking mode is what lets Poll stop when nothing is left to read. getsockname reads
    // back the port the system chose when port is 0.
    if (fcntl(handle, F_SETFL, O_NONBLOCK) != 0 ||
        bind(handle, reinterpret_cast<const sockaddr*>(&address), sizeof address) != 0 ||
        getsockname(handle, reinterpret_cast<sockaddr*>(&address), &length) != 0)
    {
        close(handle);
        return nullptr;
    }
    const SystemAddress bound{kLoopbackAddress, ntohs(address.sin_port), 0xFFFF};
    return std::unique_ptr<UdpLink>(new UdpLink(handle, bound, maxConnections, guid));
}

UdpLink::UdpLink(int socket, const SystemAddress& address, uint16_t maxConnections, const RakNetGUID& guid)
    : m_Socket(socket),
      m_Address(address),
      m_MaxConnections(maxConnections),
      m_Guid(guid)
{
}

UdpLink::~UdpLink()
{
    if (m_Socket >= 0)
        close(m_Socket);
}

void UdpLink::SetMaximumIncomingConnections(uint16_t count)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_MaxIncoming = count;
}

void UdpLink::SetIncomingPassword(const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    m_IncomingPassword = password;
}

// The notices go out while the socket is still open. Setting it to -1 afterwards makes Connect and
// Send refuse, Receive skip the network and the destructor leave the closed handle alone.
void UdpLink::Shutdown()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    for (const auto& [port, connection] : m_Connections)
        SendDatagram({kDisconnect}, SystemAddress{kLoopbackAddress, port, 0xFFFF});
    m_Connections.clear();
    m_Attempts.clear();
    m_Waiting.clear();
    close(m_Socket);
    m_Socket = -1;
}

bool UdpLink::Connect(const SystemAddress& target, const std::string& password)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Socket < 0 || target.binaryAddress != kLoopbackAddress || target == m_Address)
        return false;
    if (m_Connections.count(target.port))
    {
        Enqueue(target, m_Connections[target.port].guid, {kAlreadyConnected});
        return true;
    }
    // A second Connect to the same port replaces the pending attempt, password included, and
    // starts its count of requests again.
    Attempt& attempt = m_Attempts[target.port];
    attempt = Attempt{password, 0, 0};
    SendConnectRequest(target, attempt);
    return true;
}

// Serves the first request and the repeats; SendTimers uses the count and time recorded here to
// space the repeats and to give up.
void UdpLink::SendConnectRequest(const SystemAddress& to, Attempt& attempt)
{
    std::vector<uint8_t> request{kConnectRequest};
    PutU64(request, m_Guid.g);
    request.insert(request.end(), attempt.password.begin(), attempt.password.end());
    SendDatagram(request, to);
    ++attempt.sent;
    attempt.lastSent = GetTimeMS();
}

// Queues no packet on this side. Without notify the remote learns of it when a message it sends
// goes unacknowledged, since HandleData ignores a port that is not connected.
void UdpLink::CloseConnection(const SystemAddress& remote, bool notify)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (remote.binaryAddress != kLoopbackAddress || !m_Connections.erase(remote.port))
        return;
    if (notify)
        SendDatagram({kDisconnect}, remote);
}

bool UdpLink::IsConnected(const SystemAddress& remote) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return remote.binaryAddress == kLoopbackAddress && m_Connections.count(remote.port) != 0;
}

size_t UdpLink::NumberOfConnections() const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    return m_Connections.size();
}

RakNetGUID UdpLink::GetGuid(const SystemAddress& remote) const
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    auto found = remote.binaryAddress == kLoopbackAddress ? m_Connections.find(remote.port) : m_Connections.end();
    return found != m_Connections.end() ? found->second.guid : RakNetGUID();
}

// True means the message was numbered and kept for resending, not that it arrived. The reliability
// just travels along: whatever its value, the message is acknowledged and repeated in the same
// way.
bool UdpLink::Send(const std::vector<uint8_t>& bytes, const SystemAddress& remote, PacketReliability reliability)
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    // 6 is the header: 1 byte of kind, 4 of number, 1 of reliability. The longest message is thus
    // 65507 - 6 = 65501 bytes.
    if (bytes.empty() || bytes.size() + 6 > kMaxDatagram || m_Socket < 0 || remote.binaryAddress != kLoopbackAddress)
        return false;
    auto found = m_Connections.find(remote.port);
    if (found == m_Connections.end())
        return false;
    Connection& connection = found->second;
    std::vector<uint8_t> datagram{kData};
    PutU32(datagram, connection.nextSend);
    datagram.push_back(static_cast<uint8_t>(reliability));
    datagram.insert(datagram.end(), bytes.begin(), bytes.end());
    const uint64_t now = GetTimeMS();
    SendDatagram(datagram, remote);
    // Stored under the number written into it, which is the key an acknowledgement erases. Both
    // times start at now: firstSent decides when the connection is lost, lastSent when to send
    // again.
    connection.unacknowledged[connection.nextSend++] = {std::move(datagram), now, now};
    return true;
}

// Returns one packet a call, but first reads the waiting datagrams and runs the timers, so nothing
// is acknowledged or repeated unless the owner keeps calling.
std::unique_ptr<Packet> UdpLink::Receive()
{
    std::lock_guard<std::mutex> lock(m_Mutex);
    if (m_Socket >= 0)
    {
        Poll();
        SendTimers();
    }
    if (m_Waiting.empty())
        return nullptr;
    std::unique_ptr<Packet> packet = std::move(m_Waiting.front());
    m_Waiting.pop_front();
    return packet;
}

void UdpLink::Poll()
{
    std::vector<uint8_t> buffer(kMaxDatagram);
    for (;;)
    {
        sockaddr_in from{};
        socklen_t length = sizeof from;
        const ssize_t size =
            recvfrom(m_Socket, buffer.data(), buffer.size(), 0, reinterpret_cast<sockaddr*>(&from), &length);
        if (size < 0)
            return;
        // Only this host's peers are spoken to.
        if (from.sin_family != AF_INET || ntohl(from.sin_addr.s_addr) != kLoopbackAddress || size == 0)
            continue;
        HandleDatagram(SystemAddress{kLoopbackAddress, ntohs(from.sin_port), 0xFFFF}, buffer.data(),
                       static_cast<size_t>(size));
    }
}

// Expects at least one byte, which Poll ensures by skipping empty datagrams. Unknown kinds are
// dropped without an answer.
void UdpLink::HandleDatagram(const SystemAddress& from, const uint8_t* data, size_t size)
{
    switch (data[0])
    {
    case kConnectRequest: HandleConnectRequest(from, data + 1, size - 1); return;
    case kConnectReply: HandleConnectReply(from, data + 1, size - 1); return;
    case kData: HandleData(from, data + 1, size - 1); return;
    case kAcknowledgement:
        if (size >= 5)
        {
            auto found = m_Connections.find(from.port);
            if (found != m_Connections.end())
                found->second.unacknowledged.erase(GetU32(data + 1));
        }
        return;
    case kDisconnect:
    {
        auto found = m_Connections.find(from.port);
        if (found == m_Connections.end())
            return;
        const RakNetGUID guid = found->second.guid;
        m_Connections.erase(found);
        Enqueue(from, guid, {kDisconnectionNotification});
        return;
    }
    default: return;
    }
}

// The order of the tests picks the answer: a port already connected is settled first, without
// looking at the password, and a wrong password is reported even when there is no room.
void UdpLink::HandleConnectRequest(const SystemAddress& from, const uint8_t* data, size_t size)
{
    if (size < 8)
        return;
    const RakNetGUID guid{GetU64(data)};
    const std::string password(reinterpret_cast<const char*>(data + 8), size - 8);
    uint8_t answer = kConnectionRequestAccepted;
    auto existing = m_Connections.find(from.port);
    size_t incoming = 0;
    for (const auto& [port, connection] : m_Connections)
        incoming += connection.incoming;
    if (existing != m_Connections.end())
        // A repeated request whose answer was lost is answered again.
        answer = existing->second.guid == guid ? kConnectionRequestAccepted : kAlreadyConnected;
    else if (password != m_IncomingPassword)
        answer = kInvalidPassword;
    else if (incoming >= m_MaxIncoming || m_Connections.size() >= m_MaxConnections)
        answer = kNoFreeIncomingConnections;
    else
    {
        Connection& connection = m_Connections[from.port];
        connection.guid = guid;
        connection.incoming = true;
        Enqueue(from, guid, {kNewIncomingConnection});
    }
    std::vector<uint8_t> reply{kConnectReply, answer};
    PutU64(reply, m_Guid.g);
    SendDatagram(reply, from);
}

// Erasing the attempt first means one reply settles it: the second reply that a repeated request
// may bring is ignored, as is one that was not asked for.
void UdpLink::HandleConnectReply(const SystemAddress& from, const uint8_t* data, size_t size)
{
    if (size < 9 || !m_Attempts.erase(from.port))
        return;
    const uint8_t answer = data[0];
    const RakNetGUID guid{GetU64(data + 1)};
    if (answer == kConnectionRequestAccepted)
    {
        if (m_Connections.size() >= m_MaxConnections)
        {
            // The remote recorded the connection when it accepted, so it has to be told to drop
            // it.
            SendDatagram({kDisconnect}, from);
            Enqueue(from, guid, {kConnectionAttemptFailed});
            return;
        }
        m_Connections[from.port].guid = guid;
    }
    const bool known = answer == kConnectionRequestAccepted || answer == kAlreadyConnected ||
                       answer == kInvalidPassword || answer == kNoFreeIncomingConnections;
    Enqueue(from, guid, {known ? answer : static_cast<uint8_t>(kConnectionAttemptFailed)});
}

// Delivers in number order. With 5 expected, 7 and 6 are acknowledged and held; when 5 comes, the
// loop queues 5, 6 and 7. Data from a port not yet connected gets no acknowledgement, so the
// sender repeats it, which covers data that overtakes the connect reply.
void UdpLink::HandleData(const SystemAddress& from, const uint8_t* data, size_t size)
{
    auto found = m_Connections.find(from.port);
    if (size < 6 || found == m_Connections.end())
        return;
    Connection& connection = found->second;
    // How the signed difference below treats wrapping: with 0 expected, 0xFFFFFFFF reads as -1 and
    // counts as old; with 0xFFFFFFFF expected, 0 reads as 1 and is kept.
    const uint32_t number = GetU32(data);
    std::vector<uint8_t> acknowledgement{kAcknowledgement};
    PutU32(acknowledgement, number);
    // Repeats are acknowledged too: the earlier acknowledgement may have been lost, and without a
    // new one the sender would in the end report kConnectionLost.
    SendDatagram(acknowledgement, from);
    // Numbers behind the next expected one were delivered already; the difference wraps round.
    if (static_cast<int32_t>(number - connection.nextDeliver) < 0)
        return;
    // A number that comes twice keeps its first copy. The stored bytes begin with the reliability,
    // which the loop splits off again.
    connection.early.emplace(number, std::vector<uint8_t>(data + 4, data + size));
    for (auto next = connection.early.find(connection.nextDeliver); next != connection.early.end();
         next = connection.early.find(connection.nextDeliver))
    {
        std::vector<uint8_t>& stored = next->second;
        const auto reliability = static_cast<PacketReliability>(stored[0]);
        Enqueue(from, connection.guid, std::vector<uint8_t>(stored.begin() + 1, stored.end()), reliability);
        connection.early.erase(next);
        ++connection.nextDeliver;
    }
}

// Gives up an attempt once kConnectAttempts requests have gone out and a further
// kConnectIntervalMs has passed. A connection is lost when one message stays unacknowledged for
// kLostAfterMs; a connection with nothing outstanding does not time out here.
void UdpLink::SendTimers()
{
    const uint64_t now = GetTimeMS();
    for (auto attempt = m_Attempts.begin(); attempt != m_Attempts.end();)
    {
        const SystemAddress to{kLoopbackAddress, attempt->first, 0xFFFF};
        if (now - attempt->second.lastSent < kConnectIntervalMs)
            ++attempt;
        else if (attempt->second.sent < kConnectAttempts)
            SendConnectRequest(to, (attempt++)->second);
        else
        {
            Enqueue(to, RakNetGUID(), {kConnectionAttemptFailed});
            attempt = m_Attempts.erase(attempt);
        }
    }
    for (auto connection = m_Connections.begin(); connection != m_Connections.end();)
    {
        const SystemAddress to{kLoopbackAddress, connection->first, 0xFFFF};
        bool lost = false;
        for (auto& [number, sent] : connection->second.unacknowledged)
        {
            lost = lost || now - sent.firstSent >= kLostAfterMs;
            if (!lost && now - sent.lastSent >= kResendIntervalMs)
            {
                SendDatagram(sent.datagram, to);
                sent.lastSent = now;
            }
        }
        if (!lost)
        {
            ++connection;
            continue;
        }
        Enqueue(to, connection->second.guid, {kConnectionLost});
        connection = m_Connections.erase(connection);
    }
}

void UdpLink::SendDatagram(const std::vector<uint8_t>& datagram, const SystemAddress& to) const
{
    const sockaddr_in address = LoopbackAddress(to.port);
    // A datagram the system refuses is sent again by the timers, or its connection times out.
    sendto(m_Socket, datagram.data(), datagram.size(), 0, reinterpret_cast<const sockaddr*>(&address), sizeof address);
}

void UdpLink::Enqueue(const SystemAddress& from, const RakNetGUID& guid, std::vector<uint8_t> bytes,
                      PacketReliability reliability)
{
    auto packet = std::make_unique<Packet>();
    packet->systemAddress = from;
    packet->guid = guid;
    packet->data = std::move(bytes);
    packet->reliability = reliability;
    m_Waiting.push_back(std::move(packet));
}
}
