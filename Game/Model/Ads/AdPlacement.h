#pragma once

#include "Game/Base/SaveData/PersistedFields.h"
#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/DateTime.h"
#include "Platform/Corvane/System/TimeSpan.h"

// One game placement of rewarded videos, as the scene gives it to the ad manager: the name screens
// ask for, the client's placement name (none: the default one) and the placement's own view limits.
class AdPlacementConfig : public corvane::Object
{
    CORVANE_CLASS(AdPlacementConfig, corvane::Object)

    static AdPlacementConfig* New(corvane::String* name, int32_t maxViews, int32_t refillMinutes,
                                  int32_t viewsPerRefill, int32_t dailyViews);

    corvane::String* name = nullptr;
    corvane::String* clientPlacement = nullptr;
    int32_t maxViews = 0;
    int32_t refillMinutes = 0;
    int32_t viewsPerRefill = 0;
    int32_t dailyViews = 0;
};

// What a placement has left: a small stock of views that refills by whole intervals after the last
// view, and a daily allowance renewed 24 hours after the first view of a window. Every operation
// takes the current time, so the caller's clock decides.
class AdPlacementState : public corvane::Object
{
    CORVANE_CLASS(AdPlacementState, corvane::Object)

    // Empty, both times at the smallest date-time: the shape of a stored state read back.
    static AdPlacementState* New();
    // A full stock and a full day for the configuration.
    static AdPlacementState* NewFor(AdPlacementConfig* config);

    // Times later than now (the device clock went back) are brought to now first; then the daily
    // allowance renews when more than 24 hours passed since the day start, and the stock refills.
    void Refresh(AdPlacementConfig* config, System::DateTime now);
    void RegisterView(AdPlacementConfig* config, System::DateTime now);
    // How long until the next view is allowed; negative when its interval has passed already.
    System::TimeSpan TimeUntilNext(AdPlacementConfig* config, System::DateTime now);
    bool HasViews() const { return storedViews > 0 && dailyLeft > 0; }

    static auto PersistedFields()
    {
        using S = AdPlacementState;
        return std::tuple{Persist("Name", &S::name),
                          Persist("TotalViews", &S::totalViews),
                          Persist("StoredViews", &S::storedViews),
                          Persist("DailyLeft", &S::dailyLeft),
                          Persist("RefillTime", &S::refillTime),
                          Persist("DayStart", &S::dayStart),
                          Persist("RewardPending", &S::rewardPending),
                          Persist("AuxiliaryFlag", &S::auxiliaryFlag)};
    }

    static constexpr double kDayHours = 24.0;

    corvane::String* name = nullptr;
    int32_t totalViews = 0;
    int32_t storedViews = 0;
    int32_t dailyLeft = 0;
    System::DateTime refillTime = System::DateTime::get_MinValue();
    System::DateTime dayStart = System::DateTime::get_MinValue();
    bool rewardPending = false;
    bool auxiliaryFlag = false;
};
