/*
 * Runs encounters, their parts, the boss timer and the encounter table against a fake clock and
 * scripted random rolls, and checks health, rewards, counters and the order of events. Static
 * handlers on EncounterListener write each event into one shared list, which the fixture clears
 * and hooks up before each test and unhooks afterwards. An encounter goes through Make, Reset and
 * Start before it can be damaged, and the Fighting helper does all three. Stats and kill counts
 * live in a PlayerProgress that the fixture creates anew for each test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Common/EnemyBodyCalls.h"
#include "Game/Model/Creatures/Common/EnemyVisual.h"
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/SceneFlow/RewardModifiers.h"
#include "Game/Model/Scenes/Progress/NamedFlagsModel.h"
#include "Game/Model/Scenes/Rewards/EncounterReward.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace EncounterProbe
{
// Notes the encounter events in the order they were raised.
class EncounterListener : public corvane::Object
{
    CORVANE_CLASS(EncounterListener, corvane::Object)
    static void OnStarted(Encounter*) { s_Events.push_back("started"); }
    static void OnDefeated(Encounter*) { s_Events.push_back("defeated"); }
    static void OnTimedOut(Encounter*) { s_Events.push_back("timed out"); }
    static void OnAbandoned(Encounter*) { s_Events.push_back("abandoned"); }
    static void OnDeactivated(Encounter*) { s_Events.push_back("deactivated"); }
    // The coin count is written into the event text, so "dropped 1" in an expected list checks the
    // reward as well as the order.
    static void OnDropped(EncounterReward* reward)
    {
        s_Events.push_back("dropped " + std::to_string(reward->coinCount));
    }
    // std::to_string prints a double with six decimals, so expected texts must be written like
    // "fraction 100.000000".
    static void OnFraction(double amount) { s_Events.push_back("fraction " + std::to_string(amount)); }
    // Static because the handlers are static and have no listener object to write to. SetUp has to
    // clear it, or events from an earlier test would lead the list.
    static inline std::vector<std::string> s_Events;
};

// A part's body as the calls below see it: they note what the part asks of it.
class NotedBody : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(NotedBody, KestrumEngine::CorvaneBehaviour)
};

// Doubles the reward amount.
class DoublingModifier : public RewardModifier
{
    // Changes only the amount, in place, so the coin count of the reward is not affected by it.
    CORVANE_CLASS(DoublingModifier, RewardModifier)
    void Apply(EncounterReward* reward) override { reward->amount *= 2.0; }
};
}

// Handler looks the methods up by name at run time, so a new handler must be listed here as well
// as declared in the class.
CORVANE_DEFINE_CLASS(EncounterProbe::EncounterListener, GameAssembly, "Tests", "EncounterListener",
                     corvane::kClassPublic, CORVANE_METHOD(OnStarted), CORVANE_METHOD(OnDefeated),
                     CORVANE_METHOD(OnTimedOut), CORVANE_METHOD(OnAbandoned), CORVANE_METHOD(OnDeactivated),
                     CORVANE_METHOD(OnDropped), CORVANE_METHOD(OnFraction))
CORVANE_DEFINE_CLASS(EncounterProbe::NotedBody, GameAssembly, "Tests", "NotedBody", corvane::kClassPublic)
CORVANE_DEFINE_CLASS(EncounterProbe::DoublingModifier, GameAssembly, "Tests", "DoublingModifier", corvane::kClassPublic)

namespace
{
using EncounterProbe::DoublingModifier;
using EncounterProbe::EncounterListener;

// Builds a delegate of the given event type around a static listener method. The target is null
// because there is no instance, and the lookup asks for exactly one parameter. The result of the
// lookup is dereferenced at once, so the name must match a listed method.
template<class Event>
Event* Handler(const char* method)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<EncounterListener>().FindMethod(method, 1)));
}

// Rolls for the random source, handed out from the front. It sits outside the fixture because the
// source is a lambda without captures.
std::deque<float> s_RandomValues;

// 2026-01-01 00:00:00 UTC in ticks.
constexpr int64_t kStartTicks = 638'712'864'000'000'000;
// A tick is 100 nanoseconds, so advancing by 10 seconds adds 100,000,000 ticks.
constexpr int64_t kTicksPerSecond = 10'000'000;

// Installs everything the encounter code reaches through static state: game data, current
// progress, event handlers, clock and random source. Each of these must be undone in TearDown, as
// it would otherwise outlive the test.
class EncounterTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Counted before the progress and its models exist, so TearDown can tell whether they left
        // handlers behind.
        m_ResetHandlersBefore = kestrum::test::CountResetHandlers();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        EncounterListener::s_Events.clear();
        // The countdown is static and survives between tests. The kill test depends on it starting
        // from 0.
        EncounterPart::killCountdown = 0;
        Encounter::Started = Handler<EncounterEvent>("OnStarted");
        Encounter::Defeated = Handler<EncounterEvent>("OnDefeated");
        Encounter::TimedOut = Handler<EncounterEvent>("OnTimedOut");
        Encounter::Abandoned = Handler<EncounterEvent>("OnAbandoned");
        Encounter::Deactivated = Handler<EncounterEvent>("OnDeactivated");
        Encounter::FractionDamaged = Handler<EncounterAmountEvent>("OnFraction");
        EncounterReward::Dropped = Handler<EncounterRewardDropped>("OnDropped");
        corvane::SetClockForTests(kStartTicks);
        s_RandomValues.clear();
        // An empty queue answers 0, so tests that script no rolls still get the same value each
        // time. The previous source is kept to be put back in TearDown.
        m_PreviousRandom = GameDataLookup::SetRandomValueSource([] {
            if (s_RandomValues.empty())
                return 0.0f;
            const float value = s_RandomValues.front();
            s_RandomValues.pop_front();
            return value;
        });
    }
    void TearDown() override
    {
        GameDataLookup::SetRandomValueSource(m_PreviousRandom);
        corvane::ClearClockForTests();
        Encounter::Started = Encounter::Defeated = Encounter::TimedOut = Encounter::Abandoned = nullptr;
        Encounter::Deactivated = nullptr;
        Encounter::FractionDamaged = nullptr;
        EncounterReward::Dropped = nullptr;
        // SetUp does not set this one: running encounters subscribe to it themselves, and a test
        // may end while one is still fighting.
        EncounterPart::Died = nullptr;
        RewardModifiers::Clear();
        // The models must be released before the handlers are counted, since their own handlers on
        // the reset would still be included otherwise. The progress is withdrawn and the installed
        // data destroyed only after that.
        kestrum::test::ReleaseModels(m_Progress);
        EXPECT_LE(kestrum::test::CountResetHandlers(), m_ResetHandlersBefore) << "a handler is left on the reset";
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }

    void SetStat(int32_t id, float value) { m_Progress->get_Stats()->SetEntry(StatEntry::New(id, value, 1.0f, false)); }
    // Sets only these three fields; the others keep what NewObject gives them. Tests that need a
    // rare encounter or an id set those themselves.
    static EncounterDefinition* Definition(int32_t parts, double rewardFactor = 1.0, double healthScale = 1.0)
    {
        auto* definition =
            static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        definition->partCount = parts;
        definition->rewardFactor = rewardFactor;
        definition->healthScale = healthScale;
        return definition;
    }
    // The encounter is neither active nor started yet. The last argument is the base time limit of
    // 30 seconds, to which a boss adds its time stat.
    static Encounter* Make(EncounterDefinition* definition, double health, bool boss = false, double reward = 100.0)
    {
        return Encounter::New(definition, nullptr, 1, boss, nullptr, false, 0, health, reward, 30.0);
    }
    // Made, placed and started, as the stage run does.
    static Encounter* Fighting(EncounterDefinition* definition, double health, bool boss = false)
    {
        Encounter* encounter = Make(definition, health, boss);
        // Reset makes the encounter active and Start sets it running. Damage needs both, so tests
        // that leave out one of the calls use Make directly.
        encounter->Reset(nullptr);
        encounter->Start();
        return encounter;
    }
    static std::vector<double> Healths(Encounter* encounter)
    {
        std::vector<double> healths;
        for (EncounterPart* part : *encounter->parts)
            healths.push_back(part->health);
        return healths;
    }
    static void AdvanceSeconds(double seconds)
    {
        s_Now += static_cast<int64_t>(seconds * kTicksPerSecond);
        corvane::SetClockForTests(s_Now);
    }
    static inline int64_t s_Now = kStartTicks;

    int32_t m_ResetHandlersBefore = 0;
    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    GameDataLookup::RandomValueSource m_PreviousRandom = nullptr;
};

TEST_F(EncounterTest, HealthIsSplitOverThePartsWithAtLeastOnePointEach)
{
    const struct
    {
        double health;
        int32_t parts;
        double scale;
        double perPart;
        double total;
    } cases[] = {
        {10.0, 3, 1.0, 10.0 / 3.0, 10.0},
        {1.5, 3, 1.0, 1.0, 3.0},
        {10.0, 1, 2.5, 25.0, 25.0},
        {10.0, 0, 1.0, 0.0, 0.0},
    };
    for (const auto& split : cases)
    {
        SCOPED_TRACE(std::to_string(split.health) + " over " + std::to_string(split.parts));
        Encounter* encounter = Make(Definition(split.parts, 1.0, split.scale), split.health);
        ASSERT_EQ(encounter->parts->get_Length(), split.parts);
        for (EncounterPart* part : *encounter->parts)
        {
            EXPECT_DOUBLE_EQ(part->baseHealth, split.perPart);
            EXPECT_DOUBLE_EQ(part->health, split.perPart);
        }
        EXPECT_DOUBLE_EQ(encounter->get_TotalHealth(), split.total);
        EXPECT_DOUBLE_EQ(encounter->get_RemainingHealth(), split.total);
    }
}

TEST_F(EncounterTest, AnEncounterWithoutPartsIsDefeatedOnItsFirstTick)
{
    Encounter* encounter = Fighting(Definition(0), 10.0);
    // No hit is needed: with no part left alive, the first tick ends the encounter. The event
    // order is fixed, with deactivation before the reward and the defeat last.
    encounter->Tick(0.1f);
    EXPECT_TRUE(encounter->defeated);
    EXPECT_EQ(EncounterListener::s_Events,
              (std::vector<std::string>{"started", "deactivated", "dropped 1", "defeated"}));
}

TEST_F(EncounterTest, AHitThatWouldLeaveLessThanOnePointKillsThePartAndDealsWhatWasLeft)
{
    const struct
    {
        double hit;
        double dealt;
        double left;
    } cases[] = {{4.5, 5.0, 0.0}, {4.0, 4.0, 1.0}, {0.0, 0.0, 5.0}, {-3.0, 0.0, 5.0}, {9.0, 5.0, 0.0}};
    // The part has 5 health. A hit of 4.5 would leave 0.5, which is below 1, so the part dies and
    // the full 5 is reported as dealt; a hit of 4 leaves exactly 1 and the part lives. Negative
    // hits deal nothing and do not heal, and a hit of 9 reports only the 5 that was there.
    for (const auto& hit : cases)
    {
        SCOPED_TRACE(hit.hit);
        EncounterPart* part = EncounterPart::New(nullptr, nullptr, false, false, 5.0, 5.0);
        EXPECT_DOUBLE_EQ(part->TakeDamage(false, hit.hit), hit.dealt);
        EXPECT_DOUBLE_EQ(part->health, hit.left);
    }
    EncounterPart* dead = EncounterPart::New(nullptr, nullptr, false, false, 5.0, 5.0);
    dead->Die();
    EXPECT_EQ(dead->TakeDamage(false, 3.0), 0.0);
}

TEST_F(EncounterTest, DamageCarriesOverFromAKilledPartToTheNext)
{
    Encounter* encounter = Fighting(Definition(3), 15.0);
    // Three parts have 5 health each. The 12 damage takes 5, 5 and then 2, leaving 3 on the last
    // part.
    EXPECT_DOUBLE_EQ(encounter->ApplyDamage(false, 12.0), 12.0);
    EXPECT_EQ(Healths(encounter), (std::vector<double>{0.0, 0.0, 3.0}));
    EXPECT_FALSE(encounter->defeated);
    // 2.5 out of 3 would leave 0.5, so the last part dies and 3 is reported, more than was asked
    // for.
    EXPECT_DOUBLE_EQ(encounter->ApplyDamage(false, 2.5), 3.0);
    EXPECT_TRUE(encounter->defeated);
    EXPECT_EQ(EncounterListener::s_Events.back(), "defeated");
    // Once defeated the encounter is inactive: further damage deals nothing.
    EXPECT_EQ(encounter->ApplyDamage(false, 5.0), 0.0);
}

TEST_F(EncounterTest, DamageNeedsAStartedActiveEncounterAndABossTakesItScaled)
{
    // The stat doubles damage to bosses only: the same hit of 10 takes 10 from the regular
    // encounter and 20 from the boss.
    SetStat(Encounter::kBossDamageStat, 2.0f);
    Encounter* waiting = Make(Definition(1), 100.0);
    EXPECT_EQ(waiting->ApplyDamage(false, 10.0), 0.0);
    waiting->Reset(nullptr);
    // Reset alone is not enough. Until Start is called, damage is refused and 0 is returned.
    EXPECT_EQ(waiting->ApplyDamage(false, 10.0), 0.0) << "active but not started";

    Encounter* regular = Fighting(Definition(1), 100.0);
    regular->TakeHit(1, 10.0);
    EXPECT_EQ(Healths(regular), (std::vector<double>{90.0}));
    Encounter* boss = Fighting(Definition(1), 100.0, true);
    boss->TakeHit(1, 10.0);
    EXPECT_EQ(Healths(boss), (std::vector<double>{80.0}));
}

TEST_F(EncounterTest, TheCoinCountIsTheRoundedRewardFactorDoubledForBosses)
{
    const struct
    {
        double factor;
        bool boss;
        int32_t coins;
    } cases[] = {{2.5, true, 4}, {2.5, false, 2}, {3.5, false, 4}, {0.2, false, 1}, {0.2, true, 2}, {1.0, false, 1}};
    // Halves round to the even number, so 2.5 gives 2 and 3.5 gives 4. Rounding and the minimum of
    // 1 come before the boss doubling: a boss at 2.5 gives 2 * 2 = 4 and not 5, and one at 0.2
    // gives 1 * 2 = 2.
    for (const auto& reward : cases)
    {
        SCOPED_TRACE(std::to_string(reward.factor) + (reward.boss ? " boss" : ""));
        EXPECT_EQ(Make(Definition(1, reward.factor), 10.0, reward.boss)->get_CoinCount(), reward.coins);
    }
}

TEST_F(EncounterTest, TheRewardScalesWithTheDefinitionTheRareStatTheModifiersAndStat8)
{
    // The rare stat is already part of rewardAmount when the encounter has been made, so it must
    // be set first. The reward stat is not in that amount and shows only in the payouts below.
    SetStat(Encounter::kRareRewardStat, 3.0f);
    SetStat(Encounter::kRewardStat, 1.5f);
    EncounterDefinition* rare = Definition(1, 2.0, 0.5);
    // Being enabled is what brings in the rare stat: 2 * 0.5 * 100 * 3 = 300.
    rare->enabled = true;
    EXPECT_DOUBLE_EQ(Make(rare, 10.0, false, 100.0)->rewardAmount, 2.0 * 0.5 * 100.0 * 3.0);

    const struct
    {
        const char* what;
        bool forBosses, forKindTwo, forOthers, waveOnly;
        double paid;
    } cases[] = {
        {"no modifier applies", false, false, false, false, 150.0},
        {"one for other stages", false, false, true, false, 300.0},
        {"one for kind-2 stages", false, true, false, false, 150.0},
        {"one for bosses", true, false, false, false, 150.0},
        {"a wave-only one", false, false, true, true, 150.0},
    };
    // The base payout is 100 * 1.5 = 150, and a modifier that applies doubles it to 300. These
    // encounters are not bosses and have no stage, so they count as other stages. The wave-only
    // rule also allows other stages, yet still does not apply.
    for (const auto& rule : cases)
    {
        SCOPED_TRACE(rule.what);
        // The registry is static, so without this the modifiers of earlier rows would pile up.
        RewardModifiers::Clear();
        auto* modifier = static_cast<DoublingModifier*>(corvane::NewObject(corvane::ClassOf<DoublingModifier>()));
        modifier->forBosses = rule.forBosses;
        modifier->forKindTwo = rule.forKindTwo;
        modifier->forOtherStages = rule.forOthers;
        modifier->waveOnly = rule.waveOnly;
        RewardModifiers::Register(modifier);
        Encounter* encounter = Fighting(Definition(1), 10.0);
        encounter->KillNow();
        EXPECT_DOUBLE_EQ(encounter->reward->amount, rule.paid);
    }
}

TEST_F(EncounterTest, StrikesDealAShareOfTheTotalHealthOrTheAmountWhicheverIsMore)
{
    Encounter* boss = Fighting(Definition(1), 1000.0, true);
    // The boss share is a float 0.15 widened to double, which is why 1000 health gives slightly
    // more than 150. The next strike uses its amount of 200 because that exceeds the share.
    EXPECT_DOUBLE_EQ(boss->StrikeCapped(10.0), 150.00000596046448);
    EXPECT_DOUBLE_EQ(boss->StrikeCapped(200.0), 200.0);
    // A fresh boss, so the remaining 750 shows only this strike, a quarter of the total 1000.
    Encounter* other = Fighting(Definition(1), 1000.0, true);
    other->StrikeBossShare();
    EXPECT_DOUBLE_EQ(other->get_RemainingHealth(), 750.0);
    Encounter* regular = Fighting(Definition(2), 1000.0);
    // For a regular encounter the share is the whole health, so any strike ends it, across both
    // parts.
    EXPECT_DOUBLE_EQ(regular->StrikeCapped(10.0), 1000.0);
    EXPECT_TRUE(regular->defeated);
}

TEST_F(EncounterTest, KillNowActsOnlyOnARunningEncounter)
{
    Encounter* encounter = Make(Definition(2), 100.0);
    encounter->Reset(nullptr);
    // The encounter is active but not started, so the call does nothing: no flag, no damage and no
    // event.
    encounter->KillNow();
    EXPECT_FALSE(encounter->get_KilledInstantly());
    EXPECT_EQ(Healths(encounter), (std::vector<double>{50.0, 50.0}));
    EXPECT_TRUE(EncounterListener::s_Events.empty());

    encounter->Start();
    encounter->KillNow();
    EXPECT_TRUE(encounter->get_KilledInstantly());
    EXPECT_EQ(EncounterListener::s_Events,
              (std::vector<std::string>{"started", "deactivated", "dropped 1", "defeated"}));
    // An instant kill still counts each part, so two parts add two kills.
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(EncounterPart::kKillCountKey), 2);
}

TEST_F(EncounterTest, ADeactivatedEncounterNoLongerHearsPartDeathsAndResetBringsItBack)
{
    Encounter* encounter = Fighting(Definition(1), 10.0);
    EXPECT_NE(EncounterPart::Died, nullptr);
    encounter->Abandon();
    // A null event shows that the encounter removed its own handler and that no other encounter in
    // this test is listening.
    EXPECT_EQ(EncounterPart::Died, nullptr) << "the handler is removed with the deactivation";
    EXPECT_EQ(EncounterListener::s_Events, (std::vector<std::string>{"started", "deactivated", "abandoned"}));

    (*encounter->parts)[0]->TakeDamage(false, 20.0);
    // The hit of 20 exceeds the part's 10 health, but the encounter no longer hears of the death
    // and so is not marked as defeated.
    EXPECT_FALSE(encounter->defeated);
    // Reset refills the parts and makes the encounter active again, but it must be started again
    // before it takes damage.
    encounter->Reset(nullptr);
    EXPECT_EQ(Healths(encounter), (std::vector<double>{10.0}));
    EXPECT_FALSE(encounter->get_Started());
    EXPECT_TRUE(encounter->get_Active());
}

TEST_F(EncounterTest, TheFractionStrikeHitsEveryPartWithTheSameShareOfTheEncounterHealth)
{
    Encounter* encounter = Fighting(Definition(2), 100.0);
    // The share is taken from the encounter's total of 100, not from each part's 50, so both parts
    // lose 25.
    encounter->DamageFraction(0.25f);
    EXPECT_EQ(Healths(encounter), (std::vector<double>{25.0, 25.0}));
    // A fraction above 1 is cut to 1: the event reports 100 and not 700. It is raised after the
    // events of the defeat, as it is the last in the list.
    encounter->DamageFraction(7.0f);
    EXPECT_EQ(Healths(encounter), (std::vector<double>{0.0, 0.0}));
    EXPECT_EQ(EncounterListener::s_Events.back(), "fraction 100.000000");
}

TEST_F(EncounterTest, ABossTimerPausedAfterTenSecondsEndsTwentySecondsAfterItsResume)
{
    EncounterTimer* timer = EncounterTimer::New(30.0);
    EXPECT_DOUBLE_EQ(timer->GetFraction(), 1.0);
    EXPECT_DOUBLE_EQ(timer->GetRemaining().get_TotalSeconds(), 30.0);
    timer->Start();
    AdvanceSeconds(10.0);
    timer->Pause();
    AdvanceSeconds(100.0);
    // 110 seconds have passed on a 30 second timer, but only the 10 before the pause count.
    EXPECT_FALSE(timer->IsExpired());
    EXPECT_DOUBLE_EQ(timer->GetRemaining().get_TotalSeconds(), 20.0);
    timer->Resume();
    const System::DateTime resumed = System::DateTime::get_UtcNow();
    // Resuming sets a new deadline from the current time plus the 20 seconds that were left.
    EXPECT_DOUBLE_EQ((timer->deadline - resumed).get_TotalSeconds(), 20.0);
    AdvanceSeconds(19.0);
    EXPECT_FALSE(timer->IsExpired());
    // One second of 30 is left. Two seconds later the deadline has passed, and the fraction stops
    // at 0 without going negative.
    EXPECT_NEAR(timer->GetFraction(), 1.0 / 30.0, 1e-12);
    AdvanceSeconds(2.0);
    EXPECT_TRUE(timer->IsExpired());
    EXPECT_DOUBLE_EQ(timer->GetFraction(), 0.0);
    // The three-part form takes hours, minutes and seconds: 3600 + 120 + 3 = 3723. The two-part
    // form takes minutes and seconds: 120 + 5 = 125.
    EXPECT_DOUBLE_EQ(EncounterTimer::New(1, 2, 3)->get_Duration(), 3723.0);
    EXPECT_DOUBLE_EQ(EncounterTimer::New(2, 5)->get_Duration(), 125.0);
}

TEST_F(EncounterTest, ABossStartedUnderTheLocksWaitsAndTimesOutOnTheTickAfterItsLimit)
{
    SetStat(Encounter::kBossTimeStat, 5.0f);
    // The locks must be held before Start, because that is when the boss timer begins in its
    // paused state.
    m_Progress->get_GameplayLocks()->AcquireDefault();
    Encounter* boss = Fighting(Definition(1), 100.0, true);
    // The stat is added in seconds to the base limit: 30 + 5 = 35.
    EXPECT_DOUBLE_EQ(boss->timeLimit, 35.0);
    AdvanceSeconds(60.0);
    boss->Tick(0.1f);
    EXPECT_NE(boss->get_Timer(), nullptr) << "paused while locked";
    // Unpauses the timer itself while the locks are still held. Later ticks do not pause it again,
    // so it runs 34 seconds without ending and times out on the tick at 35.
    boss->get_Timer()->SetPaused(false);
    AdvanceSeconds(34.0);
    boss->Tick(0.1f);
    EXPECT_NE(boss->get_Timer(), nullptr);
    AdvanceSeconds(1.0);
    boss->Tick(0.1f);
    EXPECT_EQ(boss->get_Timer(), nullptr);
    // Running out of time pays no reward: there is no "dropped" between the deactivation and the
    // time-out.
    EXPECT_EQ(EncounterListener::s_Events, (std::vector<std::string>{"started", "deactivated", "timed out"}));
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(Encounter::kBossTimedOutCountKey), 1);
    EXPECT_EQ(Make(Definition(1), 10.0)->get_Timer(), nullptr) << "only bosses have a limit";
}

TEST_F(EncounterTest, KillsAreCountedAndBossKillsCountedApart)
{
    // Only the first part is flagged as a boss. Its kill goes into both counters, so the total is
    // 10 and the boss count 1.
    for (int32_t i = 0; i < 10; ++i)
        EncounterPart::New(nullptr, nullptr, i == 0, false, 1.0, 1.0)->Die();
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(EncounterPart::kKillCountKey), 10);
    EXPECT_EQ(m_Progress->get_KeyedCounts()->GetOrDefault(EncounterPart::kBossKillCountKey), 1);
    // The first kill and the ninth reset the countdown to 8.
    EXPECT_EQ(EncounterPart::killCountdown, 7);
}

TEST_F(EncounterTest, ANullDefinitionRaisesAfterThePlainFieldsAreStored)
{
    auto* encounter = static_cast<Encounter*>(corvane::NewObject(corvane::ClassOf<Encounter>()));
    // Init is called on a bare object and not through New, so the test still holds the half-filled
    // encounter after the exception and can look at its fields.
    EXPECT_ANY_THROW(encounter->Init(nullptr, nullptr, 2, true, nullptr, true, 4, 10.0, 1.0, 5.0, 30.0));
    EXPECT_EQ(encounter->indexInStage, 4);
    EXPECT_DOUBLE_EQ(encounter->health, 10.0);
}

TEST_F(EncounterTest, TheRareRollReadsTheRareStatAndKeepsItsStageInTheNamedFlagsByDecimalId)
{
    auto* table = static_cast<EncounterTable*>(corvane::NewObject(corvane::ClassOf<EncounterTable>()));
    table->rows = corvane::Array<EncounterDefinition*>::New(2);
    for (int32_t i = 0; i < 2; ++i)
    {
        EncounterDefinition* row = Definition(1);
        row->id = static_cast<EncounterId>(i);
        row->enabled = true;
        row->spawnValue = 1.0f;
        row->repeatGap = 5;
        (*table->rows)[static_cast<size_t>(i)] = row;
    }
    // A weight of 0 keeps the first row from being picked, so the result must be the second row,
    // whose id is 1.
    table->weights = corvane::Array<float>::New(2);
    (*table->weights)[0] = 0.0f;
    (*table->weights)[1] = 1.0f;
    table->chance = 0.25f;
    SetStat(EncounterTable::kChanceStat, 2.0f);
    s_RandomValues = {0.5f, 0.5f};
    // With the stat at 2 the roll of 0.5 passes the chance. The pick also stores stage 7 in a flag
    // whose name ends in the row's decimal id.
    EXPECT_EQ(table->PickFor(StageRef::New(0, 7)), (*table->rows)[1]);
    NamedFlagsModel* flags = m_Progress->get_NamedFlags();
    EXPECT_EQ(flags->GetFlag(corvane::String::New("encounter_last_stage_1")), 7);
    s_RandomValues = {0.5f, 0.5f};
    // Stage 8 is only one past the stored stage 7, while the row asks for a gap of 5.
    EXPECT_EQ(table->PickFor(StageRef::New(0, 8)), nullptr) << "inside the gap";
    SetStat(EncounterTable::kChanceStat, 1.0f);
    s_RandomValues = {0.5f, 0.5f};
    // Stage 20 is well outside the gap, so it is the chance that refuses here: with the stat at 1
    // the same roll of 0.5 is too high.
    EXPECT_EQ(table->PickFor(StageRef::New(0, 20)), nullptr) << "above the chance";

    // Rows are found by the name of their id, and "Ambush" belongs to id 1. An unknown name gives
    // null and leaves one message in the output.
    EXPECT_EQ(table->Find(corvane::String::New("Ambush")), (*table->rows)[1]);
    EXPECT_EQ(table->Find(corvane::String::New("Nobody")), nullptr);
    EXPECT_EQ(EntriesContaining("No encounter is named 'Nobody'"), 1);
}

TEST_F(EncounterTest, APartAsksItsBodyThroughTheInstalledCallsAndWithoutThemStandsWithoutOne)
{
    // Static because the calls are lambdas without captures. Statics keep their contents if the
    // test is run again, so both are set anew at the start.
    static std::vector<std::string> asked;
    static KestrumEngine::GameObject* host = nullptr;
    asked.clear();
    host = KestrumEngine::GameObject::New(corvane::String::New("Body"));
    // The calls are shared by all parts, so the installed set is kept here and put back at the end
    // of the test.
    const EnemyBodyCalls::Calls installed = EnemyBodyCalls::calls;
    // The entries are matched by position, so their order must follow the members of Calls.
    EnemyBodyCalls::calls = {
        [](EnemyVisual*, KestrumEngine::Transform*, corvane::String* decorationKey, float x, float,
           float) -> EnemyBodyCalls::Body* {
            asked.push_back("spawn at " + std::to_string(static_cast<int>(x)) + (decorationKey ? " decorated" : ""));
            return host->AddComponent<EncounterProbe::NotedBody>();
        },
        [](EnemyBodyCalls::Body*, bool) { asked.push_back("idle"); },
        [](EnemyBodyCalls::Body*) { asked.push_back("fixed look"); },
        [](EnemyBodyCalls::Body*, double damage, double health, double) {
            asked.push_back("damaged " + std::to_string(static_cast<int>(damage)) + " to " +
                            std::to_string(static_cast<int>(health)));
        },
        [](EnemyBodyCalls::Body*, float fraction) { asked.push_back("hit " + std::to_string(fraction)); },
        [](EnemyBodyCalls::Body*, System::Action* onEnd) {
            // The end callback is invoked at once, so the whole death, including the release of
            // the body, is over when Die returns.
            asked.push_back("death");
            onEnd->Invoke();
        },
        [](EnemyBodyCalls::Body*, corvane::String* name) { asked.push_back("state " + name->ToUtf8()); },
        [](EnemyBodyCalls::Body* body) {
            asked.push_back(body->get_gameObject() == host ? "release" : "release other");
        },
    };
    auto* look = static_cast<EnemyVisual*>(corvane::NewObject(corvane::ClassOf<EnemyVisual>()));
    EncounterPart* part = EncounterPart::New(look, nullptr, false, false, 10.0, 10.0);
    // Set before spawning, as the part asks for the fixed look right after the idle state when its
    // body appears.
    part->fixedLook = true;
    part->SpawnView(nullptr, 3.0f, 0.0f, 0.0f);
    part->TakeDamage(false, 4.0);
    // This hit leaves no entry in the expected list: with the first argument true, the health
    // drops but the body is not told.
    part->TakeDamage(true, 1.0);
    // The body receives a fraction and not the amount: 5 out of 10 arrives as 0.5.
    part->ShowHit(5.0);
    part->PlayState(corvane::String::New("Roar"));
    part->Die();
    EXPECT_EQ(part->view, nullptr) << "the death's end put the body back";
    EXPECT_EQ(asked, (std::vector<std::string>{"spawn at 3", "idle", "fixed look", "damaged 4 to 6", "hit 0.500000",
                                               "state Roar", "death", "release"}));

    // Empties every call. A part must then go without a view while its health rules work as
    // before.
    EnemyBodyCalls::calls = {};
    EncounterPart* bare = EncounterPart::New(look, nullptr, false, false, 10.0, 10.0);
    bare->SpawnView(nullptr, 3.0f, 0.0f, 0.0f);
    EXPECT_EQ(bare->view, nullptr);
    EXPECT_EQ(bare->TakeDamage(false, 4.0), 4.0) << "a part without a body still takes damage";
    EnemyBodyCalls::calls = installed;
    KestrumEngine::Object::DestroyImmediate(host);
}
}
