// The GUI event queue: what is dropped, lookups by display from the newest, removal keeping the
// order, and checked positions.

#include "Runtime/IMGUI/GUIEventManager.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The click count serves as a label: it tells events of the same type and display apart in the
// checks.
InputEvent MakeEvent(int32_t type, int32_t display, int32_t clickCount)
{
    InputEvent event;
    event.Init(display);
    event.type = type;
    event.clickCount = clickCount;
    return event;
}

class GUIEventManagerTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        // The queue is shared by the whole process, so it is emptied before and after each test.
        // The object model has to be started first.
        Queue().Clear();
    }
    void TearDown() override { Queue().Clear(); }

    // The queue exists once the runtime initialisations ran.
    GUIEventManager& Queue() { return GetGUIEventManager(); }
};
}

TEST_F(GUIEventManagerTest, UnhandledTypesAreDroppedAndPopTakesTheOldest)
{
    // 99 is a marker: a pop from an empty queue returns false and must leave the caller's event
    // untouched.
    InputEvent out = MakeEvent(4, 3, 99);
    EXPECT_FALSE(Queue().PopEvent(out));
    EXPECT_EQ(out.clickCount, 99);

    // Types 11 and 16 are refused on entry, so the count stays 0. Type 99 further down is
    // accepted, which shows that being out of the ordinary is not enough to be dropped.
    Queue().QueueEvent(MakeEvent(11, 0, 0));
    Queue().QueueEvent(MakeEvent(16, 0, 0));
    EXPECT_EQ(Queue().GetEventCount(), 0u);
    Queue().QueueEvent(MakeEvent(0, 0, 1));
    Queue().QueueEvent(MakeEvent(99, 0, 2));
    ASSERT_EQ(Queue().GetEventCount(), 2u);
    ASSERT_TRUE(Queue().PopEvent(out));
    EXPECT_EQ(out.clickCount, 1);
    EXPECT_EQ(Queue().GetEventCount(), 1u);
}

TEST_F(GUIEventManagerTest, TheNewestEventOfADisplayIsFoundAndRemovalKeepsTheOrder)
{
    Queue().QueueEvent(MakeEvent(0, 0, 1));
    Queue().QueueEvent(MakeEvent(0, 1, 2));
    Queue().QueueEvent(MakeEvent(0, 0, 3));
    // Display 0 has events at positions 0 and 2, and the search from the back finds position 2.
    // Addresses are compared, so it must be that very event.
    EXPECT_EQ(Queue().FindLastEventForDisplay(0), Queue().GetEvent(2));
    EXPECT_EQ(Queue().FindLastEventForDisplay(1), Queue().GetEvent(1));
    EXPECT_EQ(Queue().FindLastEventForDisplay(2), nullptr);

    // Takes out the middle event; the one labelled 3 moves from position 2 to 1.
    Queue().RemoveEvent(1);
    ASSERT_EQ(Queue().GetEventCount(), 2u);
    EXPECT_EQ(Queue().GetEvent(0)->clickCount, 1);
    EXPECT_EQ(Queue().GetEvent(1)->clickCount, 3);
    EXPECT_EQ(Queue().FindLastEventForDisplay(1), nullptr);

    Queue().Clear();
    EXPECT_EQ(Queue().GetEventCount(), 0u);
}

TEST_F(GUIEventManagerTest, PositionsPastTheEndAreRefused)
{
    Queue().QueueEvent(MakeEvent(0, 0, 1));
    kestrum::test::LogEntryRecorder log;
    // With one event queued, position 1 is the first one past the end.
    EXPECT_EQ(Queue().GetEvent(1), nullptr);
    Queue().RemoveEvent(5);
    // One message for each of the two refused calls, and the queued event is unharmed.
    EXPECT_EQ(log.Count(), 2);
    EXPECT_EQ(Queue().GetEventCount(), 1u);
    EXPECT_NE(Queue().GetEvent(0), nullptr);
}
