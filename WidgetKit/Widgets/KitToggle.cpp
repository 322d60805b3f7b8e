/*
 * Runs on/off controls, keeps at most one of a group on as they switch, and lets two follower
 * components enable scripts or activate objects to match. A click or set_state goes through the
 * group rule to ApplyState, which asks the validator, switches off the rest of the group, stores
 * the state, updates the check mark, notifies and plays the animation. Followers take no argument:
 * they read the toggle from the static notifying, which is set only while a notification runs. The
 * shared list of enabled toggles is what group searches walk, so a disabled toggle takes no part
 * in its group.
 */
#include "WidgetKit/Widgets/KitToggle.h"

#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animation.h"
#include "ScriptAPI/Attributes/ApiAttributes.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "WidgetKit/Core/KitAlive.h"
#include "WidgetKit/Core/ZindleTools.h"
#include "WidgetKit/Kernel/KitWidget.h"
#include "WidgetKit/Tweens/KitTweenAlpha.h"
#include "WidgetKit/WidgetKitAssembly.h"
#include "WidgetKit/Widgets/KitActiveAnimation.h"

#include <cstring>

namespace
{
constexpr float kCheckmarkFadeSeconds = 0.15f;

// Names the toggle as notifying for as long as its notification runs, however it ends, and puts
// back what was there before.
class NotifyingToggle
{
public:
    // The previous value is saved in the initialiser, before the body overwrites it.
    explicit NotifyingToggle(KitToggle* toggle) : m_Previous(KitToggle::notifying) { KitToggle::notifying = toggle; }
    ~NotifyingToggle() { KitToggle::notifying = m_Previous; }
    // A copy would restore the previous value a second time, at the wrong moment.
    NotifyingToggle(const NotifyingToggle&) = delete;
    NotifyingToggle& operator=(const NotifyingToggle&) = delete;

private:
    KitToggle* m_Previous;
};

// Binds the target's ApplyToggle by name. The result of the lookup is dereferenced at once, so the
// class passed in must have a method of that name without parameters; renaming it means changing
// the string too.
System::Action* KitToggleCallbackFor(KestrumEngine::CorvaneBehaviour* target, const corvane::Class& klass)
{
    return static_cast<System::Action*>(System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), target,
                                                                       *klass.FindMethod("ApplyToggle", 0)));
}
}

bool KitToggleValidator::Invoke(bool state)
{
    // Arguments are passed as pointers to their values and the answer comes back as raw bytes in
    // the slot, hence the copy into a bool.
    void* arguments[] = {&state};
    corvane::ResultSlot slot{};
    InvokeInto(arguments, &slot);
    bool accepted = false;
    std::memcpy(&accepted, slot.bytes, sizeof(accepted));
    return accepted;
}

KitToggle::ToggleList* KitToggle::get_allToggles()
{
    if (s_AllToggles == nullptr)
        s_AllToggles = ToggleList::New();
    return s_AllToggles;
}

KitToggle* KitToggle::GetActiveInGroup(int32_t group)
{
    ToggleList* toggles = get_allToggles();
    for (int32_t i = 0; i < toggles->count; ++i)
    {
        KitToggle* toggle = toggles->GetAt(i);
        // Dead entries are skipped, and a toggle that is on but disabled is not found, since
        // OnDisable took it off the list.
        if (KitAlive(toggle) && toggle->groupId == group && toggle->isOn)
            return toggle;
    }
    return nullptr;
}

void KitToggle::set_state(bool value)
{
    // Before Start the value is only remembered; Start applies it with the group, check mark and
    // callbacks.
    if (!started)
    {
        initialState = value;
        return;
    }
    // With allowNoneInGroup off, clicking the toggle of a group that is already on does nothing.
    // SwitchOffOthersInGroup calls ApplyState directly, because this rule would stop it from
    // switching the others off.
    if (groupId == 0 || value || allowNoneInGroup)
        ApplyState(value);
}

