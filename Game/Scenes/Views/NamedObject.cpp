/*
 * Keeps a component's game object listed in the registry exactly between its enabling and its
 * disabling. Attach names an object by way of those same two events, so the registry is never
 * edited directly here.
 */
#include "Game/Scenes/Views/NamedObject.h"

#include "Game/GameAssembly.h"
#include "Game/Scenes/Views/NamedObjectRegistry.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace Views
{
void NamedObject::OnEnable()
{
    NamedObjectRegistry::Register(this);
}

void NamedObject::OnDisable()
{
    NamedObjectRegistry::Unregister(this);
}

NamedObject* NamedObject::Attach(KestrumEngine::GameObject* object, corvane::String* name)
{
    const bool wasActive = object->get_activeSelf();
    // Deactivating runs OnDisable while the old name is still set, which is the name the registry
    // must look under to remove the entry.
    if (wasActive)
        object->SetActive(false);
    NamedObject* tag = object->GetComponent<NamedObject>();
    if (!KestrumEngine::Object::op_Implicit(tag))
        tag = object->AddComponent<NamedObject>();
    tag->objectName = name;
    if (wasActive)
        object->SetActive(true);
    return tag;
}

}

CORVANE_DEFINE_CLASS(Views::NamedObject, GameAssembly, "", "NamedObject", corvane::kClassPublic,
                     CORVANE_FIELD(objectName, corvane::kFieldPublic), CORVANE_METHOD(OnEnable),
                     CORVANE_METHOD(OnDisable), CORVANE_METHOD(Attach))
