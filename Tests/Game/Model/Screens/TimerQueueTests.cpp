/*
 * Runs the timer queue on a clock that stands still until a test moves it, so due times and frame
 * times meet exactly. Handlers write their names into a static list, which the tests compare after
 * the simulated frames. An entry due now or later waits for a frame, while one already past fires
 * inside Add, unless it is added by a running handler. The queue is one shared instance, so the
 * fixture takes its entries out again after each test.
 */
#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/SessionClock.h"
#include "Game/Model/Screens/TimerQueue.h"
#include "Platform/Corvane/RootedContainers.h"
#include "Platform/Corvane/System/Clock.h"
#include "Tests/Support/GameFixture.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace TimerQueueProbe
{
// Notes the name of every entry it handles; may queue its entry again a second before now, or
// throw.
class NamingHandler : public TimerHandler
{
    CORVANE_CLASS(NamingHandler, TimerHandler)

public:
    // The name is noted first, so a call that then queues itself again or throws is still on
    // record.
    void OnTimer(TimerEntry* entry) override
    {
        s_Fired.push_back(name);
        if (requeuesInThePast)
        {
            // One second before the current test clock, not before the start time, so the entry is
            // overdue in every frame that handles it. If Add fired it at once here, this method
            // would call itself without end.
            entry->due = System::DateTime::get_UtcNow().AddSeconds(-1.0);
            s_Added.push_back(TimerQueue::Add(entry));
        }
        if (throws)
            throw std::runtime_error("handler failed");
    }

    // Hears TimerQueue::Fired.
    static void OnFired(TimerEntry* entry)
    {
        // Writes into the same list as the handlers, so the list also shows whether the handler or
        // the event came first. The cast holds because the entries here are made with a
        // NamingHandler.
        s_Fired.push_back("fired:" + static_cast<NamingHandler*>(entry->handler)->name);
    }

    // Static because OnFired has no instance to write to. Both lists therefore outlive a test and
    // are cleared in SetUp.
    static inline std::vector<std::string> s_Fired;
    static inline std::vector<bool> s_Added;
    std::string name;
    bool requeuesInThePast = false;
    bool throws = false;
};
}

CORVANE_DEFINE_CLASS(TimerQueueProbe::NamingHandler, GameAssembly, "Tests", "TimerNamingHandler", corvane::kClassPublic,
                     CORVANE_METHOD(OnFired))

namespace
{
using ::testing::ElementsAre;
using ::testing::IsEmpty;
using TimerQueueProbe::NamingHandler;

const System::DateTime kNow = System::DateTime::FromTicks(638000000000000000, System::DateTime::kUtc);

class TimerQueueTest : public kestrum::test::GameFixture
{
protected:
    void SetUp() override
    {
        GameFixture::SetUp();
        corvane::SetClockForTests(kNow.get_Ticks());
        NamingHandler::s_Fired.clear();
        NamingHandler::s_Added.clear();
        Queue();
    }
    void TearDown() override
    {
        // Entries that have fired or were removed are passed too; Remove only answers false for
        // them. Any entry left in the shared queue would fire in a later test.
        for (TimerEntry* entry : m_Made)
            TimerQueue::Remove(entry);
        corvane::ClearClockForTests();
        GameFixture::TearDown();
    }
    static TimerQueue* Queue() { return TimerQueue::get_Instance(); }
    // The time counts from the fixed start, not from the last frame: after FrameAt(1.0), an entry
    // made with 0.5 is already past.
    TimerEntry* Entry(const std::string& name, double secondsFromNow)
    {
        auto* handler = static_cast<NamingHandler*>(corvane::NewObject(corvane::ClassOf<NamingHandler>()));
        handler->name = name;
        TimerEntry* entry = TimerEntry::New(kNow.AddSeconds(secondsFromNow), handler);
        m_Made.push_back(entry);
        return entry;
    }
    static NamingHandler* HandlerOf(TimerEntry* entry) { return static_cast<NamingHandler*>(entry->handler); }
    // One game-clock frame at the given time.
    static void FrameAt(double secondsFromStart)
    {
        // The clock has to move before the tick, because the queue compares due times with the
        // clock. The frame length passed on is the same for any time step and does not decide what
        // fires.
        corvane::SetClockForTests(kNow.AddSeconds(secondsFromStart).get_Ticks());
        SessionClock::RaiseTicked(0.016f);
    }

