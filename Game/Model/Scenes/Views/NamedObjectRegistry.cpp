/*
 * Keeps a list of game objects per name, newest first: registering puts an object at the front,
 * unregistering takes it out, and the lookups read the front entry. The methods share one static
 * dictionary, which get_Objects creates on first use. A missing name is turned away before the
 * dictionary is touched.
 */
#include "Game/Model/Scenes/Views/NamedObjectRegistry.h"

#include "Game/Base/GameAssembly.h"
#include "Game/Base/Services/GameLog.h"
#include "Platform/Corvane/String.h"
#include "ScriptAPI/Objects/Transform.h"

namespace
{
// False, with a warning, for a component that was given no name: nothing can find it.
bool IsNamed(corvane::String* name)
{
    if (name == nullptr)
        GameLog::Warning(corvane::String::New(NamedObjectRegistry::kNoNameMessage));
    return name != nullptr;
}
}

NamedObjectRegistry::Objects* NamedObjectRegistry::get_Objects()
{
    if (objects == nullptr)
        objects = Objects::New();
    return objects;
}

void NamedObjectRegistry::Register(corvane::String* name, KestrumEngine::GameObject* object)
{
    if (!IsNamed(name))
        return;
    ObjectList* list = nullptr;
    // This call also creates the dictionary, so the Add below can use objects directly.
    if (!get_Objects()->TryGetValue(name, &list))
    {
        list = ObjectList::New();
        objects->Add(name, list);
    }
    // After A and then B register, the list is B, A; when B unregisters, A is found again.
    list->Insert(0, object);
}

void NamedObjectRegistry::Unregister(corvane::String* name, KestrumEngine::GameObject* object)
{
    if (!IsNamed(name))
        return;
    ObjectList* list = nullptr;
    if (get_Objects()->TryGetValue(name, &list))
        list->Remove(object);
}

KestrumEngine::GameObject* NamedObjectRegistry::FindFirst(corvane::String* name)
{
    ObjectList* list = nullptr;
    // Unregister leaves an emptied list under its name, hence the count test.
    if (name == nullptr || !get_Objects()->TryGetValue(name, &list) || list->get_Count() == 0)
        return nullptr;
    return list->get_Item(0);
}

KestrumEngine::Transform* NamedObjectRegistry::FindTransform(corvane::String* name)
{
    KestrumEngine::GameObject* found = FindFirst(name);
    return KestrumEngine::Object::op_Implicit(found) ? found->get_transform() : nullptr;
}

CORVANE_DEFINE_CLASS(NamedObjectRegistry, GameAssembly, "", "NamedObjectRegistry",
                     corvane::kClassPublic | corvane::kClassSealed,
                     CORVANE_STATIC_FIELD(objects, corvane::kFieldPrivate), CORVANE_METHOD(Register),
                     CORVANE_METHOD(Unregister), CORVANE_METHOD(FindFirst), CORVANE_METHOD(FindTransform))
