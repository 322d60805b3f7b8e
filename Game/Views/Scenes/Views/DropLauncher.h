#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class LootDrop;
class LootDropCollectedCallback;
class LootDropTappedAt;
class LootSpawner;
namespace KestrumEngine
{
class Camera;
class Sprite;
}

// Launches the battle scene's pickups through the loot spawners under it (one per pickup prefab):
// each pickup is thrown from where it drops onto its spawner's area, lies until it is collected
// and goes back to its spawner's pool. Collects them all at once (as the game, not by tap) or
// recycles them all without collecting.
class DropLauncher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DropLauncher, KestrumEngine::CorvaneBehaviour)

public:
    using DropList = System::Collections::Generic::List<LootDrop*>;

    // One pickup of the prefab's spawner thrown from the position, showing the sprite (or the
    // spawner's own), with its target, payload and callbacks; the camera is the one through which
    // the target is seen, or none for a target in the world. None, with a logged error, when no
    // spawner under the launcher throws that prefab.
    LootDrop* Launch(LootDrop* prefab, KestrumEngine::Camera* camera, KestrumEngine::Sprite* sprite,
                     KestrumEngine::Object* target, corvane::Object* payload, LootDropTappedAt* tappedAt,
                     LootDropCollectedCallback* collected, KestrumEngine::Vector3 position);
    // Every pickup still lying is collected, not by tap.
    void CollectAll();
    // Every pickup goes without being collected.
    void ReturnAll();
    // The pickups out now, of every spawner.
    DropList* get_Drops();

private:
    LootSpawner* SpawnerFor(LootDrop* prefab);
};
