/*
 * Runs an encounter whose remaining health decides the player's reward tier. New works out the
 * health and hands it to Init with the multiplier of the best tier so far. Damage then goes
 * through the base class, after which ReportTier sends the remaining share of health to the stage
 * progress. The last stage announced is static, so all encounters share it.
 */
#include "Game/Model/Scenes/Progress/TieredEncounter.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/GameData.h"
#include "Game/Model/Scenes/Progress/StageProgressModel.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"

void TieredStageChanged::Invoke(int32_t stage)
{
    void* arguments[] = {&stage};
    MulticastDelegate::Invoke(arguments);
}

// The cases are tried in order. While the reset count is 0 the health follows the heroes' total
// damage, even for a boss setup; after that a boss setup takes the boss value of a fixed level.
// The factor counts only in the last case, where a table health of 1000 and a factor of 1.5 give
// 1500.
double TieredEncounter::ComputeHealth(int32_t setupKind, double factor)
{
    PlayerProgress* progress = Game::get_Progress();
    GameData* data = GameData::get_Instance();
    TuningTable* values = data != nullptr ? data->tuningTable : nullptr;
    if (values == nullptr)
        corvane::Raise(nullptr);
    if (progress->get_KeyedCounts()->GetOrDefault(kResetCountKey) <= 0)
        return values->GetValueAt(kNewPlayerHealthRow) * progress->get_Heroes()->GetTotalDamage();
    if (setupKind == kBossSetupKind)
        return Progression::GetBossValue(kBossValueLevel);
    return values->tieredEncounterHealth * factor;
}

TieredEncounter* TieredEncounter::New(EncounterDefinition* definition, corvane::Object* setup, int32_t setupKind,
                                      bool useStat, LootList* extraLoot, double factor, double baseReward,
                                      double statArgument)
{
    auto* encounter = static_cast<TieredEncounter*>(corvane::NewObject(corvane::ClassOf<TieredEncounter>()));
    PlayerProgress* progress = Game::get_Progress();
    const double health = ComputeHealth(setupKind, factor);
    // Without useStat the stat argument is ignored and the value is 0.
    const double statValue = useStat ? progress->get_Stats()->GetTimeLimit(statArgument) : 0.0;
    encounter->Init(definition, setup, setupKind, useStat, extraLoot, false, 0, health,
                    progress->get_StageProgress()->GetTierMultiplier(), baseReward, statValue);
    return encounter;
}

void TieredEncounter::Activate()
{
    if (!active)
    {
        const int32_t stage = Game::get_Progress()->get_StageProgress()->get_CurrentStage()->number;
        // Activating again on the same stage raises no event; lastStage is updated even when
        // nobody listens.
        if (stage != lastStage)
        {
            lastStage = stage;
            if (StageChanged != nullptr)
                StageChanged->Invoke(stage);
        }
    }
    Encounter::Activate();
}

void TieredEncounter::Deactivate()
{
    if (active)
    {
        // ReportTier does nothing once active is false, so the final share is sent before the base
        // class deactivates.
        ReportTier();
        ActiveContent::AcquireLock();
    }
    Encounter::Deactivate();
}

double TieredEncounter::ApplyDamage(bool quiet, double damage)
{
    // The stat multiplies the damage before the base class applies it: 10 with a stat of 1.5
    // becomes 15. DamageFraction applies no such factor.
    const double scaled = damage * static_cast<double>(Game::get_Progress()->get_Stats()->GetStat(kDamageStat));
    const double dealt = Encounter::ApplyDamage(quiet, scaled);
    ReportTier();
    return dealt;
}

void TieredEncounter::DamageFraction(float fraction)
{
    Encounter::DamageFraction(fraction);
    ReportTier();
}

double TieredEncounter::get_MaxHealth()
{
    double full = 0.0;
    for (EncounterPart* part : *parts)
        full += part->maxHealth;
    return full;
}

void TieredEncounter::ReportTier()
{
    if (!active)
        return;
    const double full = get_MaxHealth();
    // Without health there is no share to report.
    if (full <= 0.0)
        return;
    // A lower share reaches more tiers: 125 of 500 health gives 0.25, which reaches all three
    // tiers of a table holding 0.75, 0.5 and 0.25. Reporting after every hit is fine because the
    // best tier is only ever raised by it.
    Game::get_Progress()->get_StageProgress()->SubmitTierRatio(get_RemainingHealth() / full);
}

CORVANE_DEFINE_CLASS(TieredStageChanged, GameAssembly, "", "TieredStageChanged",
                     corvane::kClassPublic | corvane::kClassSealed, corvane::AbstractMethod<void(int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(TieredEncounter, GameAssembly, "", "TieredEncounter", corvane::kClassPublic,
                     CORVANE_STATIC_FIELD(lastStage, corvane::kFieldPrivate),
                     CORVANE_STATIC_FIELD(StageChanged, corvane::kFieldPublic), CORVANE_METHOD(BlocksBurst),
                     CORVANE_METHOD(Activate), CORVANE_METHOD(Deactivate), CORVANE_METHOD(ApplyDamage),
                     CORVANE_METHOD(DamageFraction), CORVANE_METHOD(ReportTier))
