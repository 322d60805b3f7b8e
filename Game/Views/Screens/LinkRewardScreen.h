#pragma once

#include "Game/Views/Screens/SceneScreen.h"

namespace corvane
{
class Enumerator;
}
namespace KestrumEngine
{
class GameObject;
}
class Text;
class AttachToAnchor;

// A one-time reward for following the game's outside link: the first follow grants the reward,
// every follow opens the link.
class LinkRewardScreen : public SceneScreen
{
    CORVANE_CLASS(LinkRewardScreen, SceneScreen)

public:
    LinkRewardScreen();

    static void Open();
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    void OnStart() override { Refresh(); }
    // The badge shows while the reward is unclaimed; the label names the amount.
    void Refresh();
    void FollowLink();
    // Waits a second, then closes with true.
    corvane::Enumerator CloseAfterDelay();

    static constexpr char kSceneName[] = "LinkRewardScreen";
    static constexpr char kLinkUrl[] = "https://kestrum.example/community";
    static constexpr char kRewardReason[] = "linkReward";
    static constexpr char kAmountPrefix[] = "+";
    // The keyed counter that counts the follows.
    static constexpr int32_t kFollowCounter = 20;
    static constexpr int32_t kRewardCurrencyKind = 0;
    static constexpr float kCloseDelaySeconds = 1.0f;

    // Shows the granted amount flying in.
    AttachToAnchor* amountAnchor = nullptr;
    int32_t rewardAmount = 0;
    corvane::String* linkUrl = nullptr;
    KestrumEngine::GameObject* rewardBadge = nullptr;
    ::Text* amountLabel = nullptr;
};
