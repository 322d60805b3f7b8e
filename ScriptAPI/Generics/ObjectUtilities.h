#pragma once

#include "Platform/Corvane/Array.h"
#include "Platform/Corvane/ClassOf.h"
#include "Platform/Corvane/String.h"
#include "Platform/Corvane/System/TypeObject.h"
#include "ScriptAPI/Generics/ValueCasts.h"
#include "ScriptAPI/Objects/CorvaneBehaviour.h"
#include "ScriptAPI/Objects/GameObject.h"
#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ObjectConversions.h"
#include "ScriptAPI/Objects/Transform.h"
#include "ScriptAPI/Resources/Resources.h"

// Small typed helpers of the UI, store and game scripts over the object model.

namespace KestrumEngine
{
namespace detail
{
// Raises System.ArgumentException naming the event data's type and the wanted one.
[[noreturn]] void RaiseEventDataTypeMismatch(const corvane::Class& actual, const corvane::Class& wanted);
// The null-reference exception when the receiver is null.
void RequireReceiver(const void* receiver);
}

// The event data as T; null raises the null-reference exception, data of another type the
// argument exception.
template<class T>
T* RequireEventDataType(corvane::Object* data)
{
    detail::RequireReceiver(data);
    if (!detail::IsInstanceOf(data, corvane::ClassOf<T>()))
        detail::RaiseEventDataTypeMismatch(data->GetClass(), corvane::ClassOf<T>());
    return static_cast<T*>(data);
}

// The game object's component of type T, or a new one when it has none alive (a destroyed one
// does not count).
template<class T>
T* GetOrAddComponent(GameObject* gameObject)
{
    detail::RequireReceiver(gameObject);
    T* component = gameObject->GetComponent<T>();
    if (!Object::op_Implicit(component))
        component = gameObject->AddComponent<T>();
    return component;
}

// A new T array holding the collection's elements, read through its count and indexer.
template<class T, class Collection>
corvane::Array<T*>* CollectionToArray(Collection* collection)
{
    detail::RequireReceiver(collection);
    const int32_t count = collection->get_Count();
    auto* elements = corvane::Array<T*>::New(count);
    for (int32_t i = 0; i < count; ++i)
        (*elements)[static_cast<size_t>(i)] = collection->get_Item(i);
    return elements;
}

// The first live scene object of type T, or null.
template<class T>
T* FindFirstObjectOf()
{
    return StrictCast<T>(Object::FindObjectOfType(TypeOf<T>()));
}

// Every live object of type T; null when the engine's answer is not a T array.
template<class T>
corvane::Array<T*>* FindActiveObjectsOfType()
{
    corvane::ArrayBase* found = Object::FindObjectsOfType(TypeOf<T>());
    if (found == nullptr || !detail::IsInstanceOf(found, corvane::ClassOf<corvane::Array<T*>>()))
        return nullptr;
    return static_cast<corvane::Array<T*>*>(found);
}

// Loads the resource named after T's full type name, clones it, and answers the clone's T.
// A clone that is not a game object raises the invalid-cast exception.
template<class T>
T* SpawnResourceNamedAfter()
{
    corvane::String* path = TypeOf<T>()->get_FullName();
    Object* prefab = Resources::Load(path, TypeOf<Object>());
    GameObject* clone = StrictCast<GameObject>(Object::Instantiate(prefab));
    detail::RequireReceiver(clone);
    return clone->GetComponent<T>();
}

namespace detail
{
// The script components of every live game object, in order, that are instances of the class, as
// an array of that class. An engine answer that is no game object array raises the null-reference
// exception.
corvane::ArrayBase* FindComponentsImplementing(const corvane::Class& wanted);
}

// The script components of the scene that implement T (or derive from it), as a T array.
template<class T>
corvane::Array<ScriptReference<T>>* FindComponentsImplementing()
{
    return static_cast<corvane::Array<ScriptReference<T>>*>(detail::FindComponentsImplementing(corvane::ClassOf<T>()));
}

// A new T, made by its parameterless constructor, and the result of its Run.
template<class T>
auto CreateAndRun()
{
    T* made = static_cast<T*>(corvane::NewObject(corvane::ClassOf<T>()));
    return made->Run();
}

// The first component of type T on the game object or, failing that, on its parents, nearest
// first; null for none or when no ancestor has one.
template<class T>
T* FindComponentUpwards(GameObject* gameObject)
{
    if (!Object::op_Implicit(gameObject))
        return nullptr;
    for (Transform* walk = gameObject->get_transform(); Object::op_Implicit(walk); walk = walk->get_parent())
    {
        if (T* found = walk->get_gameObject()->template GetComponent<T>(); Object::op_Implicit(found))
            return found;
    }
    return nullptr;
}

// The same search from the game object of a component or transform.
template<class T>
T* FindComponentUpwardsFrom(Component* start)
{
    return Object::op_Implicit(start) ? FindComponentUpwards<T>(start->get_gameObject()) : nullptr;
}
}
