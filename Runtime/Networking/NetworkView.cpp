#include "Runtime/Networking/NetworkView.h"

#include "Runtime/Networking/NetworkLog.h"
#include "Runtime/Networking/NetworkManager.h"
#include "Runtime/ObjectModel/GameObjects/GameObject.h"
#include "Runtime/ObjectModel/GameObjects/Transform.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"

namespace
{
// The awake that follows loading the object from a file.
constexpr int32_t kAwakeFromFile = 0x1;

int32_t NetworkViewLogLevel()
{
    const NetworkManager* manager = GetNetworkManagerIfAny();
    return manager ? manager->GetDebugLevel() : NetworkManager::kDefaultDebugLevel;
}
}

NetworkView::NetworkView(MemoryLabel label, ObjectCreationMode mode) : Behaviour(label, mode) {}

NetworkView::~NetworkView() = default;

int32_t NetworkView::GetDynamicClassID() const
{
    return kClassID;
}

void NetworkView::Reset()
{
    Super::Reset();
    if (m_Observed.Deref() != nullptr)
        return;
    Kestrum::GameObject* gameObject = GetGameObjectPtr();
    Transform* transform = gameObject ? gameObject->GetTransform() : nullptr;
    m_Observed = PPtr<Kestrum::Component>(transform ? transform->GetInstanceID() : 0);
}

void NetworkView::AwakeFromLoad(int32_t awakeMode)
{
    Super::AwakeFromLoad(awakeMode);
    NetworkManager* manager = GetNetworkManagerIfAny();
    if (!manager)
        return;
    manager->AddToLoaded(*this);
    if ((awakeMode & kAwakeFromFile) && m_ViewID.IsSceneID())
        m_ViewID.levelPrefix = static_cast<uint32_t>(manager->GetLevelPrefix());
}

void NetworkView::CleanupBeforeDelete()
{
    if (NetworkManager* manager = GetNetworkManagerIfAny())
        manager->RemoveView(*this);
    Super::CleanupBeforeDelete();
}

void NetworkView::AddToManager()
{
    NetworkManager* manager = GetNetworkManagerIfAny();
    if (!manager)
        return;
    if (m_StateSynchronization != kSynchronizationOff)
        manager->AddToStateSynchronising(*this);
    else
        manager->AddToOther(*this);
    RegisterScriptRPCNames();
}

void NetworkView::SetStateSynchronization(int32_t mode)
{
    m_StateSynchronization = mode;
    if (IsInManager())
        AddToManager();
}

void NetworkView::RemoveFromManager()
{
    if (NetworkManager* manager = GetNetworkManagerIfAny())
        manager->RemoveFromEnabledViews(*this);
}

template<class TransferFunction>
void NetworkView::Transfer(TransferFunction& transfer)
{
    Super::template Transfer<TransferFunction>(transfer);
    transfer.Transfer(m_StateSynchronization, "m_StateSynchronization");
    transfer.Align();
    transfer.Transfer(m_Observed, "m_Observed");
    transfer.Transfer(m_ViewID, "m_ViewID");
}

IMPLEMENT_OBJECT_TRANSFER(NetworkView)

void NetworkView::SetViewID(const NetworkViewID& viewID)
{
    NetworkManager* manager = GetNetworkManagerIfAny();
    const int32_t debugLevel = NetworkViewLogLevel();
    NetworkLog(debugLevel, NetworkLogKind::kDetail, "Assigning a view ID: old view ID '%s', new view ID '%s'\n",
               m_ViewID.ToString().c_str(), viewID.ToString().c_str());
    const int32_t owner = manager ? manager->GetOwnerOfViewID(viewID) : -1;
    if (manager && owner == manager->GetPlayerIndex())
        m_OwnerAddress = manager->GetPeer().GetInternalID();
    else if (manager && manager->IsServer())
        m_OwnerAddress = manager->GetAddressForPlayer(owner);
    else
        m_OwnerAddress.binaryAddress = 0;
    m_Scope.resize(manager ? manager->GetScopeIndexCount() : 0, true);
    m_ViewID = viewID;
}

void NetworkView::ResetInitialState()
{
    m_InitialStateSent.clear();
    m_OwnerAddress.binaryAddress = 0;
}

void NetworkView::SetScope(int32_t scopeIndex, bool inScope)
{
    if (scopeIndex < 0)
        return;
    const size_t index = static_cast<size_t>(scopeIndex);
    const bool grown = index >= m_Scope.size();
    if (grown)
        m_Scope.resize(index + 1, false);
    m_Scope[index] = inScope;
    NetworkLog(NetworkViewLogLevel(), NetworkLogKind::kInfo,
               grown ? "New scope index %d is now %s scope for %s" : "Scope index %d is now %s scope for %s",
               scopeIndex, inScope ? "in" : "out of", m_ViewID.ToString().c_str());
}

bool NetworkView::IsInScope(int32_t scopeIndex)
{
    if (scopeIndex < 0)
        return false;
    if (static_cast<size_t>(scopeIndex) < m_Scope.size())
        return m_Scope[static_cast<size_t>(scopeIndex)];
    SetScope(scopeIndex, true);
    return true;
}

void NetworkView::SetInitialStateSent(int32_t scopeIndex, bool sent)
{
    if (scopeIndex < 0)
        return;
    const size_t index = static_cast<size_t>(scopeIndex);
    if (index < m_InitialStateSent.size())
        NetworkLog(NetworkViewLogLevel(), NetworkLogKind::kInfo, "Initial state being sent to index %d", scopeIndex);
    else
        m_InitialStateSent.resize(index + 1, false);
    m_InitialStateSent[index] = sent;
}

bool NetworkView::WasInitialStateSent(int32_t scopeIndex) const
{
    return scopeIndex >= 0 && static_cast<size_t>(scopeIndex) < m_InitialStateSent.size() &&
           m_InitialStateSent[static_cast<size_t>(scopeIndex)];
}
