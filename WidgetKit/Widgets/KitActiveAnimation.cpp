/*
 * Runs a clip or animator state by moving its time from update to update and working out when it
 * has reached the end for its direction. The static starters check the object, find or add its
 * controller, store the target and finish policy, and hand over to RunClip, which sets the
 * direction and enables the component. Update then steps the time until nothing is left to run and
 * passes control to Finish, which disables the component, notifies and may hide the object. The
 * steps share lastDirection: 1 is forwards, -1 backwards and 0 its value before a first run.
 */
#include "WidgetKit/Widgets/KitActiveAnimation.h"

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Animation/AnimatorInfo.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Math/Mathf.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/UnscaledClock.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitPanel.h"
#include "WidgetKit/WidgetKitAssembly.h"

#include <cmath>

using corvane::String;
using KestrumEngine::Animation;
using KestrumEngine::AnimationState;
using KestrumEngine::Animator;
using KestrumEngine::GameObject;

namespace
{
constexpr int32_t kBaseLayer = 0;

// Calls the operation on every state of the animation, in the component's order.
template<class Operation>
void ForEachState(Animation* animation, Operation operation)
{
    // The count is read once, before the loop, so an operation must not add or remove states.
    const int32_t count = animation->GetStateCount();
    for (int32_t i = 0; i < count; ++i)
        if (AnimationState* state = animation->GetStateAtIndex(i); state != nullptr)
            operation(state);
}

bool IsEmptyName(String* name)
{
    return String::IsNullOrEmpty(name);
}
}

float KitActiveAnimation::get_playbackPosition()
{
    if (!KitAlive(stateAnimator))
        return 0.0f;
    // Saturating makes a time of 1.03, just past the end, read as exactly 1. get_isRunning relies
    // on this, since it compares with 0 and 1 for equality.
    return KestrumEngine::Mathf::Saturate(stateAnimator->GetCurrentAnimatorStateInfo(kBaseLayer).get_normalizedTime());
}

bool KitActiveAnimation::get_isRunning()
{
    if (!KitAlive(legacyAnimation))
    {
        if (!KitAlive(stateAnimator))
            return false;
        const float position = get_playbackPosition();
        return lastDirection == -1 ? position != 0.0f : position != 1.0f;
    }
    bool running = false;
    ForEachState(legacyAnimation, [&](AnimationState* state) {
        // The loop cannot be left early from here, so once a running state is found the rest are
        // passed over.
        if (running || !legacyAnimation->IsPlaying(state->get_name()))
            return;
        // A playing state runs until it reaches the end for its direction: with a length of 2,
        // time 1.5 still runs forwards and time 2 does not. With direction 0 there is no end to
        // test, so playing is enough.
        if (lastDirection == 1)
            running = state->get_time() < state->get_length();
        else if (lastDirection == -1)
            running = state->get_time() > 0.0f;
        else
            running = true;
    });
    return running;
}

void KitActiveAnimation::JumpToEnd()
{
    if (KitAlive(legacyAnimation))
    {
        ForEachState(legacyAnimation, [&](AnimationState* state) {
            if (lastDirection == 1)
                state->set_time(state->get_length());
            else if (lastDirection == -1)
                state->set_time(0.0f);
        });
        legacyAnimation->Sample();
        return;
    }
    if (KitAlive(stateAnimator))
        stateAnimator->Play(Animator::StringToHash(stateName), kBaseLayer, lastDirection == 1 ? 1.0f : 0.0f);
}

void KitActiveAnimation::JumpToStart()
{
    if (KitAlive(legacyAnimation))
    {
        ForEachState(legacyAnimation, [&](AnimationState* state) {
            if (lastDirection == 1)
                state->set_time(0.0f);
            else if (lastDirection == -1)
                state->set_time(state->get_length());
        });
        return;
    }
    if (KitAlive(stateAnimator))
        stateAnimator->Play(Animator::StringToHash(stateName), kBaseLayer, lastDirection == -1 ? 1.0f : 0.0f);
}

