#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
class Transform;
}
namespace System
{
class Action;
}
class KitScrollView;
class ObjectCallback;

// Sits on the object whose children are a scroll view's items: when a drag of the view ends it
// picks the child that will come to rest nearest the panel's centre, taking the view's remaining
// momentum into account, and springs the view so that child is centred.
class KitCenterOnChild : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitCenterOnChild, KestrumEngine::CorvaneBehaviour)

    KestrumEngine::GameObject* get_centredChild() { return centredChild; }
    void RecenterNow();
    void CentreOn(KestrumEngine::Transform* child);
    void CentreOn(KestrumEngine::Transform* child, KestrumEngine::Vector3 panelCentre);
    // Hooked to the scroll view's and its bars' drag-finished callbacks.
    void HandleDragFinished();

    // Engine messages.
    void Start() { RecenterNow(); }
    void OnEnable();
    void OnDisable();
    void OnValidate();

    float springRate = 8.0f;
    // A swipe this long flips to the neighbouring item; 0 never flips.
    float pageFlipDistance = 0.0f;
    System::Action* onSpringDone = nullptr;
    ObjectCallback* onCentered = nullptr;
    KitScrollView* hostScrollView = nullptr;
    KestrumEngine::GameObject* centredChild = nullptr;

private:
    // Finds the scroll view above and hooks the drag ends; false (and disabled) without one.
    bool FindScrollView();
    KestrumEngine::Vector3 PanelCentre();
    // A long enough swipe from the centred item moves one item along the grid's order.
    KestrumEngine::Transform* PageFlipped(KestrumEngine::Transform* closest, int32_t activeIndex);
};

// Sits on an item: a click centres the scroll view on it, through the centring component above
// when there is one, else by springing the enclosing clipping panel.
class KitCenterOnClick : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitCenterOnClick, KestrumEngine::CorvaneBehaviour)

    // The event camera's click event.
    void OnPointerClick();
};
