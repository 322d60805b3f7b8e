#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"

class Text;

// The arguments of the reset offer; it needs nothing beyond what every screen gets.
class ResetOfferArgs : public ScreenArgs
{
    CORVANE_CLASS(ResetOfferArgs, ScreenArgs)

    static ResetOfferArgs* New();
};

// Offers the progress reset at the end of the content: the reward it pays and the time of the last
// full run; the confirm button resets. Opened when no reset is allowed, or for a reward below one,
// it logs an error and closes at once with false.
class ResetOfferScreen : public SceneScreen
{
    CORVANE_CLASS(ResetOfferScreen, SceneScreen)

public:
    static void Open(ScreenArgs* args);
    static corvane::String* get_StaticSceneName();
    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void SetArgs(ScreenArgs* given) override;
    // The confirm button: closes with true once the reset went through; otherwise stays open.
    void Confirm();
    ResetOfferArgs* get_Args() { return args; }

    static constexpr char kSceneName[] = "ResetOfferScreen";
    static constexpr char kNotAllowedError[] = "The reset offer was opened without a reset to offer; it closes";
    static constexpr char kRewardPrefix[] = "+";
    static constexpr char kRewardFormat[] = "0.##";
    static constexpr char kTimeKey[] = "resetOffer.lastRun";
    static constexpr int32_t kTimeLastUnit = 3;
    static constexpr int32_t kTimeUnits = 2;

    ::Text* rewardText = nullptr;
    ::Text* timeText = nullptr;
    ResetOfferArgs* args = nullptr;
};
