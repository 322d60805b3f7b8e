/*
 * Turns pointer, drag, selection and toggle events into runs of the active animation on a legacy
 * animation or an animator. The handlers test `when` and call Run, which works out the direction,
 * picks the target and asks for a report through FinishReached. Start looks for a target when none
 * was set, and Run does nothing without one. The two-way kinds share isActivated, which keeps a
 * repeated event from playing the same way twice.
 */
#include "WidgetKit/Widgets/KitPlayAnimation.h"

#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitActiveAnimation.h"
#include "WidgetKit/Widgets/KitButton.h"
#include "WidgetKit/Widgets/KitPlayTriggers.h"
#include "WidgetKit/Widgets/KitToggle.h"

using corvane::String;
using KestrumEngine::GameObject;

namespace
{
// These must match the method names registered at the end of the file; renaming a method without
// its text still compiles.
constexpr const char* kFinishReachedName = "FinishReached";
constexpr const char* kHandleToggleName = "HandleToggle";

// `both` accepts either state, `on` only true and `off` only false.
bool Matches(KitPlayWhen when, bool state, KitPlayWhen both, KitPlayWhen on, KitPlayWhen off)
{
    return when == both || (when == on && state) || (when == off && !state);
}
}

bool KitPlayAnimation::PointerIsPrimary()
{
    // The mouse buttons after the first have identifiers below -1.
    return UICamera::activePointerId >= -1;
}

// With `onlyIfChanged`, a run the same way as the last recorded one is dropped. Without it
// isActivated is neither read nor written, so one-way kinds can play again and again.
void KitPlayAnimation::Run(bool forward, bool onlyIfChanged)
{
    if (!KitAlive(animationTarget) && !KitAlive(animatorTarget))
        return;
    if (onlyIfChanged)
    {
        if (forward == isActivated)
            return;
        isActivated = forward;
    }
    if (dropSelection && UICamera::get_selectionTarget() == get_gameObject())
        UICamera::SetSelectionTarget(nullptr);
    // Negating the value turns the direction around: Onward (1) with `forward` false becomes -1,
    // Backward, and Backward (-1) becomes 1. Flip is 0 and stays Flip.
    const auto direction = static_cast<KitPlayDirection>(forward ? static_cast<int32_t>(runDirection)
                                                                 : -static_cast<int32_t>(runDirection));
    // The legacy animation wins when both targets are alive.
    KitActiveAnimation* controller =
        KitAlive(animationTarget)
            ? KitActiveAnimation::RunLegacy(animationTarget, clipOrState, direction, whenDisabled, afterFinish)
            : KitActiveAnimation::RunAnimator(animatorTarget, clipOrState, direction, whenDisabled, afterFinish);
    if (controller == nullptr)
        return;
    if (restartOnPlay)
        controller->JumpToStart();
    // One report per run; a legacy receiver alone is reported too.
    if (whenDone->get_Count() > 0 || KitAlive(legacyReceiver))
        EventDelegate::Add(controller->whenDone, EventDelegate::New(this, String::New(kFinishReachedName)), true);
}

void KitPlayAnimation::FinishReached()
{
    // `current` is shared by all components, so a finish that arrives while any of them is running
    // its callbacks is not reported.
    if (current != nullptr)
        return;
    current = this;
    EventDelegate::CallAll(whenDone);
    if (KitAlive(legacyReceiver) && !String::IsNullOrEmpty(legacyMethodName))
        legacyReceiver->SendMessage(legacyMethodName, KestrumEngine::SendMessageOptions::DontRequireReceiver);
    // The receiver hears of one finish only; whenDone is kept for later ones.
    legacyReceiver = nullptr;
    current = nullptr;
}

void KitPlayAnimation::HandleToggle()
{
    KitToggle* toggle = KitToggle::notifying;
    if (!get_enabled() || !KitAlive(toggle))
        return;
    const bool state = toggle->get_value();
    if (Matches(when, state, KitPlayWhen::Toggled, KitPlayWhen::ToggledOn, KitPlayWhen::ToggledOff))
        Run(state, IsTwoWay(when));
}

void KitPlayAnimation::Awake()
{
    if (auto* button = get_gameObject()->GetComponent<KitButton>(); KitAlive(button))
        followsDragHighlight = button->highlightOnDrag;
    // Callable whenDone entries replace the legacy receiver, so a finish is not told both ways.
    if (legacyReceiver != nullptr && EventDelegate::AnyCallable(whenDone))
    {
        legacyReceiver = nullptr;
        legacyMethodName = nullptr;
    }
}

void KitPlayAnimation::Start()
{
    started = true;
    // Searches only when neither target is set, so an animator found among the children cannot
    // displace a chosen animation.
    if (!KitAlive(animationTarget) && !KitAlive(animatorTarget))
        animatorTarget = get_gameObject()->GetComponentInChildren<KestrumEngine::Animator>();
    if (KitAlive(animatorTarget))
    {
        // The active animation advances it by hand.
        if (animatorTarget->get_enabled())
            animatorTarget->set_enabled(false);
        return;
    }
    if (!KitAlive(animationTarget))
        animationTarget = get_gameObject()->GetComponentInChildren<KestrumEngine::Animation>();
    if (KitAlive(animationTarget) && animationTarget->get_enabled())
        animationTarget->set_enabled(false);
}

