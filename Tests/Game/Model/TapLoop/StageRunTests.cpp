/*
 * Drives a stage run through its whole life: begin with an array of encounters, advance from one
 * to the next, deliver hits, lock gameplay and end. The hits and lock changes reach the run
 * through class-wide events, not through calls on the run itself. Those events are shared by the
 * whole process, so each test that begins a run also ends it, and the teardown clears both events.
 */
#include "Game/Model/Creatures/Common/Encounter.h"
#include "Game/Model/Creatures/Common/EncounterTable.h"
#include "Game/Model/Creatures/Common/EncounterTimer.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Platform/Corvane/String.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ProgressionTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

namespace stage_run_tests
{
// A running game and encounters of 30 health, a boss with a minute to live. Every run is ended,
// so that no started encounter stays on the class-wide events after the test.
class StageRunTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Installed = std::make_unique<kestrum::test::InstalledGameData>();
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
    }
    void TearDown() override
    {
        // The tap model is released while the progress is still the running game. The two events
        // are then cleared, because a failed ASSERT leaves a test before its End and would pass
        // the run's handlers on to the next test.
        m_Progress->get_TapModel()->Release();
        TapModel::HitDelivered = nullptr;
        GameplayLocks::Changed = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        m_Installed.reset();
        GameFixture::TearDown();
    }
    static Encounter* NewEncounter(bool boss)
    {
        auto* definition =
            static_cast<EncounterDefinition*>(corvane::NewObject(corvane::ClassOf<EncounterDefinition>()));
        definition->partCount = 1;
        Encounter* encounter = Encounter::New(definition, nullptr, 1, boss, nullptr, false, 0, 30.0, 1.0, 60.0);
        encounter->Reset(nullptr);
        return encounter;
    }
    static StageRun::EncounterArray* Encounters(std::initializer_list<Encounter*> list)
    {
        // The array gets the list's length up front, which keeps the unchecked writes in range:
        // two encounters fill indices 0 and 1.
        auto* array = StageRun::EncounterArray::New(list.size());
        size_t i = 0;
        for (Encounter* encounter : list)
            array->UncheckedAt(i++) = encounter;
        return array;
    }

    std::unique_ptr<kestrum::test::InstalledGameData> m_Installed;
    PlayerProgress* m_Progress = nullptr;
};

TEST_F(StageRunTest, ModeZeroIsTheStagesWavesAndEncountersTakeTheirTurnsUntilNoneIsLeft)
{
    // Mode 0 is turned into 1 on construction, while 3 is kept as given.
    EXPECT_EQ(StageRun::New(StageRef::New(0, 4), 0)->get_Mode(), 1);
    EXPECT_EQ(StageRun::New(StageRef::New(0, 4), 3)->get_Mode(), 3);

    Encounter* first = NewEncounter(false);
    Encounter* second = NewEncounter(false);
    StageRun* run = StageRun::New(StageRef::New(0, 4), 1);
    ASSERT_TRUE(run->Begin(Encounters({first, second})));
    EXPECT_EQ(run->get_CurrentEncounter(), nullptr) << "none is current before the first advance";
    run->Advance();
    EXPECT_EQ(run->get_CurrentEncounter(), first);
    EXPECT_TRUE(first->get_IsRunning());
    run->Advance();
    EXPECT_EQ(run->get_CurrentEncounter(), second);
    // The third advance goes past the two encounters. The current one becomes null instead of
    // staying at the second, and the run is still ended explicitly.
    run->Advance();
    EXPECT_EQ(run->get_CurrentEncounter(), nullptr);
    run->End();
}

TEST_F(StageRunTest, HitsReachOnlyTheCurrentEncounterAndNothingOnceTheRunHasEnded)
{
    Encounter* first = NewEncounter(false);
    Encounter* second = NewEncounter(false);
    StageRun* run = StageRun::New(StageRef::New(0, 2), 1);
    run->Begin(Encounters({first, second}));
    run->Advance();
    // The hit goes out on the class-wide event and names no encounter, so this also shows that the
    // run is subscribed. 30 - 12 leaves 18 on the current encounter; the waiting one keeps its 30.
    TapModel::HitDelivered->Invoke(TapHit::New(1, false, 12.0));
    EXPECT_EQ(first->get_RemainingHealth(), 18.0);
    EXPECT_EQ(second->get_RemainingHealth(), 30.0);

    run->End();
    EXPECT_FALSE(run->get_Started());
    // Removing the last handler of a delegate yields null, so null here means the run left no
    // handler behind on either event.
    EXPECT_EQ(TapModel::HitDelivered, nullptr);
    EXPECT_EQ(GameplayLocks::Changed, nullptr);
    EXPECT_FALSE(first->get_Active()) << "ending the run ends its encounters";

    // Beginning a started run ends it first: its encounters and its subscriptions.
    Encounter* third = NewEncounter(false);
    Encounter* fourth = NewEncounter(false);
    run->Begin(Encounters({third}));
    run->Begin(Encounters({fourth}));
    EXPECT_FALSE(third->get_Active());
    run->Advance();
    // A subscription left over from the run's earlier beginnings would deliver this hit twice and
    // leave 30 - 5 - 5 = 20. The expected 25 allows for one delivery.
    TapModel::HitDelivered->Invoke(TapHit::New(1, false, 5.0));
    EXPECT_EQ(fourth->get_RemainingHealth(), 25.0) << "one subscription, one hit";
    run->End();
}

TEST_F(StageRunTest, ABossesTimeStandsStillWhileGameplayIsLocked)
{
    Encounter* boss = NewEncounter(true);
    StageRun* run = StageRun::New(StageRef::New(0, 5), 3);
    run->Begin(Encounters({boss}));
    run->Advance();
    ASSERT_NE(boss->get_Timer(), nullptr);
    EXPECT_FALSE(boss->get_Timer()->paused);
    GameplayLocks* locks = m_Progress->get_GameplayLocks();
    // Nothing is called on the run and no frame passes before the check: the pause reaches the
    // timer from the lock change alone. The release uses a second string with the same text, so a
    // holder need not keep the one it acquired with.
    locks->Acquire(corvane::String::New("dialog"));
    EXPECT_TRUE(boss->get_Timer()->paused);
    locks->Release(corvane::String::New("dialog"));
    EXPECT_FALSE(boss->get_Timer()->paused);
    run->End();
}
}
