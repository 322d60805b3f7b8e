/*
 * Checks the state that UICamera shares between its instances, along with the settings of a single
 * camera. The tests look at the depth order of cameras, the switches after the awake message,
 * pointer records, highlighting, release on pause, falling through to a lower camera and the
 * deprecated members. They build on the base scene's camera and its targets A and B, and several
 * set static fields directly instead of producing the state through input.
 */
#include "Platform/Corvane/CustomAttributes.h"
#include "Platform/Corvane/System/ObsoleteAttribute.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "Tests/WidgetKit/Input/KitTwoTargetScene.h"
#include "WidgetKit/Input/UICamera.h"

#include <gmock/gmock.h>

namespace ui_camera_state_tests
{
using KestrumEngine::GameObject;
using kit_input_tests::KitEventRecorder;
using ::testing::ElementsAreArray;

// Adds nothing to the base scene; it gives these tests a suite of their own.
class UICameraStateTest : public kit_input_tests::KitTwoTargetScene
{
};

TEST_F(UICameraStateTest, CamerasAreListedByDepthAndTheFirstEnabledOneIsPrimary)
{
    // A disabled camera leaves the list, so the two cameras below are its whole content.
    m_Camera->set_enabled(false);
    // "Low" is created first, so a list in creation order would fail the checks below.
    UICamera* low = NewEventCamera("Low", 2.0f);
    UICamera* high = NewEventCamera("High", 5.0f);
    UICamera::CameraList* cameras = UICamera::get_eventCameras();
    ASSERT_EQ(cameras->count, 2);
    EXPECT_EQ(cameras->GetAt(0), high);
    EXPECT_EQ(cameras->GetAt(1), low);
    EXPECT_EQ(UICamera::get_primaryEventCamera(), high);
    EXPECT_EQ(UICamera::get_primaryCamera(), high->OwnCamera());
    // With "High" disabled, the primary role passes to the next camera in the list.
    high->set_enabled(false);
    EXPECT_EQ(UICamera::get_primaryEventCamera(), low);
    EXPECT_TRUE(low->IsPrimary());
}

TEST_F(UICameraStateTest, OnThePhonePlatformOnlyTouchesArePolledAndTheDefaultsHold)
{
    // Loaded with every switch set; the awake message applies the platform's.
    EXPECT_FALSE(m_Camera->mouseInput);
    EXPECT_TRUE(m_Camera->touchInput);
    EXPECT_FALSE(m_Camera->keyboardInput);
    EXPECT_FALSE(m_Camera->controllerInput);
    EXPECT_TRUE(m_Camera->multiTouch) << "never changed by the platform";
    // The mouse has a band between 4 and 10 pixels where a drag can still end in a click. For
    // touches both limits are 40, so there is no such band.
    EXPECT_EQ(m_Camera->mouseDragStart, 4.0f);
    EXPECT_EQ(m_Camera->mouseClickTolerance, 10.0f);
    EXPECT_EQ(m_Camera->touchDragStart, 40.0f);
    EXPECT_EQ(m_Camera->touchClickTolerance, 40.0f);
    EXPECT_EQ(m_Camera->tooltipWait, 1.0f);
    EXPECT_EQ(UICamera::fallbackTarget, m_Camera->get_gameObject()) << "no root and no parent: its own object";
}

TEST_F(UICameraStateTest, PointerRecordsByIdAndTheHighlightUnderEachScheme)
{
    // A negative id reaches the mouse records: -2 gives the same object as mouse pointer 1, not a
    // new touch record.
    EXPECT_EQ(UICamera::TouchPointer(-2), UICamera::MousePointer(1));
    PointerState* finger = UICamera::TouchPointer(7);
    EXPECT_EQ(UICamera::TouchPointer(7), finger);
    EXPECT_EQ(finger->clickPolicy, ClickPolicy::AlwaysClick);
    EXPECT_TRUE(finger->beganPending);
    UICamera::ForgetTouch(7);
    // The old pointer is just compared here and not read through.
    EXPECT_NE(UICamera::TouchPointer(7), finger) << "a forgotten id starts from a new record";
    // The lookup above made a new record for id 7, which has to go as well.
    UICamera::ForgetTouch(7);

    // A is under the pointer and B is selected, so each scheme gives a different answer: the mouse
    // highlights A, the controller highlights B, and touch highlights neither.
    UICamera::rayTarget = m_A;
    UICamera::selection = m_B;
    const std::pair<InputScheme, GameObject*> highlighted[] = {
        {InputScheme::MouseScheme, m_A}, {InputScheme::ControllerScheme, m_B}, {InputScheme::TouchScheme, nullptr}};
    for (const auto& [scheme, object] : highlighted)
    {
        UICamera::activeScheme = scheme;
        EXPECT_EQ(UICamera::IsHighlightTarget(m_A), object == m_A);
        EXPECT_EQ(UICamera::IsHighlightTarget(m_B), object == m_B);
    }
}

TEST_F(UICameraStateTest, PausingDuringADragReleasesWithoutClickOrDrop)
{
    // The first frame presses A at x = 100. The second finds the finger over B at x = 230, 130
    // pixels away, so a drag of A is under way.
    Run({"touch-down 1 100 240", "frame", "touch-move 1 230 240", "frame"});
    ASSERT_TRUE(UICamera::IsPressTarget(m_A));
    EXPECT_EQ(UICamera::get_activePressCount(), 1);
    EXPECT_EQ(UICamera::get_activeDragCount(), 1);
    KitEventRecorder::events.clear();
    // The pause ends the drag in the usual order, dragout, dragend and then the release, but B
    // gets no drop and A gets no click.
    m_Camera->OnApplicationPause(true);
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"B:dragout(A)", "A:dragend()", "A:press(false)"}));
    EXPECT_EQ(UICamera::get_activePressCount(), 0);
    EXPECT_EQ(UICamera::get_touchPointers()->count, 0);
}

