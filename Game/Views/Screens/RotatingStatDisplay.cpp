/*
 * Cycles through stat entries by splitting each switch in two: Select or Hide sets targetIndex and
 * fires the animator's trigger, and ApplySwitch, called by an animation event, makes it the
 * currentIndex and rewrites the label and number. Between the two steps the indices may differ,
 * and -1 stands for the empty display. Update drives the cycle through Next when the timer runs
 * out. ShowChangeRoutine uses the same switch, then waits on animating until the count's own event
 * clears it. The locked flag holds back both the cycle and the counts.
 */
#include "Game/Views/Screens/RotatingStatDisplay.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Presentation/Localization.h"
#include "Game/Model/Stats/StatSource.h"
#include "Game/Views/Scenes/Views/AnimatedNumber.h"
#include "Platform/Corvane/IteratorBlock.h"
#include "Platform/Corvane/ManagedConversions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"
#include "UISystem/Text/Text.h"

#include <algorithm>
#include <cmath>

using KestrumEngine::Object;

namespace
{
// Calls SetActive only on a real change, so showing the same state twice costs nothing; a missing
// object is skipped.
void SetShown(KestrumEngine::GameObject* object, bool shown)
{
    if (Object::op_Implicit(object) && object->get_activeSelf() != shown)
        object->SetActive(shown);
}

void Trigger(KestrumEngine::Animator* animator, const char* name)
{
    if (Object::op_Implicit(animator))
        animator->SetTrigger(corvane::String::New(name));
}
}

// Needs a source, so callers test for one or, like ShowChangeRoutine, rely on ApplySwitch having
// done so.
void RotatingStatEntry::CacheValue()
{
    cachedValue = corvane::Required(source).GetValue();
}

// Converts the cached value without asking the source, so it can lag behind until CacheValue runs.
int32_t RotatingStatEntry::get_CachedValueInt()
{
    return corvane::ConvertToInt32(cachedValue);
}

int32_t RotatingStatDisplay::Count()
{
    return entries != nullptr ? entries->get_Length() : 0;
}

// Any index outside the list gives null, so the empty state's -1 needs no special case in the
// callers.
RotatingStatEntry* RotatingStatDisplay::EntryAt(int32_t i)
{
    return i >= 0 && i < Count() ? (*entries)[static_cast<size_t>(i)] : nullptr;
}

void RotatingStatDisplay::OnEnable()
{
    // OnDisable can stop a count halfway and leave this flag true; a later ShowChangeRoutine would
    // then wait on it.
    animating = false;
    ResetTimer();
    ShowEmpty();
    // Takes a starting value for each entry with a source, from which a later ShowChange measures
    // its difference.
    for (int32_t i = 0; i < Count(); ++i)
    {
        RotatingStatEntry* entry = EntryAt(i);
        if (entry != nullptr && entry->source != nullptr)
            entry->CacheValue();
    }
}

void RotatingStatDisplay::OnDisable()
{
    // Ends any ShowChangeRoutine at whichever wait it has reached.
    StopAllCoroutines();
}

void RotatingStatDisplay::ResetTimer()
{
    // Raises the timer but never shortens it: with a period of 2, a timer of -0.1 becomes 2 and
    // one of 5 stays 5.
    timer = std::max(timer, period);
}

void RotatingStatDisplay::Update()
{
    timer -= KestrumEngine::Time::get_deltaTime();
    if (timer < 0.0f)
    {
        // Reset before Next, because Next returns early while locked; the timer would otherwise
        // stay below zero and expire again every frame.
        ResetTimer();
        Next();
    }
}

void RotatingStatDisplay::Next()
{
    if (locked)
        return;
    const int32_t next = currentIndex + 1;
    // With three entries -1 goes to 0, 0 to 1, and 2 wraps to 0. In an empty list 0 is passed on,
    // and Select clamps it to -1.
    Select(next >= Count() ? 0 : next);
}

void RotatingStatDisplay::Select(int32_t i)
{
    // An empty list gives the range -1 to -1, which is still valid for std::clamp.
    const int32_t clamped = std::clamp(i, -1, Count() - 1);
    targetIndex = locked ? -1 : clamped;
    // Compared with the entry shown, not the earlier target: if 1 is shown and 2 is pending,
    // Select(1) only changes the target, and the pending ApplySwitch then stays on 1.
    if (targetIndex != currentIndex)
        PlaySwitch();
}

// Unlike Select, ignores the lock and plays the switch even when the display is already empty.
void RotatingStatDisplay::Hide()
{
    targetIndex = -1;
    PlaySwitch();
}

void RotatingStatDisplay::PlaySwitch()
{
    Trigger(animator, kSwitchTrigger);
    // Gives the entry at least a full period from the start of its switch, even when Select came
    // shortly before the timer ran out.
    ResetTimer();
}

void RotatingStatDisplay::ApplySwitch()
{
    // Must run before currentIndex is overwritten. The leaving entry's value is refreshed, so it
    // comes back with the number it had when it left.
    RotatingStatEntry* leaving = EntryAt(currentIndex);
    if (leaving != nullptr && leaving->source != nullptr)
        leaving->CacheValue();
    currentIndex = targetIndex;
    RotatingStatEntry* shown = EntryAt(currentIndex);
    // Hide's -1 arrives here as a null entry. An entry without a source is treated alike, so a
    // currentIndex of 0 or more set here has a source.
    if (shown == nullptr || shown->source == nullptr)
    {
        currentIndex = -1;
        ShowEmpty();
        return;
    }
    if (Object::op_Implicit(labelText))
        labelText->set_text(Localization::Get(shown->labelKey));
    // Shows the cached value rather than a fresh one, which leaves any newer change for
    // ShowChangeRoutine to count.
    if (Object::op_Implicit(numberView))
        numberView->SetImmediately(shown->cachedValue);
    ShowContent();
}

