#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Canvas;
}

// A heads-up canvas drawn over the scene (an overlay canvas comes after every camera, the screens'
// included) that steps aside while a screen is open: it is neither drawn over the screen nor takes
// the taps meant for it, and it is back, with its buttons, once the last screen has closed.
class ScreenCoveredCanvas : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScreenCoveredCanvas, KestrumEngine::CorvaneBehaviour)

public:
    // Takes the canvas of its own game object when none is set.
    void Awake();
    void LateUpdate();

    KestrumEngine::Canvas* canvas = nullptr;
};
