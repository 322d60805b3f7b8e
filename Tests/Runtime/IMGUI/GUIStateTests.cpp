// Per-display GUI state: stable control IDs, tab order, the event filters controls read, and the
// current-display stack.

#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <vector>

// Runs the GUI state of display 0 on states created anew for each test. Most tests set a type on
// the state's current event, open a GUI call with BeginOnGUI over a ControlIDList, ask for IDs and
// close the call with EndOnGUI. The list carries IDs from one call to the next, and NextTabControl
// later reads the tab order from the same lists. The filter test instead hands its own events to
// FilteredEventType and TypeForControl, with the state supplying the enabled flag, clip stack and
// focus. The current-display stack is shared by the tests, so teardown empties it before
// destroying the states.
class GUIStateTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        kestrum::test::EnsureObjectModelStarted();
        CreateDisplayStates();
        state = GetDisplayGUIState(0);
    }
    void TearDown() override
    {
        // SetUp does not reset the stack, and the stack test ends with 128 entries on it, so
        // leftovers would change the current display of the next test.
        while (GetCurrentDisplayStackDepth() > 0)
            PopCurrentDisplay();
        DestroyDisplayStates();
    }

    // One GUI call of event type `type` asking for the given hints in order (focus type 1).
    std::vector<int32_t> RunGUICall(ControlIDList& list, int32_t type, const std::vector<int32_t>& hints)
    {
        // The type is written before the call opens, so BeginOnGUI and each GetControlID of the
        // pass see the same event type.
        state->currentEvent->type = type;
        BeginOnGUI(*state, list);
        std::vector<int32_t> ids;
        for (int32_t hint : hints)
            ids.push_back(GetControlID(hint, kGUIFocusKeyboard));
        EndOnGUI(*state);
        return ids;
    }

    // Borrowed from the display states: valid from SetUp until DestroyDisplayStates.
    DisplayGUIState* state = nullptr;
};

TEST_F(GUIStateTest, ControlIDsStayStableAcrossPassesAndFrames)
{
    ControlIDList list;
    // The repeated hint 2001 stands for two controls that differ only in the order they ask.
    const std::vector<int32_t> hints = {2001, 2001, 77};
    const std::vector<int32_t> first = RunGUICall(list, 8, hints);
    EXPECT_NE(first[0], first[1]);
    // Each pass repeats the same hints against the same list, so it must get the same three IDs
    // back, whatever the event type.
    for (int32_t type : {0, 1, 7, 8, 7})
        EXPECT_EQ(RunGUICall(list, type, hints), first) << "event type " << type;

    // A control that drops out only shifts the matching of later ones with its hint.
    const std::vector<int32_t> shorter = RunGUICall(list, 8, {2001, 77});
    // The single 2001 matches the first entry with that hint. The 77 then passes over the
    // unclaimed second 2001 and still finds its own entry, which is first[2].
    EXPECT_EQ(shorter[0], first[0]);
    EXPECT_EQ(shorter[1], first[2]);
    EXPECT_EQ(state->guiDepth, 0);
}

TEST_F(GUIStateTest, IDsOutsideAGUICallAndDuringAUsedEvent)
{
    // With no list to match against, the same hint gets a new ID on each request, one higher than
    // the last.
    const int32_t outside = GetControlID(5, kGUIFocusKeyboard);
    EXPECT_EQ(GetControlID(5, kGUIFocusKeyboard), outside + 1);

    ControlIDList list;
    // During a used event (type 12) the request yields -1 and adds nothing to the list, so the
    // pass cannot disturb the IDs of later ones.
    EXPECT_EQ(RunGUICall(list, 12, {5}), std::vector<int32_t>{-1});
    EXPECT_TRUE(list.entries.empty());
}

