/*
 * Routes each SDL event by its type to the touch injector, to a connected controller's state or to
 * the motion hardware, and maps SDL key codes to the engine's in a separate function. Controller
 * and sensor events find their target by SDL's instance ID, so they change nothing until
 * ConnectController, or OpenDevices or RegisterSensor, has added that ID. The window size has to
 * be set before fingers arrive, because their positions are fractions of it. The destructor undoes
 * the rest in order: controllers, sensors, then SDL's subsystems.
 */
#include "Platform/Shell/SdlInputTranslation.h"

#include "Platform/Shell/GameControllerFramework.h"
#include "Platform/Shell/MotionHardware.h"

#include <SDL2/SDL.h>
#include <SDL2/SDL_gamecontroller.h>
#include <SDL2/SDL_sensor.h>

#include <algorithm>
#include <limits>

namespace shell
{
int32_t EngineKeyCode(SDL_Keycode key)
{
    // SDL sets a high bit in the codes of keys that have no character, so those fall through to
    // the ranges below; Delete is 127 and passes here.
    if (key > 0 && key < 128)
        return key;
    // SDL puts keypad 0 after keypad 9 while the engine puts it before 1, so the switch handles 0
    // on its own. Keypad 5 gives 257 + 4 = 261.
    if (key >= SDLK_KP_1 && key <= SDLK_KP_9)
        return 257 + (key - SDLK_KP_1);
    if (key >= SDLK_F1 && key <= SDLK_F12)
        return 282 + (key - SDLK_F1);
    // SDL's codes for F13 to F15 do not follow F12's, so they need a range of their own, although
    // the engine's run on: F12 is 293 and F13 is 294.
    if (key >= SDLK_F13 && key <= SDLK_F15)
        return 294 + (key - SDLK_F13);
    switch (key)
    {
    case SDLK_KP_0: return 256;
    case SDLK_KP_PERIOD: return 266;
    case SDLK_KP_DIVIDE: return 267;
    case SDLK_KP_MULTIPLY: return 268;
    case SDLK_KP_MINUS: return 269;
    case SDLK_KP_PLUS: return 270;
    case SDLK_KP_ENTER: return 271;
    case SDLK_KP_EQUALS: return 272;
    case SDLK_UP: return 273;
    case SDLK_DOWN: return 274;
    case SDLK_RIGHT: return 275;
    case SDLK_LEFT: return 276;
    case SDLK_INSERT: return 277;
    case SDLK_HOME: return 278;
    case SDLK_END: return 279;
    case SDLK_PAGEUP: return 280;
    case SDLK_PAGEDOWN: return 281;
    case SDLK_NUMLOCKCLEAR: return 300;
    case SDLK_CAPSLOCK: return 301;
    case SDLK_SCROLLLOCK: return 302;
    // In each pair of modifiers the right key has the lower code, so the left one is not a simple
    // offset from SDL's order.
    case SDLK_RSHIFT: return 303;
    case SDLK_LSHIFT: return 304;
    case SDLK_RCTRL: return 305;
    case SDLK_LCTRL: return 306;
    case SDLK_RALT: return 307;
    case SDLK_LALT: return 308;
    default: return 0;
    }
}

namespace
{
// The mouse is one more finger, with a key no touch device uses.
constexpr int64_t kMouseFinger = std::numeric_limits<int64_t>::min();
// A trigger counts as pressed past this much of its travel.
constexpr float kTriggerPressedThreshold = 0.1f;

double Seconds(uint32_t milliseconds)
{
    // The floating divisor keeps the fraction: 1500 ms gives 1.5, not 1.
    return milliseconds / 1000.0;
}

float AxisValue(int16_t value)
{
    // The negative side reaches -32768, which divides to slightly less than -1; the clamp keeps
    // the result within -1 to 1.
    return std::clamp(value / 32767.0f, -1.0f, 1.0f);
}

// Points into the controller itself, so the caller writes its state directly. Null for a button
// without an element here, such as Back or a stick click; Translate deals with Start before
// calling this.
ControllerButton* ButtonFor(GameController& controller, uint8_t button)
{
    switch (button)
    {
    case SDL_CONTROLLER_BUTTON_A: return &controller.buttonA;
    case SDL_CONTROLLER_BUTTON_B: return &controller.buttonB;
    case SDL_CONTROLLER_BUTTON_X: return &controller.buttonX;
    case SDL_CONTROLLER_BUTTON_Y: return &controller.buttonY;
    case SDL_CONTROLLER_BUTTON_LEFTSHOULDER: return &controller.leftShoulder;
    case SDL_CONTROLLER_BUTTON_RIGHTSHOULDER: return &controller.rightShoulder;
    case SDL_CONTROLLER_BUTTON_DPAD_UP: return &controller.dpad.up;
    case SDL_CONTROLLER_BUTTON_DPAD_DOWN: return &controller.dpad.down;
    case SDL_CONTROLLER_BUTTON_DPAD_LEFT: return &controller.dpad.left;
    case SDL_CONTROLLER_BUTTON_DPAD_RIGHT: return &controller.dpad.right;
    default: return nullptr;
    }
}

// Buttons pass a threshold of 1 and triggers a small one: a trigger at 3000 of 32767 has the value
// 0.092 and is not pressed, at 3300 it has 0.101 and is. The test against 0 keeps a released
// button unpressed even with a threshold of 0.
void SetButton(ControllerButton& button, float value, float pressedFrom)
{
    button.value = value;
    button.pressed = value >= pressedFrom && value > 0.0f;
}

// The pad's axes follow its four buttons, up positive.
void UpdateDirectionPadAxes(ControllerDirectionPad& dpad)
{
    // Opposite buttons held together cancel out: right 1 and left 1 give 0.
    dpad.axes.x = dpad.right.value - dpad.left.value;
    dpad.axes.y = dpad.up.value - dpad.down.value;
}

// SDL measures acceleration in m/s² with gravity pointing up the device; the host's sensors
// report g with gravity pointing down.
MotionVector AccelerationInG(const float* data)
{
    // A device standing upright at rest reads about (0, 9.81, 0) in SDL and becomes (0, -1, 0).
    return MotionVector{-data[0] / SDL_STANDARD_GRAVITY, -data[1] / SDL_STANDARD_GRAVITY,
                        -data[2] / SDL_STANDARD_GRAVITY};
}
}

// The three objects are kept by reference and must outlive this one, whose destructor still
// disconnects controllers.
SdlInputTranslation::SdlInputTranslation(TouchInjector& touches, GameControllerFramework& controllers,
                                         MotionHardware& motion)
    : m_Touches(touches),
      m_Controllers(controllers),
      m_Motion(motion)
{
    m_Controllers.SetAvailable(true);
}

SdlInputTranslation::~SdlInputTranslation()
{
    // Each call erases the entry it finds, which ends the loop. The ID is passed by value, so it
    // outlives the erased entry.
    while (!m_Connected.empty())
        DisconnectController(m_Connected.back().instance);
    for (const Sensor& sensor : m_Sensors)
    {
        // Sensors added through RegisterSensor have no handle to close.
        if (sensor.handle != nullptr)
            SDL_SensorClose(sensor.handle);
    }
    // Balances the one successful start in OpenDevices, and comes last because the handles above
    // belong to these subsystems.
    if (m_DevicesOpened)
        SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR);
}

