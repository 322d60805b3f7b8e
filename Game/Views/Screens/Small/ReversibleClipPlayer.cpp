/*
 * Drives one legacy animation clip forwards or in an endless rewind, along with two tweens that
 * take attached objects to the zero pose and on to a remembered one. Setup has to come first, as
 * it adds the clip that the speed calls look up, and a move asked for earlier is only flagged.
 * MoveHome raises pendingSteps and OnReturnStep lowers it, acting when it reaches zero.
 * StartRewind sets a flag that makes Update change the speed each frame and that also silences
 * OnReturnStep and the event cue until Setup clears it.
 */
#include "Game/Views/Screens/Small/ReversibleClipPlayer.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/AnimationClip.h"
#include "ScriptAPI/Animation/AnimationEvent.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Services/Time.h"
#include "WidgetKit/Tweens/KitTweenPosition.h"
#include "WidgetKit/Tweens/KitTweenRotation.h"

#include <algorithm>
#include <limits>

using KestrumEngine::Animation;
using KestrumEngine::AnimationState;
using KestrumEngine::Object;
using KestrumEngine::Vector3;

namespace
{
// The same string names the added clip, finds its state and serves as the default animator
// trigger, so changing it affects all three.
corvane::String* ClipName()
{
    static corvane::String* const name = corvane::String::New(ReversibleClipPlayer::kClipName);
    return name;
}

constexpr int32_t kAdditiveBlend = 1;
}

void ClipEventHandler::Invoke()
{
    MulticastDelegate::InvokeInto(nullptr, nullptr);
}

void ClipEndHandler::Invoke()
{
    MulticastDelegate::InvokeInto(nullptr, nullptr);
}

// The component is looked up on every call, and callers use the result without a test, so the
// object must carry an Animation.
Animation* ReversibleClipPlayer::ClipAnimation()
{
    return get_gameObject()->GetComponent<Animation>();
}

System::Action* ReversibleClipPlayer::NoOpCallback()
{
    // The target is null because NoOp is static, which lets all players share one delegate. The
    // method is found by its name and argument count, so renaming it means changing this string
    // too.
    static System::Action* const callback = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), nullptr, *corvane::ClassOf<ReversibleClipPlayer>().FindMethod("NoOp", 0)));
    return callback;
}

void ReversibleClipPlayer::Setup(KestrumEngine::AnimationClip* clip, ClipEndHandler* endCallback,
                                 ClipEventHandler* eventCallback)
{
    onClipEvent = eventCallback;
    onClipEnd = endCallback;
    Animation* animation = ClipAnimation();
    animation->AddClip(clip, ClipName(), std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(),
                       false);
    // This has to follow AddClip: the speed is set on the state found by name, and without a state
    // the call does nothing.
    SetClipSpeed(kForwardSpeed);
    animation->Play(ClipName());
    ready = true;
    rewinding = false;
    // The ready flag is already set here; otherwise MoveHome would only record the request again.
    // However many calls came before Setup, they lead to one move, and the poses they passed were
    // not kept.
    if (moveRequested)
    {
        MoveHome(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
        moveRequested = false;
    }
}

void ReversibleClipPlayer::SetClipSpeed(float speed)
{
    AnimationState* state = ClipAnimation()->GetState(ClipName());
    if (state != nullptr)
        state->set_speed(speed);
}

Vector3 ReversibleClipPlayer::NormalisedEuler()
{
    Vector3 euler = rotationTween->get_transform()->get_localRotation().get_eulerDegrees();
    for (float* angle : {&euler.x, &euler.y, &euler.z})
    {
        // An angle of 350 becomes -10, so a tween to zero turns 10 degrees instead of 350. Exactly
        // 180 stays as it is.
        if (*angle > 180.0f)
            *angle -= 360.0f;
    }
    return euler;
}

void ReversibleClipPlayer::StartTweens(Vector3 rotationTo, Vector3 positionTo)
{
    // Both tweens start from the present pose, so a move begun in the middle of another does not
    // jump. Their progress is set back to zero because the same two tween objects serve the way
    // home and the way back.
    rotationTween->startValue = NormalisedEuler();
    rotationTween->endValue = rotationTo;
    rotationTween->set_progress(0.0f);
    rotationTween->set_enabled(true);
    positionTween->startValue = positionTween->get_transform()->get_localPosition();
    positionTween->endValue = positionTo;
    positionTween->set_progress(0.0f);
    positionTween->set_enabled(true);
}

void ReversibleClipPlayer::MoveHome(Vector3 position, Vector3 rotation)
{
    if (!ready)
    {
        moveRequested = true;
        return;
    }
    returnPosition = position;
    returnRotation = rotation;
    // Each move adds a step that OnReturnStep must count off. After two calls the counter is 2, so
    // the first report only lowers it to 1 and the second one acts.
    pendingSteps += 1;
    SetClipSpeed(kForwardSpeed);
    StartTweens(Vector3(0.0f, 0.0f, 0.0f), Vector3(0.0f, 0.0f, 0.0f));
    // The empty callback takes the place of OnReturnStep, which an earlier return may have set on
    // this tween.
    positionTween->SetFinishedCallback(NoOpCallback());
}

void ReversibleClipPlayer::StartRewind(float seconds)
{
    rewinding = true;
    rewindSpeed = 0.0f;
    // The limit is negative, so the acceleration is too: 2 seconds give -20 / 2 = -10 per second,
    // and 0 seconds count as 0.1 and give -200. The lower bound also prevents a division by zero.
    rewindAcceleration = kRewindSpeedLimit / std::max(seconds, kShortestRewind);
    SetClipSpeed(0.0f);
}

void ReversibleClipPlayer::Update()
{
    if (!rewinding)
        return;
    // Speeds here run from 0 down to -20, so "greater" means the limit is not reached yet, and max
    // stops the overshoot: -19.5 with a step of -1 gives -20, not -20.5. Once there, the speed is
    // no longer written.
    if (rewindSpeed > kRewindSpeedLimit)
    {
        rewindSpeed =
            std::max(rewindSpeed + rewindAcceleration * KestrumEngine::Time::get_deltaTime(), kRewindSpeedLimit);
        SetClipSpeed(rewindSpeed);
    }
    AnimationState* state = ClipAnimation()->GetState(ClipName());
    // This runs on every rewinding frame, also after the limit is reached, because the clip can
    // arrive at its start again and again.
    if (state != nullptr && state->get_time() <= 0.0f)
        state->set_normalizedTime(1.0f);
}

void ReversibleClipPlayer::OnReturnStep()
{
    // A report during a rewind is dropped without lowering the counter. The test for zero keeps
    // the counter from going negative.
    if (rewinding || pendingSteps == 0)
        return;
    pendingSteps -= 1;
    if (pendingSteps != 0)
        return;
    SetClipSpeed(0.0f);
    // After a move home both end values are zero. If the remembered pose is zero as well, as for a
    // move replayed by Setup, there is nothing to return to and the end is reported at once. With
    // a remembered position of (1,0,0) the tweens start towards it instead.
    if (rotationTween->endValue == returnRotation && positionTween->endValue == returnPosition)
    {
        if (onClipEnd != nullptr)
            onClipEnd->Invoke();
        return;
    }
    StartTweens(returnRotation, returnPosition);
    positionTween->SetFinishedCallback(static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                       *corvane::ClassOf<ReversibleClipPlayer>().FindMethod("OnReturnStep", 0))));
}

