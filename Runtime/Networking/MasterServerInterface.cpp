/*
 * Registers this machine's game with a master server and asks the server for lists of hosts, over
 * two separate connections. Registration travels on the network manager's peer through
 * m_RegistrationPlugin, queries on m_QueryPeer through m_QueryPlugin, and both go to
 * m_MasterServerAddress. A request made before the connection exists keeps its arguments in the
 * fields and sets a pending flag, which HandleConnectionAccepted clears before repeating the
 * request. NetworkUpdate has to be called regularly: it refreshes the registered row, stops an
 * idle query peer and passes received packets to ProcessPacket.
 */
#include "Runtime/Networking/MasterServerInterface.h"

#include "Platform/RakNet/BitStream.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/LocalAddress.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/Networking/NetworkScriptMessages.h"
#include "Runtime/Networking/NetworkServices.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"

#include <cstring>

namespace
{
enum MasterServerMessage : uint8_t
{
    // These ids share the switch in ProcessPacket with RakNet's own, so a value equal to one
    // handled there would not compile.
    kRowIdentifier = 200,
    kRedirect = 201,
    kTextMessage = 202,
};

// "OnFailedToConnectToMasterServer" codes of this side's own failures.
constexpr int32_t kQueryPeerStartFailed = -2;
// The codes are negative because the same event also carries RakNet message ids, which are bytes
// from 0 to 255.
constexpr int32_t kQueryConnectFailed = -3;
constexpr int32_t kRegistrationConnectFailed = -5;
// The shortest game name the periodic update refreshes.
constexpr size_t kMinimumRefreshedNameLength = 2;
// This must equal the number of cells RebuildHostCells pushes; its size test and comparison loop
// both depend on it.
constexpr size_t kHostCellCount = 8;

int32_t DebugLevel()
{
    const NetworkManager* manager = GetNetworkManagerIfAny();
    return manager ? manager->GetDebugLevel() : NetworkManager::kDefaultDebugLevel;
}

bool SameCell(const raknet::DatabaseCell& a, const raknet::DatabaseCell& b)
{
    // Column and type are left out because RebuildHostCells always builds the cells in one order,
    // so equal positions mean equal columns.
    return a.isEmpty == b.isEmpty && a.number == b.number && a.text == b.text && a.bytes == b.bytes;
}

raknet::CellUpdate NumberCell(const char* column, double value)
{
    raknet::CellUpdate update{column, raknet::kNumericCell, {}};
    update.cell.isEmpty = false;
    update.cell.number = value;
    return update;
}

raknet::CellUpdate TextCell(const char* column, const std::string& value)
{
    raknet::CellUpdate update{column, raknet::kTextCell, {}};
    update.cell.isEmpty = false;
    update.cell.text = value;
    return update;
}

// The device's own IPv4 addresses, each in a zero-filled 16-byte slot; empty when it has none.
raknet::CellUpdate AddressCell()
{
    raknet::CellUpdate update{"IP address", raknet::kBinaryCell, {}};
    InterfaceAddressBuffer buffer;
    const int count = EnumerateInterfaceAddresses(buffer);
    if (count <= 0)
    {
        ErrorString("Could not retrieve internal IP address. Host registration failed.");
        return update;
    }
    update.cell.isEmpty = false;
    const auto* bytes = reinterpret_cast<const uint8_t*>(buffer);
    // Whole slots are sent, padding included: two addresses make 32 bytes, which AddressesOf cuts
    // apart again at every 16.
    update.cell.bytes.assign(bytes, bytes + static_cast<size_t>(count) * kInterfaceAddressSlotSize);
    return update;
}
}