void KitActiveAnimation::RunClip(String* clipName, KitPlayDirection direction)
{
    int32_t towards = static_cast<int32_t>(direction);
    // Flip reverses the last run. A new controller has lastDirection 0, so its first Flip goes
    // forwards.
    if (direction == KitPlayDirection::Flip)
        towards = lastDirection == 1 ? -1 : 1;
    if (!KitAlive(legacyAnimation))
    {
        if (!KitAlive(stateAnimator))
            return;
        String* name = clipName != nullptr ? clipName : String::Empty();
        // The same state is already running, so only the direction turns and it goes on from where
        // it is. Playing it again would jump to one of its ends.
        if (get_enabled() && get_isRunning() && String::op_Equality(stateName, name))
        {
            lastDirection = towards;
            return;
        }
        set_enabled(true);
        notifyPending = true;
        lastDirection = towards;
        stateName = name;
        stateAnimator->Play(Animator::StringToHash(name), kBaseLayer, towards == 1 ? 0.0f : 1.0f);
        return;
    }
    set_enabled(true);
    // This component advances the animation by hand.
    legacyAnimation->set_enabled(false);
    // Without a name, a clip that already plays is kept, and Play is called only when nothing
    // does.
    if (IsEmptyName(clipName))
    {
        if (!legacyAnimation->get_isPlaying())
            legacyAnimation->Play(0);
    }
    else if (!legacyAnimation->IsPlaying(clipName))
        legacyAnimation->Play(clipName);
    ForEachState(legacyAnimation, [&](AnimationState* state) {
        if (!IsEmptyName(clipName) && !String::op_Equality(state->get_name(), clipName))
            return;
        // The old sign is dropped first, so the result depends only on the new direction: a speed
        // of -1.5 becomes 1.5 forwards and stays -1.5 backwards.
        state->set_speed(std::fabs(state->get_speed()) * static_cast<float>(towards));
        // A state resting at the wrong end is moved to the other one, or it would finish at once.
        // One stopped midway, say at 0.7 of 2 seconds, keeps its time, so a reversal carries on
        // from there.
        if (towards == -1 && state->get_time() == 0.0f)
            state->set_time(state->get_length());
        else if (towards == 1 && state->get_time() == state->get_length())
            state->set_time(0.0f);
    });
    lastDirection = towards;
    notifyPending = true;
    legacyAnimation->Sample();
}

bool KitActiveAnimation::MayRunOn(GameObject* object, KitDisabledPolicy disabledPolicy)
{
    if (ZindleTools::GetActive(object))
        return true;
    // PlayAnyway is refused here as well, which is why RunAnimator tests for it before calling.
    if (disabledPolicy != KitDisabledPolicy::ActivateAndPlay)
        return false;
    ZindleTools::SetTreeActive(object, true);
    corvane::Array<KestrumEngine::Component*>* panels =
        object->GetComponentsInChildren(KestrumEngine::TypeOf<KitPanel>());
    for (int32_t i = 0; panels != nullptr && i < panels->get_Length(); ++i)
        if (auto* panel = static_cast<KitPanel*>((*panels)[i]); KitAlive(panel))
            panel->ForceUpdateNow();
    return true;
}

KitActiveAnimation* KitActiveAnimation::ControllerOn(GameObject* object)
{
    KitActiveAnimation* controller = object->GetComponent<KitActiveAnimation>();
    if (!KitAlive(controller))
        controller = object->AddComponent<KitActiveAnimation>();
    return controller;
}

void KitActiveAnimation::AfterRunStarted()
{
    // Shows the first pose without waiting for Update. The animator gets a step of zero, so its
    // time does not move.
    if (KitAlive(legacyAnimation))
        legacyAnimation->Sample();
    else if (KitAlive(stateAnimator))
        stateAnimator->Update(0.0f);
}