TEST_F(GUIStateTest, TheRectFormRemembersFocusableControlsOutsideLayout)
{
    ControlIDList list;
    for (int32_t type : {8, 7})
    {
        state->currentEvent->type = type;
        BeginOnGUI(*state, list);
        GetControlID(1, kGUIFocusKeyboard, Rectf(1.0f, 2.0f, 3.0f, 4.0f));
        GetControlID(1, kGUIFocusPassive, Rectf(5.0f, 6.0f, 7.0f, 8.0f));
        EndOnGUI(*state);
        // An x of -1 marks a rect that has not been remembered. The type 8 pass leaves it so, and
        // the type 7 pass over the same list stores the focusable control's rect, turning -1 into
        // 1. The passive control keeps -1 in both passes although it supplies a rect too.
        const float expectedX = type == 8 ? -1.0f : 1.0f;
        EXPECT_EQ(list.entries[0].rect.x, expectedX) << "event type " << type;
        EXPECT_EQ(list.entries[1].rect.x, -1.0f);
    }
}

TEST_F(GUIStateTest, TabMovesThroughTheFocusableControlsOfEveryList)
{
    // Two behaviours: the first with a passive control and two focusable ones, the second with one.
    ControlIDList firstList;
    ControlIDList secondList;
    // NextTabControl takes only the lists and a direction, so the control to move from has to be
    // on the state before the calls run. The order of the list array is the tab order between
    // behaviours.
    auto runKeyDown = [&](int32_t keyboardControl, bool forward) {
        state->keyboardControl = keyboardControl;
        state->currentEvent->type = 4;
        BeginOnGUI(*state, firstList);
        GetControlID(10, kGUIFocusPassive);
        GetControlID(10, kGUIFocusKeyboard);
        GetControlID(10, kGUIFocusKeyboard);
        EndOnGUI(*state);
        BeginOnGUI(*state, secondList);
        GetControlID(20, kGUIFocusKeyboard);
        EndOnGUI(*state);
        ControlIDList* lists[] = {&firstList, &secondList};
        return NextTabControl(lists, forward);
    };
    // This first run only fills the lists so that the IDs can be read. Later runs reuse the same
    // lists and hints, which keeps a, b and c valid for the table. Entry 0 of the first list is
    // the passive control, so a starts at entry 1.
    runKeyDown(0, true);
    const int32_t a = firstList.entries[1].controlID;
    const int32_t b = firstList.entries[2].controlID;
    const int32_t c = secondList.entries[0].controlID;

    struct Row
    {
        int32_t from;
        bool forward;
        int32_t expected;
    };
    // The ring is a, b, c. Going forward from c wraps to a, going back from a wraps to c, and c
    // back to b crosses from the second list into the first. From 0, forward enters at a and
    // backward at c.
    const Row rows[] = {
        {0, true, a}, {a, true, b}, {b, true, c}, {c, true, a}, {0, false, c}, {a, false, c}, {c, false, b},
    };
    for (const Row& row : rows)
        EXPECT_EQ(runKeyDown(row.from, row.forward), row.expected) << "from " << row.from << " forward " << row.forward;

    // With no focusable control to land on, the result is 0, meaning no control.
    ControlIDList passiveOnly;
    state->currentEvent->type = 4;
    BeginOnGUI(*state, passiveOnly);
    GetControlID(30, kGUIFocusPassive);
    EndOnGUI(*state);
    ControlIDList* lists[] = {&passiveOnly};
    EXPECT_EQ(NextTabControl(lists, true), 0);
}

TEST_F(GUIStateTest, TheFirstFocusableControlTakesFocusFromNothing)
{
    SharedControlState& shared = *state->shared;
    // New IDs are drawn from this shared counter, not from the hints, so hint 1 receives ID 5 and
    // is the first stop.
    shared.nextControlID = 5;
    ControlIDList list;
    RunGUICall(list, 4, {1, 2});
    ControlIDList* lists[] = {&list};
    EXPECT_EQ(NextTabControl(lists, true), 5);
}

