/*
 * Works out whether the player may trade the stage reached for a reward, and pays it. The stage
 * questions read the owner's current stage and put it to Progression, which supplies both the
 * required stage and the reward curve, so nothing is cached here. TryReset counts, pays and then
 * raises ResetDone; it does not change the stage itself.
 */
#include "Game/Model/Scenes/Progress/ProgressResetModel.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/Creatures/Wallet/Wallet.h"
#include "Game/Model/Scenes/Progress/CurrencyAccount.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"

ProgressResetModel* ProgressResetModel::New(KeyValueStore* store, bool passive)
{
    return FeatureModel::Create<ProgressResetModel>(store, passive);
}

// The model's own progress comes first; without one the running game's progress stands in, for the
// queries and the payment alike.
PlayerProgress* ProgressResetModel::Owner()
{
    PlayerProgress* progress = get_Progress();
    return progress != nullptr ? progress : Game::get_Progress();
}

int32_t ProgressResetModel::CurrentStage()
{
    return corvane::Required(corvane::Required(Owner()).get_StageProgress()).currentStage;
}

int32_t ProgressResetModel::GetRequiredStage()
{
    return Progression::GetRepeatedGrowthStart();
}

double ProgressResetModel::GetReward()
{
    return GetRewardForStage(CurrentStage());
}

double ProgressResetModel::GetRewardForStage(int32_t stage)
{
    return Progression::GetRepeatedGrowthForLevel(stage);
}

// The required stage itself is enough: with 50 required, 49 is refused and 50 accepted.
bool ProgressResetModel::get_CanReset()
{
    return CurrentStage() >= GetRequiredStage();
}

int32_t ProgressResetModel::get_ResetCount()
{
    return corvane::Required(corvane::Required(Owner()).get_KeyedCounts()).GetOrDefault(kResetCountKey);
}

bool ProgressResetModel::TryReset()
{
    KestrumEngine::Debug::Log(corvane::String::New(kResetAskedMessage));
    if (!get_CanReset())
        return false;
    KestrumEngine::Debug::Log(corvane::String::New(kResetPaidMessage));
    PlayerProgress& progress = corvane::Required(Owner());
    corvane::Required(progress.get_KeyedCounts()).CountUp(kResetCountKey);
    // Read before ResetDone is raised, while the current stage is still the one being given up; a
    // listener may move the stage.
    const double reward = GetReward();
    CurrencyAccount& account = corvane::Required(corvane::Required(progress.get_Wallet()).get_CurrencyKind1());
    account.Add(corvane::String::New(kRewardSource), reward);
    // Raised last, so listeners find the reset counted and the reward already added.
    if (ResetDone != nullptr)
        ResetDone->Invoke();
    return true;
}

CORVANE_DEFINE_CLASS(ProgressResetModel, GameAssembly, "", "ProgressResetModel", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(ResetDone, corvane::kFieldPublic), CORVANE_METHOD(GetRequiredStage),
                     CORVANE_METHOD(GetReward), CORVANE_METHOD(GetRewardForStage), CORVANE_METHOD(get_CanReset),
                     CORVANE_METHOD(get_ResetCount), CORVANE_METHOD(TryReset))
