/*
 * Connects peers either through a table inside the process or, after StartupUdp, through a UdpLink
 * that takes over connections, sending and receiving. In the in-process case a peer works directly
 * on the other's connection list and packet queue, so connecting, sending and closing take effect
 * at once and show up in the next Receive. Remote calls are ordinary messages: RPC packs the name
 * and arguments, and the receiving side passes the packet to HandleRPCPacket, which runs the
 * registered handler. The single network mutex is not recursive, so the private helpers expect it
 * to be held already.
 */
#include "Platform/RakNet/Peer.h"

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/GetTime.h"
#include "Platform/RakNet/UdpLink.h"

#include <algorithm>
#include <mutex>

namespace raknet
{
namespace
{
// Every started peer of the process by its port of 127.0.0.1. One lock guards the table and the
// state of every peer, so a delivery never races the receiver's shutdown.
struct InProcessNetwork
{
    std::mutex mutex;
    std::map<uint16_t, Peer*> bound;
    uint64_t nextGuid = 1;
    uint16_t nextAnyPort = 49152;
};

InProcessNetwork& Network()
{
    // A function-local static is built on first use, and the language makes that happen once even
    // when threads race for it.
    static InProcessNetwork network;
    return network;
}

constexpr size_t kMaxNameLength = 255;

std::vector<uint8_t> MessageBytes(const BitStream& stream)
{
    const std::vector<uint8_t>& data = stream.GetData();
    // Rounds up to whole bytes, so a 9-bit stream is sent as 2 bytes with the last 7 bits zero.
    return std::vector<uint8_t>(data.begin(), data.begin() + static_cast<ptrdiff_t>((stream.GetWrittenBits() + 7) / 8));
}

void WriteTime(BitStream& stream, uint64_t time)
{
    stream.Write(static_cast<uint32_t>(time >> 32));
    stream.Write(static_cast<uint32_t>(time));
}

// [kTimestamp, time] kRemoteProcedureCall, name length, name, bit count, argument bytes.
bool WriteCall(BitStream& stream, const std::string& name, const BitStream* arguments, const uint64_t* timestamp)
{
    // The name's length is sent as one byte, which sets the limit of 255; an empty name is refused
    // because the receiver rejects length 0.
    if (name.empty() || name.size() > kMaxNameLength)
        return false;
    if (timestamp)
    {
        stream.Write(static_cast<uint8_t>(kTimestamp));
        WriteTime(stream, *timestamp);
    }
    stream.Write(static_cast<uint8_t>(kRemoteProcedureCall));
    stream.Write(static_cast<uint8_t>(name.size()));
    stream.WriteBytes(reinterpret_cast<const uint8_t*>(name.data()), name.size());
    // The exact bit count goes ahead of the bytes so that the handler can tell how much of the
    // last byte is in use.
    const size_t bits = arguments ? arguments->GetWrittenBits() : 0;
    stream.Write(static_cast<uint32_t>(bits));
    if (bits > 0)
        stream.WriteBytes(arguments->GetData().data(), (bits + 7) / 8);
    return true;
}
}

Peer::Peer() = default;

Peer::~Peer()
{
    // Clearing the back pointers first keeps plugins that outlive the peer from detaching
    // themselves from a destroyed object.
    for (PluginInterface* plugin : m_Plugins)
        plugin->m_Peer = nullptr;
    std::lock_guard<std::mutex> lock(Network().mutex);
    // A peer on a UdpLink has no entry in the port table and no list of in-process connections to
    // undo.
    if (!m_Active || m_Udp)
        return;
    // Peers still connected see a lost connection here, whereas an explicit Shutdown tells them of
    // a regular disconnection.
    DropConnections(kConnectionLost);
    Network().bound.erase(m_Address.port);
}

bool Peer::Startup(uint16_t maxConnections, uint16_t port)
{
    InProcessNetwork& network = Network();
    std::lock_guard<std::mutex> lock(network.mutex);
    if (m_Active)
        return false;
    if (port == 0)
    {
        // The range 49152 to 65535 holds 16384 ports, so the loop goes round it once at most. The
        // test after it catches the case that all of them are taken.
        for (uint32_t tries = 0; tries < 16384 && network.bound.count(network.nextAnyPort); ++tries)
            network.nextAnyPort = network.nextAnyPort == 0xFFFF ? 49152 : network.nextAnyPort + 1;
        if (network.bound.count(network.nextAnyPort))
            return false;
        port = network.nextAnyPort;
        // Ports go round like a system's ephemeral ones, so a port just freed is not handed out again
        // at once.
        network.nextAnyPort = port == 0xFFFF ? 49152 : port + 1;
    }
    else if (network.bound.count(port))
        return false;
    network.bound[port] = this;
    m_Active = true;
    m_MaxConnections = maxConnections;
    m_Address = SystemAddress{kLoopbackAddress, port, 0xFFFF};
    // The counter is shared with StartupUdp, so no two startups in this process get the same
    // number.
    m_Guid.g = network.nextGuid++;
    return true;
}

bool Peer::StartupUdp(uint16_t maxConnections, uint16_t port)
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    if (m_Active)
        return false;
    const RakNetGUID guid{Network().nextGuid++};
    m_Udp = UdpLink::Bind(maxConnections, port, guid);
    if (!m_Udp)
        return false;
    // Password and incoming limit may have been set before startup, when there was no link to
    // receive them; they are handed over here.
    m_Udp->SetIncomingPassword(m_IncomingPassword);
    m_Udp->SetMaximumIncomingConnections(m_MaxIncoming);
    m_Active = true;
    m_MaxConnections = maxConnections;
    m_Address = m_Udp->GetAddress();
    m_Guid = guid;
    return true;
}

