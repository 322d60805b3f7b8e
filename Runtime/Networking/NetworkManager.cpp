/*
 * Keeps this machine's side of a multiplayer session: its role, the player table, the scope bits
 * and the lists of network views. Once a frame NetworkUpdate drains the transport peer, gives
 * packets from the master server's address to that server's interface and the rest to
 * DispatchPacket, then sends state that is due. TakeScopeIndex and RemovePlayer hand out and free
 * the per-player bits, while Disconnect returns the session to idle, for the constructor and
 * shutdown as well. Script handlers may call back in here, so the role and player table are
 * cleared after the disconnection messages go out.
 */
#include "Runtime/Networking/NetworkManager.h"

#include "Platform/RakNet/GetTime.h"
#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/ConnectionTester.h"
#include "Runtime/Networking/MasterServerInterface.h"
#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkScriptMessages.h"
#include "Runtime/Networking/NetworkServices.h"
#include "Runtime/Networking/NetworkView.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Managers/TimeManager.h"
#include "Runtime/ObjectModel/Messaging/MessageIdentifiers.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

#include <algorithm>

namespace
{
// What a lookup of a player that is not in the table answers.
constexpr char kAbsentAddress[] = "";
constexpr char kAbsentGUID[] = "0";
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_Peer(std::make_unique<raknet::Peer>())
{
    RegisterInternalRPCs();
    // The role is still kNotConnected here, so this brings the fields to idle without sending
    // scripts a message.
    Disconnect(0, true);
    m_FacilitatorAddress = UnsetServiceAddress(kDefaultFacilitatorPort);
    m_ConnectionTesterAddress = UnsetServiceAddress(kDefaultConnectionTesterPort);
    m_ProxyAddress = UnsetServiceAddress(kDefaultProxyPort);
}

// Defined here because the header only forward-declares ConnectionTester, and destroying its
// unique_ptr needs the complete type.
NetworkManager::~NetworkManager() = default;

int32_t NetworkManager::GetDynamicClassID() const
{
    return kClassID;
}

void NetworkManager::Reset()
{
    Super::Reset();
    m_DebugLevel = kDefaultDebugLevel;
    m_SendRate = kDefaultSendRate;
    m_AssetToPrefab.clear();
}

void NetworkManager::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // AddPrefabIndex keeps an existing entry, so without the clear a reload would leave old GUIDs
    // in place. If two GUIDs name one prefab, the first in map order wins.
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        AddPrefabIndex(prefab.GetInstanceID(), guid);
}

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    // This name is spelt differently from the field; changing it would stop data matched by name
    // from finding its value.
    transfer.Transfer(m_SendRate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

IMPLEMENT_OBJECT_TRANSFER(NetworkManager)

void NetworkManager::CleanupBeforeDelete()
{
    // From here on the peer is null, which is why Disconnect, NetworkOnShutdown and NetworkUpdate
    // test it. The view lists below don't own their views, so clearing them destroys none.
    m_Peer.reset();
    m_StateSynchronisingViews.clear();
    m_OtherViews.clear();
    m_LoadedViews.clear();
    Super::CleanupBeforeDelete();
}

void NetworkManager::Disconnect(uint32_t, bool resetSecurity)
{
    if (MasterServerInterface* masterServer = GetMasterServerInterfaceIfAny())
    {
        masterServer->UnregisterHost();
        masterServer->ShutdownQueryPeer();
    }
    // The transport hands every disconnection notice over at once, so there is nothing to wait for.
    if (m_Peer)
        m_Peer->Shutdown();
    // Sent while the role and player table are still in place, so a handler can query the session
    // that is ending. A server hears it too, not just a client.
    if (m_PeerType == kServer || m_PeerType == kClient)
        SendNetworkScriptMessage(kOnDisconnectedFromServer, raknet::kDisconnectionNotification);
    if (resetSecurity && m_Peer)
        m_Peer->SetIncomingPassword("");
    m_Password.clear();
    m_NatConnectPending = false;

    m_Players.clear();
    m_PeerType = kNotConnected;
    // A queue that was paused in this session would otherwise stay paused and keep NetworkUpdate
    // from receiving in the next.
    m_MessageQueueRunning = true;
    m_SendGroupMask = 0;
    m_LevelPrefix = 0;
    m_ServerAddress = raknet::SystemAddress();
    m_PlayerIndex = -1;
    m_LastPlayerIndex = 0;
    // Lets the first state send of a new session go out at once: at 15 sends a second the next is
    // due after -1 + 0.067, a time already past.
    m_LastStateSendTime = -1.0f;
    m_ScopeBits.clear();
    m_RPCBuffer.clear();
    // Views outlive the session, but scope indices start again at 0, and TakeScopeIndex doesn't
    // clear a view's sent mark for an index it appends.
    for (NetworkView* view : m_LoadedViews)
        view->ResetInitialState();
}

void NetworkManager::NetworkOnShutdown()
{
    Disconnect(100, true);
    m_MinimumViewIDs = kDefaultMinimumViewIDs;
    if (m_UseNat && m_Peer)
        SetUseNat(false);
    m_UseNat = false;
    m_ConnectionTester.reset();
    m_ConnectionTestStatus = kConnectionTestUndetermined;
    m_UseProxy = false;
    m_ProxyPassword.clear();
    m_FacilitatorAddress = UnsetServiceAddress(kDefaultFacilitatorPort);
    m_ConnectionTesterAddress = UnsetServiceAddress(kDefaultConnectionTesterPort);
    m_MaxConnections = 0;
    m_ProxyAddress = UnsetServiceAddress(kDefaultProxyPort);
}

// Sets fields only: the peer is neither started nor stopped, and the player table stays as it is.
void NetworkManager::SetRole(const Role& role)
{
    m_PeerType = role.peerType;
    m_PlayerIndex = role.playerIndex;
    m_MaxConnections = role.maxConnections;
    m_SendGroupMask = role.sendGroupMask;
}

uint64_t NetworkManager::GetTime() const
{
    return raknet::GetTimeMS();
}

void NetworkManager::NetworkUpdate()
{
    if (!m_Peer)
        return;
    CheckPendingNatConnect();
    StepConnectionTester();
    // The flag is read again before each packet, so a handler can pause the queue and leave the
    // rest waiting in the peer. The steps around the loop still run while it is paused.
    while (m_MessageQueueRunning)
    {
        std::unique_ptr<raknet::Packet> packet = m_Peer->Receive();
        if (!packet)
            break;
        if (packet->data.empty())
            continue;
        uint8_t id = packet->data[0];
        // A timestamped packet holds the timestamp ID, eight bytes of time and then its real ID at
        // offset 9, so it needs at least 10 bytes. A shorter one keeps the timestamp ID.
        if (id == raknet::kTimestamp && packet->GetLength() >= 10)
            id = packet->data[9];
        MasterServerInterface* masterServer = GetMasterServerInterfaceIfAny();
        if (masterServer && packet->systemAddress == masterServer->GetMasterServerAddress())
            masterServer->ProcessPacket(*packet);
        else
            DispatchPacket(*packet, id);
    }
    // Checked after the loop, since a handler may have shut the peer down.
    if (!m_Peer->IsActive())
        return;
    SendStateUpdates();
}

void NetworkManager::SendStateUpdates()
{
    const TimeManager* time = GetTimeManagerIfAny();
    if (!time || m_Players.empty())
        return;
    const float now = static_cast<float>(time->GetRealtimeSinceStartup());
    // At rate 15 the gap is about 0.067 s: after a send at 10.00, a frame at 10.05 returns and one
    // at 10.07 sends. Each gap counts from the last actual send, so late frames aren't made up
    // for.
    if (now <= m_LastStateSendTime + 1.0f / m_SendRate)
        return;
    // A send may log and call out; the list is copied so a view leaving meanwhile is not walked.
    const std::vector<NetworkView*> views = m_StateSynchronisingViews;
    for (NetworkView* view : views)
    {
        const int32_t group = static_cast<int32_t>(view->GetGroup());
        // The range is tested first because shifting a 32-bit value by 32 or more, or by a
        // negative count, is undefined. A mask of 5 lets groups 0 and 2 through.
        if (group < 0 || group >= 32 || !(m_SendGroupMask >> group & 1))
            continue;
        // A client sends just the views it owns, and to the server alone; a server sends every
        // view that passes the group test, leaving out its owner.
        if (IsClient() && view->GetOwnerAddress() == m_Peer->GetInternalID())
            view->Send(m_ServerAddress, false);
        else if (IsServer())
            view->SendToAllButOwner();
    }
    m_LastStateSendTime = now;
}

// Gives a joining player the lowest free scope index, growing the set when none is free: bits
// 1,0,1 give index 1, bits 1,1 give index 2. Every loaded view is put in scope for it.
int32_t NetworkManager::TakeScopeIndex()
{
    auto clear = std::find(m_ScopeBits.begin(), m_ScopeBits.end(), false);
    if (clear == m_ScopeBits.end())
    {
        m_ScopeBits.push_back(true);
        const int32_t index = static_cast<int32_t>(m_ScopeBits.size() - 1);
        for (NetworkView* view : m_LoadedViews)
            view->SetScope(index, true);
        return index;
    }
    *clear = true;
    const int32_t index = static_cast<int32_t>(clear - m_ScopeBits.begin());
    // The index may have belonged to a player who left: its new owner has been sent nothing yet.
    for (NetworkView* view : m_LoadedViews)
    {
        view->SetInitialStateSent(index, false);
        view->SetScope(index, true);
    }
    return index;
}

// The bounds come before the lookup, so a negative index or one not yet handed out counts as free.
bool NetworkManager::IsScopeIndexTaken(int32_t index) const
{
    return index >= 0 && static_cast<size_t>(index) < m_ScopeBits.size() && m_ScopeBits[static_cast<size_t>(index)];
}

void NetworkManager::RemovePlayer(const raknet::SystemAddress& address)
{
    auto entry = std::find_if(m_Players.begin(), m_Players.end(),
                              [&](const PlayerTableEntry& player) { return player.address == address; });
    if (entry == m_Players.end())
    {
        ErrorString("A client which was not in the connected player list disconnected. ???");
        return;
    }
    // Marked before scripts run, so a call that a handler sends to all players skips this one.
    entry->disconnected = true;
    SendNetworkScriptMessage(kOnPlayerDisconnected, entry->playerIndex);
    // A handler may have disconnected this peer and emptied the table meanwhile.
    entry = std::find_if(m_Players.begin(), m_Players.end(),
                         [&](const PlayerTableEntry& player) { return player.address == address; });
    if (entry == m_Players.end())
        return;
    // Freed only after the handlers have run, so a player they let in can't take the index early.
    // The set isn't shrunk, as that would shift or drop other players' indices.
    if (IsScopeIndexTaken(entry->scopeIndex))
        m_ScopeBits[static_cast<size_t>(entry->scopeIndex)] = false;
    m_Players.erase(entry);
}

void NetworkManager::ClientLostServer(const raknet::Packet& packet)
{
    // Sent before the role and table are cleared, so handlers still see a client; the packet's
    // first byte tells them the reason.
    SendNetworkScriptMessage(kOnDisconnectedFromServer, packet.data[0]);
    m_PeerType = kNotConnected;
    m_Players.clear();
}

bool NetworkManager::SetPlayerGroups(int32_t player, int32_t receivingGroups, int32_t sendingGroups)
{
    for (PlayerTableEntry& entry : m_Players)
        if (entry.playerIndex == player)
        {
            entry.receivingGroups = receivingGroups;
            entry.sendingGroups = sendingGroups;
            return true;
        }
    return false;
}

int32_t NetworkManager::GetPlayerIndexForAddress(const raknet::SystemAddress& address) const
{
    const PlayerTableEntry* entry = FindPlayerEntry(address);
    return entry ? entry->playerIndex : -1;
}

raknet::SystemAddress NetworkManager::GetAddressForPlayer(int32_t player) const
{
    for (const PlayerTableEntry& entry : m_Players)
        if (entry.playerIndex == player)
            return entry.address;
    return raknet::SystemAddress();
}

// The pointer leads into the player table itself, so it holds only until a player is added or
// removed.
const PlayerTableEntry* NetworkManager::FindPlayerEntry(const raknet::SystemAddress& address) const
{
    for (const PlayerTableEntry& entry : m_Players)
        if (entry.address == address)
            return &entry;
    return nullptr;
}

bool NetworkManager::ReceivesGroupFrom(const raknet::SystemAddress& address, int32_t group) const
{
    const PlayerTableEntry* entry = FindPlayerEntry(address);
    // Bit g stands for group g: a mask of 5 takes groups 0 and 2, and the default ~0 takes all 32.
    // An unknown address or a group outside 0 to 31 gives false.
    return entry && group >= 0 && group < 32 && (entry->receivingGroups >> group & 1);
}

bool NetworkManager::SendsGroupTo(const raknet::SystemAddress& address, int32_t group) const
{
    const PlayerTableEntry* entry = FindPlayerEntry(address);
    if (!entry)
    {
        NetworkLog(m_DebugLevel, NetworkLogKind::kInfo,
                   "NetworkPlayer instance not found for address %s, probably not connected",
                   address.ToString().c_str());
        return false;
    }
    return group >= 0 && group < 32 && (entry->sendingGroups >> group & 1);
}

bool NetworkManager::IsServerThroughProxy(int32_t player) const
{
    // When any of these fails, the address, port and GUID getters fall back to the player table.
    return player == kServerPlayerFromClient && IsServer() && m_UseProxy;
}

std::string NetworkManager::GetIPAddress(int32_t player) const
{
    if (IsServerThroughProxy(player))
        return m_ProxyAddress.ToString(false);
    const raknet::SystemAddress address = GetAddressForPlayer(player);
    return address.IsAssigned() ? address.ToString(false) : kAbsentAddress;
}

int32_t NetworkManager::GetPort(int32_t player) const
{
    if (IsServerThroughProxy(player))
        return m_RelayPort;
    const raknet::SystemAddress address = GetAddressForPlayer(player);
    return address.IsAssigned() ? address.port : 0;
}

std::string NetworkManager::GetGUID(int32_t player) const
{
    if (IsServerThroughProxy(player))
        return m_Peer->GetGuidFromSystemAddress(m_ProxyAddress).ToString();
    for (const PlayerTableEntry& entry : m_Players)
        if (entry.playerIndex == player)
            return entry.guid;
    return kAbsentGUID;
}

std::string NetworkManager::GetExternalIP() const
{
    return m_Peer->IsActive() ? m_Peer->GetExternalID().ToString(false) : kAbsentAddress;
}

int32_t NetworkManager::GetExternalPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetExternalID().port : 0;
}

