// The network manager's reaction to each packet its peer received: the transport's connection
// events, the handshake that makes a connected peer a client with a player index, state updates
// and the messages a relay proxy forwards.

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkScriptMessages.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

namespace
{
// Sorts received packets by message ID and carries a client from an accepted connection to a place
// in the player table. An accepted client sends its init, RegisterNewClient on the server answers
// with a player index and view ID batches, and ReceiveClientInit on the client adopts them.
// Relayed messages are unwrapped by ReceiveProxiedMessage and then take much the same paths, with
// the client's address in place of the proxy's. The handlers share m_WorkStream for both reading
// and writing, so its read position is part of the contract between them, and starting a reply
// discards the message being read.
enum EngineMessage : uint8_t
{
    kStateUpdate = 127,
    kInitialState = 128,
    kClientInit = 129,
    kRemoveRPCs = 130,
    kClientAnnounce = 131,
    kClientInitToProxy = 132,
    kProxiedMessage = 135,
    kProxyInit = 136,
};

constexpr uint8_t kConnectedPing = 1;
constexpr uint8_t kPublicKeyMismatch = 21;
constexpr uint8_t kModifiedPacket = 26;
// What the proxy reads after the client's init: this client's own version of the relay.
constexpr int32_t kRelayClientVersion = 1;
// Message 135: ID, inverted IPv4 word, port, then the client's message.
constexpr size_t kProxiedHeaderBytes = 7;
// When a relayed message opens with a time stamp, its real ID follows this many bytes later, at 7
// + 9 = 16 in the packet.
constexpr size_t kTimestampBytes = 9;

// Undoes WriteAddress: the address word travels with all bits inverted, so 0x0100007F is sent as
// 0xFEFFFF80 and inverted back here. The caller's address is left untouched when the stream is too
// short.
bool ReadAddress(raknet::BitStream& stream, raknet::SystemAddress& address)
{
    uint32_t inverted = 0;
    int16_t port = 0;
    if (!stream.Read(inverted) || !stream.Read(port))
        return false;
    address = raknet::SystemAddress{~inverted, static_cast<uint16_t>(port), 0xFFFF};
    return true;
}

void WriteAddress(raknet::BitStream& stream, const raknet::SystemAddress& address)
{
    stream.Write(~address.binaryAddress);
    // Sent as a signed 16-bit number; ReadAddress casts it back, so ports above 32767 survive the
    // trip.
    stream.Write(static_cast<int16_t>(address.port));
}

}

void NetworkManager::DispatchPacket(const raknet::Packet& packet, uint8_t id)
{
    const std::string sender = packet.systemAddress.ToString();
    switch (id)
    {
    case kConnectedPing: return;
    case raknet::kRemoteProcedureCall:
        // A null result means the call was handled; otherwise the result is the error text.
        if (const char* error = m_Peer->HandleRPCPacket(packet.data.data(), packet.GetLength(), packet.systemAddress))
            NetworkLog(m_DebugLevel, NetworkLogKind::kError, "%s", error);
        return;
    case raknet::kConnectionRequestAccepted: HandleConnectionAccepted(packet); return;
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
    case raknet::kNewIncomingConnection: HandleNewIncomingConnection(packet); return;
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
    case raknet::kBanned:
        ErrorString("We are banned from the system we attempted to connect to.");
        FailedToConnect(id);
        return;
    case raknet::kInvalidPassword:
        // The same packet ID covers both passwords, so the sender's address decides which one the
        // message blames.
        ErrorString(packet.systemAddress == m_ProxyAddress
                        ? "The proxy server is using a password and has refused our connection because we did "
                          "not set it correctly."
                        : "The remote system is using a password and has refused our connection because we did "
                          "not set the correct password.");
        FailedToConnect(id);
        return;
    case kModifiedPacket: ErrorString("A packet has been tampered with in transit."); return;
    case raknet::kPong: HandlePong(packet); return;
    case raknet::kNatTargetNotConnected:
    case raknet::kNatConnectionToTargetLost:
    case raknet::kNatPunchthroughFailed:
    case raknet::kNatPunchthroughSucceeded: HandleNatMessage(packet, id); return;
    case kStateUpdate:
    case kInitialState:
        // ReceiveStateUpdate is entered with the read position on the first byte of the state
        // message, its ID or time stamp. ReceiveProxiedMessage keeps to the same rule after
        // stepping over the relay header.
        m_WorkStream = raknet::BitStream(packet.data.data(), packet.GetLength());
        ReceiveStateUpdate(packet.systemAddress);
        return;
    case kClientInit: ReceiveClientInit(packet); return;
    case kRemoveRPCs: ReceiveRemoveRPCs(packet); return;
    case kClientAnnounce:
    {
        m_WorkStream = raknet::BitStream(packet.data.data(), packet.GetLength());
        uint8_t skipped = 0;
        // RegisterNewClient expects the stream to stand at the protocol version, so the ID is
        // consumed here.
        m_WorkStream.Read(skipped);
        RegisterNewClient(packet, nullptr);
        return;
    }
    case kProxiedMessage: ReceiveProxiedMessage(packet); return;
    case kProxyInit: ReceiveProxyReply(packet); return;
    default:
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Unhandled message %d from %s", packet.data[0],
                   sender.c_str());
    }
}

