/*
 * Registers its game object under objectName when enabled and removes it under the same name when
 * disabled. Attach relies on that pairing to rename an object.
 */
#include "Game/Views/Scenes/Views/NamedObject.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"
#include "Platform/Corvane/Exceptions.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace Views
{
void NamedObject::OnEnable()
{
    NamedObjectRegistry::Register(objectName, get_gameObject());
}

void NamedObject::OnDisable()
{
    NamedObjectRegistry::Unregister(objectName, get_gameObject());
}

NamedObject* NamedObject::Attach(KestrumEngine::GameObject* target, corvane::String* name)
{
    if (target == nullptr)
        corvane::Raise(nullptr);
    const bool wasActive = target->get_activeSelf();
    // OnDisable unregisters under the name held at that moment, so the object must be off before
    // the name changes: renamed from A to B, it leaves as A and returns as B. An object that was
    // inactive stays so.
    if (wasActive)
        target->SetActive(false);
    NamedObject* named = target->GetComponent<NamedObject>();
    if (!KestrumEngine::Object::op_Implicit(named))
        named = target->AddComponent<NamedObject>();
    if (named == nullptr)
        corvane::Raise(nullptr);
    named->objectName = name;
    if (wasActive)
        target->SetActive(true);
    return named;
}
}

CORVANE_DEFINE_CLASS(Views::NamedObject, GameAssembly, "", "NamedObject", corvane::kClassPublic,
                     CORVANE_FIELD(objectName, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Attach))
