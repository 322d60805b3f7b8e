/*
 * Drives the wait tracker by name over a real BusyOverlay and checks that the tracker's count and
 * the overlay's spinner count move together. A fake native returns s_WaitClock as the real time,
 * so a test sets the seconds itself and reads the elapsed time back from the log. The tests that
 * read the begin and end lines run as verbose. Waits and the overlay instance are static, so the
 * fixture clears them around each test.
 */
#include "Game/Model/PlatformServices/WaitTracker.h"
#include "Game/Views/Screens/BusyOverlay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/Support/FakeNatives.h"
#include "Tests/Support/GameFixture.h"
#include "Tests/Support/ScopedCommandLine.h"
#include "Tests/Support/ScriptApiTestSupport.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace
{
using KestrumEngine::GameObject;

// Seconds since start-up as the tracker sees them; they advance only when a test assigns a new
// value.
float s_WaitClock = 0.0f;

float ReadWaitClock()
{
    return s_WaitClock;
}

// Builds a new string per call, so an End finds its Begin by the text of the name and not by the
// pointer.
corvane::String* Wait(const char* name)
{
    return corvane::String::New(name);
}

// Over the real busy overlay, on a real-time clock the test sets.
class WaitTrackerTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        // The test's clock for this test only: the engine's comes back after it.
        m_Clock.Add<float()>("KestrumEngine.Time::get_realtimeSinceStartup", &ReadWaitClock);
        s_WaitClock = 0.0f;
        // Waits are static, so an earlier test's could still be running and would spoil the
        // counts.
        WaitTracker::Clear();
        m_Overlay = GameObject::New(Wait("Busy"))->AddComponent<BusyOverlay>();
    }
    void TearDown() override
    {
        WaitTracker::Clear();
        KestrumEngine::Object::DestroyImmediate(m_Overlay->get_gameObject());
        // The static would otherwise still point at the overlay destroyed above.
        BusyOverlay::instance = nullptr;
        GameFixture::TearDown();
    }
    // One per running wait; the spinner may go off only when this returns to 0.
    int32_t Spinners() const { return m_Overlay->spinnerCount; }

    BusyOverlay* m_Overlay = nullptr;
    kestrum::test::FakeNatives m_Clock;
};

TEST_F(WaitTrackerTest, EndingOneOfTwoWaitsLogsItsTimeAndTheCountAndKeepsTheSpinnerForTheOther)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    WaitTracker::Begin(Wait("a"));
    s_WaitClock = 0.5f;
    WaitTracker::Begin(Wait("b"));
    // The number in a begin line is taken before the new wait is added: 0 for a, then 1 for b.
    EXPECT_EQ(EntriesContaining("Waiting for a (0 waits already running)"), 1);
    EXPECT_EQ(EntriesContaining("Waiting for b (1 waits already running)"), 1);
    EXPECT_EQ(Spinners(), 2);
    s_WaitClock = 2.25f;
    WaitTracker::End(Wait("a"));
    // a began at 0 and ends at 2.25. The count in this line is taken before the removal, hence 2
    // and not 1.
    EXPECT_EQ(EntriesContaining("Done waiting for a after 2.25 s (2 waits were running)"), 1);
    EXPECT_EQ(Spinners(), 1) << "the spinner stays on for b";
    EXPECT_FALSE(WaitTracker::IsWaiting(Wait("a")));
    EXPECT_TRUE(WaitTracker::IsWaiting(Wait("b")));
    EXPECT_EQ(WaitTracker::get_Count(), 1);
    EXPECT_TRUE(WaitTracker::get_IsAnyWaiting());
    WaitTracker::End(Wait("b"));
    // b began at 0.5, so 2.25 - 0.5 = 1.75 s.
    EXPECT_EQ(EntriesContaining("Done waiting for b after 1.75 s (1 waits were running)"), 1);
    EXPECT_EQ(Spinners(), 0);
    EXPECT_FALSE(WaitTracker::get_IsAnyWaiting());
}

