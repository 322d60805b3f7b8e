#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitDraggableCamera;

// Sits on a widget with a collider and hands its press, drag and wheel events to a draggable
// camera, found upwards unless one is set.
class KitDragCamera : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDragCamera, KestrumEngine::CorvaneBehaviour)

    // Engine messages and the event camera's events.
    void Awake();
    void OnPointerPress(bool pressed);
    void OnDragMove(KestrumEngine::Vector2 delta);
    void OnScrollBy(float delta);

    KitDraggableCamera* targetCamera = nullptr;

private:
    bool Forwards();
};
