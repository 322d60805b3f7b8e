#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"

#include <cstdint>

// The script side of the companion watch's state files: what the player earned on the watch is
// read from "watchState.json" into the class's fields, and the phone's game value is written to
// "gameState.json" whenever it changes. It also registers the watch notifications' categories.
class WatchBridge : public corvane::Object
{
    CORVANE_CLASS(WatchBridge, corvane::Object)

    static int32_t GetGameValue() { return gameValue; }
    // Stores the value and writes the game state at once.
    static void SetGameValue(int32_t value);
    static void SaveGameState();
    static void WriteGameStateText(corvane::String* text);

    // True when the watch's file held a JSON object, whose values then replace the fields;
    // otherwise the fields keep theirs. The file stays until ResetRewards.
    static bool LoadWatchState();
    static corvane::String* ReadWatchStateText();
    static void ResetRewards();
    static void ResetRewardsNow() { ResetRewards(); }
    static void RegisterNotificationCategories();

    static bool get_RewardPending() { return rewardPending; }
    static void set_RewardPending(bool value) { rewardPending = value; }
    static System::DateTime get_RewardTime() { return rewardTime; }
    static void set_RewardTime(System::DateTime value) { rewardTime = value; }
    static int32_t GetRewardCount(int32_t index);
    static void SetRewardCount(int32_t index, int32_t value);

    // The members of "watchState.json", in the order they are read, and the form of "gameState.json".
    static constexpr char kRewardFlagMember[] = "reward";
    static constexpr char kRewardTimeMember[] = "rewardTime";
    static constexpr const char* kCounterMembers[5] = {"coins", "gems", "items", "steps", "adventures"};
    static constexpr char kGameStateFormat[] = "{\"value\":%d,\"time\":%d}";
    static constexpr char kUnreadable[] = "WatchBridge: watchState.json is no JSON text";

    static inline int32_t gameValue = 0;
    static inline bool hasStateTime = false;
    static inline System::DateTime stateTime{};
    static inline bool rewardPending = false;
    static inline System::DateTime rewardTime{};
    static inline int32_t rewardCount0 = 0;
    static inline int32_t rewardCount1 = 0;
    static inline int32_t rewardCount2 = 0;
    static inline int32_t rewardCount3 = 0;
    static inline int32_t rewardCount4 = 0;
};
