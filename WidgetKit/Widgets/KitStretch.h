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
class KitPanel;
class KitRoot;
class KitSprite;
class KitWidget;
class SimpleCallback;

// Sizes its object to fill a reference area: a container's widget rectangle, panel clip area or
// widget bounds, or without a container the UI camera's pixel rectangle; horizontally,
// vertically, both, by height, or filling or fitting a design aspect. The size goes to the object's
// sprite, widget or panel, else to its local scale. Each frame, or once and after each screen
// resize when one-shot.
class KitStretch : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitStretch, KestrumEngine::CorvaneBehaviour)

    enum Mode : int32_t
    {
        Off = 0,
        Horizontal = 1,
        Vertical = 2,
        Both = 3,
        BothByHeight = 4,
        FillKeepingRatio = 5,
        FitKeepingRatio = 6,
    };

    // The event camera's screen-resize handler.
    void OnScreenResized();

    // Engine messages; Update is also called directly.
    void Awake();
    void Start();
    void Update();
    void OnDestroy();

    KestrumEngine::Camera* viewCamera = nullptr;
    KestrumEngine::GameObject* frameObject = nullptr;
    int32_t mode = Off;
    bool oneShot = true;
    KestrumEngine::Vector2 sizeFactor{1.0f, 1.0f};
    KestrumEngine::Vector2 designSize{1.0f, 1.0f};
    KestrumEngine::Vector2 inset{0.0f, 0.0f};
    KitWidget* legacyFrameWidget = nullptr;
    KestrumEngine::Transform* ownTransform = nullptr;
    KitWidget* ownWidget = nullptr;
    KitSprite* ownSprite = nullptr;
    KitPanel* ownPanel = nullptr;
    KitRoot* root = nullptr;
    KestrumEngine::Animation* animation = nullptr;
    KestrumEngine::Rect area{0.0f, 0.0f, 0.0f, 0.0f};
    bool started = false;

private:
    bool FindArea(float& adjustment);
    SimpleCallback* ResizeHandler();

    SimpleCallback* m_ResizeHandler = nullptr;
};
