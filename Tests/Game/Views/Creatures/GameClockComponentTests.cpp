/*
 * Tests the game's clock component together with the static session state it keeps: launch count,
 * session lengths, away time and stored play time. A test sets the time by hand, launches a clock,
 * calls its pause and quit callbacks directly and compares the session's values, the store and the
 * events noted by ClockNotes. Much of this state is static and outlives a test, so the fixture
 * resets it both before and after each one. Within a test it is left alone, which is how a second
 * launch can follow a first.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Base/SaveData/KeyValueStore.h"
#include "Game/Base/SaveData/StoreRegistry.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Stats/GameTime.h"
#include "Game/Views/Creatures/Common/GameClock.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Clock.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/GameFixture.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace game_clock_component_tests
{
// Notes the clock's events in order: "resumed <flag>", "going away <flag>", "paused <flag>", "quitting".
class ClockNotes : public corvane::Object
{
    CORVANE_CLASS(ClockNotes, corvane::Object)
    static void OnResumed(bool flag) { Note("resumed", flag); }
    static void OnGoingAway(bool flag) { Note("going away", flag); }
    static void OnPaused(bool flag) { Note("paused", flag); }
    static void OnQuitting() { s_Notes.push_back("quitting"); }
    // Ticks are counted apart from the notes, so that frames run by a test do not disturb the
    // exact lists of events it compares.
    static void OnTicked(float) { ++s_Ticks; }
    // SetUp leaves this count alone; a test that reads it sets it to zero first.
    static inline int s_Ticks = 0;
    static void Note(const char* what, bool flag)
    {
        s_Notes.push_back(std::string(what) + (flag ? " true" : " false"));
    }
    // Static because the handlers are static and are bound without a target object; SetUp empties
    // it for each test.
    static inline std::vector<std::string> s_Notes;
};
}

// Listener finds the handlers through this table by name, so a new handler has to be listed here
// before it can be bound.
CORVANE_DEFINE_CLASS(game_clock_component_tests::ClockNotes, GameAssembly, "Tests", "ClockNotes", corvane::kClassPublic,
                     CORVANE_METHOD(OnResumed), CORVANE_METHOD(OnGoingAway), CORVANE_METHOD(OnPaused),
                     CORVANE_METHOD(OnQuitting), CORVANE_METHOD(OnTicked))

namespace game_clock_component_tests
{
const System::DateTime kNoon = System::DateTime::Create(2026, 12, 19, 12, 0, 0);

// The time stays at the given ticks until the next call, which lets the tests compare elapsed
// seconds exactly.
void SetNow(System::DateTime time)
{
    corvane::SetClockForTests(time.get_Ticks());
}

// Binds a static ClockNotes method to a delegate type, with no target. The lookup result is
// dereferenced at once, so name and argument count must match a method in the class table.
template<typename Handler>
Handler* Listener(const char* method, int arguments)
{
    return static_cast<Handler*>(System::MulticastDelegate::New(
        corvane::ClassOf<Handler>(), nullptr, *corvane::ClassOf<ClockNotes>().FindMethod(method, arguments)));
}

class GameClockComponentTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        m_Store = KeyValueStore::New(kestrum::test::NotingDictionaryBackend::New(4));
        StoreRegistry::Register(StoreRegistry::GameStoreName(), m_Store);
        // Has to come before the listeners are installed, since it sets the same delegates to
        // null.
        ForgetTheClock();
        ClockNotes::s_Notes.clear();
        SessionClock::Resumed = Listener<GameClockResumed>("OnResumed", 1);
        SessionClock::GoingAway = Listener<GoingAwayHandler>("OnGoingAway", 1);
        SessionClock::Paused = Listener<GameClockPaused>("OnPaused", 1);
        SessionClock::Quitting = Listener<GameClockQuitting>("OnQuitting", 0);
        SetNow(kNoon);
    }
    void TearDown() override
    {
        // A host may already have been destroyed by the test, as Quit does. Its pointer here is
        // still not null, so the engine's own equality is asked, which treats a destroyed object
        // as null.
        for (KestrumEngine::GameObject* host : m_Hosts)
            if (!KestrumEngine::Object::op_Equality(host, nullptr))
                KestrumEngine::Object::DestroyImmediate(host);
        ForgetTheClock();
        GameTime::SetClock(nullptr);
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    // Brings the statics back to the state of a process that has not started a clock, so that
    // neither values nor listeners pass from one test to the next.
    static void ForgetTheClock()
    {
        GameClock::instance = nullptr;
        SessionClock::timesLoaded = false;
        SessionClock::totalRollbackSeconds = SessionClock::lastRollbackSeconds = 0.0f;
        SessionClock::launchCount = 0;
        SessionClock::previousSessionLength = System::TimeSpan::get_Zero();
        SessionClock::Resumed = nullptr;
        SessionClock::GoingAway = nullptr;
        SessionClock::Paused = nullptr;
        SessionClock::Quitting = nullptr;
    }
    // The clock of a new run: made, then started by the loop's first frame.
    GameClock* Launch()
    {
        // With no instance set, this makes a new clock on its own host; it is not started until
        // the frame below has run.
        GameClock* clock = GameClock::get_Instance();
        m_Hosts.push_back(clock->get_gameObject());
        m_Loop->RunFrame();
        return clock;
    }
    // The run ends on quit and the clock's host goes, as at the end of the process.
    void Quit(GameClock* clock)
    {
        // The session's statics and the store are kept, so the next Launch goes on from them. The
        // instance is cleared so that a new clock is made then.
        clock->OnApplicationQuit();
        KestrumEngine::Object::DestroyImmediate(clock->get_gameObject());
        GameClock::instance = nullptr;
    }
    // Gives -1 for a missing key, which cannot be mistaken for a play time.
    double Stored(const char* key) { return m_Store->GetPrimitive(corvane::String::New(key), -1.0); }

    KeyValueStore* m_Store = nullptr;
    corvane::RootedVector<KestrumEngine::GameObject*> m_Hosts;
};

TEST_F(GameClockComponentTest, AFirstRunWasNeverAwayAndCountsItsLaunch)
{
    GameClock* clock = Launch();
    EXPECT_EQ(GameClock::instance, clock);
    EXPECT_TRUE(clock->started);
    // launchCount holds the launches before this one, here 0, while the store already holds 1 with
    // this launch counted in.
    EXPECT_EQ(SessionClock::launchCount, 0);
    EXPECT_TRUE(SessionClock::IsFirstLaunch());
    EXPECT_EQ(SessionClock::awayTime, System::TimeSpan::get_Zero());
    EXPECT_EQ(SessionClock::previousSessionLength, System::TimeSpan::get_Zero());
    EXPECT_EQ(SessionClock::sessionStart, kNoon);
    EXPECT_EQ(m_Store->GetPrimitive(corvane::String::New(SessionClock::kLaunchCountKey), 0), 1);
    EXPECT_EQ(ClockNotes::s_Notes, std::vector<std::string>{"resumed false"});
}

TEST_F(GameClockComponentTest, TheSessionClockStartsOneComponentThroughTheStarterItsClassInstalled)
{
    // The starter is set aside and put back right after the call, because it is static and later
    // calls need it.
    const SessionClock::ClockStarter starter = SessionClock::startClock;
    SessionClock::startClock = nullptr;
    SessionClock::EnsureRunning();
    SessionClock::startClock = starter;
    EXPECT_EQ(GameClock::instance, nullptr) << "without a starter nothing is made";

    SessionClock::EnsureRunning();
    GameClock* clock = GameClock::instance;
    // Stops the test here when no clock was made, since the next line reads its host.
    ASSERT_TRUE(KestrumEngine::Object::op_Implicit(clock));
    // This clock was not made through Launch, so its host is handed to TearDown by hand.
    m_Hosts.push_back(clock->get_gameObject());
    SessionClock::EnsureRunning();
    EXPECT_EQ(GameClock::instance, clock) << "the running clock is kept";
    m_Loop->RunFrame();
    EXPECT_TRUE(clock->started);
    EXPECT_EQ(ClockNotes::s_Notes, std::vector<std::string>{"resumed false"});
}

TEST_F(GameClockComponentTest, NinetySecondsInTheBackgroundAreTheAwayTimeAndEachPauseChangeIsRaised)
{
    GameClock* clock = Launch();
    // The game runs from 0 s to 20 s, is away until 110 s, and runs again: 110 - 20 gives 90 s
    // away, and the total at 115 s is 20 + 5 = 25 s.
    SetNow(kNoon.AddSeconds(20.0));
    clock->OnApplicationPause(true);
    EXPECT_EQ(Stored(SessionClock::kPlayTimeKey), 20.0) << "the play time is kept when the game goes away";
    SetNow(kNoon.AddSeconds(110.0));
    clock->OnApplicationPause(false);
    EXPECT_EQ(SessionClock::awayTime.get_TotalSeconds(), 90.0);
    EXPECT_EQ(SessionClock::lastRollbackSeconds, 0.0f);
    EXPECT_EQ(SessionClock::previousSessionLength.get_TotalSeconds(), 20.0) << "the session that paused";
    EXPECT_EQ(SessionClock::sessionStart, kNoon.AddSeconds(110.0));
    SetNow(kNoon.AddSeconds(115.0));
    EXPECT_EQ(SessionClock::GetTotalPlayTime(), 25.0) << "the stored 20 s and 5 s of the new session";
    // Going away is raised before the pause, and resuming before the end of the pause.
    const std::vector<std::string> expected = {"resumed false", "going away true", "paused true", "resumed true",
                                               "paused false"};
    EXPECT_EQ(ClockNotes::s_Notes, expected);
}

TEST_F(GameClockComponentTest, TheNextLaunchKnowsThePreviousSessionAndTheLaunchesBeforeIt)
{
    GameClock* first = Launch();
    SetNow(kNoon.AddSeconds(300.0));
    Quit(first);
    const size_t notes = ClockNotes::s_Notes.size();
    // The count must be at least 2 before it is used as an index, or notes - 2 would wrap around.
    ASSERT_GE(notes, 2u);
    EXPECT_EQ(ClockNotes::s_Notes[notes - 2], "going away false");
    EXPECT_EQ(ClockNotes::s_Notes[notes - 1], "quitting");

    // The sessions run from 0 s to 300 s and from 400 s to 450 s. So the second launch was away
    // for 100 s, and the third finds 300 + 50 = 350 s played.
    SetNow(kNoon.AddSeconds(400.0));
    GameClock* second = Launch();
    EXPECT_EQ(SessionClock::launchCount, 1);
    EXPECT_FALSE(SessionClock::IsFirstLaunch());
    EXPECT_EQ(SessionClock::previousSessionLength.get_TotalSeconds(), 300.0);
    EXPECT_EQ(SessionClock::awayTime.get_TotalSeconds(), 100.0);
    EXPECT_EQ(SessionClock::GetTotalPlayTime(), 300.0);
    SetNow(kNoon.AddSeconds(450.0));
    Quit(second);

    SetNow(kNoon.AddSeconds(1000.0));
    Launch();
    EXPECT_EQ(SessionClock::launchCount, 2);
    EXPECT_EQ(SessionClock::previousSessionLength.get_TotalSeconds(), 50.0);
    EXPECT_EQ(SessionClock::GetTotalPlayTime(), 350.0);
}

TEST_F(GameClockComponentTest, APauseBeforeTheStartDoesNothing)
{
    // Launch is not used here, because its frame would start the clock.
    GameClock* clock = GameClock::get_Instance();
    m_Hosts.push_back(clock->get_gameObject());
    ASSERT_FALSE(clock->started);
    clock->OnApplicationPause(true);
    EXPECT_TRUE(ClockNotes::s_Notes.empty());
    // The key is still missing, so the pause did not store a play time of 0 either.
    EXPECT_EQ(Stored(SessionClock::kPlayTimeKey), -1.0);
}

TEST_F(GameClockComponentTest, ASecondClockDestroysItsOwnHost)
{
    GameClock* clock = Launch();
    auto* second = KestrumEngine::GameObject::New(corvane::String::New("Another clock"));
    m_Hosts.push_back(second);
    second->AddComponent<GameClock>();
    // The count and its listener are set after Launch, so just the one frame below is counted.
    ClockNotes::s_Ticks = 0;
    SessionClock::Ticked = Listener<GameClockTick>("OnTicked", 1);
    m_Loop->RunFrame();
    // ForgetTheClock does not touch this delegate, so the test removes its listener itself.
    SessionClock::Ticked = nullptr;
    EXPECT_EQ(ClockNotes::s_Ticks, 1) << "one tick a frame, from the one clock";
    EXPECT_TRUE(KestrumEngine::Object::op_Equality(second, nullptr)) << "the second host is gone";
    EXPECT_EQ(GameClock::get_Instance(), clock);
    EXPECT_FALSE(KestrumEngine::Object::op_Equality(clock->get_gameObject(), nullptr));
    EXPECT_EQ(ClockNotes::s_Notes, std::vector<std::string>{"resumed false"}) << "the second never started";
}

TEST_F(GameClockComponentTest, BoostTimersReadTheClockThatNeverGoesBeforeTheSessionStart)
{
    GameClock* clock = Launch();
    EXPECT_EQ(GameTime::get_Clock(), clock);
    SetNow(kNoon.AddSeconds(30.0));
    EXPECT_EQ(GameTime::Now(), kNoon.AddSeconds(30.0));
    // Five minutes before the session's start: the reading is held at noon, so time measured
    // within the session cannot turn negative.
    SetNow(kNoon.AddSeconds(-300.0));
    EXPECT_EQ(SessionClock::Now(), kNoon) << "the device clock turned back";
    EXPECT_EQ(GameTime::Now(), kNoon);
    SetNow(kNoon.AddSeconds(40.0));
    GameTime::SetPaused(true);
    EXPECT_EQ(ClockNotes::s_Notes.back(), "paused true") << "pausing the boosts' clock is a pause change";
    // Destroying the host has to clear both references to the clock, the one the boosts read and
    // the instance.
    KestrumEngine::Object::DestroyImmediate(clock->get_gameObject());
    EXPECT_EQ(GameTime::get_Clock(), nullptr) << "a destroyed clock is no longer read";
    EXPECT_EQ(GameClock::instance, nullptr);
}

TEST_F(GameClockComponentTest, WithoutTheStoreTheClockWarnsAndGoesOnFromNow)
{
    // Undoes the registration made in SetUp, before the clock is launched and looks for its store.
    StoreRegistry::Clear();
    GameClock* clock = Launch();
    // -1 tells a count that could not be read from the 0 of a first launch.
    EXPECT_EQ(SessionClock::launchCount, -1);
    EXPECT_FALSE(SessionClock::SavePlayTime());
    EXPECT_EQ(SessionClock::GetTotalPlayTime(), 0.0);
    clock->OnApplicationPause(true);
    EXPECT_EQ(SessionClock::sessionStart, kNoon);
    // A lower bound, so a further warning on the same path does not break the test.
    EXPECT_GE(EntriesContaining(SessionClock::kNoStoreWarning), 5);
    EXPECT_EQ(ErrorsContaining("Exception"), 0);
}
}
