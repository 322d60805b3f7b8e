#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace Showcase
{
// The pointer messages sample's probe: logs each pointer message its game object receives
// ("PointerMessageProbe: Left clicked"); hovering is logged only when it starts, as the message
// comes every frame.
class PointerMessageProbe : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(PointerMessageProbe, KestrumEngine::CorvaneBehaviour)

    void MouseEntered();
    void MouseHovering();
    void MouseExited();
    void MousePressed();
    void MouseDragged();
    void MouseReleased();
    void MouseClicked();

private:
    void Note(const char* message);

    bool hovering = false;
    bool dragging = false;
};
}
