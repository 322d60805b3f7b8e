#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/WidgetKit/Input/KitTwoTargetScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"

#include <gmock/gmock.h>

namespace ui_camera_delivery_tests
{
using kit_input_tests::KitEventRecorder;
using ::testing::ElementsAreArray;

class UICameraDeliveryTest : public kit_input_tests::KitTwoTargetScene
{
protected:
    void Tap() { Run({"touch-down 1 100 240", "frame", "touch-up 1 100 240", "frame"}); }
};

TEST_F(UICameraDeliveryTest, SuspendedEventsStillCallListenersAndSelect)
{
    UICamera::onClick = Listener<ObjectCallback>("OnClickListener", 1);
    UICamera::eventsSuspended = true;
    Tap();
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"listener:click(A)"})) << "no press, no click to A";
    EXPECT_EQ(UICamera::get_selectionTarget(), m_A);
    EXPECT_TRUE(UICamera::get_NotificationsBlocked()) << "one flag under both names";
}

TEST_F(UICameraDeliveryTest, EleventhNestedDeliveryIsTheLast)
{
    UICamera::Notify(m_A, "OnNest", nullptr);
    EXPECT_EQ(KitEventRecorder::nestedDeliveries, 11);
    EXPECT_EQ(UICamera::notifyDepth, 0);
}

TEST_F(UICameraDeliveryTest, AFailingHandlerGivesItsNestingLevelBack)
{
    for (int round = 0; round < 12; ++round)
        UICamera::Notify(m_A, "OnFail", nullptr);
    EXPECT_EQ(UICamera::notifyDepth, 0);
    EXPECT_EQ(KitEventRecorder::events.size(), 12u) << "every delivery still arrives";
    EXPECT_EQ(KitEventRecorder::events.back(), "A:fail(1)");
    UICamera::Notify(m_A, "OnNest", nullptr);
    EXPECT_EQ(KitEventRecorder::nestedDeliveries, 11);
}

TEST_F(UICameraDeliveryTest, TheLegacySinkHearsEachEventOnce)
{
    UICamera::legacyEventSink = m_B;
    Tap();
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"A:press(true)", "B:press(true)", "A:select(true)", "B:select(true)",
                                  "A:press(false)", "B:press(false)", "A:click()", "B:click()"}));
    KitEventRecorder::events.clear();
    UICamera::legacyEventSink = m_A;
    UICamera::selection = nullptr;
    Tap();
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"A:press(true)", "A:select(true)", "A:press(false)", "A:click()"}));
}

TEST_F(UICameraDeliveryTest, SelectionChangesAreHeardAsLeavingThenGaining)
{
    UICamera::onSelectionChanged = Listener<ObjectFlagCallback>("OnSelectionListener", 2);
    UICamera::SetSelectionTarget(m_A);
    EXPECT_THAT(KitEventRecorder::events,
                ElementsAreArray({"listener:select(none,false)", "listener:select(A,true)", "A:select(true)"}));
    EXPECT_EQ(UICamera::activePointer, nullptr) << "the temporary context is gone again";
    EXPECT_EQ(UICamera::activePointerId, -100);
    KitEventRecorder::events.clear();
    UICamera::SetSelectionTarget(m_A);
    EXPECT_TRUE(KitEventRecorder::events.empty()) << "the same object again changes nothing";

    // Gone from the screen: forgotten in the next frame, without a deselect.
    m_A->SetActive(false);
    Frame();
    EXPECT_EQ(UICamera::get_selectionTarget(), nullptr);
    EXPECT_TRUE(KitEventRecorder::events.empty());
}

TEST_F(UICameraDeliveryTest, AFailingListenerIsReportedAndTheNextTapWorks)
{
    UICamera::onClick = Listener<ObjectCallback>("OnClickListener", 1);
    KitEventRecorder::throwOnListener = true;
    Tap();
    EXPECT_EQ(ErrorsContaining("listener failed"), 1);
    EXPECT_EQ(UICamera::notifyDepth, 0);
    EXPECT_EQ(UICamera::get_touchPointers()->count, 0);
    KitEventRecorder::throwOnListener = false;
    KitEventRecorder::events.clear();
    UICamera::selection = nullptr;
    Tap();
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:press(true)", "A:select(true)", "A:press(false)",
                                                            "listener:click(A)", "A:click()"}));
}
}
