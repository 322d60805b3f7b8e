#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Platform/Corvane/System/DateTime.h"

// The rewarded advertisements the player may watch in one calendar day (local time): 8, counted
// from the first use of the day. The count and the time of the last use are kept in its store.
class DailyAdAllowance : public FeatureModel
{
    CORVANE_CLASS(DailyAdAllowance, FeatureModel)

public:
    void Write() override;
    void Load() override;
    void Delete() override;
    void Reset() override;

    // Fewer than the daily limit used today.
    bool CanUse();
    int32_t get_Remaining();
    // Three or fewer left.
    bool get_ShowRemaining() { return get_Remaining() <= 3; }
    // When allowed: notes the time, counts one use and saves.
    bool TryUse();
    // The uses of today: the stored count when the last use was today, else 0.
    int32_t get_UsesToday();

    static constexpr int32_t kDailyLimit = 8;
    static constexpr char kUsesKey[] = "dailyAdUses";
    static constexpr char kLastUseKey[] = "dailyAdLastUse";

    int32_t uses = 0;
    System::DateTime lastUse{};
};

using AdAllowance = DailyAdAllowance;
