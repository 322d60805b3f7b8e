/*
 * Checks how the tap model turns manual taps, automatic taps, signals and running modifiers into
 * delivered hits and events. The fixture creates a player progress, takes the tap model from it
 * and binds static handlers to the model's static events; the handlers append to shared logs that
 * the tests compare. Random draws come from a scripted queue, so a test decides which taps are
 * critical. Events, logs and queue outlive a single test, so the fixture resets them around each
 * one, and old subscribers must be gone before the new model is built.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterPart.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/OnceSignals.h"
#include "Game/Model/Creatures/Common/SceneSignals.h"
#include "Game/Model/Creatures/Heroes/HeroRoster.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Creatures/Progress/Progression.h"
#include "Game/Model/GameData/TableRowLookup.h"
#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/PlayerStatistics.h"
#include "Game/Model/Screens/TapUpgrade.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Model/TapLoop/TuningTable.h"
#include "Game/Views/Creatures/Common/OnceSignal.h"
#include "Game/Views/Creatures/Common/SceneSignal.h"
#include "Platform/Corvane/System/Action.h"
#include "Platform/Corvane/System/TimeSpan.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>
#include <vector>

namespace TapModelProbe
{
// Notes the hits and the model's other events.
class TapListener : public corvane::Object
{
    CORVANE_CLASS(TapListener, corvane::Object)
    struct Hit
    {
        double damage;
        int32_t kind;
        bool critical;
        bool automatic;
    };
    // Copies the values out at once, so later checks do not depend on the hit object staying alive
    // or unchanged.
    static void OnHit(TapHit* hit) { s_Hits.push_back({hit->damage, hit->kind, hit->critical, hit->automatic}); }
    static void OnTapDamage(TapHit*) { s_Events.push_back("tap damage"); }
    static void OnCritical() { s_Events.push_back("critical"); }
    static void OnBurst() { s_Events.push_back("burst"); }
    // std::to_string writes a double with six decimals, so a release of 40 is logged as "boost
    // 40.000000"; expected strings must use that exact form.
    static void OnBoost(double amount) { s_Events.push_back("boost " + std::to_string(amount)); }
    static inline std::vector<Hit> s_Hits;
    static inline std::vector<std::string> s_Events;
};
}

// Registers the handlers by name for the runtime's method lookup. A new handler has to be listed
// here before Handler can bind it.
CORVANE_DEFINE_CLASS(TapModelProbe::TapListener, GameAssembly, "Tests", "TapListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnHit), CORVANE_METHOD(OnTapDamage), CORVANE_METHOD(OnCritical),
                     CORVANE_METHOD(OnBurst), CORVANE_METHOD(OnBoost))

namespace
{
using TapModelProbe::TapListener;

// Builds a delegate from a listener method found by name and parameter count. The target is null
// because the handlers are static. The cast is unchecked, so the event type must fit the method's
// signature, and a handler without parameters needs 0 passed for arguments.
template<class Event>
Event* Handler(const char* method, int arguments = 1)
{
    return static_cast<Event*>(System::MulticastDelegate::New(
        corvane::ClassOf<Event>(), nullptr, *corvane::ClassOf<TapListener>().FindMethod(method, arguments)));
}

std::deque<float> s_Draws;

// A running game whose taps deal 10 (critical: 10 times more), with the random draws scripted.
class TapModelTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // Listeners earlier tests' models left until the collector finalizes them are not this
        // test's.
        StatModifier::Started = nullptr;
        // These events are emptied before the progress is created and run: clearing them later
        // would also cut off the new model's own subscriptions. Starting from empty is also what
        // lets the release tests compare the events with null.
        Encounter::Started = nullptr;
        Encounter::FractionDamaged = nullptr;
        SceneSignals::Signalled = nullptr;
        OnceSignals::Signalled = nullptr;
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Installed->values->criticalHitMultiplier = 10.0f;
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        m_Tap = m_Progress->get_TapModel();
        m_Tap->get_TapUpgrade()->damage = 10.0;
        TapListener::s_Hits.clear();
        TapListener::s_Events.clear();
        // Needed even by tests that read only s_Events, since the model drops a tap entirely when
        // nobody listens for delivered hits.
        TapModel::HitDelivered = Handler<TapHitEvent>("OnHit");
        TapModel::TapDamage = Handler<TapHitEvent>("OnTapDamage");
        TapModel::CriticalHit = Handler<System::Action>("OnCritical", 0);
        TapModel::BurstStarted = Handler<System::Action>("OnBurst", 0);
        TapModel::BoostReleased = Handler<TapAmountEvent>("OnBoost");
        s_Draws.clear();
        m_PreviousRandom = GameDataLookup::SetRandomValueSource([] {
            // Draws are handed out front first, one per call, so a script must follow the order in
            // which the model asks. An empty queue yields 0.5, which keeps unscripted tests
            // repeatable.
            const float value = s_Draws.empty() ? 0.5f : s_Draws.front();
            if (!s_Draws.empty())
                s_Draws.pop_front();
            return value;
        });
    }
    void TearDown() override
    {
        GameDataLookup::SetRandomValueSource(m_PreviousRandom);
        // Released while the progress and game data are still installed. Some tests have already
        // released the model themselves, so Release has to tolerate a second call.
        m_Tap->Release();
        TapModel::HitDelivered = TapModel::TapDamage = nullptr;
        TapModel::CriticalHit = TapModel::BurstStarted = nullptr;
        TapModel::BoostReleased = nullptr;
        Encounter::Started = nullptr;
        EncounterPart::Died = nullptr;
        ActiveContent::instance = nullptr;
        // The running progress is withdrawn before the installed data behind it is destroyed.
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    // A later call for the same id has to take the place of the earlier value; the critical-hit
    // cases rely on this.
    void SetStat(int32_t id, float value) { m_Progress->get_Stats()->SetEntry(StatEntry::New(id, value, 1.0f, false)); }
    // A modifier of the stat, registered under the id and started now for a minute.
    StatModifier* StartModifier(int32_t id, int32_t statId, float value)
    {
        // Id and stat are separate keys. The automatic tapper, boost, burst limit and one-shot
        // strike are recognised by modifier id, whereas a burst follows from the stat, whichever
        // id carries it.
        auto* modifier = StatModifier::New(
            StatModifierDefinition::New(id, statId, value, false, System::TimeSpan::FromSeconds(60.0)));
        m_Progress->get_Stats()->AddModifier(modifier);
        modifier->Start();
        return modifier;
    }
    // A started one-part encounter of the health, current on the screen.
    Encounter* CurrentEncounter(double health, bool boss = false)
    {
        auto* definition =
            static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        definition->partCount = 1;
        Encounter* encounter = Encounter::New(definition, nullptr, 1, boss, nullptr, false, 0, health, 1.0, 0.0);
        encounter->Reset(nullptr);
        // Made current before Start, so that a listener of Encounter::Started already finds it as
        // the current encounter.
        ActiveContent::get_Instance()->SetCurrent(encounter);
        encounter->Start();
        return encounter;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
    TapModel* m_Tap = nullptr;
    GameDataLookup::RandomValueSource m_PreviousRandom = nullptr;
};

TEST_F(TapModelTest, ATapIsCriticalWhenTheDrawIsBelowTheChanceAndADrawOfOneNeverIs)
{
    // The cases pin a strict rule: critical when draw < stat - 1. With 1.5 the chance is 0.5, so
    // 0.49 is critical and 0.5 is not. With 1.0 the chance is 0 and even a draw of 0 misses; with
    // 2.0 it is 1, and a draw of exactly 1 still misses.
    const struct
    {
        float stat19;
        float draw;
        bool critical;
    } cases[] = {{1.0f, 0.0f, false}, {2.0f, 0.0f, true},  {2.0f, 0.999f, true},
                 {2.0f, 1.0f, false}, {1.5f, 0.49f, true}, {1.5f, 0.5f, false}};
    for (const auto& roll : cases)
    {
        SCOPED_TRACE(std::to_string(roll.stat19) + " against " + std::to_string(roll.draw));
        SetStat(TapModel::kCriticalStat, roll.stat19);
        TapListener::s_Hits.clear();
        TapListener::s_Events.clear();
        s_Draws = {roll.draw};
        m_Tap->ReportTap(3.0f, 4.0f);
        ASSERT_EQ(TapListener::s_Hits.size(), 1u);
        EXPECT_EQ(TapListener::s_Hits[0].critical, roll.critical);
        EXPECT_DOUBLE_EQ(TapListener::s_Hits[0].damage, roll.critical ? 100.0 : 10.0);
        EXPECT_EQ(TapListener::s_Hits[0].kind, 1);
        // Comparing the whole list also fixes the order, tap damage before critical, and rules out
        // a critical event for a plain tap.
        const std::vector<std::string> expected =
            roll.critical ? std::vector<std::string>{"tap damage", "critical"} : std::vector<std::string>{"tap damage"};
        EXPECT_EQ(TapListener::s_Events, expected);
    }
    // The logs are cleared for each case but the tap count is not: six cases with one tap each
    // give 6, and a critical tap counts once like a plain one.
    EXPECT_EQ(m_Progress->get_TimedState()->get_TapCount(), 6);
}

TEST_F(TapModelTest, AutomaticDamageIsScaledByStat31AfterTheCriticalFactorAndNTapsMakeOneHit)
{
    SetStat(TapModel::kAutomaticHitStat, 3.0f);
    SetStat(PlayerStats::kAutoTapperEntry, 0.5f);
    SetStat(TapModel::kCriticalStat, 2.0f);
    // One draw serves one hit, not one tap: 0.0 makes the three automatic taps critical together,
    // and 1.0 is left for the manual tap, which stays plain.
    s_Draws = {0.0f, 1.0f};
    m_Tap->AutoTaps(3, 1.0);
    m_Tap->ReportTap(0.0f, 0.0f);
    // Zero taps must produce no hit at all, not a hit of zero damage; the count of two below
    // depends on it.
    m_Tap->AutoTaps(0, 1.0);
    ASSERT_EQ(TapListener::s_Hits.size(), 2u);
    // 10 base damage for 3 taps is 30, the automatic tapper's 0.5 makes it 15, the critical factor
    // 150 and the automatic-hit stat 450.
    EXPECT_DOUBLE_EQ(TapListener::s_Hits[0].damage, 10.0 * 3 * 0.5 * 10.0 * 3.0);
    EXPECT_EQ(TapListener::s_Hits[0].kind, 2);
    EXPECT_TRUE(TapListener::s_Hits[0].automatic);
    EXPECT_DOUBLE_EQ(TapListener::s_Hits[1].damage, 10.0) << "a manual tap is not scaled by stat 31";
    // Recent damage adds up the final amounts, with all factors applied, of automatic and manual
    // hits alike: 450 + 10 = 460.
    EXPECT_DOUBLE_EQ(m_Tap->get_TapUpgrade()->get_RecentDamage(), 450.0 + 10.0);
}

TEST_F(TapModelTest, WithoutAHitListenerOrUnderTheLocksEveryTapIsDropped)
{
    TapModel::HitDelivered = nullptr;
    m_Tap->ReportTap(1.0f, 1.0f);
    EXPECT_TRUE(TapListener::s_Events.empty()) << "no tap damage either";
    // The listener check comes before the bookkeeping, so a dropped tap leaves no trace in the
    // recent damage either.
    EXPECT_EQ(m_Tap->get_TapUpgrade()->get_RecentDamage(), 0.0);

    TapModel::HitDelivered = Handler<TapHitEvent>("OnHit");
    m_Progress->get_GameplayLocks()->AcquireDefault();
    m_Tap->ReportTap(1.0f, 1.0f);
    EXPECT_TRUE(TapListener::s_Hits.empty());
    // The default lock is given back first, so that the halted flag alone decides what follows.
    m_Progress->get_GameplayLocks()->ReleaseDefault();
    // A special strike is held back while gameplay is halted; taps are not.
    m_Progress->get_GameplayLocks()->halted = true;
    m_Tap->DeliverHit(TapHit::New(0, false, 5.0));
    m_Tap->ReportTap(1.0f, 1.0f);
    ASSERT_EQ(TapListener::s_Hits.size(), 1u);
    EXPECT_EQ(TapListener::s_Hits[0].kind, 1);
}

TEST_F(TapModelTest, TheAutomaticTapperTapsWholeIntervalsOfTheFrameTimeAndKeepsTheRest)
{
    StartModifier(TapModel::kAutoTapperModifier, 99, 4.0f);
    SetStat(PlayerStats::kAutoTapperEntry, 1.0f);
    m_Loop->RunFrame(); // frame time 0.25 s
    // With the modifier's value of 4 an interval lasts 1/4 s. The stored 0.35 plus the frame's
    // 0.25 make 0.6, which holds two whole intervals; they arrive as one hit of double damage and
    // 0.1 is carried over.
    m_Tap->autoTapTime = 0.35f;
    m_Tap->Tick(0.25f);
    ASSERT_EQ(TapListener::s_Hits.size(), 1u);
    EXPECT_NEAR(TapListener::s_Hits[0].damage, 2 * m_Tap->get_Damage(), 1e-9);
    // The stored time is a float, so the remainder is compared with a tolerance.
    EXPECT_NEAR(m_Tap->autoTapTime, 0.1f, 1e-6);
}

TEST_F(TapModelTest, TheTickDealsTheHeroesDamageQuietlyAndReleasesTheStoredBoostWhenItsTimeIsOver)
{
    Encounter* encounter = CurrentEncounter(1.0e6);
    // No heroes: the boost stores nothing and nothing is released.
    StatModifier* boost = StartModifier(TapModel::kBoostModifier, 98, 1.0f);
    boost->get_Definition()->value = 0.5f;
    m_Tap->Tick(0.25f);
    EXPECT_TRUE(m_Tap->get_BoostActive());
    m_Tap->boostTotal = 40.0;
    m_Tap->Tick(0.25f);
    m_Tap->Tick(0.25f);
    // By now the ticks add up to 0.75 against the boost's value of 0.5. The exact list shows that
    // the stored 40 was released once, in full, although ticking went on.
    EXPECT_EQ(TapListener::s_Events, (std::vector<std::string>{"boost 40.000000"}));
    // The release reaches the current encounter's health, which is large enough to survive it:
    // 1000000 - 40 = 999960.
    EXPECT_DOUBLE_EQ(encounter->get_RemainingHealth(), 1.0e6 - 40.0);
    EXPECT_EQ(m_Tap->boostTotal, 0.0);

    // Ended with damage stored: released on the next frame.
    m_Tap->boostTotal = 7.0;
    boost->EndNow();
    m_Tap->Tick(0.25f);
    EXPECT_EQ(TapListener::s_Events.back(), "boost 7.000000");

    // Under the locks the tick deals nothing.
    m_Tap->boostTotal = 5.0;
    m_Progress->get_GameplayLocks()->AcquireDefault();
    m_Tap->Tick(0.25f);
    // The boost has ended, so an unlocked tick would release these 5 just as it released the 7.
    // The locks keep the amount stored instead of losing it.
    EXPECT_EQ(m_Tap->boostTotal, 5.0);
}

TEST_F(TapModelTest, ABurstIsAnnouncedWhenAnEncounterStartsAndStrikesUntilItsDamageIsSpentOrItsLimitReached)
{
    // The limit is changed from 1 to 2 after the start. With 1 the burst would already be over
    // after the first strike, and the check for 4000 remaining would fail.
    StartModifier(TapModel::kBurstLimitModifier, 97, 1.0f)->get_Definition()->value = 2.0f;
    // The stat makes this a burst; the id only has to be distinct, which is why the second burst
    // below uses another offset.
    StatModifier* modifier = StartModifier(TapModel::kBurstStat + 1000, TapModel::kBurstStat, 1.0f);
    ASSERT_NE(m_Tap->get_Burst(), nullptr);
    m_Tap->get_Burst()->remaining = 5000.0;
    Encounter* boss = CurrentEncounter(1000.0, true);
    // Starting the modifier logged nothing: the single entry comes from the encounter's start.
    EXPECT_EQ(TapListener::s_Events, (std::vector<std::string>{"burst"}));

    // The first strike kills the boss with 1000 of the 5000; the second finds no running
    // encounter, waits, and reaches the limit of two strikes: the burst and its modifier end.
    auto* signal = static_cast<SceneSignal*>(corvane::NewObject(corvane::ClassOf<SceneSignal>()));
    signal->Signal();
    EXPECT_TRUE(boss->defeated);
    ASSERT_NE(m_Tap->get_Burst(), nullptr);
    EXPECT_DOUBLE_EQ(m_Tap->get_Burst()->remaining, 4000.0);
    signal->Signal();
    EXPECT_EQ(m_Tap->get_Burst(), nullptr);
    EXPECT_FALSE(modifier->get_IsActive());

    // A burst whose damage is spent ends at that strike, below its limit.
    StartModifier(TapModel::kBurstStat + 1001, TapModel::kBurstStat, 1.0f);
    // 100 against a boss of 1000 health: the first strike uses up everything, so the burst ends
    // one strike short of its limit.
    m_Tap->get_Burst()->remaining = 100.0;
    CurrentEncounter(1000.0, true);
    signal->Signal();
    EXPECT_EQ(m_Tap->get_Burst(), nullptr);
    EXPECT_EQ(TapListener::s_Events, (std::vector<std::string>{"burst", "burst"}));
}

// The strike of the one-shot modifier comes from a world object's one-time signal: one hit per
// object however often it signals.
TEST_F(TapModelTest, AWorldObjectsOneTimeSignalDeliversOneShotStrikeOncePerObject)
{
    StartModifier(TapModel::kOneShotModifier, 97, 3.0f);
    // Taken from the roster rather than written as a number, so the check holds whatever the
    // heroes' base damage is: the modifier's value times that total.
    const double expected = 3.0 * m_Progress->get_Heroes()->GetTotalBaseDamage();

    auto* first = static_cast<OnceSignal*>(corvane::NewObject(corvane::ClassOf<OnceSignal>()));
    first->SignalOnce();
    first->SignalOnce();
    ASSERT_EQ(TapListener::s_Hits.size(), 1u) << "one object strikes once";
    EXPECT_DOUBLE_EQ(TapListener::s_Hits[0].damage, expected);
    EXPECT_EQ(TapListener::s_Hits[0].kind, 0);
    EXPECT_TRUE(TapListener::s_Hits[0].automatic);
    static_cast<OnceSignal*>(corvane::NewObject(corvane::ClassOf<OnceSignal>()))->SignalOnce();
    EXPECT_EQ(TapListener::s_Hits.size(), 2u) << "another object strikes once of its own";
    EXPECT_TRUE(TapListener::s_Events.empty()) << "a strike is no tap";

    m_Tap->Release();
    EXPECT_EQ(OnceSignals::Signalled, nullptr);
}

TEST_F(TapModelTest, ReleasedTheModelHearsNoEventsAndItsUpgradeLevelIsStored)
{
    m_Tap->get_TapUpgrade()->level = 7;
    // Write stores level 7, and Reset returns the live level to 1 without touching the store, so
    // Load brings 7 back. After Delete there is nothing to read and Load falls back to 1.
    m_Tap->Write();
    m_Tap->Reset();
    EXPECT_EQ(m_Tap->get_TapUpgrade()->get_Level(), 1);
    m_Tap->Load();
    EXPECT_EQ(m_Tap->get_TapUpgrade()->get_Level(), 7);
    m_Tap->Delete();
    m_Tap->Load();
    EXPECT_EQ(m_Tap->get_TapUpgrade()->get_Level(), 1);

    m_Tap->Release();
    // SetUp emptied these events, so the model was their only subscriber and null proves that it
    // unsubscribed.
    EXPECT_EQ(Encounter::Started, nullptr);
    EXPECT_EQ(SceneSignals::Signalled, nullptr);
    EXPECT_EQ(Encounter::FractionDamaged, nullptr);
    // The same modifier creates a burst in the burst test; none appears here because the released
    // model no longer hears modifiers start.
    StartModifier(TapModel::kBurstStat + 1000, TapModel::kBurstStat, 1.0f);
    EXPECT_EQ(m_Tap->get_Burst(), nullptr);
}
}
