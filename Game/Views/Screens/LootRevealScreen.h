#pragma once

#include "Game/Model/Screens/ScreenArgs.h"
#include "Game/Views/Screens/SceneScreen.h"
#include "Platform/Corvane/IteratorBlock.h"

class AttachToAnchor;
class ChestReward;
class ChestRewardRecord;
class CoinAmountView;
class FlyEffect;
class RewardItem;
class Text;
class UiRoot;
namespace KestrumEngine
{
class GameObject;
class Transform;
}

// What the loot reveal screen is opened with: the chest to open.
class LootRevealArgs : public ScreenArgs
{
    CORVANE_CLASS(LootRevealArgs, ScreenArgs)

public:
    static LootRevealArgs* New(ChestReward* chest);

    ChestReward* chest = nullptr;
};

// The icons of one reward tier: for coins and for the two kinds of items.
class LootRevealIcons : public corvane::Object
{
    CORVANE_CLASS(LootRevealIcons, corvane::Object)

public:
    AttachToAnchor* coin = nullptr;
    AttachToAnchor* itemA = nullptr;
    AttachToAnchor* itemB = nullptr;
};

// The screen on which a chest opens and its rewards appear one by one, each with its icon and
// amount and a copy of the icon at one of the anchors; a dismissed reward's icon flies to the
// corner of the interface and the screen closes. It keeps its scene loaded between uses.
class LootRevealScreen : public SceneScreen
{
    CORVANE_CLASS(LootRevealScreen, SceneScreen)

public:
    static void Open(ChestReward* chest);
    static corvane::String* get_StaticSceneName();

    corvane::String* get_SceneName() override { return get_StaticSceneName(); }
    // Other arguments are not kept. A new chest may be played again.
    void SetArgs(ScreenArgs* args) override;
    void OnBack() override {}
    void OnStart() override;
    void OnDestroy() override;
    void Update();

    void StartReveal();
    // Only the first call after a new chest arrives plays it.
    void PlayChest(int32_t variant);
    void OnRewardRevealed(ChestRewardRecord* record);
    void ShowReward(RewardItem* item, int32_t slot);
    void OnRewardDismissed(ChestRewardRecord* record);

    // The anchor of a slot: slot 3 shares anchor 1, slots past the last anchor take the last one.
    KestrumEngine::Transform* AnchorOf(int32_t slot);

    static constexpr char kSceneName[] = "LootRevealScreen";
    static constexpr char kRevealState[] = "Reveal";
    static constexpr char kHasContentBool[] = "HasContent";
    static constexpr char kBusyBool[] = "Busy";
    static constexpr char kRewardTrigger[] = "Reward";
    static constexpr char kDismissTrigger[] = "Dismiss";
    static constexpr char kNoAnimatorMessage[] = "The loot reveal screen has no animator to close with; it stays open";
    static constexpr char kNoIconsMessage[] = "The loot reveal screen has no icons for reward tier ";
    static constexpr int32_t kCoinType = 0;
    static constexpr int32_t kItemType = 1;
    static constexpr int32_t kSubKindA = 3;
    static constexpr int32_t kSubKindB = 5;
    static constexpr float kFirstWaitSeconds = 0.35f;
    static constexpr float kHoldSeconds = 1.5f;
    static constexpr float kHoldSeveralSeconds = 3.0f;
    static constexpr float kAfterSeveralSeconds = 2.0f;

    UiRoot* uiRoot = nullptr;
    corvane::Array<KestrumEngine::Transform*>* anchors = nullptr;
    CoinAmountView* coinView = nullptr;
    KestrumEngine::GameObject* itemGroupA = nullptr;
    ::Text* itemLabelA = nullptr;
    KestrumEngine::GameObject* itemGroupB = nullptr;
    ::Text* itemLabelB = nullptr;
    KestrumEngine::GameObject* singleGroup = nullptr;
    KestrumEngine::GameObject* multiGroup = nullptr;
    FlyEffect* flyPrefab = nullptr;
    corvane::Array<LootRevealIcons*>* icons = nullptr;
    ChestReward* chest = nullptr;
    bool revealPending = false;
    bool played = false;
    System::MulticastDelegate* revealedHandler = nullptr;
    System::MulticastDelegate* dismissedHandler = nullptr;

private:
    corvane::Enumerator OpenChest();
    corvane::Enumerator HoldReward(bool several);
    AttachToAnchor* IconOf(RewardItem* item);
    void AcknowledgeNotice();
    void SetAnimatorBool(const char* name, bool value);
    void SetAnimatorTrigger(const char* name);
};
