#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class Transform;
}

// Keeps a second object (a shadow or a marker under a creature) at the projection of its own
// position, turned along the projection when asked. It places again only when its own position or
// the projection changed.
class ProjectionFollower : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ProjectionFollower, KestrumEngine::CorvaneBehaviour)

    // Takes the effective height and offset; whether either differs from the last ones.
    bool UpdateParameters();
    void Place();
    void OnEnable();
    void Update() { Follow(); }
    // The frame's work, for code that moves the object itself.
    void Follow();

    KestrumEngine::Transform* target = nullptr;
    bool alignToDirection = true;
    bool useOwnHeight = false;
    float ownHeight = 20.0f;
    KestrumEngine::Vector3 lastPosition{0.0f, 0.0f, 0.0f};
    float height = 0.0f;
    float lastHeight = 0.0f;
    float offset = 0.0f;
    float lastOffset = 0.0f;
};
