#pragma once

#include "ScriptAPI/Math/Bounds.h"
#include "ScriptAPI/Math/Plane.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Widgets/KitDraggableCamera.h"

#include <cstdint>

namespace KestrumEngine
{
class Transform;
}
class KitPanel;
class KitRect;

// Moves a target with the finger in the plane of the UI: a diagonal drag is scaled per local
// axis, the release leaves it coasting on inertia, a panel's clip area can hold it inside
// (springing back or never leaving), and the scroll wheel pushes it.
class KitDragObject : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDragObject, KestrumEngine::CorvaneBehaviour)

    static constexpr float kStillInertia = 0.0001f;

    KestrumEngine::Vector3 get_axisScale() { return axisScale; }
    void set_axisScale(KestrumEngine::Vector3 value) { axisScale = value; }

    void OnEnable();
    void OnDisable() { dragBegun = false; }
    void OnPointerPress(bool pressed);
    void OnDragMove(KestrumEngine::Vector2 delta);
    void OnScrollBy(float delta);
    void LateUpdate();

    void FindLimitPanel();
    void MeasureContent();
    void StopMotion();
    void StopSpring();
    void MoveBy(KestrumEngine::Vector3 delta);

    KestrumEngine::Transform* moveTarget = nullptr;
    KitPanel* limitPanel = nullptr;
    KestrumEngine::Vector3 wheelMotion{0.0f, 0.0f, 0.0f};
    bool keepInsidePanel = false;
    KitRect* contentArea = nullptr;
    KitDragMotion dragMotion = KitDragMotion::InertiaAndSpring;
    float inertiaAmount = 35.0f;
    KestrumEngine::Vector3 axisScale{1.0f, 1.0f, 0.0f};
    float legacyWheelFactor = 0.0f;
    KestrumEngine::Plane dragPlane{};
    KestrumEngine::Vector3 targetPosition{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 lastHit{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 inertia{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 wheelScroll{0.0f, 0.0f, 0.0f};
    KestrumEngine::Bounds contentBounds{};
    int32_t touchId = 0;
    bool dragBegun = false;
    bool isPressed = false;

private:
    bool CanHandle();
};

class KitWidget;

// A handle that resizes a widget by dragging one of its corners or edges, within size limits.
// Every drag recomputes the size from where the drag began, so errors never add up.
class KitDragResize : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDragResize, KestrumEngine::CorvaneBehaviour)

    void OnDragStart();
    void OnDragMove(KestrumEngine::Vector2 delta);
    void OnDragEnd() { isResizing = false; }

    KitWidget* resizeTarget = nullptr;
    int32_t grabCorner = 8;
    int32_t smallestWidth = 100;
    int32_t smallestHeight = 100;
    int32_t largestWidth = 100000;
    int32_t largestHeight = 100000;
    KestrumEngine::Plane grabPlane{};
    KestrumEngine::Vector3 grabPoint{0.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 startLocalPosition{0.0f, 0.0f, 0.0f};
    int32_t startWidth = 0;
    int32_t startHeight = 0;
    bool isResizing = false;
};
