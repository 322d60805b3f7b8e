/*
 * Keeps a table of object pointers indexed by slot, with each slot empty until set. Setting
 * overwrites the previous pointer and clearing just nulls the entries; neither destroys an object,
 * so lifetime is managed by the callers.
 */
#include "Runtime/ObjectModel/ManagerSlotTable.h"

#include "Runtime/CoreServices/Logging/Assert.h"

namespace
{
Object* s_Managers[kManagerSlotCount] = {};
}

Object* GetManagerInSlotIfAny(int slot)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount);
    return s_Managers[slot];
}

Object& GetManagerInSlot(int slot)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount && s_Managers[slot] != nullptr);
    return *s_Managers[slot];
}

bool HasManagerInSlot(int slot)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount);
    return s_Managers[slot] != nullptr;
}

void SetManagerInSlot(int slot, Object* manager)
{
    KS_ASSERT(slot >= 0 && slot < kManagerSlotCount);
    s_Managers[slot] = manager;
}

void ClearManagerTable()
{
    for (Object*& manager : s_Managers)
        manager = nullptr;
}
