#pragma once

#include "Platform/Shell/TouchInjector.h"

#include <SDL2/SDL_events.h>

#include <cstdint>
#include <vector>

namespace shell
{
// The engine's code of an SDL key: the keys of the ASCII range (Escape, Return, letters, digits,
// punctuation) keep their codes, the arrows, the editing and the modifier keys take the engine's;
// 0 for a key the engine has no code for.
int32_t EngineKeyCode(SDL_Keycode key);

class GameController;
class GameControllerFramework;
class MotionHardware;

// Turns the window's SDL events into the host's input: fingers and the left mouse button become
// touches, game controllers become controller elements, device sensors feed the motion hardware.
// Main thread only, like SDL's event loop.
class SdlInputTranslation
{
public:
    SdlInputTranslation(TouchInjector& touches, GameControllerFramework& controllers, MotionHardware& motion);
    ~SdlInputTranslation();
    SdlInputTranslation(const SdlInputTranslation&) = delete;
    SdlInputTranslation& operator=(const SdlInputTranslation&) = delete;

    // The window's size in points, which finger positions (0 to 1) are scaled to.
    void SetWindowSize(float width, float height);
    // True when the event was input this translation handles.
    bool Translate(const SDL_Event& event);

    // A controller with SDL's instance ID; the handle (null when the device is not opened here)
    // is closed when the controller goes.
    void ConnectController(SDL_JoystickID instance, SDL_GameController* handle);
    // A device sensor with SDL's instance ID and its type (SDL_SENSOR_ACCEL or SDL_SENSOR_GYRO).
    void RegisterSensor(SDL_SensorID instance, SDL_SensorType type);
    // Starts SDL's controller and sensor support (connected controllers then arrive as added
    // devices), opens every accelerometer and gyroscope and marks them available. False, with
    // SDL's reason logged by the caller, when SDL cannot start them.
    bool OpenDevices();

private:
    struct Controller
    {
        SDL_JoystickID instance;
        SDL_GameController* handle;
        GameController* controller;
    };
    struct Sensor
    {
        SDL_SensorID instance;
        SDL_SensorType type;
        SDL_Sensor* handle;
    };

    bool TranslateFinger(const SDL_TouchFingerEvent& finger, int32_t phase);
    bool TranslateMouse(int32_t phase, int32_t x, int32_t y, uint32_t timestamp);
    GameController* FindController(SDL_JoystickID instance);
    void DisconnectController(SDL_JoystickID instance);
    void TranslateSensor(SDL_SensorID instance, const float* data, uint32_t timestamp);
    void UpdateAvailability();

    TouchInjector& m_Touches;
    GameControllerFramework& m_Controllers;
    MotionHardware& m_Motion;
    float m_WindowWidth = 0.0f;
    float m_WindowHeight = 0.0f;
    bool m_MouseDown = false;
    bool m_DevicesOpened = false;
    std::vector<Controller> m_Connected;
    std::vector<Sensor> m_Sensors;
};
}