void NetworkManager::FailedToConnect(uint8_t id)
{
    // Scripts receive the packet's ID itself as the error code.
    SendNetworkScriptMessage(kOnFailedToConnect, id);
}

// Chooses the next step by who accepted and by this peer's role. A client using NAT that reaches
// the facilitator starts the punch-through; a server that reaches its proxy registers there. A
// client that reaches the proxy, or a server after a punch-through, falls to the last branch and
// announces itself.
void NetworkManager::HandleConnectionAccepted(const raknet::Packet& packet)
{
    const bool fromFacilitator = packet.systemAddress == m_FacilitatorAddress;
    if (m_UseNat && fromFacilitator && !IsServer())
        StartNatPunchthrough();
    else if (fromFacilitator && IsServer())
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Connected to facilitator at %s\n",
                   packet.systemAddress.ToString().c_str());
    else if (packet.systemAddress == m_ProxyAddress && IsServer())
        RegisterWithProxy();
    else
        SendClientInit(packet);
}

void NetworkManager::HandleNewIncomingConnection(const raknet::Packet& packet)
{
    // Tested before the role, because a connection from the tester proves reachability whether or
    // not this peer is a server.
    if (packet.systemAddress == m_ConnectionTesterAddress)
        ConnectionTestSucceeded();
    else if (IsServer())
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "New connection established (%s)",
                   packet.systemAddress.ToString().c_str());
    else
    {
        m_Peer->CloseConnection(packet.systemAddress, true);
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "New incoming connection but not a server.");
    }
}

// The order of the tests matters: service connections are picked out by address first, because
// whatever remains on a server is taken for a player and on a client for its server.
void NetworkManager::HandleConnectionEnded(const raknet::Packet& packet)
{
    const raknet::SystemAddress& sender = packet.systemAddress;
    // A server expects connections to former services to end, and any peer expects the tester's to
    // end, so neither is reported or retried.
    if ((IsServer() && (sender == m_OldMasterServerAddress || sender == m_OldFacilitatorAddress)) ||
        sender == m_ConnectionTesterAddress)
        return;
    if (IsServer() && sender == m_FacilitatorAddress)
    {
        ReconnectToFacilitator();
        return;
    }
    if (sender == m_ProxyAddress)
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Lost connection to proxy server at %s",
                   sender.ToString().c_str());
        // To a client the proxy stands for the server, so scripts are told that the server is
        // gone, with the packet ID as the reason. A server only logs the loss.
        if (IsClient())
            SendNetworkScriptMessage(kOnDisconnectedFromServer, packet.data[0]);
        return;
    }
    if (IsServer())
    {
        // The index is looked up before RemovePlayer, while the table still holds the player.
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo,
                   "A client has disconnected from this server. Player ID %d, IP %s",
                   GetPlayerIndexForAddress(packet.systemAddress), packet.systemAddress.ToString().c_str());
        RemovePlayer(packet.systemAddress);
        return;
    }
    LogString("The server has disconnected from the client. Most likely the server has shut down.");
    ClientLostServer(packet);
}

