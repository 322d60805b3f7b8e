/*
 * Keeps the list of quality levels and the index of the one in force, and tells the rest of the
 * engine when a level is applied. Loaded data passes through Transfer, which rewrites older
 * layouts, then AwakeFromLoad lets the device preference pick the index and applies it. Readers go
 * through GetCurrent, which indexes the list directly, so the list must hold a level and the index
 * must lie inside it; CheckConsistency restores both conditions. ApplySettings raises the
 * quality-changed list first and looks at the display afterwards.
 */
#include "Runtime/Settings/QualitySettings.h"

#include "Runtime/CoreServices/Logging/LogSink.h"
#include "Runtime/CoreServices/Modules/ModuleInterfaces.h"
#include "Runtime/CoreServices/Utilities/CorePlatform.h"
#include "Runtime/ObjectModel/Managers/ManagerSlotTable.h"
#include "Runtime/Serialization/Transfer/TransferSlots.h"
#include "Runtime/Settings/PlayerSettings.h"
#include "Runtime/Settings/ScreenManager.h"

#include <algorithm>

namespace
{
// The device preference that selects the level in force at load; the engine never writes it.
constexpr char kGraphicsQualityPreference[] = "KestrumGraphicsQuality";
// Index of the last of the six built-in levels; Reset stores it without clamping, so it must stay
// below kBuiltinQualityLevelCount.
constexpr int32_t kBuiltinDefaultLevel = 5;
}

QualitySettings::QualitySettings(MemoryLabel label, ObjectCreationMode mode)
    : GlobalGameManager(label, mode),
      m_StrippedMaximumLODLevel(0),
      m_CurrentQuality(0)
{
}

QualitySettings::~QualitySettings() = default;

void QualitySettings::Reset()
{
    Super::Reset();
    QualitySetting levels[kBuiltinQualityLevelCount];
    BuildBuiltinQualityLevels(levels);
    m_QualitySettings.assign(std::begin(levels), std::end(levels));
    m_CurrentQuality = kBuiltinDefaultLevel;
}

void QualitySettings::CheckConsistency()
{
    Super::CheckConsistency();
    if (m_QualitySettings.empty())
    {
        // Only damaged data holds no level at all.
        ErrorString("The quality settings hold no quality level; the default level is used.", GetInstanceID());
        QualitySetting levels[kBuiltinQualityLevelCount];
        BuildBuiltinQualityLevels(levels);
        // With a single level in the list, the clamp below brings whatever index was stored to 0.
        m_QualitySettings.push_back(levels[kGoodQualityLevel]);
    }
    for (QualitySetting& level : m_QualitySettings)
        level.CheckConsistency();
    // Must follow the refill above: with an empty list the upper bound would be -1, below the
    // lower bound, which std::clamp does not permit.
    m_CurrentQuality = std::clamp(m_CurrentQuality, 0, static_cast<int32_t>(m_QualitySettings.size()) - 1);
}

void QualitySettings::AwakeFromLoad(int32_t mode)
{
    Super::AwakeFromLoad(mode);
    // The current level must always exist, also when the consistency check was skipped.
    if (m_QualitySettings.empty())
        CheckConsistency();
    // The index from the data serves as the default value and goes through the same limits as a
    // preference.
    const int32_t stored = GetCorePlatform().GetPreferenceInt(kGraphicsQualityPreference, m_CurrentQuality);
    const int32_t lastIndex = static_cast<int32_t>(m_QualitySettings.size()) - 1;
    // With six levels a stored 9 gives level 5, and a stored -3 gives level 0.
    m_CurrentQuality = stored < 0 ? 0 : std::min(stored, lastIndex);
    // There is no previous level to compare with at load, hence index -1 and no display check.
    ApplySettings(-1, ScreenCheck::kOff);
}

int32_t QualitySettings::GetDynamicClassID() const
{
    return kClassID;
}

const QualitySetting& QualitySettings::GetCurrent() const
{
    KS_ASSERT(m_CurrentQuality >= 0 && static_cast<size_t>(m_CurrentQuality) < m_QualitySettings.size());
    return m_QualitySettings[static_cast<size_t>(m_CurrentQuality)];
}

QualitySetting& QualitySettings::Current()
{
    // The cast is sound because this method is not const, so the list it reaches is modifiable;
    // sharing GetCurrent keeps its assertion in force for writers too.
    return const_cast<QualitySetting&>(static_cast<const QualitySettings*>(this)->GetCurrent());
}

