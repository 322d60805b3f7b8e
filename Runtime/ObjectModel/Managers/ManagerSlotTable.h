#pragma once

#include <cstdint>

class Object;

// The table of active manager singletons: one pointer per slot, each slot belonging to one manager
// class. Slots 0-22 hold the project-wide managers of the global managers file, slots 23-26 the
// managers of the active scene. Written on the main thread only and read without locks.
constexpr int kManagerSlotCount = 27;
// Slots below this come from the global managers file.
constexpr int kGlobalManagerSlotCount = 23;

enum ManagerSlot
{
    kPlayerSettingsSlot = 0,
    kInputManagerSlot = 1,
    kTagManagerSlot = 2,
    kAudioManagerSlot = 3,
    kScriptMapperSlot = 4,
    kCorvaneManagerSlot = 5,
    kGraphicsSettingsSlot = 6,
    kTimeManagerSlot = 7,
    kDelayedCallManagerSlot = 8,
    kPhysicsManagerSlot = 9,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
    kResourceManagerSlot = 12,
    kNetworkManagerSlot = 13,
    kMasterServerInterfaceSlot = 14,
    kPhysics2DSettingsSlot = 16,
    kRuntimeInitializeOnLoadManagerSlot = 19,
    kConnectSettingsSlot = 22,
    kRenderSettingsSlot = 24,
    kLightmapSettingsSlot = 25,
};

// The managers and, per slot, the class ID of the slot's manager class (-1 while the class is not
// registered in this build or before InitializeManagerSlotTable).
struct ManagerTable
{
    Object* managers[kManagerSlotCount];
    int32_t classIDs[kManagerSlotCount];
};

const ManagerTable& GetManagerTable();
// Looks the class of every slot up by name in the class registry. Runs once at start-up, after
// the classes are registered; a class that is not registered leaves its slot empty for good.
void InitializeManagerSlotTable();
// The class name of the slot's manager ("PlayerSettings" for slot 0).
const char* GetManagerSlotClassName(int slot);
int32_t GetManagerSlotClassID(int slot);

// The manager of the slot, or null while the slot is empty.
Object* GetManagerInSlotIfAny(int slot);
// The manager of a slot that must be filled.
Object& GetManagerInSlot(int slot);
bool HasManagerInSlot(int slot);
// Null empties the slot.
void SetManagerInSlot(int slot, Object* manager);
// Empties every slot; the class IDs stay.
void ClearManagerTable();