MasterServerInterface::MasterServerInterface(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_QueryPeer(std::make_unique<raknet::Peer>()),
      m_RegistrationPlugin(std::make_unique<raknet::LightweightDatabaseClient>())
{
    ResetFields();
    // Starts the idle period that NetworkUpdate measures for the query peer.
    m_LastQueryTime = NetworkRealTime();
}

MasterServerInterface::~MasterServerInterface() = default;

int32_t MasterServerInterface::GetDynamicClassID() const
{
    return kClassID;
}

void MasterServerInterface::ResetFields()
{
    m_PendingRegistration = false;
    m_PendingQuery = false;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    m_HostList.clear();
    // -1 means the server has not given this host's row an identifier, and SendHostUpdate tests
    // for exactly this value.
    m_HostIdentifier = -1;
    m_Registered = false;
    m_LastHostUpdateTime = kNever;
    m_MasterServerAddress = UnsetServiceAddress(kDefaultPort);
    m_UpdateRate = kDefaultUpdateRate;
    m_HostCells.clear();
    m_DedicatedServer = false;
}

void MasterServerInterface::NetworkOnShutdown()
{
    // The peer is stopped but not destroyed, so a later query can start it again.
    ShutdownQueryPeer();
    ResetFields();
}

void MasterServerInterface::CleanupBeforeDelete()
{
    // The manager's peer is not owned here, while the plugin dies with this object, so it has to
    // be taken off that peer first.
    if (NetworkManager* manager = GetNetworkManagerIfAny())
        manager->GetPeer().DetachPlugin(*m_RegistrationPlugin);
    // From here on NetworkUpdate and ShutdownQueryPeer return at their null tests.
    m_QueryPeer.reset();
    Super::CleanupBeforeDelete();
}

void MasterServerInterface::ShutdownQueryPeer()
{
    if (!m_QueryPeer)
        return;
    m_QueryPeer->Shutdown();
    m_QueryPeer->DetachPlugin(m_QueryPlugin);
}

bool MasterServerInterface::ResolveAddress()
{
    if (ResolveServiceAddress(m_MasterServerAddress, GetNetworkServiceHosts().masterServer))
        return true;
    ErrorString("Cannot resolve master server address, you must be connected to the internet before using it or set "
                "the address to something accessible to you.");
    return false;
}

void MasterServerInterface::ConnectQueryPeer()
{
    ResolveAddress();
    if (!m_QueryPeer->IsActive() && !m_QueryPeer->Startup(1, 0))
        SendNetworkScriptMessage(kOnFailedToConnectToMasterServer, kQueryPeerStartFailed);
    m_QueryPeer->AttachPlugin(m_QueryPlugin);
    if (m_QueryPeer->Connect(m_MasterServerAddress.ToString(false), m_MasterServerAddress.port, ""))
        return;
    // An active peer that already holds a connection has no room for another; that case is only
    // logged, whereas other failures also send the event with -3.
    if (m_QueryPeer->IsActive() && m_QueryPeer->NumberOfConnections() >= 1)
        ErrorString("Internal error while connecting to master server. Too many connected peers.");
    else
    {
        ErrorString("Internal error while attempting to connect to master server.");
        SendNetworkScriptMessage(kOnFailedToConnectToMasterServer, kQueryConnectFailed);
    }
}

bool MasterServerInterface::EnsureRegistrationConnection()
{
    ResolveAddress();
    raknet::Peer& peer = GetNetworkManager().GetPeer();
    // True means the caller may send at once. After false the caller must stop: either connecting
    // failed and the event was sent, or m_PendingRegistration is set and the registration is
    // repeated once the connection is accepted.
    if (peer.IsActive() && peer.IsConnected(m_MasterServerAddress))
        return true;
    if (!peer.Connect(m_MasterServerAddress.ToString(false), m_MasterServerAddress.port, ""))
    {
        // Nothing will answer, so the registration is not left waiting for message 14.
        ErrorString("Internal error while attempting to connect to master server\n");
        SendNetworkScriptMessage(kOnFailedToConnectToMasterServer, kRegistrationConnectFailed);
        return false;
    }
    NetworkLog(DebugLevel(), NetworkLogKind::kInfo, "Attempting to connect to master server at %s:%d",
               m_MasterServerAddress.ToString(false).c_str(), m_MasterServerAddress.port);
    m_PendingRegistration = true;
    return false;
}

void MasterServerInterface::RegisterHost(const std::string& gameType, const std::string& gameName,
                                         const std::string& comment)
{
    // A call during a pending registration, or too soon after the last update, is dropped without
    // a log line or an event.
    if (m_PendingRegistration || NetworkRealTime() - m_LastHostUpdateTime < kMinimumRegistrationInterval)
        return;
    NetworkManager& manager = GetNetworkManager();
    if (gameType.empty())
    {
        ErrorString("Empty game type given during host registration, aborting");
        SendNetworkScriptMessage(kOnMasterServerEvent, kEmptyGameType);
        return;
    }
    if (gameName.empty())
    {
        ErrorString("Empty game name given during host registration, aborting");
        SendNetworkScriptMessage(kOnMasterServerEvent, kEmptyGameName);
        return;
    }
    if (manager.GetLocalPort() == 0)
    {
        ErrorString("It's not possible to register a host until it is running.");
        SendNetworkScriptMessage(kOnMasterServerEvent, kServerNotRunning);
        return;
    }
    // The arguments are stored before connecting because HandleConnectionAccepted takes them from
    // these fields when it repeats the call.
    m_GameType = gameType;
    m_GameName = gameName;
    m_Comment = comment;
    manager.GetPeer().AttachPlugin(*m_RegistrationPlugin);
    if (!EnsureRegistrationConnection())
        return;
    // The result is ignored on purpose of the protocol: a registration is sent even when no cell
    // has changed, unlike a periodic update.
    RebuildHostCells();
    m_LastHostUpdateTime = NetworkRealTime();
    SendRowUpdate(false);
    LogRegistration();
    m_Registered = true;
}

void MasterServerInterface::LogRegistration() const
{
    const NetworkManager& manager = GetNetworkManager();
    const int32_t own = m_DedicatedServer ? 0 : 1;
    const std::string name = EscapeNetworkText(m_GameName);
    const std::string comment = EscapeNetworkText(m_Comment);
    // m_HostCells[4] is the "Password protected" cell, the fifth that RebuildHostCells pushes, so
    // the log reports the stored row. The size test covers a list that has not been built.
    NetworkLog(DebugLevel(), NetworkLogKind::kDetail,
               "Sent host registration to master server, registering a %sNAT assisted game as\n \"%s\", %d, %d, %s, "
               "\"%s\"",
               manager.GetUseNat() ? "" : "non-", name.c_str(),
               static_cast<int32_t>(manager.GetPlayerTable().size()) + own, manager.GetMaxConnections() + own,
               m_HostCells.size() > 4 && m_HostCells[4].cell.number != 0.0 ? "password protected"
                                                                           : "not password protected",
               comment.c_str());
}

void MasterServerInterface::SendHostUpdate()
{
    // The connection is checked first, so the cells are not marked as current while there is no
    // way to send them. When nothing changed, the time stamp stays as it is and NetworkUpdate
    // compares again on its next call.
    if (!EnsureRegistrationConnection() || !RebuildHostCells())
        return;
    m_LastHostUpdateTime = NetworkRealTime();
    const bool withIdentifier = m_HostIdentifier != -1;
    SendRowUpdate(withIdentifier);
    if (withIdentifier)
        NetworkLog(DebugLevel(), NetworkLogKind::kInfo, "Sent host update to master server with identifier %d",
                   m_HostIdentifier);
    else
        NetworkLog(DebugLevel(), NetworkLogKind::kInfo, "Sent new host update to master server");
    m_Registered = true;
}

bool MasterServerInterface::SendRowUpdate(bool withIdentifier)
{
    // Without an identifier the cast turns -1 into 4294967295, but a null pointer is passed below,
    // so that number is not sent.
    const uint32_t identifier = static_cast<uint32_t>(m_HostIdentifier);
    if (m_RegistrationPlugin->UpdateRow(kProtocolVersion, m_GameType, withIdentifier ? &identifier : nullptr,
                                        m_HostCells, m_MasterServerAddress))
        return true;
    NetworkLog(DebugLevel(), NetworkLogKind::kError, "Failed to send the host row to the master server at %s",
               m_MasterServerAddress.ToString().c_str());
    return false;
}

bool MasterServerInterface::RebuildHostCells()
{
    NetworkManager& manager = GetNetworkManager();
    // A host that is not dedicated plays too and counts itself. With 3 connected players and 7
    // allowed connections the row says 4 of 8; a dedicated server reports 3 of 7.
    const int32_t own = m_DedicatedServer ? 0 : 1;
    std::vector<raknet::CellUpdate> cells;
    cells.reserve(kHostCellCount);
    cells.push_back(NumberCell("NAT", manager.GetUseNat() ? 1 : 0));
    cells.push_back(TextCell("Game name", m_GameName));
    cells.push_back(NumberCell("Connected players", static_cast<double>(manager.GetPlayerTable().size()) + own));
    cells.push_back(NumberCell("Player limit", manager.GetMaxConnections() + own));
    cells.push_back(NumberCell("Password protected", manager.GetPeer().GetIncomingPassword().empty() ? 0 : 1));
    cells.push_back(AddressCell());
    cells.push_back(NumberCell("Port", manager.GetLocalPort()));
    cells.push_back(TextCell("Comment", m_Comment));

    // Cells never sent, and an empty address list, always go again.
    bool changed = m_HostCells.size() != kHostCellCount || cells[5].cell.isEmpty;
    // The loop is entered only when changed is still false, which also proves that m_HostCells has
    // all eight entries to index.
    for (size_t i = 0; !changed && i < kHostCellCount; ++i)
        changed = !SameCell(cells[i].cell, m_HostCells[i].cell);
    // Replacing the stored cells makes them the basis of the next comparison.
    if (changed)
        m_HostCells = std::move(cells);
    return changed;
}

void MasterServerInterface::UnregisterHost()
{
    if (NetworkManager* manager = GetNetworkManagerIfAny())
    {
        raknet::Peer& peer = manager->GetPeer();
        // The row can only be removed over a live connection, and the call needs m_GameType and
        // m_HostIdentifier, so it must come before they are reset below.
        if (peer.IsConnected(m_MasterServerAddress))
            m_RegistrationPlugin->RemoveRow(m_GameType, static_cast<uint32_t>(m_HostIdentifier), m_MasterServerAddress);
        if (manager->IsServer())
            peer.DetachPlugin(*m_RegistrationPlugin);
    }
    m_HostIdentifier = -1;
    m_GameType.clear();
    m_GameName.clear();
    m_Comment.clear();
    // Ends the periodic refresh in NetworkUpdate and lets the query peer go idle again.
    m_Registered = false;
}

void MasterServerInterface::QueryHostList(const std::string& gameType)
{
    // The time is taken before any early return, so even a call that is ignored counts as use and
    // postpones the idle shutdown.
    m_LastQueryTime = NetworkRealTime();
    if (m_PendingQuery)
        return;
    if (gameType.empty())
    {
        ErrorString("Empty game type given in QueryHostList(), aborting query.");
        return;
    }
    m_GameType = gameType;
    ResolveAddress();
    // On an open connection the query goes out directly and no pending flag is needed.
    if (m_QueryPeer->IsActive() && m_QueryPeer->IsConnected(m_MasterServerAddress))
    {
        if (!m_QueryPlugin.QueryTable(kProtocolVersion, m_GameType, m_MasterServerAddress))
            NetworkLog(DebugLevel(), NetworkLogKind::kError, "Failed to send the host list query to %s",
                       m_MasterServerAddress.ToString().c_str());
        return;
    }
    ConnectQueryPeer();
    // HandleConnectionAccepted clears the flag and calls this method again, which then finds the
    // peer connected.
    m_PendingQuery = true;
}

void MasterServerInterface::NetworkUpdate()
{
    if (!m_QueryPeer)
        return;
    const double now = NetworkRealTime();
    // An update rate below 1 turns the refresh off. The pending test keeps a second attempt from
    // starting while the first still waits for its connection.
    if (m_UpdateRate >= 1 && m_Registered && now - m_LastHostUpdateTime > m_UpdateRate &&
        m_GameName.size() >= kMinimumRefreshedNameLength && !m_PendingRegistration)
        SendHostUpdate();
    if (!m_QueryPeer->IsActive())
        return;
    // Stopping the peer loses nothing lasting: the next QueryHostList starts it again through
    // ConnectQueryPeer.
    if (!m_Registered && !m_PendingRegistration && now - m_LastQueryTime > kQueryPeerIdleTime)
        m_QueryPeer->Shutdown();
    while (std::unique_ptr<raknet::Packet> packet = m_QueryPeer->Receive())
        ProcessPacket(*packet);
}

void MasterServerInterface::ProcessPacket(const raknet::Packet& packet)
{
    if (packet.data.empty())
        return;
    const int32_t level = DebugLevel();
    const uint8_t id = packet.data[0];
    switch (id)
    {
    case raknet::kConnectionRequestAccepted: HandleConnectionAccepted(); return;
    case raknet::kConnectionAttemptFailed:
        ErrorStringF("Failed to connect to master server at %s", m_MasterServerAddress.ToString().c_str());
        SendNetworkScriptMessage(kOnFailedToConnectToMasterServer, id);
        m_PendingRegistration = false;
        return;
    case raknet::kAlreadyConnected:
        NetworkLog(level, NetworkLogKind::kError,
                   "Already connected to the master server, the server probably hasn't cleaned up because of an "
                   "abrupt disconnection.");
        SendNetworkScriptMessage(kOnFailedToConnectToMasterServer, id);
        m_PendingQuery = false;
        return;
    case raknet::kDisconnectionNotification:
        NetworkLog(level, NetworkLogKind::kInfo, "Disconnected from master server");
        SendNetworkScriptMessage(kOnDisconnectedFromMasterServer, id);
        m_PendingQuery = false;
        return;
    case raknet::kConnectionLost: HandleConnectionLost(); return;
    case raknet::kBanned:
        ErrorString("Temporarily banned from the master server");
        SendNetworkScriptMessage(kOnFailedToConnectToMasterServer, id);
        return;
    case raknet::kDatabaseQueryReply: ReceiveHostList(packet); return;
    case raknet::kDatabaseUnknownTable: ErrorString("Unkown game type"); return;
    case raknet::kDatabaseIncorrectPassword: ErrorString("Incorrect master server password"); return;
    case kRowIdentifier:
    {
        raknet::BitStream stream(packet.data.data(), packet.GetLength());
        uint8_t skipped = 0;
        uint32_t identifier = 0;
        // Breaking out, rather than returning, leads to the malformed-message log after the
        // switch.
        if (!stream.Read(skipped) || !stream.Read(identifier))
            break;
        NetworkLog(level, NetworkLogKind::kInfo, "Received identifier %u from master server", identifier);
        SendNetworkScriptMessage(kOnMasterServerEvent, kRegistrationSucceeded);
        // Later updates send this number so that the server can match them to the row. The cast
        // back to unsigned restores it: 3000000000 is kept as -1294967296 and is sent as
        // 3000000000 again.
        m_HostIdentifier = static_cast<int32_t>(identifier);
        return;
    }
    case kRedirect: ReceiveRedirect(packet); return;
    case kTextMessage: ReceiveTextMessage(packet); return;
    default:
        NetworkLog(level, NetworkLogKind::kError, "Unknown message from master server (%s) %d",
                   packet.systemAddress.ToString().c_str(), id);
        return;
    }
    NetworkLog(level, NetworkLogKind::kError, "Dropped a malformed message %d from the master server at %s", id,
               packet.systemAddress.ToString().c_str());
}

void MasterServerInterface::HandleConnectionAccepted()
{
    NetworkLog(DebugLevel(), NetworkLogKind::kInfo, "Connected to master server at %s",
               m_MasterServerAddress.ToString().c_str());
    if (m_PendingRegistration)
    {
        // The flag must be cleared first, because RegisterHost returns at once while it is set.
        m_PendingRegistration = false;
        // Copies are passed since the parameters are references and RegisterHost assigns to these
        // same fields.
        RegisterHost(std::string(m_GameType), std::string(m_GameName), std::string(m_Comment));
    }
    if (m_PendingQuery)
    {
        // As above, QueryHostList would ignore the call with the flag still set.
        m_PendingQuery = false;
        QueryHostList(std::string(m_GameType));
    }
}

void MasterServerInterface::HandleConnectionLost()
{
    const NetworkManager* manager = GetNetworkManagerIfAny();
    if (manager && manager->IsServer())
    {
        NetworkLog(DebugLevel(), NetworkLogKind::kInfo,
                   "Lost connection to master server, reconnecting and resending host info");
        // A registration waiting on the lost connection will not be answered.
        // EnsureRegistrationConnection sets the flag again if it starts a new connect.
        m_PendingRegistration = false;
        SendHostUpdate();
        return;
    }
    ErrorString("Connection with master server lost");
    SendNetworkScriptMessage(kOnDisconnectedFromMasterServer, raknet::kConnectionLost);
    m_PendingQuery = false;
}

void MasterServerInterface::ReceiveRedirect(const raknet::Packet& packet)
{
    raknet::BitStream stream(packet.data.data(), packet.GetLength());
    uint8_t skipped = 0;
    uint32_t masterServer = 0, facilitator = 0;
    int16_t masterServerPort = 0, facilitatorPort = 0;
    // The reads must follow the wire order: id byte, then address and port of the master server,
    // then those of the facilitator. A short packet is dropped before any state changes.
    if (!stream.Read(skipped) || !stream.Read(masterServer) || !stream.Read(masterServerPort) ||
        !stream.Read(facilitator) || !stream.Read(facilitatorPort))
    {
        NetworkLog(DebugLevel(), NetworkLogKind::kError, "Dropped a malformed redirect from the master server at %s",
                   packet.systemAddress.ToString().c_str());
        return;
    }
    // Addresses arrive with their bits inverted, so 0x80FFFFFE stands for 0x7F000001. Ports are
    // read as signed and cast back: 60000 arrives as -5536.
    const raknet::SystemAddress newMasterServer{~masterServer, static_cast<uint16_t>(masterServerPort), 0xFFFF};
    const raknet::SystemAddress newFacilitator{~facilitator, static_cast<uint16_t>(facilitatorPort), 0xFFFF};
    NetworkManager& manager = GetNetworkManager();
    manager.SetFacilitatorAddress(newFacilitator);
    manager.SetOldMasterServerAddress(m_MasterServerAddress);
    // The old address is kept because the field is overwritten next, while closing the old
    // connection below still needs it.
    const raknet::SystemAddress oldMasterServer = m_MasterServerAddress;
    m_MasterServerAddress = newMasterServer;
    m_PendingRegistration = false;
    const int32_t level = DebugLevel();
    if (manager.IsServer())
    {
        manager.GetPeer().CloseConnection(oldMasterServer, true);
        NetworkLog(level, NetworkLogKind::kInfo, "Redirecting master server host updates to %s",
                   newMasterServer.ToString().c_str());
        NetworkLog(level, NetworkLogKind::kInfo, "Changing facilitator location to %s",
                   newFacilitator.ToString().c_str());
        // m_MasterServerAddress already names the new server, so this call connects there and, if
        // it has to wait, registers once accepted.
        SendHostUpdate();
        return;
    }
    NetworkLog(level, NetworkLogKind::kInfo, "Redirecting master server host list queries to %s",
               newMasterServer.ToString().c_str());
    NetworkLog(level, NetworkLogKind::kInfo, "Changing facilitator location to %s", newFacilitator.ToString().c_str());
    ShutdownQueryPeer();
    // The query peer has just been stopped, so a pending query cannot complete; with the flag
    // cleared, QueryHostList takes the connect path to the new address.
    m_PendingQuery = false;
    QueryHostList(std::string(m_GameType));
}

void MasterServerInterface::ReceiveTextMessage(const raknet::Packet& packet)
{
    raknet::BitStream stream(packet.data.data(), packet.GetLength());
    uint8_t skipped = 0;
    uint32_t length = 0;
    // The announced length is held against the bytes really left before the string is allocated:
    // 1000 announced with 20 unread is dropped.
    if (!stream.Read(skipped) || !stream.Read(length) || stream.GetUnreadBits() / 8 < length)
    {
        NetworkLog(DebugLevel(), NetworkLogKind::kError,
                   "Dropped a message from the master server whose length runs past its end");
        return;
    }
    if (length == 0)
        return;
    std::string text(length, '\0');
    stream.ReadBytes(reinterpret_cast<uint8_t*>(text.data()), length);
    LogStringF("Message from master server: %s", EscapeNetworkText(text).c_str());
}

MasterServerInterface* GetMasterServerInterfaceIfAny()
{
    // A null from the slot stays null through the cast, so callers have to test the result.
    return static_cast<MasterServerInterface*>(GetManagerInSlotIfAny(kMasterServerInterfaceSlot));
}
