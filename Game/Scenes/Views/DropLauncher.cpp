/*
 * Makes pickups from a prefab, hands each its target, payload and callbacks, and keeps them in one
 * list that the bulk operations walk. Collecting leaves the list as it is, while returning
 * destroys the live objects and empties it.
 */
#include "Game/Scenes/Views/DropLauncher.h"

#include "Game/GameAssembly.h"
#include "Game/Scenes/Views/LootDrop.h"
#include "ScriptAPI/Math/Quaternion.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Rendering/Camera.h"
#include "ScriptAPI/Rendering/Sprite.h"
#include "ScriptAPI/Rendering/SpriteRenderer.h"

using KestrumEngine::Object;

LootDrop* DropLauncher::Launch(LootDrop* prefab, KestrumEngine::Camera*, KestrumEngine::Sprite* sprite,
                               KestrumEngine::Object* target, corvane::Object* payload, LootDropTappedAt* tappedAt,
                               LootDropCollectedCallback* collected, KestrumEngine::Vector3 position)
{
    auto* drop =
        static_cast<LootDrop*>(Object::Instantiate(prefab, position, KestrumEngine::Quaternion::get_identity()));
    drop->target = target;
    drop->payload = payload;
    drop->tappedAt = tappedAt;
    drop->onCollected = collected;
    auto* look = drop->GetComponent<KestrumEngine::SpriteRenderer>();
    // A prefab without a sprite renderer, or a call without a sprite, keeps the prefab's own look.
    if (Object::op_Implicit(look) && sprite != nullptr)
        look->set_sprite(sprite);
    get_Drops()->Add(drop);
    return drop;
}

void DropLauncher::CollectAll()
{
    // A collection callback may launch again: walk a copy.
    for (LootDrop* drop : *get_Drops()->ToArray())
    {
        // Entries can outlive their objects, so each is tested for liveness. One already collected
        // is still listed, but its Collect returns at once.
        if (Object::op_Implicit(drop))
            drop->Collect(false);
    }
}

void DropLauncher::ReturnAll()
{
    for (LootDrop* drop : *get_Drops()->ToArray())
    {
        if (Object::op_Implicit(drop))
            Object::Destroy(drop->get_gameObject());
    }
    // Destroying the objects does not shorten the list, so the dead entries are dropped here.
    get_Drops()->Clear();
}

DropLauncher::DropList* DropLauncher::get_Drops()
{
    if (drops == nullptr)
        drops = DropList::New();
    return drops;
}

CORVANE_DEFINE_CLASS(DropLauncher, GameAssembly, "", "DropLauncher", corvane::kClassPublic,
                     CORVANE_FIELD(drops, corvane::kFieldPrivate), CORVANE_METHOD(Launch), CORVANE_METHOD(CollectAll),
                     CORVANE_METHOD(ReturnAll), CORVANE_METHOD(get_Drops))
