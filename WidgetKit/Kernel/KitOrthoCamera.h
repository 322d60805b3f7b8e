#pragma once

#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Camera;
class Transform;
}

// Keeps an orthographic camera's size at half the pixel height of the screen area it covers,
// scaled by its transform, so that one world unit is one screen pixel under it.
class KitOrthoCamera : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(KitOrthoCamera, KestrumEngine::CorvaneBehaviour)

    // Engine messages.
    void Start();
    void Update();

    KestrumEngine::Camera* sizedCamera = nullptr;
    KestrumEngine::Transform* sizedTransform = nullptr;
};
