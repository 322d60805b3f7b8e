/*
 * Turns pointer, drag, selection and toggle events into runs of a group of tweens. Run collects
 * the tweens, starts those whose groupId matches and counts them in runningCount; each finished
 * tween calls FinishReached, which counts down and reports at zero. Update separately watches the
 * same foundTweens array and hides the target once they have stopped, if afterFinish asks for it.
 * isActivated marks a way in that OnDragOut may still have to undo.
 */
#include "WidgetKit/Widgets/KitPlayTween.h"

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Input/PointerState.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Tweens/KitTweener.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitPlayTriggers.h"
#include "WidgetKit/Widgets/KitToggle.h"

using corvane::String;
using KestrumEngine::GameObject;

namespace
{
// Both texts must match the method names registered at the end of the file, as the handlers are
// made from them.
constexpr const char* kTweenFinishedName = "FinishReached";
constexpr const char* kTweenToggleName = "HandleToggle";
}

void KitPlayTween::Run(bool forward)
{
    // The count starts afresh with every run, even one that returns early below.
    runningCount = 0;
    GameObject* target = KitAlive(targetObject) ? targetObject : get_gameObject();
    if (!ZindleTools::GetActive(target))
    {
        if (whenDisabled != KitDisabledPolicy::ActivateAndPlay)
            return;
        ZindleTools::SetTreeActive(target, true);
    }
    // This holds tweens of every group; the loop here and the one in Update each filter by
    // groupId.
    foundTweens = searchChildren ? target->GetComponentsInChildren<KitTweener>() : target->GetComponents<KitTweener>();
    if (foundTweens == nullptr || foundTweens->get_Length() == 0)
    {
        // With no tweens there is no finish to wait for, so the target is hidden at once,
        // whichever direction afterFinish names.
        if (afterFinish != KitFinishPolicy::StayActive)
            ZindleTools::SetTreeActive(target, false);
        return;
    }
    // Backward swaps the two ways: a hover out, with `forward` false, then plays forward. Flip
    // ignores `forward` altogether.
    if (runDirection == KitPlayDirection::Backward)
        forward = !forward;
    bool first = true;
    for (int32_t i = 0; i < foundTweens->get_Length(); ++i)
    {
        KitTweener* tween = (*foundTweens)[i];
        if (!KitAlive(tween) || tween->groupId != groupId)
            continue;
        if (first && !ZindleTools::GetActive(target))
            ZindleTools::SetTreeActive(target, true);
        first = false;
        // Only tweens that pass the filter are counted. With groupId 0 and tweens in groups 0, 0
        // and 1 the count ends at 2, so the second finish brings it to 0 and reports.
        ++runningCount;
        EventDelegate* report = EventDelegate::New(this, String::New(kTweenFinishedName));
        // Each tween turns around from its own direction, and the restart settings do not apply.
        if (runDirection == KitPlayDirection::Flip)
        {
            EventDelegate::Add(tween->finishedCallbacks, report, true);
            tween->FlipDirection();
            continue;
        }
        // restartIfIdle rewinds only tweens that are not enabled, so one caught halfway carries on
        // from where it is. The direction is set before the rewind.
        if (restartOnPlay || (restartIfIdle && !tween->get_enabled()))
        {
            tween->PlayTowards(forward);
            tween->ResetToBeginning();
        }
        EventDelegate::Add(tween->finishedCallbacks, report, true);
        tween->PlayTowards(forward);
    }
}

// Waits until every live tween of the group is disabled, then hides the target if all of them
// ended in the direction afterFinish names.
void KitPlayTween::Update()
{
    if (afterFinish == KitFinishPolicy::StayActive || foundTweens == nullptr)
        return;
    bool allInDirection = true;
    for (int32_t i = 0; i < foundTweens->get_Length(); ++i)
    {
        KitTweener* tween = (*foundTweens)[i];
        if (!KitAlive(tween) || tween->groupId != groupId)
            continue;
        if (tween->get_enabled())
            return;
        // The values line up by number: HideAfterOnward is 1 and matches a tween that ran forward,
        // HideAfterBackward is -1. One tween with another direction keeps the target active.
        if (tween->CurrentDirection() != static_cast<int32_t>(afterFinish))
            allInDirection = false;
    }
    if (allInDirection)
        ZindleTools::SetTreeActive(KitAlive(targetObject) ? targetObject : get_gameObject(), false);
    // Clearing the array makes this check happen once per run; the next Run fills it again.
    foundTweens = nullptr;
}

void KitPlayTween::FinishReached()
{
    --runningCount;
    // Reports only for the last counted tween. `current` is shared by all components, so nothing
    // is reported while another one's callbacks are running.
    if (runningCount != 0 || current != nullptr)
        return;
    current = this;
    EventDelegate::CallAll(whenDone);
    if (KitAlive(legacyReceiver) && !String::IsNullOrEmpty(legacyMethodName))
        legacyReceiver->SendMessage(legacyMethodName, KestrumEngine::SendMessageOptions::DontRequireReceiver);
    // The legacy receiver is told of one finish only, while whenDone stays for later runs.
    legacyReceiver = nullptr;
    current = nullptr;
}