void QualitySettings::ApplySettings(int32_t previousIndex, ScreenCheck screenCheck)
{
    // This refers to an element of the list and is read again after the callbacks, so a callback
    // must not resize the list.
    const QualitySetting& level = GetCurrent();
    GetQualityChangedCallbacks().Invoke(*this);
    if (screenCheck == ScreenCheck::kOff || previousIndex < 0 ||
        static_cast<size_t>(previousIndex) >= m_QualitySettings.size())
        return;
    const QualitySetting& previous = m_QualitySettings[static_cast<size_t>(previousIndex)];
    if (previous.antiAliasing == level.antiAliasing && previous.vSyncCount == level.vSyncCount)
        return;
    // The surface is built with the sample count and the swap interval: set the resolution anew.
    if (ScreenManager* screen = GetScreenManager())
        screen->RequestCurrentResolution();
    IStereoDevice* stereo = GetStereoDevice();
    const PlayerSettings* player = GetPlayerSettingsIfAny();
    if (stereo != nullptr && player != nullptr && player->virtualRealitySupported)
        stereo->OnDisplaySettingsChanged();
}

int32_t QualitySettings::GetMaximumLODLevelInForce() const
{
    // Levels the build stripped cannot be selected, whatever the quality level allows.
    const int32_t floor = IsPlayModeActive() ? m_StrippedMaximumLODLevel : 0;
    return std::max(GetCurrent().maximumLODLevel, floor);
}

void QualitySettings::SetShadowDistance(float distance)
{
    // Written straight into the level without raising the quality-changed list, so followers see
    // it when they next read the distance.
    Current().shadowDistance = std::max(distance, 0.0f);
}

void QualitySettings::SetMasterTextureLimit(int32_t limit)
{
    if (Current().textureQuality == limit)
        return;
    Current().textureQuality = limit;
    // Clamps the new limit before the callbacks read it: a request for 12 is stored as 10 by the
    // time the level is applied.
    CheckConsistency();
    ApplySettings(-1, ScreenCheck::kOff);
}

template<class TransferFunction>
void QualitySettings::TransferOldLevels(TransferFunction& transfer)
{
    // The version tests are cumulative: data of version 3 takes this branch and the next one, and
    // version 2 also resets the shadow projection.
    if (transfer.IsStoredVersionAtMost(4))
    {
        // Older data kept one default level per platform; the phone's becomes the level in force.
        int32_t mobileLevel = 2;
        transfer.Transfer(mobileLevel, "m_DefaultMobileQuality");
        // Not checked against the list here; CheckConsistency and AwakeFromLoad bring the index
        // into range.
        m_CurrentQuality = mobileLevel;
        if (m_QualitySettings.size() == kBuiltinQualityLevelCount)
        {
            for (size_t i = 0; i < kBuiltinQualityLevelCount; ++i)
                m_QualitySettings[i].name = kBuiltinQualityLevelNames[i];
        }
    }
    if (transfer.IsStoredVersionAtMost(3))
    {
        // Older still: the six levels were fields of their own, named after the level.
        QualitySetting levels[kBuiltinQualityLevelCount];
        BuildBuiltinQualityLevels(levels);
        for (size_t i = 0; i < kBuiltinQualityLevelCount; ++i)
        {
            // Each level starts from its built-in values, so a field the transfer leaves untouched
            // keeps them.
            transfer.Transfer(levels[i], kBuiltinQualityLevelNames[i]);
            if (transfer.IsStoredVersionAtMost(2))
                levels[i].shadowProjection = 0;
        }
        m_QualitySettings.assign(std::begin(levels), std::end(levels));
    }
}

template<class TransferFunction>
void QualitySettings::Transfer(TransferFunction& transfer)
{
    transfer.SetVersion(5);
    transfer.Transfer(m_CurrentQuality, "m_CurrentQuality", kMetaDebugProperty);
    transfer.Transfer(m_QualitySettings, "m_QualitySettings", kMetaDebugProperty);
    // Runs after the current fields are read, because the conversion tests the size of the list
    // and overwrites the index and the levels.
    if constexpr (TransferFunction::kIsConvertingReader)
        TransferOldLevels(transfer);
    transfer.Transfer(m_StrippedMaximumLODLevel, "m_StrippedMaximumLODLevel");
}

IMPLEMENT_OBJECT_TRANSFER(QualitySettings)

QualitySettings& GetQualitySettings()
{
    return static_cast<QualitySettings&>(GetManagerInSlot(kQualitySettingsSlot));
}

QualitySettings* GetQualitySettingsIfAny()
{
    return static_cast<QualitySettings*>(GetManagerInSlotIfAny(kQualitySettingsSlot));
}

CallbackArray<const QualitySettings&>& GetQualityChangedCallbacks()
{
    // A function-local static is constructed at the first call, so registration works in whatever
    // order the static initialisers run.
    static CallbackArray<const QualitySettings&> s_Callbacks;
    return s_Callbacks;
}
