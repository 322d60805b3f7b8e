#pragma once

#include "Platform/RakNet/NetworkTypes.h"
#include "Runtime/Networking/NetworkViewID.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"
#include "Runtime/ObjectModel/GameObjects/Component.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/ObjectModel/Objects/PPtr.h"

#include <cstdint>
#include <vector>

// Ties a game object to the multiplayer game: its network identity, the component whose state it
// synchronises, the peer that owns it, and per-player bookkeeping by scope index (who is in scope,
// who has been sent the initial state). The network manager finds views by ID and keeps them in
// its lists while they are loaded and enabled.
class NetworkView : public Behaviour
{
public:
    typedef Behaviour Super;
    static constexpr int32_t kClassID = 148;
    static constexpr char kClassName[] = "NetworkView";

    enum StateSynchronization : int32_t
    {
        kSynchronizationOff = 0,
        kReliableDeltaCompressed = 1,
        kUnreliable = 2,
    };

    NetworkView(MemoryLabel label, ObjectCreationMode mode);
    ~NetworkView() override;

    int32_t GetDynamicClassID() const override;
    // An observed reference that does not resolve becomes the game object's transform.
    void Reset() override;
    // Joins the manager's loaded views; a scene ID loaded from a file takes the manager's level
    // prefix.
    void AwakeFromLoad(int32_t awakeMode) override;
    void CleanupBeforeDelete() override;
    DECLARE_OBJECT_TRANSFER()

    const NetworkViewID& GetViewID() const { return m_ViewID; }
    // Takes the new ID, makes its owner this view's owner, and sizes the scope set to the
    // manager's scope indices with every new index in scope.
    void SetViewID(const NetworkViewID& viewID);
    const raknet::SystemAddress& GetOwnerAddress() const { return m_OwnerAddress; }
    uint32_t GetGroup() const { return m_Group; }
    int32_t GetStateSynchronization() const { return m_StateSynchronization; }
    PPtr<Kestrum::Component> GetObserved() const { return m_Observed; }

    // Forgets who has been sent the initial state and the owner's address word.
    void ResetInitialState();
    void SetScope(int32_t scopeIndex, bool inScope);
    // An index the set does not reach yet is put in scope first.
    bool IsInScope(int32_t scopeIndex);
    void SetInitialStateSent(int32_t scopeIndex, bool sent);
    bool WasInitialStateSent(int32_t scopeIndex) const;

protected:
    void AddToManager() override;
    void RemoveFromManager() override;

private:
    NetworkViewID m_ViewID{};
    PPtr<Kestrum::Component> m_Observed;
    raknet::SystemAddress m_OwnerAddress{0, 0, 0};
    uint32_t m_Group = 0;
    int32_t m_StateSynchronization = kReliableDeltaCompressed;
    std::vector<bool> m_InitialStateSent;
    std::vector<bool> m_Scope;
};
