/*
 * Holds the colour space setting and finds the instance through its manager slot, with casts that
 * check no type, so that slot may hold nothing but PlayerSettings.
 */
#include "Runtime/Player/PlayerSettings.h"

#include "Runtime/ObjectModel/ManagerSlotTable.h"

#include <algorithm>

PlayerSettings::PlayerSettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_ActiveColorSpace(0)
{
}

PlayerSettings::~PlayerSettings() = default;

void PlayerSettings::CheckConsistency()
{
    Super::CheckConsistency();
    // A stored 5 becomes 1 and a stored -2 becomes 0.
    m_ActiveColorSpace = std::clamp(m_ActiveColorSpace, 0, 1);
}

int32_t PlayerSettings::GetDynamicClassID() const
{
    return kClassID;
}

PlayerSettings& GetPlayerSettings()
{
    return static_cast<PlayerSettings&>(GetManagerInSlot(kPlayerSettingsSlot));
}

PlayerSettings* GetPlayerSettingsIfAny()
{
    return static_cast<PlayerSettings*>(GetManagerInSlotIfAny(kPlayerSettingsSlot));
}
