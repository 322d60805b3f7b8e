#pragma once

#include "ScriptAPI/Objects/Object.h"
#include "ScriptAPI/Objects/ObjectConversions.h"

#include <cstdint>

namespace System::Collections::Generic
{
template<class T>
class List;
}

namespace KestrumEngine
{
class Component;
class Transform;

enum class SendMessageOptions : int32_t
{
    RequireReceiver = 0,
    DontRequireReceiver = 1,
};
CORVANE_DECLARE_ENUM(SendMessageOptions)

enum class PrimitiveType : int32_t
{
    Sphere = 0,
    Capsule = 1,
    Cylinder = 2,
    Cube = 3,
    Plane = 4,
    Quad = 5,
};
CORVANE_DECLARE_ENUM(PrimitiveType)

// Where the engine's component fast path leaves its answer: it writes the word just before the
// address it is given, so callers always pass &words[1] and read words[0]; a lone result cell
// would let the engine write into the caller's neighbouring stack.
struct FastPathResult
{
    corvane::Object* words[2] = {nullptr, nullptr};
    corvane::Object** WriteAddress() { return &words[1]; }
    corvane::Object* Result() const { return words[0]; }
};

class GameObject : public Object
{
    CORVANE_CLASS(GameObject, Object)
    // The constructors: a new engine game object (with its transform) bound to a new twin; the
    // component types are added in array order, and a null array raises after the object exists.
    static GameObject* New(corvane::String* name = nullptr);
    static GameObject* New(corvane::String* name, corvane::Array<System::Type*>* componentTypes);
    static GameObject* CreatePrimitive(PrimitiveType type);

    Component* GetComponent(System::Type* type);
    // The same search through the fast path: one engine call, the result read from the record.
    Component* GetComponentFastPath(System::Type* type);
    Component* GetComponent(corvane::String* typeName) { return GetComponentByName(typeName); }
    Component* GetComponentByName(corvane::String* typeName);
    Component* GetComponentInChildren(System::Type* type, bool includeInactive = false);
    Component* GetComponentInParent(System::Type* type);
    corvane::Object* GetComponentsInternal(System::Type* type, bool typedResult, bool recursive, bool includeInactive,
                                           bool reverse, corvane::Object* resultList);
    corvane::Array<Component*>* GetComponents(System::Type* type);
    corvane::Array<Component*>* GetComponentsInChildren(System::Type* type, bool includeInactive = false);
    corvane::Array<Component*>* GetComponentsInParent(System::Type* type, bool includeInactive = false);
    Component* AddComponent(System::Type* type) { return Internal_AddComponentWithType(type); }
    Component* Internal_AddComponentWithType(System::Type* type);

    Transform* get_transform();
    int32_t get_layer();
    void set_layer(int32_t layer);
    void SetActive(bool active);
    bool get_activeSelf();
    bool get_activeInHierarchy();
    corvane::String* get_tag();
    void set_tag(corvane::String* tag);
    GameObject* get_gameObject() { return this; }
    static GameObject* FindGameObjectWithTag(corvane::String* tag);
    static GameObject* Find(corvane::String* nameOrPath);

    // Calls the named method on every script component; without a value the method gets none.
    void SendMessage(corvane::String* methodName, corvane::Object* value = nullptr,
                     SendMessageOptions options = SendMessageOptions::RequireReceiver);
    void SendMessage(corvane::String* methodName, SendMessageOptions options)
    {
        SendMessage(methodName, nullptr, options);
    }
    void BroadcastMessage(corvane::String* methodName, corvane::Object* value = nullptr,
                          SendMessageOptions options = SendMessageOptions::RequireReceiver);

    void Internal_CreateGameObject(corvane::String* name);

    // Typed searches. GetComponent<T> is the hot path: one engine call, its answer not tested.
    template<class T>
    T* GetComponent()
    {
        return static_cast<T*>(GetComponentFastPath(TypeOf<T>()));
    }
    template<class T>
    T* GetComponentInChildren(bool includeInactive = false)
    {
        return StrictCast<T>(GetComponentInChildren(TypeOf<T>(), includeInactive));
    }
    template<class T>
    corvane::Array<T*>* GetComponents()
    {
        return StrictArrayCast<T>(GetComponentsInternal(TypeOf<T>(), true, false, true, false, nullptr));
    }
    template<class T>
    corvane::Array<T*>* GetComponentsInChildren(bool includeInactive = false)
    {
        return StrictArrayCast<T>(GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, false, nullptr));
    }
    template<class T>
    corvane::Array<T*>* GetComponentsInParent(bool includeInactive = false)
    {
        return StrictArrayCast<T>(GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, true, nullptr));
    }
    // Null, never an error, when the engine added nothing or something else.
    template<class T>
    T* AddComponent()
    {
        return SoftCast<T>(AddComponent(TypeOf<T>()));
    }

    // The list-filling searches: the engine replaces the list's whole content with what it found,
    // so a search that finds nothing leaves it empty. The object itself is searched even when
    // inactive; a parent search lists the object's own components first.
    template<class T>
    void GetComponents(System::Collections::Generic::List<T*>* results)
    {
        GetComponentsInternal(TypeOf<T>(), false, false, true, false, results);
    }
    template<class T>
    void GetComponentsInChildren(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, false, results);
    }
    template<class T>
    void GetComponentsInParent(bool includeInactive, System::Collections::Generic::List<T*>* results)
    {
        GetComponentsInternal(TypeOf<T>(), true, true, includeInactive, true, results);
    }
};

// The component array a search answered, or the invalid-cast exception naming both types when the
// engine answered an array of another element class; null stays null.
corvane::Array<Component*>* AsComponentArray(corvane::Object* found);
}
