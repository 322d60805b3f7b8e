#pragma once

#include "Platform/Corvane/DeclarationKit.h"
#include "Platform/Corvane/System/GenericDictionary.h"
#include "Platform/Corvane/System/GenericList.h"
#include "ScriptAPI/Objects/GameObject.h"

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

    // The object of an enabled named-object component, under its name; without a name it is not
    // listed (with a warning).
    static void Register(corvane::String* name, KestrumEngine::GameObject* object);
    static void Unregister(corvane::String* name, KestrumEngine::GameObject* object);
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

    static Objects* get_Objects();

    static constexpr char kNoNameMessage[] = "A named object has no name; nothing can find it by name";
    static inline Objects* objects = nullptr;
};
