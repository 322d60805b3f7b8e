#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

#include <string>
#include <vector>

namespace KestrumEngine
{
class GameObject;
}

namespace kit_input_tests
{
// Notes every event of the event camera its object receives, as "object:event(argument)", in one
// list shared by all recorders, so a test sees the order across objects.
class KitEventRecorder : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitEventRecorder, KestrumEngine::CorvaneBehaviour)

    void OnPointerPress(bool pressed) { Note("press", pressed ? "true" : "false"); }
    void OnPointerClick() { Note("click", ""); }
    void OnPointerDoubleClick() { Note("double", ""); }
    void OnPointerHover(bool over) { Note("hover", over ? "true" : "false"); }
    void OnSelectionChange(bool selected) { Note("select", selected ? "true" : "false"); }
    void OnDragStart() { Note("dragstart", ""); }
    void OnDragMove(KestrumEngine::Vector2 delta);
    void OnDragOver(KestrumEngine::GameObject* dragged);
    void OnDragOut(KestrumEngine::GameObject* dragged);
    void OnDragEnd() { Note("dragend", ""); }
    void OnDropHere(KestrumEngine::GameObject* dragged);
    void OnTooltipToggle(bool shown) { Note("tooltip", shown ? "true" : "false"); }
    void OnKeyPress(int32_t key) { Note("key", std::to_string(key)); }
    // A click handler that tests may make throw.
    void OnClickListener(KestrumEngine::GameObject* clicked);
    void OnSelectionListener(KestrumEngine::GameObject* object, bool selected);
    // Sends itself the same event again, counting how deep the deliveries went.
    void OnNest();
    // A handler that fails.
    void OnFail();

    static inline std::vector<std::string> events;
    static inline bool throwOnListener = false;
    static inline int nestedDeliveries = 0;

private:
    void Note(const char* event, const std::string& argument);
};
}
