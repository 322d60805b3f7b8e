/*
 * Once per update, copies the state of the connected controllers into the input manager as
 * joystick axes and keys. UpdateGameControllers clears the any-controller presses, lets
 * ReadController report each controller, then writes the merged presses to the "joystick button B"
 * keys. The helpers below ReadController's level go through SetJoystickAxisValue and
 * ReportAggregatedJoystickButton, and the latter also gathers the merged presses. One
 * ControllerState, reached through GetControllerState, holds these presses, the key codes and the
 * pause flags that ControllerPausedHandler changes between updates.
 */
#include "Classes/GameControllers.h"

#include "Platform/Shell/GameControllerFramework.h"
#include "Runtime/CoreServices/Logging/Assert.h"
#include "Runtime/Settings/Input/InputKeys.h"
#include "Runtime/Settings/Input/InputManager.h"

#include <cstdio>

namespace
{
// The motion entries are the first axis of a group: gravity fills 15 to 17, user acceleration 18
// to 20, rotation rate 21 to 23 and attitude, with four components, 24 to 27.
enum ControllerAxis : int32_t
{
    kAxisLeftX = 0,
    kAxisLeftY = 1,
    kAxisRightX = 2,
    kAxisRightY = 3,
    kAxisGravity = 15,
    kAxisUserAcceleration = 18,
    kAxisRotationRate = 21,
    kAxisAttitude = 24,
};

// Each number serves twice in ReportJoystickButton, as the button in the key name and as an axis
// number: pad up on joystick 1 is "joystick 1 button 4" and axis 4. A new number must stay below
// kAggregatedButtonCount or its key is dropped.
enum ControllerButtonNumber : int32_t
{
    kButtonPause = 0,
    kButtonDpadUp = 4,
    kButtonDpadRight = 5,
    kButtonDpadDown = 6,
    kButtonDpadLeft = 7,
    kButtonLeftShoulder = 8,
    kButtonRightShoulder = 9,
    kButtonLeftTrigger = 10,
    kButtonRightTrigger = 11,
    kButtonY = 12,
    kButtonB = 13,
    kButtonA = 14,
    kButtonX = 15,
};

struct ControllerState
{
    bool initialised = false;
    bool available = false;
    // Changed by ControllerPausedHandler, then read and cleared by ReadController, so a flag lasts
    // until its controller is next read.
    bool pauseFlags[kPausableControllerCount] = {};
    int32_t aggregatedKeys[kAggregatedButtonCount] = {};
    bool aggregatedPressed[kAggregatedButtonCount] = {};
};

ControllerState& GetControllerState()
{
    static ControllerState state;
    return state;
}

// Looks the any-controller names up once, since their key codes are needed on every update.
// ResetGameControllers clears the initialised flag, which makes the next update run this again.
void InitGameControllers(ControllerState& state)
{
    state.initialised = true;
    state.available = shell::GetGameControllerFramework().IsAvailable();
    char name[32];
    for (int32_t button = 0; button < kAggregatedButtonCount; ++button)
    {
        std::snprintf(name, sizeof(name), "joystick button %d", button);
        state.aggregatedKeys[button] = StringToKey(name);
    }
}

void ControllerPausedHandler(shell::GameController& controller)
{
    const int32_t index = shell::GetGameControllerFramework().IndexOf(controller);
    if (index >= 0 && index < kPausableControllerCount)
    {
        // The notification carries no pressed or released state, so the flag is flipped here and
        // consumed by the next ReadController.
        bool& flag = GetControllerState().pauseFlags[index];
        flag = !flag;
    }
}

// The key follows the pressed flag while the axis follows the analogue value, reduced to 0 or 1:
// an input with value 0.3 that is not flagged as pressed gives a released key and an axis of 1.
void ReportJoystickButton(int32_t joystick, int32_t button, const shell::ControllerButton& input)
{
    ReportAggregatedJoystickButton(joystick, button, input.pressed);
    SetJoystickAxisValue(joystick, button, input.value != 0.0f ? 1.0f : 0.0f);
}

void ReportDirectionPadButtons(int32_t joystick, const shell::ControllerDirectionPad& dpad)
{
    ReportJoystickButton(joystick, kButtonDpadUp, dpad.up);
    ReportJoystickButton(joystick, kButtonDpadRight, dpad.right);
    ReportJoystickButton(joystick, kButtonDpadDown, dpad.down);
    ReportJoystickButton(joystick, kButtonDpadLeft, dpad.left);
}

void ReportFaceAndShoulderButtons(int32_t joystick, const shell::GameController& controller)
{
    ReportJoystickButton(joystick, kButtonA, controller.buttonA);
    ReportJoystickButton(joystick, kButtonB, controller.buttonB);
    ReportJoystickButton(joystick, kButtonY, controller.buttonY);
    ReportJoystickButton(joystick, kButtonX, controller.buttonX);
    ReportJoystickButton(joystick, kButtonLeftShoulder, controller.leftShoulder);
    ReportJoystickButton(joystick, kButtonRightShoulder, controller.rightShoulder);
}

void ReportMotionAxes(int32_t joystick, const shell::GameController& controller)
{
    const shell::MotionVector* vectors[] = {&controller.gravity, &controller.userAcceleration,
                                            &controller.rotationRate};
    const int32_t firstAxes[] = {kAxisGravity, kAxisUserAcceleration, kAxisRotationRate};
    for (int32_t i = 0; i < 3; ++i)
    {
        SetJoystickAxisValue(joystick, firstAxes[i], static_cast<float>(vectors[i]->x));
        SetJoystickAxisValue(joystick, firstAxes[i] + 1, static_cast<float>(vectors[i]->y));
        SetJoystickAxisValue(joystick, firstAxes[i] + 2, static_cast<float>(vectors[i]->z));
    }
    // Attitude stays out of the loop because it has a fourth component, w, which goes to axis 27.
    const shell::MotionAttitude& attitude = controller.attitude;
    SetJoystickAxisValue(joystick, kAxisAttitude, static_cast<float>(attitude.x));
    SetJoystickAxisValue(joystick, kAxisAttitude + 1, static_cast<float>(attitude.y));
    SetJoystickAxisValue(joystick, kAxisAttitude + 2, static_cast<float>(attitude.z));
    SetJoystickAxisValue(joystick, kAxisAttitude + 3, static_cast<float>(attitude.w));
}

// An extended profile wins over a standard one, so a controller that has both is reported once.
// Motion and pause are handled whatever the profile.
void ReadController(ControllerState& state, int32_t index, shell::GameController& controller)
{
    // Joystick numbers start at 1: controller 0 reports as "joystick 1 button B". The pause flags
    // keep the index that starts at 0.
    const int32_t joystick = index + 1;
    if (!controller.pausedHandler)
        controller.pausedHandler = &ControllerPausedHandler;
    // Up on a stick or pad reads as a negative axis.
    if (controller.hasExtendedProfile)
    {
        SetJoystickAxisValue(joystick, kAxisLeftX, controller.leftThumbstick.x);
        SetJoystickAxisValue(joystick, kAxisLeftY, -controller.leftThumbstick.y);
        SetJoystickAxisValue(joystick, kAxisRightX, controller.rightThumbstick.x);
        SetJoystickAxisValue(joystick, kAxisRightY, -controller.rightThumbstick.y);
        ReportDirectionPadButtons(joystick, controller.dpad);
        ReportFaceAndShoulderButtons(joystick, controller);
        ReportJoystickButton(joystick, kButtonLeftTrigger, controller.leftTrigger);
        ReportJoystickButton(joystick, kButtonRightTrigger, controller.rightTrigger);
    }
    else if (controller.hasStandardProfile)
    {
        // Without thumbsticks, the pad drives the left stick's axes as well as its own four
        // buttons.
        SetJoystickAxisValue(joystick, kAxisLeftX, controller.dpad.axes.x);
        SetJoystickAxisValue(joystick, kAxisLeftY, -controller.dpad.axes.y);
        ReportDirectionPadButtons(joystick, controller.dpad);
        ReportFaceAndShoulderButtons(joystick, controller);
    }
    if (controller.hasMotion)
        ReportMotionAxes(joystick, controller);
    // A pause press counts as button 0 for one frame.
    const bool paused = index < kPausableControllerCount && state.pauseFlags[index];
    // The index is tested before the flag is read because only controllers 0 to 3 have one; later
    // controllers report button 0 as released. Clearing the flag after the report is what ends the
    // press on the next update.
    ReportAggregatedJoystickButton(joystick, kButtonPause, paused);
    if (index < kPausableControllerCount)
        state.pauseFlags[index] = false;
}
}

