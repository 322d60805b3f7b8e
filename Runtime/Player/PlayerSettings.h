#pragma once

#include "Runtime/ObjectModel/GameManager.h"

// The project-wide player options, in manager slot 0. What is built so far is the colour space
// the project asks for.
class PlayerSettings : public GlobalGameManager
{
public:
    static constexpr int32_t kClassID = 129;
    typedef GlobalGameManager Super;

    PlayerSettings(MemoryLabel label, ObjectCreationMode mode);
    ~PlayerSettings() override;

    // Keeps the colour space within 0 (gamma) and 1 (linear).
    void CheckConsistency() override;
    int32_t GetDynamicClassID() const override;

    // 0 gamma, 1 linear.
    int32_t m_ActiveColorSpace;
};

// The manager of slot 0, which must exist.
PlayerSettings& GetPlayerSettings();
// The manager of slot 0, or null early in start-up.
PlayerSettings* GetPlayerSettingsIfAny();
