#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/TimeSpan.h"

class Countdown;

// Takes nothing: the free reward was claimed, or became ready.
class FreeRewardEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(FreeRewardEvent, System::MulticastDelegate)
    void Invoke();
};

// The free reward: available once the player has reset the progress for the first time (keyed
// count 0 above 0), then again a fixed time after each claim. The wait runs on the UTC clock, so it
// also passes while the game is closed; its countdown is kept in the progress store.
class FreeRewardModel : public FeatureModel
{
    CORVANE_CLASS(FreeRewardModel, FeatureModel)

    // A countdown of 23:59:59 that has ended (its start is the earliest date).
    static Countdown* NewCountdown();

    void Write() override;
    // The stored countdown (a new one when none); its end is scheduled again while it runs.
    void Load() override;
    void Delete() override;
    void Initialise() override;
    void Release() override;

    bool IsUnlocked();
    bool IsReady();
    // Zero once ended.
    System::TimeSpan GetRemaining();
    // Claims the reward (the model's Restart, named apart from the aggregate's Restart of every
    // model). Only when ready: the next wait of 5:59:59 starts now, the model is saved and Restarted is
    // raised. Whether it was claimed.
    bool Claim();
    // Ready is raised when this model's countdown ran out and the reward is unlocked.
    void OnCountdownEvent(Countdown* ended);

    Countdown* get_Countdown();
    void set_Countdown(Countdown* value) { countdown = value; }

    static constexpr char kStoreKey[] = "freeRewardCountdown";
    static constexpr int32_t kUnlockKey = 0;

    static inline FreeRewardEvent* Restarted = nullptr;
    static inline FreeRewardEvent* Ready = nullptr;

    Countdown* countdown = nullptr;
    System::MulticastDelegate* countdownHandler = nullptr;
};
