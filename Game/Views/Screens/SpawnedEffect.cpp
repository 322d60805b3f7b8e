/*
 * Clones an effect prefab under a parent and stores the caller's callback on the clone until Done
 * runs. Done invokes the callback before it destroys the object, so the callback can still use the
 * effect.
 */
#include "Game/Views/Screens/SpawnedEffect.h"

#include "Game/Base/GameAssembly.h"
#include "Platform/Corvane/System/Action.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Transform.h"

using KestrumEngine::Object;

SpawnedEffect* SpawnedEffect::Spawn(SpawnedEffect* prefab, KestrumEngine::Transform* parent, System::Action* callback)
{
    if (!Object::op_Implicit(prefab))
        return nullptr;
    auto* copy = static_cast<KestrumEngine::GameObject*>(Object::Instantiate(prefab->get_gameObject()));
    // Passing false keeps the clone's local placement relative to the new parent, not its old
    // world placement.
    copy->get_transform()->SetParent(parent, false);
    copy->get_transform()->set_localScale(KestrumEngine::Vector3(1.0f, 1.0f, 1.0f));
    // The prefab was passed in as this component, so its clone carries one too.
    SpawnedEffect* effect = copy->GetComponent<SpawnedEffect>();
    effect->doneCallback = callback;
    return effect;
}

void SpawnedEffect::Done()
{
    if (doneCallback != nullptr)
    {
        // Cleared first: a callback that ends the effect again does not run twice.
        System::Action* callback = doneCallback;
        doneCallback = nullptr;
        callback->Invoke();
    }
    if (destroyWhenDone)
        Object::Destroy(get_gameObject());
}

CORVANE_DEFINE_CLASS(SpawnedEffect, GameAssembly, "", "SpawnedEffect", corvane::kClassPublic,
                     CORVANE_FIELD(destroyWhenDone, corvane::kFieldPublic),
                     CORVANE_FIELD(doneCallback, corvane::kFieldPrivate), CORVANE_METHOD(Done))