void KitPlayAnimation::OnEnable()
{
    // Skipped until Start has looked for targets. Later it catches up with the hover state: with
    // Hover and isActivated true, an object that is no longer highlighted plays the way out.
    if (started)
        OnPointerHover(UICamera::IsHighlightTarget(get_gameObject()));
    // Must follow the hover call, which compares with the old isActivated; setting it first could
    // make Run see no change.
    isActivated = KitPlayTriggers::ActivatedOnEnable(when, get_gameObject(), isActivated);
    KitPlayTriggers::FollowToggle(this, kHandleToggleName, true);
}

void KitPlayAnimation::OnDisable()
{
    KitPlayTriggers::FollowToggle(this, kHandleToggleName, false);
}

void KitPlayAnimation::OnPointerHover(bool hovered)
{
    // Hover skips repeats, while HoverOn and HoverOff play on every matching event. HoverOff
    // passes false, so Onward plays backward.
    if (get_enabled() && Matches(when, hovered, KitPlayWhen::Hover, KitPlayWhen::HoverOn, KitPlayWhen::HoverOff))
        Run(hovered, IsTwoWay(when));
}

void KitPlayAnimation::OnPointerPress(bool pressed)
{
    if (get_enabled() && PointerIsPrimary() &&
        Matches(when, pressed, KitPlayWhen::Press, KitPlayWhen::PressOn, KitPlayWhen::PressOff))
        Run(pressed, IsTwoWay(when));
}

void KitPlayAnimation::OnPointerClick()
{
    // A click has no opposite event, so `forward` is fixed at true and isActivated is left alone.
    if (get_enabled() && PointerIsPrimary() && when == KitPlayWhen::Click)
        Run(true, false);
}

void KitPlayAnimation::OnPointerDoubleClick()
{
    if (get_enabled() && PointerIsPrimary() && when == KitPlayWhen::DoubleClick)
        Run(true, false);
}

void KitPlayAnimation::OnSelectionChange(bool selected)
{
    if (get_enabled() && Matches(when, selected, KitPlayWhen::Select, KitPlayWhen::SelectOn, KitPlayWhen::SelectOff))
        Run(selected, IsTwoWay(when));
}

// Dragging this object back over itself plays the way in again. Drags of other objects count only
// for Press, on a button that highlights on drag.
void KitPlayAnimation::OnDragOver(GameObject*)
{
    if (!get_enabled() || !IsTwoWay(when))
        return;
    PointerState* pointer = UICamera::activePointer;
    if ((pointer != nullptr && pointer->dragTarget == get_gameObject()) ||
        (followsDragHighlight && when == KitPlayWhen::Press))
        Run(true, true);
}

void KitPlayAnimation::OnDragOut(GameObject*)
{
    // Leaving is not played while the pointer still hovers this object, and Run drops it unless
    // isActivated is true.
    if (get_enabled() && IsTwoWay(when) && UICamera::hoverTarget != get_gameObject())
        Run(false, true);
}

void KitPlayAnimation::OnDropHere(GameObject*)
{
    if (!get_enabled() || when != KitPlayWhen::Press)
        return;
    PointerState* pointer = UICamera::activePointer;
    // Something else was dropped here, so the way in that OnDragOver may have played is undone.
    if (pointer == nullptr || pointer->dragTarget != get_gameObject())
        Run(false, true);
}

// Both Run overloads are registered under one name; the casts choose which overload's address is
// taken.
CORVANE_DEFINE_CLASS(
    KitPlayAnimation, WidgetKitAssembly, "", "KitPlayAnimation", corvane::kClassPublic,
    CORVANE_FIELD(animationTarget, corvane::kFieldPublic), CORVANE_FIELD(animatorTarget, corvane::kFieldPublic),
    CORVANE_FIELD(clipOrState, corvane::kFieldPublic), CORVANE_FIELD(when, corvane::kFieldPublic),
    CORVANE_FIELD(runDirection, corvane::kFieldPublic), CORVANE_FIELD(restartOnPlay, corvane::kFieldPublic),
    CORVANE_FIELD(dropSelection, corvane::kFieldPublic), CORVANE_FIELD(whenDisabled, corvane::kFieldPublic),
    CORVANE_FIELD(afterFinish, corvane::kFieldPublic), CORVANE_FIELD(whenDone, corvane::kFieldPublic),
    CORVANE_FIELD(legacyReceiver, corvane::kFieldPublic), CORVANE_FIELD(legacyMethodName, corvane::kFieldPublic),
    CORVANE_FIELD(started, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(isActivated, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(followsDragHighlight, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(FinishReached), CORVANE_METHOD(HandleToggle),
    CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerDoubleClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnDragOver, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragOut, corvane::kMethodPrivate), CORVANE_METHOD(OnDropHere, corvane::kMethodPrivate),
    CORVANE_METHOD_NAMED("Run", static_cast<void (KitPlayAnimation::*)(bool)>(&KitPlayAnimation::Run)),
    CORVANE_METHOD_NAMED("Run", static_cast<void (KitPlayAnimation::*)(bool, bool)>(&KitPlayAnimation::Run)))
