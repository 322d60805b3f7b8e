#pragma once

#include "Platform/RakNet/BitStream.h"
#include "Platform/RakNet/NatPunchthroughClient.h"
#include "Platform/RakNet/Peer.h"
#include "Runtime/Networking/AssetGUID.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/Networking/NetworkViewIDAllocator.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <list>
#include <map>
#include <memory>
#include <string>
#include <vector>

class ConnectionTester;
class NetworkView;

// A call the server keeps and replays to every client that joins later.
struct BufferedRPC
{
    std::string name;
    NetworkViewID viewID{};
    // The caller's player index.
    int32_t player = -1;
    int32_t group = 0;
    // A copy of the call's argument bytes.
    raknet::BitStream arguments;
};

// One connected player as the server (or, for the server's own entry, a client) knows it.
struct PlayerTableEntry
{
    int32_t playerIndex = -1;
    // This player's bit in the scope sets of every network view.
    int32_t scopeIndex = 0;
    raknet::SystemAddress address;
    // Group g is taken from (sent to) this player while bit g is set.
    int32_t receivingGroups = ~0;
    int32_t sendingGroups = ~0;
    // Set just before scripts hear of the disconnection, so nothing more goes to the player.
    bool disconnected = false;
    // The player reaches this server through the relay proxy.
    bool relayed = false;
    std::string guid;
};