    corvane::RootedVector<TimerEntry*> m_Made;
};

TEST_F(TimerQueueTest, EntriesFireInDueOrderOnTheFirstFrameTheyAreDue)
{
    // Added out of order on purpose, with two equal times. The entry due exactly now is not past:
    // Add accepts it and it waits for the first frame.
    const struct
    {
        const char* name;
        double due;
    } entries[] = {{"late", 3.0}, {"now", 0.0}, {"soon", 1.0}, {"sameAsSoon", 1.0}, {"soonest", 0.5}};
    for (const auto& e : entries)
        EXPECT_TRUE(TimerQueue::Add(Entry(e.name, e.due))) << e.name;
    EXPECT_THAT(NamingHandler::s_Fired, IsEmpty()) << "nothing fires before a frame";

    // The lists are cumulative, as nothing is cleared between frames. The frame at 2.0 repeats the
    // previous list to show that nothing fires twice.
    const struct
    {
        double frameTime;
        std::vector<std::string> firedSoFar;
    } frames[] = {
        {0.0, {"now"}},
        {0.9, {"now", "soonest"}},
        // Equal due times fire the later added first.
        {1.0, {"now", "soonest", "sameAsSoon", "soon"}},
        {2.0, {"now", "soonest", "sameAsSoon", "soon"}},
        {5.0, {"now", "soonest", "sameAsSoon", "soon", "late"}},
    };
    for (const auto& frame : frames)
    {
        FrameAt(frame.frameTime);
        EXPECT_EQ(NamingHandler::s_Fired, frame.firedSoFar) << "frame at " << frame.frameTime;
    }
    EXPECT_EQ(Queue()->get_Count(), 0);
}

TEST_F(TimerQueueTest, APastEntryFiresAtOnceAndIsNotQueuedANullEntryIsRefused)
{
    // OnFired is static, so the delegate has no target. It is found by name and argument count,
    // which needs the method listed in the class definition above.
    auto* listener = static_cast<TimerEntryEvent*>(System::MulticastDelegate::New(
        corvane::ClassOf<TimerEntryEvent>(), nullptr, *corvane::ClassOf<NamingHandler>().FindMethod("OnFired", 1)));
    TimerQueue::Fired = listener;
    TimerEntry* past = Entry("past", -1.0);
    EXPECT_FALSE(TimerQueue::Add(past));
    // The event is static, so the listener is taken off before the checks and does not reach into
    // other tests.
    TimerQueue::Fired = nullptr;
    EXPECT_THAT(NamingHandler::s_Fired, ElementsAre("past", "fired:past")) << "the handler first, then Fired";
    EXPECT_EQ(Queue()->get_Count(), 0);
    EXPECT_FALSE(TimerQueue::Remove(past));
    EXPECT_FALSE(TimerQueue::Add(nullptr));
}

TEST_F(TimerQueueTest, RemovingBeforeFiringCancelsAndRemovingAfterFiringAnswersFalse)
{
    // Both entries share a due time, so the cancelled one must be found by identity and its
    // neighbour must stay.
    TimerEntry* kept = Entry("kept", 1.0);
    TimerEntry* cancelled = Entry("cancelled", 1.0);
    TimerQueue::Add(kept);
    TimerQueue::Add(cancelled);
    EXPECT_TRUE(TimerQueue::Remove(cancelled));
    EXPECT_FALSE(TimerQueue::Remove(cancelled));
    FrameAt(1.0);
    EXPECT_THAT(NamingHandler::s_Fired, ElementsAre("kept"));
    EXPECT_FALSE(TimerQueue::Remove(kept));
    FrameAt(2.0);
    EXPECT_THAT(NamingHandler::s_Fired, ElementsAre("kept"));
}

TEST_F(TimerQueueTest, AnEntryThatQueuesItselfInThePastFiresOncePerFrameNotWithoutEnd)
{
    // Added in the past outside a frame: fires at once, and its own re-add waits for the frame.
    TimerEntry* looping = Entry("loop", -1.0);
    HandlerOf(looping)->requeuesInThePast = true;
    EXPECT_FALSE(TimerQueue::Add(looping));
    EXPECT_THAT(NamingHandler::s_Fired, ElementsAre("loop"));
    EXPECT_THAT(NamingHandler::s_Added, ElementsAre(true));
    EXPECT_EQ(Queue()->get_Count(), 1);

    // Every frame fires it once more, beside an ordinary entry of that frame.
    TimerQueue::Add(Entry("plain", 0.5));
    // The looping entry is due before "plain" and fires first. It queues itself again for time
    // 0.0, which is past in this frame, yet it has to wait for the next one.
    FrameAt(1.0);
    EXPECT_THAT(NamingHandler::s_Fired, ElementsAre("loop", "loop", "plain"));
    FrameAt(2.0);
    EXPECT_THAT(NamingHandler::s_Fired, ElementsAre("loop", "loop", "plain", "loop"));
    EXPECT_TRUE(TimerQueue::Remove(looping));
    FrameAt(3.0);
    EXPECT_EQ(NamingHandler::s_Fired.size(), 4u);
}

TEST_F(TimerQueueTest, AFailingHandlerStopsOnlyThatPass)
{
    TimerEntry* failing = Entry("failing", 0.0);
    HandlerOf(failing)->throws = true;
    // Due after the failing entry although added before it, so the failure comes first in the
    // pass.
    TimerQueue::Add(Entry("after", 0.5));
    TimerQueue::Add(failing);
    // Both entries are due at this time, so only the exception can keep "after" from firing.
    // FireDue is called directly to catch the exception where the pass ends.
    corvane::SetClockForTests(kNow.AddSeconds(1.0).get_Ticks());
    EXPECT_THROW(Queue()->FireDue(), std::runtime_error);
    EXPECT_THAT(NamingHandler::s_Fired, ElementsAre("failing"));
    EXPECT_EQ(Queue()->get_Count(), 1) << "the failed entry was removed before it fired";
    // The depth must return to zero although the pass was left by an exception.
    EXPECT_EQ(Queue()->firingDepth, 0);
    FrameAt(1.0);
    EXPECT_THAT(NamingHandler::s_Fired, ElementsAre("failing", "after"));
}
}