// Announces this client once the transport has accepted it. Through the proxy the message also
// names the real server and carries its password; on a direct connection the ID and protocol
// version are enough.
void NetworkManager::SendClientInit(const raknet::Packet& packet)
{
    m_WorkStream = raknet::BitStream();
    bool sent = false;
    if (m_UseProxy)
    {
        m_WorkStream.Write(static_cast<uint8_t>(kClientInitToProxy));
        m_WorkStream.Write(kProtocolVersion);
        WriteAddress(m_WorkStream, m_ServerAddress);
        // The server's password travels to the proxy, which connects on this client's behalf.
        m_WorkStream.Write(!m_Password.empty());
        if (!m_Password.empty())
        {
            const uint64_t length = m_Password.size();
            // The length goes out as a 64-bit number in two halves, the high one first. A password
            // of 10 bytes is written as 0, then 10.
            m_WorkStream.Write(static_cast<uint32_t>(length >> 32));
            m_WorkStream.Write(static_cast<uint32_t>(length));
            m_WorkStream.WriteBytes(reinterpret_cast<const uint8_t*>(m_Password.data()), m_Password.size());
        }
        m_WorkStream.Write(m_UseNat);
        m_WorkStream.Write(kRelayClientVersion);
        sent = m_Peer->Send(m_WorkStream, m_ProxyAddress);
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Sending init req. to %s, relayed through proxy",
                   m_ServerAddress.ToString().c_str());
    }
    else
    {
        m_WorkStream.Write(static_cast<uint8_t>(kClientAnnounce));
        m_WorkStream.Write(kProtocolVersion);
        // A direct client learns its server's address here, and later commands such as RemoveRPCs
        // are sent to it.
        m_ServerAddress = packet.systemAddress;
        sent = m_Peer->Send(m_WorkStream, packet.systemAddress);
    }
    if (!sent)
        ErrorString("Failed to send client init to server.");
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Connected to %s\n", packet.systemAddress.ToString().c_str());
}

// Reads the fields in the order RegisterNewClient writes them. All checks, including those on each
// batch, come before the first change to the manager, so a rejected message leaves the allocator,
// player table and role as they were.
void NetworkManager::ReceiveClientInit(const raknet::Packet& packet)
{
    m_WorkStream = raknet::BitStream(packet.data.data(), packet.GetLength());
    uint8_t id = 0;
    int32_t version = 0, serverPlayer = 0, ownPlayer = 0;
    uint32_t batchSize = 0, batchCount = 0;
    const bool header = m_WorkStream.Read(id) && m_WorkStream.Read(version) && m_WorkStream.Read(serverPlayer) &&
                        m_WorkStream.Read(ownPlayer) && m_WorkStream.Read(batchSize) && m_WorkStream.Read(batchCount);
    // A zero size would divide by zero below, and one above INT32_MAX would turn negative in the
    // cast. The count is held against the bits left, so 64 unread bits allow two batches at most.
    // That also bounds the vector's size and ensures that the reads in the loop have data.
    if (!header || IsServer() || batchSize == 0 || batchSize > INT32_MAX ||
        m_WorkStream.GetUnreadBits() / 32 < batchCount)
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Dropped a malformed initialization from %s",
                   packet.systemAddress.ToString().c_str());
        return;
    }
    // Every batch's range of view IDs must be a range of non-negative 32-bit numbers.
    const int32_t lastBatch = INT32_MAX / static_cast<int32_t>(batchSize) - 1;
    std::vector<int32_t> batches(batchCount);
    for (int32_t& batch : batches)
    {
        m_WorkStream.Read(batch);
        if (batch < 0 || batch > lastBatch)
        {
            NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                       "Dropped an initialization from %s whose view ID batch %d lies outside the view IDs",
                       packet.systemAddress.ToString().c_str(), batch);
            return;
        }
    }
    // The allocator gets its batch size and the two player indexes before any batch is added to
    // it.
    m_ViewIDAllocator.Reset(static_cast<int32_t>(batchSize), m_MinimumViewIDs, serverPlayer, ownPlayer);
    for (const int32_t batch : batches)
        m_ViewIDAllocator.AddOwnBatch(batch);
    PlayerTableEntry server;
    server.playerIndex = serverPlayer;
    server.address = packet.systemAddress;
    // The server becomes an entry in the client's table, so calls sent to all players reach it.
    m_Players.push_back(server);
    m_PlayerIndex = ownPlayer;
    m_PeerType = kClient;
    m_SendGroupMask = ~0;
    // From now on messages for the server go to the proxy. The real server's address was needed
    // only for the init that has already been sent.
    if (m_UseProxy)
        m_ServerAddress = m_ProxyAddress;
    // Sent last, so handlers already find the player index, the role and the view IDs in place.
    SendNetworkScriptMessage(kOnConnectedToServer);
    NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Set player ID to %d\n", ownPlayer);
}

