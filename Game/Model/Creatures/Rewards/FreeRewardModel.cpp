/*
 * Runs the wait between two claims of a reward. The reward is ready when the countdown has ended
 * and the unlock count is above 0; Claim then starts a new wait, and the countdown's expiry comes
 * back through OnCountdownEvent to raise Ready. Initialise has to run for that event to arrive,
 * and Release ends the subscription. The countdown is reached through get_Countdown, which creates
 * an ended one when there is none.
 */
#include "Game/Model/Creatures/Rewards/FreeRewardModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/Services/EventSubscription.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/SceneFlow/Countdown.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/String.h"

namespace
{
corvane::String* StoreKey()
{
    return corvane::String::New(FreeRewardModel::kStoreKey);
}

// An event without subscribers is a null delegate, so it is skipped.
void Raise(FreeRewardEvent* event)
{
    if (event != nullptr)
        event->Invoke();
}
}

void FreeRewardEvent::Invoke()
{
    MulticastDelegate::Invoke(nullptr);
}

Countdown* FreeRewardModel::NewCountdown()
{
    // The arguments run from seconds up to days, the reverse of the SetDuration call in Claim.
    return Countdown::New(59, 59, 23, 0);
}

Countdown* FreeRewardModel::get_Countdown()
{
    if (countdown == nullptr)
        countdown = NewCountdown();
    return countdown;
}

void FreeRewardModel::Write()
{
    if (store != nullptr)
        store->Set<Countdown*>(StoreKey(), get_Countdown());
}

void FreeRewardModel::Load()
{
    // Null from the store, or no store at all, leaves the field empty, and the next line then
    // creates a fresh countdown.
    countdown = store != nullptr ? store->Get<Countdown*>(StoreKey(), nullptr) : nullptr;
    get_Countdown()->Rearm();
}

void FreeRewardModel::Delete()
{
    if (store != nullptr)
        store->DeleteKey<Countdown*>(StoreKey());
    get_Countdown()->Reset();
}

void FreeRewardModel::Initialise()
{
    // The handler is created once and kept, so Release disconnects the same delegate that was
    // connected. The method is found by its name and parameter count, so renaming OnCountdownEvent
    // means changing this string too.
    if (countdownHandler == nullptr)
        countdownHandler =
            System::MulticastDelegate::New(corvane::ClassOf<CountdownExpired>(), this,
                                           *corvane::ClassOf<FreeRewardModel>().FindMethod("OnCountdownEvent", 1));
    EventSubscription::Connect(Countdown::Expired, countdownHandler);
}

void FreeRewardModel::Release()
{
    EventSubscription::Disconnect(Countdown::Expired, countdownHandler);
}

bool FreeRewardModel::IsUnlocked()
{
    PlayerProgress* progress = get_Progress();
    // Without a progress the reward counts as locked.
    return progress != nullptr && progress->get_KeyedCounts()->GetOrDefault(kUnlockKey) > 0;
}

bool FreeRewardModel::IsReady()
{
    return get_Countdown()->HasEnded() && IsUnlocked();
}

System::TimeSpan FreeRewardModel::GetRemaining()
{
    return get_Countdown()->GetRemaining();
}

bool FreeRewardModel::Claim()
{
    if (!IsReady())
        return false;
    Countdown* timer = get_Countdown();
    timer->SetDuration(0, 5, 59, 59);
    timer->Start();
    // Saved before the event is raised, so subscribers run when the new wait is already stored.
    Save();
    Raise(Restarted);
    return true;
}

void FreeRewardModel::OnCountdownEvent(Countdown* ended)
{
    // The expiry event is shared by other countdowns, so only this model's own one counts. If it
    // ends while the reward is locked, nothing is raised.
    if (ended == countdown && IsReady())
        Raise(Ready);
}

CORVANE_DEFINE_CLASS(FreeRewardEvent, GameAssembly, "", "FreeRewardEvent",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void()>("Invoke"))
CORVANE_DEFINE_CLASS(FreeRewardModel, GameAssembly, "", "FreeRewardModel", corvane::kClassPublic,
                     CORVANE_FIELD(countdown, corvane::kFieldPrivate),
                     CORVANE_FIELD(countdownHandler, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Restarted, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Ready, corvane::kFieldPublic), CORVANE_METHOD(NewCountdown),
                     CORVANE_METHOD(IsUnlocked), CORVANE_METHOD(IsReady), CORVANE_METHOD(GetRemaining),
                     CORVANE_METHOD(Claim), CORVANE_METHOD(OnCountdownEvent), CORVANE_METHOD(get_Countdown),
                     CORVANE_METHOD(set_Countdown))
