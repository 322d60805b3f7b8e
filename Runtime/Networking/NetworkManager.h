#pragma once

#include "Runtime/Networking/AssetGUID.h"
#include "Runtime/Networking/NetworkViewIDAllocator.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <map>
#include <string>

struct NetworkViewID;

// The legacy multiplayer game's manager (manager slot 13), loaded with its settings from the
// global managers file: the network log's level, the rate of state updates and the table from
// asset GUID to the prefab that network instantiation makes. This build has no multiplayer
// transport: the peer never connects, so there are no players and no network views, and every
// player query answers the empty or zero result of an absent player.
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

    NetworkManager(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkManager() override;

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

    // The address, port and GUID of a player index; an absent player gives "", 0 and "0".
    std::string GetIPAddress(int32_t player) const;
    int32_t GetPort(int32_t player) const;
    std::string GetGUID(int32_t player) const;
    // This peer's address as others see it, and its port (low 16 bits); "" and 0 without a
    // transport.
    std::string GetExternalIP() const;
    int32_t GetExternalPort() const;
    // 0 while the transport is not active.
    int32_t GetLocalPort() const;
    std::string GetLocalGUID() const;

    int32_t GetOwnerOfViewID(const NetworkViewID& viewID) const { return m_ViewIDAllocator.FindOwner(viewID); }
    bool WasViewIdAllocatedByMe(const NetworkViewID& viewID) const { return GetOwnerOfViewID(viewID) == m_PlayerIndex; }
    // The network view with the ID; null, after logging the miss, when none has it.
    Object* ViewIDToNetworkView(const NetworkViewID& viewID) const;

private:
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
