/*
 * Finds the pool that belongs to a prefab and takes effects from it. SpawnAt asks PoolOf, which
 * asks get_PoolManager, and a missing manager travels back up as null, so callers must be ready to
 * get no effect. The manager is kept in a static field shared by all calls.
 */
#include "Game/Views/Creatures/Common/ScenePools.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Creatures/Common/PooledEffects.h"
#include "Game/Views/Presentation/PrefabPool.h"
#include "Game/Views/Presentation/ReturnToPoolAfterDelay.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"

using EngineObject = KestrumEngine::Object;

namespace
{
// Code below the pools spawns its effects through PooledEffects from the program's start (the
// layers are linked whole).
[[maybe_unused]] const bool s_EffectSpawnerInstalled = (PooledEffects::spawner = &ScenePools::SpawnAt, true);
}

PrefabPoolManager* ScenePools::get_PoolManager()
{
    // The static pointer can outlast the scene object it points to, so the engine's own test
    // decides whether a new search is needed.
    if (!EngineObject::op_Implicit(poolManager))
        poolManager = EngineObject::FindObjectOfType<PrefabPoolManager>();
    // A failed search is not remembered: each later call searches again and logs the error again.
    if (!EngineObject::op_Implicit(poolManager))
    {
        KestrumEngine::Debug::LogError(corvane::String::New(kNoPoolManagerError));
        return nullptr;
    }
    return poolManager;
}

PrefabPool* ScenePools::PoolOf(EngineObject* prefab)
{
    PrefabPoolManager* manager = get_PoolManager();
    return manager != nullptr ? manager->GetPool(prefab) : nullptr;
}

KestrumEngine::GameObject* ScenePools::SpawnAt(KestrumEngine::GameObject* prefab, KestrumEngine::Vector3 point)
{
    // A missing prefab returns quietly, before the pool manager is looked for and could log its
    // error.
    if (!EngineObject::op_Implicit(prefab))
        return nullptr;
    PrefabPool* pool = PoolOf(prefab);
    if (pool == nullptr)
        return nullptr;
    auto* effect = KestrumEngine::StrictCast<KestrumEngine::GameObject>(pool->Take());
    // An instance from the pool may still stand as its last use left it, so position and rotation
    // are both set on every take.
    effect->get_transform()->set_position(point);
    effect->get_transform()->set_rotation(KestrumEngine::Quaternion::get_identity());
    // An effect that gives itself back learns where to.
    if (auto* giveBack = effect->GetComponent<ReturnToPoolAfterDelay>(); EngineObject::op_Implicit(giveBack))
        giveBack->PoolName = pool->poolName;
    return effect;
}

CORVANE_DEFINE_CLASS(ScenePools, GameAssembly, "", "ScenePools", corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(poolManager, corvane::kFieldPrivate), CORVANE_METHOD(get_PoolManager),
                     CORVANE_METHOD(PoolOf), CORVANE_METHOD(SpawnAt))
