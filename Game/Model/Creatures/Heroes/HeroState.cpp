/*
 * Keeps one hero's level, record level and attack timer, and derives damage, costs and milestones
 * from the definition and the player's stats. The stats of the current level are cached: GetStats
 * fills them on demand, Refresh recomputes them and announces it, and several getters pass through
 * GetStats. LevelUp steps the level, refreshes, then raises its events, while Tick runs the timer
 * down and raises AttackDue. The events are static and shared by the heroes, so a handler learns
 * from its argument which hero is meant.
 */
#include "Game/Model/Creatures/Heroes/HeroState.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroMilestone.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/Game.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/HeroKindEntry.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/Object.h"

#include <algorithm>
#include <string>

void HeroStateEvent::Invoke(HeroState* hero)
{
    void* arguments[] = {hero};
    MulticastDelegate::Invoke(arguments);
}

void HeroTierCompleted::Invoke(HeroState* hero, bool highestLevelRose)
{
    // The hero pointer goes in as it is, the bool by its address, so the array is valid just for
    // the duration of this call.
    void* arguments[] = {hero, &highestLevelRose};
    MulticastDelegate::Invoke(arguments);
}

void HeroLevelledUp::Invoke(HeroState* hero, int32_t levels)
{
    void* arguments[] = {hero, &levels};
    MulticastDelegate::Invoke(arguments);
}

namespace
{
PlayerStats& RunningStats()
{
    return corvane::Required(Game::get_Progress()->get_Stats());
}

// An event without subscribers is a null delegate, hence the check before the call.
void Raise(HeroStateEvent* handlers, HeroState* hero)
{
    if (handlers != nullptr)
        handlers->Invoke(hero);
}
}

HeroState* HeroState::New()
{
    return static_cast<HeroState*>(corvane::NewObject(corvane::ClassOf<HeroState>()));
}

HeroState* HeroState::New(int32_t level)
{
    HeroState* hero = New();
    hero->level = level;
    // The record starts equal to the level, so a hero created at level 5 counts 5 as already
    // reached.
    hero->highestLevel = level;
    return hero;
}

HeroState* HeroState::New(HeroDefinition* definition, int32_t level)
{
    HeroState* hero = New(level);
    hero->set_Definition(definition);
    return hero;
}

// Binding another object with the same id is silent; a different id is logged as an error, yet the
// new definition is still bound. Cached stats are not touched here and stay until they are next
// recomputed.
void HeroState::set_Definition(HeroDefinition* newDefinition)
{
    if (KestrumEngine::Object::op_Implicit(definition) && KestrumEngine::Object::op_Implicit(newDefinition) &&
        definition != newDefinition && !corvane::String::op_Equality(definition->id, newDefinition->id))
    {
        const std::string oldId = definition->id != nullptr ? definition->id->ToUtf8() : "";
        const std::string newId = newDefinition->id != nullptr ? newDefinition->id->ToUtf8() : "";
        KestrumEngine::Debug::LogError(
            corvane::String::New((kRebindError + oldId + kRebindErrorSecond + newId).c_str()));
    }
    definition = newDefinition;
}

HeroKind HeroState::get_Kind()
{
    HeroRow* row = definition != nullptr ? definition->get_TableRow() : nullptr;
    // Without a definition or table row the hero falls back to the first kind, so callers get a
    // usable kind rather than an error.
    return row != nullptr ? static_cast<HeroKind>(row->kind) : HeroKind::First;
}

int32_t HeroState::get_MilestonesReached()
{
    HeroStats* current = GetStats();
    return current != nullptr ? current->milestonesReached : 0;
}

int32_t HeroState::get_Tier()
{
    HeroStats* current = GetStats();
    return current != nullptr ? current->tier : 0;
}

bool HeroState::IsAtMaxLevel()
{
    return level == HeroProgression::get_MaxLevel();
}

bool HeroState::CanLevelUp()
{
    return level < HeroProgression::get_MaxLevel();
}

bool HeroState::CanTierUp()
{
    return get_Tier() < HeroProgression::TierCount;
}

bool HeroState::IsNextLevelTierUp()
{
    // The question is put for the current level, the one about to be left, so it has to be asked
    // before the level is raised.
    return CanTierUp() && HeroProgression::IsTierUpLevel(level);
}

int32_t HeroState::get_NextMilestoneLevel()
{
    if (definition == nullptr)
        return 0;
    // Negative answers are folded into 0, which the callers read as "no milestone ahead".
    return std::max(0, definition->GetMilestoneLevel(get_MilestonesReached(), get_Tier()));
}