// Common path of hover, press and selection. `state` doubles as the direction, so an `off` kind
// such as PressOff runs with `forward` false.
void KitPlayTween::PlayIfWanted(bool state, KitPlayWhen both, KitPlayWhen on, KitPlayWhen off)
{
    if (!get_enabled())
        return;
    if (when != both && !(when == on && state) && !(when == off && !state))
        return;
    // Only a two-way kind is marked, since a one-way kind such as HoverOn has no way out for
    // OnDragOut to play.
    isActivated = state && when == both;
    Run(state);
}

void KitPlayTween::HandleToggle()
{
    // The state comes from the toggle that is notifying at the moment; isActivated is not touched.
    KitToggle* toggle = KitToggle::notifying;
    if (!get_enabled() || !KitAlive(toggle))
        return;
    const bool state = toggle->get_value();
    if (when == KitPlayWhen::Toggled || (when == KitPlayWhen::ToggledOn && state) ||
        (when == KitPlayWhen::ToggledOff && !state))
        Run(state);
}

void KitPlayTween::Awake()
{
    // Callable whenDone entries take precedence, and the legacy receiver is dropped before it can
    // be told as well.
    if (legacyReceiver != nullptr && EventDelegate::AnyCallable(whenDone))
    {
        legacyReceiver = nullptr;
        legacyMethodName = nullptr;
    }
}

void KitPlayTween::Start()
{
    started = true;
    if (!KitAlive(targetObject))
        targetObject = get_gameObject();
}

void KitPlayTween::OnEnable()
{
    // Nothing plays here before Start has run. Afterwards a Hover trigger runs either way: in if
    // the object is highlighted, out if it is not.
    if (started)
        OnPointerHover(UICamera::IsHighlightTarget(get_gameObject()));
    // Follows the hover call because PlayIfWanted also writes isActivated; the pointer's state has
    // the last word.
    isActivated = KitPlayTriggers::ActivatedOnEnable(when, get_gameObject(), isActivated);
    KitPlayTriggers::FollowToggle(this, kTweenToggleName, true);
}

void KitPlayTween::OnDisable()
{
    KitPlayTriggers::FollowToggle(this, kTweenToggleName, false);
}

void KitPlayTween::OnPointerHover(bool hovered)
{
    PlayIfWanted(hovered, KitPlayWhen::Hover, KitPlayWhen::HoverOn, KitPlayWhen::HoverOff);
}

void KitPlayTween::OnPointerPress(bool pressed)
{
    PlayIfWanted(pressed, KitPlayWhen::Press, KitPlayWhen::PressOn, KitPlayWhen::PressOff);
}

void KitPlayTween::OnSelectionChange(bool selected)
{
    PlayIfWanted(selected, KitPlayWhen::Select, KitPlayWhen::SelectOn, KitPlayWhen::SelectOff);
}

void KitPlayTween::OnPointerClick()
{
    // Every click runs forward; with Flip as the direction, each click turns the tweens around
    // instead.
    if (get_enabled() && when == KitPlayWhen::Click)
        Run(true);
}

void KitPlayTween::OnPointerDoubleClick()
{
    if (get_enabled() && when == KitPlayWhen::DoubleClick)
        Run(true);
}

void KitPlayTween::OnDragOver(GameObject*)
{
    // A drag counts as a hover for this kind, and OnPointerHover makes the enabled check.
    if (when == KitPlayWhen::Hover)
        OnPointerHover(true);
}

void KitPlayTween::OnDragOut(GameObject*)
{
    if (!get_enabled() || !isActivated)
        return;
    // Cleared before the run, so a second drag out does nothing until the trigger is activated
    // again.
    isActivated = false;
    Run(false);
}

// The fields marked as not serialized hold run state. PlayIfWanted is not registered, as only the
// handlers above call it directly.
CORVANE_DEFINE_CLASS(
    KitPlayTween, WidgetKitAssembly, "", "KitPlayTween", corvane::kClassPublic,
    CORVANE_FIELD(targetObject, corvane::kFieldPublic), CORVANE_FIELD(groupId, corvane::kFieldPublic),
    CORVANE_FIELD(when, corvane::kFieldPublic), CORVANE_FIELD(runDirection, corvane::kFieldPublic),
    CORVANE_FIELD(restartOnPlay, corvane::kFieldPublic), CORVANE_FIELD(restartIfIdle, corvane::kFieldPublic),
    CORVANE_FIELD(whenDisabled, corvane::kFieldPublic), CORVANE_FIELD(afterFinish, corvane::kFieldPublic),
    CORVANE_FIELD(searchChildren, corvane::kFieldPublic), CORVANE_FIELD(whenDone, corvane::kFieldPublic),
    CORVANE_FIELD(legacyReceiver, corvane::kFieldPublic), CORVANE_FIELD(legacyMethodName, corvane::kFieldPublic),
    CORVANE_FIELD(foundTweens, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(started, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(runningCount, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_FIELD(isActivated, corvane::kFieldPrivate | corvane::kFieldNotSerialized),
    CORVANE_STATIC_FIELD(current, corvane::kFieldPublic), CORVANE_METHOD(FinishReached), CORVANE_METHOD(HandleToggle),
    CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(OnEnable, corvane::kMethodPrivate), CORVANE_METHOD(OnDisable, corvane::kMethodPrivate),
    CORVANE_METHOD(Update, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerHover, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerPress, corvane::kMethodPrivate), CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerDoubleClick, corvane::kMethodPrivate),
    CORVANE_METHOD(OnSelectionChange, corvane::kMethodPrivate), CORVANE_METHOD(OnDragOver, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDragOut, corvane::kMethodPrivate), CORVANE_METHOD(Run))
