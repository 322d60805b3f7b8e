#include "Runtime/ObjectModel/Managers/BehaviourManager.h"

#include "Runtime/CoreServices/Memory/MemoryMacros.h"
#include "Runtime/ObjectModel/GameObjects/Behaviour.h"

namespace
{
BehaviourManager* s_BehaviourManager = nullptr;
FixedBehaviourManager* s_FixedBehaviourManager = nullptr;
LateBehaviourManager* s_LateBehaviourManager = nullptr;
UpdateManager* s_UpdateManager = nullptr;
}

BaseBehaviourManager::BaseBehaviourManager() = default;

BaseBehaviourManager::~BaseBehaviourManager()
{
    // The heads go; the nodes stay with their behaviours, out of any list.
    for (auto& [order, lists] : m_Lists)
        KS_DELETE(lists, MemoryLabel::NewDelete);
    m_Lists.clear();
}

void BaseBehaviourManager::EnqueueBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
        found = m_Lists.emplace(executionOrder, KS_NEW(Lists, MemoryLabel::NewDelete)()).first;
    BehaviourList& pending = found->second->pending;
    // No pass walks a pending list, so its gaps may close at any time: a behaviour switched on and
    // off many times between passes does not grow it.
    if (pending.IsSparse())
        pending.Compact();
    pending.push_back(node);
}

namespace
{
// How many slots ahead of the call a pass asks for the behaviour's memory.
constexpr size_t kPrefetchDistance = 8;

// Counts a running pass, also when a call leaves it by an exception.
class PassScope
{
public:
    explicit PassScope(int32_t& depth) : m_Depth(depth) { ++m_Depth; }
    ~PassScope() { --m_Depth; }
    PassScope(const PassScope&) = delete;
    PassScope& operator=(const PassScope&) = delete;

private:
    int32_t& m_Depth;
};
}

template<class Operation>
void BaseBehaviourManager::CommonUpdate(Operation operation)
{
    for (auto& [order, lists] : m_Lists)
        lists->active.append(lists->pending);

    {
        PassScope scope(m_PassDepth);
        // Orders added during the pass enter the map behind or ahead of the iterator; their active
        // lists are empty, so they cost nothing until the next pass. Behaviours added during the pass
        // wait in the pending lists; one that leaves empties its slot, so no slot moves under the walk.
        // The count is taken first: a nested pass may append to the list, and those wait too.
        for (auto& [order, lists] : m_Lists)
        {
            const BehaviourList& active = lists->active;
            const size_t count = active.SlotCount();
            for (size_t slot = 0; slot < count; ++slot)
            {
                // The behaviours lie apart in memory: ask for one a few slots ahead while this one runs.
                if (slot + kPrefetchDistance < count)
                    __builtin_prefetch(active.OwnerAt(slot + kPrefetchDistance));
                if (Behaviour* behaviour = active.OwnerAt(slot))
                    operation(*behaviour);
            }
        }
    }
    if (m_PassDepth != 0)
        return;
    for (auto& [order, lists] : m_Lists)
        lists->active.Compact();
}

void BehaviourManager::Update()
{
    CommonUpdate([](Behaviour& behaviour) { behaviour.Update(); });
}

void FixedBehaviourManager::Update()
{
    CommonUpdate([](Behaviour& behaviour) { behaviour.FixedUpdate(); });
}

void LateBehaviourManager::Update()
{
    CommonUpdate([](Behaviour& behaviour) { behaviour.LateUpdate(); });
}

void UpdateManager::Update()
{
    CommonUpdate([](Behaviour& behaviour) { behaviour.Update(); });
}

BehaviourManager* GetBehaviourManager()
{
    return s_BehaviourManager;
}

FixedBehaviourManager* GetFixedBehaviourManager()
{
    return s_FixedBehaviourManager;
}

LateBehaviourManager* GetLateBehaviourManager()
{
    return s_LateBehaviourManager;
}

UpdateManager* GetUpdateManager()
{
    return s_UpdateManager;
}

void CreateBehaviourManagers()
{
    if (s_BehaviourManager != nullptr)
        return;
    s_BehaviourManager = KS_NEW(BehaviourManager, MemoryLabel::NewDelete)();
    s_FixedBehaviourManager = KS_NEW(FixedBehaviourManager, MemoryLabel::NewDelete)();
    s_LateBehaviourManager = KS_NEW(LateBehaviourManager, MemoryLabel::NewDelete)();
    s_UpdateManager = KS_NEW(UpdateManager, MemoryLabel::NewDelete)();
}

void DestroyBehaviourManagers()
{
    KS_DELETE(s_BehaviourManager, MemoryLabel::NewDelete);
    KS_DELETE(s_FixedBehaviourManager, MemoryLabel::NewDelete);
    KS_DELETE(s_LateBehaviourManager, MemoryLabel::NewDelete);
    KS_DELETE(s_UpdateManager, MemoryLabel::NewDelete);
    s_BehaviourManager = nullptr;
    s_FixedBehaviourManager = nullptr;
    s_LateBehaviourManager = nullptr;
    s_UpdateManager = nullptr;
}
