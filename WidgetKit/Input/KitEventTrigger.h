#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Core/EventDelegate.h"

namespace KestrumEngine
{
class GameObject;
}

// Runs one callback list, set up in scene data, per event phase on its object. While one
// trigger's list runs, events reaching any trigger are dropped, so a list that changes the
// selection does not re-enter itself.
class KitEventTrigger : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitEventTrigger, KestrumEngine::CorvaneBehaviour)

    // The trigger whose list is running.
    static inline KitEventTrigger* current = nullptr;

    void OnPointerHover(bool hovered);
    void OnPointerPress(bool pressed);
    void OnSelectionChange(bool selected);
    void OnPointerClick();
    void OnPointerDoubleClick();
    void OnDragStart();
    void OnDragEnd();
    void OnDragOver(KestrumEngine::GameObject* dragged);
    void OnDragOut(KestrumEngine::GameObject* dragged);
    void OnDragMove(KestrumEngine::Vector2 delta);

    EventDelegate::List* hoverOverList = EventDelegate::List::New();
    EventDelegate::List* hoverOutList = EventDelegate::List::New();
    EventDelegate::List* pressList = EventDelegate::List::New();
    EventDelegate::List* releaseList = EventDelegate::List::New();
    EventDelegate::List* selectList = EventDelegate::List::New();
    EventDelegate::List* deselectList = EventDelegate::List::New();
    EventDelegate::List* clickList = EventDelegate::List::New();
    EventDelegate::List* doubleClickList = EventDelegate::List::New();
    EventDelegate::List* dragStartList = EventDelegate::List::New();
    EventDelegate::List* dragEndList = EventDelegate::List::New();
    EventDelegate::List* dragOverList = EventDelegate::List::New();
    EventDelegate::List* dragOutList = EventDelegate::List::New();
    EventDelegate::List* dragList = EventDelegate::List::New();

private:
    void RunGuarded(EventDelegate::List* list);
};