bool Peer::IsActive() const
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    return m_Active;
}

void Peer::SetMaximumIncomingConnections(uint16_t count)
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    m_MaxIncoming = count;
    if (m_Udp)
        m_Udp->SetMaximumIncomingConnections(count);
}

void Peer::Shutdown()
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    if (!m_Active)
        return;
    // The link goes away together with its connections, and resetting the pointer lets the same
    // peer later start either way.
    if (m_Udp)
    {
        m_Udp->Shutdown();
        m_Udp.reset();
    }
    else
    {
        DropConnections(kDisconnectionNotification);
        Network().bound.erase(m_Address.port);
    }
    // Packets not yet received are dropped. Handlers, plugins, the password and the incoming limit
    // stay for the next startup.
    m_Waiting.clear();
    m_Active = false;
    m_Address = SystemAddress();
    m_Guid = RakNetGUID();
}

// Runs under the network lock while m_Address still holds the bound address, since the other peers
// find their entry for this one by it. The callers remove the port from the table afterwards.
void Peer::DropConnections(MessageID notice)
{
    for (const Connection& connection : m_Connections)
    {
        auto remote = Network().bound.find(connection.address.port);
        if (remote == Network().bound.end())
            continue;
        Peer& other = *remote->second;
        // The entry goes before the notice is queued, so Enqueue finds no slot for the sender and
        // the packet keeps the system index 0xFFFF.
        other.m_Connections.erase(std::remove_if(other.m_Connections.begin(), other.m_Connections.end(),
                                                 [&](const Connection& c) { return c.address == m_Address; }),
                                  other.m_Connections.end());
        other.Enqueue(m_Address, m_Guid, {static_cast<uint8_t>(notice)});
    }
    m_Connections.clear();
}

bool Peer::Connect(const std::string& host, uint16_t port, const std::string& password)
{
    std::string address = host;
    if (address.rfind("localhost", 0) == 0)
        address.replace(0, 9, "127.0.0.1");
    SystemAddress target{0xFFFFFFFFu, port, 0xFFFF};
    if (!target.FromString(address))
        return false;

    InProcessNetwork& network = Network();
    std::lock_guard<std::mutex> lock(network.mutex);
    // An address equal to the peer's own is refused, so no peer ends up in its own connection
    // list.
    if (!m_Active || target == m_Address)
        return false;
    if (m_Udp)
        return m_Udp->Connect(target, password);
    auto found = network.bound.find(target.port);
    // Other peers in the table are reachable by the loopback address alone; any other host leads
    // to a failed attempt.
    Peer* server = target.binaryAddress == kLoopbackAddress && found != network.bound.end() ? found->second : nullptr;
    const RakNetGUID noGuid;
    // From here on the call returns true, and the outcome arrives as a packet in this peer's own
    // queue. The first matching refusal decides: a wrong password is reported even if the server
    // is also full.
    if (!server)
        Enqueue(target, noGuid, {kConnectionAttemptFailed});
    else if (FindConnection(target))
        Enqueue(target, server->m_Guid, {kAlreadyConnected});
    else if (password != server->m_IncomingPassword)
        Enqueue(target, server->m_Guid, {kInvalidPassword});
    else if (m_Connections.size() >= m_MaxConnections ||
             std::count_if(server->m_Connections.begin(), server->m_Connections.end(),
                           [](const Connection& c) { return c.incoming; }) >= server->m_MaxIncoming ||
             server->m_Connections.size() >= server->m_MaxConnections)
        Enqueue(target, server->m_Guid, {kNoFreeIncomingConnections});
    else
    {
        // Both sides record the connection before the notices are queued, because Enqueue takes
        // the system index from the receiver's list. The flag marks the server's entry as
        // incoming, and those entries alone count against its incoming limit.
        m_Connections.push_back({server->m_Address, server->m_Guid, false});
        server->m_Connections.push_back({m_Address, m_Guid, true});
        Enqueue(server->m_Address, server->m_Guid, {kConnectionRequestAccepted});
        server->Enqueue(m_Address, m_Guid, {kNewIncomingConnection});
    }
    return true;
}