int32_t NetworkManager::GetLocalPort() const
{
    return m_Peer->IsActive() ? m_Peer->GetInternalID().port : 0;
}

std::string NetworkManager::GetLocalGUID() const
{
    // Given an unassigned address, the transport answers with its own GUID.
    return m_Peer->IsActive() ? m_Peer->GetGuidFromSystemAddress(raknet::SystemAddress()).ToString() : kAbsentGUID;
}

// Searches enabled views only, so a loaded but disabled view counts as missing. A miss logs an
// error, which makes this a poor way to test whether an ID exists.
NetworkView* NetworkManager::FindView(const NetworkViewID& viewID) const
{
    for (const std::vector<NetworkView*>* list : {&m_StateSynchronisingViews, &m_OtherViews})
        for (NetworkView* view : *list)
            if (view->GetViewID() == viewID)
                return view;
    char text[NetworkViewID::kMaxStringLength + 1];
    viewID.ToString(text);
    ErrorStringF("View ID %s not found during lookup. Strange behaviour may occur", text);
    return nullptr;
}

namespace
{
// Keeps the order of the remaining views and does nothing when the view isn't in the list.
void Unlink(std::vector<NetworkView*>& list, NetworkView& view)
{
    list.erase(std::remove(list.begin(), list.end(), &view), list.end());
}
}

