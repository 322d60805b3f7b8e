/*
 * Runs one collection goal on a row of slots, from the stored count to the paid reward. Setup
 * reads the count, paints the slots and resets the flow flags. TryAdvance then starts Advance,
 * which stores the new count, has the next slot play its fill and, on the last piece, steps
 * through CompletionSequence before Finish tells the listener. The routines and the animation
 * events meet only through flags that are polled once a frame.
 */
#include "Game/Views/Screens/Collections/CollectionProgressPanel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/DropEntryTable.h"
#include "Game/Model/Creatures/Rewards/RewardItem.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Rewards/RewardGrant.h"
#include "Game/Model/Screens/CollectionStore.h"
#include "Game/Model/Screens/SceneContext.h"
#include "Game/Views/Scenes/Views/RewardPopup.h"
#include "Game/Views/Screens/Collections/CollectionSlot.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Animation/Animator.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Services/Time.h"

#include <algorithm>
#include <string>

// Stores pieceCount as given, negative values included; Setup does the clamping.
CollectionGoal* CollectionGoal::New(corvane::String* goalKey, int32_t pieceCount, int32_t rewardId)
{
    auto* goal = static_cast<CollectionGoal*>(corvane::NewObject(corvane::ClassOf<CollectionGoal>()));
    goal->goalKey = goalKey;
    goal->pieceCount = pieceCount;
    goal->rewardId = rewardId;
    return goal;
}

// Looked up from the current scene context on each call and not cached, so a change of context is
// followed.
CollectionStore& CollectionProgressPanel::Store()
{
    return corvane::Required(corvane::Required(SceneContext::get_Current()).get_CollectionStore());
}

int32_t CollectionProgressPanel::SlotCount()
{
    return slots != nullptr ? slots->get_Length() : 0;
}

// Must run before each advance: nothing else here clears busy. It also clears advanceAllowed, so
// SetAdvanceAllowed(true) has to come after this call, not before it.
void CollectionProgressPanel::Setup(CollectionGoal* shown)
{
    goal = shown;
    CollectedCount* stored = Store().Get(corvane::Required(shown).goalKey);
    // The goal cannot ask for more pieces than there are slots, which keeps later indexing in
    // range. With pieceCount 6, five slots and a stored count of 3, total is 5 and filled is 3; a
    // missing count reads as 0.
    total = std::clamp(shown->pieceCount, 0, SlotCount());
    filled = std::clamp(stored != nullptr ? stored->Count : 0, 0, total);
    KestrumEngine::Debug::Log(corvane::String::New(
        (std::string(kSetupLogStart) + std::to_string(filled) + kSetupLogMiddle + std::to_string(total) + kSetupLogEnd)
            .c_str()));
    // A total of 0, from an empty goal or no slots, counts as complete.
    complete = filled >= total;
    if (KestrumEngine::Object::op_Implicit(animator))
    {
        if (complete)
            animator->SetTrigger(CollectionAnimatorParameters::Completed());
        else
            animator->SetBool(CollectionAnimatorParameters::Pending(), true);
    }
    busy = false;
    advanceAllowed = false;
    completionCue = false;
    // Slots past total are switched off. With seven slots, total 5 and filled 3, slots 0 to 2 are
    // filled, 3 and 4 wait, 5 and 6 are off.
    for (int32_t i = 0; i < SlotCount(); ++i)
    {
        CollectionSlot& slot = corvane::Required((*slots)[static_cast<size_t>(i)]);
        slot.get_gameObject()->SetActive(i < total);
        if (i < total)
            slot.SetFilled(i < filled);
    }
}

bool CollectionProgressPanel::TryAdvance()
{
    if (complete || !advanceAllowed || busy || !get_gameObject()->get_activeInHierarchy())
        return false;
    StartCoroutine(Advance());
    return true;
}

// Clears complete but leaves filled, total and busy alone, so showing the panel again does not
// refresh it; Setup does.
void CollectionProgressPanel::SetVisible(bool visible)
{
    get_gameObject()->SetActive(visible);
    complete = false;
}

void CollectionProgressPanel::Finish()
{
    if (finished != nullptr)
        finished->Invoke();
}