// The legacy multiplayer game's manager (manager slot 13), loaded with its settings from the
// global managers file: the network log's level, the rate of state updates and the table from
// asset GUID to the prefab that network instantiation makes. It owns the transport peer, knows
// whether this machine is a server, a client or neither, keeps the table of connected players
// and, once a frame, takes the waiting packets off the peer and dispatches them.
class NetworkManager : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 149;
    static constexpr char kClassName[] = "NetworkManager";
    typedef GlobalGameManager Super;

    static constexpr int32_t kDefaultDebugLevel = 0;
    static constexpr float kDefaultSendRate = 15.0f;

    typedef std::map<AssetGUID, PPtr<Kestrum::GameObject>> AssetToPrefab;
    // Prefab instance ID -> its asset GUID.
    typedef std::map<int32_t, AssetGUID> PrefabToAsset;

    // The player index that stands for the server as seen from a client.
    static constexpr int32_t kServerPlayerFromClient = -2;

    enum PeerType : int32_t
    {
        kNotConnected = 0,
        kServer = 1,
        kClient = 2,
    };

    static constexpr int32_t kDefaultMinimumViewIDs = 100;
    static constexpr uint16_t kDefaultFacilitatorPort = 50005;
    static constexpr uint16_t kDefaultConnectionTesterPort = 10737;
    static constexpr uint16_t kDefaultProxyPort = 10746;
    // The version the handshake messages carry.
    static constexpr int32_t kProtocolVersion = 1;
    // Connection test status before any test.
    static constexpr int32_t kConnectionTestUndetermined = -1;
    // A NAT connect still unanswered after this many seconds fails.
    static constexpr double kNatConnectTimeout = 6.0;

    // What ConnectToServer answers.
    enum ConnectResult : int32_t
    {
        kConnectStarted = 0,
        kProxyConnectFailed = -2,
        kConnectFailed = -3,
    };

    // What starts a server or connects a client sets: nothing in this system does, so the peer's
    // start and these fields come from outside (tests, a host application).
    struct Role
    {
        PeerType peerType = kNotConnected;
        int32_t playerIndex = -1;
        int32_t maxConnections = 0;
        int32_t sendGroupMask = 0;
    };

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

    // The per-frame step: every waiting packet is dispatched, then state is sent when due.
    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override { NetworkOnShutdown(); }
    // Ends the peer.
    void CleanupBeforeDelete() override;
    // Ends every connection (waiting up to the block duration for the notices to leave) and brings
    // every connection field back to idle; with resetSecurity the incoming password is cleared.
    void Disconnect(uint32_t blockDurationMs, bool resetSecurity);
    // At shutdown: disconnects and restores the service addresses and limits to their defaults.
    void NetworkOnShutdown();

    void SetRole(const Role& role);
    raknet::Peer& GetPeer() { return *m_Peer; }
    bool IsServer() const { return m_PeerType == kServer; }
    bool IsClient() const { return m_PeerType == kClient; }
    int32_t GetMaxConnections() const { return m_MaxConnections; }
    int32_t GetSendGroupMask() const { return m_SendGroupMask; }
    int32_t GetMinimumViewIDs() const { return m_MinimumViewIDs; }
    int32_t GetLevelPrefix() const { return m_LevelPrefix; }
    // Real time in seconds of the last state send; -1 after a disconnect.
    float GetLastStateSendTime() const { return m_LastStateSendTime; }
    const raknet::SystemAddress& GetServerAddress() const { return m_ServerAddress; }
    const raknet::SystemAddress& GetFacilitatorAddress() const { return m_FacilitatorAddress; }
    const raknet::SystemAddress& GetConnectionTesterAddress() const { return m_ConnectionTesterAddress; }
    const raknet::SystemAddress& GetProxyAddress() const { return m_ProxyAddress; }
    bool GetUseNat() const { return m_UseNat; }
    // Whether connections go through the relay proxy.
    bool GetUseProxy() const { return m_UseProxy; }
    const raknet::SystemAddress& GetOldFacilitatorAddress() const { return m_OldFacilitatorAddress; }
    const raknet::SystemAddress& GetOldMasterServerAddress() const { return m_OldMasterServerAddress; }
    // The port the proxy relays for this server; 0 until it gives one.
    uint16_t GetRelayPort() const { return m_RelayPort; }
    int32_t GetConnectionTestStatus() const { return m_ConnectionTestStatus; }
    ConnectionTester* GetConnectionTester() const { return m_ConnectionTester.get(); }
    bool IsNatConnectPending() const { return m_NatConnectPending; }
    // Whether a connect stored a password for the handshake through the proxy (never its text).
    bool HasStoredPassword() const { return !m_Password.empty(); }

    // Connects the peer to a server, through the proxy when the proxy is in use; the handshake
    // goes on as packets arrive. Answers a ConnectResult.
    int32_t ConnectToServer(const std::string& address, uint16_t port, const std::string& password);
    // The master server's redirect: the facilitator moves, and the connection follows it when
    // this peer was connected to the old one.
    void SetFacilitatorAddress(const raknet::SystemAddress& address);
    // The master server that disconnect notices may still come from after a redirect.
    void SetOldMasterServerAddress(const raknet::SystemAddress& address) { m_OldMasterServerAddress = address; }

    // What switches NAT punch-through and the proxy on, names the NAT target, starts a pending NAT
    // connect and creates a connection tester lies outside this system; these are its seam.
    // Switching NAT on attaches the punch-through plugin and resolves the facilitator's address.
    void SetUseNat(bool useNat);
    void SetNatTarget(const raknet::RakNetGUID& target) { m_NatTarget = target; }
    // The first pong that arrives while pending connects to its sender with the stored password.
    void BeginPendingNatConnect(const std::string& password);
    // Switching the proxy on resolves its address; the password is kept, never logged.
    void SetUseProxy(bool useProxy, const std::string& proxyPassword);
    void SetConnectionTester(std::unique_ptr<ConnectionTester> tester);
    // The transport's clock in milliseconds.
    uint64_t GetTime() const;

    // -1 when no player has the address.
    int32_t GetPlayerIndexForAddress(const raknet::SystemAddress& address) const;
    // Unassigned when the player is not in the table.
    raknet::SystemAddress GetAddressForPlayer(int32_t player) const;
    const PlayerTableEntry* FindPlayerEntry(const raknet::SystemAddress& address) const;
    std::vector<PlayerTableEntry> GetPlayerTable() const { return m_Players; }
    bool ReceivesGroupFrom(const raknet::SystemAddress& address, int32_t group) const;
    bool SendsGroupTo(const raknet::SystemAddress& address, int32_t group) const;
    // Whether scope index i is in use by a player.
    bool IsScopeIndexTaken(int32_t index) const;

    // Debug level 0, send rate 15, an empty prefab table.
    void Reset() override;
    // Rebuilds the reverse index of the prefab table.
    void AwakeFromLoad(int32_t mode) override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    int32_t GetDebugLevel() const { return m_DebugLevel; }
    float GetSendRate() const { return m_SendRate; }

    // The entry with exactly this GUID, or GetAssetToPrefab().end().
    AssetToPrefab::const_iterator FindPrefabByGUID(const AssetGUID& guid) const { return m_AssetToPrefab.find(guid); }
    const AssetToPrefab& GetAssetToPrefab() const { return m_AssetToPrefab; }
    // An instance ID already in the index keeps its GUID.
    void AddPrefabIndex(int32_t instanceID, const AssetGUID& guid) { m_PrefabToAsset.emplace(instanceID, guid); }
    const PrefabToAsset& GetPrefabToAsset() const { return m_PrefabToAsset; }

    PeerType GetPeerType() const { return m_PeerType; }
    // This peer's own player index; -1 while not connected.
    int32_t GetPlayerIndex() const { return m_PlayerIndex; }

    // The address, port and GUID of a player index; an absent player gives "", 0 and "0". On a
    // server behind the proxy, the server's own index (-2) gives the proxy, its relay port and the
    // GUID of the connection to it.
    std::string GetIPAddress(int32_t player) const;
    int32_t GetPort(int32_t player) const;
    std::string GetGUID(int32_t player) const;
    // This peer's address as others see it, and its port (low 16 bits); "" and 0 while the peer
    // is not active.
    std::string GetExternalIP() const;
    int32_t GetExternalPort() const;
    // 0 while the transport is not active.
    int32_t GetLocalPort() const;
    std::string GetLocalGUID() const;

    NetworkViewIDAllocator& GetViewIDAllocator() { return m_ViewIDAllocator; }
    int32_t GetOwnerOfViewID(const NetworkViewID& viewID) const { return m_ViewIDAllocator.FindOwner(viewID); }
    bool WasViewIdAllocatedByMe(const NetworkViewID& viewID) const { return GetOwnerOfViewID(viewID) == m_PlayerIndex; }
    // What sets a player's groups (outside this system) calls: the groups taken from and sent to the
    // player; false when the player is not in the table.
    bool SetPlayerGroups(int32_t player, int32_t receivingGroups, int32_t sendingGroups);

    // Call modes: the low two bits name the target, kBufferedCall keeps the call for later joiners.
    enum RPCTarget : int32_t
    {
        kRPCServer = 0,
        kRPCOthers = 1,
        kRPCEveryone = 2,
        kRPCOnePlayer = 3,
    };
    static constexpr int32_t kRPCTargetMask = 3;
    static constexpr int32_t kBufferedCall = 4;

    // Sends the call to every player that takes the group, is not the excluded address and has not
    // been marked disconnected; a failed send is logged and the others still get it.
    void SendRPCToAll(const std::string& name, const raknet::BitStream& arguments,
                      const raknet::SystemAddress& excluded, const uint64_t* timestamp, int32_t group);
    // Sends the call, timestamped now, to one player.
    void SendRPCToPlayer(const std::string& name, const raknet::BitStream& arguments, int32_t player);
    // The server's routing of a call a client sent: relayed to the other players when it targets
    // others or everyone, kept when buffered.
    void RelayRPC(const std::string& name, int32_t mode, const NetworkViewID& viewID, int32_t group,
                  const uint64_t* timestamp, const raknet::SystemAddress& sender, const raknet::BitStream& arguments);
    void AddToRPCBuffer(const std::string& name, int32_t player, const NetworkViewID& viewID, int32_t group,
                        const raknet::BitStream& arguments);
    // Drops the buffered calls of the player (-1: any), the view (the all-zero ID: any) and a group
    // in the mask; a client asks the server to do it.
    void RemoveRPCs(int32_t player, const NetworkViewID& viewID, uint32_t groupMask);
    const std::list<BufferedRPC>& GetRPCBuffer() const { return m_RPCBuffer; }

    // The enabled network view with the ID (state-synchronising views first); null, after logging
    // the miss, when none has it.
    NetworkView* FindView(const NetworkViewID& viewID) const;

    // An enabled view sits in one of two lists by whether it synchronises state; every loaded view
    // sits in the loaded list too. Adding first takes the view out of the list it would replace.
    void AddToStateSynchronising(NetworkView& view);
    void AddToOther(NetworkView& view);
    void AddToLoaded(NetworkView& view);
    void RemoveFromEnabledViews(NetworkView& view);
    // Out of every list.
    void RemoveView(NetworkView& view);
    const std::vector<NetworkView*>& GetStateSynchronisingViews() const { return m_StateSynchronisingViews; }
    const std::vector<NetworkView*>& GetOtherViews() const { return m_OtherViews; }
    const std::vector<NetworkView*>& GetLoadedViews() const { return m_LoadedViews; }
    // The number of scope indices handed out so far, free ones included.
    size_t GetScopeIndexCount() const { return m_ScopeBits.size(); }

