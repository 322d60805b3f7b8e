#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Camera;
class Transform;
}

// Confines its camera's viewport to the screen rectangle between two markers as another camera
// sees them, and scales its orthographic size with the rectangle's height so the content keeps
// its on-screen scale.
class KitViewportCamera : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitViewportCamera, KestrumEngine::CorvaneBehaviour)

    // Engine messages.
    void Start();
    void LateUpdate();

    KestrumEngine::Camera* referenceCamera = nullptr;
    KestrumEngine::Transform* topLeftMarker = nullptr;
    KestrumEngine::Transform* bottomRightMarker = nullptr;
    float fullHeightSize = 1.0f;
    KestrumEngine::Camera* ownCamera = nullptr;
};
