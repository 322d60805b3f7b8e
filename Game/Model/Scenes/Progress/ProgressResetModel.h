#pragma once

#include "Game/Model/Creatures/Progress/FeatureModel.h"

namespace System
{
class Action;
}

// The progress reset: from the required stage on, the player may give up the stage progress for a
// reward in the kind-1 currency that grows with every stage past the required one. The model keeps
// nothing of its own; its answers follow the current stage. Reset pays and announces the reset; the
// models' own resets follow the announcement.
class ProgressResetModel : public FeatureModel
{
    CORVANE_CLASS(ProgressResetModel, FeatureModel)

public:
    static ProgressResetModel* New(KeyValueStore* store, bool passive);

    void Write() override {}
    void Load() override {}
    void Delete() override {}

    static int32_t GetRequiredStage();
    // The reward of a reset at the current stage.
    double GetReward();
    // 0 below the required stage.
    double GetRewardForStage(int32_t stage);
    bool get_CanReset();
    int32_t get_ResetCount();
    // Below the required stage: false, and nothing changes. Otherwise the reset is counted, its
    // reward paid into the kind-1 account and ResetDone raised. (Reset is every model's own step
    // back to its default state, which this model, storing nothing, does not need.)
    bool TryReset();

    // The source the reward is paid with. The same text names the reset portal as the world map's
    // action ("map/portal"), so the reward label's way to the map finds the portal.
    static constexpr char kRewardSource[] = "portal";
    static constexpr char kResetAskedMessage[] = "A progress reset was asked for";
    static constexpr char kResetPaidMessage[] = "The progress reset is paid";
    static constexpr int32_t kResetCountKey = 0;

    static inline System::Action* ResetDone = nullptr;

private:
    PlayerProgress* Owner();
    int32_t CurrentStage();
};