// Expects m_WorkStream to stand at the announced protocol version. For a relayed client,
// proxiedClient gives the address to register, while the reply still goes to the packet's sender,
// the proxy; for a direct client it is null and both are the same.
void NetworkManager::RegisterNewClient(const raknet::Packet& packet, const raknet::SystemAddress* proxiedClient)
{
    const raknet::SystemAddress& client = proxiedClient ? *proxiedClient : packet.systemAddress;
    int32_t version = 0;
    // A client already in the table is refused, so a repeated announcement does not create a
    // second player or hand out more view IDs.
    if (!IsServer() || FindPlayerEntry(client) || !m_WorkStream.Read(version))
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError,
                   "Dropped a client announcement from %s that this peer cannot take", client.ToString().c_str());
        return;
    }
    const int32_t player = ++m_LastPlayerIndex;
    NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Network protocol version %d connected", version);

    // From here the stream holds the reply; the announcement must have been read in full.
    m_WorkStream = raknet::BitStream();
    PlayerTableEntry entry;
    entry.playerIndex = player;
    entry.scopeIndex = TakeScopeIndex();
    entry.address = client;
    entry.guid = packet.guid.ToString();
    if (proxiedClient)
    {
        entry.relayed = true;
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Registering new proxied client %s", client.ToString().c_str());
        // The proxy gets the client's address in front of the init message, so that it knows whom
        // the rest is for.
        m_WorkStream.Write(static_cast<uint8_t>(raknet::kProxiedRemoteProcedureCall));
        WriteAddress(m_WorkStream, client);
    }
    m_Players.push_back(entry);

    const int32_t batchSize = m_ViewIDAllocator.GetBatchSize();
    // Rounds up to whole batches: with batches of 50, a minimum of 100 gives 99 / 50 + 1 = 2, and
    // 101 gives 3. A minimum of 0 still gives one batch, as -1 / 50 truncates to 0. A batch size
    // of 0 gives none and avoids the division.
    const int32_t batchCount = batchSize > 0 ? (m_MinimumViewIDs - 1) / batchSize + 1 : 0;
    m_WorkStream.Write(static_cast<uint8_t>(kClientInit));
    m_WorkStream.Write(kProtocolVersion);
    m_WorkStream.Write(m_PlayerIndex);
    m_WorkStream.Write(player);
    m_WorkStream.Write(static_cast<uint32_t>(batchSize));
    m_WorkStream.Write(static_cast<uint32_t>(batchCount));
    // AssignBatch reserves the batch for this player and returns its number, so the loop must run
    // exactly as often as the count just written.
    for (int32_t i = 0; i < batchCount; ++i)
        m_WorkStream.Write(m_ViewIDAllocator.AssignBatch(player));
    NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Allocated %d batches of size %d for player %d", batchCount,
               batchSize, player);

    if (m_Peer->Send(m_WorkStream, packet.systemAddress))
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo, "Sent initalization to player %d", player);
    else
        ErrorString("Failed to send initialization message to new client");
    // The init goes first, as it gives the client its index and view IDs. The replay comes before
    // the script message, because a buffered call made by a handler could otherwise reach the new
    // player twice: directly and from the buffer.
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
    // The fields are read in the order the client branch of RemoveRPCs writes them.
    if (!IsServer() || !m_WorkStream.Read(id) || !m_WorkStream.Read(player) || !viewID.Read(m_WorkStream) ||
        !m_WorkStream.Read(groupMask))
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Dropped a malformed remove RPCs command from %s",
                   packet.systemAddress.ToString().c_str());
        return;
    }
    // A client may only drop its own buffered calls; "every player" means its own.
    const int32_t sender = GetPlayerIndexForAddress(packet.systemAddress);
    if (sender < 0 || (player != -1 && player != sender))
    {
        ErrorStringF("Refused a remove RPCs command for player %d from %s (player %d), which may only remove its own",
                     player, packet.systemAddress.ToString().c_str(), sender);
        return;
    }
    // Passing the sender's index instead of the requested one narrows -1 to the caller: from
    // player 3, both -1 and 3 remove player 3's calls, while 4 was refused above.
    RemoveRPCs(sender, viewID, groupMask);
}