TEST_F(GUIStateTest, EventFiltersHideInputFromControlsThatMayNotSeeIt)
{
    struct Row
    {
        bool enabled;
        bool mouseInside;
        int32_t hotControl;
        int32_t keyboardControl;
        int32_t type;
        // Compared only in rows where hotControl is 0; rows with a hot control check just the
        // answer for control 7.
        int32_t expectedFiltered;
        // The control asked about is 7, so a hotControl or keyboardControl of 7 means that control
        // itself, while 9 or 3 means some other one.
        int32_t expectedForControl7;
    };
    const Row rows[] = {
        // Enabled, nothing hot: pointer presses outside the visible rect read as ignore.
        {true, false, 0, 0, 0, 11, 11},
        {true, true, 0, 0, 0, 0, 0},
        {true, false, 0, 0, 3, 3, 3},
        {true, false, 0, 0, 16, 11, 11},
        {true, false, 0, 0, 17, 17, 17},
        // Disabled: everything but repaint, layout and used is ignore.
        {false, true, 0, 0, 0, 11, 11},
        {false, true, 0, 0, 4, 11, 11},
        {false, true, 0, 0, 7, 7, 7},
        {false, true, 0, 0, 8, 8, 8},
        {false, true, 0, 0, 12, 12, 12},
        // A hot control gets a drag outside every clip rect; others do not.
        {true, false, 7, 0, 3, 3, 3},
        {true, false, 9, 0, 3, 3, 11},
        {false, false, 7, 0, 3, 11, 11},
        // Keys outside reach the hot and the keyboard control only.
        {true, false, 9, 7, 4, 4, 4},
        {true, false, 9, 3, 4, 4, 11},
        {true, false, 9, 0, 7, 7, 7},
    };
    for (const Row& row : rows)
    {
        InputEvent event;
        event.type = row.type;
        state->enabled = row.enabled;
        state->shared->hotControl = row.hotControl;
        state->keyboardControl = row.keyboardControl;
        // A one-pixel root clip around the mouse decides whether it is inside.
        InputEvent probe;
        // The inside flag reaches the filters only through the clip stack; the filtered event
        // keeps its default mouse position.
        probe.mousePosition = row.mouseInside ? Vector2f(0.0f, 0.0f) : Vector2f(-20000.0f, 0.0f);
        state->clipStack.Begin(probe);
        SCOPED_TRACE(testing::Message() << "type " << row.type << " enabled " << row.enabled << " hot "
                                        << row.hotControl << " inside " << row.mouseInside);
        if (row.hotControl == 0)
        {
            EXPECT_EQ(FilteredEventType(*state, event), row.expectedFiltered);
        }
        EXPECT_EQ(TypeForControl(*state, event, 7), row.expectedForControl7);
    }
}

TEST_F(GUIStateTest, TheCurrentDisplayFollowsTheStackAndRefusesBadPushes)
{
    // An empty stack falls back to display 0.
    EXPECT_EQ(&GetCurrentDisplayGUIState(), GetDisplayGUIState(0));
    ASSERT_TRUE(PushCurrentDisplay(3));
    EXPECT_EQ(GetCurrentDisplayGUIState().displayIndex, 3);
    {
        // The inner scope ends this recorder before the next one starts, so each count covers only
        // its own refused pushes.
        kestrum::test::LogEntryRecorder log;
        // Indices on both sides of the valid range are refused, each with one log entry.
        EXPECT_FALSE(PushCurrentDisplay(8));
        EXPECT_FALSE(PushCurrentDisplay(-1));
        EXPECT_EQ(log.Count(), 2);
    }
    // The stack holds at most 128 entries. The push of display 3 is already on it, so display 1
    // fills the rest.
    while (GetCurrentDisplayStackDepth() < 128)
        ASSERT_TRUE(PushCurrentDisplay(1));
    kestrum::test::LogEntryRecorder log;
    // Index 2 is valid, so only the full stack can cause this refusal, and display 1 stays
    // current.
    EXPECT_FALSE(PushCurrentDisplay(2));
    EXPECT_EQ(log.Count(), 1);
    EXPECT_EQ(GetCurrentDisplayGUIState().displayIndex, 1);
    EXPECT_EQ(GetDisplayGUIState(8), nullptr);
}

TEST_F(GUIStateTest, TheMasterRecordReplacesTheStatesOwnEvent)
{
    InputEvent master;
    SetNativeEvent(*state, &master);
    EXPECT_EQ(state->currentEvent, &master);
    // The flag must drop because master belongs to the test body and is gone before TearDown
    // destroys the states.
    EXPECT_FALSE(state->ownsEvent);
    InputEvent other;
    SetNativeEvent(*state, &other);
    EXPECT_EQ(state->currentEvent, &other);
}
