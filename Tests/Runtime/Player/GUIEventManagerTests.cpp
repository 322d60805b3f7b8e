// The GUI event queue: what is dropped, lookups by display from the newest, removal keeping the
// order, and checked positions.

#include "Runtime/Player/GUIEventManager.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

namespace
{
// The display goes in through Init, and type and clickCount are written after it so that Init
// cannot overwrite them. The tests use clickCount as a tag that tells queued events apart.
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
        queue.Clear();
    }
    void TearDown() override { queue.Clear(); }

    // GetGUIEventManager hands out a shared queue, so SetUp and TearDown both clear it and no test
    // sees another's events.
    GUIEventManager& queue = GetGUIEventManager();
};
}

TEST_F(GUIEventManagerTest, UnhandledTypesAreDroppedAndPopTakesTheOldest)
{
    // The 99 is a marker: a pop from the empty queue must return false and leave the caller's
    // event as it was.
    InputEvent out = MakeEvent(4, 3, 99);
    EXPECT_FALSE(queue.PopEvent(out));
    EXPECT_EQ(out.clickCount, 99);

    // Types 11 and 16 are dropped on entry, while 0 and even the arbitrary 99 are kept.
    queue.QueueEvent(MakeEvent(11, 0, 0));
    queue.QueueEvent(MakeEvent(16, 0, 0));
    EXPECT_EQ(queue.GetEventCount(), 0u);
    queue.QueueEvent(MakeEvent(0, 0, 1));
    queue.QueueEvent(MakeEvent(99, 0, 2));
    ASSERT_EQ(queue.GetEventCount(), 2u);
    ASSERT_TRUE(queue.PopEvent(out));
    EXPECT_EQ(out.clickCount, 1);
    EXPECT_EQ(queue.GetEventCount(), 1u);
}

TEST_F(GUIEventManagerTest, TheNewestEventOfADisplayIsFoundAndRemovalKeepsTheOrder)
{
    queue.QueueEvent(MakeEvent(0, 0, 1));
    queue.QueueEvent(MakeEvent(0, 1, 2));
    queue.QueueEvent(MakeEvent(0, 0, 3));
    // Positions 0 and 2 both belong to display 0; the pointer comparison proves that the later one
    // is returned.
    EXPECT_EQ(queue.FindLastEventForDisplay(0), queue.GetEvent(2));
    EXPECT_EQ(queue.FindLastEventForDisplay(1), queue.GetEvent(1));
    EXPECT_EQ(queue.FindLastEventForDisplay(2), nullptr);

    queue.RemoveEvent(1);
    ASSERT_EQ(queue.GetEventCount(), 2u);
    EXPECT_EQ(queue.GetEvent(0)->clickCount, 1);
    EXPECT_EQ(queue.GetEvent(1)->clickCount, 3);
    EXPECT_EQ(queue.FindLastEventForDisplay(1), nullptr);

    queue.Clear();
    EXPECT_EQ(queue.GetEventCount(), 0u);
}

TEST_F(GUIEventManagerTest, PositionsPastTheEndAreRefused)
{
    queue.QueueEvent(MakeEvent(0, 0, 1));
    // Recording starts after the event is queued, so the two entries come from GetEvent(1) and
    // RemoveEvent(5).
    kestrum::test::LogEntryRecorder log;
    EXPECT_EQ(queue.GetEvent(1), nullptr);
    queue.RemoveEvent(5);
    EXPECT_EQ(log.Count(), 2);
    EXPECT_EQ(queue.GetEventCount(), 1u);
    EXPECT_NE(queue.GetEvent(0), nullptr);
}