TEST_F(WaitTrackerTest, ARepeatedBeginRestartsTheClockOnlySoOneEndTurnsTheSpinnerOff)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    WaitTracker::Begin(Wait("login"));
    s_WaitClock = 3.0f;
    // Moves the start from 0 to 3, so ending at 4 reports 1 s and not 4. A second spinner here
    // would be left over after the single End.
    WaitTracker::Begin(Wait("login"));
    EXPECT_EQ(WaitTracker::get_Count(), 1);
    EXPECT_EQ(Spinners(), 1);
    s_WaitClock = 4.0f;
    WaitTracker::End(Wait("login"));
    EXPECT_EQ(EntriesContaining("Done waiting for login after 1 s (1 waits were running)"), 1);
    EXPECT_EQ(Spinners(), 0) << "the spinner must not stay on for ever";
    EXPECT_FALSE(m_Overlay->spinnerInstance != nullptr && m_Overlay->spinnerInstance->get_activeSelf());
}

TEST_F(WaitTrackerTest, EndingANameThatDoesNotRunRaisesBeforeAnythingChanges)
{
    WaitTracker::Begin(Wait("a"));
    // The lookup must fail ahead of the log line and the spinner change, so all three are compared
    // with their state before the call.
    const int before = m_Log->Count();
    EXPECT_EQ(kestrum::test::RaisedExceptionName([] { WaitTracker::End(Wait("absent")); }), "KeyNotFoundException");
    EXPECT_EQ(m_Log->Count(), before) << "nothing logged";
    EXPECT_EQ(WaitTracker::get_Count(), 1);
    EXPECT_EQ(Spinners(), 1);
}

TEST_F(WaitTrackerTest, EndingAllButTheKeptFollowsTheKeepList)
{
    // The lines it reads are a verbose run's.
    const kestrum::test::ScopedCommandLine verbose({"verbose"});
    struct Case
    {
        const char* label;
        std::vector<const char*> running;
        bool nullKeep;
        std::vector<const char*> keep;
        int32_t left;
        bool logged;
    };
    // In the third row only b is both running and kept: 2 of 3 waits end, and x, which does not
    // run, is ignored. The first row shows that the order of the keep list does not matter.
    for (const Case& c : {Case{"every running wait kept", {"a", "b"}, false, {"b", "a"}, 2, true},
                          Case{"null keeps nothing", {"a", "b"}, true, {}, 0, true},
                          Case{"one kept", {"a", "b", "c"}, false, {"b", "x"}, 1, true},
                          Case{"nothing running", {}, true, {}, 0, false}})
    {
        SCOPED_TRACE(c.label);
        WaitTracker::Clear();
        m_Overlay->spinnerCount = 0;
        // Dropped before the new one is made, so two recorders are never alive at once and a row
        // counts its own entries only.
        m_Log.reset();
        m_Log = std::make_unique<kestrum::test::LogEntryRecorder>();
        for (const char* name : c.running)
            WaitTracker::Begin(Wait(name));
        corvane::Array<corvane::String*>* keep = nullptr;
        if (!c.nullKeep)
        {
            keep = corvane::Array<corvane::String*>::New(c.keep.size());
            for (size_t i = 0; i < c.keep.size(); ++i)
                (*keep)[i] = Wait(c.keep[i]);
        }
        WaitTracker::EndAllExcept(keep);
        EXPECT_EQ(WaitTracker::get_Count(), c.left);
        EXPECT_EQ(Spinners(), c.left);
        // The line gives the number running beforehand, not the number ended: 3 in the third row
        // although b stays.
        const std::string line = "Ending the " + std::to_string(c.running.size()) + " running waits";
        EXPECT_EQ(EntriesContaining(line), c.logged ? 1 : 0);
        EXPECT_EQ(EntriesContaining("Done waiting for"), static_cast<int>(c.running.size()) - c.left);
    }
}

TEST_F(WaitTrackerTest, TheRunningWaitsAreListedInOrder)
{
    WaitTracker::Begin(Wait("login"));
    WaitTracker::Begin(Wait("timeSync"));
    WaitTracker::LogWaiting();
    EXPECT_EQ(EntriesContaining("Running waits:\n1. login\n2. timeSync\n"), 1);
}
}
