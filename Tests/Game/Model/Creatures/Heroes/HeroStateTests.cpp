/*
 * Exercises one hero's rules through HeroState, HeroStats, HeroMilestone and HeroDefinition:
 * levelling, damage, attack timing, milestone offers, resets and stages. The fixture installs a
 * small hero table, builds a player progress over it and makes that the running one, so a change
 * to the table row, the stats or the gameplay locks reaches the hero under test. HeroState raises
 * its events through static delegates, and a listener turns them into lines of one shared list
 * whose order the tests compare. A test therefore has to subscribe before the action it watches,
 * and the fixture clears list and delegates around each test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Heroes/HeroDefinition.h"
#include "Game/Model/Creatures/Heroes/HeroMilestone.h"
#include "Game/Model/Creatures/Heroes/HeroProgression.h"
#include "Game/Model/Creatures/Heroes/HeroStage.h"
#include "Game/Model/Creatures/Heroes/HeroState.h"
#include "Game/Model/Creatures/Heroes/HeroStats.h"
#include "Game/Model/Creatures/Heroes/HeroTable.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Scenes/Progress/RowTable.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/HeroKindEntry.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Math.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace HeroStateProbe
{
// Notes the hero events in the order they were raised.
class HeroListener : public corvane::Object
{
    CORVANE_CLASS(HeroListener, corvane::Object)
    static void OnLevelledUp(HeroState*, int32_t levels) { s_Events.push_back("levelled " + std::to_string(levels)); }
    // The flag tells a tier reached for the first time from one regained: a hero going from 49 to
    // 50 gives "tier, higher", while one whose highest level is already 80 gives plain "tier".
    static void OnTierCompleted(HeroState*, bool rose) { s_Events.push_back(rose ? "tier, higher" : "tier"); }
    static void OnMilestone(HeroState*) { s_Events.push_back("milestone"); }
    // A null hero means that the change concerns all heroes, which is how RaiseStatsChangedForAll
    // reports itself.
    static void OnStatsChanged(HeroState* hero) { s_Events.push_back(hero != nullptr ? "stats" : "all stats"); }
    static void OnAttack(HeroState*) { s_Events.push_back("attack"); }
    // Static because the handlers are bound without a target object; it outlives a test, so SetUp
    // has to clear it.
    static inline std::vector<std::string> s_Events;
};
}

// Listen finds the handlers through this registration by name and argument count, so a renamed
// handler or a changed signature must also be followed in the calls to Listen.
CORVANE_DEFINE_CLASS(HeroStateProbe::HeroListener, GameAssembly, "Tests", "HeroListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnLevelledUp), CORVANE_METHOD(OnTierCompleted), CORVANE_METHOD(OnMilestone),
                     CORVANE_METHOD(OnStatsChanged), CORVANE_METHOD(OnAttack))

namespace
{
using HeroStateProbe::HeroListener;

// Adds a listener method to a static event. Combine leaves its operands alone and returns the
// joined delegate, so the result must be stored back; starting from a null event is fine. The
// looked-up method is dereferenced unchecked, so the name and argument count have to match a
// registered handler.
template<class Event>
void Listen(Event*& event, const char* method, int arguments)
{
    event = static_cast<Event*>(System::MulticastDelegate::Combine(
        event, System::MulticastDelegate::New(corvane::ClassOf<Event>(), nullptr,
                                              *corvane::ClassOf<HeroListener>().FindMethod(method, arguments))));
}

// One hero of the second kind over milestones {10, 25, 50} per tier: base cost 100 growing by
// 1.25, damage 10 plus 2 per level, upgrades of +50 %, +100 % and +25 % damage.
class HeroStateTest : public kestrum::test::GameFixture
{
protected:
    // Entry i belongs to bonus row i + 1, because SetUp installs rows 1 to 3 from kUpgrades[row -
    // 1]. The tests expect the offer for level 10 to carry 0.25, the value of the last entry.
    static constexpr float kUpgrades[] = {0.5f, 1.0f, 0.25f};

    // The order matters: the base fixture comes first because the progress is built over its
    // stores, the table is filled before the hero definition and the progress are made, and the
    // events are cleared last so that nothing raised during the setup is counted.
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Installed->SetHeroTiers({10, 25, 50}, {4.0, 10.0}, 3.0);
        m_Row = m_Installed->SetHeroRow(0, 100.0, 1.25f, 10.0, 2.0, {1, 2, 3});
        // SetKind installs its entry for the second kind, so the row must be of that kind for
        // those settings to reach this hero.
        m_Row->kind = static_cast<int32_t>(HeroKind::Second);
        for (int32_t row = 1; row <= 3; ++row)
            m_Installed->SetBonus(row, HeroDefinition::kDamageBonusKind, kUpgrades[row - 1]);
        m_Hero = kestrum::test::NewHeroDefinition("Aldric");
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        // Calls such as GetDamage and Tick are given no progress, so the one whose stats and locks
        // the tests change has to be installed as the running game's.
        kestrum::test::InstalledGameData::Run(m_Progress);
        HeroListener::s_Events.clear();
    }
    // The events are static and would carry their handlers into the next test, so they are set to
    // null before the game data and the base fixture go.
    void TearDown() override
    {
        HeroState::LevelledUp = nullptr;
        HeroState::TierCompleted = nullptr;
        HeroState::MilestoneReached = nullptr;
        HeroState::StatsChanged = nullptr;
        HeroState::AttackDue = nullptr;
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // Replaces the entry of the second kind. Damage is multiplied by the multiplier and divided by
    // the interval in seconds: 10 damage with interval 2 and multiplier 3 becomes 15.
    void SetKind(float interval, float multiplier)
    {
        HeroKindEntry* entry = HeroKindEntry::New(HeroKind::Second);
        entry->attackInterval = interval;
        entry->damageMultiplier = multiplier;
        m_Progress->get_Stats()->SetKindEntry(entry);
    }
    void ListenToLevelEvents()
    {
        Listen(HeroState::LevelledUp, "OnLevelledUp", 2);
        Listen(HeroState::TierCompleted, "OnTierCompleted", 2);
        Listen(HeroState::MilestoneReached, "OnMilestone", 1);
    }
    // Completed tiers are counted in the progress, not in the hero, so the figure covers the
    // heroes levelled up with this progress together.
    int32_t TierCount() { return m_Progress->get_KeyedCounts()->GetOrDefault(HeroState::kTierCompletedCount); }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    // Kept so that a test can alter the installed row afterwards, for example to set its base cost
    // to zero and make levels free.
    HeroRow* m_Row = nullptr;
    HeroDefinition* m_Hero = nullptr;
    PlayerProgress* m_Progress = nullptr;
};

// A timer of zero means that an attack is due, so a new hero can strike without waiting out its
// first interval. Ownership follows the level, while having been owned also follows the reset
// count: a hero at level 0 with one reset counts as owned earlier but not now.
TEST_F(HeroStateTest, ANewStateStartsAtItsLevelAndIsDueToAttackAtOnce)
{
    HeroState* hero = HeroState::New(m_Hero, 3);
    EXPECT_EQ(hero->get_Definition(), m_Hero);
    EXPECT_EQ(hero->get_Level(), 3);
    EXPECT_EQ(hero->get_HighestLevel(), 3);
    EXPECT_EQ(hero->get_ResetCount(), 0);
    EXPECT_EQ(hero->attackInterval, 1.0f);
    EXPECT_EQ(hero->attackTimer, 0.0f);
    EXPECT_TRUE(hero->get_IsAttackDue());
    EXPECT_TRUE(hero->get_IsOwned());
    EXPECT_EQ(hero->get_Kind(), HeroKind::Second);
    EXPECT_EQ(hero->get_NextMilestoneLevel(), 10);
    EXPECT_TRUE(hero->get_IsNearMilestone());
    HeroState* known = HeroState::New(0);
    EXPECT_FALSE(known->get_IsOwned());
    EXPECT_FALSE(known->get_WasEverOwned());
    known->resetCount = 1;
    EXPECT_TRUE(known->get_WasEverOwned());
}

TEST_F(HeroStateTest, APricedLevelUpGainsOneLevelAndFreeLevelsStopAtTheMilestone)
{
    ListenToLevelEvents();
    // Level 8 leaves room for one level below the milestone at 10, so this step raises the level
    // event alone.
    HeroState* priced = HeroState::New(m_Hero, 8);
    EXPECT_EQ(priced->LevelUp(m_Progress), 1);
    EXPECT_EQ(priced->get_Level(), 9);
    // The price is removed before the second hero is made, so the stats it asks for are already
    // priced at zero.
    m_Row->baseCost = 0.0;
    HeroState* free = HeroState::New(m_Hero, 1);
    ASSERT_EQ(free->GetStats()->get_NextCost(), 0.0);
    ASSERT_GE(m_Hero->CountFreeLevels(1), 10);
    // At least ten levels are free from level 1, yet nine are gained: 1 + 9 = 10 lands on the
    // first milestone and the rest are held back. Level 10 ends no tier, so the tier count stays
    // at zero.
    EXPECT_EQ(free->LevelUp(m_Progress), 9);
    EXPECT_EQ(free->get_Level(), 10);
    EXPECT_EQ(free->get_MilestonesReached(), 1) << "the stats were refreshed for the new level";
    EXPECT_EQ(HeroListener::s_Events, (std::vector<std::string>{"levelled 1", "levelled 9", "milestone"}));
    EXPECT_EQ(TierCount(), 0);
}

// The tier ends at its last milestone, level 50, so a hero at 49 is one step away. That single
// step raises three events in a fixed order: levels, milestone, tier.
TEST_F(HeroStateTest, ATierEndRaisesLevelledUpThenTierCompletedAndCountsIt)
{
    ListenToLevelEvents();
    HeroState* hero = HeroState::New(m_Hero, 49);
    EXPECT_TRUE(hero->IsNextLevelTierUp());
    EXPECT_EQ(hero->LevelUp(m_Progress), 1);
    EXPECT_EQ(hero->get_Tier(), 1);
    EXPECT_EQ(hero->get_HighestLevel(), 50);
    HeroState* returning = HeroState::New(m_Hero, 80);
    // Setting the level directly leaves the highest level at 80. Reaching 50 again still completes
    // and counts a tier, but it is reported as not higher.
    returning->level = 49;
    returning->LevelUp(m_Progress);
    EXPECT_EQ(returning->get_HighestLevel(), 80);
    EXPECT_EQ(HeroListener::s_Events,
              (std::vector<std::string>{"levelled 1", "milestone", "tier, higher", "levelled 1", "milestone", "tier"}));
    EXPECT_EQ(TierCount(), 2);
}

// Damage is base times multiplier divided by interval, rounded to a whole number with halves going
// to the even neighbour: 2.5 gives 2 and 3.5 gives 4.
TEST_F(HeroStateTest, DamageIsScaledByTheKindAndRoundedHalfToEven)
{
    const struct
    {
        double baseDamage;
        float interval;
        float multiplier;
        double damage;
    } cases[] = {
        {10.0, 1.0f, 1.0f, 10.0}, {10.0, 0.5f, 1.0f, 20.0}, {10.0, 2.0f, 3.0f, 15.0},
        {2.5, 1.0f, 1.0f, 2.0},   {3.5, 1.0f, 1.0f, 4.0},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << c.baseDamage << " every " << c.interval << " s, x" << c.multiplier);
        SetKind(c.interval, c.multiplier);
        HeroStats* stats = HeroStats::New(m_Hero, 1);
        stats->damage = c.baseDamage;
        stats->damagePerLevel = 1.0;
        // Starts at a value no case expects, so a call that left the output untouched would show
        // up.
        double gain = -1.0;
        EXPECT_EQ(HeroState::ComputeDamage(gain, stats, HeroKind::Second), c.damage);
        // The gain is the difference of two rounded values, not a rounded difference. From base
        // 2.5 it is 4 - 2 = 2, but from base 3.5 it is 0, because 4.5 also rounds to 4.
        const double next = System::Math::Round((c.baseDamage + 1.0) * c.multiplier / c.interval);
        EXPECT_EQ(gain, next - c.damage);
    }
}

TEST_F(HeroStateTest, StatsAboveTheirBaseRaiseTheDamageAndStatsBelowNeverLowerIt)
{
    HeroState* hero = HeroState::New(m_Hero, 1);
    double baseGain = 0.0;
    const double base = hero->GetBaseDamage(baseGain);
    ASSERT_GT(base, 0.0);
    double gain = 0.0;
    m_Progress->get_Stats()->SetEntry(StatEntry::New(HeroState::kDamageStat, 2.0f, 1.0f, false));
    m_Progress->get_Stats()->SetGlobalFactors(0.5f, 1.0f);
    // With base 2 and factor 0.5 the stat sits below its base and must not reduce the damage. The
    // base damage is read afresh beside it, so whatever the new entry does to the base itself
    // cancels out.
    EXPECT_EQ(hero->GetDamage(gain), hero->GetBaseDamage(baseGain)) << "stat below its base";
    m_Progress->get_Stats()->SetGlobalFactors(3.0f, 1.0f);
    const double boosted = hero->GetDamage(gain);
    // A global factor of 3 is expected to count twice, 3 * 3 = 9, in the damage and in the gain
    // alike. This line also refreshes baseGain, which the next one relies on.
    EXPECT_DOUBLE_EQ(boosted, hero->GetBaseDamage(baseGain) * 3.0 * 3.0);
    EXPECT_DOUBLE_EQ(gain, baseGain * 9.0);
}

TEST_F(HeroStateTest, AttacksWaitForTheTimerAndForTheGameplayLocks)
{
    Listen(HeroState::AttackDue, "OnAttack", 1);
    SetKind(0.0f, 1.0f);
    HeroState* hero = HeroState::New(m_Hero, 1);
    // The timer starts at zero, so the first tick attacks and then sets the timer to the full
    // interval; the 0.1 seconds of that tick are not taken off.
    hero->Tick(true, 0.1f);
    EXPECT_EQ(hero->attackInterval, 1.0f) << "a kind interval of 0 counts as one second";
    EXPECT_EQ(hero->attackTimer, 1.0f);
    hero->Tick(true, 0.5f);
    EXPECT_NEAR(hero->get_AttackProgress(), 0.5f, 1e-6f);
    // After 0.5 and 0.6 seconds the one-second wait is over, but an attack that is not allowed is
    // kept rather than dropped or restarted.
    hero->Tick(false, 0.6f);
    EXPECT_TRUE(hero->get_IsAttackDue()) << "not allowed to attack: stays due";
    m_Progress->get_GameplayLocks()->locked = true;
    hero->Tick(true, 0.1f);
    EXPECT_TRUE(hero->get_IsAttackDue());
    m_Progress->get_GameplayLocks()->locked = false;
    // No time passes here, so the attack that follows can come only from the one kept waiting.
    // With the first tick's attack that makes the two events expected below.
    hero->Tick(true, 0.0f);
    EXPECT_FALSE(hero->get_IsAttackDue());
    EXPECT_EQ(HeroListener::s_Events, (std::vector<std::string>{"attack", "attack"}));
}

// The offer is computed from the hero's present level to the milestone: the cost covers levels 5
// to 10, and the damage comes from the stats at level 10, by the same formula as the hero's own
// damage.
TEST_F(HeroStateTest, TheNextMilestoneOffersItsCostDamageAndBonus)
{
    HeroState* hero = HeroState::New(m_Hero, 5);
    HeroMilestone* milestone = hero->GetNextMilestone();
    ASSERT_NE(milestone, nullptr);
    EXPECT_EQ(milestone->definition, m_Hero);
    EXPECT_EQ(milestone->costToReach, m_Hero->GetCostOfLevels(5, 10));
    double gain = 0.0;
    EXPECT_EQ(milestone->damage, HeroState::ComputeDamage(gain, m_Hero->GetStats(10), HeroKind::Second));
    EXPECT_EQ(milestone->bonus, 0.25f);
    EXPECT_EQ(HeroState::New(m_Hero, 30)->GetNextMilestone(), nullptr) << "no upgrade row for the third milestone";
}

TEST_F(HeroStateTest, MilestonesSortByCostWithAbsentOnesFirst)
{
    std::vector<HeroMilestone*> offers = {HeroMilestone::New(m_Hero, 10.0, 0.0, 0.0f), nullptr,
                                          HeroMilestone::New(m_Hero, 5.0, 0.0, 0.0f)};
    // The comparison returns a signed number, while std::sort needs a strict "less than", hence
    // the test against zero.
    std::sort(offers.begin(), offers.end(),
              [](HeroMilestone* a, HeroMilestone* b) { return HeroMilestone::CompareByCost(a, b) < 0; });
    ASSERT_EQ(offers[0], nullptr);
    EXPECT_EQ(offers[1]->costToReach, 5.0);
    EXPECT_EQ(offers[2]->costToReach, 10.0);
    // A cost that is not a number ranks before real costs and equals itself. Plain comparisons
    // with NaN are false both ways, which would break the consistent ordering that std::sort
    // depends on.
    HeroMilestone* unknown = HeroMilestone::New(m_Hero, std::nan(""), 0.0, 0.0f);
    EXPECT_EQ(HeroMilestone::CompareByCost(unknown, offers[1]), -1);
    EXPECT_EQ(HeroMilestone::CompareByCost(offers[1], unknown), 1);
    EXPECT_EQ(HeroMilestone::CompareByCost(unknown, unknown), 0);
    EXPECT_EQ(HeroMilestone::CompareByCost(nullptr, nullptr), 0);
}

// The new hero takes the old one's two resets plus one for this reset, giving 3, and its highest
// level of 60, although it starts at level 0 itself.
TEST_F(HeroStateTest, CarryOverCountsTheResetAndKeepsTheHighestLevel)
{
    Listen(HeroState::StatsChanged, "OnStatsChanged", 1);
    HeroState* before = HeroState::New(m_Hero, 60);
    before->resetCount = 2;
    HeroState* after = HeroState::New(m_Hero, 0);
    after->CarryOver(before);
    EXPECT_EQ(after->get_ResetCount(), 3);
    EXPECT_EQ(after->get_HighestLevel(), 60);
    after->ResetToFirstLevel(false);
    EXPECT_EQ(after->get_Level(), 1);
    // The stats are dropped rather than updated in place, so they can't go on describing the
    // former level.
    EXPECT_EQ(after->stats, nullptr);
    HeroState::RaiseStatsChangedForAll();
    EXPECT_EQ(HeroListener::s_Events, (std::vector<std::string>{"stats", "all stats"}));
}

// A level alone is not enough to work out stats or prices. Queries then answer null or zero, and
// the gain output is overwritten with zero rather than left at -1.
TEST_F(HeroStateTest, AHeroWithoutADefinitionHasNoStatsAndNoPrice)
{
    HeroState* hero = HeroState::New(4);
    EXPECT_EQ(hero->GetStats(), nullptr);
    double gain = -1.0;
    EXPECT_EQ(hero->GetBaseDamage(gain), 0.0);
    EXPECT_EQ(gain, 0.0);
    EXPECT_EQ(hero->GetCostToLevel(10), 0.0);
    EXPECT_EQ(hero->get_NextMilestoneLevel(), 0);
    EXPECT_EQ(hero->GetNextMilestone(), nullptr);
}

TEST_F(HeroStateTest, StatBonusesScaleACloneByTheDamageStatsBaseAndTheKindsMultiplier)
{
    HeroState* hero = HeroState::New(m_Hero, 12);
    HeroStats* stats = hero->GetStats();
    const double damage = stats->damage;
    const double perLevel = stats->damagePerLevel;
    const double cost = stats->get_Cost();
    const struct
    {
        float statBase; // 0: no entry for the damage stat
        float multiplier;
        double factor;
    } cases[] = {{0.0f, 1.0f, 1.0}, {0.0f, 1.5f, 1.5}, {2.0f, 1.5f, 3.0}, {0.5f, 1.0f, 0.5}};
    // An entry stays in the stats once set, so the cases without one have to run first.
    for (const auto& c : cases)
    {
        SCOPED_TRACE(testing::Message() << "stat base " << c.statBase << ", kind x" << c.multiplier);
        if (c.statBase > 0.0f)
            m_Progress->get_Stats()->SetEntry(StatEntry::New(HeroState::kDamageStat, c.statBase, 1.0f, false));
        SetKind(1.0f, c.multiplier);
        // Modifiers of the stat change its current value, not its base.
        m_Progress->get_Stats()->SetGlobalFactors(4.0f, 1.0f);
        HeroStats* bonused = hero->GetBonusedStats();
        ASSERT_NE(bonused, nullptr);
        EXPECT_NE(bonused, stats);
        EXPECT_DOUBLE_EQ(bonused->damage, damage * c.factor);
        EXPECT_DOUBLE_EQ(bonused->damagePerLevel, perLevel * c.factor);
        EXPECT_EQ(bonused->level, 12);
        EXPECT_EQ(bonused->milestonesReached, 1);
        EXPECT_EQ(bonused->get_Cost(), cost) << "the price is the hero's own";
        EXPECT_EQ(stats->damage, damage) << "the hero's stats are left as they were";
    }
    EXPECT_EQ(HeroState::New(4)->GetBonusedStats(), nullptr) << "no definition, no stats";
}

// A tier outside the array is clamped: with three stages, tier -1 shows stage 0 and tier 5 shows
// stage 2. Levels 49, 50 and 100 belong to tiers 0, 1 and 2, since a tier spans 50 levels.
TEST_F(HeroStateTest, StagesFollowTheTierClampedToTheStagesAndAHeroWithoutStagesGetsAnError)
{
    m_Hero->stages = corvane::Array<HeroStage*>::New(3);
    // The loop variable is a reference so that the new stages land in the array's slots; a copy
    // would leave the slots null.
    for (HeroStage*& stage : *m_Hero->stages)
        stage = static_cast<HeroStage*>(corvane::NewObject(corvane::ClassOf<HeroStage>()));
    const struct
    {
        int32_t tier;
        size_t stage;
    } cases[] = {{-1, 0}, {0, 0}, {1, 1}, {2, 2}, {5, 2}};
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.tier);
        EXPECT_EQ(m_Hero->GetStage(c.tier), (*m_Hero->stages)[c.stage]);
    }
    EXPECT_EQ(m_Hero->GetStageFor(nullptr), (*m_Hero->stages)[0]) << "no hero: tier 0";
    EXPECT_EQ(m_Hero->GetStageFor(HeroState::New(m_Hero, 49)), (*m_Hero->stages)[0]);
    EXPECT_EQ(m_Hero->GetStageFor(HeroState::New(m_Hero, 50)), (*m_Hero->stages)[1]);
    EXPECT_EQ(m_Hero->GetStageFor(HeroState::New(m_Hero, 100)), (*m_Hero->stages)[2]);
    EXPECT_EQ(ErrorsContaining(HeroDefinition::kNoStagesError), 0);

    // An empty array and a missing one are treated alike: each lookup answers null and logs an
    // error ending in the hero's name, which makes two.
    m_Hero->stages = corvane::Array<HeroStage*>::New(0);
    EXPECT_EQ(m_Hero->GetStage(1), nullptr);
    m_Hero->stages = nullptr;
    EXPECT_EQ(m_Hero->GetStageFor(HeroState::New(m_Hero, 50)), nullptr);
    EXPECT_EQ(ErrorsContaining(std::string(HeroDefinition::kNoStagesError) + "Aldric"), 2);
}
}
