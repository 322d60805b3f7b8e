#pragma once

#include "Platform/RakNet/NetworkTypes.h"

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace raknet
{
// A peer's connections over a UDP socket of 127.0.0.1: connection requests answered with the
// transport's own connection messages, and messages delivered reliably and in order (numbered,
// acknowledged, sent again until acknowledged). Everything happens while the owner polls.
class UdpLink
{
public:
    // A connect attempt is sent this many times this far apart before it fails.
    static constexpr int kConnectAttempts = 12;
    static constexpr uint64_t kConnectIntervalMs = 500;
    // An unacknowledged message is sent again after this long; after kLostAfterMs without its
    // acknowledgement the connection counts as lost.
    static constexpr uint64_t kResendIntervalMs = 100;
    static constexpr uint64_t kLostAfterMs = 5000;

    // Binds 127.0.0.1:port (0: any free port); null when the port cannot be bound.
    static std::unique_ptr<UdpLink> Bind(uint16_t maxConnections, uint16_t port, const RakNetGUID& guid);
    // The socket is closed without telling anyone.
    ~UdpLink();
    UdpLink(const UdpLink&) = delete;
    UdpLink& operator=(const UdpLink&) = delete;

    SystemAddress GetAddress() const { return m_Address; }
    void SetMaximumIncomingConnections(uint16_t count);
    void SetIncomingPassword(const std::string& password);
    // Tells every remote and closes the socket.
    void Shutdown();
    // False when the target is not a 127.0.0.1 address or names this link.
    bool Connect(const SystemAddress& target, const std::string& password);
    void CloseConnection(const SystemAddress& remote, bool notify);
    bool IsConnected(const SystemAddress& remote) const;
    size_t NumberOfConnections() const;
    RakNetGUID GetGuid(const SystemAddress& remote) const;
    // Every message is delivered reliably and in order; the receiver's packet records the
    // reliability asked for.
    bool Send(const std::vector<uint8_t>& bytes, const SystemAddress& remote, PacketReliability reliability);
    // Reads what the socket holds, sends again what is due, then hands out the next packet.
    std::unique_ptr<Packet> Receive();

private:
    struct Connection
    {
        RakNetGUID guid;
        bool incoming = false;
        uint32_t nextSend = 0;
        uint32_t nextDeliver = 0;
        // Sent and not acknowledged: the datagram and when it was first and last sent.
        struct Unacknowledged
        {
            std::vector<uint8_t> datagram;
            uint64_t firstSent = 0;
            uint64_t lastSent = 0;
        };
        std::map<uint32_t, Unacknowledged> unacknowledged;
        // Arrived ahead of their turn: the reliability byte, then the message.
        std::map<uint32_t, std::vector<uint8_t>> early;
    };
    struct Attempt
    {
        std::string password;
        int sent = 0;
        uint64_t lastSent = 0;
    };

    UdpLink(int socket, const SystemAddress& address, uint16_t maxConnections, const RakNetGUID& guid);
    void Poll();
    void HandleDatagram(const SystemAddress& from, const uint8_t* data, size_t size);
    void HandleConnectRequest(const SystemAddress& from, const uint8_t* data, size_t size);
    void HandleConnectReply(const SystemAddress& from, const uint8_t* data, size_t size);
    void HandleData(const SystemAddress& from, const uint8_t* data, size_t size);
    void SendTimers();
    void SendDatagram(const std::vector<uint8_t>& datagram, const SystemAddress& to) const;
    void Enqueue(const SystemAddress& from, const RakNetGUID& guid, std::vector<uint8_t> bytes,
                 PacketReliability reliability = kReliableOrdered);
    void SendConnectRequest(const SystemAddress& to, Attempt& attempt);

    mutable std::mutex m_Mutex;
    int m_Socket;
    SystemAddress m_Address;
    uint16_t m_MaxConnections;
    uint16_t m_MaxIncoming = 0;
    RakNetGUID m_Guid;
    std::string m_IncomingPassword;
    // By the remote's port of 127.0.0.1.
    std::map<uint16_t, Connection> m_Connections;
    std::map<uint16_t, Attempt> m_Attempts;
    std::deque<std::unique_ptr<Packet>> m_Waiting;
};
}