void Peer::CloseConnection(const SystemAddress& remote, bool notify)
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    if (m_Udp)
    {
        m_Udp->CloseConnection(remote, notify);
        return;
    }
    auto connection = std::find_if(m_Connections.begin(), m_Connections.end(),
                                   [&](const Connection& c) { return c.address == remote; });
    if (connection == m_Connections.end())
        return;
    // The connection disappears on both sides in one step under the lock. The caller gets no
    // packet about it; the other side does.
    m_Connections.erase(connection);
    auto other = Network().bound.find(remote.port);
    if (other == Network().bound.end())
        return;
    Peer& peer = *other->second;
    peer.m_Connections.erase(std::remove_if(peer.m_Connections.begin(), peer.m_Connections.end(),
                                            [&](const Connection& c) { return c.address == m_Address; }),
                             peer.m_Connections.end());
    // Without notify the remote peer sees a lost connection instead of a disconnection, but it
    // learns of the end either way.
    peer.Enqueue(m_Address, m_Guid, {static_cast<uint8_t>(notify ? kDisconnectionNotification : kConnectionLost)});
}

bool Peer::IsConnected(const SystemAddress& remote) const
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    if (m_Udp)
        return m_Udp->IsConnected(remote);
    return FindConnection(remote) != nullptr;
}

size_t Peer::NumberOfConnections() const
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    return m_Udp ? m_Udp->NumberOfConnections() : m_Connections.size();
}

// The pointer refers into m_Connections, so it holds only until that list changes or the lock is
// released.
const Peer::Connection* Peer::FindConnection(const SystemAddress& remote) const
{
    for (const Connection& connection : m_Connections)
        if (connection.address == remote)
            return &connection;
    return nullptr;
}

void Peer::Enqueue(const SystemAddress& from, const RakNetGUID& guid, std::vector<uint8_t> bytes,
                   PacketReliability reliability)
{
    auto packet = std::make_unique<Packet>();
    packet->systemAddress = from;
    // The index is the sender's position in this peer's list at this moment. Closing an earlier
    // connection shifts the later ones, so a packet already waiting may carry an older index.
    for (size_t i = 0; i < m_Connections.size(); ++i)
        if (m_Connections[i].address == from)
            packet->systemAddress.systemIndex = static_cast<uint16_t>(i);
    packet->guid = guid;
    packet->data = std::move(bytes);
    packet->reliability = reliability;
    m_Waiting.push_back(std::move(packet));
}

bool Peer::SendBytes(std::vector<uint8_t> bytes, const SystemAddress& remote, PacketReliability reliability)
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    if (m_Udp)
        return m_Udp->Send(bytes, remote, reliability);
    // The first byte of a message is its ID, so an empty one has no meaning and is refused.
    if (bytes.empty() || !m_Active || !FindConnection(remote))
        return false;
    auto other = Network().bound.find(remote.port);
    if (other == Network().bound.end())
        return false;
    // The bytes go straight into the receiver's queue in sending order. The reliability does not
    // alter this delivery and is just noted on the packet.
    other->second->Enqueue(m_Address, m_Guid, std::move(bytes), reliability);
    return true;
}

bool Peer::Send(const BitStream& stream, const SystemAddress& remote, PacketReliability reliability)
{
    return SendBytes(MessageBytes(stream), remote, reliability);
}

std::unique_ptr<Packet> Peer::Receive()
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    if (m_Udp)
        return m_Udp->Receive();
    // Null means that nothing is waiting, not that an error occurred; the call does not block for
    // a packet.
    if (m_Waiting.empty())
        return nullptr;
    std::unique_ptr<Packet> packet = std::move(m_Waiting.front());
    m_Waiting.pop_front();
    return packet;
}

void Peer::RegisterRPC(const std::string& name, RPCHandler handler)
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    // Registering a name again replaces its earlier handler.
    m_Handlers[name] = std::move(handler);
}

void Peer::UnregisterRPC(const std::string& name)
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    m_Handlers.erase(name);
}

bool Peer::RPC(const std::string& name, const BitStream* arguments, const SystemAddress& remote,
               const uint64_t* timestamp)
{
    BitStream stream;
    // A refused name ends the call before anything is sent.
    return WriteCall(stream, name, arguments, timestamp) && Send(stream, remote);
}

bool Peer::RPCThroughProxy(const std::string& name, const BitStream* arguments, const SystemAddress& proxy,
                           const SystemAddress& target, const uint64_t* timestamp)
{
    BitStream stream;
    stream.Write(static_cast<uint8_t>(kProxiedRemoteProcedureCall));
    stream.Write(~target.binaryAddress);
    // The cast selects the 16-bit overload; an uint16_t would be promoted to int and written as 32
    // bits. The bit pattern is kept, so port 50000 goes out as 0xC350.
    stream.Write(static_cast<int16_t>(target.port));
    return WriteCall(stream, name, arguments, timestamp) && Send(stream, proxy);
}