// Affects fingers only; mouse positions already arrive in window coordinates.
void SdlInputTranslation::SetWindowSize(float width, float height)
{
    m_WindowWidth = width;
    m_WindowHeight = height;
}

bool SdlInputTranslation::Translate(const SDL_Event& event)
{
    switch (event.type)
    {
    case SDL_FINGERDOWN: return TranslateFinger(event.tfinger, kTouchPhaseBegan);
    case SDL_FINGERMOTION: return TranslateFinger(event.tfinger, kTouchPhaseMoved);
    case SDL_FINGERUP: return TranslateFinger(event.tfinger, kTouchPhaseEnded);
    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP:
        // Touches already arrive as fingers; SDL's mouse copies of them are skipped.
        if (event.button.which == SDL_TOUCH_MOUSEID || event.button.button != SDL_BUTTON_LEFT)
            return false;
        return TranslateMouse(event.type == SDL_MOUSEBUTTONDOWN ? kTouchPhaseBegan : kTouchPhaseEnded, event.button.x,
                              event.button.y, event.button.timestamp);
    case SDL_MOUSEMOTION:
        // The mouse is a touch only while its left button is down, so plain hovering is refused.
        if (event.motion.which == SDL_TOUCH_MOUSEID || !m_MouseDown)
            return false;
        return TranslateMouse(kTouchPhaseMoved, event.motion.x, event.motion.y, event.motion.timestamp);
    case SDL_CONTROLLERDEVICEADDED:
    {
        // In this event the number is a device index, while later events, removal included, carry
        // the instance ID. The ID is therefore read from the opened device.
        SDL_GameController* handle = SDL_GameControllerOpen(event.cdevice.which);
        if (handle == nullptr)
            return false;
        ConnectController(SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(handle)), handle);
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED: DisconnectController(event.cdevice.which); return true;
    case SDL_CONTROLLERBUTTONDOWN:
    case SDL_CONTROLLERBUTTONUP:
    {
        GameController* controller = FindController(event.cbutton.which);
        if (controller == nullptr)
            return false;
        const bool down = event.type == SDL_CONTROLLERBUTTONDOWN;
        // Start has no element of its own: its press becomes a pause and its release does nothing,
        // yet both count as handled.
        if (event.cbutton.button == SDL_CONTROLLER_BUTTON_START)
        {
            if (down)
                controller->PressPause();
            return true;
        }
        ControllerButton* button = ButtonFor(*controller, event.cbutton.button);
        if (button == nullptr)
            return false;
        SetButton(*button, down ? 1.0f : 0.0f, 1.0f);
        // Recomputed after any button, so the pad's axes cannot lag behind its four buttons.
        UpdateDirectionPadAxes(controller->dpad);
        return true;
    }
    case SDL_CONTROLLERAXISMOTION:
    {
        GameController* controller = FindController(event.caxis.which);
        if (controller == nullptr)
            return false;
        const float value = AxisValue(event.caxis.value);
        switch (event.caxis.axis)
        {
        // SDL's sticks grow downwards; the controller's grow upwards.
        case SDL_CONTROLLER_AXIS_LEFTX: controller->leftThumbstick.x = value; break;
        // A stick pushed fully up reads -32768, which is clamped to -1 and negated to 1.
        case SDL_CONTROLLER_AXIS_LEFTY: controller->leftThumbstick.y = -value; break;
        case SDL_CONTROLLER_AXIS_RIGHTX: controller->rightThumbstick.x = value; break;
        case SDL_CONTROLLER_AXIS_RIGHTY: controller->rightThumbstick.y = -value; break;
        case SDL_CONTROLLER_AXIS_TRIGGERLEFT:
            SetButton(controller->leftTrigger, value, kTriggerPressedThreshold);
            break;
        case SDL_CONTROLLER_AXIS_TRIGGERRIGHT:
            SetButton(controller->rightTrigger, value, kTriggerPressedThreshold);
            break;
        default: return false;
        }
        return true;
    }
    case SDL_CONTROLLERSENSORUPDATE:
    {
        GameController* controller = FindController(event.csensor.which);
        if (controller == nullptr)
            return false;
        // Set by the arrival of a sample, not at connection, so a controller that sends none is
        // not marked here.
        controller->hasMotion = true;
        if (event.csensor.sensor == SDL_SENSOR_GYRO)
            controller->rotationRate =
                MotionVector{event.csensor.data[0], event.csensor.data[1], event.csensor.data[2]};
        else if (event.csensor.sensor == SDL_SENSOR_ACCEL)
            controller->gravity = AccelerationInG(event.csensor.data);
        return true;
    }
    // Counts as handled even when the sensor's ID is not registered.
    case SDL_SENSORUPDATE: TranslateSensor(event.sensor.which, event.sensor.data, event.sensor.timestamp); return true;
    default: return false;
    }
}

