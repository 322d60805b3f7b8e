/*
 * Implements the shared base behaviour of the manager singletons. A manager takes itself out of
 * the slot table during clean-up, before the object's own clean-up goes on. The network hooks are
 * empty here, and two free functions look up the network slots and call the hooks on the managers
 * they find.
 */
#include "Runtime/ObjectModel/Managers/GameManager.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

GameManager::GameManager(MemoryLabel label, ObjectCreationMode mode) : Object(label, mode) {}

GameManager::~GameManager() = default;

void GameManager::CleanupBeforeDelete()
{
    // Every slot is searched, since a manager does not store its slot number; one that sits in two
    // slots leaves both.
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
    {
        if (GetManagerInSlotIfAny(slot) == this)
            SetManagerInSlot(slot, nullptr);
    }
    Super::CleanupBeforeDelete();
}

int32_t GameManager::GetDynamicClassID() const
{
    return kClassID;
}

void GameManager::NetworkUpdate() {}

void GameManager::NetworkOnApplicationQuit() {}

GlobalGameManager::GlobalGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

GlobalGameManager::~GlobalGameManager() = default;

const char* GlobalGameManager::GetName() const
{
    return GetClassName();
}

int32_t GlobalGameManager::GetDynamicClassID() const
{
    return kClassID;
}

LevelGameManager::LevelGameManager(MemoryLabel label, ObjectCreationMode mode) : GameManager(label, mode) {}

LevelGameManager::~LevelGameManager() = default;

const char* LevelGameManager::GetName() const
{
    return GetClassName();
}

int32_t LevelGameManager::GetDynamicClassID() const
{
    return kClassID;
}

namespace
{
template<class Call>
void ForEachNetworkManager(Call call)
{
    for (const int slot : {kNetworkManagerSlot, kMasterServerInterfaceSlot})
    {
        Object* manager = GetManagerInSlotIfAny(slot);
        // The table holds plain Object pointers, so the class ID is checked before the unchecked
        // cast; an object of another class is skipped like an empty slot.
        if (manager != nullptr && ClassRegistry::IsDerivedFrom(manager->GetClassID(), GameManager::kClassID))
            call(*static_cast<GameManager*>(manager));
    }
}
}

void UpdateNetworkManagers()
{
    ForEachNetworkManager([](GameManager& manager) { manager.NetworkUpdate(); });
}

void NotifyNetworkManagersOfQuit()
{
    ForEachNetworkManager([](GameManager& manager) { manager.NetworkOnApplicationQuit(); });
}
