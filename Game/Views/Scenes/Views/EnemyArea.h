#pragma once

#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

namespace KestrumEngine
{
class BoxCollider2D;
}

// The area where enemies may appear: random points inside its box. At most one is registered, the
// last one enabled.
class EnemyArea : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(EnemyArea, KestrumEngine::CorvaneBehaviour)

public:
    // The box comes from the same object when it is not set.
    void OnEnable();
    void OnDisable();
    // A random point of the registered area; the zero vector when none is registered.
    static KestrumEngine::Vector3 RandomPoint();
    KestrumEngine::Vector3 GetRandomPoint();

    KestrumEngine::BoxCollider2D* box = nullptr;

    static inline EnemyArea* registered = nullptr;
};
