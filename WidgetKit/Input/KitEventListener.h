#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "WidgetKit/Input/UICameraCallbacks.h"

#include <cstdint>

namespace KestrumEngine
{
class GameObject;
}

// Turns the event camera's events on its object into code callbacks, one per event, each called
// with the object and the event's argument. Game code fetches it with Get and adds to a callback.
class KitEventListener : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitEventListener, KestrumEngine::CorvaneBehaviour)

    // The submit event; the event camera does not raise it, a component that submits sends it.
    static constexpr const char* kSubmitEvent = "OnSubmitted";

    // The object's listener, added when it has none.
    static KitEventListener* Get(KestrumEngine::GameObject* object);
    static void AddTo(ObjectCallback*& list, ObjectCallback* callback);
    static void AddTo(ObjectFlagCallback*& list, ObjectFlagCallback* callback);
    static void AddTo(ObjectFloatCallback*& list, ObjectFloatCallback* callback);
    static void AddTo(ObjectVectorCallback*& list, ObjectVectorCallback* callback);
    static void AddTo(ObjectPairCallback*& list, ObjectPairCallback* callback);
    static void AddTo(ObjectKeyCallback*& list, ObjectKeyCallback* callback);
    static void RemoveFrom(ObjectCallback*& list, ObjectCallback* callback);

    // The event camera's events, and the submit event.
    void OnSubmitted();
    void OnPointerClick();
    void OnPointerDoubleClick();
    void OnPointerHover(bool hovered);
    void OnPointerPress(bool pressed);
    void OnSelectionChange(bool selected);
    void OnScrollBy(float delta);
    void OnDragStart();
    void OnDragMove(KestrumEngine::Vector2 delta);
    void OnDragOver(KestrumEngine::GameObject* dragged);
    void OnDragOut(KestrumEngine::GameObject* dragged);
    void OnDragEnd();
    void OnDropHere(KestrumEngine::GameObject* dropped);
    void OnKeyPress(int32_t key);
    void OnTooltipToggle(bool shown);

    // Free for the code that adds callbacks; the listener never reads it.
    corvane::Object* userData = nullptr;
    ObjectCallback* whenSubmitted = nullptr;
    ObjectCallback* whenClicked = nullptr;
    ObjectCallback* whenDoubleClicked = nullptr;
    ObjectFlagCallback* whenHovered = nullptr;
    ObjectFlagCallback* whenPressed = nullptr;
    ObjectFlagCallback* whenSelected = nullptr;
    ObjectFloatCallback* whenScrolled = nullptr;
    ObjectCallback* whenDragBegan = nullptr;
    ObjectVectorCallback* whenDragged = nullptr;
    ObjectCallback* whenDraggedOver = nullptr;
    ObjectCallback* whenDraggedOut = nullptr;
    ObjectCallback* whenDragEnded = nullptr;
    ObjectPairCallback* whenDropped = nullptr;
    ObjectKeyCallback* whenKey = nullptr;
    ObjectFlagCallback* whenTooltip = nullptr;
};
