#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Font;
class Sprite;
}

namespace Showcase
{
// The control factory sample: at start it builds a button, a toggle, a slider, a scrollbar and an
// input field of the library's standard shape under its own rect, one below the other from the
// top, draws them with the scene's sprite and gives their texts the scene's font (the factory
// leaves fonts to its caller).
class ControlFactoryShowcase : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ControlFactoryShowcase, KestrumEngine::CorvaneBehaviour)

    void Start();

    KestrumEngine::Sprite* sprite = nullptr;
    KestrumEngine::Font* font = nullptr;
    // Points between the tops of two controls.
    float pitch = 60.0f;
};
}
