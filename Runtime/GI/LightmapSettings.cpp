/*
 * Gives a scene's lightmap settings their defaults and defines their stored form. Transfer is one
 * template for reading and writing, so the order of its calls is the layout for both.
 */
#include "Runtime/GI/LightmapSettings.h"

#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/Hash128SerializeTraits.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Serialization/Transfer/ValueTypeSerializeTraits.h"

// Sets the same mode and CPU usage as Reset, so both are defined before Reset has run.
LightmapSettings::LightmapSettings(MemoryLabel label, ObjectCreationMode mode)
    : LevelGameManager(label, mode),
      m_Lightmaps(MemoryLabel::DynamicArray),
      m_LightmapsMode(kCombinedDirectional),
      m_RuntimeCPUUsage(kDefaultRuntimeCPUUsage)
{
}

LightmapSettings::~LightmapSettings() = default;

void LightmapSettings::Reset()
{
    Super::Reset();
    m_LightmapsMode = kCombinedDirectional;
    m_RuntimeCPUUsage = kDefaultRuntimeCPUUsage;
    m_GISettings.Reset();
}

int32_t LightmapSettings::GetDynamicClassID() const
{
    return kClassID;
}

template<class TransferFunction>
void LightmapSettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(6);
    transfer.Transfer(m_EnlightenSceneMapping, "m_EnlightenSceneMapping");
    // The member is a PPtr<Object>, so the narrower stored type name has to be given by hand.
    transfer.TransferWithTypeString(m_LightProbes, "m_LightProbes", "PPtr<LightProbes>");
    transfer.Transfer(m_Lightmaps, "m_Lightmaps");
    transfer.Transfer(m_LightmapsMode, "m_LightmapsMode");
    transfer.Align();
    transfer.Transfer(m_GISettings, "m_GISettings");
    transfer.Transfer(m_RuntimeCPUUsage, "m_RuntimeCPUUsage");
}

IMPLEMENT_OBJECT_TRANSFER(LightmapSettings)

LightmapSettings* GetLightmapSettingsIfAny()
{
    // The cast is unchecked, so the slot must hold a LightmapSettings; null stays null.
    return static_cast<LightmapSettings*>(GetManagerInSlotIfAny(kLightmapSettingsSlot));
}
