#pragma once

#include "ScriptAPI/Math/Rect.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class Animation;
class Camera;
class GameObject;
class Transform;
}
class KitRoot;
class KitWidget;
class SimpleCallback;

// The side or corner an anchor pins its object to.
enum class KitAnchorSide : int32_t
{
    BottomLeft = 0,
    Left = 1,
    TopLeft = 2,
    Top = 3,
    TopRight = 4,
    Right = 5,
    BottomRight = 6,
    Bottom = 7,
    Center = 8,
};

// Places its object at a side or corner of a rectangle: a container widget, a container panel's
// clip area (the whole virtual screen for an unclipped one), the widgets under a container, or a
// camera's pixel rectangle, plus offsets in pixels and in fractions of the rectangle. By default it
// runs once at start and again whenever the screen size changes.
class KitAnchor : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitAnchor, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void OnDestroy();
    void OnScreenResized();
    void Start();
    void Update() { PlaceAnchor(); }
    void PlaceAnchor();

    KestrumEngine::Camera* anchorCamera = nullptr;
    KestrumEngine::GameObject* anchorContainer = nullptr;
    KitAnchorSide anchorSide = KitAnchorSide::Center;
    bool applyOnce = true;
    KestrumEngine::Vector2 fractionOffset{0.0f, 0.0f};
    KestrumEngine::Vector2 pixelShift{0.0f, 0.0f};
    KitWidget* legacyWidgetContainer = nullptr;
    KestrumEngine::Transform* ownTransform = nullptr;
    KestrumEngine::Animation* ownAnimation = nullptr;
    KestrumEngine::Rect referenceRect{0.0f, 0.0f, 0.0f, 0.0f};
    KitRoot* ownRoot = nullptr;
    bool anchorStarted = false;

private:
    SimpleCallback* ResizeHandler();
    SimpleCallback* m_ResizeHandler = nullptr;
};
CORVANE_DECLARE_ENUM(KitAnchorSide)
