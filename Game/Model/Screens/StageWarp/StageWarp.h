#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/Object.h"
#include "Platform/Corvane/System/Delegate.h"

#include <cstdint>

class StageWarp;
namespace System
{
class Action;
}

// Takes the stage number the warp counter has reached.
class WarpStageCounted : public System::MulticastDelegate
{
    CORVANE_CLASS(WarpStageCounted, System::MulticastDelegate)
    void Invoke(int32_t stage);
};

// Takes the warp that started or finished.
class StageWarpEvent : public System::MulticastDelegate
{
    CORVANE_CLASS(StageWarpEvent, System::MulticastDelegate)
    void Invoke(StageWarp* warp);
};

// What a finished warp gives: coins, a bonus count and the number of marked stages it passed.
class StageWarpReward : public corvane::Object
{
    CORVANE_CLASS(StageWarpReward, corvane::Object)

    double coins = 0.0;
    int32_t bonusCount = 0;
    int32_t markedStages = 0;
};

// The offer to jump over the stages the roster would clear anyway, made for one stage change. It
// is available only after the player armed warps with the warp button and when the roster could
// reach at least the minimum skip of stages beyond the target; it then ends the margin short of
// the reachable stage. Started, it runs the warp counter view, which reports each counted stage
// and finishes the warp; finishing computes the reward and disarms warps again.
class StageWarp : public corvane::Object
{
    CORVANE_CLASS(StageWarp, corvane::Object)

public:
    static StageWarp* New(int32_t fromStage);

    bool get_Available() { return available; }
    void set_Available(bool value) { available = value; }
    int32_t get_FromStage() { return fromStage; }
    void set_FromStage(int32_t value) { fromStage = value; }
    int32_t get_ToStage() { return toStage; }
    void set_ToStage(int32_t value) { toStage = value; }
    StageWarpReward* get_Reward() { return reward; }
    void set_Reward(StageWarpReward* value) { reward = value; }
    int32_t get_StagesSkipped();

    // The stages a warp from the stage would skip now: 0 below the minimum skip.
    static int32_t GetSkippableStages(int32_t stage);
    static bool IsEnabled() { return enabled; }
    static void SetEnabled(bool value) { enabled = value; }
    static void Enable() { enabled = true; }
    static bool IsRunning() { return running; }
    static void SetRunning(bool value) { running = value; }
    static void Reset();

    // Plays the warp counter with the callbacks. Without a counter view the error is logged and
    // the warp finishes at once, so the stage change it belongs to still completes.
    void Start(WarpStageCounted* perStage, System::Action* done);
    // The count reached the target: the reward, then the done callback once.
    void Finish();
    void ComputeReward();

    // The single-precision factor of the reward's coins, as a double.
    static constexpr double kCoinFactor = static_cast<double>(3.06f);
    static constexpr int32_t kBonusStat = 28;
    // The list of marked stages the reward counts.
    static constexpr bool kMarkedList = false;
    static constexpr char kNoViewMessage[] =
        "A stage warp started without a warp counter view; it finishes at once without the count";

    static inline bool enabled = false;
    static inline bool running = false;
    static inline StageWarpEvent* Started = nullptr;
    static inline StageWarpEvent* Finished = nullptr;

    WarpStageCounted* perStage = nullptr;
    System::Action* done = nullptr;
    bool available = false;
    int32_t fromStage = 0;
    int32_t toStage = 0;
    StageWarpReward* reward = nullptr;

private:
    // The stage the roster's damage reaches from the stage.
    static int32_t ReachableStage(int32_t stage);
    static int32_t CountMarkedStages(int32_t from, int32_t to);
};
