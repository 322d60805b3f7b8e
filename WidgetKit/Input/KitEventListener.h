#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Input/UICameraCallbacks.h"

namespace KestrumEngine
{
class GameObject;
}

// Turns the event camera's press and drag events on its object into callbacks that other
// components add to, each called with the object.
class KitEventListener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitEventListener, KestrumEngine::CorvaneBehaviour)

    // The object's listener, added when it has none.
    static KitEventListener* Get(KestrumEngine::GameObject* object);
    static void AddTo(ObjectFlagCallback*& list, ObjectFlagCallback* callback);
    static void AddTo(ObjectVectorCallback*& list, ObjectVectorCallback* callback);

    // The event camera's events.
    void OnPointerPress(bool pressed);
    void OnDragMove(KestrumEngine::Vector2 delta);

    ObjectFlagCallback* pressHandler = nullptr;
    ObjectVectorCallback* dragHandler = nullptr;

    // Clicks on the object (a press and release the event camera counts as one).
    static void AddTo(ObjectCallback*& list, ObjectCallback* callback);
    static void RemoveFrom(ObjectCallback*& list, ObjectCallback* callback);
    void OnPointerClick();
    ObjectCallback* clickHandler = nullptr;
};
