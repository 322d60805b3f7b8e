/*
 * Turns class-level events into the life of the one challenge held in current. A completed run
 * arms the model, a later stage entry tries to start a challenge, and a failure or a claimed
 * reward drops it and stamps lastEnded, from which the wait counts. Load copies the saved state
 * into this instance, since the event delegates are bound to it. Initialise clears the state, so
 * it has to come before Load, and Release needs the delegates that Initialise kept.
 */
#include "Game/Model/TapLoop/ChallengeModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Base/Services/GameLog.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Scenes/Content/ContentCatalog.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/Challenge.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Services/Random.h"

namespace
{
int32_t CurrentStage()
{
    return Game::get_Progress()->get_StageProgress()->GetCurrent()->get_Number();
}
}

// The armed flag is not touched here, so a model armed earlier stays armed through Clear, Delete
// and a load.
void ChallengeModel::Clear()
{
    lastEnded = System::DateTime::get_MinValue();
    current = nullptr;
}

void ChallengeModel::Initialise()
{
    Clear();
    // The handlers are looked up by name and parameter count, so renaming one or changing its
    // parameters also means changing the strings and numbers here.
    failedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<ChallengeEvent>(), this,
                                       *corvane::ClassOf<ChallengeModel>().FindMethod("OnChallengeEnded", 1));
    EventSubscription::Connect(Challenge::Failed, failedHandler);
    rewardedHandler =
        System::MulticastDelegate::New(corvane::ClassOf<ChallengeRewardedEvent>(), this,
                                       *corvane::ClassOf<ChallengeModel>().FindMethod("OnChallengeRewarded", 2));
    EventSubscription::Connect(Challenge::Rewarded, rewardedHandler);
    enteredHandler = System::MulticastDelegate::New(
        corvane::ClassOf<StagePlayEvent>(), this, *corvane::ClassOf<ChallengeModel>().FindMethod("OnStageEntered", 1));
    EventSubscription::Connect(StagePlay::LocationAttached, enteredHandler);
    runStateHandler = System::MulticastDelegate::New(corvane::ClassOf<StagePlayStateChanged>(), this,
                                                     *corvane::ClassOf<ChallengeModel>().FindMethod("OnRunState", 2));
    EventSubscription::Connect(StagePlay::StateChanged, runStateHandler);
}

void ChallengeModel::Release()
{
    // Disconnect gets the very delegates that were connected, which is why they are kept in
    // fields.
    EventSubscription::Disconnect(Challenge::Failed, failedHandler);
    EventSubscription::Disconnect(Challenge::Rewarded, rewardedHandler);
    EventSubscription::Disconnect(StagePlay::LocationAttached, enteredHandler);
    EventSubscription::Disconnect(StagePlay::StateChanged, runStateHandler);
}

void ChallengeModel::OnRunState(StagePlay* run, int32_t state)
{
    // State 0 of a run that wants the next play is a completed stage, as the active content sees it.
    if (state == 0 && run != nullptr && run->WantsNextPlay())
        armed = true;
}

void ChallengeModel::Write()
{
    RequireStore()->Set<ChallengeModel*>(corvane::String::New(kStoreKey), this);
}

void ChallengeModel::Load()
{
    // With nothing stored Get gives back the null default, and CopyFrom then leaves the model
    // cleared.
    CopyFrom(RequireStore()->Get<ChallengeModel*>(corvane::String::New(kStoreKey), nullptr));
}

void ChallengeModel::Delete()
{
    RequireStore()->DeleteKey<ChallengeModel*>(corvane::String::New(kStoreKey));
    Clear();
}