int32_t HeroState::get_PreviousMilestoneLevel()
{
    return definition != nullptr ? definition->GetPreviousMilestoneLevel(get_MilestonesReached(), get_Tier()) : 0;
}

bool HeroState::get_IsNearMilestone()
{
    const int32_t next = get_NextMilestoneLevel();
    return next > 0 && level + kNearMilestoneLevels >= next;
}

float HeroState::get_AttackProgress()
{
    // With an interval of 1 and 0.25 left on the timer the progress is 0.75. The timer runs below
    // zero while the hero may not attack; the clamp then holds the progress at 1.
    return 1.0f - std::clamp(attackTimer / attackInterval, 0.0f, 1.0f);
}

KestrumEngine::Sprite* HeroState::get_TierImage()
{
    HeroRow* row = definition != nullptr ? definition->get_TableRow() : nullptr;
    return row != nullptr ? row->GetPortrait(get_Tier()) : nullptr;
}

double HeroState::GetTierMultiplier()
{
    return HeroProgression::GetTierMultiplier(get_Tier());
}

double HeroState::GetUpgradeSum(int32_t effectKind)
{
    return definition != nullptr ? definition->GetUpgradeSum(get_MilestonesReached(), get_Tier(), effectKind) : 0.0;
}

StatBonusRow* HeroState::GetCurrentUpgradeRow()
{
    return definition != nullptr ? definition->GetUpgradeRowAt(get_MilestonesReached()) : nullptr;
}

double HeroState::GetMilestoneBonus(int32_t index)
{
    StatBonusRow* row = definition != nullptr ? definition->GetUpgradeRowAt(index) : nullptr;
    // The row holds a bonus share, returned as a factor: 0.5 becomes 1.5, and a missing row gives
    // the neutral 1.
    return 1.0 + (row != nullptr ? static_cast<double>(row->baseValue) : 0.0);
}

double HeroState::GetCostToLevel(int32_t target)
{
    return definition != nullptr ? definition->GetCostOfLevels(level, target) : 0.0;
}

double HeroState::GetCostToNextMilestone()
{
    return definition != nullptr ? definition->GetCostToMilestone(level, get_MilestonesReached(), get_Tier()) : 0.0;
}

// The first read after the cache is emptied goes through Refresh, so a plain getter can raise
// StatsChanged. Without a definition the stats stay null and each call refreshes again; callers
// must handle null.
HeroStats* HeroState::GetStats()
{
    if (stats == nullptr)
        Refresh();
    return stats;
}

HeroStats* HeroState::GetBonusedStats()
{
    HeroStats* current = GetStats();
    // The player's bonuses are applied on each call and the result is not cached here, so changed
    // bonuses show without a Refresh.
    return current != nullptr ? current->WithStatBonuses(&RunningStats()) : nullptr;
}

void HeroState::Refresh()
{
    RecomputeStats();
    Raise(StatsChanged, this);
}

// Raises nothing, which lets many heroes be recomputed before a single event announces them.
void HeroState::RecomputeStats()
{
    stats = definition != nullptr ? definition->GetStats(level) : nullptr;
}

void HeroState::RaiseStatsChangedForAll()
{
    // A null hero stands for all of them, so StatsChanged handlers must accept null.
    Raise(StatsChanged, nullptr);
}

// Expects CanLevelUp to hold: at least one level is gained whatever the maximum, and no coins are
// taken here. Returns the number of levels gained.
int32_t HeroState::LevelUp(PlayerProgress* progress)
{
    const int32_t oldHighest = highestLevel;
    int32_t count = 1;
    HeroStats* current = GetStats();
    // When the next level costs nothing, several free levels are taken at once. At level 3 with 10
    // free levels, a milestone at 10 and a maximum of 100, the limit is 10 and the count is cut to
    // 7.
    if (current != nullptr && current->get_NextCost() == 0.0)
    {
        const int32_t free = definition->CountFreeLevels(level);
        const int32_t limit = std::min(get_NextMilestoneLevel(), HeroProgression::get_MaxLevel());
        // std::clamp needs an upper bound not below 1. With no milestone ahead the limit is 0, so
        // this test fails and the count stays 1.
        if (limit - level > 0)
            count = std::clamp(free, 1, limit - level);
    }
    int32_t steps = 0;
    bool milestone = false;
    bool tierUp = false;
    do
    {
        StepLevel(milestone, tierUp);
        // A milestone or tier-up ends the run early, so one call reports at most one of each. The
        // cached stats still belong to the starting level until the Refresh below.
        ++steps;
    } while (!milestone && !tierUp && steps < count);
    // Refreshing before the events lets their handlers read the stats of the new level.
    Refresh();
    if (HeroLevelledUp* handlers = LevelledUp)
        handlers->Invoke(this, steps);
    if (milestone)
        Raise(MilestoneReached, this);
    if (tierUp)
    {
        // The progress is needed just for a tier-up. The count rises before the event, so handlers
        // see the new total.
        corvane::Required(corvane::Required(progress).get_KeyedCounts()).CountUp(kTierCompletedCount);
        if (HeroTierCompleted* handlers = TierCompleted)
            handlers->Invoke(this, oldHighest < highestLevel);
    }
    return steps;
}

