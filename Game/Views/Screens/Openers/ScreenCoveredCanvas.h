#pragma once

#include "Platform/Corvane/Array.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Canvas;
class GameObject;
}

// A heads-up canvas drawn over the scene (an overlay canvas comes after every camera, the screens'
// included) that steps aside while a screen is open, or while one of the camera-drawn panels it
// lies under is active: it is neither drawn over them nor takes the taps meant for them, and it is
// back, with its buttons, once the last of them has closed.
class ScreenCoveredCanvas : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScreenCoveredCanvas, KestrumEngine::CorvaneBehaviour)

public:
    // Takes the canvas of its own game object when none is set.
    void Awake();
    void LateUpdate();

    KestrumEngine::Canvas* canvas = nullptr;
    // Panels of the same scene drawn by a camera over this canvas's place.
    corvane::Array<KestrumEngine::GameObject*>* coveringPanels = nullptr;

private:
    bool IsCovered();
};