void ReversibleClipPlayer::OnClipEventCue(KestrumEngine::AnimationEvent* cue)
{
    (void)cue;
    // A rewind passes the cue's point in the clip again, even repeatedly as it wraps, so the event
    // is reported only outside a rewind.
    if (!rewinding && onClipEvent != nullptr)
        onClipEvent->Invoke();
}

void ReversibleClipPlayer::OnClipEndCue(KestrumEngine::AnimationEvent* cue)
{
    (void)cue;
    // Unlike the event cue, this one is passed on during a rewind too.
    if (onClipEnd != nullptr)
        onClipEnd->Invoke();
}

void ReversibleClipPlayer::TriggerDefault()
{
    SetTrigger(ClipName());
}

void ReversibleClipPlayer::SetTrigger(corvane::String* name)
{
    // Without a live animator the trigger is silently dropped.
    if (Object::op_Implicit(animator))
        animator->SetTrigger(name);
}

void ReversibleClipPlayer::BlendAdditive(KestrumEngine::AnimationClip* clip)
{
    Animation* animation = ClipAnimation();
    corvane::String* name = clip->get_name();
    // A state that already exists is reused, so blending the same clip again does not add it
    // twice.
    if (animation->GetState(name) == nullptr)
        animation->AddClip(clip, name, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), false);
    animation->Blend(name, 1.0f, kBlendFade);
    // The state is fetched again because AddClip may have created it just above.
    if (AnimationState* state = animation->GetState(name))
        state->set_blendMode(kAdditiveBlend);
}

CORVANE_DEFINE_CLASS(ClipEventHandler, GameAssembly, "", "ClipEventHandler",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(ClipEndHandler, GameAssembly, "", "ClipEndHandler", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(
    ReversibleClipPlayer, GameAssembly, "", "ReversibleClipPlayer", corvane::kClassPublic,
    CORVANE_FIELD(rotationTween, corvane::kFieldPublic), CORVANE_FIELD(positionTween, corvane::kFieldPublic),
    CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(ready, corvane::kFieldPrivate),
    CORVANE_FIELD(moveRequested, corvane::kFieldPrivate), CORVANE_FIELD(pendingSteps, corvane::kFieldPrivate),
    CORVANE_FIELD(returnRotation, corvane::kFieldPrivate), CORVANE_FIELD(returnPosition, corvane::kFieldPrivate),
    CORVANE_FIELD(onClipEvent, corvane::kFieldPrivate), CORVANE_FIELD(onClipEnd, corvane::kFieldPrivate),
    CORVANE_FIELD(rewinding, corvane::kFieldPrivate), CORVANE_FIELD(rewindSpeed, corvane::kFieldPrivate),
    CORVANE_FIELD(rewindAcceleration, corvane::kFieldPrivate), CORVANE_METHOD(Setup), CORVANE_METHOD(SetClipSpeed),
    CORVANE_METHOD(MoveHome), CORVANE_METHOD(StartRewind), CORVANE_METHOD(Update), CORVANE_METHOD(OnReturnStep),
    CORVANE_METHOD(OnClipEventCue), CORVANE_METHOD(OnClipEndCue), CORVANE_METHOD(TriggerDefault),
    CORVANE_METHOD(SetTrigger), CORVANE_METHOD(BlendAdditive), CORVANE_METHOD(NoOp))