void NetworkManager::ReceiveProxiedMessage(const raknet::Packet& packet)
{
    m_WorkStream = raknet::BitStream(packet.data.data(), packet.GetLength());
    uint8_t skipped = 0;
    raknet::SystemAddress client;
    // Requiring more than the header's 7 bytes guarantees a first byte of the client's message to
    // look at below.
    if (!IsServer() || packet.systemAddress != m_ProxyAddress || !m_WorkStream.Read(skipped) ||
        !ReadAddress(m_WorkStream, client) || packet.GetLength() <= kProxiedHeaderBytes)
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Dropped a malformed relayed message from %s",
                   packet.systemAddress.ToString().c_str());
        return;
    }
    size_t idAt = kProxiedHeaderBytes;
    if (packet.data[idAt] == raknet::kTimestamp)
        idAt += kTimestampBytes;
    // A message cut off inside its time stamp keeps the time stamp's ID, which matches no case and
    // ends in the default branch.
    const uint8_t id = idAt < packet.GetLength() ? packet.data[idAt] : raknet::kTimestamp;
    switch (id)
    {
    case raknet::kRemoteProcedureCall:
        // The call is handed over from the end of the relay header, with any time stamp still in
        // front, and with the client's address so that it counts as the client's call.
        if (const char* error = m_Peer->HandleRPCPacket(packet.data.data() + kProxiedHeaderBytes,
                                                        packet.GetLength() - kProxiedHeaderBytes, client))
            NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Error receiving proxy RPC: %s", error);
        return;
    case raknet::kDisconnectionNotification:
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo,
                   "A proxied client has disconnected from this server. Player ID %d, IP %s",
                   GetPlayerIndexForAddress(client), client.ToString().c_str());
        // Only this player leaves; the connection to the proxy stays up for the other relayed
        // clients.
        RemovePlayer(client);
        return;
    case kStateUpdate:
    case kInitialState:
        NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "State update from client %s, through proxy",
                   client.ToString().c_str());
        ReceiveStateUpdate(client);
        return;
    case kClientAnnounce:
        m_WorkStream.Read(skipped);
        {
            // The version is read here just for the log, then the position is put back, because
            // RegisterNewClient reads it again.
            const size_t start = m_WorkStream.GetReadPosition();
            int32_t version = 0;
            if (m_WorkStream.Read(version))
                NetworkLog(m_DebugLevel, NetworkLogKind::kDetail, "Proxy version %d", version);
            m_WorkStream.SetReadPosition(start);
        }
        RegisterNewClient(packet, &client);
        return;
    default:
        NetworkLog(m_DebugLevel, NetworkLogKind::kError, "Unhandled relayed message %d from %s", id,
                   client.ToString().c_str());
    }
}
