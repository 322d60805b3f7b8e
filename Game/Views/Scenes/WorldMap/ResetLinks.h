#pragma once

#include "Game/Views/Scenes/Views/ObjectSignal.h"
#include "Game/Views/Scenes/WorldMap/MapTargetButton.h"
#include "Game/Views/Scenes/WorldMap/MapTargetLinks.h"
#include "Game/Views/Screens/Reset/ResetScreens.h"

class Selectable;
class Text;
class WorldMap;
namespace System
{
class Action;
}

// The reset reward as the map shows it: a fixed prefix and the amount, in plain decimal below
// 1000 and in the short number format from 1000 on.
corvane::String* FormatResetReward(double reward);

// A link to the reset portal that also needs a reset to be allowed now; it shows the reward, or the
// zone that unlocks resets.
class ResetTapTarget : public MapTargetLink
{
    CORVANE_CLASS(ResetTapTarget, MapTargetLink)

    void Start() override;
    bool get_CanTap() override;
    void Refresh();

    static constexpr char kRequirementKey[] = "reset.requirement";
    // The zone whose reaching unlocks resets (the one the locked reset screen names).
    static constexpr int32_t kUnlockZone = ResetLockedScreen::kUnlockZone;

    Selectable* button = nullptr;
    Text* rewardLabel = nullptr;
    Text* requirementLabel = nullptr;
    KestrumEngine::GameObject* lockedObject = nullptr;
};

// The heads-up button of the zone that holds the player's stage.
class CurrentZoneButton : public MapTargetButton
{
    CORVANE_CLASS(CurrentZoneButton, MapTargetButton)

    void Awake() override;
    void OnEnable();
    void OnDisable();
    void Retarget();
    void OnSelected(corvane::Object*) { Retarget(); }

    WorldMap* worldMap = nullptr;
    System::MulticastDelegate* selectedHandler = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};

// The heads-up button of the reset portal, with the reset reward.
class ResetPortalButton : public MapTargetButton
{
    CORVANE_CLASS(ResetPortalButton, MapTargetButton)

    void OnEnable();
    void OnDisable();
    void Refresh();
    // A target that can open, and a reset allowed now.
    bool get_IsAvailable();
    // The layer shows the button only while it is available.
    bool get_CanTap() override { return MapTargetButton::get_CanTap() && get_IsAvailable(); }

    Text* valueText = nullptr;
    System::MulticastDelegate* resetHandler = nullptr;
};

// Raises a named signal from an animation event; an empty name is a set-up error.
class AnimationSignal : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AnimationSignal, KestrumEngine::CorvaneBehaviour)

    bool Raise();
    bool IsValid();

    static constexpr char kNoName[] = "An animation signal has no name; nothing is raised";

    corvane::String* signalName = nullptr;

    static inline ObjectSignalRaised* Raised = nullptr;
};
