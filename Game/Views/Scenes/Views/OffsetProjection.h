#pragma once

#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Camera;
class Transform;
}

// Moves a perspective camera's view off centre without moving the camera: the frustum is shifted
// by an offset measured on the near plane, or stretched downward with its top edge kept (keepTop).
// On a wide game view a second offset may apply. The projection is set again only when the offset
// or the camera's field of view changed.
class OffsetProjection : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(OffsetProjection, KestrumEngine::CorvaneBehaviour)

public:
    void Awake();
    void Update();
    // Forgets what was applied and gives the camera its default projection back.
    void OnDisable();
    // The camera's default projection with its frustum moved by the offset (left and down for
    // positive values) on the near plane; keepTop grows it downward by oy and keeps its aspect.
    static void SetOffsetProjection(KestrumEngine::Camera* camera, bool keepTop, KestrumEngine::Vector2 offset);

    KestrumEngine::Camera* targetCamera = nullptr;
    KestrumEngine::Vector2 offset{};
    bool keepTop = false;
    bool useWideOffset = false;
    KestrumEngine::Vector2 wideOffset{};
    KestrumEngine::Vector2 appliedOffset{};
    float appliedFieldOfView = 0.0f;

private:
    void ResetState();
};

// Moves its object by a scaled copy of another object's local movement since the start, for
// parallax layers.
class ParallaxFollow : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ParallaxFollow, KestrumEngine::CorvaneBehaviour)

public:
    void Start();
    void LateUpdate();

    KestrumEngine::Vector3 factor{1.0f, 1.0f, 1.0f};
    KestrumEngine::Transform* followed = nullptr;
    KestrumEngine::Vector3 startLocal{};
    KestrumEngine::Vector3 followedStartLocal{};
};
