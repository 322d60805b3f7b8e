#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class Animator;
class Transform;
}

// Decides whether a location's wave may start now. The base is always ready; a scene puts a
// condition of its own kind there to hold the wave back.
class WaveCondition : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(WaveCondition, KestrumEngine::CorvaneBehaviour)

public:
    virtual bool IsReady();
};

// A wave of enemies a location can start after a number of loops: the animator state it plays and
// the anchors its enemies stand at.
class LocationWave : public corvane::Object
{
    CORVANE_CLASS(LocationWave, corvane::Object)

public:
    // Every field set, the animator alive and holding the state on its first layer.
    bool IsValid(KestrumEngine::Animator* locationAnimator);
    // False once the condition is gone.
    bool IsReady();

    int32_t afterLoops = 0;
    corvane::String* stateName = nullptr;
    corvane::Array<KestrumEngine::Transform*>* anchors = nullptr;
    WaveCondition* condition = nullptr;
};
