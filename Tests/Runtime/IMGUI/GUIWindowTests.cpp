// The windows of one display: registered by the window call each frame, run by the window passes
// front to back for input and back to front for drawing, and one modal window taking the pointer.

#include "Platform/Corvane/String.h"
#include "Runtime/IMGUI/GUIContentData.h"
#include "Runtime/IMGUI/GUIEventType.h"
#include "Runtime/IMGUI/GUIScriptMethods.h"
#include "Runtime/IMGUI/GUIState.h"
#include "Runtime/IMGUI/GUIWindows.h"
#include "Runtime/IMGUI/InputEvent.h"
#include "Tests/Runtime/Scripting/ScriptingTestClasses.h"
#include "Tests/Support/LogEntryRecorder.h"
#include "Tests/Support/ObjectModelTestSupport.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

namespace gui_window_tests
{
// The IDs of the windows whose function ran, in order.
std::vector<int32_t>& WindowCalls()
{
    static std::vector<int32_t> calls;
    return calls;
}
// Runs inside the next window function, once.
std::function<void(int32_t id)>& InsideWindow()
{
    // The hook is one shared slot, so a test that wants it in two events has to set it again for
    // the second.
    static std::function<void(int32_t)> hook;
    return hook;
}

// The script side's window call as the engine invokes it.
class WindowDelegateStandIn : public corvane::Object
{
    CORVANE_CLASS(WindowDelegateStandIn, corvane::Object)
    static void CallWindowDelegate(corvane::Object*, int32_t id, corvane::Object*, int32_t, float, float,
                                   corvane::Object*)
    {
        WindowCalls().push_back(id);
        // The hook is moved out and the slot emptied before the call, so a window function that
        // runs while the hook is working does not start it again. The explicit nullptr is needed
        // because a moved-from std::function has an unspecified state.
        if (auto hook = std::move(InsideWindow()))
        {
            InsideWindow() = nullptr;
            hook(id);
        }
    }
};
}

using gui_window_tests::WindowDelegateStandIn;
CORVANE_DEFINE_CLASS(WindowDelegateStandIn, ScriptingTestClasses::ScriptingTestsAssembly, "KestrumEngine", "GUI",
                     corvane::kClassPublic, CORVANE_METHOD(CallWindowDelegate))

namespace gui_window_tests
{
namespace
{
using ScriptingTestClasses::ScriptingTest;

// Works on the state of display 0, which is made anew for each test, so neither windows nor focus
// carry over. The call list and the hook are static and have to be cleared by hand.
class GUIWindowTest : public ScriptingTest
{
protected:
    void SetUp() override
    {
        ScriptingTest::SetUp();
        kestrum::test::EnsureObjectModelStarted();
        ResetGUIScriptMethods();
        CreateDisplayStates();
        state = GetDisplayGUIState(0);
        PushCurrentDisplay(0);
        function = corvane::String::New("window function");
        WindowCalls().clear();
        InsideWindow() = nullptr;
    }
    void TearDown() override
    {
        // A hook captures locals of its test by reference; one that never ran must not outlive
        // them into the next test.
        InsideWindow() = nullptr;
        // Pops down to zero and not just once, so that a display a test pushed and left is gone
        // before the states are destroyed.
        while (GetCurrentDisplayStackDepth() > 0)
            PopCurrentDisplay();
        DestroyDisplayStates();
        ResetGUIScriptMethods();
        ScriptingTest::TearDown();
    }
    void SetEvent(int32_t type, float x = 0.0f, float y = 0.0f)
    {
        // Init comes first because it resets the record; done after the two assignments it would
        // wipe out the type and position.
        state->currentEvent->Init(0);
        state->currentEvent->type = type;
        state->currentEvent->mousePosition = Vector2f(x, y);
    }
    Rectf Window(int32_t id, const Rectf& rect, bool modal = false)
    {
        // The result is the rect the window has after the call, which can differ from the one
        // passed in when MoveWindow ran before.
        return DoWindow(*state, id, rect, function, title, nullptr, nullptr, 0, modal);
    }
    // One layout event in which the calls register the frame's windows.
    void Layout(const std::function<void()>& calls)
    {
        SetEvent(kGUIEventLayout);
        // The modal question is asked before the calls run, so it is answered from the windows
        // known up to now and not from those this layout is about to register.
        BeginWindows(*state, true, !HasModalWindow(*state));
        calls();
        state->clipStack.Begin(*state->currentEvent);
        // Runs after the calls, when the frame's windows are known, and between Begin and End of
        // the clip stack, which has to be open for the event while window functions run.
        EndWindows(*state);
        state->clipStack.End(*state->currentEvent);
    }
    // The input event through the windows; its type afterwards.
    int32_t Input(int32_t type, float x, float y)
    {
        SetEvent(type, x, y);
        // Input needs no EndWindows: the front to back pass in BeginWindows handles it, and it may
        // rewrite the event's type, which is why the type is returned.
        BeginWindows(*state, true, !HasModalWindow(*state));
        return state->currentEvent->type;
    }
    std::vector<int32_t> Order() const
    {
        std::vector<int32_t> ids;
        // The list runs from front to back, so the first ID is the window that gets input first. A
        // modal window is kept outside it.
        for (const GUIWindow* window : state->windowList->windows)
            ids.push_back(window->id);
        return ids;
    }