KitActiveAnimation* KitActiveAnimation::RunLegacy(Animation* animation, String* clipName, KitPlayDirection direction,
                                                  KitDisabledPolicy disabledPolicy, KitFinishPolicy finishPolicy)
{
    if (!KitAlive(animation))
        return nullptr;
    GameObject* object = animation->get_gameObject();
    // This comes before ControllerOn, so a refused object gets no component.
    if (!MayRunOn(object, disabledPolicy))
        return nullptr;
    KitActiveAnimation* controller = ControllerOn(object);
    // The target must be stored before RunClip, which chooses its path by it. Old callbacks are
    // cleared, so a caller adds its own to the returned controller.
    controller->legacyAnimation = animation;
    controller->hideWhen = static_cast<int32_t>(finishPolicy);
    controller->whenDone->Clear();
    controller->RunClip(clipName, direction);
    controller->AfterRunStarted();
    return controller;
}

KitActiveAnimation* KitActiveAnimation::RunAnimator(Animator* animator, String* stateName, KitPlayDirection direction,
                                                    KitDisabledPolicy disabledPolicy, KitFinishPolicy finishPolicy)
{
    if (!KitAlive(animator))
        return nullptr;
    GameObject* object = animator->get_gameObject();
    // PlayAnyway skips the check, so an inactive object is not activated and still gets its
    // controller.
    if (disabledPolicy != KitDisabledPolicy::PlayAnyway && !MayRunOn(object, disabledPolicy))
        return nullptr;
    KitActiveAnimation* controller = ControllerOn(object);
    controller->stateAnimator = animator;
    controller->hideWhen = static_cast<int32_t>(finishPolicy);
    controller->whenDone->Clear();
    controller->RunClip(stateName, direction);
    controller->AfterRunStarted();
    return controller;
}

void KitActiveAnimation::Start()
{
    // When the callbacks can be called, the legacy receiver is dropped so that the end is not
    // reported both ways.
    if (KitAlive(legacyReceiver) && EventDelegate::AnyCallable(whenDone))
    {
        legacyReceiver = nullptr;
        legacyMethodName = nullptr;
    }
}

void KitActiveAnimation::Update()
{
    const float delta = UnscaledClock::get_DeltaTime();
    if (delta == 0.0f)
        return;
    if (KitAlive(stateAnimator))
    {
        stateAnimator->Update(lastDirection == -1 ? -delta : delta);
        if (get_isRunning())
            return;
        stateAnimator->set_enabled(false);
        Finish();
        return;
    }
    if (KitAlive(legacyAnimation))
    {
        bool running = false;
        ForEachState(legacyAnimation, [&](AnimationState* state) {
            if (!legacyAnimation->IsPlaying(state->get_name()))
                return;
            // Each playing state stops exactly at its end. At speed -1 and delta 0.05, a time of
            // 0.03 becomes -0.02, is set to 0 and no longer keeps the run going.
            const float movement = state->get_speed() * delta;
            float time = state->get_time() + movement;
            if (movement < 0.0f)
            {
                if (time > 0.0f)
                    running = true;
                else
                    time = 0.0f;
            }
            else if (time < state->get_length())
                running = true;
            else
                time = state->get_length();
            state->set_time(time);
        });
        // Sampled before Finish, so the callbacks find the object in its last pose.
        legacyAnimation->Sample();
        if (running)
            return;
        Finish();
        return;
    }
    set_enabled(false);
}

void KitActiveAnimation::Finish()
{
    // Disabling comes before the callbacks. If one of them starts a new run on this component,
    // RunClip enables it again, and that must not be undone here.
    set_enabled(false);
    if (notifyPending)
    {
        // Cleared first for the same reason: a new run started by a callback sets it again.
        notifyPending = false;
        // While another controller is notifying, current is taken and this one's callbacks are
        // skipped. As notifyPending is already cleared, they are not called later for this run.
        if (current == nullptr)
        {
            current = this;
            EventDelegate::CallAll(whenDone);
            if (KitAlive(legacyReceiver) && !String::IsNullOrEmpty(legacyMethodName))
                legacyReceiver->SendMessage(legacyMethodName, KestrumEngine::SendMessageOptions::DontRequireReceiver);
            current = nullptr;
        }
    }
    // Tested after the callbacks, so if one of them started a new run, the values it set are the
    // ones compared. A hideWhen of 0 leaves the object active.
    if (hideWhen != 0 && hideWhen == lastDirection)
        ZindleTools::SetTreeActive(get_gameObject(), false);
}