// The device number goes into the upper half of the key: finger 3 on device 1 gets 0x100000003, on
// device 2 0x200000003. An x of 0.5 in a window 800 wide lands at 400. The result is Inject's, so
// it is false when a view took the touch.
bool SdlInputTranslation::TranslateFinger(const SDL_TouchFingerEvent& finger, int32_t phase)
{
    // Distinct touch devices may reuse finger numbers.
    const int64_t key = finger.fingerId ^ (static_cast<int64_t>(finger.touchId) << 32);
    return m_Touches.Inject(FingerEvent{key, phase, finger.x * m_WindowWidth, finger.y * m_WindowHeight},
                            Seconds(finger.timestamp));
}

bool SdlInputTranslation::TranslateMouse(int32_t phase, int32_t x, int32_t y, uint32_t timestamp)
{
    // Recorded before injecting and whatever Inject returns, so the flag follows the button even
    // when a view takes the touch as its own.
    m_MouseDown = phase != kTouchPhaseEnded;
    return m_Touches.Inject(FingerEvent{kMouseFinger, phase, static_cast<float>(x), static_cast<float>(y)},
                            Seconds(timestamp));
}

void SdlInputTranslation::ConnectController(SDL_JoystickID instance, SDL_GameController* handle)
{
    // Keeps one entry per ID. SDL counts the openings of a device, so closing the earlier handle
    // leaves a newly opened one usable.
    DisconnectController(instance);
    // The entry below keeps this object's address, which must stay valid until Disconnect.
    GameController& controller = m_Controllers.Connect();
    // SDL maps every controller onto the full layout: two sticks, pad, shoulders and triggers.
    controller.hasExtendedProfile = true;
    m_Connected.push_back(Controller{instance, handle, &controller});
}

