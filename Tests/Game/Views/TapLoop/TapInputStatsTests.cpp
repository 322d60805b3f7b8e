/*
 * Follows the gameplay locks from the player's progress through the tap input to the stat display.
 * PrepareTapInput gives the input a display with one entry, and the tests then acquire and release
 * named locks and read the display's indices. A switch has two steps: a target index is chosen,
 * and ApplySwitch makes it the current one. Index -1 stands for the empty look.
 */
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Stats/StatSource.h"
#include "Game/Model/TapLoop/GameplayLocks.h"
#include "Game/Views/Screens/RotatingStatDisplay.h"
#include "Game/Views/TapLoop/TapInput.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Game/Views/TapLoop/TapSceneTest.h"

#include <gtest/gtest.h>

// The battle scene's tap input and the HUD's rotating stat display: the gameplay locks stop the
// display's switching and hide it.

namespace tap_input_stats_tests
{
using KestrumEngine::GameObject;

corvane::String* Str(const char* text)
{
    return corvane::String::New(text);
}

class TapInputStatsTest : public tap_scene_tests::TapSceneTest
{
protected:
    void SetUp() override
    {
        TapSceneTest::SetUp();
        // Shows the first entry, as its first automatic switch does.
        m_Display->Select(0);
        // Selecting sets only the target; this step makes entry 0 current, which the tests start
        // from.
        m_Display->ApplySwitch();
    }
    // Called from within the base SetUp, so m_LockedBefore has to be set before that runs.
    void PrepareTapInput(TapInput* input) override
    {
        GameObject* host = NewObject("Rotating Stats");
        m_Display = host->AddComponent<RotatingStatDisplay>();
        auto* source = static_cast<StatSource*>(corvane::NewObject(corvane::ClassOf<StatSource>()));
        auto* entry = static_cast<RotatingStatEntry*>(corvane::NewObject(corvane::ClassOf<RotatingStatEntry>()));
        entry->source = source;
        entry->labelKey = Str("stat.base");
        m_Display->entries = corvane::Array<RotatingStatEntry*>::New(1);
        (*m_Display->entries)[0] = entry;
        if (m_LockedBefore)
            m_Progress->get_GameplayLocks()->Acquire(Str("before"));
        input->statDisplay = m_Display;
    }
    GameplayLocks* Locks() { return m_Progress->get_GameplayLocks(); }

    bool m_LockedBefore = false;
    RotatingStatDisplay* m_Display = nullptr;
};

TEST_F(TapInputStatsTest, ALockStopsTheSwitchingAndHidesTheDisplayAndTheLastReleaseLetsItSwitchAgain)
{
    ASSERT_EQ(m_Display->currentIndex, 0);
    Locks()->Acquire(Str("screen"));
    EXPECT_TRUE(m_Display->locked);
    EXPECT_EQ(m_Display->targetIndex, -1) << "the switch the lock plays goes to the empty look";
    m_Display->ApplySwitch();
    EXPECT_EQ(m_Display->currentIndex, -1);

    // The second key is taken before the first is released, so at least one lock is held
    // throughout. Releasing "screen" therefore must not unlock the display.
    Locks()->Acquire(Str("guide"));
    Locks()->Release(Str("screen"));
    EXPECT_TRUE(m_Display->locked) << "a key is still held";
    Locks()->Release(Str("guide"));
    EXPECT_FALSE(m_Display->locked);
    // From the empty look at -1, with a single entry, the next index is 0.
    m_Display->Next();
    EXPECT_EQ(m_Display->targetIndex, 0) << "the automatic switch shows the entry again";
}

TEST_F(TapInputStatsTest, ADisabledTapInputNoLongerFollowsTheLocks)
{
    m_TapInput->get_gameObject()->SetActive(false);
    Locks()->Acquire(Str("screen"));
    EXPECT_FALSE(m_Display->locked);
    // Still the entry chosen in SetUp; a display that followed the lock would have gone to -1.
    EXPECT_EQ(m_Display->targetIndex, 0);
}

class TapInputStatsLockedBeforeTest : public TapInputStatsTest
{
protected:
    // Calls TapSceneTest::SetUp directly and so skips the parent's selection of entry 0. The
    // display starts with nothing shown, which is why the test expects -1.
    void SetUp() override
    {
        m_LockedBefore = true;
        TapSceneTest::SetUp();
    }
};

TEST_F(TapInputStatsLockedBeforeTest, ALockHeldBeforeTheBattleWakesKeepsTheDisplayFromSwitching)
{
    EXPECT_TRUE(m_Display->locked);
    // While locked, asking for the next entry leaves the target alone; unlocked, it would become
    // 0.
    m_Display->Next();
    EXPECT_EQ(m_Display->targetIndex, -1);
    Locks()->Release(Str("before"));
    EXPECT_FALSE(m_Display->locked);
}
}
