/*
 * Keeps a list of game objects for each name and answers lookups from the front of it. Components
 * enter and leave through Register and Unregister, which both read the component's current name. A
 * name must therefore not change while its component is listed; EnsureNamed does the renaming
 * around a deactivation for that reason.
 */
#include "Game/Scenes/Views/NamedObjectRegistry.h"

#include "Game/GameAssembly.h"
#include "Game/Scenes/Views/NamedObject.h"
#include "Game/Services/GameLog.h"
#include "Platform/Corvane/Exceptions.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Transform.h"

namespace
{
// Null, with a warning, for a component that was given no name: nothing can find it.
corvane::String* NameOf(NamedObject* named)
{
    if (named == nullptr)
        corvane::Raise(nullptr);
    if (named->objectName == nullptr)
        GameLog::Warning(corvane::String::New(NamedObjectRegistry::kNoNameMessage));
    return named->objectName;
}
}

NamedObjectRegistry::Objects* NamedObjectRegistry::get_Objects()
{
    if (objects == nullptr)
        objects = Objects::New();
    return objects;
}

void NamedObjectRegistry::Register(NamedObject* named)
{
    corvane::String* name = NameOf(named);
    if (name == nullptr)
        return;
    ObjectList* list = nullptr;
    if (!get_Objects()->TryGetValue(name, &list))
    {
        list = ObjectList::New();
        // The field can be used directly because get_Objects in the test above has already created
        // the dictionary.
        objects->Add(name, list);
    }
    // The newest goes to the front: registering A and then B under one name gives B, A, and
    // FindFirst answers B until B is unregistered.
    list->Insert(0, named->get_gameObject());
}

void NamedObjectRegistry::Unregister(NamedObject* named)
{
    corvane::String* name = NameOf(named);
    ObjectList* list = nullptr;
    // The emptied list stays in the dictionary under its name, which is why FindFirst also tests
    // the count.
    if (name != nullptr && get_Objects()->TryGetValue(name, &list))
        list->Remove(named->get_gameObject());
}

KestrumEngine::GameObject* NamedObjectRegistry::FindFirst(corvane::String* name)
{
    ObjectList* list = nullptr;
    if (name == nullptr || !get_Objects()->TryGetValue(name, &list) || list->get_Count() == 0)
        return nullptr;
    return list->get_Item(0);
}

KestrumEngine::Transform* NamedObjectRegistry::FindTransform(corvane::String* name)
{
    KestrumEngine::GameObject* found = FindFirst(name);
    // The listed object may have been destroyed, and a dead one must not be asked for its
    // transform.
    return KestrumEngine::Object::op_Implicit(found) ? found->get_transform() : nullptr;
}

NamedObject* NamedObjectRegistry::EnsureNamed(KestrumEngine::GameObject* target, corvane::String* name)
{
    if (target == nullptr)
        corvane::Raise(nullptr);
    const bool wasActive = target->get_activeSelf();
    // The order matters: going inactive unlists the object under the old name, then the name
    // changes, and going active lists it anew. An object that was inactive stays so and is listed
    // when it is next enabled.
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

CORVANE_DEFINE_CLASS(NamedObjectRegistry, GameAssembly, "", "NamedObjectRegistry",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(objects, corvane::kFieldPrivate), CORVANE_METHOD(Register),
                     CORVANE_METHOD(Unregister), CORVANE_METHOD(FindFirst), CORVANE_METHOD(FindTransform),
                     CORVANE_METHOD(EnsureNamed))
