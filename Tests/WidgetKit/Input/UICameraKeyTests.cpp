/*
 * Feeds UICamera's key and axis polling from scripted static state and checks which events the
 * selected object receives. The fixture binds three query delegates to one behaviour. A test then
 * fills that behaviour's state, runs Frame() and compares the recorder's list in exact order.
 * Selection, active key and repeat time are static on UICamera, so they carry over from one frame
 * or table row to the next unless a test resets them.
 */
#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/Delegate.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "Tests/WidgetKit/Input/KitTwoTargetScene.h"
#include "WidgetKit/Input/UICamera.h"
#include "WidgetKit/Input/UICameraCallbacks.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

namespace ui_camera_key_tests
{
// Keys and axes a test hands the event camera through its key hooks, for the next frame.
class ScriptedKeys : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScriptedKeys, KestrumEngine::CorvaneBehaviour)
    bool WentDown(int32_t key) { return down.count(key) != 0; }
    bool WentUp(int32_t key) { return up.count(key) != 0; }
    // A name other than "Vertical" gets the horizontal value, so the camera's horizontal axis name
    // does not matter here.
    float Axis(corvane::String* axis) { return axis->ToUtf8() == "Vertical" ? vertical : horizontal; }

    // Static, so a test can write the input without holding the component. The values outlive the
    // component too, which is why the fixture clears them at both ends of a test.
    static inline std::set<int32_t> down;
    static inline std::set<int32_t> up;
    static inline float vertical = 0.0f;
    static inline float horizontal = 0.0f;
};
}

CORVANE_DEFINE_CLASS(ui_camera_key_tests::ScriptedKeys, GameAssembly, "Tests.Kit", "ScriptedKeys",
                     corvane::kClassPublic, CORVANE_METHOD(WentDown), CORVANE_METHOD(WentUp), CORVANE_METHOD(Axis))

