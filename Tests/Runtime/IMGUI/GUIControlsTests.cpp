// The native button and label over one display's GUI state: a click is a press and release inside,
// reported once on the release; space clicks only the keyboard-focused button.

#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIControls.h"
#include "Runtime/IMGUI/GUIEventType.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIStyle.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Covers x from 10 to 110 and y from 10 to 50; the mouse positions in the tests are chosen against
// these edges.
const Rectf kButtonRect(10.0f, 10.0f, 100.0f, 40.0f);

class GUIButtonTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        // The states have to exist before display 0 can be fetched and made current.
        CreateDisplayStates();
        state = GetDisplayGUIState(0);
        PushCurrentDisplay(0);
    }
    void TearDown() override
    {
        // A test may end with the button still held, so the hot control is released. The display
        // stack is then emptied before the states behind it are destroyed.
        state->shared->hotControl = 0;
        while (GetCurrentDisplayStackDepth() > 0)
            PopCurrentDisplay();
        DestroyDisplayStates();
    }

    // One GUI call with the event: the button's result and the event's type afterwards.
    bool RunButton(int32_t type, float x, float y, uint16_t character = 0)
    {
        InputEvent& event = *state->currentEvent;
        // The state's own event is reused, so whatever the previous call left in it is cleared
        // before the new values go in.
        event.Init(0);
        event.type = type;
        event.mousePosition = Vector2f(x, y);
        event.character = character;
        // The calls nest: the clip stack opens first and closes last, with the GUI pass inside it.
        // The event stays in the state, which is how the tests can read its type afterwards.
        state->clipStack.Begin(event);
        BeginOnGUI(*state, list);
        const bool clicked = DoGUIButton(*state, kButtonRect, content, style);
        EndOnGUI(*state);
        state->clipStack.End(event);
        return clicked;
    }

    DisplayGUIState* state = nullptr;
    // Passed to every GUI call of a test, so the button's ID can carry over from one event to the
    // next.
    ControlIDList list;
    GUIContentData content;
    GUIStyle style;
};

TEST_F(GUIButtonTest, PressAndReleaseInsideClicksOnceOnTheRelease)
{
    EXPECT_FALSE(RunButton(kGUIEventMouseDown, 50.0f, 30.0f));
    EXPECT_EQ(state->currentEvent->type, kGUIEventUsed);
    const int32_t hot = state->shared->hotControl;
    EXPECT_NE(hot, 0);
    // Cleared after the press, so that a true value later can only come from the release.
    state->changed = false;
    EXPECT_TRUE(RunButton(kGUIEventMouseUp, 60.0f, 35.0f));
    EXPECT_EQ(state->currentEvent->type, kGUIEventUsed);
    EXPECT_TRUE(state->changed);
    EXPECT_EQ(state->shared->hotControl, 0);
    // A second release without a press is nobody's.
    EXPECT_FALSE(RunButton(kGUIEventMouseUp, 60.0f, 35.0f));
    // With no hot control the button leaves the event unused, so its type is still the one passed
    // in.
    EXPECT_EQ(state->currentEvent->type, kGUIEventMouseUp);
}

TEST_F(GUIButtonTest, ReleaseOutsideClearsTheHotControlWithoutAClick)
{
    RunButton(kGUIEventMouseDown, 50.0f, 30.0f);
    // A drag while held is the button's, wherever it goes.
    EXPECT_FALSE(RunButton(kGUIEventMouseDrag, 300.0f, 300.0f));
    EXPECT_EQ(state->currentEvent->type, kGUIEventUsed);
    state->changed = false;
    EXPECT_FALSE(RunButton(kGUIEventMouseUp, 300.0f, 300.0f));
    EXPECT_EQ(state->shared->hotControl, 0);
    EXPECT_FALSE(state->changed);
}

TEST_F(GUIButtonTest, PressesOnTheEdgesFollowTheHalfOpenRect)
{
    struct Row
    {
        float x, y;
        bool taken;
    };
    // The near edges belong to the rect and the far ones do not: 10 is taken, while x 110 and y 50
    // are missed.
    const Row rows[] = {{10.0f, 10.0f, true},
                        {109.9f, 49.9f, true},
                        {110.0f, 30.0f, false},
                        {50.0f, 50.0f, false},
                        {9.9f, 30.0f, false}};
    for (const Row& row : rows)
    {
        SCOPED_TRACE(testing::Message() << row.x << ", " << row.y);
        RunButton(kGUIEventMouseDown, row.x, row.y);
        EXPECT_EQ(state->currentEvent->type == kGUIEventUsed, row.taken);
        // No release follows the press, so the hold is dropped by hand before the next row.
        state->shared->hotControl = 0;
    }
}

TEST_F(GUIButtonTest, SpaceClicksOnlyTheKeyboardFocusedButton)
{
    // A layout pass puts the button into the list, where its ID can be read before any key is
    // sent.
    RunButton(kGUIEventLayout, 0.0f, 0.0f);
    const int32_t id = list.entries.back().controlID;
    // Any ID other than the button's own will do, as it means that the focus is elsewhere.
    state->keyboardControl = id + 100;
    EXPECT_FALSE(RunButton(kGUIEventKeyDown, 0.0f, 0.0f, 32));
    EXPECT_EQ(state->currentEvent->type, kGUIEventKeyDown);
    state->keyboardControl = id;
    EXPECT_FALSE(RunButton(kGUIEventKeyDown, 0.0f, 0.0f, 'a'));
    // The key press clicks at once, without waiting for a release, and does so with the mouse at
    // (0, 0), outside the button.
    EXPECT_TRUE(RunButton(kGUIEventKeyDown, 0.0f, 0.0f, 32));
    EXPECT_EQ(state->currentEvent->type, kGUIEventUsed);
    EXPECT_TRUE(state->changed);
}

TEST_F(GUIButtonTest, TheButtonKeepsItsIDAcrossTheEventsOfAClick)
{
    std::vector<int32_t> ids;
    // A layout pass falls between press and release; if it gave out a new ID, the release would no
    // longer match the hot control.
    for (int32_t type : {kGUIEventLayout, kGUIEventMouseDown, kGUIEventLayout, kGUIEventMouseUp, kGUIEventRepaint})
    {
        RunButton(type, 50.0f, 30.0f);
        ids.push_back(list.entries.back().controlID);
    }
    for (int32_t id : ids)
        EXPECT_EQ(id, ids.front());
}
}