private:
    // Hands one packet taken off the peer to its handler by message ID.
    void DispatchPacket(const raknet::Packet& packet, uint8_t id);
    void HandleConnectionAccepted(const raknet::Packet& packet);
    void HandleNewIncomingConnection(const raknet::Packet& packet);
    void HandleConnectionEnded(const raknet::Packet& packet);
    void SendClientInit(const raknet::Packet& packet);
    void ReceiveClientInit(const raknet::Packet& packet);
    // A client's announcement, read from the work stream after its ID; a proxied client is named
    // by its real address, a direct one by the packet's sender.
    void RegisterNewClient(const raknet::Packet& packet, const raknet::SystemAddress* proxiedClient);
    void ReceiveProxiedMessage(const raknet::Packet& packet);
    // NAT punch-through, facilitator, proxy and tester reactions.
    void StartNatPunchthrough();
    void ConnectAfterPunchthrough(const raknet::Packet& packet);
    void HandleNatMessage(const raknet::Packet& packet, uint8_t id);
    void HandlePong(const raknet::Packet& packet);
    void ReconnectToFacilitator();
    void RegisterWithProxy();
    void ReceiveProxyReply(const raknet::Packet& packet);
    void ConnectionTestSucceeded();
    void CheckPendingNatConnect();
    void StepConnectionTester();
    void FailedToConnect(uint8_t id);
    bool IsServerThroughProxy(int32_t player) const;
    int32_t TakeScopeIndex();
    void RemovePlayer(const raknet::SystemAddress& address);
    void ClientLostServer(const raknet::Packet& packet);
    void SendStateUpdates();
    // Messages 127 and 128, with the packet in the work stream: checks who sent it for which view
    // and hands it to the view.
    void ReceiveStateUpdate(const raknet::SystemAddress& sender);
    // The calls that instantiate and destroy objects everywhere and hand out view-ID batches.
    void RegisterInternalRPCs();
    void SendBufferedRPCs(const PlayerTableEntry& player);
    void ReceiveRemoveRPCs(const raknet::Packet& packet);
    // To the player's own address, or through the proxy for a relayed player.
    bool SendRPCTo(const PlayerTableEntry& player, const std::string& name, const raknet::BitStream& arguments,
                   const uint64_t* timestamp);

    std::unique_ptr<raknet::Peer> m_Peer;
    bool m_MessageQueueRunning = true;
    float m_LastStateSendTime = -1.0f;
    int32_t m_LastPlayerIndex = 0;
    int32_t m_MinimumViewIDs = kDefaultMinimumViewIDs;
    int32_t m_LevelPrefix = 0;
    raknet::BitStream m_WorkStream;
    raknet::SystemAddress m_ServerAddress;
    std::vector<PlayerTableEntry> m_Players;
    std::list<BufferedRPC> m_RPCBuffer;
    int32_t m_SendGroupMask = 0;
    std::vector<bool> m_ScopeBits;
    int32_t m_MaxConnections = 0;
    std::vector<NetworkView*> m_StateSynchronisingViews;
    std::vector<NetworkView*> m_OtherViews;
    std::vector<NetworkView*> m_LoadedViews;
    bool m_UseNat = false;
    raknet::NatPunchthroughClient m_NatPunchthrough;
    raknet::SystemAddress m_FacilitatorAddress;
    raknet::SystemAddress m_OldFacilitatorAddress;
    raknet::SystemAddress m_OldMasterServerAddress;
    raknet::RakNetGUID m_NatTarget;
    bool m_NatConnectPending = false;
    double m_NatConnectStartTime = 0.0;
    // The password this client connected with, kept for the handshake through the proxy.
    std::string m_Password;
    raknet::SystemAddress m_ConnectionTesterAddress;
    std::unique_ptr<ConnectionTester> m_ConnectionTester;
    int32_t m_ConnectionTestStatus = kConnectionTestUndetermined;
    raknet::SystemAddress m_ProxyAddress;
    bool m_UseProxy = false;
    std::string m_ProxyPassword;
    uint16_t m_RelayPort = 0;
    int32_t m_DebugLevel = kDefaultDebugLevel;
    float m_SendRate = kDefaultSendRate;
    AssetToPrefab m_AssetToPrefab;
    PrefabToAsset m_PrefabToAsset;
    PeerType m_PeerType = kNotConnected;
    int32_t m_PlayerIndex = -1;
    NetworkViewIDAllocator m_ViewIDAllocator;
};

// The manager of slot 13, which must exist.
NetworkManager& GetNetworkManager();
NetworkManager* GetNetworkManagerIfAny();
