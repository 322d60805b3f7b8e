/*
 * Works out how far the roster's damage could carry the player, offers a jump to just short of
 * that stage, and pays a reward for the jump. New fixes the start and target, Start hands them to
 * the counter view, and Finish computes the reward before it calls back. The enabled and running
 * flags and the two events are static, so they are shared by all warps, and computing a reward
 * clears both flags.
 */
#include "Game/Model/Screens/StageWarp/StageWarp.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Screens/StageTable.h"
#include "Game/Model/Screens/ViewRequests.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Mathf.h"

#include <algorithm>

namespace
{
TuningTable& WarpSettings()
{
    return corvane::Required(corvane::Required(GameData::get_Instance()).tuningTable);
}
}

void WarpStageCounted::Invoke(int32_t stage)
{
    // The argument array holds the address of a plain value, but for an object, as in the next
    // Invoke, the object pointer itself.
    void* arguments[] = {&stage};
    MulticastDelegate::Invoke(arguments);
}

void StageWarpEvent::Invoke(StageWarp* warp)
{
    void* arguments[] = {warp};
    MulticastDelegate::Invoke(arguments);
}

int32_t StageWarp::ReachableStage(int32_t stage)
{
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    return Progression::FindLevelForAmount(stage, corvane::Required(progress.get_Heroes()).GetTotalDamage());
}

StageWarp* StageWarp::New(int32_t from)
{
    auto* warp = static_cast<StageWarp*>(corvane::NewObject(corvane::ClassOf<StageWarp>()));
    const int32_t reachable = ReachableStage(from);
    const TuningTable& settings = WarpSettings();
    warp->fromStage = from;
    warp->toStage = reachable;
    // With a minimum skip of 20 and a margin of 5, a warp from 100 with 150 reachable ends at 145.
    // With 110 reachable the gap of 10 is too small, so the warp is unavailable and its target
    // stays 110.
    if (reachable - from >= settings.warpMinimumSkip)
    {
        warp->available = true;
        warp->toStage = reachable - settings.warpSkipMargin;
    }
    // Tested last, so a disarmed warp still carries its computed target and only the offer is
    // withdrawn.
    if (!IsEnabled())
        warp->available = false;
    return warp;
}

int32_t StageWarp::get_StagesSkipped()
{
    return std::max(0, toStage - fromStage);
}

int32_t StageWarp::GetSkippableStages(int32_t stage)
{
    const int32_t gap = ReachableStage(stage) - stage;
    const TuningTable& settings = WarpSettings();
    if (gap < settings.warpMinimumSkip)
        return 0;
    // Does not ask whether warps are armed. The floor of 0 matters when the margin is larger than
    // the gap.
    return std::max(0, gap - settings.warpSkipMargin);
}

void StageWarp::Reset()
{
    enabled = false;
    running = false;
}

void StageWarp::Start(WarpStageCounted* perStageCallback, System::Action* doneCallback)
{
    perStage = perStageCallback;
    done = doneCallback;
    // Finish is looked up by name and the result is used unchecked, so the method's name, this
    // text and its entry in the class definition below have to change together.
    auto* finish = static_cast<System::Action*>(System::MulticastDelegate::New(
        corvane::ClassOf<System::Action>(), this, *corvane::ClassOf<StageWarp>().FindMethod("Finish", 0)));
    if (!ViewRequests::PlayStageWarp(fromStage, toStage, perStage, finish))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoViewMessage));
        // On this path Finished is raised without a Started before it.
        Finish();
        return;
    }
    SetRunning(true);
    if (Started != nullptr)
        Started->Invoke(this);
}

void StageWarp::Finish()
{
    ComputeReward();
    perStage = nullptr;
    if (done == nullptr)
        return;
    // The field is cleared before the call, so a callback that calls Finish again does not run
    // twice, and one that starts the warp again keeps its new callback.
    System::Action* callback = done;
    done = nullptr;
    callback->Invoke();
}

int32_t StageWarp::CountMarkedStages(int32_t from, int32_t to)
{
    StageTable& table = corvane::Required(corvane::Required(GameData::get_Instance()).stageTable);
    int32_t count = 0;
    // Each step moves past the last stage counted, so the walk ends at the range's end or past the
    // last marked stage.
    for (int32_t marked = table.NextMarkedStage(from, kMarkedList); marked <= to;
         marked = table.NextMarkedStage(marked + 1, kMarkedList))
        ++count;
    return count;
}

void StageWarp::ComputeReward()
{
    const double levelPart = Progression::TenthRoundedUp(Progression::GetLevelValue(toStage));
    const double bossPart = Progression::TenthRoundedUp(Progression::GetBossValue(toStage));
    PlayerProgress& progress = corvane::Required(Game::get_Progress());
    const float stat = corvane::Required(progress.get_Stats()).GetBaseValue(kBonusStat);
    // The float division keeps the fraction for rounding up: 45 stages give 4.5 and so 5 tens. A
    // stat of 4 gives 1.5 and so 1 step, which makes the bonus count 5 * 2 + 1 = 11. A stat of 1
    // or less adds no step.
    const int32_t tens = KestrumEngine::Mathf::CeilToInt(static_cast<float>(toStage - fromStage) / 10.0f);
    const int32_t steps = KestrumEngine::Mathf::FloorToInt(std::max(0.0f, (stat - 1.0f) * 0.5f));

    auto* result = static_cast<StageWarpReward*>(corvane::NewObject(corvane::ClassOf<StageWarpReward>()));
    // Nine level shares and one boss share: shares of 100 and 500 give 1400 before the factor.
    result->coins = (9.0 * levelPart + bossPart) * kCoinFactor;
    result->bonusCount = tens * (steps + 1) + 1;
    result->markedStages = CountMarkedStages(fromStage, toStage);
    // The reward is stored and the flags are cleared before Finished is raised, so a handler can
    // read the reward, and a warp it arms stays armed.
    reward = result;
    enabled = false;
    running = false;
    if (Finished != nullptr)
        Finished->Invoke(this);
}

CORVANE_DEFINE_CLASS(WarpStageCounted, GameAssembly, "", "WarpStageCounted",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(StageWarpEvent, GameAssembly, "", "StageWarpEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(StageWarp*)>("Invoke"))
CORVANE_DEFINE_CLASS(StageWarpReward, GameAssembly, "", "StageWarpReward", corvane::kClassPublic,
                     CORVANE_FIELD(coins, corvane::kFieldPublic), CORVANE_FIELD(bonusCount, corvane::kFieldPublic),
                     CORVANE_FIELD(markedStages, corvane::kFieldPublic))
CORVANE_DEFINE_CLASS(StageWarp, GameAssembly, "", "StageWarp", corvane::kClassPublic,
                     CORVANE_FIELD(perStage, corvane::kFieldPrivate), CORVANE_FIELD(done, corvane::kFieldPrivate),
                     CORVANE_FIELD(available, corvane::kFieldPrivate), CORVANE_FIELD(fromStage, corvane::kFieldPrivate),
                     CORVANE_FIELD(toStage, corvane::kFieldPrivate), CORVANE_FIELD(reward, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(Started, corvane::kFieldPublic),
                     CORVANE_STATIC_FIELD(Finished, corvane::kFieldPublic), CORVANE_METHOD(Finish),
                     CORVANE_METHOD(get_StagesSkipped), CORVANE_METHOD(GetSkippableStages))
