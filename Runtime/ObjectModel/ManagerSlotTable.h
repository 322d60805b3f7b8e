#pragma once

class Object;

// The table of active manager singletons: one pointer per slot, each slot belonging to one manager
// class. Slots 0-22 hold the project-wide managers of the global managers file, slots 23-26 the
// managers of the active scene. Written on the main thread only and read without locks.
constexpr int kManagerSlotCount = 27;

enum ManagerSlot
{
    kPlayerSettingsSlot = 0,
    kBuildSettingsSlot = 10,
    kQualitySettingsSlot = 11,
};

// The manager of the slot, or null while the slot is empty.
Object* GetManagerInSlotIfAny(int slot);
// The manager of a slot that must be filled.
Object& GetManagerInSlot(int slot);
bool HasManagerInSlot(int slot);
// Null empties the slot.
void SetManagerInSlot(int slot, Object* manager);
// Empties every slot.
void ClearManagerTable();
