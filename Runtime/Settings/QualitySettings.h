#pragma once

#include "Runtime/CoreServices/Containers/CallbackArray.h"
#include "Runtime/CoreServices/Containers/LabelledAllocator.h"
#include "Runtime/ObjectModel/Managers/GameManager.h"
#include "Runtime/ObjectModel/Objects/ObjectTransfer.h"
#include "Runtime/Settings/QualitySetting.h"

#include <vector>

// Whether applying a level re-checks the display when anti-aliasing or vertical sync changed.
enum class ScreenCheck
{
    kOff,
    kOn,
};

// The project's quality levels and the level in force, in manager slot 11. On load the level in
// force comes from the device preference "KestrumGraphicsQuality" when there is one, and the
// quality-changed list is raised so that the subsystems following the level (textures, LOD
// selection) take its global switches; it is raised again after every scene load. Main thread only.
class QualitySettings : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 47;
    static constexpr char kClassName[] = "QualitySettings";
    typedef GlobalGameManager Super;
    typedef std::vector<QualitySetting, stl_allocator<QualitySetting, MemoryLabel::BaseObject>> Levels;

    // An empty list; the stripped maximum LOD level 0.
    QualitySettings(MemoryLabel label, ObjectCreationMode mode);
    ~QualitySettings() override;

    // Selects the stored preference's level (clamped to the list) and applies it.
    void AwakeFromLoad(int32_t mode) override;
    // Clamps every level into its ranges and the current index into the list; an empty list gets
    // the built-in "Good" level.
    void CheckConsistency() override;
    // The six built-in levels, "Fantastic" in force.
    void Reset() override;
    int32_t GetDynamicClassID() const override;

    DECLARE_OBJECT_TRANSFER()

    // Raises the quality-changed list and, with the screen check on and anti-aliasing or vertical
    // sync changed from the previous level, has the screen set its resolution anew.
    void ApplySettings(int32_t previousIndex, ScreenCheck screenCheck);
    // The level in force; the list is never empty after CheckConsistency.
    const QualitySetting& GetCurrent() const;
    int32_t GetCurrentIndex() const { return m_CurrentQuality; }
    // The coarsest LOD level the level in force lets LOD groups select: in play mode never finer
    // than the build kept.
    int32_t GetMaximumLODLevelInForce() const;
    // A negative distance stores 0.
    void SetShadowDistance(float distance);
    float GetShadowDistance() const { return GetCurrent().shadowDistance; }
    // Stores the limit in the level in force (clamped to 0..10) and applies the level; the limit
    // already in force changes nothing.
    void SetMasterTextureLimit(int32_t limit);

    Levels m_QualitySettings;
    // The coarsest LOD level the build kept: no level may select a finer one.
    int32_t m_StrippedMaximumLODLevel;
    int32_t m_CurrentQuality;

private:
    QualitySetting& Current();
    template<class TransferFunction>
    void TransferOldLevels(TransferFunction& transfer);
};

// The manager of slot 11, which must exist.
QualitySettings& GetQualitySettings();
// The manager of slot 11, or null before it is loaded.
QualitySettings* GetQualitySettingsIfAny();

// Raised with the settings each time a level is applied: the subsystems that follow the level in
// force register here (from their static initialisers; the list needs no construction).
CallbackArray<const QualitySettings&>& GetQualityChangedCallbacks();