void RotatingStatDisplay::ShowEmpty()
{
    SetShown(emptyObject, true);
    SetShown(contentObject, false);
}

void RotatingStatDisplay::ShowContent()
{
    SetShown(emptyObject, false);
    SetShown(contentObject, true);
}

void RotatingStatDisplay::InvokeCallback()
{
    if (callback != nullptr)
        callback->Invoke();
}

void RotatingStatDisplay::ShowChange(int32_t i)
{
    if (i >= 0 && i < Count())
        StartCoroutine(ShowChangeRoutine(i));
}

corvane::Enumerator RotatingStatDisplay::ShowChangeRoutine(int32_t i)
{
    // Waits for a running count to end and for the lock to go; under a lock Select would aim at -1
    // instead of i.
    while (animating || locked)
        co_yield nullptr;
    Select(i);
    // Waits for ApplySwitch; when i is already shown this passes at once.
    while (currentIndex != targetIndex)
        co_yield nullptr;
    ResetTimer();
    // Another Select or a Hide during the wait may have led the display elsewhere, and the count
    // must not run on a different entry.
    if (currentIndex != i)
        co_return;
    RotatingStatEntry* entry = EntryAt(i);
    // Read before CacheValue replaces it, as it is the number the count starts from.
    const float old = entry->cachedValue;
    entry->CacheValue();
    const float now = entry->cachedValue;
    // From 5 to 5.0005 there is no count, though the new value stays cached; from 5 to 5.5 it goes
    // on.
    if (std::fabs(old - now) < kSmallestChange)
        co_return;
    const bool up = old <= now;
    if (Object::op_Implicit(numberView))
    {
        numberView->startValue = old;
        numberView->endValue = now;
    }
    // Raised before the trigger, so OnValueAnimationDone cannot clear it too early and leave the
    // wait below without an end.
    animating = true;
    if (Object::op_Implicit(animator))
    {
        // A trigger of the opposite direction still pending from before could start the wrong
        // animation, so it is cleared first. From 10 to 12, Down is reset and Up is set.
        animator->ResetTrigger(corvane::String::New(up ? kDownTrigger : kUpTrigger));
        animator->SetTrigger(corvane::String::New(up ? kUpTrigger : kDownTrigger));
    }
    // Ends when OnValueAnimationDone or ClearFlags lowers the flag.
    while (animating)
        co_yield nullptr;
    if (Object::op_Implicit(numberView))
        numberView->startValue = now;
}

int32_t RotatingStatDisplay::IndexOfSource(int32_t bonusType, int32_t bonusId)
{
    for (int32_t i = 0; i < Count(); ++i)
    {
        RotatingStatEntry* entry = EntryAt(i);
        if (entry != nullptr && entry->source != nullptr && entry->source->Matches(bonusType, bonusId))
            return i;
    }
    // ShowChange ignores this -1, so the result can be passed to it untested.
    return -1;
}

// Releases the waits of ShowChangeRoutine on both flags; the indices and the timer keep their
// values.
void RotatingStatDisplay::ClearFlags()
{
    locked = false;
    animating = false;
}

CORVANE_DEFINE_CLASS(RotatingStatEntry, GameAssembly, "", "RotatingStatEntry",
                     corvane::kClassPublic | corvane::kClassSerializable, CORVANE_FIELD(source, corvane::kFieldPublic),
                     CORVANE_FIELD(labelKey, corvane::kFieldPublic), CORVANE_FIELD(cachedValue, corvane::kFieldPublic),
                     CORVANE_METHOD(CacheValue), CORVANE_METHOD(get_CachedValueInt), CORVANE_METHOD(set_CachedValue))
CORVANE_DEFINE_CLASS(RotatingStatDisplay, GameAssembly, "", "RotatingStatDisplay", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(labelText, corvane::kFieldPublic),
                     CORVANE_FIELD(numberView, corvane::kFieldPublic),
                     CORVANE_FIELD(emptyObject, corvane::kFieldPublic),
                     CORVANE_FIELD(contentObject, corvane::kFieldPublic), CORVANE_FIELD(period, corvane::kFieldPublic),
                     CORVANE_FIELD(entries, corvane::kFieldPublic), CORVANE_FIELD(callback, corvane::kFieldPublic),
                     CORVANE_FIELD(locked, corvane::kFieldPrivate), CORVANE_FIELD(timer, corvane::kFieldPrivate),
                     CORVANE_FIELD(animating, corvane::kFieldPrivate),
                     CORVANE_FIELD(currentIndex, corvane::kFieldPrivate),
                     CORVANE_FIELD(targetIndex, corvane::kFieldPrivate), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Update), CORVANE_METHOD(Next), CORVANE_METHOD(Select),
                     CORVANE_METHOD(Hide), CORVANE_METHOD(ShowChange), CORVANE_METHOD(set_Locked),
                     CORVANE_METHOD(ResetTimer), CORVANE_METHOD(IndexOfSource), CORVANE_METHOD(ClearFlags),
                     CORVANE_METHOD(OnTapLoopHidden), CORVANE_METHOD(ApplySwitch), CORVANE_METHOD(OnValueAnimationDone),
                     CORVANE_METHOD(InvokeCallback), CORVANE_METHOD(ShowChangeRoutine))
