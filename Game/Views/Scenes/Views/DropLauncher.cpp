/*
 * Routes pickup requests to the child spawner whose prefab matches, and applies collecting,
 * recycling and listing across the child spawners. The launcher keeps no list of its own: spawners
 * are searched for on each call and the pickups out are read from their pools. A launch without a
 * matching spawner is logged and returns null, so callers must check the result.
 */
#include "Game/Views/Scenes/Views/DropLauncher.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Generics/ComponentPool.h"
#include "Game/Views/Scenes/Views/LootDrop.h"
#include "Game/Views/Scenes/Views/LootSpawner.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Logging/Debug.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Sprite.h"

#include <string>

using KestrumEngine::Object;

namespace
{
// A target given as an object, a component or a transform: the transform to fly to.
KestrumEngine::Transform* TransformOf(Object* target)
{
    // Each accepted kind is tried in turn. An unset target, or an object of another kind, gives
    // null, and the pickup is then spawned without a target.
    if (!Object::op_Implicit(target))
        return nullptr;
    if (auto* transform = dynamic_cast<KestrumEngine::Transform*>(target))
        return transform;
    if (auto* object = dynamic_cast<KestrumEngine::GameObject*>(target))
        return object->get_transform();
    if (auto* component = dynamic_cast<KestrumEngine::Component*>(target))
        return component->get_transform();
    return nullptr;
}
}

LootDrop* DropLauncher::Launch(LootDrop* prefab, KestrumEngine::Camera* camera, KestrumEngine::Sprite* sprite,
                               Object* target, corvane::Object* payload, LootDropTappedAt* tappedAt,
                               LootDropCollectedCallback* collected, KestrumEngine::Vector3 position)
{
    LootSpawner* spawner = SpawnerFor(prefab);
    if (spawner == nullptr)
    {
        // The name is read only from a prefab that exists; an unset one is reported as "none",
        // since SpawnerFor finds nothing for it either.
        const std::string name = Object::op_Implicit(prefab) ? prefab->get_name()->ToUtf8() : std::string("none");
        KestrumEngine::Debug::LogError(corvane::String::New(("No loot spawner throws the pickup " + name).c_str()),
                                       this);
        return nullptr;
    }
    LootDrop* drop = spawner->Spawn(sprite, nullptr, payload, TransformOf(target), camera, tappedAt, nullptr,
                                    position.x, position.y, position.z);
    // The collected callback is not among Spawn's arguments here, so it is put on the returned
    // pickup. It is assigned even when null, which leaves no callback from an earlier use of a
    // pooled pickup.
    drop->collectedCallback = collected;
    return drop;
}

void DropLauncher::CollectAll()
{
    for (LootSpawner* spawner : *GetComponentsInChildren<LootSpawner>(true))
        spawner->CollectAll();
}

void DropLauncher::ReturnAll()
{
    for (LootSpawner* spawner : *GetComponentsInChildren<LootSpawner>(true))
        spawner->ReleaseAll();
}

DropLauncher::DropList* DropLauncher::get_Drops()
{
    // The list is a new one, so a caller can go through it while pickups return to their pools and
    // the issued collections change.
    DropList* drops = DropList::New();
    for (LootSpawner* spawner : *GetComponentsInChildren<LootSpawner>(true))
    {
        // A spawner without a pool has nothing issued and is passed over.
        if (spawner->get_Pool() == nullptr)
            continue;
        for (LootDrop* drop : *spawner->get_Pool()->issued)
            drops->Add(drop);
    }
    return drops;
}

LootSpawner* DropLauncher::SpawnerFor(LootDrop* prefab)
{
    if (!Object::op_Implicit(prefab))
        return nullptr;
    for (LootSpawner* spawner : *GetComponentsInChildren<LootSpawner>(true))
    {
        // The first match wins: with two spawners for the same prefab, every launch goes to the
        // one found first.
        if (Object::op_Equality(spawner->dropPrefab, prefab))
            return spawner;
    }
    return nullptr;
}

CORVANE_DEFINE_CLASS(DropLauncher, GameAssembly, "", "DropLauncher", corvane::kClassPublic, CORVANE_METHOD(Launch),
                     CORVANE_METHOD(CollectAll), CORVANE_METHOD(ReturnAll), CORVANE_METHOD(get_Drops))
