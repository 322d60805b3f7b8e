// The GUI's input event record: a fresh record, and copies that own their command name.

#include "Runtime/IMGUI/InputEvent.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <memory>

class InputEventTest : public ::testing::Test
{
protected:
    void SetUp() override { kestrum::test::EnsureObjectModelStarted(); }
};

TEST_F(InputEventTest, AFreshRecordIsIgnoredAndEmpty)
{
    InputEvent event;
    // The record is filled first, so that Init has a name and a click count to clear. The display
    // index is the one thing it takes from its caller.
    event.SetCommandName("Copy");
    event.clickCount = 2;
    event.Init(3);
    EXPECT_EQ(event.type, InputEvent::kTypeIgnore);
    EXPECT_EQ(event.displayIndex, 3);
    EXPECT_EQ(event.clickCount, 0);
    EXPECT_EQ(event.commandName, nullptr);
}

TEST_F(InputEventTest, CopiesOwnTheirCommandName)
{
    auto source = std::make_unique<InputEvent>();
    source->type = 14;
    source->keyCode = 97;
    source->mousePosition = Vector2f(4.0f, 5.0f);
    source->reserved2 = 7;
    source->SetCommandName("SelectAll");
    InputEvent copy(*source);
    InputEvent assigned;
    // The target already holds a name of its own, which the assignment has to replace.
    assigned.SetCommandName("Paste");
    assigned = *source;
    // The source goes before anything is compared: a copy that shared its name pointer would now
    // point to freed memory.
    source.reset();
    for (const InputEvent* event : {&copy, &assigned})
    {
        ASSERT_NE(event->commandName, nullptr);
        EXPECT_STREQ(event->commandName, "SelectAll");
        EXPECT_EQ(event->type, 14);
        EXPECT_EQ(event->keyCode, 97);
        EXPECT_FLOAT_EQ(event->mousePosition.y, 5.0f);
        EXPECT_EQ(event->reserved2, 7);
    }
    // Two separate buffers; with a shared one, both destructors would free the same name.
    EXPECT_NE(copy.commandName, assigned.commandName);

    InputEvent empty;
    // A source without a name clears the old "SelectAll" instead of leaving it in place.
    assigned = empty;
    EXPECT_EQ(assigned.commandName, nullptr);
    // Assigned to itself through a second name, as a caller would.
    const InputEvent& same = assigned;
    assigned = same;
    EXPECT_EQ(assigned.type, InputEvent::kTypeIgnore);
}
