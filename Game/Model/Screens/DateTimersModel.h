#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

class GrantTimer;

// Timers of the progress against calendar dates: the periodic grant's record (the start of its
// current period and its banked total), kept in the progress store whenever it changes.
class DateTimersModel : public FeatureModel
{
    CORVANE_CLASS(DateTimersModel, FeatureModel)

    void Write() override;
    void Load() override;
    void Delete() override;

    // Never null: a record that never started until one is loaded or the grant starts it.
    GrantTimer* get_GrantTimer();
    // The record changed: written at once, flushed shortly after.
    void OnGrantTimerChanged();

    static constexpr char kGrantStartKey[] = "grant_start";
    static constexpr char kGrantTotalKey[] = "grant_total";
    static constexpr float kSaveDelaySeconds = 1.0f;

    GrantTimer* grantTimer = nullptr;
};