void HeroState::StepLevel(bool& milestone, bool& tierUp)
{
    // Both flags describe the level being left, so they are set before the increment. If 25 is a
    // milestone level, the step from 25 to 26 reports it, not the step from 24 to 25.
    tierUp = IsNextLevelTierUp();
    milestone = HeroProgression::IsMilestoneLevel(level);
    level += 1;
    highestLevel = std::max(level, highestLevel);
}

// The level is repaired first because the record is then lifted to at least that level: a stored
// level of -3 with a record of -1 becomes 0 and 0. Stats are dropped only if the level changed,
// and no event is raised here.
void HeroState::RepairStoredValues()
{
    const int32_t repaired = std::clamp(level, 0, HeroProgression::get_MaxLevel());
    if (repaired != level)
        stats = nullptr;
    level = repaired;
    resetCount = std::max(resetCount, 0);
    highestLevel = std::max(highestLevel, level);
}

// Called on the new hero with the one it replaces. A previous hero with 2 resets, level 37 and
// record 40 leaves 3 resets and a record of 40; the new hero's own level is kept.
void HeroState::CarryOver(HeroState* previous)
{
    HeroState& before = corvane::Required(previous);
    resetCount = before.resetCount + 1;
    highestLevel = std::max(before.highestLevel, before.level);
    Refresh();
}

void HeroState::ResetToFirstLevel(bool refresh)
{
    level = 1;
    // Without the refresh the cache stays empty, and the next GetStats call computes the stats and
    // raises StatsChanged then. The record and the reset count are kept.
    stats = nullptr;
    if (refresh)
        Refresh();
}

void HeroState::Tick(bool canAttack, float dt)
{
    // The timer also runs while attacking is not allowed, so a hero whose timer has expired
    // attacks on the first tick that permits it.
    attackTimer -= dt;
    if (attackTimer <= 0.0f && canAttack)
        TryAttack();
}

void HeroState::TryAttack()
{
    if (attackTimer > 0.0f)
        return;
    GameplayLocks* locks = Game::get_Progress()->get_GameplayLocks();
    // Leaving the timer expired under a lock makes the attack follow on the first permitted tick
    // after the lock ends.
    if (locks != nullptr && locks->get_IsLocked())
        return;
    // The reset comes before the event, so a handler calling TryAttack again finds the timer
    // running. Time overshot is dropped: at interval 1 and ticks of 0.3, the fourth tick ends at
    // -0.2 and the timer restarts at 1.
    ResetAttackTimer();
    Raise(AttackDue, this);
}

float HeroState::GetAttackInterval()
{
    const float interval = RunningStats().GetKindEntry(get_Kind())->attackInterval;
    // A zero or negative interval would make the hero attack on every permitted tick and spoil the
    // division in get_AttackProgress; 1 replaces it.
    return interval <= 0.0f ? 1.0f : interval;
}

void HeroState::ResetAttackTimer()
{
    attackInterval = attackTimer = GetAttackInterval();
}

double HeroState::ComputeDamage(double& gain, HeroStats* stats, HeroKind kind)
{
    gain = 0.0;
    if (stats == nullptr)
        return 0.0;
    PlayerStats& playerStats = RunningStats();
    HeroKindEntry* entry = playerStats.GetKindEntry(kind);
    const double interval = entry->attackInterval;
    const double f = static_cast<double>(playerStats.GetBaseValue(kDamageStat)) *
                     static_cast<double>(playerStats.GetBaseValue(kSecondDamageStat)) *
                     static_cast<double>(entry->damageMultiplier);
    const double damage = System::Math::Round(f * stats->damage / interval);
    const double next = System::Math::Round((f * stats->damage + f * stats->damagePerLevel) / interval);
    // The gain is the difference of two rounded values, so damage plus gain equals the next
    // level's shown damage. With f 2, damage 10, 2 per level and interval 3, that is 8 - 7 = 1,
    // not 1.33.
    gain = next - damage;
    return damage;
}

