#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class GameObject;
}

// Re-sends the chosen events of its object, under the same names and with the same arguments, to
// another object; nothing is sent without a target.
class KitForwardEvents : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitForwardEvents, KestrumEngine::CorvaneBehaviour)

    void OnPointerHover(bool hovered);
    void OnPointerPress(bool pressed);
    void OnPointerClick();
    void OnPointerDoubleClick();
    void OnSelectionChange(bool selected);
    void OnDragMove(KestrumEngine::Vector2 delta);
    void OnDropHere(KestrumEngine::GameObject* dropped);
    void OnSubmitted();
    void OnScrollBy(float delta);

    KestrumEngine::GameObject* forwardTarget = nullptr;
    bool forwardHover = false;
    bool forwardPress = false;
    bool forwardClick = false;
    bool forwardDoubleClick = false;
    bool forwardSelect = false;
    bool forwardDrag = false;
    bool forwardDrop = false;
    bool forwardSubmit = false;
    bool forwardScroll = false;

private:
    void Forward(bool wanted, const char* eventName, corvane::Object* argument);
};
