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
    // The heads go; the nodes stay with their behaviours, unlinked.
    for (auto& [order, lists] : m_Lists)
        KS_DELETE(lists, MemoryLabel::NewDelete);
    m_Lists.clear();
}

void BaseBehaviourManager::EnqueueBehaviour(BehaviourListNode& node, int32_t executionOrder)
{
    auto found = m_Lists.find(executionOrder);
    if (found == m_Lists.end())
        found = m_Lists.emplace(executionOrder, KS_NEW(Lists, MemoryLabel::NewDelete)()).first;
    found->second->pending.push_back(node);
}

template<class Operation>
void BaseBehaviourManager::CommonUpdate(Operation operation)
{
    for (auto& [order, lists] : m_Lists)
        lists->active.append(lists->pending);

    // Orders added during the pass enter the map behind or ahead of the iterator; their active lists
    // are empty, so they cost nothing until the next pass.
    for (auto& [order, lists] : m_Lists)
    {
        BehaviourList remaining;
        remaining.append(lists->active);
        while (!remaining.empty())
        {
            // Back into the active list before the call: a behaviour that leaves during its own call
            // simply leaves the active list, and one removed before its turn is no longer here.
            BehaviourListNode& node = remaining.front();
            lists->active.push_back(node);
            operation(*node.GetData());
        }
    }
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
