#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitTweenPosition;
class KitTweenRotation;
namespace KestrumEngine
{
class Animation;
class AnimationClip;
class AnimationEvent;
class Animator;
}
namespace System
{
class Action;
}

// Called by the clip's event cue (while the clip runs forwards).
class ClipEventHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(ClipEventHandler, System::MulticastDelegate)
    void Invoke();
};

// Called when the clip ends or the pose is back.
class ClipEndHandler : public System::MulticastDelegate
{
    CORVANE_CLASS(ClipEndHandler, System::MulticastDelegate)
    void Invoke();
};

// Plays one clip on the object's legacy animation under a fixed name, fast forwards, and can then
// play it backwards with a speed that ramps up to a limit, wrapping at the start so that it keeps
// rewinding. It also tweens two attached objects (one turned, one moved) home to the zero pose and
// back to a remembered pose, and blends additive clips on top.
class ReversibleClipPlayer : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ReversibleClipPlayer, KestrumEngine::CorvaneBehaviour)

public:
    void Setup(KestrumEngine::AnimationClip* clip, ClipEndHandler* endCallback, ClipEventHandler* eventCallback);
    void SetClipSpeed(float speed);
    // Tweens the attached objects home and remembers the pose to return to; asked before Setup,
    // it runs (towards zero) right after it.
    void MoveHome(KestrumEngine::Vector3 position, KestrumEngine::Vector3 rotation);
    // Plays backwards, reaching the speed limit after the seconds (at least 0.1).
    void StartRewind(float seconds);
    void Update();
    // The end of one move home; the last one stops the clip and starts the return (or reports the
    // end when the pose is already the one to return to).
    void OnReturnStep();
    void OnClipEventCue(KestrumEngine::AnimationEvent* cue);
    void OnClipEndCue(KestrumEngine::AnimationEvent* cue);
    void TriggerDefault();
    void SetTrigger(corvane::String* name);
    // Adds the clip under its own name when it is not there and fades it in additively.
    void BlendAdditive(KestrumEngine::AnimationClip* clip);
    // What the position tween calls at the end of a move home.
    static void NoOp() {}

    static constexpr char kClipName[] = "Reversible";
    static constexpr float kForwardSpeed = 4.0f;
    static constexpr float kRewindSpeedLimit = -20.0f;
    static constexpr float kShortestRewind = 0.1f;
    static constexpr float kBlendFade = 0.3f;

    KitTweenRotation* rotationTween = nullptr;
    KitTweenPosition* positionTween = nullptr;
    KestrumEngine::Animator* animator = nullptr;
    bool ready = false;
    bool moveRequested = false;
    int32_t pendingSteps = 0;
    KestrumEngine::Vector3 returnRotation;
    KestrumEngine::Vector3 returnPosition;
    ClipEventHandler* onClipEvent = nullptr;
    ClipEndHandler* onClipEnd = nullptr;
    bool rewinding = false;
    float rewindSpeed = 0.0f;
    float rewindAcceleration = 0.0f;

private:
    KestrumEngine::Animation* ClipAnimation();
    // The rotated object's local Euler angles, each above 180 taken as its value less 360.
    KestrumEngine::Vector3 NormalisedEuler();
    void StartTweens(KestrumEngine::Vector3 rotationTo, KestrumEngine::Vector3 positionTo);
    static System::Action* NoOpCallback();
};
