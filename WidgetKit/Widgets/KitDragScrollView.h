#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Transform;
}
class KitScrollView;

// Sits on the items of a scroll view and hands their press, drag and wheel events to it, so that
// dragging an item scrolls the list. The view is found upwards unless one is set by hand; an item
// moved into another list finds that list after its next release.
class KitDragScrollView : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitDragScrollView, KestrumEngine::CorvaneBehaviour)

    void LocateView();

    // Engine messages and the event camera's events.
    void OnEnable();
    void Start();
    void OnPointerPress(bool pressed);
    void OnDragMove(KestrumEngine::Vector2 delta);
    void OnScrollBy(float delta);

    KitScrollView* targetView = nullptr;
    // The field an older serialized form stored the view in.
    KitScrollView* legacyView = nullptr;
    KestrumEngine::Transform* viewTransform = nullptr;
    KitScrollView* knownView = nullptr;
    bool foundAutomatically = false;
    bool started = false;

private:
    bool Forwards();
};