// Apart from the repeat-start exit, the routine reports through Finish when it runs to its end, so
// a listener can wait on finished alone.
corvane::Enumerator CollectionProgressPanel::Advance()
{
    if (busy)
        co_return;
    busy = true;
    advanceAllowed = false;
    // Reached with a full set when SetVisible has cleared complete since Setup; the flow is
    // reported finished with nothing stored.
    if (filled >= total)
    {
        Finish();
        co_return;
    }
    // The old count is the index of the next empty slot: with filled at 3, slot 3 plays and 4 is
    // stored. The count is stored before the animation, so stopping the routine mid-fill does not
    // lose the piece.
    const int32_t index = filled;
    ++filled;
    Store().Set(goal->goalKey, CollectedCount::New(filled));

    // The slot bounds its own wait; the panel bounds it too, so a slot switched off mid-fill
    // (its routine stopped) cannot hold the flow either.
    CollectionSlot& slot = corvane::Required((*slots)[static_cast<size_t>(index)]);
    slot.StartCoroutine(slot.FillRoutine());
    float elapsed = 0.0f;
    while (!slot.filled && elapsed <= CollectionAnimatorParameters::kCueTimeoutSeconds)
    {
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }

    // Judged from the count and not from the slot's flag, so a fill that timed out still completes
    // the set.
    complete = filled >= total;
    if (complete)
    {
        // Stepped by hand inside this routine, so Finish waits for the whole sequence and
        // StopAllCoroutines on the panel ends both together.
        corvane::IteratorBlock* sequence = CompletionSequence();
        while (sequence->MoveNext())
            co_yield sequence->get_Current();
        Finish();
        co_return;
    }
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetBool(CollectionAnimatorParameters::Pending(), false);
    // Changes only the slots' animators; their filled flags stay as they are.
    for (int32_t i = 0; i < total; ++i)
        corvane::Required((*slots)[static_cast<size_t>(i)]).SetPending(false);
    Finish();
}

// Plays the panel's completion, then looks up the reward row and offers it in the popup.
corvane::Enumerator CollectionProgressPanel::CompletionSequence()
{
    if (KestrumEngine::Object::op_Implicit(animator))
        animator->SetTrigger(CollectionAnimatorParameters::Play());
    // completionCue is cleared in Setup and not here, so an end event that arrives before the
    // first check still ends the wait.
    float elapsed = 0.0f;
    while (!completionCue && elapsed <= CollectionAnimatorParameters::kCueTimeoutSeconds)
    {
        elapsed += KestrumEngine::Time::get_deltaTime();
        co_yield nullptr;
    }
    // With no game data, no table or no row for rewardId, the sequence ends here without a popup
    // and Advance goes on to Finish.
    GameData* data = GameData::get_Instance();
    DropEntryTable* rewards = data != nullptr ? data->dropEntryTable : nullptr;
    DropEntry* row = rewards != nullptr ? rewards->GetByIndex(goal->rewardId) : nullptr;
    if (row == nullptr)
        co_return;
    // Cleared before the popup opens, so a close reported during Show is not wiped out.
    rewardClosed = false;
    RewardGrant* grant = RewardGrant::New(RewardItem::New(row), 1.0);
    // The callback is found by its name and parameter count, so renaming OnRewardClosed means
    // changing this string and the method list below as well.
    auto* closed = static_cast<System::Action*>(
        System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), this,
                                       *corvane::ClassOf<CollectionProgressPanel>().FindMethod("OnRewardClosed", 0)));
    if (!RewardPopup::Show(grant, closed, corvane::String::New(kRewardTitle)))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoPopupMessage));
        // The set is complete and stored: its reward is paid even when it cannot be shown.
        grant->Grant(nullptr);
    }
    while (!rewardClosed)
        co_yield nullptr;
}

CORVANE_DEFINE_CLASS(CollectionGoal, GameAssembly, "", "CollectionGoal", corvane::kClassPublic,
                     CORVANE_FIELD(goalKey, corvane::kFieldPublic), CORVANE_FIELD(pieceCount, corvane::kFieldPublic),
                     CORVANE_FIELD(rewardId, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(CollectionProgressPanel, GameAssembly, "", "CollectionProgressPanel", corvane::kClassPublic,
                     CORVANE_FIELD(animator, corvane::kFieldPublic), CORVANE_FIELD(slots, corvane::kFieldPublic),
                     CORVANE_FIELD(finished, corvane::kFieldPublic), CORVANE_FIELD(goal, corvane::kFieldPublic),
                     CORVANE_FIELD(busy, corvane::kFieldPublic), CORVANE_FIELD(total, corvane::kFieldPublic),
                     CORVANE_FIELD(filled, corvane::kFieldPublic), CORVANE_FIELD(advanceAllowed, corvane::kFieldPublic),
                     CORVANE_FIELD(completionCue, corvane::kFieldPublic),
                     CORVANE_FIELD(complete, corvane::kFieldPublic),
                     CORVANE_FIELD(rewardClosed, corvane::kFieldPrivate), CORVANE_METHOD(Setup),
                     CORVANE_METHOD(SetAdvanceAllowed), CORVANE_METHOD(TryAdvance), CORVANE_METHOD(SetVisible),
                     CORVANE_METHOD(OnCompletionCue), CORVANE_METHOD(OnRewardClosed), CORVANE_METHOD(OnDisable))