void KitToggle::HandleClickNotice()
{
    if (get_enabled())
        set_state(!get_state());
}

void KitToggle::ApplyState(bool value)
{
    // The validator is asked first, before the check for an unchanged value, so it can be called
    // for a state the toggle already has.
    if (changeValidator != nullptr && !changeValidator->Invoke(value))
        return;
    // A direct call before Start sets the state quietly: no group handling, callbacks or
    // animation. The start state is set as well, so that Start applies the same value again.
    if (!started)
    {
        isOn = value;
        initialState = value;
        if (KitAlive(checkmark))
            checkmark->set_alpha(value ? 1.0f : 0.0f);
        return;
    }
    if (value == isOn)
        return;
    // The others go off before this toggle stores its new state, so callbacks run by their change
    // still read this one as off.
    if (groupId != 0 && value)
        SwitchOffOthersInGroup();
    // Stored before the callbacks run, because followers read the new state through get_state.
    isOn = value;
    ShowOnCheckmark(value);
    // A change made from inside a running notification updates the state, check mark and animation
    // but calls no callbacks, so toggles that set each other cannot call back and forth without
    // end.
    if (notifying == nullptr)
        Notify(value);
    PlayStateAnimation(value);
}

void KitToggle::SwitchOffOthersInGroup()
{
    ToggleList* toggles = get_allToggles();
    int32_t length = toggles->count;
    for (int32_t i = 0; i < toggles->count;)
    {
        KitToggle* other = toggles->GetAt(i);
        // A toggle that is already off returns early from ApplyState, so going over the list again
        // does not notify it twice.
        if (other != this && KitAlive(other) && other->groupId == groupId)
            other->ApplyState(false);
        // If the callback of entry 2 disables that toggle, entry 3 moves down to 2, and simply
        // stepping on would pass it by.
        if (toggles->count != length)
        {
            // Callbacks enabled or disabled toggles: the indices moved, so look again from the start.
            length = toggles->count;
            i = 0;
            continue;
        }
        ++i;
    }
}

void KitToggle::ShowOnCheckmark(bool value)
{
    if (!KitAlive(checkmark))
        return;
    const float alpha = value ? 1.0f : 0.0f;
    // The fade is for a toggle that is enabled and active in the scene; otherwise the alpha is set
    // at once. Start gets the direct path by raising instantTransition.
    if (!instantTransition && get_enabled() && get_gameObject()->get_activeInHierarchy())
        KitTweenAlpha::Begin(checkmark->get_gameObject(), kCheckmarkFadeSeconds, alpha);
    else
        checkmark->set_alpha(alpha);
}

void KitToggle::Notify(bool value)
{
    // Covers both routes below, so a receiver of the legacy message can read notifying too.
    NotifyingToggle scope(this);
    // The legacy message is a fallback, sent only when the list has nothing callable. The new
    // state travels boxed as its argument.
    if (EventDelegate::AnyCallable(onStateChanged))
        EventDelegate::CallAll(onStateChanged);
    else if (KitAlive(legacyReceiver) && legacyMessage != nullptr && legacyMessage->get_Length() > 0)
        legacyReceiver->SendMessage(legacyMessage, corvane::Box(corvane::ClassOf<bool>(), &value),
                                    KestrumEngine::SendMessageOptions::DontRequireReceiver);
}

// Runs even when the callbacks were held back, so the animation follows changes made during
// another notification as well.
void KitToggle::PlayStateAnimation(bool value)
{
    if (!KitAlive(stateAnimation))
        return;
    // Forwards when switched on, backwards when off; finished at once when the transition is
    // instant or the toggle is not shown.
    KitActiveAnimation* running = KitActiveAnimation::RunLegacy(
        stateAnimation, nullptr, value ? KitPlayDirection::Onward : KitPlayDirection::Backward,
        KitDisabledPolicy::PlayAnyway, KitFinishPolicy::StayActive);
    const bool shown = get_enabled() && get_gameObject()->get_activeInHierarchy();
    if (running != nullptr && (instantTransition || !shown))
        running->JumpToEnd();
}

