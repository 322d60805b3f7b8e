#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}
class StagePlay;
class StagePlayEvent;
namespace System
{
class Action;
}

// One row of the switcher: the object shown at a tap tier (0, the strongest, to 4).
class TapTierVariant : public corvane::Object
{
    CORVANE_CLASS(TapTierVariant, corvane::Object)
    int32_t Tier = 0;
    KestrumEngine::GameObject* Target = nullptr;
};

// Shows the object of the tier the player's tap has against the current stage, and follows the
// tap's damage as it settles and the stage as a stage play takes its location.
class TapTierSwitcher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(TapTierSwitcher, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();
    void Refresh();
    void OnLocationAttached(StagePlay*) { Refresh(); }

    System::Collections::Generic::List<TapTierVariant*>* variants = nullptr;
    int32_t currentTier = 0;

private:
    System::Action* refreshHandler = nullptr;
    StagePlayEvent* attachedHandler = nullptr;
};
