#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}
namespace System
{
class Action;
}

// Moves its object towards a target position with a spring; within 0.01 of it, snaps there,
// switches itself off and reports once.
class KitSpringPosition : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitSpringPosition, KestrumEngine::CorvaneBehaviour)

    // The object's spring (added when missing), aimed at the local position.
    static KitSpringPosition* Begin(KestrumEngine::GameObject* object, KestrumEngine::Vector3 position, float strength);

    // Engine messages.
    void Update();

    KestrumEngine::Vector3 target{0.0f, 0.0f, 0.0f};
    float strength = 10.0f;
    System::Action* finishedHook = nullptr;
    bool ignoreTimeScale = true;
    bool worldSpace = false;
    bool updateScrollView = false;
};
