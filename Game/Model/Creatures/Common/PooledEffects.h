#pragma once

#include "ScriptAPI/Math/Vector3.h"

namespace KestrumEngine
{
class GameObject;
}

// Short-lived effects taken from the scene's prefab pools, as code below the pools reaches them:
// the pools' class installs how an effect is spawned at program start. Without it nothing is
// spawned.
class PooledEffects
{
public:
    using Spawner = KestrumEngine::GameObject* (*)(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 point);

    // An instance of the effect at the point, unrotated; null without a prefab or a pool for it.
    static KestrumEngine::GameObject* SpawnAt(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 point);

    static inline Spawner spawner = nullptr;
};
