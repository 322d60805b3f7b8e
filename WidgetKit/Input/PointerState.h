#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector2.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class GameObject;
}

// What releasing a press does.
enum class ClickPolicy : int32_t
{
    // Releasing sends no click.
    NoClick = 0,
    // A record that has never been pressed.
    AlwaysClick = 1,
    // Set at each press; a drag beyond the click tolerance turns it into NoClick.
    ClickIfNotMoved = 2,
};

// The event camera's record of one pointer: a mouse button, a finger or the controller's submit
// keys. The event camera owns every record; handlers read the one being processed.
class PointerState : public corvane::Object
{
    CORVANE_CLASS(PointerState, corvane::Object)

    static PointerState* New(int32_t id, float now);
    // The clock time since the record was made, while its first step is still pending; else 0.
    float get_timeSincePress();
    // Over an object below a UI root other than the fallback target.
    bool get_overWidgets();

    KestrumEngine::Vector2 position{0.0f, 0.0f};
    KestrumEngine::Vector2 frameDelta{0.0f, 0.0f};
    KestrumEngine::Vector2 movedSincePress{0.0f, 0.0f};
    KestrumEngine::Camera* pressCamera = nullptr;
    KestrumEngine::GameObject* previousTarget = nullptr;
    KestrumEngine::GameObject* currentTarget = nullptr;
    KestrumEngine::GameObject* pressTarget = nullptr;
    KestrumEngine::GameObject* dragTarget = nullptr;
    float pressStartTime = 0.0f;
    float lastClickTime = 0.0f;
    ClickPolicy clickPolicy = ClickPolicy::AlwaysClick;
    bool beganPending = true;
    bool pressActive = false;
    bool dragActive = false;
    // The finger id a touch record is kept under.
    int32_t pointerId = 0;
};