TEST_F(UICameraStateTest, APointOutsideTheTopCameraIsPickedByALowerOne)
{
    // The top camera shows only the left half of the screen.
    UICamera* top = NewEventCamera("Top", 5.0f);
    // x = 220 lies outside this camera's half, so the camera at depth 5 is passed over although it
    // comes first.
    top->OwnCamera()->set_rect(KestrumEngine::Rect(0.0f, 0.0f, 0.5f, 1.0f));
    ASSERT_TRUE(UICamera::PickTarget(KestrumEngine::Vector3(220.0f, 240.0f, 0.0f)));
    EXPECT_EQ(UICamera::rayTarget, m_B);
    // The active camera is the one that produced the hit, not the first in the order.
    EXPECT_EQ(UICamera::activeCamera, m_Camera->OwnCamera());
}
}

namespace ui_camera_state_tests
{
TEST_F(UICameraStateTest, TheOldMembersStillAnswerAndCarryTheirDeprecationTexts)
{
    EXPECT_TRUE(m_Camera->get_legacyStickyPress());
    UICamera::set_legacyEventSink(m_A);
    EXPECT_EQ(UICamera::legacyEventSink, m_A);
    const corvane::Class& camera = corvane::ClassOf<UICamera>();
    // Returns the deprecation text of a method, "missing" if no method has this name and parameter
    // count, or "none" if the attribute or its message is absent. A failed comparison thus tells
    // which of these happened.
    auto obsoleteText = [&](const char* name, int parameters) -> std::string {
        const corvane::Method* method = camera.FindMethod(name, parameters);
        if (method == nullptr)
            return "missing";
        auto* mark = static_cast<System::ObsoleteAttribute*>(
            corvane::GetCustomAttribute(method->attributes, corvane::ClassOf<System::ObsoleteAttribute>()));
        return mark != nullptr && mark->get_Message() != nullptr ? mark->get_Message()->ToUtf8() : "none";
    };
    // Property accessors are looked up under their full method names, with no parameter for a
    // getter and one for a setter.
    EXPECT_EQ(obsoleteText("get_legacyStickyPress", 0),
              "Use new OnDragStart / OnDragOver / OnDragOut / OnDragEnd events instead");
    EXPECT_EQ(obsoleteText("set_legacyEventSink", 1),
              "Use delegates instead such as UICamera.onClick, UICamera.onHover, etc.");
}
}