void ChallengeModel::CopyFrom(ChallengeModel* saved)
{
    // The outgoing challenge has to stop listening before Clear drops the pointer to it.
    if (current != nullptr)
        current->Unsubscribe();
    Clear();
    if (saved == nullptr)
        return;
    lastEnded = saved->lastEnded;
    // A run completed before the load still counts: true here and false in the save stays true.
    armed = armed || saved->armed;
    Challenge* restored = saved->current;
    if (restored == nullptr || !restored->HasContentId())
        return;
    current = restored;
    // A timer still running is watched again, so its end is heard.
    if (restored->timer != nullptr && restored->timer->IsRunning())
        restored->timer->Rearm();
    restored->Subscribe();
}

bool ChallengeModel::IsCurrentDone()
{
    if (current == nullptr)
        return false;
    return current->completed || current->IsDone();
}

corvane::String* ChallengeModel::PickContentId()
{
    ContentCatalog::ChallengeList* contents = ContentCatalog::get_Instance()->get_ChallengeContents();
    auto* eligible = ContentCatalog::ChallengeList::New();
    const int32_t stage = CurrentStage();
    for (int32_t i = 0; i < contents->get_Count(); ++i)
    {
        ChallengeContent* content = contents->get_Item(i);
        // A null entry counts as 0 stages ahead, below the nearest target, so it is skipped. At
        // stage 60, with the range of 5 to 10, targets 65 to 70 pass, both ends included.
        const int32_t ahead = content == nullptr ? 0 : content->get_TargetStage() - stage;
        if (ahead >= Challenge::kNearestTarget && ahead <= Challenge::kFarthestTarget)
            eligible->Add(content);
    }
    if (eligible->get_Count() == 0)
        return nullptr;
    return eligible->get_Item(KestrumEngine::Random::Range(0, eligible->get_Count()))->get_Id();
}

bool ChallengeModel::TryStartNew()
{
    // Both times are UTC, so a change of time zone does not shift the wait. After Clear the last
    // end is the earliest date and the wait is long over; 23.9 hours refuses, exactly 24 passes.
    const System::TimeSpan since = System::DateTime::get_UtcNow() - lastEnded;
    if (since.get_TotalHours() < kHoursBetween || current != nullptr || !armed ||
        !ContentCatalog::get_Instance()->get_HasChallengeContents() || CurrentStage() < kFirstStage)
        return false;
    ActiveContent* content = ActiveContent::get_Instance();
    if (content->GetCurrentValue(false) || content->get_CurrentMode() != kOrdinaryRunMode)
        return false;
    corvane::String* id = PickContentId();
    // Without a pick the state is untouched, so the next stage entry tries again.
    if (corvane::String::IsNullOrEmpty(id))
        return false;
    // Set before Start, so that an end raised from inside Start would find it in OnChallengeEnded.
    // The armed flag stays true; from here current, and later the wait, hold back the next start.
    current = Challenge::New(id);
    current->Start();
    return true;
}

void ChallengeModel::OnChallengeEnded(Challenge*)
{
    // A further end event with nothing current must not move lastEnded, which would lengthen the
    // wait.
    if (current == nullptr)
        return;
    GameLog::Info(corvane::String::New(kEndedLog));
    current->Unsubscribe();
    current = nullptr;
    lastEnded = System::DateTime::get_UtcNow();
}

CORVANE_DEFINE_CLASS(ChallengeModel, GameAssembly, "", "ChallengeModel", corvane::kClassPublic,
                     CORVANE_FIELD(lastEnded, corvane::kFieldPrivate), CORVANE_FIELD(current, corvane::kFieldPrivate),
                     CORVANE_FIELD(armed, corvane::kFieldPrivate), CORVANE_FIELD(failedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(rewardedHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(enteredHandler, corvane::kFieldPrivate),
                     CORVANE_FIELD(runStateHandler, corvane::kFieldPrivate), CORVANE_METHOD(TryStartNew),
                     CORVANE_METHOD(OnStageEntered), CORVANE_METHOD(OnRunState), CORVANE_METHOD(OnChallengeEnded),
                     CORVANE_METHOD(OnChallengeRewarded), CORVANE_METHOD(PickContentId))