// The registrations below name the members directly, so renaming one means changing it here too.
// RunLegacy is overloaded, so a cast has to pick the function for each of its entries.
CORVANE_DEFINE_ENUM(KitPlayWhen, WidgetKitAssembly, "", "KitPlayWhen", corvane::kClassPublic, CORVANE_ENUM_VALUE(Click),
                    CORVANE_ENUM_VALUE(Hover), CORVANE_ENUM_VALUE(Press), CORVANE_ENUM_VALUE(HoverOn),
                    CORVANE_ENUM_VALUE(HoverOff), CORVANE_ENUM_VALUE(PressOn), CORVANE_ENUM_VALUE(PressOff),
                    CORVANE_ENUM_VALUE(Toggled), CORVANE_ENUM_VALUE(ToggledOn), CORVANE_ENUM_VALUE(ToggledOff),
                    CORVANE_ENUM_VALUE(DoubleClick), CORVANE_ENUM_VALUE(Select), CORVANE_ENUM_VALUE(SelectOn),
                    CORVANE_ENUM_VALUE(SelectOff))
CORVANE_DEFINE_ENUM(KitPlayDirection, WidgetKitAssembly, "", "KitPlayDirection", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Backward), CORVANE_ENUM_VALUE(Flip), CORVANE_ENUM_VALUE(Onward))
CORVANE_DEFINE_ENUM(KitDisabledPolicy, WidgetKitAssembly, "", "KitDisabledPolicy", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(Skip), CORVANE_ENUM_VALUE(ActivateAndPlay), CORVANE_ENUM_VALUE(PlayAnyway))
CORVANE_DEFINE_ENUM(KitFinishPolicy, WidgetKitAssembly, "", "KitFinishPolicy", corvane::kClassPublic,
                    CORVANE_ENUM_VALUE(HideAfterBackward), CORVANE_ENUM_VALUE(StayActive),
                    CORVANE_ENUM_VALUE(HideAfterOnward))
CORVANE_DEFINE_CLASS(
    KitActiveAnimation, WidgetKitAssembly, "", "KitActiveAnimation", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Internal/Active Animation")),
    CORVANE_FIELD(whenDone, corvane::kFieldPublic), CORVANE_FIELD(legacyReceiver, corvane::kFieldPublic),
    CORVANE_FIELD(legacyMethodName, corvane::kFieldPublic), CORVANE_FIELD(legacyAnimation, corvane::kFieldPublic),
    CORVANE_FIELD(lastDirection, corvane::kFieldPublic), CORVANE_FIELD(hideWhen, corvane::kFieldPublic),
    CORVANE_FIELD(notifyPending, corvane::kFieldPublic), CORVANE_FIELD(stateAnimator, corvane::kFieldPublic),
    CORVANE_FIELD(stateName, corvane::kFieldPublic), CORVANE_STATIC_FIELD(current, corvane::kFieldPublic),
    CORVANE_METHOD(RunClip), CORVANE_METHOD(JumpToEnd), CORVANE_METHOD(JumpToStart),
    CORVANE_METHOD(Start, corvane::kMethodPrivate), CORVANE_METHOD(Update, corvane::kMethodPrivate),
    CORVANE_METHOD(RunAnimator),
    CORVANE_METHOD_NAMED(
        "RunLegacy",
        static_cast<KitActiveAnimation* (*)(KestrumEngine::Animation*, corvane::String*, KitPlayDirection,
                                            KitDisabledPolicy, KitFinishPolicy)>(&KitActiveAnimation::RunLegacy)),
    CORVANE_METHOD_NAMED("RunLegacy",
                         static_cast<KitActiveAnimation* (*)(KestrumEngine::Animation*, corvane::String*,
                                                             KitPlayDirection)>(&KitActiveAnimation::RunLegacy)),
    CORVANE_METHOD_NAMED("RunLegacy", static_cast<KitActiveAnimation* (*)(KestrumEngine::Animation*, KitPlayDirection)>(
                                          &KitActiveAnimation::RunLegacy)),
    CORVANE_METHOD(get_isRunning), CORVANE_METHOD(get_playbackPosition))
