// The network manager's reaction to each packet its peer received: the transport's connection
// events and the handshake that makes a connected peer a client with a player index.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkScriptMessages.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

namespace
{
enum EngineMessage : uint8_t
{
    kStateUpdate = 127,
    kInitialState = 128,
    kClientInit = 129,
    kRemoveRPCs = 130,
    kClientAnnounce = 131,
};

constexpr uint8_t kConnectedPing = 1;
constexpr uint8_t kPublicKeyMismatch = 21;
constexpr uint8_t kBanned = 22;
constexpr uint8_t kModifiedPacket = 26;
}

void NetworkManager::DispatchPacket(const raknet::Packet& packet, uint8_t id)
{
    const std::string sender = packet.systemAddress.ToString();
    switch (id)
    {
    case kConnectedPing: return;
    case raknet::kRemoteProcedureCall:
        if (const char* error = m_Peer->HandleRPCPacket(packet.data.data(), packet.GetLength(), packet.systemAddress))
            NetworkLog(m_DebugLevel, NetworkLogKind::kError, "%s", error);
        return;
    case raknet::kConnectionRequestAccepted: SendClientInit(packet); return;
    case raknet::kConnectionAttemptFailed:
        ErrorStringF("The connection request to %s failed. Are you sure the server can be connected to?",
                     sender.c_str());
        FailedToConnect(id);
        return;
    case raknet::kAlreadyConnected:
        NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                   "Failed to connect to %s because this system is already connected. This can occur when the "
                   "network connection is disconnected too quickly for the remote system to receive the "
                   "disconnect notification, for example when using Network.Disconnect(0).",
                   sender.c_str());
        FailedToConnect(id);
        return;
    case raknet::kNewIncomingConnection:
        if (IsServer())
            NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "New connection established (%s)", sender.c_str());
        else
        {
            m_Peer->CloseConnection(packet.systemAddress, true);
            NetworkLog(m_DebugLevel, NetworkLogKind::kError, "New incoming connection but not a server.");
        }
        return;
    case raknet::kNoFreeIncomingConnections:
        ErrorString("The system we attempted to connect to is not accepting new connections.");
        FailedToConnect(id);
        return;
    case raknet::kDisconnectionNotification:
    case raknet::kConnectionLost: HandleConnectionEnded(packet); return;
    case kPublicKeyMismatch:
        ErrorString("We preset an RSA public key which does not match what the system we connected to is using.");
        FailedToConnect(id);
        return;
    case kBanned:
        ErrorString("We are banned from the system we attempted to connect to.");
        FailedToConnect(id);
        return;
    case raknet::kInvalidPassword:
        ErrorString(packet.systemAddress == m_ProxyAddress
                        ? "The proxy server is using a password and has refused our connection because we did "
                          "not set it correctly."
                        : "The remote system is using a password and has refused our connection because we did "
                          "not set the correct password.");
        FailedToConnect(id);
        return;
    case kModifiedPacket: ErrorString("A packet has been tampered with in transit."); return;
    case kStateUpdate:
    case kInitialState:
        m_WorkStream = raknet::BitStream(packet.data.data(), packet.GetLength());
        ReceiveStateUpdate(packet.systemAddress);
        return;
    case kClientInit: ReceiveClientInit(packet); return;
    case kRemoveRPCs: ReceiveRemoveRPCs(packet); return;
    case kClientAnnounce: RegisterNewClient(packet); return;
    default:
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Unhandled message %d from %s", packet.data[0],
                   sender.c_str());
    }
}

void NetworkManager::FailedToConnect(uint8_t id)
{
    SendNetworkScriptMessage(kOnFailedToConnect, id);
}

void NetworkManager::HandleConnectionEnded(const raknet::Packet& packet)
{
    if (IsServer())
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo,
                   "A client has disconnected from this server. Player ID %d, IP %s",
                   GetPlayerIndexForAddress(packet.systemAddress), packet.systemAddress.ToString().c_str());
        RemovePlayer(packet.systemAddress);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    ClientLostServer(packet);
}

void NetworkManager::SendClientInit(const raknet::Packet& packet)
{
    m_WorkStream = raknet::BitStream();
    m_WorkStream.Write(static_cast<uint8_t>(kClientAnnounce));
    m_WorkStream.Write(kProtocolVersion);
    m_ServerAddress = packet.systemAddress;
    if (!m_Peer->Send(m_WorkStream, packet.systemAddress))
        ErrorString("Failed to send client init to server.");
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Connected to %s\n", packet.systemAddress.ToString().c_str());
}

