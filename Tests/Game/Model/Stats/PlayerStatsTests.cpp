/*
 * Checks how player stats are worked out from entries, timed modifiers and global factors, and
 * which events a change raises. The fixture installs a test clock that moves only when told to,
 * hooks counting handlers to the static events and creates the stats model. A starting modifier
 * raises a static event that the model listens to; if the model holds that modifier, it recomputes
 * and raises its own events. Since these events are static, TearDown releases the model and
 * empties the slots.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Progress/FeatureModel.h"
#include "Game/Model/Stats/GameTime.h"
#include "Game/Model/Stats/HeroKindEntry.h"
#include "Game/Model/Stats/PlayerStats.h"
#include "Game/Model/Stats/StatEntry.h"
#include "Game/Model/Stats/StatModifier.h"
#include "Platform/Corvane/System/Action.h"
#include "Tests/Game/Model/Stats/StatsTestClock.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <vector>

namespace StatsEventsProbe
{
// Notes the class-level events of stats and modifiers.
class StatsListener : public corvane::Object
{
    CORVANE_CLASS(StatsListener, corvane::Object)
    static void OnChanged() { ++s_Changes; }
    static void OnStarted(StatModifier* modifier) { s_Started.push_back(modifier); }
    static void OnStatChanged(int32_t statId) { s_ChangedStats.push_back(statId); }
    // Static, like the other two records, because the handlers have no instance; SetUp resets them
    // before each test.
    static inline std::vector<int32_t> s_ChangedStats;
    static inline int s_Changes = 0;
    static inline std::vector<StatModifier*> s_Started;
};
}

CORVANE_DEFINE_CLASS(StatsEventsProbe::StatsListener, GameAssembly, "Tests", "StatsListener", corvane::kClassPublic,
                     CORVANE_METHOD(OnChanged), CORVANE_METHOD(OnStarted), CORVANE_METHOD(OnStatChanged))

namespace
{
using StatsEventsProbe::StatsListener;
using System::TimeSpan;

// One stat entry of a case. An additive entry gives base + value, any other base x value, so 2 and
// 3 give 5 or 6.
struct EntryCase
{
    int32_t statId;
    float base;
    float value;
    bool additive;
};

// One modifier of a case. With started false it is held by the stats but idle, and must not affect
// the result.
struct ModifierCase
{
    int32_t statId;
    float value;
    bool additive;
    bool started;
};

class PlayerStatsTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        StatsListener::s_Changes = 0;
        StatsListener::s_Started.clear();
        StatsListener::s_ChangedStats.clear();
        PlayerStats::StatChanged = static_cast<PlayerStatChanged*>(
            System::MulticastDelegate::New(corvane::ClassOf<PlayerStatChanged>(), nullptr,
                                           *corvane::ClassOf<StatsListener>().FindMethod("OnStatChanged", 1)));
        // The record of pauses belongs to the clock's class and would still hold those of an
        // earlier test.
        StatsTestClock::s_Pauses.clear();
        m_Clock = StatsTestClock::New(System::DateTime::Create(2026, 12, 19, 12, 0, 0, 0, System::DateTime::kUtc));
        GameTime::SetClock(m_Clock);
        PlayerStats::Changed = static_cast<System::Action*>(
            System::MulticastDelegate::New(corvane::ClassOf<System::Action>(), nullptr,
                                           *corvane::ClassOf<StatsListener>().FindMethod("OnChanged", 0)));
        m_Stats = FeatureModel::Create<PlayerStats>(m_ProgressStore, false);
        // Remembered separately, because one test points m_Stats at models of its own, while
        // TearDown still has to release this one.
        m_Subscribed = m_Stats;
    }
    void TearDown() override
    {
        m_Subscribed->Release();
        PlayerStats::Changed = nullptr;
        PlayerStats::StatChanged = nullptr;
        StatModifier::Started = nullptr;
        GameTime::SetClock(nullptr);
        GameFixture::TearDown();
    }
    // Adds the modifier before starting it. The stats react only to modifiers they hold, so
    // starting it first would pass without a recomputation.
    StatModifier* AddModifier(int32_t id, const ModifierCase& modifierCase, double seconds = 60.0)
    {
        auto* modifier = StatModifier::New(StatModifierDefinition::New(
            id, modifierCase.statId, modifierCase.value, modifierCase.additive, TimeSpan::FromSeconds(seconds)));
        m_Stats->AddModifier(modifier);
        if (modifierCase.started)
            modifier->Start();
        return modifier;
    }

    StatsTestClock* m_Clock = nullptr;
    PlayerStats* m_Stats = nullptr;
    // The model whose handler joined the modifiers' started event.
    PlayerStats* m_Subscribed = nullptr;
};

TEST_F(PlayerStatsTest, BaseValuesCombineTheirEntryAndAreOneWithout)
{
    m_Stats->SetEntry(StatEntry::New(1, 2.0f, 3.0f, true));
    m_Stats->SetEntry(StatEntry::New(2, 2.0f, 3.0f, false));
    EXPECT_FLOAT_EQ(m_Stats->GetBaseValue(1), 5.0f);
    EXPECT_FLOAT_EQ(m_Stats->GetBaseValue(2), 6.0f);
    // Without an entry the base is 1, which is neutral when modifiers multiply it.
    EXPECT_FLOAT_EQ(m_Stats->GetBaseValue(3), 1.0f);
    EXPECT_FLOAT_EQ(m_Stats->GetEntryValue(2), 3.0f);
    // Asking for the entry itself has no such fallback: a missing one raises an exception.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([&] { m_Stats->GetEntry(3); }), "KeyNotFoundException");
}

TEST_F(PlayerStatsTest, EveryHeroKindHasAnEntryAndASetEntryReplacesIt)
{
    // No entry was set for this kind, so the first request creates one with neutral values of 1.
    // Later requests return the same object until SetKindEntry replaces it under the kind stored
    // in the new entry.
    HeroKindEntry* first = m_Stats->GetKindEntry(HeroKind::Third);
    EXPECT_EQ(first->kind, HeroKind::Third);
    EXPECT_EQ(first->attackInterval, 1.0f);
    EXPECT_EQ(first->damageMultiplier, 1.0f);
    EXPECT_EQ(m_Stats->GetKindEntry(HeroKind::Third), first) << "made once, then kept";
    HeroKindEntry* set = HeroKindEntry::New(HeroKind::Third);
    set->attackInterval = 0.25f;
    m_Stats->SetKindEntry(set);
    EXPECT_EQ(m_Stats->GetKindEntry(HeroKind::Third), set);
    EXPECT_NE(m_Stats->GetKindEntry(HeroKind::Fifth), set);
}

TEST_F(PlayerStatsTest, StatsApplyTheActiveModifiersInOrderAndTheGlobalFactors)
{
    struct Case
    {
        const char* name;
        std::vector<EntryCase> entries;
        std::vector<ModifierCase> modifiers;
        float firstFactor, secondFactor;
        float expected;
    };
    // Modifiers apply one after another, so their order matters: (2 + 3) x 2 = 10, but 2 x 2 + 3 =
    // 7. The global factors multiply the result, as in 4 x 2 x 1.5 = 12. A stat with nothing
    // active stays at 1.
    const std::vector<Case> cases = {
        {"no entry, no modifier", {}, {}, 1.0f, 1.0f, 1.0f},
        {"entry only", {{5, 2.0f, 1.5f, false}}, {}, 1.0f, 1.0f, 3.0f},
        {"added then multiplied", {{5, 2.0f, 0.0f, true}}, {{5, 3.0f, true, true}, {5, 2.0f, false, true}}, 1, 1, 10},
        {"multiplied then added", {{5, 2.0f, 0.0f, true}}, {{5, 2.0f, false, true}, {5, 3.0f, true, true}}, 1, 1, 7},
        {"inactive and other stats ignored", {}, {{5, 9.0f, false, false}, {6, 4.0f, false, true}}, 1, 1, 1},
        {"both factors", {{5, 4.0f, 0.0f, true}}, {}, 2.0f, 1.5f, 12.0f},
    };
    for (const Case& c : cases)
    {
        SCOPED_TRACE(c.name);
        // Each case gets a fresh model, so that entries and modifiers of the case before do not
        // leak into it.
        m_Stats = FeatureModel::Create<PlayerStats>(m_ProgressStore, true);
        for (const EntryCase& e : c.entries)
            m_Stats->SetEntry(StatEntry::New(e.statId, e.base, e.value, e.additive));
        int32_t id = 100;
        for (const ModifierCase& m : c.modifiers)
            AddModifier(id++, m);
        m_Stats->SetGlobalFactors(c.firstFactor, c.secondFactor);
        EXPECT_FLOAT_EQ(m_Stats->GetStat(5), c.expected);
    }
}

TEST_F(PlayerStatsTest, ARecomputationSnapshotsStatEightsBaseAndAResetForgetsIt)
{
    EXPECT_DOUBLE_EQ(m_Stats->get_Stat8BaseSnapshot(), 1.0);
    m_Stats->SetEntry(StatEntry::New(8, 2.0f, 1.5f, false));
    // The new entry is worth 2 x 1.5 = 3, but the snapshot keeps its old value until Recompute
    // runs.
    EXPECT_DOUBLE_EQ(m_Stats->get_Stat8BaseSnapshot(), 1.0) << "taken only when recomputed";
    m_Stats->Recompute();
    EXPECT_DOUBLE_EQ(m_Stats->get_Stat8BaseSnapshot(), 3.0);
    m_Stats->Reset();
    EXPECT_DOUBLE_EQ(m_Stats->get_Stat8BaseSnapshot(), 1.0);
}

TEST_F(PlayerStatsTest, TimeLimitsRoundHalfToEvenAndStatEightIsItsShorthand)
{
    // Stat 7 is 0.5 x 1 = 0.5 and is added to the limit before rounding: 2 gives 2.5 and rounds
    // down to 2, 3 gives 3.5 and rounds up to 4, and 3.2 gives 3.7 and also ends at 4.
    m_Stats->SetEntry(StatEntry::New(7, 0.5f, 1.0f, false));
    EXPECT_DOUBLE_EQ(m_Stats->GetTimeLimit(2.0), 2.0);
    EXPECT_DOUBLE_EQ(m_Stats->GetTimeLimit(3.0), 4.0);
    EXPECT_DOUBLE_EQ(m_Stats->GetTimeLimit(3.2), 4.0);
    // Stat 8 is returned without rounding: 2 x 1.25 = 2.5.
    m_Stats->SetEntry(StatEntry::New(8, 2.0f, 1.25f, false));
    EXPECT_FLOAT_EQ(m_Stats->GetStat8(), 2.5f);
}

TEST_F(PlayerStatsTest, TheTwoStatBoostLooksAtStatFortyTwoThenFortyThree)
{
    EXPECT_FALSE(m_Stats->HasTwoStatBoost());
    // An active modifier on either of the two stats is enough. The first one is ended before the
    // second is added, so each is seen to work alone.
    StatModifier* first = AddModifier(1, {42, 2.0f, false, true});
    EXPECT_TRUE(m_Stats->HasTwoStatBoost());
    first->EndNow();
    EXPECT_FALSE(m_Stats->HasTwoStatBoost());
    AddModifier(2, {43, 1.5f, false, true});
    EXPECT_TRUE(m_Stats->HasTwoStatBoost());
}

TEST_F(PlayerStatsTest, ModifiersRunForTheirDurationOnTheGameClock)
{
    StatModifier* modifier = AddModifier(1, {5, 2.0f, false, false}, 30.0);
    EXPECT_FALSE(modifier->get_IsActive());
    EXPECT_TRUE(modifier->Start());
    EXPECT_FALSE(modifier->Start()) << "a running modifier does not start again";
    m_Clock->Advance(29.0);
    EXPECT_TRUE(modifier->get_IsActive());
    EXPECT_FLOAT_EQ(m_Stats->GetStat(5), 2.0f);
    // The end is exclusive: at 29 seconds the modifier still doubles the stat, at exactly 30 it is
    // over and the stat is back at 1.
    m_Clock->Advance(1.0);
    EXPECT_FALSE(modifier->get_IsActive());
    EXPECT_FLOAT_EQ(m_Stats->GetStat(5), 1.0f);
    // The clock now stands 30 seconds before the start. The elapsed time is negative and so below
    // the duration, yet the modifier must not count as running.
    m_Clock->Advance(-60.0);
    EXPECT_FALSE(modifier->get_IsActive()) << "a clock moved back before the start";
}

TEST_F(PlayerStatsTest, EndingAtOnceMovesTheStartBackSoThatItIsOverNow)
{
    StatModifier* modifier = AddModifier(1, {5, 2.0f, false, true}, 30.0);
    const System::DateTime started = modifier->get_StartTime();
    m_Clock->Advance(10.0);
    modifier->EndNow();
    EXPECT_FALSE(modifier->get_IsActive());
    // Ending after 10 of 30 seconds puts the start 30 seconds before now, which is 20 seconds
    // before the real start. The elapsed time then equals the duration, and no separate ended
    // state is needed.
    EXPECT_EQ(modifier->get_StartTime(), started.AddSeconds(-20.0));
    modifier->EndNow();
    EXPECT_EQ(modifier->get_StartTime(), started.AddSeconds(-20.0)) << "an idle modifier stays as it is";
}

TEST_F(PlayerStatsTest, PhasesRunThroughTheDurationAndTheCooldown)
{
    // The duration is 10 seconds and the cooldown 25.
    auto* modifier = StatModifier::New(
        StatModifierDefinition::New(1, 5, 2.0f, false, TimeSpan::FromSeconds(10.0), TimeSpan::FromSeconds(25.0)));
    TimeSpan remaining{};
    EXPECT_EQ(modifier->GetPhase(&remaining), StatModifierPhase::Idle);
    modifier->Start();
    m_Clock->Advance(4.0);
    EXPECT_EQ(modifier->GetPhase(&remaining), StatModifierPhase::Active);
    EXPECT_EQ(remaining, TimeSpan::FromSeconds(6.0));
    m_Clock->Advance(11.0);
    EXPECT_EQ(modifier->GetPhase(&remaining), StatModifierPhase::Cooldown);
    // The cooldown is measured from the start and not from the end of the duration: after 15
    // seconds 25 - 15 = 10 are left. Counted from the end it would be 20.
    EXPECT_EQ(remaining, TimeSpan::FromSeconds(10.0));
    // 26 seconds after the start both spans are over, so the modifier is idle again and nothing
    // remains.
    m_Clock->Advance(11.0);
    EXPECT_EQ(modifier->GetPhase(&remaining), StatModifierPhase::Idle);
    EXPECT_EQ(remaining, TimeSpan::get_Zero());
}

TEST_F(PlayerStatsTest, AStartRaisesTheStartedEventWithTheModifierAndOneRecomputation)
{
    // Combined with the handler already in the slot, which is the model's own. Plain assignment
    // would drop it, and the start would no longer recompute the stats.
    StatModifier::Started = static_cast<StatModifierStarted*>(System::MulticastDelegate::Combine(
        StatModifier::Started,
        System::MulticastDelegate::New(corvane::ClassOf<StatModifierStarted>(), nullptr,
                                       *corvane::ClassOf<StatsListener>().FindMethod("OnStarted", 1))));
    StatModifier* modifier = AddModifier(1, {5, 2.0f, false, true});
    EXPECT_THAT(StatsListener::s_Started, ::testing::ElementsAre(modifier));
    EXPECT_EQ(StatsListener::s_Changes, 1);
    EXPECT_THAT(StatsListener::s_ChangedStats, ::testing::ElementsAre(5));
    auto* stranger = StatModifier::New(StatModifierDefinition::New(2, 5, 2.0f, false, TimeSpan::FromSeconds(5)));
    // The event is raised for this modifier too, but it was never added to the stats, so the
    // counts stay as they were.
    stranger->Start();
    EXPECT_EQ(StatsListener::s_Changes, 1) << "a modifier the stats do not hold changes nothing";
    EXPECT_THAT(StatsListener::s_ChangedStats, ::testing::ElementsAre(5));
    m_Stats->Recompute();
    EXPECT_EQ(StatsListener::s_Changes, 2);
    EXPECT_EQ(m_Stats->GetModifier(1), modifier);
    EXPECT_EQ(m_Stats->GetModifier(2), nullptr);
}

TEST_F(PlayerStatsTest, WithoutAnInstalledClockTheStatsReadUtcAndPausingIsReported)
{
    GameTime::SetPaused(true);
    EXPECT_THAT(StatsTestClock::s_Pauses, ::testing::ElementsAre(true));
    // A stat entry is not a clock. It is refused with an exception, and the clock installed before
    // stays in use.
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { GameTime::SetClock(StatEntry::New(1, 1, 1, false)); }),
              "ArgumentException");
    EXPECT_EQ(GameTime::get_Clock(), m_Clock);
    GameTime::SetClock(nullptr);
    // Read before the call under test, so that the game time can only be equal or later.
    const int64_t before = System::DateTime::get_UtcNow().get_Ticks();
    EXPECT_GE(GameTime::Now().get_Ticks(), before);
    GameTime::SetPaused(false);
    // The second pause call found no clock to pass it to: the record still holds just the first
    // one, and a single log entry reports it.
    EXPECT_THAT(StatsTestClock::s_Pauses, ::testing::ElementsAre(true));
    EXPECT_EQ(EntriesContaining(GameTime::kNoClockToPause), 1);
}
}

namespace
{
TEST_F(PlayerStatsTest, AfterShutdownAStartedModifierNoLongerRecomputesTheStats)
{
    StatModifier* modifier = AddModifier(1, {5, 2.0f, false, false});
    m_Stats->Shutdown();
    // The model's handler was the only one in the slot, so removing it leaves null.
    EXPECT_EQ(StatModifier::Started, nullptr);
    modifier->Start();
    EXPECT_EQ(StatsListener::s_Changes, 0);
    // A second shutdown has to be harmless, since TearDown releases the same model once more.
    m_Stats->Shutdown();
    // The modifier runs on its own clock time and stays active; only the stats have stopped
    // listening.
    EXPECT_TRUE(modifier->get_IsActive());
}
}
