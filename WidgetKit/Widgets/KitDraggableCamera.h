#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class Camera;
class Transform;
}
class KitRoot;

// How dragged things move once the finger lets go.
enum class KitDragMotion : int32_t
{
    // Movement stops with the finger; bounds are kept at once.
    NoInertia = 0,
    // Movement goes on and slows down; bounds are kept at once.
    Inertia = 1,
    // Movement goes on, and content dragged past its bounds springs back.
    InertiaAndSpring = 2,
};

// Moves its camera when the user drags, with inertia after the release and a spring that keeps
// the visible area inside the widget bounds of a content root.
class KitDraggableCamera : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDraggableCamera, KestrumEngine::CorvaneBehaviour)

    void SetPressed(bool pressed);
    void DragBy(KestrumEngine::Vector2 delta);
    void ScrollBy(float delta);
    // True when the camera had to be moved back inside the bounds.
    bool KeepInBounds(bool immediate);
    KestrumEngine::Vector3 BoundsCorrection();

    // Engine messages.
    void Start();
    void Update();

    KestrumEngine::Transform* boundsRoot = nullptr;
    KestrumEngine::Vector2 dragScale{1.0f, 1.0f};
    float wheelFactor = 0.0f;
    KitDragMotion dragMotion = KitDragMotion::InertiaAndSpring;
    bool skipFirstDrag = true;
    float inertiaAmount = 35.0f;
    KestrumEngine::Camera* ownCamera = nullptr;
    KestrumEngine::Transform* cameraTransform = nullptr;
    bool isPressed = false;
    KestrumEngine::Vector2 inertia{0.0f, 0.0f};
    KestrumEngine::Bounds contentBounds{};
    float wheelScroll = 0.0f;
    KitRoot* cameraRoot = nullptr;
    bool dragBegun = false;

private:
    void StopSpring();
    void MoveLocal(KestrumEngine::Vector2 offset);
};
CORVANE_DECLARE_ENUM(KitDragMotion)
