#pragma once

#include "Platform/Corvane/String.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
class Transform;
}
namespace System
{
class Action;
}
class KitScrollView;

// Moves its object towards a target position with the kit's spring. The stopping distance is
// relative: on the first frame of a run it takes a small share of the squared distance still to
// go (0.001 of it in world space, 0.00001 in local space, where positions are in pixels); once the
// squared distance left is within it, the object snaps to the target, the spring reports and
// switches itself off.
class KitSpringPosition : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitSpringPosition, KestrumEngine::CorvaneBehaviour)

    static constexpr float kWorldStopShare = 0.001f;
    static constexpr float kLocalStopShare = 0.00001f;

    // The object's spring (added when missing), aimed at the position. A spring that is running
    // keeps its stopping distance; one that was off measures it again on its next frame.
    static KitSpringPosition* Begin(KestrumEngine::GameObject* object, KestrumEngine::Vector3 position, float strength);

    // The spring whose finished report is running; none at other times.
    static inline KitSpringPosition* current = nullptr;

    // Engine messages.
    void Start();
    void Update();

    KestrumEngine::Vector3 target{0.0f, 0.0f, 0.0f};
    float strength = 10.0f;
    bool worldSpace = false;
    bool ignoreTimeScale = false;
    bool updateScrollView = false;
    System::Action* finishedHook = nullptr;
    // Sent callWhenFinished with the spring as its argument, when it is set and the receiver lives.
    KestrumEngine::GameObject* eventReceiver = nullptr;
    corvane::String* callWhenFinished = nullptr;
    float threshold = 0.0f;

private:
    void NotifyFinished();

    KestrumEngine::Transform* m_Transform = nullptr;
    KitScrollView* m_ScrollView = nullptr;
};
