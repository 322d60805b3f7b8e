#pragma once

#include "Platform/RakNet/NetworkTypes.h"
#include "Platform/RakNet/PluginInterface.h"

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace raknet
{
class BitStream;
class UdpLink;

// What a remote procedure call's handler is given: the argument bits and who sent them.
struct RPCParameters
{
    const uint8_t* input = nullptr;
    size_t numberOfBitsOfData = 0;
    SystemAddress sender;
    // The sender's clock in milliseconds when the call carried a timestamp, else 0.
    uint64_t remoteTimestamp = 0;
};
typedef std::function<void(const RPCParameters&)> RPCHandler;

// One endpoint of the multiplayer transport. Peers of this process reach each other over an
// in-process network: every peer started binds a port of 127.0.0.1, and a connection joins two
// bound peers. Delivery is lossless and in order, so every message arrives as a reliable ordered
// one would; connection attempts are answered at once. Any thread may call a peer.
class Peer
{
public:
    Peer();
    // A peer destroyed while connected is lost to its remotes (they receive kConnectionLost).
    ~Peer();
    Peer(const Peer&) = delete;
    Peer& operator=(const Peer&) = delete;

    // Binds the port (0: any free port) and takes a new GUID; false when the port is taken or
    // the peer already runs. At most maxConnections connections exist at once.
    bool Startup(uint16_t maxConnections, uint16_t port);
    // The same over a UDP socket bound to 127.0.0.1 (and nothing else): the peer then talks to
    // UDP peers of any process of this host. Everything below works alike, as long as the owner
    // keeps calling Receive, which is when datagrams are read and sent again. A UDP peer destroyed
    // without Shutdown is lost to its remotes only once a message to it goes unanswered.
    bool StartupUdp(uint16_t maxConnections, uint16_t port);
    bool IsActive() const;
    // Incoming connections beyond this many are refused (kNoFreeIncomingConnections); 0 at start.
    void SetMaximumIncomingConnections(uint16_t count);
    // Tells every remote (kDisconnectionNotification), drops the connections and the waiting
    // packets and unbinds the port.
    void Shutdown();

    // Starts a connection to host ("127.0.0.1" or "localhost", optionally ending ":port", which
    // then replaces port). False when the attempt cannot start: the peer is not active, the host
    // is not an address, or it names this peer. The answer comes as a packet: accepted, failed
    // (nobody listens), already connected, wrong password or no free connections.
    bool Connect(const std::string& host, uint16_t port, const std::string& password);
    // Drops one connection; the remote hears kDisconnectionNotification when notify is set and
    // otherwise loses the connection as on a time-out.
    void CloseConnection(const SystemAddress& remote, bool notify);
    bool IsConnected(const SystemAddress& remote) const;
    size_t NumberOfConnections() const;

    // Sends the stream's bytes to one connected system; false when it is not connected or the
    // stream is empty. The in-process network delivers every packet in order whatever the
    // reliability; the receiver's packet records the one asked for.
    bool Send(const BitStream& stream, const SystemAddress& remote, PacketReliability reliability = kReliableOrdered);
    // The next waiting packet, or null. Remote procedure call packets are left to the caller,
    // who hands them to HandleRPCPacket.
    std::unique_ptr<Packet> Receive();

    // A second registration of a name replaces the handler.
    void RegisterRPC(const std::string& name, RPCHandler handler);
    void UnregisterRPC(const std::string& name);
    // Sends a call of a registered name on the remote side; with a timestamp the call starts with
    // the kTimestamp header. Names are 1 to 255 bytes.
    bool RPC(const std::string& name, const BitStream* arguments, const SystemAddress& remote,
             const uint64_t* timestamp);
    // The same call through a relay: it goes to the proxy, prefixed with
    // kProxiedRemoteProcedureCall, the target's inverted IPv4 word and its port.
    bool RPCThroughProxy(const std::string& name, const BitStream* arguments, const SystemAddress& proxy,
                         const SystemAddress& target, const uint64_t* timestamp);
    // Runs the handler a received call names. Returns null, or the reason the packet was refused
    // (too short, a length past its end, an unknown name).
    const char* HandleRPCPacket(const uint8_t* data, size_t length, const SystemAddress& sender);

    // The address this peer is bound to; unassigned while not active.
    SystemAddress GetInternalID() const;
    // The address others see; on the in-process network that is the bound address.
    SystemAddress GetExternalID() const { return GetInternalID(); }
    // The GUID of a connected system, this peer's own for an unassigned address, unassigned for
    // any other address.
    RakNetGUID GetGuidFromSystemAddress(const SystemAddress& remote) const;

    // A plugin works through one peer at a time: attaching moves it here from any other peer.
    void AttachPlugin(PluginInterface& plugin);
    // Nothing happens when the plugin is attached elsewhere or not at all.
    void DetachPlugin(PluginInterface& plugin);
    bool IsAttached(const PluginInterface& plugin) const { return plugin.m_Peer == this; }

    // Connections must give this password (any bytes); it is kept, never written anywhere.
    void SetIncomingPassword(const std::string& password);
    std::string GetIncomingPassword() const;

private:
    struct Connection
    {
        SystemAddress address;
        RakNetGUID guid;
        bool incoming = false;
    };

    // Called with the in-process network's lock held.
    const Connection* FindConnection(const SystemAddress& remote) const;
    void Enqueue(const SystemAddress& from, const RakNetGUID& guid, std::vector<uint8_t> bytes,
                 PacketReliability reliability = kReliableOrdered);
    void DropConnections(MessageID notice);
    bool SendBytes(std::vector<uint8_t> bytes, const SystemAddress& remote, PacketReliability reliability);

    bool m_Active = false;
    uint16_t m_MaxConnections = 0;
    uint16_t m_MaxIncoming = 0;
    SystemAddress m_Address;
    RakNetGUID m_Guid;
    std::string m_IncomingPassword;
    std::vector<Connection> m_Connections;
    std::deque<std::unique_ptr<Packet>> m_Waiting;
    std::map<std::string, RPCHandler> m_Handlers;
    std::vector<PluginInterface*> m_Plugins;
    // Set while started over UDP.
    std::unique_ptr<UdpLink> m_Udp;
};
}