double HeroState::GetBaseDamage(double& gain)
{
    return ComputeDamage(gain, GetStats(), get_Kind());
}

double HeroState::GetDamage(double& gain)
{
    const double damage = GetBaseDamage(gain);
    PlayerStats& playerStats = RunningStats();
    // Measures how far the live stat exceeds its base value, with both base and ratio held at 1 or
    // more. A stat of 3 over base 2 gives 1.5, and 1 over 2 gives 1, so the scale never lowers
    // damage.
    const auto ratio = [&playerStats](int32_t stat) {
        const double base = std::max(1.0, static_cast<double>(playerStats.GetBaseValue(stat)));
        return std::max(1.0, static_cast<double>(playerStats.GetStat(stat)) / base);
    };
    const double scale = ratio(kDamageStat) * ratio(kSecondDamageStat);
    // Damage and gain take the same scale to stay comparable; neither is rounded again.
    gain *= scale;
    return damage * scale;
}

double HeroState::GetKindDamage()
{
    return corvane::Required(Game::get_Progress()->get_Heroes()).GetKindRawDamage(get_Kind());
}

HeroMilestone* HeroState::GetNextMilestone()
{
    const int32_t milestoneLevel = get_NextMilestoneLevel();
    // A hero without a definition also gets 0 here, which is why the definition is used unchecked
    // below.
    if (milestoneLevel == 0)
        return nullptr;
    StatBonusRow* row = definition->GetUpgradeRow(get_MilestonesReached() + 1);
    if (row == nullptr)
        return nullptr;
    double gain = 0.0;
    // The damage is what the hero would deal at the milestone level, not its present damage; the
    // per-level gain is discarded.
    const double damage = ComputeDamage(gain, definition->GetStats(milestoneLevel), get_Kind());
    return HeroMilestone::New(definition, GetCostToNextMilestone(), damage,
                              row->GetValueForStat(HeroDefinition::kDamageBonusKind));
}

void HeroState::RaiseSelected(HeroState* hero)
{
    Raise(Selected, hero);
}

CORVANE_DEFINE_CLASS(HeroStateEvent, GameAssembly, "", "HeroStateEvent", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HeroState*)>("Invoke"))
CORVANE_DEFINE_CLASS(HeroTierCompleted, GameAssembly, "", "HeroTierCompleted",
                     corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HeroState*, bool)>("Invoke"))
CORVANE_DEFINE_CLASS(HeroLevelledUp, GameAssembly, "", "HeroLevelledUp", corvane::kClassPublic | corvane::kClassSealed,
                     corvane::AbstractMethod<void(HeroState*, int32_t)>("Invoke"))
CORVANE_DEFINE_CLASS(
    HeroState, GameAssembly, "", "HeroState", corvane::kClassPublic, CORVANE_FIELD(definition, corvane::kFieldPrivate),
    CORVANE_FIELD(level, corvane::kFieldPrivate), CORVANE_FIELD(resetCount, corvane::kFieldPrivate),
    CORVANE_FIELD(highestLevel, corvane::kFieldPrivate), CORVANE_FIELD(stats, corvane::kFieldPrivate),
    CORVANE_FIELD(attackInterval, corvane::kFieldPrivate), CORVANE_FIELD(attackTimer, corvane::kFieldPrivate),
    CORVANE_STATIC_FIELD(AttackDue, corvane::kFieldPublic), CORVANE_STATIC_FIELD(TierCompleted, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(LevelledUp, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(MilestoneReached, corvane::kFieldPublic),
    CORVANE_STATIC_FIELD(Selected, corvane::kFieldPublic), CORVANE_STATIC_FIELD(StatsChanged, corvane::kFieldPublic),
    CORVANE_METHOD(set_Definition), CORVANE_METHOD(get_Definition), CORVANE_METHOD(LevelUp), CORVANE_METHOD(StepLevel),
    CORVANE_METHOD(RepairStoredValues), CORVANE_METHOD(CarryOver), CORVANE_METHOD(ResetToFirstLevel),
    CORVANE_METHOD(Tick), CORVANE_METHOD(TryAttack), CORVANE_METHOD(GetAttackInterval),
    CORVANE_METHOD(ResetAttackTimer), CORVANE_METHOD(ComputeDamage), CORVANE_METHOD(GetBaseDamage),
    CORVANE_METHOD(GetDamage), CORVANE_METHOD(GetNextMilestone), CORVANE_METHOD(RaiseSelected),
    CORVANE_METHOD(GetStats), CORVANE_METHOD(GetBonusedStats), CORVANE_METHOD(Refresh))