void KitToggle::OnEnable()
{
    // Appending keeps the list in the order of enabling, which decides the toggle GetActiveInGroup
    // meets first.
    get_allToggles()->Append(this);
}

void KitToggle::OnDisable()
{
    get_allToggles()->RemoveFirst(this);
}

void KitToggle::Start()
{
    // The legacy flag can only turn the start state on, and it is cleared so that it counts once.
    if (legacyInitiallyOn)
    {
        legacyInitiallyOn = false;
        initialState = true;
    }
    // The opposite of the start state is stored so that ApplyState sees a change and does its full
    // work. With a start state of on, isOn begins as off, and ApplyState(true) then clears the
    // group and notifies.
    isOn = !initialState;
    // Must be set before ApplyState, which would otherwise take its quiet path for toggles not yet
    // started.
    started = true;
    const bool wasInstant = instantTransition;
    // The first state appears without a fade, and the configured setting is put back afterwards.
    instantTransition = true;
    ApplyState(initialState);
    instantTransition = wasInstant;
}

void KitToggledComponents::Awake()
{
    if (legacyTarget != nullptr)
    {
        // The single legacy target moves into a list only if both lists are empty, with invert
        // choosing the list; filled lists win and the target is dropped.
        if (enableList->get_Count() == 0 && disableList->get_Count() == 0)
            (invert ? disableList : enableList)->Add(legacyTarget);
        legacyTarget = nullptr;
    }
    // A callback added before the toggle's Start also receives the starting state, since Start
    // notifies through ApplyState.
    if (auto* toggle = GetComponent<KitToggle>(); KitAlive(toggle))
        EventDelegate::Add(toggle->onStateChanged,
                           KitToggleCallbackFor(this, corvane::ClassOf<KitToggledComponents>()));
}

void KitToggledComponents::ApplyToggle()
{
    KitToggle* toggle = KitToggle::notifying;
    // Outside a notification there is no toggle to read, so a direct call does nothing. A disabled
    // follower stays registered but ignores changes.
    if (toggle == nullptr || !get_enabled())
        return;
    const bool state = toggle->get_state();
    for (int32_t i = 0; i < enableList->get_Count(); ++i)
        if (KestrumEngine::CorvaneBehaviour* entry = enableList->get_Item(i); KitAlive(entry))
            entry->set_enabled(state);
    // This list is handled second, so a component in both lists ends up with the opposite of the
    // toggle's state.
    for (int32_t i = 0; i < disableList->get_Count(); ++i)
        if (KestrumEngine::CorvaneBehaviour* entry = disableList->get_Item(i); KitAlive(entry))
            entry->set_enabled(!state);
}

void KitToggledObjects::Awake()
{
    // Same move of the legacy target as in KitToggledComponents, here for a game object.
    if (legacyTarget != nullptr)
    {
        if (activateList->get_Count() == 0 && deactivateList->get_Count() == 0)
            (invert ? deactivateList : activateList)->Add(legacyTarget);
        legacyTarget = nullptr;
    }
    if (auto* toggle = GetComponent<KitToggle>(); KitAlive(toggle))
        EventDelegate::Add(toggle->onStateChanged, KitToggleCallbackFor(this, corvane::ClassOf<KitToggledObjects>()));
}

void KitToggledObjects::ApplyToggle()
{
    // The state comes from the notifying toggle, not from a stored reference, so this works only
    // when called from a toggle's callbacks.
    KitToggle* toggle = KitToggle::notifying;
    if (toggle == nullptr || !get_enabled())
        return;
    const bool state = toggle->get_state();
    for (int32_t i = 0; i < activateList->get_Count(); ++i)
        SetActiveSafe(activateList->get_Item(i), state);
    for (int32_t i = 0; i < deactivateList->get_Count(); ++i)
        SetActiveSafe(deactivateList->get_Item(i), !state);
}