    DisplayGUIState* state = nullptr;
    corvane::Object* function = nullptr;
    GUIContentData title;
};

// The two rects share the square from 50 to 100. A point such as (120, 120) lies only in
// kOverlapping, and (20, 20) only in kLeft.
const Rectf kLeft(0.0f, 0.0f, 100.0f, 100.0f);
const Rectf kOverlapping(50.0f, 50.0f, 100.0f, 100.0f);

TEST_F(GUIWindowTest, AWindowNotCalledInAFrameGoesAtTheNextLayout)
{
    Layout([&] {
        Window(1, kLeft);
        Window(2, kOverlapping);
    });
    EXPECT_EQ(Order(), (std::vector<int32_t>{1, 2}));
    // Window 2 is left out of this layout, which is all it takes to drop it; there is no call that
    // closes a window.
    Layout([&] { Window(1, kLeft); });
    EXPECT_EQ(Order(), std::vector<int32_t>{1});
    // An ID without a window gives a zero rect, not an error.
    const Rectf gone = GetWindowRect(*state, 2);
    EXPECT_EQ(gone.width, 0.0f);
    EXPECT_EQ(gone.x, 0.0f);
}

TEST_F(GUIWindowTest, AClickBringsTheWindowUnderItToTheFrontAndEmptySpaceClearsFocus)
{
    Layout([&] {
        Window(1, kLeft);
        Window(2, kOverlapping);
    });
    // Drops whatever the layout recorded, so that the list checked below holds the press alone.
    WindowCalls().clear();
    // Only window 2 lies under (120, 120): it comes to the front, focused, and gets the press.
    Input(kGUIEventMouseDown, 120.0f, 120.0f);
    EXPECT_EQ(Order(), (std::vector<int32_t>{2, 1}));
    EXPECT_EQ(state->windowList->focusedID, 2);
    EXPECT_EQ(WindowCalls(), std::vector<int32_t>{2});
    ASSERT_NE(FocusedWindow(*state), nullptr);
    EXPECT_EQ(FocusedWindow(*state)->id, 2);
    // Outside both windows: focus goes to -1, the value for no window, and FocusedWindow then
    // gives null.
    Input(kGUIEventMouseDown, 500.0f, 500.0f);
    EXPECT_EQ(state->windowList->focusedID, -1);
    EXPECT_EQ(FocusedWindow(*state), nullptr);
}

TEST_F(GUIWindowTest, TheRepaintDrawsTheWindowsBackToFront)
{
    Layout([&] {
        Window(1, kLeft);
        Window(2, kOverlapping);
    });
    WindowCalls().clear();
    // The repaint goes through EndWindows only. With the front to back order {1, 2}, window 2 is
    // drawn first and window 1 over it.
    SetEvent(kGUIEventRepaint);
    state->clipStack.Begin(*state->currentEvent);
    EndWindows(*state);
    state->clipStack.End(*state->currentEvent);
    EXPECT_EQ(WindowCalls(), (std::vector<int32_t>{2, 1}));
}

TEST_F(GUIWindowTest, AModalWindowTurnsPressesOutsideItIntoIgnore)
{
    Layout([&] {
        Window(1, kLeft);
        Window(7, Rectf(300.0f, 300.0f, 50.0f, 50.0f), true);
    });
    ASSERT_TRUE(HasModalWindow(*state));
    // The modal window is registered but not listed: only the ordinary window has a place in the
    // order.
    EXPECT_EQ(Order(), std::vector<int32_t>{1});
    WindowCalls().clear();
    // (20, 20) is inside window 1 and far from the modal window at 300 to 350. Ignore keeps the
    // press from whatever handles the event after the windows.
    EXPECT_EQ(Input(kGUIEventMouseDown, 20.0f, 20.0f), kGUIEventIgnore);
    // The modal window got the press, not the window under it.
    EXPECT_EQ(WindowCalls(), std::vector<int32_t>{7});
    EXPECT_EQ(state->windowList->focusedID, 7);
}

// A release with a modal window reaches the behaviours behind it only while a control is still hot
// after the window's GUI ran: a control the modal window releases keeps the release to itself.
TEST_F(GUIWindowTest, AReleaseTheModalWindowTakesIsIgnoredBehindIt)
{
    Layout([&] { Window(7, Rectf(300.0f, 300.0f, 50.0f, 50.0f), true); });
    ASSERT_NE(state->shared, nullptr);
    // The same release at (310, 310), inside the modal window, is sent twice; only the hot control
    // left after the window function differs. At 0 the type becomes ignore, at 5 it stays a
    // release.
    for (const bool releasedInside : {true, false})
    {
        SCOPED_TRACE(releasedInside ? "released by the window" : "still hot");
        state->shared->hotControl = 5;
        // Set in each round because the window function uses the hook up when it runs.
        InsideWindow() = [&](int32_t) {
            if (releasedInside)
                state->shared->hotControl = 0;
        };
        EXPECT_EQ(Input(kGUIEventMouseUp, 310.0f, 310.0f), releasedInside ? kGUIEventIgnore : kGUIEventMouseUp);
    }
    // The second round leaves control 5 hot, so it is cleared before the fixture takes the state
    // down.
    state->shared->hotControl = 0;
}

TEST_F(GUIWindowTest, AMovedWindowKeepsItsNewRectForOneCall)
{
    Layout([&] { Window(1, kLeft); });
    const Rectf moved(30.0f, 40.0f, 100.0f, 100.0f);
    MoveWindow(*state, 1, moved);
    // There is no window 99, and the call for it has no effect on window 1.
    MoveWindow(*state, 99, moved);
    // The first call passes x = 0 and gets the stored 30 back. That uses the move up, so the next
    // call with the same rect gets 0 again: the caller has to keep the returned rect for the move
    // to last.
    EXPECT_EQ(Window(1, kLeft).x, 30.0f);
    EXPECT_EQ(Window(1, kLeft).x, 0.0f);
    EXPECT_EQ(GetWindowRect(*state, 1).x, 0.0f);
}

TEST_F(GUIWindowTest, MisusedWindowCallsAreRefusedWithTheirErrors)
{
    kestrum::test::LogEntryRecorder entries;
    Layout([&] {
        Window(1, kLeft);
        Window(7, kOverlapping, true);
        // Window 7 is modal already, so the call is refused and hands back the rect it was given,
        // unlike a call inside a window function, which returns an empty one.
        const Rectf refused = Window(8, Rectf(1.0f, 2.0f, 3.0f, 4.0f), true);
        EXPECT_EQ(refused.x, 1.0f);
        // ID 1 belongs to an ordinary window of this same layout and now asks to be modal while
        // window 7 is.
        Window(1, kLeft, true);
    });
    // A window call inside a window function registers nothing.
    Rectf inner(9.0f, 9.0f, 9.0f, 9.0f);
    // The rect starts at nine, so the zero width found later can only come from the refused call.
    InsideWindow() = [&](int32_t) { inner = Window(3, kLeft); };
    // (60, 60) is inside the modal window 7, whose function then runs the hook.
    Input(kGUIEventMouseDown, 60.0f, 60.0f);
    EXPECT_EQ(inner.width, 0.0f);
    EXPECT_EQ(GetWindowRect(*state, 3).width, 0.0f);
    std::vector<std::string> messages;
    for (const auto& entry : entries.Entries())
        messages.push_back(entry.message);
    // Compares the whole log in order, so an extra message from a permitted call would show up
    // too.
    EXPECT_EQ(messages, (std::vector<std::string>{
                            "You cannot show two modal windows at once",
                            "Attempting to show modal windows at once; the newer windows will not be modal",
                            "GUI Error: You called GUI.Window inside a another window's function. Ensure to call it "
                            "in a OnGUI code path.",
                        }));
}
}
}
