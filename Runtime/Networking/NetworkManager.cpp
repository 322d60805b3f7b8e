#include "Runtime/Networking/NetworkManager.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
// What a lookup of a player that is not in the table answers.
constexpr char kAbsentAddress[] = "";
constexpr char kAbsentGUID[] = "0";
}

NetworkManager::NetworkManager(MemoryLabel label, ObjectCreationMode mode) : GlobalGameManager(label, mode) {}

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
    m_PrefabToAsset.clear();
    for (const auto& [guid, prefab] : m_AssetToPrefab)
        AddPrefabIndex(prefab.GetInstanceID(), guid);
}

template<class TransferFunction>
void NetworkManager::Transfer(TransferFunction& transfer)
{
    transfer.Transfer(m_DebugLevel, "m_DebugLevel");
    transfer.Transfer(m_SendRate, "m_Sendrate");
    transfer.Transfer(m_AssetToPrefab, "m_AssetToPrefab");
}

IMPLEMENT_OBJECT_TRANSFER(NetworkManager)

// The null peer has no player table, so every index is absent.
std::string NetworkManager::GetIPAddress(int32_t) const
{
    return kAbsentAddress;
}

int32_t NetworkManager::GetPort(int32_t) const
{
    return 0;
}

std::string NetworkManager::GetGUID(int32_t) const
{
    return kAbsentGUID;
}

std::string NetworkManager::GetExternalIP() const
{
    return kAbsentAddress;
}

int32_t NetworkManager::GetExternalPort() const
{
    return 0;
}

int32_t NetworkManager::GetLocalPort() const
{
    return 0;
}

std::string NetworkManager::GetLocalGUID() const
{
    return kAbsentGUID;
}

Object* NetworkManager::ViewIDToNetworkView(const NetworkViewID& viewID) const
{
    // No network view ever registers with the null peer.
    char text[NetworkViewID::kMaxStringLength + 1];
    viewID.ToString(text);
    ErrorStringF("View ID %s not found during lookup. Strange behaviour may occur", text);
    return nullptr;
}

NetworkManager& GetNetworkManager()
{
    return static_cast<NetworkManager&>(GetManagerInSlot(kNetworkManagerSlot));
}
