// The stage panel's boss control over the content's current play: shown only while that play is a
// repeat run, and its tap ends the repeat run well, so that the stage's boss fight follows.

#include "Game/Model/Screens/ActiveContent.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Views/TapLoop/BossFightControl.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/StageLocationFixture.h"

#include <gtest/gtest.h>

namespace boss_fight_control_tests
{
using KestrumEngine::GameObject;

// Sets up a content object, a control and an initially hidden button, with no play attached. Tests
// assign m_Content->play themselves and call Update by hand, so the button changes only when a
// test says so.
class BossFightControlTest : public kestrum::test::StageLocationFixture
{
protected:
    void SetUp() override
    {
        InstallStages(6);
        StartGame(7);
        m_Entry = NewThreeSpawnLocation();
        // Clearing the static instance first keeps a content object from an earlier test, with its
        // play, out of this one.
        ActiveContent::instance = nullptr;
        m_Content = ActiveContent::get_Instance();
        m_Control = Made("Stage Bar")->AddComponent<BossFightControl>();
        m_Control->button = Made("Fight Boss");
        m_Control->button->SetActive(false);
    }
    void TearDown() override
    {
        // The play is detached and the content unsubscribed before the base fixture tears down
        // what they refer to.
        m_Content->play = nullptr;
        m_Content->Unsubscribe();
        ActiveContent::instance = nullptr;
        StageLocationFixture::TearDown();
    }

    ActiveContent* m_Content = nullptr;
    BossFightControl* m_Control = nullptr;
};

TEST_F(BossFightControlTest, TheControlShowsOnlyInTheRepeatRun)
{
    const struct
    {
        const char* name;
        // Mode 0 stands for no run at all; the other values are passed to Run as they are.
        int32_t mode;
        bool begun;
        bool shown;
    } cases[] = {
        {"no play", 0, false, false},
        {"the waves", 1, true, false},
        {"the boss fight", 3, true, false},
        {"the repeat run", 2, true, true},
        {"a repeat run not begun", 2, false, false},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.name);
        StageRun* run = c.mode == 0 ? nullptr : Run(3, c.mode);
        if (c.begun)
            ASSERT_TRUE(run->Begin(m_Entry, nullptr));
        // Log entries pile up over the cases, so the difference is checked. The last case starts
        // with one entry from the repeat run before it and must add none: 1 - 1 = 0.
        const int shownBefore = EntriesContaining(BossFightControl::kShownLine);
        m_Content->play = run;
        m_Control->Update();
        EXPECT_EQ(m_Control->button->get_activeSelf(), c.shown);
        EXPECT_EQ(EntriesContaining(BossFightControl::kShownLine) - shownBefore, c.shown ? 1 : 0);
        if (run != nullptr)
            run->End();
        m_Content->play = nullptr;
        m_Control->Update();
        EXPECT_FALSE(m_Control->button->get_activeSelf()) << "and goes with it";
    }
}

TEST_F(BossFightControlTest, ATapInTheRepeatRunEndsItWellAndTheBossFightFollows)
{
    StageRun* run = Run(3, StageRun::kRepeatMode);
    ASSERT_TRUE(run->Begin(m_Entry, nullptr));
    m_Content->play = run;
    m_Control->Update();
    ASSERT_TRUE(m_Control->button->get_activeSelf());
    Encounter* fought = run->get_CurrentEncounter();
    ASSERT_NE(fought, nullptr);

    m_Control->FightBoss();
    EXPECT_EQ(run->State, StageRun::kRunningToEnd) << "the repeat run ran to its end";
    EXPECT_EQ(EntriesContaining(BossFightControl::kTappedLine), 1);
    // The next play is chosen from the state the tap left behind: kRunningToEnd after a repeat run
    // of stage 3 gives stage 3 again, in boss mode.
    StagePlay* next = run->CreateNext(run->State);
    ASSERT_NE(next, nullptr);
    // This run comes from CreateNext, not from Run, so it is added to the fixture's list by hand.
    m_Runs.push_back(static_cast<StageRun*>(next));
    EXPECT_EQ(next->Stage->get_Number(), 3);
    EXPECT_EQ(next->Mode, StageRun::kBossMode);

    // The count must stay at the 1 left by the first tap.
    m_Content->play = Run(3, StageRun::kWavesMode);
    m_Control->FightBoss();
    EXPECT_EQ(EntriesContaining(BossFightControl::kTappedLine), 1) << "outside a repeat run a tap does nothing";
}
}
