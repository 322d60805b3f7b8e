/*
 * Plays scripted taps and stage events to the prompt trigger on a test clock and compares the
 * number of counted showings after each event. A test starts the trigger first, since that is when
 * it subscribes to the static tap and stage events, and then passes a list of events to Play,
 * which moves the clock before it raises each one. The count is kept in the player's progress,
 * while the engaged mark and the highest prompted stage are static fields of the trigger, so the
 * fixture resets both for each test.
 */
#include "Game/Model/Creatures/Common/StageRef.h"
#include "Game/Model/Creatures/Progress/PlayerProgress.h"
#include "Game/Model/Screens/KeyedCountsModel.h"
#include "Game/Model/Screens/StagePlay.h"
#include "Game/Model/TapLoop/StageRun.h"
#include "Game/Model/TapLoop/TapHit.h"
#include "Game/Model/TapLoop/TapModel.h"
#include "Game/Views/Screens/EngagementPromptScreen.h"
#include "Game/Views/Screens/EngagementPromptTrigger.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "Platform/Corvane/System/DateTime.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/ProgressionTestSupport.h"
#include "Tests/Support/ScreenTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace engagement_prompt_trigger_tests
{
using KestrumEngine::GameObject;

// One thing that happens to the trigger: a tap at a second of the test clock, or a stage set at a
// stage in a mode; the showings counted afterwards.
struct Event
{
    enum Kind
    {
        kTap,
        kStage
    } kind;
    // Seconds since the start of the test clock, not since the event before.
    double at;
    int32_t stage;
    // The total expected after the event, not the increase it causes. A tap repeats the current
    // total.
    int32_t showings;
    int32_t mode = EngagementPromptTrigger::kStageMode;
};

// A running game with the trigger started on a test clock.
class EngagementPromptTriggerTest : public kestrum::test::ScreenFixture
{
protected:
    void SetUp() override
    {
        ScreenFixture::SetUp();
        SetClock(0.0);
        m_Progress = PlayerProgress::New(m_WalletStore, m_ProgressStore, m_ExtraStore, m_LocalStore, false);
        kestrum::test::InstalledGameData::Run(m_Progress);
        // Static fields keep their values from one test to the next. Without this reset, a stage
        // prompted in an earlier test would hold back a first showing here.
        EngagementPromptTrigger::engaged = false;
        EngagementPromptTrigger::highestPromptedStage = 0;
    }
    void TearDown() override
    {
        StagePlay::LocationAttached = nullptr;
        TapModel::HitDelivered = nullptr;
        kestrum::test::InstalledGameData::Run(nullptr);
        corvane::ClearClockForTests();
        ScreenFixture::TearDown();
    }
    static void SetClock(double seconds)
    {
        // The date itself does not matter to the tests. It gives a fixed start, and the seconds of
        // an event are added to it as ticks.
        const int64_t start = System::DateTime::Create(2026, 12, 29, 8, 0, 0, 0, System::DateTime::kUtc).get_Ticks();
        corvane::SetClockForTests(start + static_cast<int64_t>(seconds * System::DateTime::kTicksPerSecond));
    }
    EngagementPromptTrigger* StartTrigger()
    {
        GameObject* host = DestroyedAtTearDown(GameObject::New(corvane::String::New("Prompt trigger")));
        auto* trigger = host->AddComponent<EngagementPromptTrigger>();
        // The component subscribes when it starts, and that needs a frame. Events raised before it
        // would reach no one.
        Frame();
        return trigger;
    }
    int32_t Showings() { return m_Progress->get_KeyedCounts()->GetOrDefault(EngagementPromptTrigger::kShowingsKey); }
    void Play(const std::vector<Event>& events)
    {
        for (size_t i = 0; i < events.size(); ++i)
        {
            const Event& event = events[i];
            SCOPED_TRACE(testing::Message() << "event " << i << " at " << event.at);
            SetClock(event.at);
            if (event.kind == Event::kTap)
            {
                // The event is null when nobody is subscribed, as can happen once the trigger has
                // ended. The tap is then dropped, but the count below is still checked.
                if (TapModel::HitDelivered != nullptr)
                    TapModel::HitDelivered->Invoke(TapHit::New());
            }
            else if (StagePlay::LocationAttached != nullptr)
                StagePlay::LocationAttached->Invoke(StageRun::New(StageRef::New(event.stage), event.mode));
            EXPECT_EQ(Showings(), event.showings);
        }
    }
    // Taps every `step` seconds from `from` to `to`, both included, with the showings unchanged.
    static void Streak(std::vector<Event>& events, double from, double to, double step, int32_t showings)
    {
        // The small margin keeps the last tap when repeated addition of the step lands slightly
        // above the end. From 10 to 130 in steps of 4 this gives 31 taps.
        for (double at = from; at <= to + 1e-9; at += step)
            events.push_back({Event::kTap, at, 0, showings});
    }

    PlayerProgress* m_Progress = nullptr;
};

// Stage 12 is too low, and stage 13 in mode 2 does not count. The next stage 13 shows the prompt
// without a single tap, and stage 14 shows nothing because a second showing needs a streak.
TEST_F(EngagementPromptTriggerTest, TheFirstShowingNeedsOnlyStage13)
{
    StartTrigger();
    Play({{Event::kStage, 1, 12, 0},
          {Event::kStage, 2, 13, 0, 2},
          {Event::kStage, 3, 13, 1},
          {Event::kStage, 4, 14, 1}});
    EXPECT_EQ(m_SceneLoads.LoadsOf(EngagementPromptScreen::kSceneName), 1);
}

TEST_F(EngagementPromptTriggerTest, LaterShowingsNeedAStreakOfMoreThanTwoMinutesAndAHigherStage)
{
    StartTrigger();
    std::vector<Event> events = {{Event::kStage, 0, 13, 1}};
    // Taps 4 seconds apart for exactly two minutes: not engaged yet.
    Streak(events, 10, 130, 4, 1);
    events.push_back({Event::kStage, 131, 14, 1});
    // A 5 second pause starts a new streak, which then runs past two minutes.
    Streak(events, 135, 135, 4, 1);
    // The last tap at 264 comes 124 seconds after the one at 140, which is more than the 120
    // needed, so stage 14 at 265 shows the prompt. The streak from 10 to 130 was exactly 120 and
    // did not.
    Streak(events, 140, 264, 4, 1);
    events.push_back({Event::kStage, 265, 14, 2});
    // Each showing uses the streak up; a fresh one does not show at or below the last prompted stage.
    events.push_back({Event::kStage, 266, 15, 2});
    Streak(events, 300, 424, 4, 2);
    events.push_back({Event::kStage, 425, 14, 2});
    // Stage 16 is above the last prompted stage, yet nothing shows: the refused stage 14 one
    // second earlier has used the streak up as well.
    events.push_back({Event::kStage, 426, 16, 2});
    Play(events);
}

// Stage 20 in another mode must not be recorded as prompted either, or the third event, at the
// same stage, would show nothing.
TEST_F(EngagementPromptTriggerTest, OnlyStageViewsOfTheMainModeCount)
{
    StartTrigger();
    Play({{Event::kStage, 1, 20, 0, 2}, {Event::kStage, 2, 20, 0, 3}, {Event::kStage, 3, 20, 1}});
}

// The second showing taps from 2000 to 2124 and sets stage 14 at 2125; the third taps from 3000 to
// 3124 and sets stage 15 at 3125. Another long streak and stage 30 then change nothing.
TEST_F(EngagementPromptTriggerTest, TheThirdShowingEndsTheTrigger)
{
    // Both events are noted before the trigger subscribes. Finding the same values at the end
    // proves that the trigger removed its own handlers and left the others in place.
    StagePlayEvent* othersOnStages = StagePlay::LocationAttached;
    TapHitEvent* othersOnTaps = TapModel::HitDelivered;
    EngagementPromptTrigger* trigger = StartTrigger();
    std::vector<Event> events = {{Event::kStage, 1, 13, 1}};
    for (int32_t showing = 2; showing <= 3; ++showing)
    {
        const double start = showing * 1000.0;
        Streak(events, start, start + 124, 4, showing - 1);
        events.push_back({Event::kStage, start + 125, 12 + showing, showing});
    }
    Streak(events, 5000, 5124, 4, 3);
    events.push_back({Event::kStage, 5125, 30, 3});
    Play(events);
    EXPECT_TRUE(EngagementPromptTrigger::IsDone());
    EXPECT_FALSE(trigger->subscribed);
    EXPECT_EQ(StagePlay::LocationAttached, othersOnStages);
    EXPECT_EQ(TapModel::HitDelivered, othersOnTaps);
}

TEST_F(EngagementPromptTriggerTest, AnAcceptedPromptDisablesTheTriggerOnStart)
{
    // The acceptance is counted before the trigger starts, because the trigger looks at it on
    // start and then does not subscribe at all. Stage 13, normally enough for a first showing,
    // leaves the count at zero.
    m_Progress->get_KeyedCounts()->CountUp(EngagementPromptTrigger::kAcceptedKey);
    StagePlayEvent* othersOnStages = StagePlay::LocationAttached;
    EngagementPromptTrigger* trigger = StartTrigger();
    EXPECT_FALSE(trigger->get_enabled());
    EXPECT_FALSE(trigger->subscribed);
    EXPECT_EQ(StagePlay::LocationAttached, othersOnStages);
    Play({{Event::kStage, 1, 13, 0}});
}
}
