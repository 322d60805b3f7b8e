#pragma once

#include "Platform/Corvane/System/Delegate.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class Reward;
class RewardItem;
namespace KestrumEngine
{
class Animator;
}

// What a chest tells about one of its rewards: the reward, whether its presentation need not be
// waited for, and the place it takes in the chest.
class ChestRewardRecord : public corvane::Object
{
    CORVANE_CLASS(ChestRewardRecord, corvane::Object)

public:
    static ChestRewardRecord* New(RewardItem* item, bool skipWait, int32_t slot);

    RewardItem* item = nullptr;
    bool skipWait = false;
    int32_t slot = 0;
};

// Takes (the record of the reward).
class ChestRewardEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(ChestRewardEvent, System::MulticastDelegate)
    void Invoke(ChestRewardRecord* record);
};

// A reward container shown on the loot screen: it idles in one of its looks until it is opened,
// then reveals its rewards one at a time; each revealed reward stays until it is dismissed.
class ChestReward : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ChestReward, KestrumEngine::CorvaneBehaviour)

public:
    using RewardList = System::Collections::Generic::List<RewardItem*>;

    // Variants outside 0 to 2 are taken as the nearest of them.
    void ShowIdle(int32_t variant);
    Reward* get_Notice() { return notice; }
    // Ready while it has a reward left and none is shown.
    bool get_IsReady();
    // Opens now when ready, else as soon as it becomes ready.
    void RequestOpen();
    // Reveals the next reward; nothing when every reward was revealed.
    void OpenNow();
    // The shown reward goes; an open request still waiting opens the next one.
    void Dismiss();
    void Update();

    static constexpr char kIdleParameter[] = "Idle";
    static constexpr char kOpenTrigger[] = "Open";
    static constexpr int32_t kIdleVariants = 3;

    KestrumEngine::Animator* animator = nullptr;
    RewardList* rewards = nullptr;
    // Reveals need not wait for the screen's presentation.
    bool skipWait = false;
    Reward* notice = nullptr;
    int32_t idleVariant = 0;
    int32_t nextReward = 0;
    ChestRewardRecord* shown = nullptr;
    bool openRequested = false;

    static inline ChestRewardEvent* RewardRevealed = nullptr;
    static inline ChestRewardEvent* RewardDismissed = nullptr;
};
