#pragma once

#include "ScriptAPI/Math/Vector3.h"

namespace System
{
class Action;
}
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// Moves a game object in world space, on the game clock, to a point or to where a transform is
// now, and runs a completion action once when it arrives. A new move replaces the object's
// earlier one, whose completion then never runs.
struct MoveTween
{
    static constexpr float kDefaultSeconds = 0.5f;

    static void To(KestrumEngine::GameObject* object, KestrumEngine::Vector3 point, System::Action* completion);
    static void To(KestrumEngine::GameObject* object, KestrumEngine::Transform* target, System::Action* completion);
    // The object's move stops where it is, without its completion.
    static void Stop(KestrumEngine::GameObject* object);
};
