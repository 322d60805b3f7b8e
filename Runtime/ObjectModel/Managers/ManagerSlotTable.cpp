/*
 * Holds one static table with a manager pointer and a class ID per slot.
 * InitializeManagerSlotTable fills the IDs from the class names, while the pointers come and go
 * through SetManagerInSlot and ClearManagerTable. The table does not own the managers: emptying or
 * overwriting a slot deletes nothing.
 */
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"

#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"

namespace
{
// The position is the slot number, so the order must match ManagerSlot: index 8 is
// DelayedCallManager, as kDelayedCallManagerSlot is 8.
constexpr const char* kSlotClassNames[kManagerSlotCount] = {
    "PlayerSettings",
    "InputManager",
    "TagManager",
    "AudioManager",
    "ScriptMapper",
    "CorvaneManager",
    "GraphicsSettings",
    "TimeManager",
    "DelayedCallManager",
    "PhysicsManager",
    "BuildSettings",
    "QualitySettings",
    "ResourceManager",
    "NetworkManager",
    "MasterServerInterface",
    "NavMeshAreas",
    "Physics2DSettings",
    "KestrumAdsSettings",
    "ClusterInputManager",
    "RuntimeInitializeOnLoadManager",
    "CloudWebServicesManager",
    "KestrumAnalyticsManager",
    "KestrumConnectSettings",
    "SceneSettings",
    "RenderSettings",
    "LightmapSettings",
    "NavMeshSettings",
};

ManagerTable MakeEmptyTable()
{
    // The braces set all pointers to null and all IDs to 0; the loop then replaces each 0 with -1,
    // the mark for no class.
    ManagerTable table{};
    for (int32_t& classID : table.classIDs)
        classID = -1;
    return table;
}

ManagerTable s_Table = MakeEmptyTable();
}

const ManagerTable& GetManagerTable()
{
    return s_Table;
}

void InitializeManagerSlotTable()
{
    for (int slot = 0; slot < kManagerSlotCount; ++slot)
        s_Table.classIDs[slot] = ClassRegistry::NameToClassID(kSlotClassNames[slot]);
}

const char* GetManagerSlotClassName(int slot)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount);
    return kSlotClassNames[slot];
}

int32_t GetManagerSlotClassID(int slot)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount);
    return s_Table.classIDs[slot];
}

Object* GetManagerInSlotIfAny(int slot)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount);
    return s_Table.managers[slot];
}

Object& GetManagerInSlot(int slot)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount && s_Table.managers[slot] != nullptr);
    return *s_Table.managers[slot];
}

bool HasManagerInSlot(int slot)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount);
    return s_Table.managers[slot] != nullptr;
}

void SetManagerInSlot(int slot, Object* manager)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount);
    // The manager's class is not compared with the slot's class ID, so the caller must pick the
    // matching slot; typed getters such as GetDelayedCallManager cast without a check.
    s_Table.managers[slot] = manager;
}

void ClearManagerTable()
{
    for (Object*& manager : s_Table.managers)
        manager = nullptr;
}
