#pragma once

#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Math/Vector3.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"

class LootDrop;
class LootDropCollectedCallback;
class LootDropTappedAt;
namespace KestrumEngine
{
class Camera;
class Sprite;
}

// Launches the battle scene's pickups and keeps them until they are recycled: collecting them
// all at once (as the game, not by tap) or recycling them all without collecting.
//
// This launcher places each pickup where it is dropped, already lying.
class DropLauncher : public KestrumEngine::CorvaneBehaviour
{
    CORVANE_CLASS(DropLauncher, KestrumEngine::CorvaneBehaviour)

public:
    using DropList = System::Collections::Generic::List<LootDrop*>;

    // One pickup made from the prefab at the position, showing the sprite when it has a sprite
    // renderer, with its target, payload and callbacks. The camera is the one of pickups on the
    // UI layer; these are placed in world space like the others.
    LootDrop* Launch(LootDrop* prefab, KestrumEngine::Camera* camera, KestrumEngine::Sprite* sprite,
                     KestrumEngine::Object* target, corvane::Object* payload, LootDropTappedAt* tappedAt,
                     LootDropCollectedCallback* collected, KestrumEngine::Vector3 position);
    // Every pickup still lying is collected, not by tap.
    void CollectAll();
    // Every pickup goes without being collected.
    void ReturnAll();
    DropList* get_Drops();

    DropList* drops = nullptr;
};