// Returns null once the handler has run, or otherwise a fixed text saying why the packet was
// refused. The checks follow the field order of WriteCall.
const char* Peer::HandleRPCPacket(const uint8_t* data, size_t length, const SystemAddress& sender)
{
    BitStream stream(data, length);
    RPCParameters parameters;
    parameters.sender = sender;
    uint8_t id = 0;
    if (!stream.Read(id))
        return "The remote procedure call packet is empty.";
    // A timestamp is only a prefix, so the real message ID is read again after it; without one,
    // remoteTimestamp keeps its default.
    if (id == kTimestamp)
    {
        uint32_t high = 0, low = 0;
        if (!stream.Read(high) || !stream.Read(low) || !stream.Read(id))
            return "The remote procedure call packet ends inside its timestamp.";
        parameters.remoteTimestamp = uint64_t(high) << 32 | low;
    }
    if (id != kRemoteProcedureCall)
        return "The packet is not a remote procedure call.";
    uint8_t nameLength = 0;
    std::string name;
    // The length is checked in bits before the string is sized, so the ReadBytes that follows
    // finds everything it needs.
    if (!stream.Read(nameLength) || nameLength == 0 || stream.GetUnreadBits() < nameLength * 8u)
        return "The remote procedure call's name runs past the end of the packet.";
    name.resize(nameLength);
    stream.ReadBytes(reinterpret_cast<uint8_t*>(name.data()), nameLength);
    uint32_t bits = 0;
    // The sum is done in 64 bits because a count of 0xFFFFFFFF plus 7 would wrap to 6 in 32.
    // Arguments occupy whole bytes, so 9 bits need 16 left in the packet.
    if (!stream.Read(bits) || stream.GetUnreadBits() < (uint64_t(bits) + 7) / 8 * 8)
        return "The remote procedure call's arguments run past the end of the packet.";
    std::vector<uint8_t> input((bits + 7) / 8);
    stream.ReadBytes(input.data(), input.size());
    // Points into a local buffer, so a handler that needs the arguments after it returns must copy
    // them.
    parameters.input = input.data();
    parameters.numberOfBitsOfData = bits;

    // The handler is copied under the lock and called after it is released. It can therefore send,
    // register or unregister on this peer without blocking on the mutex, and the copy stays alive
    // if its own name is removed meanwhile.
    RPCHandler handler;
    {
        std::lock_guard<std::mutex> lock(Network().mutex);
        auto found = m_Handlers.find(name);
        if (found == m_Handlers.end())
            return "The remote procedure call names no registered function.";
        handler = found->second;
    }
    handler(parameters);
    return nullptr;
}

SystemAddress Peer::GetInternalID() const
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    return m_Address;
}

RakNetGUID Peer::GetGuidFromSystemAddress(const SystemAddress& remote) const
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    // An unassigned address asks for this peer's own GUID, while an address without a connection
    // gives the unassigned GUID.
    if (!remote.IsAssigned())
        return m_Guid;
    if (m_Udp)
        return m_Udp->GetGuid(remote);
    const Connection* connection = FindConnection(remote);
    return connection ? connection->guid : RakNetGUID();
}

void Peer::SetIncomingPassword(const std::string& password)
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    // Kept here as well as in the link, so that it can be set before startup and read back in
    // either mode.
    m_IncomingPassword = password;
    if (m_Udp)
        m_Udp->SetIncomingPassword(password);
}

std::string Peer::GetIncomingPassword() const
{
    std::lock_guard<std::mutex> lock(Network().mutex);
    return m_IncomingPassword;
}

void Peer::AttachPlugin(PluginInterface& plugin)
{
    if (plugin.m_Peer == this)
        return;
    // A plugin belongs to one peer at a time, so it leaves the old peer's list before it joins
    // this one. The peer stores a plain pointer and does not own the plugin.
    if (plugin.m_Peer)
        plugin.m_Peer->DetachPlugin(plugin);
    plugin.m_Peer = this;
    m_Plugins.push_back(&plugin);
}

void Peer::DetachPlugin(PluginInterface& plugin)
{
    if (plugin.m_Peer != this)
        return;
    m_Plugins.erase(std::remove(m_Plugins.begin(), m_Plugins.end(), &plugin), m_Plugins.end());
    plugin.m_Peer = nullptr;
}

PluginInterface::~PluginInterface()
{
    // Keeps the peer from holding a pointer to a destroyed plugin; m_Peer is already null when the
    // peer went first.
    if (m_Peer)
        m_Peer->DetachPlugin(*this);
}
}
