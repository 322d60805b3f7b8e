#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/GameObject.h"

namespace Views
{
class NamedObject;
}
using Views::NamedObject;
namespace KestrumEngine
{
class Transform;
}

// The game objects of the enabled named-object components, by name; of several under one name the
// most recently enabled comes first. An object destroyed without being disabled may still be
// listed, so what is found is tested for liveness before use.
class NamedObjectRegistry : public corvane::Object
{
    CORVANE_CLASS(NamedObjectRegistry, corvane::Object)

    using ObjectList = System::Collections::Generic::List<KestrumEngine::GameObject*>;
    using Objects = System::Collections::Generic::Dictionary<corvane::String*, ObjectList*>;

    // A null component raises the null-reference exception; one without a name is not listed
    // (with a warning).
    static void Register(NamedObject* named);
    static void Unregister(NamedObject* named);
    // The first object under the name, or null when none is listed.
    static KestrumEngine::GameObject* FindFirst(corvane::String* name);
    // The first object's transform while that object is alive, else null.
    static KestrumEngine::Transform* FindTransform(corvane::String* name);
    // The first object's component of type T, or null.
    template<class T>
    static T* Find(corvane::String* name)
    {
        KestrumEngine::GameObject* found = FindFirst(name);
        return KestrumEngine::Object::op_Implicit(found) ? found->GetComponent<T>() : nullptr;
    }
    // Gives the game object a named-object component under the name (its own or a new one) and
    // answers it. An active object is deactivated and activated again around the renaming, so that
    // it is listed under the new name only.
    static NamedObject* EnsureNamed(KestrumEngine::GameObject* target, corvane::String* name);

    static Objects* get_Objects();

    static constexpr char kNoNameMessage[] = "A named object has no name; nothing can find it by name";
    static inline Objects* objects = nullptr;
};
