#pragma once

#include "Game/Views/Screens/GamePrompt.h"
#include "Platform/Corvane/System/GenericDelegates.h"

class SocialRewardPanel;

// The rotating prompt of the social rewards: offered once the first stage chain is done, before
// stage 21 only to a player who has the unlocking count, and while some social action is not done.
class SocialRewardPrompt : public GamePrompt
{
    CORVANE_CLASS(SocialRewardPrompt, GamePrompt)

public:
    static SocialRewardPrompt* New();
    bool IsAvailable() override;

    static constexpr int32_t kPromptKind = 4;
    // The id flag of the first stage chain's completion.
    static constexpr int32_t kFirstChainFlag = 4;
    // Up to this stage the keyed count must be above 0.
    static constexpr int32_t kEarlyStageLimit = 20;
    static constexpr int32_t kUnlockCounter = 23;
};

// The view of the social-reward prompt: it drives its panel, and shows itself while the panel
// offers an action.
class SocialRewardPromptView : public GamePromptView
{
    CORVANE_CLASS(SocialRewardPromptView, GamePromptView)

public:
    using GrantedHandler = System::Action1<SocialRewardPanel*>;

    void Setup(GamePrompt* shown) override;
    static void add_RewardGranted(GrantedHandler* handler);
    static void remove_RewardGranted(GrantedHandler* handler);
    // Raised by a panel after each of its grants.
    static void RaiseRewardGranted(SocialRewardPanel* panel);

    static inline GrantedHandler* RewardGranted = nullptr;

    SocialRewardPanel* panel = nullptr;
};
