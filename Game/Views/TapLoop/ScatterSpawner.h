#pragma once

#include "Game/Base/Generics/ComponentPool.h"
#include "ScriptAPI/Math/Vector2.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class KitTweenPosition;

// Flies pooled effects from a given point to random points of its area: the box collider's
// rectangle when it has one, else its own origin.
class ScatterSpawner : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(ScatterSpawner, KestrumEngine::CorvaneBehaviour)

    void Awake();
    void Spawn(float x, float y, float z);

    KitTweenPosition* prefab = nullptr;
    KestrumEngine::Vector2 areaSize{0.0f, 0.0f};
    KestrumEngine::Vector2 areaOffset{0.0f, 0.0f};
    ComponentPool<KitTweenPosition>* pool = nullptr;

    static constexpr int32_t kPooledCount = 10;
};

// Gives one flown effect back to its spawner's pool when its tween finishes.
class ScatterReturn : public corvane::Object
{
    CORVANE_CLASS(ScatterReturn, corvane::Object)

    void Run();

    ComponentPool<KitTweenPosition>* pool = nullptr;
    KitTweenPosition* instance = nullptr;
};