namespace ui_camera_key_tests
{
using kit_input_tests::KitEventRecorder;
using ::testing::ElementsAreArray;

class UICameraKeyTest : public kit_input_tests::KitTwoTargetScene
{
protected:
    void SetUp() override
    {
        // The base scene has to exist first: NewHost below adds to it, and the delegates then
        // point at the component on that host.
        KitTwoTargetScene::SetUp();
        auto* keys = NewHost("Keys")->AddComponent<ScriptedKeys>();
        UICamera::keyDownQuery = Query<KeyStateQuery>(keys, "WentDown");
        UICamera::keyUpQuery = Query<KeyStateQuery>(keys, "WentUp");
        UICamera::axisQuery = Query<AxisQuery>(keys, "Axis");
        ClearKeys();
    }
    void TearDown() override
    {
        ClearKeys();
        KitTwoTargetScene::TearDown();
    }
    // Builds a delegate of type D bound to the component. The method is found by its name and a
    // parameter count of one, and the lookup result is dereferenced, so the name must be
    // registered with CORVANE_DEFINE_CLASS above.
    template<class D>
    static D* Query(ScriptedKeys* keys, const char* method)
    {
        return static_cast<D*>(System::MulticastDelegate::New(corvane::ClassOf<D>(), keys,
                                                              *corvane::ClassOf<ScriptedKeys>().FindMethod(method, 1)));
    }
    static void ClearKeys()
    {
        ScriptedKeys::down.clear();
        ScriptedKeys::up.clear();
        ScriptedKeys::vertical = ScriptedKeys::horizontal = 0.0f;
    }
};

// One frame of input with the events it must produce, in order and complete. An empty list means
// that the frame must record nothing.
struct KeyRow
{
    const char* name;
    // Also selects the cancel behaviour: key 27 deselects when this is true and is sent on as a
    // key event when it is false.
    bool mouse;
    bool textFocused;
    std::set<int32_t> down;
    std::set<int32_t> up;
    float vertical;
    float horizontal;
    std::vector<std::string> events;
};

TEST_F(UICameraKeyTest, KeysAndSticksReachTheSelection)
{
    // Some inputs are translated before they are sent: 97 and a stick at -0.8 both arrive as 276,
    // and 331 arrives as 27. The stick rows put the threshold between 0.7, which does nothing, and
    // 0.8. With both axes at 0.9 and -0.9 just the vertical step, 273, is sent.
    const KeyRow rows[] = {
        {"the up arrow", false, false, {273}, {}, 0.0f, 0.0f, {"A:key(273)"}},
        {"'a' steps left without a text field", false, false, {97}, {}, 0.0f, 0.0f, {"A:key(276)"}},
        {"'w' belongs to a focused text field", false, true, {119}, {}, 0.0f, 0.0f, {}},
        {"the arrows still navigate from a text field", false, true, {273}, {}, 0.0f, 0.0f, {"A:key(273)"}},
        {"tab", false, false, {9}, {}, 0.0f, 0.0f, {"A:key(9)"}},
        {"escape without the mouse", false, false, {27}, {}, 0.0f, 0.0f, {"A:key(27)"}},
        {"the second cancel key still sends escape", false, false, {331}, {}, 0.0f, 0.0f, {"A:key(27)"}},
        {"escape with the mouse deselects and sends no key", true, false, {27}, {}, 0.0f, 0.0f, {"A:select(false)"}},
        {"submit down and up in one frame press and click",
         false,
         false,
         {13},
         {13},
         0.0f,
         0.0f,
         {"A:press(true)", "A:press(false)", "A:click()"}},
        {"a stick below the threshold does nothing", false, false, {}, {}, 0.7f, 0.0f, {}},
        {"a vertical stick step blocks the horizontal one", false, false, {}, {}, 0.9f, -0.9f, {"A:key(273)"}},
        {"a stick left", false, false, {}, {}, 0.0f, -0.8f, {"A:key(276)"}},
    };
    for (const KeyRow& row : rows)
    {
        SCOPED_TRACE(row.name);
        m_Camera->mouseInput = row.mouse;
        // The fixture's camera comes out of its awake message with both switches off, so without
        // this line the rows would poll neither keys nor sticks.
        m_Camera->keyboardInput = m_Camera->controllerInput = true;
        // The row that cancels with the mouse ends the selection, so A is selected afresh for each
        // row.
        UICamera::selection = m_A;
        UICamera::textInputFocused = row.textFocused;
        // An earlier stick row leaves a repeat time in the future, which would hold back the stick
        // step of a later row.
        UICamera::nextAxisRepeatTime = 0.0f;
        KitEventRecorder::events.clear();
        ScriptedKeys::down = row.down;
        ScriptedKeys::up = row.up;
        ScriptedKeys::vertical = row.vertical;
        ScriptedKeys::horizontal = row.horizontal;
        Frame();
        ClearKeys();
        EXPECT_THAT(KitEventRecorder::events, ElementsAreArray(row.events));
        // The poll forgets its key; the mouse's cancel step, which ends the selection, keeps it.
        EXPECT_EQ(UICamera::activeKey, row.mouse ? 27 : 0);
        // The mouse row leaves 27 here, and the row after it expects to finish with 0.
        UICamera::activeKey = 0;
    }
}

// The recorder is not cleared between the three frames, so the expected list grows from one step
// to two.
TEST_F(UICameraKeyTest, AStickHeldStepsOnceUntilTheRepeatTimeHasPassed)
{
    m_Camera->mouseInput = false;
    m_Camera->controllerInput = true;
    UICamera::selection = m_A;
    ScriptedKeys::vertical = 1.0f;
    Frame();
    ASSERT_THAT(KitEventRecorder::events, ElementsAreArray({"A:key(273)"}));
    // The first step sets this time, which shows that the step itself starts the wait.
    const float repeatAt = UICamera::nextAxisRepeatTime;
    EXPECT_GT(repeatAt, 0.0f);
    // Still held before the repeat time: the poll asks the axis nothing and steps nothing.
    UICamera::nextAxisRepeatTime = repeatAt + 1000.0f;
    Frame();
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:key(273)"}));
    // Zero puts the repeat time in the past, so the stick, still at 1.0, steps a second time.
    UICamera::nextAxisRepeatTime = 0.0f;
    Frame();
    EXPECT_THAT(KitEventRecorder::events, ElementsAreArray({"A:key(273)", "A:key(273)"}));
}

// Covers two ways for a pressed key to produce nothing: no selected object to receive it, and a
// cancel key whose code is 0.
TEST_F(UICameraKeyTest, KeysWaitForASelectionAndACancelKeySetToZeroNeverTriggers)
{
    m_Camera->mouseInput = false;
    m_Camera->keyboardInput = true;
    ScriptedKeys::down = {273};
    Frame();
    EXPECT_TRUE(KitEventRecorder::events.empty()) << "nothing is selected";
    m_Camera->cancelKeyA = 0;
    // With A selected, silence in the next frame can no longer be due to a missing receiver.
    UICamera::selection = m_A;
    // The scripted query now answers true for key 0. If the poll asked about a cancel key of 0, A
    // would receive key 27, as it does for the second cancel key in the table above.
    ScriptedKeys::down = {0};
    Frame();
    EXPECT_TRUE(KitEventRecorder::events.empty());
}
}
