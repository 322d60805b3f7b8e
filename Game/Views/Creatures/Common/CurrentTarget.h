#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class BoxCollider2D;
}

// Marks the object the heroes aim at: the one enabled last while it stays enabled. Its box
// collider is the area their shots land in.
class CurrentTarget : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(CurrentTarget, KestrumEngine::CorvaneBehaviour)

public:
    void OnEnable();
    void OnDisable();

    // A uniform point of the current target's box (its position, the box offset and the box size
    // scaled by two values in -0.5 .. 0.5); the target's position without a box, the origin
    // without a target.
    static KestrumEngine::Vector3 GetRandomPoint();
    static CurrentTarget* get_Current() { return s_Current; }

    KestrumEngine::BoxCollider2D* box = nullptr;

    static inline CurrentTarget* s_Current = nullptr;
};