void SetJoystickAxisValue(int32_t joystick, int32_t axis, float value)
{
    if (InputManager* input = GetInputManagerIfAny())
        input->SetJoystickAxis(joystick, axis, value);
}

void SetJoystickKeyState(int32_t key, bool held)
{
    // Key 0 counts as no key and is skipped, as are calls made while there is no input manager.
    InputManager* input = GetInputManagerIfAny();
    if (input != nullptr && key != 0)
        input->SetKeyState(key, held);
}

void ReportAggregatedJoystickButton(int32_t joystick, int32_t button, bool pressed)
{
    KS_ASSERT(button >= 0 && button < kAggregatedButtonCount && "buttonNum < BTN_COUNT");
    // This test keeps the array index below in range whatever the assert does, and leaves both
    // keys untouched for a bad number.
    if (button < 0 || button >= kAggregatedButtonCount)
        return;
    char name[40];
    std::snprintf(name, sizeof(name), "joystick %d button %d", joystick, button);
    SetJoystickKeyState(StringToKey(name), pressed);
    // Or-ing keeps a press from one controller when a later one reports the same button as
    // released: pressed on joystick 1 and released on joystick 2 gives pressed.
    GetControllerState().aggregatedPressed[button] |= pressed;
}

void UpdateGameControllers()
{
    ControllerState& state = GetControllerState();
    if (!state.initialised)
        InitGameControllers(state);
    // Must come before the controllers are read, since ReadController only adds presses; without
    // it a button once pressed would stay down.
    for (bool& pressed : state.aggregatedPressed)
        pressed = false;
    if (state.available)
    {
        shell::GameControllerFramework& framework = shell::GetGameControllerFramework();
        for (size_t i = 0; i < framework.GetControllerCount(); ++i)
            ReadController(state, static_cast<int32_t>(i), framework.GetController(i));
    }
    // Runs even when the framework is unavailable, and only after all controllers have reported,
    // so each any-controller key is written once with the merged result.
    for (int32_t button = 0; button < kAggregatedButtonCount; ++button)
        SetJoystickKeyState(state.aggregatedKeys[button], state.aggregatedPressed[button]);
}

void ResetGameControllers()
{
    GetControllerState() = ControllerState();
}
