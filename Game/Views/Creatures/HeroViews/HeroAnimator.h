#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

// The animation control a hero model drives on its own game object: states played by name from
// their start on the base layer, the state playing there, a playback speed and one bool parameter.
// The component that animates a hero prefab derives from it.
class HeroAnimator : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(HeroAnimator, KestrumEngine::CorvaneBehaviour)

public:
    virtual void Play(corvane::String* stateName) = 0;
    // Null while no state plays.
    virtual corvane::String* GetCurrentStateName() = 0;
    virtual void SetSpeed(float speed) = 0;
    virtual void SetBool(corvane::String* parameter, bool value) = 0;
};
