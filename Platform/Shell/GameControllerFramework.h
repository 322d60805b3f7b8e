#pragma once

#include "Platform/Shell/MotionHardware.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <vector>

namespace shell
{
struct ControllerButton
{
    // 0 released to 1 fully pressed.
    float value = 0.0f;
    bool pressed = false;
};

// x and y from -1 to 1, up positive.
struct ControllerAxes
{
    float x = 0.0f;
    float y = 0.0f;
};

struct ControllerDirectionPad
{
    ControllerAxes axes;
    ControllerButton up;
    ControllerButton right;
    ControllerButton down;
    ControllerButton left;
};

// One connected controller and the profiles it offers. The host writes its elements as the
// device reports them; the engine reads them once per frame.
class GameController
{
public:
    bool hasExtendedProfile = false;
    bool hasStandardProfile = false;
    bool hasMotion = false;

    ControllerDirectionPad dpad;
    ControllerAxes leftThumbstick;
    ControllerAxes rightThumbstick;
    ControllerButton buttonA;
    ControllerButton buttonB;
    ControllerButton buttonX;
    ControllerButton buttonY;
    ControllerButton leftShoulder;
    ControllerButton rightShoulder;
    ControllerButton leftTrigger;
    ControllerButton rightTrigger;

    MotionVector gravity;
    MotionVector userAcceleration;
    MotionVector rotationRate;
    MotionAttitude attitude;

    // Called on the main thread when the controller's pause button is pressed.
    std::function<void(GameController&)> pausedHandler;
    void PressPause();
};

// The host's game-controller service: absent until the host finds controller support, then the
// list of connected controllers in connection order.
class GameControllerFramework
{
public:
    bool IsAvailable() const { return m_Available; }
    void SetAvailable(bool available) { m_Available = available; }

    GameController& Connect();
    // Removes the controller; later ones move up one index.
    void Disconnect(const GameController& controller);
    size_t GetControllerCount() const { return m_Controllers.size(); }
    GameController& GetController(size_t index) { return *m_Controllers[index]; }
    // The controller's index, or -1 when it is not connected.
    int32_t IndexOf(const GameController& controller) const;
    void Reset();

private:
    bool m_Available = false;
    std::vector<std::unique_ptr<GameController>> m_Controllers;
};

GameControllerFramework& GetGameControllerFramework();
}
