#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class MapCamera;
namespace KestrumEngine
{
class AnimationCurve;
class Transform;
}

// Places a layer from the map camera's offset (parallax): each local axis of the layer is the
// offset along a chosen axis, kept within its range.
class AxisFollower : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(AxisFollower, KestrumEngine::CorvaneBehaviour)

    void Start() { Apply(); }
    void Update();
    void Apply();

    MapCamera* mapCamera = nullptr;
    KestrumEngine::Transform* layer = nullptr;
    KestrumEngine::Vector3 axisX{1.0f, 0.0f, 0.0f};
    KestrumEngine::Vector3 axisY{0.0f, 1.0f, 0.0f};
    KestrumEngine::Vector3 axisZ{0.0f, 0.0f, 1.0f};
    float minX = -10000.0f;
    float maxX = 10000.0f;
    float minY = -10000.0f;
    float maxY = 10000.0f;
    float minZ = -10000.0f;
    float maxZ = 10000.0f;
    KestrumEngine::Vector3 lastOffset{0.0f, 0.0f, 0.0f};
};

// Keeps the map centred on its own object: eases there over its duration after it is enabled, then
// holds it there every frame.
class CameraLock : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CameraLock, KestrumEngine::CorvaneBehaviour)

    void OnEnable();
    void Update();
    void Snap();

    MapCamera* mapCamera = nullptr;
    float duration = 1.0f;
    KestrumEngine::AnimationCurve* ease = nullptr;
    KestrumEngine::Vector3 start{0.0f, 0.0f, 0.0f};
    float elapsed = 0.0f;
};
