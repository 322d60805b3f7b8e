/*
 * Moves a simulated mouse over the two targets and checks the hover, press, drag, click, tooltip
 * and deselect events that follow. Each helper call changes the input and then runs one frame, so
 * the number of calls is also the amount of time that passes. The recorder keeps adding to one
 * list, so tests clear it after their preparation steps.
 */
#include "Tests/WidgetKit/Input/KitTwoTargetScene.h"
#include "WidgetKit/Input/UICamera.h"

#include <gmock/gmock.h>

#include <string>
#include <vector>

namespace ui_camera_mouse_tests
{
using kit_input_tests::KitEventRecorder;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// The mouse instead of touches: its position in screen pixels and its left button, one frame per
// step.
class UICameraMouseTest : public kit_input_tests::KitTwoTargetScene
{
protected:
    void SetUp() override
    {
        KitTwoTargetScene::SetUp();
        // The base scene's camera starts with touches on and the mouse off, so both switches have
        // to be turned.
        m_Camera->touchInput = false;
        m_Camera->mouseInput = true;
    }
    void MouseAt(float x, float y)
    {
        (*m_Input)->mousePosition = Vector2f(x, y);
        Frame();
    }
    // The button state is set before MouseAt runs the frame, so the press or release and the
    // position are seen by the same poll.
    void Button(bool down, float x, float y)
    {
        (*m_Input)->SetKeyState(323, down);
        MouseAt(x, y);
    }
};

TEST_F(UICameraMouseTest, TheMouseDragsAfterFourPixelsAndClicksUpToTen)
{
    struct Row
    {
        // Pixels to the right of the press at x = 60.
        float moved;
        std::vector<std::string> events;
    };
    // A drag starts beyond 4 pixels and a click is allowed up to 10, so the two overlap. At 7
    // pixels the mouse both drags and clicks, at 11 it drags without a click, and at 3 it clicks
    // without a drag.
    const Row rows[] = {
        {7.0f,
         {"A:press(true)", "A:select(true)", "A:dragstart()", "A:dragover(A)", "A:drag(7,0)", "A:dragout(A)",
          "A:dragend()", "A:press(false)", "A:hover(true)", "A:click()"}},
        {11.0f,
         {"A:press(true)", "A:select(true)", "A:dragstart()", "A:dragover(A)", "A:drag(11,0)", "A:dragout(A)",
          "A:dragend()", "A:press(false)", "A:hover(true)"}},
        {3.0f, {"A:press(true)", "A:select(true)", "A:press(false)", "A:hover(true)", "A:click()"}},
    };
    // Hovering A before the loop keeps the first hover(true) out of the rows; the one they list
    // comes after the release.
    MouseAt(60.0f, 240.0f);
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:hover(true)"}));
    for (const Row& row : rows)
    {
        SCOPED_TRACE(row.moved);
        KitEventRecorder::events.clear();
        // If A stayed selected from the row before, the press would not record select(true) again.
        UICamera::selection = nullptr;
        Button(true, 60.0f, 240.0f);
        MouseAt(60.0f + row.moved, 240.0f);
        Button(false, 60.0f + row.moved, 240.0f);
        EXPECT_THAT(KitEventRecorder::events, ElementsAreArray(row.events));
        MouseAt(60.0f, 240.0f);
    }
}

TEST_F(UICameraMouseTest, HoverFollowsTheMouseAcrossObjects)
{
    // x = 60 is on A, x = 220 is on B, and (20, 20) is on neither. The old target hears
    // hover(false) before the new one hears hover(true).
    MouseAt(60.0f, 240.0f);
    MouseAt(220.0f, 240.0f);
    MouseAt(20.0f, 20.0f);
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"A:hover(true)", "A:hover(false)", "B:hover(true)", "B:hover(false)"}));
    EXPECT_EQ(UICamera::hoverTarget, UICamera::fallbackTarget) << "nothing picked: the fallback is under the mouse";
}

TEST_F(UICameraMouseTest, ATooltipShowsAfterTheWaitOrAtOnceWithShift)
{
    MouseAt(60.0f, 240.0f);
    KitEventRecorder::events.clear();
    // Three frames make 0.75 seconds, so one frame is a quarter of a second, and the wait is 1
    // second.
    for (int frame = 0; frame < 3; ++frame)
        MouseAt(60.0f, 240.0f);
    EXPECT_THAT(KitEventRecorder::events, IsEmpty()) << "three quarters of a second";
    // These two frames bring the time at rest to 1.25 seconds. The tooltip is shown once and is
    // not repeated while the mouse stays.
    MouseAt(60.0f, 240.0f);
    MouseAt(60.0f, 240.0f);
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:tooltip(true)"}));

    KitEventRecorder::events.clear();
    // Leaving A hides its tooltip first and ends the hover second. B gets its hover but no
    // tooltip, because its own wait has just begun.
    MouseAt(220.0f, 240.0f);
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:tooltip(false)", "A:hover(false)", "B:hover(true)"}));
    KitEventRecorder::events.clear();
    (*m_Input)->SetKeyState(304, true);
    // One frame with key 304 held is enough to show B's tooltip, without the second of waiting.
    MouseAt(220.0f, 240.0f);
    (*m_Input)->SetKeyState(304, false);
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"B:tooltip(true)"}));
}
}

namespace ui_camera_mouse_tests
{
TEST_F(UICameraMouseTest, ACancelKeyDeselectsWhileTheMouseIsInUse)
{
    UICamera::SetSelectionTarget(m_A);
    // Drops what selecting A recorded, so that the deselect stands alone in the list.
    KitEventRecorder::events.clear();
    (*m_Input)->SetKeyState(27, true);
    // No hover is recorded at this point, so select(false) is the single event of the frame.
    MouseAt(300.0f, 20.0f);
    (*m_Input)->SetKeyState(27, false);
    EXPECT_EQ(UICamera::get_selectionTarget(), nullptr);
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:select(false)"}));
}
}
