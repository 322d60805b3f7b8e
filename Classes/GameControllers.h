#pragma once

#include <cstdint>

// Game controllers as joysticks of the input manager: sticks and pads become axes, buttons become
// the keys "joystick N button B" and, for any controller, "joystick button B".

constexpr int32_t kAggregatedButtonCount = 17;
// The joystick numbers that have a pause flag: controllers 0 to 3.
constexpr int32_t kPausableControllerCount = 4;

// Reads every connected controller into the input manager. Once per frame, after the touches.
void UpdateGameControllers();

// Forwarders to the input manager; nothing happens before it exists.
void SetJoystickAxisValue(int32_t joystick, int32_t axis, float value);
void SetJoystickKeyState(int32_t key, bool held);

// Sets "joystick N button B" and adds the state to this frame's "joystick button B".
void ReportAggregatedJoystickButton(int32_t joystick, int32_t button, bool pressed);

// Forgets the framework lookup, pause flags and key codes (for a fresh host).
void ResetGameControllers();
