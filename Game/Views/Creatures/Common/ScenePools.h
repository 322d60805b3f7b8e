#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "ScriptAPI/Math/Vector3.h"

class PrefabPool;
class PrefabPoolManager;
namespace KestrumEngine
{
class GameObject;
class Object;
}

// The battle's way to its prefab pools: the scene's pool manager, found once and kept while it
// lives, and short-lived effects taken from its pools (code below the pools spawns them through
// PooledEffects).
class ScenePools : public corvane::Object
{
    CORVANE_CLASS(ScenePools, corvane::Object)

public:
    // Null, after an error, when the scene has no pool manager.
    static PrefabPoolManager* get_PoolManager();
    // The prefab's pool; null without a pool manager.
    static PrefabPool* PoolOf(KestrumEngine::Object* prefab);
    // An instance of the effect at the point, unrotated, told its pool's name when it gives itself
    // back; null without a prefab or a pool manager.
    static KestrumEngine::GameObject* SpawnAt(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 point);

    static inline PrefabPoolManager* poolManager = nullptr;

    static constexpr char kNoPoolManagerError[] =
        "The scene has no prefab pool manager: no enemy body or effect is shown";
};
