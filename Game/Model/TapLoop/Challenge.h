#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/Delegate.h"

class Challenge;
class ChallengeContent;
class Countdown;
class RewardItem;
class StagePlay;

// Takes (the challenge).
class ChallengeEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(ChallengeEvent, System::MulticastDelegate)
    void Invoke(Challenge* challenge);
};

// Takes (the challenge, the rewards it granted).
class ChallengeRewardedEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(ChallengeRewardedEvent, System::MulticastDelegate)
    void Invoke(Challenge* challenge, corvane::Array<RewardItem*>* rewards);
};

// A timed challenge: reach the target stage of a catalog content within 30 minutes. The reward
// grade grows with how hard the target is for the player's current damage. Completed and Failed
// are each raised at most once.
class Challenge : public corvane::Object
{
    CORVANE_CLASS(Challenge, corvane::Object)

public:
    // Stores the id and listens to the countdowns and the stage.
    static Challenge* New(corvane::String* contentId);

    // Listens to the countdowns' end and the stage reached; a timer that ran out meanwhile fails
    // the challenge at once.
    void Subscribe();
    void Unsubscribe();
    // Takes the target, starts the 30 minutes and works out the reward.
    void Start();
    ChallengeContent* GetContent();
    bool HasContentId();
    int32_t StagesLeft();
    bool IsExpired();
    float Progress01();
    bool IsDone();
    bool IsFailedOnly() { return failed && !completed; }
    // The reward grade of the target for the player's damage now.
    void ComputeReward();
    // The bucket of a difficulty f: 0 below 0.5, then one per half up to 4 from 2 on.
    static int32_t DifficultyBucket(double f);
    void Complete();
    void Fail();
    // Once a completed challenge's reward is pending: grants the drop of its grade, valued at the
    // target stage (the currency may be doubled), and raises Rewarded. Nothing otherwise.
    void ClaimReward();
    // The drop a reward grade pays: 10 to 70 give drops 3 to 9, any other grade drop 0.
    static int32_t LootIndexOf(int32_t grade);
    // A stage run began: the target is reached when its stage is the target or beyond.
    void OnStageChanged(StagePlay* run);
    void OnTimerExpired(Countdown* countdown);

    Countdown* get_Timer() { return timer; }
    int32_t get_Reward() { return reward; }
    int32_t get_TargetStage() { return targetStage; }

    static auto PersistedFields()
    {
        return std::tuple{Persist("contentId", &Challenge::contentId),
                          Persist("timer", &Challenge::timer),
                          Persist("completed", &Challenge::completed),
                          Persist("rewardPending", &Challenge::rewardPending),
                          Persist("targetStage", &Challenge::targetStage),
                          Persist("reward", &Challenge::reward),
                          Persist("failed", &Challenge::failed)};
    }

    // Rows: difficulty bucket 0 to 4; columns: the target 5 to 10 stages ahead.
    static constexpr int32_t kRewardTable[5][6] = {{10, 10, 20, 20, 20, 30},
                                                   {20, 20, 30, 30, 30, 40},
                                                   {20, 30, 30, 40, 40, 50},
                                                   {30, 40, 40, 50, 50, 60},
                                                   {40, 40, 50, 60, 60, 70}};
    static constexpr int32_t kNearestTarget = 5;
    static constexpr int32_t kFarthestTarget = 10;
    static constexpr int32_t kMinutes = 30;
    static constexpr char kSubscribedLog[] = "Challenge listening: ";
    static constexpr char kStartedLog[] = "Challenge started: ";
    static constexpr char kRewardLog[] = "Challenge reward grade: ";
    static constexpr char kCompletedLog[] = "Challenge completed";
    static constexpr char kExpiredLog[] = "A challenge timer ran out";
    static constexpr char kFailedLog[] = "Challenge failed";
    static constexpr char kRewardReason[] = "challenge";

    static inline ChallengeEvent* Started = nullptr;
    static inline ChallengeEvent* Completed = nullptr;
    static inline ChallengeEvent* Failed = nullptr;
    static inline ChallengeRewardedEvent* Rewarded = nullptr;

    corvane::String* contentId = nullptr;
    Countdown* timer = nullptr;
    bool completed = false;
    bool rewardPending = false;
    int32_t targetStage = 0;
    int32_t reward = 0;
    bool failed = false;
    System::MulticastDelegate* expiredHandler = nullptr;
    System::MulticastDelegate* stageHandler = nullptr;

private:
    static int32_t CurrentStage();
    static void Raise(ChallengeEvent* event, Challenge* challenge);
};