void KitToggledObjects::SetActiveSafe(KestrumEngine::GameObject* object, bool state)
{
    // Entries that are empty or whose object has been destroyed are passed over, so the rest of
    // the list is still handled.
    if (KitAlive(object))
        ZindleTools::SetTreeActive(object, state);
}

CORVANE_DEFINE_CLASS(KitToggleValidator, WidgetKitAssembly, "", "KitToggleValidator",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<bool(bool)>("Invoke"))
CORVANE_DEFINE_CLASS(
    KitToggle, WidgetKitAssembly, "", "KitToggle", corvane::kClassPublic,
    corvane::ClassAttributes(
        corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>("Zindle/Interaction/Toggle")),
    CORVANE_FIELD(groupId, corvane::kFieldPublic), CORVANE_FIELD(checkmark, corvane::kFieldPublic),
    CORVANE_FIELD(stateAnimation, corvane::kFieldPublic), CORVANE_FIELD(initialState, corvane::kFieldPublic),
    CORVANE_FIELD(instantTransition, corvane::kFieldPublic), CORVANE_FIELD(allowNoneInGroup, corvane::kFieldPublic),
    CORVANE_FIELD(onStateChanged, corvane::kFieldPublic), CORVANE_FIELD(changeValidator, corvane::kFieldPublic),
    CORVANE_FIELD(legacyCheckmark, corvane::kFieldPublic), CORVANE_FIELD(legacyAnimation, corvane::kFieldPublic),
    CORVANE_FIELD(legacyReceiver, corvane::kFieldPublic), CORVANE_FIELD(legacyMessage, corvane::kFieldPublic),
    CORVANE_FIELD(legacyInitiallyOn, corvane::kFieldPublic), CORVANE_FIELD(isOn, corvane::kFieldPrivate),
    CORVANE_FIELD(started, corvane::kFieldPrivate), CORVANE_STATIC_FIELD(s_AllToggles, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(notifying, corvane::kFieldPublic), CORVANE_METHOD(OnEnable, corvane::kMethodPrivate),
    CORVANE_METHOD(OnDisable, corvane::kMethodPrivate), CORVANE_METHOD(Start, corvane::kMethodPrivate),
    CORVANE_METHOD(OnPointerClick, corvane::kMethodPrivate), CORVANE_METHOD(ApplyState),
    CORVANE_METHOD(GetActiveInGroup), CORVANE_METHOD(HandleClickNotice), CORVANE_METHOD(get_allToggles),
    CORVANE_METHOD(get_state), CORVANE_METHOD(set_state))
CORVANE_DEFINE_CLASS(KitToggledComponents, WidgetKitAssembly, "", "KitToggledComponents", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Toggled Components")),
                     CORVANE_FIELD(enableList, corvane::kFieldPublic),
                     CORVANE_FIELD(disableList, corvane::kFieldPublic),
                     CORVANE_FIELD(legacyTarget, corvane::kFieldPublic), CORVANE_FIELD(invert, corvane::kFieldPublic),
                     CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(ApplyToggle))
CORVANE_DEFINE_CLASS(KitToggledObjects, WidgetKitAssembly, "", "KitToggledObjects", corvane::kClassPublic,
                     corvane::ClassAttributes(corvane::Attribute<KestrumEngine::ComponentMenuPathAttribute>(
                         "Zindle/Interaction/Toggled Objects")),
                     CORVANE_FIELD(activateList, corvane::kFieldPublic),
                     CORVANE_FIELD(deactivateList, corvane::kFieldPublic),
                     CORVANE_FIELD(legacyTarget, corvane::kFieldPublic), CORVANE_FIELD(invert, corvane::kFieldPublic),
                     CORVANE_METHOD(Awake, corvane::kMethodPrivate), CORVANE_METHOD(ApplyToggle))
