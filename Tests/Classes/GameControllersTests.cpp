// Game controllers as joysticks: axes per profile, button keys per controller and for any
// controller, and the pause press that lasts one frame.

#include "Classes/GameControllers.h"
#include "Platform/Shell/GameControllerFramework.h"
#include "Runtime/Settings/Input/InputKeys.h"
#include "Tests/Classes/ShellInputTestSupport.h"

#include <gtest/gtest.h>

using namespace kestrum::test;

namespace
{
class GameControllersTest : public ShellInputTest
{
protected:
    void SetUp() override
    {
        ShellInputTest::SetUp();
        framework.SetAvailable(true);
    }

    bool Held(const char* key) { return Input().GetKey(StringToKey(key)); }
    bool WentUp(const char* key) { return Input().GetKeyUp(StringToKey(key)); }

    // A frame of the player: what lasted one frame ends, then the controllers are read.
    void Poll()
    {
        Input().InputEndFrame();
        UpdateGameControllers();
    }

    // A reference to the framework's shared object, so controllers connected here are the ones
    // UpdateGameControllers finds.
    shell::GameControllerFramework& framework = shell::GetGameControllerFramework();
};

TEST_F(GameControllersTest, SticksAndPadsBecomeAxesWithUpNegative)
{
    // Joystick numbers follow the order of connection and start at 1: extended is 1, standard 2
    // and motion 3.
    shell::GameController& extended = framework.Connect();
    extended.hasExtendedProfile = true;
    extended.leftThumbstick = {0.5f, 1.0f};
    extended.rightThumbstick = {-0.25f, -0.75f};
    shell::GameController& standard = framework.Connect();
    standard.hasStandardProfile = true;
    standard.dpad.axes = {-1.0f, 1.0f};
    // The standard profile has no sticks, so 0.9 must not appear: axes 0 and 1 come from the pad
    // and axis 2 stays 0.
    standard.leftThumbstick = {0.9f, 0.9f};
    shell::GameController& motion = framework.Connect();
    motion.hasMotion = true;
    motion.gravity = {0.1, 0.2, 0.3};
    motion.rotationRate = {1.0, 2.0, 3.0};
    motion.attitude = {0.0, 0.0, 0.5, 0.5};
    Poll();

    // Up is positive on the controller and negative on the axis, so 1.0 becomes -1.0 and -0.75
    // becomes 0.75; sideways values keep their sign. Gravity starts at axis 15, rotation rate at
    // 21, and attitude ends at 27, with signs unchanged.
    const struct
    {
        int32_t joystick, axis;
        float value;
    } cases[] = {
        {1, 0, 0.5f},  {1, 1, -1.0f}, {1, 2, -0.25f}, {1, 3, 0.75f}, {2, 0, -1.0f}, {2, 1, -1.0f}, {2, 2, 0.0f},
        {3, 15, 0.1f}, {3, 17, 0.3f}, {3, 21, 1.0f},  {3, 23, 3.0f}, {3, 26, 0.5f}, {3, 27, 0.5f}, {3, 0, 0.0f},
    };
    for (const auto& row : cases)
    {
        SCOPED_TRACE(testing::Message() << "joystick " << row.joystick << " axis " << row.axis);
        EXPECT_FLOAT_EQ(Input().GetJoystickAxis(row.joystick, row.axis), row.value);
    }
}

TEST_F(GameControllersTest, AButtonSetsItsControllersKeyAndTheAnyControllerKey)
{
    // The first controller stays idle. It makes the second one joystick 2 and shows that a press
    // does not reach another controller's keys.
    framework.Connect().hasExtendedProfile = true;
    shell::GameController& second = framework.Connect();
    second.hasExtendedProfile = true;
    second.buttonA = {1.0f, true};
    // The key follows the pressed flag, so a trigger pulled halfway is held too.
    second.rightTrigger = {0.5f, true};
    Poll();
    EXPECT_TRUE(Held("joystick 2 button 14"));
    EXPECT_TRUE(Held("joystick button 14"));
    EXPECT_FALSE(Held("joystick 1 button 14"));
    EXPECT_TRUE(Held("joystick 2 button 11"));
    EXPECT_FLOAT_EQ(Input().GetJoystickAxis(2, 14), 1.0f) << "a pressed button's axis reads 1";

    // No other controller holds the button, so the key for any controller goes up together with
    // the controller's own.
    second.buttonA = {0.0f, false};
    Poll();
    EXPECT_TRUE(WentUp("joystick 2 button 14"));
    EXPECT_TRUE(WentUp("joystick button 14"));
    EXPECT_FLOAT_EQ(Input().GetJoystickAxis(2, 14), 0.0f);
}

TEST_F(GameControllersTest, APausePressIsButtonZeroForOneFrame)
{
    for (int i = 0; i < 5; ++i)
        framework.Connect().hasExtendedProfile = true;
    Poll(); // installs the pause handlers
    // GetController counts from 0, so index 2 is joystick 3 and index 4 is joystick 5. The press
    // goes to the handler installed by the poll above and becomes a key only at the next poll.
    framework.GetController(2).PressPause();
    framework.GetController(4).PressPause();
    Poll();
    EXPECT_TRUE(Held("joystick 3 button 0"));
    EXPECT_TRUE(Held("joystick button 0"));
    EXPECT_FALSE(Held("joystick 5 button 0")) << "controllers from the fifth on have no pause flag";
    Poll();
    EXPECT_FALSE(Held("joystick 3 button 0"));
    EXPECT_TRUE(WentUp("joystick button 0"));
}

TEST_F(GameControllersTest, WithoutTheFrameworkNothingIsRead)
{
    framework.SetAvailable(false);
    shell::GameController& controller = framework.Connect();
    controller.hasExtendedProfile = true;
    controller.buttonA = {1.0f, true};
    // The controller is connected and its button is down, yet this poll neither reads it nor gives
    // it a pause handler.
    Poll();
    EXPECT_FALSE(Held("joystick button 14"));
    EXPECT_FALSE(controller.pausedHandler);
}
}
