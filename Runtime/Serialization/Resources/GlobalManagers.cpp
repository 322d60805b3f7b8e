#include "Runtime/Serialization/Resources/GlobalManagers.h"

#include "Runtime/CoreServices/Containers/dynamic_array.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/ObjectModel/Objects/ClassRegistry.h"
#include "Runtime/ObjectModel/Objects/IPersistentManager.h"
#include "Runtime/ObjectModel/Objects/Object.h"
#include "Runtime/Serialization/Resources/PreloadData.h"

#include <cstdio>

namespace
{
// Phase one's slots, in loading order.
constexpr int kNoGraphicsSlots[] = {kPlayerSettingsSlot,   kInputManagerSlot,    kBuildSettingsSlot,
                                    kGraphicsSettingsSlot, kQualitySettingsSlot, kRuntimeInitializeOnLoadManagerSlot};

// The object of (file, local identifier), loaded when needed; null when there is none.
Object* ResolveStoredObject(const char* fileName, int64_t localIdentifier)
{
    const int32_t instanceID = GetInstanceIDFromPathAndLocalID(fileName, localIdentifier);
    return instanceID != 0 ? InstanceIDToObject(instanceID) : nullptr;
}

Object* LoadManagerOfSlot(const char* fileName, int slot)
{
    Object* manager = ResolveStoredObject(fileName, slot + 1);
    SetManagerInSlot(slot, manager);
    return manager;
}

CoreString FormatLoadFailure(int slot)
{
    char text[512];
    snprintf(text, sizeof(text),
             "Failed to load %s (internal index #%i).\r\nMost likely data file is corrupted, or built with "
             "mismatching\r\neditor and platform support versions.",
             GetManagerSlotClassName(slot), slot);
    return CoreString(text);
}
}

CoreString LoadGlobalManagersNoGraphics(const char* fileName)
{
    for (const int slot : kNoGraphicsSlots)
    {
        const Object* manager = LoadManagerOfSlot(fileName, slot);
        if (manager == nullptr || !ClassRegistry::IsDerivedFrom(manager->GetClassID(), GetManagerSlotClassID(slot)))
            return FormatLoadFailure(slot);
    }
    return CoreString();
}

CoreString LoadGlobalManagersGraphics(const char* fileName, const char* preloadFileName, uint32_t slotMask)
{
    for (int slot = 0; slot < kGlobalManagerSlotCount; ++slot)
    {
        if ((slotMask & (1u << slot)) != 0 && GetManagerSlotClassID(slot) != -1)
            LoadManagerOfSlot(fileName, slot);
    }

    Object* preload = ResolveStoredObject(preloadFileName, 1);
    if (preload == nullptr || !ClassRegistry::IsDerivedFrom(preload->GetClassID(), PreloadData::kClassID))
        return CoreString("PreloadData is missing. It should always be there.");

    dynamic_array<int32_t> assets(MemoryLabel::Manager);
    static_cast<PreloadData*>(preload)->GetAssetInstanceIDs(assets);
    for (const int32_t instanceID : assets)
        InstanceIDToObject(instanceID);

    if (LoadFileCompletely(preloadFileName) != LoadFileResult::kSuccess)
        return CoreString("PlayerInitEngineGraphics: Loading game manager assets failed");

    RaiseInstanceIDFloor();
    return CoreString();
}