GameController* SdlInputTranslation::FindController(SDL_JoystickID instance)
{
    for (const Controller& connected : m_Connected)
    {
        if (connected.instance == instance)
            return connected.controller;
    }
    return nullptr;
}

// An unknown ID does nothing, which ConnectController relies on for a first connection.
void SdlInputTranslation::DisconnectController(SDL_JoystickID instance)
{
    auto found = std::find_if(m_Connected.begin(), m_Connected.end(),
                              [&](const Controller& connected) { return connected.instance == instance; });
    if (found == m_Connected.end())
        return;
    m_Controllers.Disconnect(*found->controller);
    if (found->handle != nullptr)
        SDL_GameControllerClose(found->handle);
    // Erased last, since the steps above still read the entry.
    m_Connected.erase(found);
}

void SdlInputTranslation::RegisterSensor(SDL_SensorID instance, SDL_SensorType type)
{
    m_Sensors.push_back(Sensor{instance, type, nullptr});
    UpdateAvailability();
}

bool SdlInputTranslation::OpenDevices()
{
    // A second call must not open the sensors again or start the subsystems twice, as the
    // destructor stops them once.
    if (m_DevicesOpened)
        return true;
    if (SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER | SDL_INIT_SENSOR) != 0)
        return false;
    m_DevicesOpened = true;
    for (int i = 0; i < SDL_NumSensors(); ++i)
    {
        const SDL_SensorType type = SDL_SensorGetDeviceType(i);
        if (type != SDL_SENSOR_ACCEL && type != SDL_SENSOR_GYRO)
            continue;
        // The loop index only serves to open the device; events name it by instance ID. A sensor
        // that fails to open is left out and so does not count as available.
        if (SDL_Sensor* handle = SDL_SensorOpen(i))
            m_Sensors.push_back(Sensor{SDL_SensorGetInstanceID(handle), type, handle});
    }
    UpdateAvailability();
    return true;
}

void SdlInputTranslation::UpdateAvailability()
{
    // Worked out from the whole list each time, so one sensor of a type is enough and the order of
    // registration does not matter.
    const auto has = [&](SDL_SensorType type) {
        return std::any_of(m_Sensors.begin(), m_Sensors.end(),
                           [&](const Sensor& sensor) { return sensor.type == type; });
    };
    // SDL gives raw sensors only, no fused device motion.
    m_Motion.SetAvailable(has(SDL_SENSOR_ACCEL), has(SDL_SENSOR_GYRO), false);
}

void SdlInputTranslation::TranslateSensor(SDL_SensorID instance, const float* data, uint32_t timestamp)
{
    for (const Sensor& sensor : m_Sensors)
    {
        if (sensor.instance != instance)
            continue;
        // Acceleration is converted and delivered with its time, while the gyroscope's rate is
        // passed unconverted and without one.
        if (sensor.type == SDL_SENSOR_ACCEL)
        {
            const MotionVector g = AccelerationInG(data);
            m_Motion.DeliverAccelerometerSample(g.x, g.y, g.z, Seconds(timestamp));
        }
        else if (sensor.type == SDL_SENSOR_GYRO)
            m_Motion.SetGyroRotationRate(MotionVector{data[0], data[1], data[2]});
        return;
    }
}
}
