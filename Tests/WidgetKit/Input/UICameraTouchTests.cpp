/*
 * Plays touch sequences against targets A and B and checks the exact order of the events. Most
 * tests pass Run a script in which "frame" lets the camera poll what came before it. One test
 * replaces the source of touches with a scripted behaviour, bound through two query delegates. A
 * recurring check is that no pointer record is left once the last finger is up.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/WidgetKit/Input/KitTwoTargetScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace ui_camera_touch_tests
{
// Touches a test hands the event camera through its touch hooks, one list per frame.
class ScriptedTouches : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScriptedTouches, KestrumEngine::CorvaneBehaviour)
    int32_t Count() { return static_cast<int32_t>(frameTouches.size()); }
    // at() throws for an index outside the list, so a request beyond Count() shows up as a
    // failure.
    InjectedTouch Touch(int32_t index) { return frameTouches.at(static_cast<size_t>(index)); }
    // Static, so the test can set it directly; it outlives the component and has to be emptied by
    // whoever filled it.
    static inline std::vector<InjectedTouch> frameTouches;
};
}

// Both methods are registered because the delegates below find them by name, Count with no
// parameter and Touch with one.
CORVANE_DEFINE_CLASS(ui_camera_touch_tests::ScriptedTouches, GameAssembly, "Tests.Kit", "ScriptedTouches",
                     corvane::kClassPublic, CORVANE_METHOD(Count), CORVANE_METHOD(Touch))

namespace ui_camera_touch_tests
{
using KestrumEngine::GameObject;
using kit_input_tests::KitEventRecorder;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Uses the base scene unchanged, with the touch switch that its camera already has on.
class UICameraTouchTest : public kit_input_tests::KitTwoTargetScene
{
};

TEST_F(UICameraTouchTest, ATapPressesSelectsAndClicksInTheFrameOfTheRelease)
{
    // The static listener is told before the object itself, which is why "listener:click(A)"
    // stands ahead of "A:click()" below.
    UICamera::onClick = Listener<ObjectCallback>("OnClickListener", 1);
    // Pressing also selects, in the same frame, without waiting for the release.
    Run({"touch-down 1 100 240", "frame"});
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:press(true)", "A:select(true)"}));
    EXPECT_EQ(UICamera::get_selectionTarget(), m_A);
    KitEventRecorder::events.clear();
    Run({"frame", "frame"});
    EXPECT_THAT(KitEventRecorder::events, IsEmpty()) << "held still: nothing";
    Run({"touch-up 1 100 240", "frame"});
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:press(false)", "listener:click(A)", "A:click()"}));
    EXPECT_EQ(UICamera::get_touchPointers()->count, 0) << "the ended touch's record is gone";
}

// A script has to end its own touch, since the loop expects no pointer record after it and the
// next row uses id 1 again.
struct SequenceRow
{
    const char* name;
    std::vector<std::string> script;
    std::vector<std::string> events;
};

TEST_F(UICameraTouchTest, PointerSequences)
{
    // The limit is 40 pixels, so 39 is a tap and 41 is a drag. Leaving A for B starts the drag
    // even after 5 pixels, but that short slide ends without a drop, while 130 pixels drops on B.
    // In the row that goes from 60 to 150 and back, the finger ends where it began and still does
    // not click, so the final distance alone does not decide.
    const SequenceRow rows[] = {
        {"39 pixels is still a tap",
         {"touch-down 1 60 240", "frame", "touch-move 1 99 240", "frame", "touch-up 1 99 240", "frame"},
         {"A:press(true)", "A:select(true)", "A:press(false)", "A:click()"}},
        {"41 pixels drags and does not click",
         {"touch-down 1 60 240", "frame", "touch-move 1 101 240", "frame", "touch-up 1 101 240", "frame"},
         {"A:press(true)", "A:select(true)", "A:dragstart()", "A:dragover(A)", "A:drag(41,0)", "A:dragout(A)",
          "A:dragend()", "A:press(false)"}},
        {"sliding off after 5 pixels starts the drag at once",
         {"touch-down 1 157 240", "frame", "touch-move 1 162 240", "frame", "touch-up 1 162 240", "frame"},
         {"A:press(true)", "A:select(true)", "A:dragstart()", "A:dragover(A)", "A:dragout(A)", "B:dragover(A)",
          "A:drag(5,0)", "B:dragout(A)", "A:dragend()", "A:press(false)"}},
        {"a drag released over another widget drops on it",
         {"touch-down 1 100 240", "frame", "touch-move 1 230 240", "frame", "touch-up 1 230 240", "frame"},
         {"A:press(true)", "A:select(true)", "A:dragstart()", "A:dragover(A)", "A:dragout(A)", "B:dragover(A)",
          "A:drag(130,0)", "B:dragout(A)", "A:dragend()", "A:press(false)", "B:drop(A)"}},
        {"a drag back over the dragged object neither drops nor clicks",
         {"touch-down 1 60 240", "frame", "touch-move 1 150 240", "frame", "touch-move 1 60 240", "frame",
          "touch-up 1 60 240", "frame"},
         {"A:press(true)", "A:select(true)", "A:dragstart()", "A:dragover(A)", "A:drag(90,0)", "A:drag(-90,0)",
          "A:dragout(A)", "A:dragend()", "A:press(false)"}},
        {"a cancelled touch is released like an ended one",
         {"touch-down 1 100 240", "frame", "touch-cancel 1 100 240", "frame"},
         {"A:press(true)", "A:select(true)", "A:press(false)", "A:click()"}},
    };
    for (const SequenceRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        KitEventRecorder::events.clear();
        // Without this, A would still be selected from the row before and select(true) would be
        // missing from the events.
        UICamera::selection = nullptr;
        Run(row.script);
        EXPECT_THAT(KitEventRecorder::events, ElementsAreArray(row.events));
        EXPECT_EQ(UICamera::get_touchPointers()->count, 0);
    }
}
}

namespace ui_camera_touch_tests
{
TEST_F(UICameraTouchTest, WithoutMultiTouchASecondFingerIsIgnoredAndFingersShareOneRecord)
{
    m_Camera->multiTouch = false;
    // The second finger lands on B while the first holds A. It gets no record and B receives no
    // event.
    Run({"touch-down 1 100 240", "frame", "touch-down 2 220 240", "frame"});
    ASSERT_EQ(UICamera::get_touchPointers()->count, 1);
    EXPECT_EQ(UICamera::get_touchPointers()->GetAt(0)->pointerId, 1);
    // The ignored finger lifts first and must not release A; the press ends when finger 1 goes up.
    Run({"touch-up 2 220 240", "frame", "touch-up 1 100 240", "frame"});
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"A:press(true)", "A:select(true)", "A:press(false)", "A:click()"}));
}

// The shell's touches always report one tap, so the repeated tap comes through the touch hooks.
TEST_F(UICameraTouchTest, ATapCountOfTwoClicksTwiceThenDoubleClicks)
{
    // The host must be there before the delegates, which take this component as their target.
    auto* touches = NewHost("Touches")->AddComponent<ScriptedTouches>();
    UICamera::touchCountQuery = static_cast<TouchCountQuery*>(System::MulticastDelegate::New(
        corvane::ClassOf<TouchCountQuery>(), touches, *corvane::ClassOf<ScriptedTouches>().FindMethod("Count", 0)));
    UICamera::touchQuery = static_cast<TouchQuery*>(System::MulticastDelegate::New(
        corvane::ClassOf<TouchQuery>(), touches, *corvane::ClassOf<ScriptedTouches>().FindMethod("Touch", 1)));
    const KestrumEngine::Vector2 onA(100.0f, 240.0f);
    // The second value is 0 in the frames that press and 3 in those that release, and the last
    // value is the tap count, 1 for the first tap and 2 for the second.
    const InjectedTouch frames[] = {{3, 0, onA, 1}, {3, 3, onA, 1}, {3, 0, onA, 2}, {3, 3, onA, 2}};
    for (const InjectedTouch& touch : frames)
    {
        ScriptedTouches::frameTouches = {touch};
        Frame();
    }
    // The hooks read this static list, so emptying it makes Count() return 0 from here on.
    ScriptedTouches::frameTouches.clear();
    // The second press records no select(true), because A is still selected. Its release sends a
    // normal click first and the double click after it.
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"A:press(true)", "A:select(true)", "A:press(false)", "A:click()", "A:press(true)",
                                  "A:press(false)", "A:click()", "A:double()"}));
    EXPECT_EQ(UICamera::get_touchPointers()->count, 0);
}

TEST_F(UICameraTouchTest, TheFirstFrameAfterTheLastTouchDoesNotPollTheMouse)
{
    // The base scene's camera has the mouse off, and then no frame would poll it.
    m_Camera->mouseInput = true;
    Run({"touch-down 1 100 240", "frame", "touch-up 1 100 240", "frame"});
    EXPECT_TRUE(UICamera::touchesSeenLastFrame);
    Frame();
    EXPECT_FALSE(UICamera::touchesSeenLastFrame) << "this frame only notes that the touches are over";
    UICamera::hoverTarget = nullptr;
    PointerState* mouse = UICamera::MousePointer(0);
    // Plants B in the mouse record as a marker. No mouse was moved there, so a poll must replace
    // it with whatever is really under the mouse.
    mouse->previousTarget = mouse->currentTarget = m_B;
    Frame();
    EXPECT_NE(mouse->currentTarget, m_B) << "the next one polls the mouse again";
}
}
