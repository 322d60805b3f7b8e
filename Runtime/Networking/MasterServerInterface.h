#pragma once

#include "Platform/RakNet/LightweightDatabaseClient.h"
#include "Platform/RakNet/Peer.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"

#include <cstdint>
#include <limits>
#include <memory>
#include <string>
#include <vector>

// One host of a master server's reply.
struct HostData
{
    int32_t useNat = 0;
    // The type that was queried.
    std::string gameType;
    std::string gameName;
    int32_t connectedPlayers = 0;
    int32_t playerLimit = 0;
    std::vector<std::string> IP;
    int32_t port = 0;
    bool passwordProtected = false;
    std::string comment;
    std::string guid;
};

// The client side of the master server (manager slot 14): game hosts register a row in the table of
// their game type over the network manager's peer, so the master server sees their real address;
// host list queries go over a private peer that is shut down again when idle. Scripts hear of
// outcomes through "OnMasterServerEvent", "OnFailedToConnectToMasterServer" and
// "OnDisconnectedFromMasterServer".
class MasterServerInterface : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 155;
    static constexpr char kClassName[] = "MasterServerInterface";
    typedef GlobalGameManager Super;

    static constexpr uint16_t kDefaultPort = 23466;
    static constexpr int32_t kDefaultUpdateRate = 10;
    static constexpr raknet::DatabaseProtocolVersion kProtocolVersion{2, 0, 0};
    // A registration this soon after the last host update is dropped.
    static constexpr double kMinimumRegistrationInterval = 2.0;
    // An idle query peer is shut down this long after the last query.
    static constexpr double kQueryPeerIdleTime = 20.0;
    // "OnMasterServerEvent" codes.
    enum Event : int32_t
    {
        kEmptyGameType = 0,
        kEmptyGameName = 1,
        kServerNotRunning = 2,
        kRegistrationSucceeded = 3,
        kHostListReceived = 4,
    };

    MasterServerInterface(MemoryLabel label, ObjectCreationMode mode);
    ~MasterServerInterface() override;
    int32_t GetDynamicClassID() const override;

    void RegisterHost(const std::string& gameType, const std::string& gameName, const std::string& comment);
    void SendHostUpdate();
    void UnregisterHost();
    // The reply replaces the host list later.
    void QueryHostList(const std::string& gameType);
    const std::vector<HostData>& GetHostList() const { return m_HostList; }

    void NetworkUpdate() override;
    void NetworkOnApplicationQuit() override { NetworkOnShutdown(); }
    // Brings every field back to its starting value.
    void NetworkOnShutdown();
    void CleanupBeforeDelete() override;
    // The network manager's disconnect: the query connection ends too.
    void ShutdownQueryPeer();

    // A packet from the master server, taken off the query peer or the network manager's peer.
    void ProcessPacket(const raknet::Packet& packet);

    // Settings.
    const raknet::SystemAddress& GetMasterServerAddress() const { return m_MasterServerAddress; }
    void SetMasterServerAddress(const raknet::SystemAddress& address) { m_MasterServerAddress = address; }
    int32_t GetUpdateRate() const { return m_UpdateRate; }
    void SetUpdateRate(int32_t seconds) { m_UpdateRate = seconds; }
    bool GetDedicatedServer() const { return m_DedicatedServer; }
    void SetDedicatedServer(bool dedicated) { m_DedicatedServer = dedicated; }

    int32_t GetHostIdentifier() const { return m_HostIdentifier; }
    bool IsRegistered() const { return m_Registered; }
    bool IsRegistrationPending() const { return m_PendingRegistration; }
    bool IsQueryPending() const { return m_PendingQuery; }
    raknet::Peer& GetQueryPeer() { return *m_QueryPeer; }

private:
    static constexpr double kNever = -std::numeric_limits<double>::infinity();

    void ResetFields();
    bool ResolveAddress();
    void ConnectQueryPeer();
    // True when the network manager's peer is connected to the master server; otherwise starts
    // the connection, after which message 14 resumes the registration.
    bool EnsureRegistrationConnection();
    // Whether any cell changed; unchanged cells stay as they were.
    bool RebuildHostCells();
    bool SendRowUpdate(bool withIdentifier);
    void LogRegistration() const;
    void ReceiveHostList(const raknet::Packet& packet);
    void ReceiveRedirect(const raknet::Packet& packet);
    void ReceiveTextMessage(const raknet::Packet& packet);
    void HandleConnectionAccepted();
    void HandleConnectionLost();

    std::unique_ptr<raknet::Peer> m_QueryPeer;
    raknet::LightweightDatabaseClient m_QueryPlugin;
    std::unique_ptr<raknet::LightweightDatabaseClient> m_RegistrationPlugin;
    bool m_PendingRegistration = false;
    bool m_PendingQuery = false;
    std::string m_GameType;
    std::string m_GameName;
    std::string m_Comment;
    std::vector<HostData> m_HostList;
    int32_t m_HostIdentifier = -1;
    bool m_Registered = false;
    double m_LastHostUpdateTime = kNever;
    raknet::SystemAddress m_MasterServerAddress;
    int32_t m_UpdateRate = kDefaultUpdateRate;
    std::vector<raknet::CellUpdate> m_HostCells;
    bool m_DedicatedServer = false;
    double m_LastQueryTime = 0.0;
};

MasterServerInterface* GetMasterServerInterfaceIfAny();
