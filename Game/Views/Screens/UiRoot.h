#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Camera;
}

// Marks the root canvas of the game's interface: screens place their icons under it and turn
// points of it into screen points through its camera.
class UiRoot : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(UiRoot, KestrumEngine::CorvaneBehaviour)

public:
    // The camera of its canvas; none without a canvas or for one drawn over the screen.
    KestrumEngine::Camera* get_Camera();
};