void NetworkManager::AddToStateSynchronising(NetworkView& view)
{
    // Leaving both lists first keeps a view in at most one of them and listed once, so switching
    // lists or adding twice takes a single call.
    RemoveFromEnabledViews(view);
    m_StateSynchronisingViews.push_back(&view);
}

void NetworkManager::AddToOther(NetworkView& view)
{
    RemoveFromEnabledViews(view);
    m_OtherViews.push_back(&view);
}

void NetworkManager::AddToLoaded(NetworkView& view)
{
    Unlink(m_LoadedViews, view);
    m_LoadedViews.push_back(&view);
}

// The view stays in the loaded list, so it still gets scope bits for new players while disabled.
void NetworkManager::RemoveFromEnabledViews(NetworkView& view)
{
    Unlink(m_StateSynchronisingViews, view);
    Unlink(m_OtherViews, view);
}

// The lists hold raw pointers, so a view must be taken out before it is destroyed; Disconnect and
// TakeScopeIndex call into every loaded view.
void NetworkManager::RemoveView(NetworkView& view)
{
    RemoveFromEnabledViews(view);
    Unlink(m_LoadedViews, view);
}

NetworkManager& GetNetworkManager()
{
    // The cast is unchecked: whatever sits in this slot must be a NetworkManager.
    return static_cast<NetworkManager&>(GetManagerInSlot(kNetworkManagerSlot));
}

NetworkManager* GetNetworkManagerIfAny()
{
    return static_cast<NetworkManager*>(GetManagerInSlotIfAny(kNetworkManagerSlot));
}