void NetworkManager::ReceiveClientInit(const raknet::Packet& packet)
{
    m_WorkStream = raknet::BitStream(packet.data.data(), packet.GetLength());
    uint8_t id = 0;
    int32_t version = 0, serverPlayer = 0, ownPlayer = 0;
    uint32_t batchSize = 0, batchCount = 0;
    const bool header = m_WorkStream.Read(id) && m_WorkStream.Read(version) && m_WorkStream.Read(serverPlayer) &&
                        m_WorkStream.Read(ownPlayer) && m_WorkStream.Read(batchSize) && m_WorkStream.Read(batchCount);
    if (!header || IsServer() || batchSize == 0 || batchSize > INT32_MAX ||
        m_WorkStream.GetUnreadBits() / 32 < batchCount)
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Dropped a malformed initialization from %s",
                   packet.systemAddress.ToString().c_str());
        return;
    }
    m_ViewIDAllocator.Reset(static_cast<int32_t>(batchSize), m_MinimumViewIDs, serverPlayer, ownPlayer);
    for (uint32_t i = 0; i < batchCount; ++i)
    {
        int32_t batch = 0;
        m_WorkStream.Read(batch);
        m_ViewIDAllocator.AddOwnBatch(batch);
    }
    PlayerTableEntry server;
    server.playerIndex = serverPlayer;
    server.address = packet.systemAddress;
    m_Players.push_back(server);
    m_PlayerIndex = ownPlayer;
    m_PeerType = kClient;
    m_SendGroupMask = ~0;
    SendNetworkScriptMessage(kOnConnectedToServer);
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Set player ID to %d\n", ownPlayer);
}

void NetworkManager::RegisterNewClient(const raknet::Packet& packet)
{
    m_WorkStream = raknet::BitStream(packet.data.data(), packet.GetLength());
    uint8_t id = 0;
    int32_t version = 0;
    if (!IsServer() || FindPlayerEntry(packet.systemAddress) || !m_WorkStream.Read(id) || !m_WorkStream.Read(version))
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                   "Dropped a client announcement from %s that this peer cannot take",
                   packet.systemAddress.ToString().c_str());
        return;
    }
    const int32_t player = ++m_LastPlayerIndex;
    NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Network protocol version %d connected", version);

    PlayerTableEntry entry;
    entry.playerIndex = player;
    entry.scopeIndex = TakeScopeIndex();
    entry.address = packet.systemAddress;
    entry.guid = packet.guid.ToString();
    m_Players.push_back(entry);

    const int32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    const int32_t batchCount = batchSize > 0 ? (m_MinimumViewIDs - 1) / batchSize + 1 : 0;
    m_WorkStream = raknet::BitStream();
    m_WorkStream.Write(static_cast<uint8_t>(kClientInit));
    m_WorkStream.Write(kProtocolVersion);
    m_WorkStream.Write(m_PlayerIndex);
    m_WorkStream.Write(player);
    m_WorkStream.Write(static_cast<uint32_t>(batchSize));
    m_WorkStream.Write(static_cast<uint32_t>(batchCount));
    for (int32_t i = 0; i < batchCount; ++i)
        m_WorkStream.Write(m_ViewIDAllocator.AssignBatch(player));
    NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Allocated %d batches of size %d for player %d", batchCount,
               batchSize, player);

    if (m_Peer->Send(m_WorkStream, packet.systemAddress))
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Sent initalization to player %d", player);
    else
        ErrorString("Failed to send initialization message to new client");
    SendBufferedRPCs(entry);
    SendNetworkScriptMessage(kOnPlayerConnected, player);
}

void NetworkManager::ReceiveRemoveRPCs(const raknet::Packet& packet)
{
    m_WorkStream = raknet::BitStream(packet.data.data(), packet.GetLength());
    uint8_t id = 0;
    int32_t player = 0;
    NetworkViewID viewID{};
    uint32_t groupMask = 0;
    if (!IsServer() || !m_WorkStream.Read(id) || !m_WorkStream.Read(player) || !viewID.Read(m_WorkStream) ||
        !m_WorkStream.Read(groupMask))
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Dropped a malformed remove RPCs command from %s",
                   packet.systemAddress.ToString().c_str());
        return;
    }
    RemoveRPCs(player, viewID, groupMask);
}
